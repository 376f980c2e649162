#include "game/master/master.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <string_view>

#include "game/master/puzzles.h"
#include "game/master/threat_solver.h"
#include "support/renju_cases.h"

namespace stonemark {
namespace {

using testing::BoardOf;
using testing::kPuzzles;
using testing::Puzzle;

bool HasFive(const ThreatBoard& board, Stone side) {
    for (const int p : board.Points()) {
        if (board.IsEmpty(p) && board.ThreatAt(p, side) == Threat::Five) return true;
    }
    return false;
}

// Plays the solver's win out against every answer the defender may make, anywhere on the
// board: each answer must leave the attacker a five, or a win the solver finds again and that
// holds in turn.  `plies` bounds the play-out.
bool WinHoldsAgainstEveryDefence(ThreatBoard& board, ThreatSolver& solver, ThreatKind kind,
                                 int depth, int plies) {
    const Stone attacker = board.ToMove();
    const Stone defender = Opposite(attacker);
    if (HasFive(board, attacker)) return true;
    if (plies <= 0) return false;
    const auto win = solver.Solve(board, kind, depth, 0);
    if (!win) return false;
    const int move = win->line.front();
    if (!board.Legal(move, attacker)) return false;
    board.Play(move);
    bool holds = true;
    for (const int answer : board.Points()) {
        if (!board.Legal(answer, defender)) continue;
        if (board.ThreatAt(answer, defender) == Threat::Five) {
            holds = false;  // the defender makes five first
            break;
        }
        board.Play(answer);
        holds = HasFive(board, attacker) ||
                WinHoldsAgainstEveryDefence(board, solver, kind, depth, plies - 2);
        board.Undo();
        if (!holds) break;
    }
    board.Undo();
    return holds;
}

class Puzzles : public ::testing::TestWithParam<Puzzle> {};

TEST_P(Puzzles, TheSolverFindsEveryWinAndClaimsNoneThatIsNot) {
    const Puzzle& p = GetParam();
    ThreatBoard board = BoardOf(p.rule, p.moves);
    const std::uint64_t hash = board.Hash();
    const int depth = p.kind == ThreatKind::Fours ? 30 : 12;
    ThreatSolver solver;
    const auto win = solver.Solve(board, p.kind, depth, 0);
    EXPECT_EQ(board.Hash(), hash) << "the solver leaves the board as it found it";
    ASSERT_FALSE(solver.Stopped());
    if (p.winIn == 0) {
        EXPECT_FALSE(win.has_value()) << "claims a win in " << win->Moves();
        return;
    }
    ASSERT_TRUE(win.has_value());
    EXPECT_EQ(win->Moves(), p.winIn);
    ThreatSolver checker(12);
    EXPECT_TRUE(WinHoldsAgainstEveryDefence(board, checker, p.kind, depth, 2 * p.winIn + 8));
}

INSTANTIATE_TEST_SUITE_P(Set, Puzzles, ::testing::ValuesIn(kPuzzles),
                         [](const ::testing::TestParamInfo<Puzzle>& info) {
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

TEST(Puzzles, HoldMoreThanThirtyPositionsOfEveryKind) {
    int wins[2][2] = {};  // [rule is renju][by threes]
    int none = 0;
    for (const Puzzle& p : kPuzzles) {
        if (p.winIn == 0) {
            ++none;
        } else {
            ++wins[p.rule == FiveRule::Renju][p.kind == ThreatKind::FoursAndThrees];
        }
    }
    EXPECT_GE(std::size(kPuzzles), 30u);
    EXPECT_GE(none, 4);
    for (auto& rule : wins) {
        for (const int count : rule)
            EXPECT_GE(count, 2);
    }
}

// Random positions of both rules: whatever the budget, the master plays an empty point the
// side may play, makes five when it can, and blocks the opponent's lone four.
TEST(Master, NeverPlaysATakenOrForbiddenPointAndNeverMissesAFiveOrABlock) {
    std::mt19937 random(2026);
    MasterPlayer master(std::size_t{1} << 20);
    for (int round = 0; round < 90; ++round) {
        const FiveRule rule = round % 3 == 2   ? FiveRule::International
                              : round % 3 == 1 ? FiveRule::Renju
                                               : FiveRule::Free;
        ThreatBoard board(15, rule);
        const int stones = 6 + static_cast<int>(random() % 40);
        while (board.StoneCount() < stones) {
            const int p = board.Points()[random() % board.Points().size()];
            if (board.Legal(p, board.ToMove()) && board.ThreatAt(p, Black) != Threat::Five &&
                board.ThreatAt(p, White) != Threat::Five)
                board.Play(p);
        }
        const Stone me = board.ToMove();
        MasterBudget budget;
        budget.nodes = 1 + random() % 3000;
        const MasterResult r = master.Think(board, budget);
        ASSERT_TRUE(r.found);
        const int move = board.IndexOf(r.move.X, r.move.Y);
        ASSERT_TRUE(board.Legal(move, me)) << "round " << round;
        std::vector<int> mine, theirs;
        CollectThreats(board, me, Threat::Five, mine);
        CollectThreats(board, Opposite(me), Threat::Five, theirs);
        if (!mine.empty()) {
            EXPECT_EQ(board.ThreatAt(move, me), Threat::Five) << "round " << round;
        } else if (!theirs.empty()) {
            // A lone four is blocked; of two, one is (the game is lost, but not given away).
            EXPECT_NE(std::find(theirs.begin(), theirs.end(), move), theirs.end())
                << "round " << round;
        }
    }
}

// The renju rule's table: the master, Black to move, never plays a forbidden point of it.
TEST(Master, NeverPlaysAPointTheRenjuRuleForbids) {
    MasterPlayer master(std::size_t{1} << 20);
    int cases = 0;
    for (const testing::RenjuCase& c : testing::RenjuCases()) {
        if (!IsForbiddenMove(c.verdict)) continue;
        const testing::RenjuPosition position = testing::PositionOf(c);
        ThreatBoard board(15, FiveRule::International);
        for (const Point p : position.black)
            board.Put(board.IndexOf(p.X, p.Y), Black);
        for (const Point p : position.white)
            board.Put(board.IndexOf(p.X, p.Y), White);
        board.SetToMove(Black);
        master.Clear();
        const MasterResult r = master.Think(board, MasterBudget{.nodes = 3000});
        ASSERT_TRUE(r.found) << c.name;
        EXPECT_NE(r.move, position.point) << c.name;
        ++cases;
    }
    EXPECT_GE(cases, 8);
}

TEST(Master, ProvesAWinAndNamesItsLine) {
    ThreatBoard board = BoardOf(FiveRule::Free, "F8 A1 G8 O1 H8 A15");
    MasterPlayer master(std::size_t{1} << 20);
    const MasterResult r = master.Think(board, MasterBudget{.nodes = 5000});
    ASSERT_TRUE(r.winIn.has_value());
    EXPECT_EQ(*r.winIn, 2);
    ASSERT_EQ(r.line.size(), 3u);  // the open four, one block, the five
    EXPECT_TRUE((r.move == Point{7, 4}) || (r.move == Point{7, 8}));
    EXPECT_TRUE(IsWinScore(r.score));
}

TEST(Master, IsTheSameOnEveryRunWithASeedAndANodeBudget) {
    ThreatBoard board = BoardOf(FiveRule::Renju, "H8 I9 G9 I7 I8 G7");
    MasterResult first, again;
    {
        MasterPlayer master(std::size_t{1} << 20, 9);
        first = master.Think(board, MasterBudget{.nodes = 4000});
    }
    {
        MasterPlayer master(std::size_t{1} << 20, 9);
        again = master.Think(board, MasterBudget{.nodes = 4000});
    }
    EXPECT_EQ(first.move, again.move);
    EXPECT_EQ(first.score, again.score);
    EXPECT_EQ(first.nodes, again.nodes);
}

// A new game forgets everything searched before, the solvers' positions too: a match can be
// shared out over processes and every game still plays as in one run.
TEST(Master, AfterClearSearchesAsAFreshPlayer) {
    ThreatBoard earlier = BoardOf(FiveRule::Free, "H8 I9 G9 I7 I8 G7 J8 G10 F9");
    ThreatBoard board = BoardOf(FiveRule::Free, "H8 I9 G9 I7 I8 G7 J8");
    MasterPlayer fresh(std::size_t{1} << 20, 4);
    const MasterResult expected = fresh.Think(board, MasterBudget{.nodes = 20000});
    MasterPlayer used(std::size_t{1} << 20, 4);
    used.Think(earlier, MasterBudget{.nodes = 20000});
    used.Think(board, MasterBudget{.nodes = 20000});
    used.Clear();
    const MasterResult again = used.Think(board, MasterBudget{.nodes = 20000});
    EXPECT_EQ(again.move, expected.move);
    EXPECT_EQ(again.score, expected.score);
    EXPECT_EQ(again.nodes, expected.nodes);
    EXPECT_EQ(again.line, expected.line);
}

// White would win by threes here (a puzzle of the set) but Black is to move, and must stop it.
// The threat takes the solver some 23 000 nodes to see, more than the root's check of it is
// given, so the search itself must find a move that stops it, on the nodes of about a third of
// a second.
TEST(Master, StopsAWinByThreesTheOpponentThreatens) {
    ThreatBoard board = BoardOf(FiveRule::Free,
                                "H8 I9 I8 J8 H10 H11 J9 H7 I7 G9 G10 F11 I10 F10 K10 J10 F9 G11 "
                                "I11 I13 H12 E11 D11 D12 C13 E10 E13");
    ThreatSolver check(18);
    ASSERT_EQ(board.ToMove(), White);
    ASSERT_TRUE(check.Solve(board, ThreatKind::FoursAndThrees, 12, 0)) << "White threatens";
    board.SetToMove(Black);

    MasterPlayer master(std::size_t{16} << 20, 1);
    const MasterResult r = master.Think(board, MasterBudget{.nodes = 300000});
    board.Play(board.IndexOf(r.move.X, r.move.Y));
    EXPECT_FALSE(check.Solve(board, ThreatKind::FoursAndThrees, 12, 0).has_value())
        << "White still wins after " << r.move.X << "," << r.move.Y;
}

// An open three is not a win while the opponent can block it: past the last depth the master
// lets the opponent answer before it judges the position.
TEST(Master, LetsTheOpponentAnswerAnOpenThreeBeforeJudging) {
    ThreatBoard board = BoardOf(FiveRule::Free, "A1 G8 A15 H8 O1");
    MasterPlayer master(std::size_t{1} << 20);
    const MasterResult r = master.Think(board, MasterBudget{.maxDepth = 1});
    EXPECT_EQ(r.depth, 1);
    EXPECT_LT(r.score, 5000) << "a three the opponent blocks is no near win";
}

TEST(Master, StopsWhenAskedButFinishesOneDepth) {
    ThreatBoard board = BoardOf(FiveRule::Free, "H8 I9 G9 I7 I8 G7 J8");
    MasterPlayer master(std::size_t{1} << 20);
    int asked = 0;
    const StopCheck stop = [&] { return ++asked > 0; };
    MasterBudget budget;
    budget.stop = &stop;
    const MasterResult r = master.Think(board, budget);
    EXPECT_TRUE(r.found);
    EXPECT_EQ(r.depth, 1);
    EXPECT_TRUE(board.Legal(board.IndexOf(r.move.X, r.move.Y), White));
}

// Given the share of its time spent, the master begins no further depth once most of it is
// gone, unless time left unspent is lost; never when its move is forced; with time to spare it
// goes deeper.
TEST(Master, JudgesFromTheTimeSpentWhenToBeginAnotherDepth) {
    struct Case {
        const char* moves;
        double spent;
        bool spendAll;
        bool deeper;
    };
    const Case cases[] = {
        {"H8 I9 G9 I7 I8 G7 J8", 0.0, false, true},
        {"H8 I9 G9 I7 I8 G7 J8", 0.9, false, false},
        {"H8 I9 G9 I7 I8 G7 J8", 0.9, true, true},
        // White's four from H8 to K8 leaves Black only the block at L8.
        {"G8 H8 A1 I8 A15 J8 O1 K8", 0.0, false, false},
        {"G8 H8 A1 I8 A15 J8 O1 K8", 0.0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.moves) + ", spent " + std::to_string(c.spent) +
                     (c.spendAll ? ", spending all" : ""));
        ThreatBoard board = BoardOf(FiveRule::Free, c.moves);
        MasterPlayer master(std::size_t{1} << 20);
        const std::function<double()> spent = [&] { return c.spent; };
        MasterBudget budget{.nodes = 20000, .spent = &spent, .spendAll = c.spendAll, .maxDepth = 4};
        const MasterResult r = master.Think(board, budget);
        ASSERT_TRUE(r.found);
        if (c.deeper) {
            EXPECT_GT(r.depth, 1);
        } else {
            EXPECT_EQ(r.depth, 1);
        }
    }
}

// Every node budget is a bound, however small: the parts of it the root's checks get never
// round down to none, which would mean no limit.  Beyond the budget only the first depth is
// finished, a few hundred nodes to a couple of thousand on these positions (how many hangs on
// the evaluation, which picks the moves the first depth looks at beyond its own ply).
TEST(Master, ATinyNodeBudgetEndsWithTheFirstDepth) {
    const char* positions[] = {
        "H8 I9 G9 I7 I8 G7 J8",
        // White would win by threes, were it to move: the root's moves are checked against it.
        "H8 I9 I8 J8 H10 H11 J9 H7 I7 G9 G10 F11 I10 F10 K10 J10 F9 G11 I11 I13 H12 E11 D11 "
        "D12 C13 E10 E13",
        "H8 I9 I8 J8 H10 H11 J9 H7 I7 G9 G10 F11 I10 F10 K10 J10 F9 G11 I11 I13 H12 E11 D11 "
        "D12 C13 E10",
    };
    for (const char* position : positions) {
        for (const std::uint64_t nodes : {1, 2, 7, 14, 15, 100, 119}) {
            SCOPED_TRACE(std::string(position) + ", " + std::to_string(nodes) + " nodes");
            ThreatBoard board = BoardOf(FiveRule::Free, position);
            MasterPlayer master(std::size_t{1} << 20);
            // A fuse: asked every few hundred nodes, it stops a search that the budget does
            // not bound long before it would end by itself.
            int asked = 0;
            const StopCheck fuse = [&] { return ++asked > 1000; };
            const MasterResult r = master.Think(board, MasterBudget{.nodes = nodes, .stop = &fuse});
            EXPECT_TRUE(r.found);
            EXPECT_EQ(r.depth, 1);
            EXPECT_LT(r.nodes, 3000u);
            EXPECT_LT(asked, 20) << "the fuse was not needed";
        }
    }
}

}  // namespace
}  // namespace stonemark
