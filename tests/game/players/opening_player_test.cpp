#include "game/players/opening_player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "game/rules/random.h"
#include "support/opening_shapes.h"

namespace stonemark {
namespace {

using testing::ShapeOf;

constexpr Point At(int x, int y) {
    return {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
}

MoveBudget Nodes(std::uint64_t nodes) {
    return MoveBudget{.nodes = nodes, .ms = 0, .clockMs = {}};
}

struct Played {
    OpeningRule rule;
    int offers;
    std::int16_t boardRule;
    // Answers given first, as a person would, to reach a branch the computers might not take.
    std::vector<OpeningAnswer> script;
};

const std::vector<Played>& Rules() {
    static const std::vector<Played> rules = {
        {OpeningRule::Rif, 2, 3, {}},
        {OpeningRule::Soosorv, 4, 3, {}},
        {OpeningRule::Soosorv, 4, 1, {}},
        {OpeningRule::Taraguchi, 3, 3, {}},
        // Taraguchi's offers of the fifth stone.
        {OpeningRule::Taraguchi,
         3,
         3,
         {{OpeningAct::Place, At(7, 7), 0},
          {OpeningAct::Swap, {}, 0},
          {OpeningAct::Place, At(7, 8), 0},
          {OpeningAct::Swap, {}, 1},
          {OpeningAct::Place, At(8, 9), 0},
          {OpeningAct::Swap, {}, 0},
          {OpeningAct::Place, At(5, 7), 0},
          {OpeningAct::Swap, {}, 0},
          {OpeningAct::FifthChoice, {}, static_cast<int>(FifthOption::Offer)}}},
        {OpeningRule::Swap, 10, 0, {}},
        {OpeningRule::Swap2, 10, 0, {}},
        // Swap2's two more stones, and the first player's choice of colour after them.
        {OpeningRule::Swap2,
         10,
         0,
         {{OpeningAct::Place, At(7, 7), 0},
          {OpeningAct::Place, At(7, 8), 0},
          {OpeningAct::Place, At(9, 9), 0},
          {OpeningAct::Swap2Choice, {}, static_cast<int>(Swap2Option::PlaceTwo)}}},
    };
    return rules;
}

// Plays the opening to its end with `first` and `second` answering their seats' steps; every
// answer is taken and no offer is symmetric to an earlier one.
Opening PlayOut(const Played& played, ComputerPlayer& first, ComputerPlayer& second, Random& rng) {
    Opening opening(played.rule, played.offers, 15);
    for (const OpeningAnswer& answer : played.script)
        EXPECT_EQ(opening.Give(answer), OpeningRefusal::None);
    for (int steps = 0; !opening.Done() && steps < 60; ++steps) {
        const OpeningStep step = opening.Step();
        ComputerPlayer& player = step.seat == Seat::First ? first : second;
        const OpeningAnswer answer =
            ComputerOpeningAnswer(player, opening, played.boardRule, rng, 3);
        EXPECT_EQ(answer.act, step.act);
        if (step.act == OpeningAct::Offer) {
            for (const Point offered : opening.OfferedPoints())
                EXPECT_FALSE(opening.Symmetric(offered, answer.point));
        }
        const OpeningRefusal refusal = opening.Give(answer);
        EXPECT_EQ(refusal, OpeningRefusal::None)
            << OpeningRuleName(played.rule, played.offers) << " step " << steps << ": "
            << RefusalText(refusal, step);
        if (refusal != OpeningRefusal::None) break;
    }
    EXPECT_TRUE(opening.Done()) << OpeningRuleName(played.rule, played.offers);
    return opening;
}

TEST(ComputerOpening, LevelsPlayEveryRuleToItsEnd) {
    for (const Played& played : Rules()) {
        ComputerPlayer first(3);
        ComputerPlayer second(8);
        SeededRandom rng(11);
        const Opening opening = PlayOut(played, first, second, rng);
        EXPECT_GE(opening.Stones().size(), 3u) << OpeningRuleName(played.rule, played.offers);
    }
}

TEST(ComputerOpening, TheMasterPlaysEveryRuleToItsEndAgainstItselfAndALevel) {
    for (const Played& played : Rules()) {
        ComputerPlayer master(MasterLevel, Nodes(400), std::size_t{1} << 20);
        ComputerPlayer other(MasterLevel, Nodes(400), std::size_t{1} << 20);
        ComputerPlayer level(5);
        SeededRandom rng(4);
        PlayOut(played, master, other, rng);
        // Against a level, in either seat.
        if (played.rule == OpeningRule::Rif) PlayOut(played, level, master, rng);
        if (played.rule == OpeningRule::Swap2) PlayOut(played, master, level, rng);
    }
}

TEST(ComputerOpening, ALevelAnswersTheSameForTheSameRandomness) {
    for (const Played& played : Rules()) {
        std::vector<std::vector<OpeningAnswer>> runs;
        for (int run = 0; run < 2; ++run) {
            ComputerPlayer first(6);
            ComputerPlayer second(6);
            SeededRandom rng(21);
            runs.push_back(PlayOut(played, first, second, rng).Answers());
        }
        EXPECT_EQ(runs[0], runs[1]);
    }
}

// With a node budget the master answers alike on every run, whatever it searched before.
TEST(ComputerOpening, TheMasterAnswersTheSameForTheSameNodes) {
    for (const Played& played : Rules()) {
        if (played.rule != OpeningRule::Rif && played.rule != OpeningRule::Swap) continue;
        std::vector<std::vector<OpeningAnswer>> runs;
        ComputerPlayer used(MasterLevel, Nodes(400), std::size_t{1} << 20);
        for (int run = 0; run < 2; ++run) {
            ComputerPlayer fresh(MasterLevel, Nodes(400), std::size_t{1} << 20);
            SeededRandom rng(8);
            // The second run's first player has played an opening before.
            runs.push_back(PlayOut(played, run == 0 ? fresh : used, fresh, rng).Answers());
            if (run == 0) {
                SeededRandom other(9);
                PlayOut(played, used, used, other);
            }
        }
        EXPECT_EQ(runs[0], runs[1]) << OpeningRuleName(played.rule, played.offers);
    }
}

// The master's score for Black with `stones` on the board, judged afresh as the master compares
// positions.
int BlackScore(const std::vector<Point>& stones, std::int16_t rule) {
    ComputerPlayer judge(MasterLevel, Nodes(3000), std::size_t{1} << 20);
    ThreatBoard board = OpeningBoard(stones, 15, rule);
    const MasterResult result = judge.Judge(board, 0, 0, OpeningCompareDepth);
    return stones.size() % 2 == 0 ? result.score : -result.score;
}

// After three stones of Swap, the second player takes the colour that clearly stands better.
TEST(ComputerOpening, TheMasterSwapsToTheClearlyBetterColour) {
    struct Case {
        std::vector<Point> stones;
        bool swaps;  // the second player (White) takes Black
    };
    const std::vector<Case> cases = {
        // Two black stones side by side at the centre, White's in a corner.
        {{At(7, 7), At(0, 0), At(7, 8)}, true},
        // White's stone at the centre, Black's in two corners.
        {{At(0, 0), At(7, 7), At(14, 14)}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BlackScore(c.stones, 0) > 0, c.swaps) << "the master's own judgement";
        Opening opening(OpeningRule::Swap, 10, 15);
        for (const Point p : c.stones)
            ASSERT_EQ(opening.Place(p), OpeningRefusal::None);
        ASSERT_EQ(opening.Step().act, OpeningAct::Swap);
        ComputerPlayer master(MasterLevel, Nodes(3000), std::size_t{1} << 20);
        SeededRandom rng(1);
        const OpeningAnswer answer = ComputerOpeningAnswer(master, opening, 0, rng);
        EXPECT_EQ(answer.choice, c.swaps ? 1 : 0);
    }
}

// The first three stones `player` places in the first seat under `rule`, the rule's other steps
// (Taraguchi's swaps) answered by `other`; each stone is one the step takes.
std::vector<Point> FirstThree(OpeningRule rule, std::int16_t boardRule, ComputerPlayer& player,
                              ComputerPlayer& other, Random& rng) {
    Opening opening(rule, 2, 15);
    while (opening.Stones().size() < 3 && !opening.Done()) {
        const OpeningStep step = opening.Step();
        ComputerPlayer& answering = step.seat == Seat::First ? player : other;
        const OpeningAnswer answer = ComputerOpeningAnswer(answering, opening, boardRule, rng, 3);
        const OpeningRefusal refusal = opening.Give(answer);
        EXPECT_EQ(refusal, OpeningRefusal::None) << RefusalText(refusal, step);
        if (refusal != OpeningRefusal::None) break;
    }
    EXPECT_EQ(opening.Stones().size(), 3u);
    return opening.Stones();
}

// Black on the centre, White beside it and Black's second stone diagonally beside both (h8 i8
// i9 in the game's notation, as the master opened every game with): a shape known to be won for
// Black, and one the master's own settled judgement finds clearly won for Black.
const std::vector<Point> kWonShape = {At(7, 7), At(7, 8), At(8, 8)};

struct OpenerCase {
    OpeningRule rule;
    std::int16_t boardRule;
};
const std::vector<OpenerCase> kOpeners = {{OpeningRule::Rif, 3},
                                          {OpeningRule::Swap, 0},
                                          {OpeningRule::Swap2, 0},
                                          {OpeningRule::Taraguchi, 3}};

TEST(ComputerOpening, TheMasterJudgesTheWonShapeClearlyWonForBlack) {
    for (const std::int16_t rule : {0, 3}) {
        ComputerPlayer judge(MasterLevel, Nodes(400), std::size_t{1} << 20);
        const SettledScore white = SettledJudgeWith(judge, 15, rule)(kWonShape);
        EXPECT_TRUE(white.finished);
        EXPECT_LT(white.score, -OpeningEvenMargin) << "rule " << rule;
    }
}

// The master opening in the first seat: over eight draws its first three stones make more than
// one shape, each leaves a position its own settled judgement finds near to even (so the other
// player, who may swap, takes no colour it judges clearly won), never the won shape; and the
// same draws give the same stones, whatever the master searched before.
TEST(ComputerOpening, TheMastersFirstStonesVaryNearEvenAndRepeat) {
    for (const OpenerCase& c : kOpeners) {
        SCOPED_TRACE(OpeningRuleName(c.rule));
        ComputerPlayer master(MasterLevel, Nodes(400), std::size_t{1} << 20);
        ComputerPlayer other(MasterLevel, Nodes(400), std::size_t{1} << 20);
        ComputerPlayer judge(MasterLevel, Nodes(400), std::size_t{1} << 20);
        const SettledJudge settled = SettledJudgeWith(judge, 15, c.boardRule);
        std::vector<std::vector<Point>> shapes;
        std::vector<Point> firstDraw;
        for (std::uint64_t seed = 1; seed <= 8; ++seed) {
            SeededRandom rng(seed);
            const std::vector<Point> three = FirstThree(c.rule, c.boardRule, master, other, rng);
            if (seed == 1) firstDraw = three;
            const SettledScore white = settled(three);
            EXPECT_TRUE(white.finished);
            EXPECT_LE(std::abs(white.score), OpeningEvenMargin) << "seed " << seed;
            EXPECT_NE(ShapeOf(three), ShapeOf(kWonShape)) << "seed " << seed;
            if (std::find(shapes.begin(), shapes.end(), ShapeOf(three)) == shapes.end())
                shapes.push_back(ShapeOf(three));
        }
        EXPECT_GE(shapes.size(), 2u);
        // The first draws again, with players that have searched nothing yet.
        ComputerPlayer fresh(MasterLevel, Nodes(400), std::size_t{1} << 20);
        ComputerPlayer freshOther(MasterLevel, Nodes(400), std::size_t{1} << 20);
        SeededRandom rng(1);
        EXPECT_EQ(FirstThree(c.rule, c.boardRule, fresh, freshOther, rng), firstDraw);
    }
}

// The choice follows the judgement, not a list of shapes: a judge that finds every shape even
// but the won one never gets it; one that finds only the won one near to even always does.
TEST(ComputerOpening, TheOpenersThreeFollowTheJudgement) {
    const auto judgeWon = [](int won, int others) -> SettledJudge {
        return [won, others](const std::vector<Point>& stones) {
            return SettledScore{ShapeOf(stones) == ShapeOf(kWonShape) ? won : others, true};
        };
    };
    const auto rifArea = [](Point p) { return std::abs(p.X - 7) <= 1 && std::abs(p.Y - 7) <= 1; };
    SeededRandom rng(12);
    std::vector<std::vector<Point>> shapes;
    for (int draw = 0; draw < 40; ++draw) {
        const std::vector<Point> three =
            OpeningThree({At(7, 7)}, 15, judgeWon(-5000, 0), rifArea, 5, rng);
        ASSERT_EQ(three.size(), 3u);
        EXPECT_NE(ShapeOf(three), ShapeOf(kWonShape));
        if (std::find(shapes.begin(), shapes.end(), ShapeOf(three)) == shapes.end())
            shapes.push_back(ShapeOf(three));
        // The third stone beside the first two as the master placed them.
        const std::vector<Point> third = OpeningThree(
            {At(7, 7), At(7, 8)}, 15, judgeWon(-5000, 0), [](Point) { return true; }, 5, rng);
        ASSERT_EQ(third.size(), 3u);
        EXPECT_NE(ShapeOf(third), ShapeOf(kWonShape));
    }
    // Every one of the 25 other shapes, drawn alike.
    EXPECT_GE(shapes.size(), 15u);
    for (int draw = 0; draw < 5; ++draw) {
        const std::vector<Point> three =
            OpeningThree({At(7, 7)}, 15, judgeWon(0, 2000), rifArea, 5, rng);
        EXPECT_EQ(ShapeOf(three), ShapeOf(kWonShape));
    }
}

// RIF's fifth stones: the master offers two that leave Black (after White takes the worse of
// them) better off, by its own judgement, than the two a level offers; and as White it takes
// the offer worse for Black.
TEST(ComputerOpening, TheMastersOffersLeaveBlackBetterThanALevelsAndItChoosesTheWorse) {
    const std::vector<Point> four = {At(7, 7), At(6, 7), At(5, 9), At(4, 8)};
    const auto offersOf = [&](ComputerPlayer& player) {
        Opening opening(OpeningRule::Rif, 2, 15);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(opening.Place(four[static_cast<std::size_t>(i)]), OpeningRefusal::None);
        EXPECT_EQ(opening.Swap(false), OpeningRefusal::None);
        EXPECT_EQ(opening.Place(four[3]), OpeningRefusal::None);
        SeededRandom rng(2);
        while (opening.Step().act == OpeningAct::Offer) {
            EXPECT_EQ(opening.Give(ComputerOpeningAnswer(player, opening, 3, rng)),
                      OpeningRefusal::None);
        }
        return opening;
    };
    const auto leftWith = [&](const std::vector<Point>& offers) {
        int worst = 0;
        for (std::size_t i = 0; i < offers.size(); ++i) {
            std::vector<Point> five = four;
            five.push_back(offers[i]);
            const int score = BlackScore(five, 3);
            worst = i == 0 ? score : std::min(worst, score);
        }
        return worst;
    };
    ComputerPlayer master(MasterLevel, Nodes(3000 * 12), std::size_t{1} << 20);
    ComputerPlayer level(4);
    const Opening byMaster = offersOf(master);
    const Opening byLevel = offersOf(level);
    ASSERT_EQ(byMaster.OfferedPoints().size(), 2u);
    ASSERT_EQ(byLevel.OfferedPoints().size(), 2u);
    EXPECT_GT(leftWith(byMaster.OfferedPoints()), leftWith(byLevel.OfferedPoints()));

    // White's choice between a fifth stone beside Black's and one in a corner.
    Opening choice = offersOf(level);
    choice.TakeBack();
    choice.TakeBack();
    ASSERT_EQ(choice.Place(At(8, 7)), OpeningRefusal::None);
    ASSERT_EQ(choice.Place(At(0, 14)), OpeningRefusal::None);
    ASSERT_EQ(choice.Step().act, OpeningAct::Choose);
    SeededRandom rng(3);
    ComputerPlayer white(MasterLevel, Nodes(3000), std::size_t{1} << 20);
    EXPECT_EQ(ComputerOpeningAnswer(white, choice, 3, rng).point, At(0, 14));
}

// Swap2 as the brain and the window's players judge it.
TEST(ComputerOpening, Swap2JudgementTakesBlackWhenWhiteStandsWorse) {
    ComputerPlayer master(MasterLevel, Nodes(3000), std::size_t{1} << 20);
    const OpeningJudge judge = JudgeWith(master, 15, 0, 0);
    const SettledJudge settled = SettledJudgeWith(master, 15, 0);
    SeededRandom rng(1);
    const Swap2Decision none = JudgeSwap2({}, 15, judge, settled, rng);
    ASSERT_EQ(none.kind, Swap2Decision::Kind::Stones);
    ASSERT_EQ(none.points.size(), 3u);
    EXPECT_EQ(none.points[0], At(7, 7));
    const Swap2Decision three = JudgeSwap2({At(7, 7), At(0, 0), At(7, 8)}, 15, judge, settled, rng);
    EXPECT_EQ(three.kind, Swap2Decision::Kind::TakeBlack);
    const Swap2Decision white =
        JudgeSwap2({At(0, 0), At(7, 7), At(14, 14)}, 15, judge, settled, rng);
    ASSERT_EQ(white.kind, Swap2Decision::Kind::StayWhite);
    ASSERT_EQ(white.points.size(), 1u);
}

// A master whose clock has run out at every look, as when the time is up or the answer is no
// longer wanted (the window's opponent makes its clock leap ahead then): each decision still
// gives an answer the step takes, and searches no further than it must to have one.
TEST(ComputerOpening, AStoppedMasterStillAnswersEveryStepAndSearchesLittle) {
    std::int64_t now = 0;
    const MoveBudget stopped{.nodes = 0, .ms = 1000, .clockMs = [&now] {
                                 now += std::int64_t{1} << 30;
                                 return now;
                             }};
    for (const Played& played : Rules()) {
        Opening opening(played.rule, played.offers, 15);
        for (const OpeningAnswer& answer : played.script)
            ASSERT_EQ(opening.Give(answer), OpeningRefusal::None);
        ComputerPlayer master(MasterLevel, stopped, std::size_t{1} << 20);
        SeededRandom rng(6);
        for (int steps = 0; !opening.Done() && steps < 60; ++steps) {
            const OpeningStep step = opening.Step();
            const std::uint64_t before = master.NodesSearched();
            const OpeningAnswer answer =
                ComputerOpeningAnswer(master, opening, played.boardRule, rng, 3);
            const std::uint64_t nodes = master.NodesSearched() - before;
            // A stopped search still finishes its first depth: a few of those, not every
            // position the decision compares two plies deep (over a hundred thousand nodes here).
            EXPECT_LT(nodes, 10'000u)
                << OpeningRuleName(played.rule, played.offers) << " step " << steps;
            EXPECT_EQ(answer.act, step.act);
            const OpeningRefusal refusal = opening.Give(answer);
            ASSERT_EQ(refusal, OpeningRefusal::None)
                << OpeningRuleName(played.rule, played.offers) << " step " << steps << ": "
                << RefusalText(refusal, step);
        }
        EXPECT_TRUE(opening.Done()) << OpeningRuleName(played.rule, played.offers);
    }
}

}  // namespace
}  // namespace stonemark
