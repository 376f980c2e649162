#include "game/levels/search.h"

#include <gtest/gtest.h>

#include "game/rules/random.h"
#include "game/rules/rules.h"
#include "support/boards.h"
#include "support/renju_cases.h"
#include "support/scripted_random.h"

namespace stonemark {
namespace {

using testing::NewState;
using testing::Put;
using testing::ScriptedRandom;

void Play(GameState& s, Stone side, std::initializer_list<std::pair<int, int>> points) {
    for (auto [x, y] : points) {
        s.Board[x][y] = side;
        PushMove(s, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), side);
    }
}

GameState ComputerToMove(Stone side, int level = 10) {
    GameState s = NewState(level);
    s.PcSide = side;
    s.SideToMove = side;
    return s;
}

TEST(SearchMove, BlocksTheOpenThreeOfTheWorkedExample) {
    for (std::uint64_t seed = 0; seed < 5; ++seed) {
        GameState s = ComputerToMove(White);
        Play(s, Black, {{7, 6}, {7, 7}, {7, 8}});
        Play(s, White, {{6, 7}, {8, 8}});
        ASSERT_EQ(s.MoveTop, 4);
        SeededRandom rng(seed);
        const SearchResult r = SearchMove(s, rng);
        EXPECT_EQ(r.BestBlack.At, (Point{7, 9}));
        EXPECT_EQ(r.BestBlack.B, 5000);
        EXPECT_EQ(r.BestBlack.W, 50);
        EXPECT_EQ(r.D, 5000);
        EXPECT_LT(r.H, r.D);
        EXPECT_EQ(r.BestSum, 5050);
        EXPECT_EQ(r.Chosen, (Point{7, 9}));
        EXPECT_EQ(r.ChosenScore, 5000);
    }
}

TEST(SearchMove, LeavesTheBoardAsItWas) {
    GameState s = ComputerToMove(Black);
    s.Settings.Rule = 1;
    Play(s, Black, {{7, 7}, {7, 8}});
    Play(s, White, {{6, 6}, {8, 9}});
    const BoardGrid before = s.Board;
    SeededRandom rng(3);
    SearchMove(s, rng);
    EXPECT_EQ(s.Board, before);
}

TEST(SearchMove, BlocksABlackFour) {
    GameState s = ComputerToMove(White);
    Play(s, Black, {{3, 3}, {4, 4}, {5, 5}, {6, 6}});
    Play(s, White, {{2, 2}, {9, 0}, {0, 9}});
    SeededRandom rng(1);
    const SearchResult r = SearchMove(s, rng);
    EXPECT_GE(r.BestBlack.B, 50000);
    EXPECT_EQ(r.Chosen, (Point{7, 7}));
}

TEST(SearchMove, CompletesItsOwnFiveBeforeBlockingOne) {
    GameState s = ComputerToMove(White);
    Play(s, Black, {{3, 3}, {4, 4}, {5, 5}, {6, 6}});
    Play(s, White, {{2, 2}, {10, 1}, {10, 2}, {10, 3}, {10, 4}});
    s.MoveTop = 40;  // past the opening, so the level's own weight of 1.1 applies
    SeededRandom rng(2);
    const SearchResult r = SearchMove(s, rng);
    EXPECT_EQ(r.H, 55000 + FiveBonus);
    EXPECT_EQ(r.D, r.BestBlack.B) << "the opponent's best is neither weighted nor boosted";
    const Point own = r.Chosen;
    EXPECT_TRUE(own == (Point{10, 0}) || own == (Point{10, 5}));
}

TEST(SearchMove, NoOpenFourBonusAgainstAFive) {
    GameState s = ComputerToMove(Black);
    Play(s, Black, {{7, 5}, {7, 6}, {7, 7}});  // Black can make an open four
    Play(s, White, {{1, 1}, {1, 2}, {1, 3}, {1, 4}});
    SeededRandom rng(4);
    const SearchResult r = SearchMove(s, rng);
    EXPECT_GE(r.H, 50000);
    EXPECT_EQ(r.D, 5500 + 0) << "5000 weighted by 1.1, without the 5000 bonus";
    EXPECT_TRUE(r.Chosen == (Point{1, 0}) || r.Chosen == (Point{1, 5}));
}

TEST(SearchMove, OnAnEmptyBoardOnlyTheDrawsDecide) {
    GameState never = ComputerToMove(Black);
    ScriptedRandom zeros({}, 0);
    const SearchResult a = SearchMove(never, zeros);
    EXPECT_EQ(zeros.belowCalls, 225);
    EXPECT_EQ(a.Chosen, (Point{0, 0})) << "no candidate was ever taken";

    GameState always = ComputerToMove(Black);
    ScriptedRandom ones({}, 1);
    EXPECT_EQ(SearchMove(always, ones).Chosen, (Point{14, 14})) << "every tie replaced";
}

TEST(SearchMove, BlackSkipsForbiddenPointsUnderTheAdvancedRule) {
    GameState s = ComputerToMove(Black);
    s.Settings.Rule = 1;
    Play(s, Black, {{7, 6}, {7, 8}, {6, 7}, {8, 7}});  // (7, 7) would be a double three
    Play(s, White, {{0, 0}, {14, 14}, {0, 14}, {14, 0}});
    s.Board[7][7] = Black;
    ASSERT_TRUE(IsForbidden(s, 7, 7));
    s.Board[7][7] = Empty;

    ScriptedRandom draws({}, 1);
    const SearchResult r = SearchMove(s, draws);
    EXPECT_NE(r.BestBlack.At, (Point{7, 7}));
    EXPECT_NE(r.Chosen, (Point{7, 7}));
    EXPECT_LT(draws.belowCalls, 225 - 8) << "skipped points take no draw";

    // With White to move the point is scored, but Black's score there is 0.
    s.SideToMove = White;
    s.PcSide = White;
    ScriptedRandom whiteDraws({}, 1);
    const SearchResult w = SearchMove(s, whiteDraws);
    EXPECT_EQ(whiteDraws.belowCalls, 225 - 8);
    EXPECT_NE(w.BestBlack.At, (Point{7, 7}));
}

// Every level plays Black under the renju rule without a forbidden stone, and the points the
// rule allows though the advanced rule would not (a false three) stay open to it.
TEST(SearchMove, BlackSkipsExactlyTheRenjuRulesForbiddenPoints) {
    int takenWhereAllowed = 0;
    for (const testing::RenjuCase& c : testing::RenjuCases()) {
        for (const int level : {1, 5, 10}) {
            GameState s = ComputerToMove(Black, level);
            s.Settings.Rule = RenjuRule;
            const testing::RenjuPosition position = testing::PositionOf(c);
            for (const Point p : position.black)
                s.Board[p.X][p.Y] = Black;
            for (const Point p : position.white)
                s.Board[p.X][p.Y] = White;
            const Point at = position.point;
            const BoardGrid before = s.Board;
            SeededRandom rng(3);
            const SearchResult r = SearchMove(s, rng);
            EXPECT_EQ(s.Board, before);
            if (IsForbiddenMove(c.verdict)) {
                EXPECT_NE(r.Chosen, at) << c.name << " at level " << level;
                EXPECT_NE(r.BestBlack.At, at) << c.name << " at level " << level;
            } else if (r.BestBlack.At == at) {
                ++takenWhereAllowed;
            }
        }
    }
    EXPECT_GT(takenWhereAllowed, 0) << "an allowed point is still a candidate";
}

TEST(SearchWeight, OpeningWeightForAStrongWhiteEarlyOn) {
    struct Case {
        Stone pcSide;
        int level;
        int moveTop;
        float weight;
    };
    for (const Case c :
         {Case{White, 6, 30, 0.9f}, Case{White, 6, 31, 1.6f}, Case{White, 5, 3, 1.2f},
          Case{Black, 10, 3, 1.1f}, Case{White, 10, -1, 0.9f}}) {
        GameState s = NewState(c.level);
        s.PcSide = c.pcSide;
        s.MoveTop = static_cast<std::int16_t>(c.moveTop);
        EXPECT_EQ(SearchWeight(s), c.weight) << c.level << " " << c.moveTop;
    }
}

TEST(AcceptsDraw, TheFiveConditions) {
    struct Case {
        std::int32_t own, other;
        int moveTop;
        bool accept;
    };
    for (const Case c : {
             Case{40, 190, 4, true},        // behind by more than 100 early on
             Case{40, 190, 10, false},      // ... but not from move 11
             Case{20000, 10000, 50, true},  // the opponent threatens a four or more
             Case{9999, 1000, 50, true},
             Case{10000, 1000, 50, false},
             Case{999, 200, 50, true},
             Case{1000, 200, 50, false},
             Case{99, 0, 81, true},
             Case{99, 0, 80, false},
             Case{100, 0, 81, false},
         }) {
        SearchResult asBlack;
        asBlack.D = c.own;
        asBlack.H = c.other;
        EXPECT_EQ(AcceptsDraw(asBlack, Black, c.moveTop), c.accept)
            << c.own << " vs " << c.other << " at " << c.moveTop;
        SearchResult asWhite;
        asWhite.H = c.own;
        asWhite.D = c.other;
        EXPECT_EQ(AcceptsDraw(asWhite, White, c.moveTop), c.accept);
    }
}

TEST(RandomEmptyPoint, DrawsUntilAnEmptyPointAndGivesUpOnAFullBoard) {
    GameState s = NewState();
    for (int x = 0; x < 15; ++x) {
        for (int y = 0; y < 15; ++y)
            s.Board[x][y] = (x + y) % 2 ? Black : White;
    }
    ScriptedRandom rng;
    EXPECT_FALSE(RandomEmptyPoint(s, rng));

    s.Board[3][4] = Empty;
    ScriptedRandom draws({}, 0, {0.0, 0.0, 0.99, 0.5, 3.5 / 15, 4.2 / 15});
    const auto p = RandomEmptyPoint(s, draws);
    ASSERT_TRUE(p);
    EXPECT_EQ(*p, (Point{3, 4}));
}

TEST(EmptyBoardOpening, IsTheCentreOfAnEmptyBoardOnly) {
    GameState s = NewState(10);
    for (const int size : {5, 10, 15, 20}) {
        s.Settings.BoardSize = static_cast<std::int16_t>(size);
        const auto c = static_cast<std::int16_t>(size / 2);
        EXPECT_EQ(EmptyBoardOpening(s), (Point{c, c})) << size;
    }
    s.Settings.BoardSize = 15;
    Play(s, White, {{0, 14}});
    EXPECT_EQ(EmptyBoardOpening(s), std::nullopt);
}

TEST(ChooseHint, GivesTheChoiceOrAnEmptyPointInstead) {
    GameState s = ComputerToMove(White);
    Play(s, Black, {{7, 6}, {7, 7}, {7, 8}});
    Play(s, White, {{6, 7}, {8, 8}});
    SeededRandom rng(1);
    ASSERT_TRUE(ChooseHint(s, rng));
    EXPECT_EQ(s.HintX, 7);
    EXPECT_EQ(s.HintY, 9);

    // At level 1 a lone corner stone scores nothing anywhere; with every tie refused no
    // candidate is taken and the choice stays on the occupied (0, 0).
    GameState t = ComputerToMove(Black, 1);
    Play(t, White, {{0, 0}});
    ScriptedRandom draws({}, 0, {0.0, 0.0, 0.5, 0.5});
    ASSERT_TRUE(ChooseHint(t, draws));
    EXPECT_EQ(t.HintX, 7);
    EXPECT_EQ(t.HintY, 7);
}

}  // namespace
}  // namespace stonemark
