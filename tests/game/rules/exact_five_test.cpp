// The exact-five rule (Settings.Rule 2) in the engine: exactly five in a row wins, for either
// colour; an overline is no five, and no threat, wherever the engine looks for one.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>

#include "game/levels/evaluation.h"
#include "game/levels/search.h"
#include "game/rules/five.h"
#include "game/rules/random.h"
#include "game/rules/rules.h"
#include "support/boards.h"

namespace stonemark {
namespace {

using testing::NewState;

constexpr int kFree = 0;
constexpr int kAdvanced = 1;
constexpr int kExact = 2;
constexpr int kRow = 7;

// A position on row 7 from column `left`: "X" Black, "O" White, anything else empty.
GameState RowPosition(std::string_view row, int rule, int level = 10, int left = 0) {
    GameState s = NewState(level, rule);
    testing::Draw(s, kRow, left, {row});
    return s;
}

const char* RuleName(int rule) {
    return rule == kExact ? "exact" : rule == kAdvanced ? "advanced" : "free";
}

TEST(ExactFive, FindsExactlyFiveAndNoOverlineForEitherColour) {
    struct Case {
        const char* row;  // row 7 from column 0
        int last;         // the column of the stone just placed
        Stone free;       // the winner under the free rule
        Stone exact;      // and under the exact-five rule
    };
    const std::vector<Case> cases = {
        {"XXXXX", 4, Black, Black},         // at the edge
        {"XXXXXX", 5, Black, Empty},        // six
        {"OOOOOO", 0, White, Empty},        // six, White
        {".OOOOOOO", 7, White, Empty},      // seven
        {"OXXXXXO", 3, Black, Black},       // five between White stones
        {"XOOOOOX", 1, White, White},       // and between Black stones
        {"XXXXX.X", 2, Black, Black},       // a gap after the five
        {".OOOOO.O", 5, White, White},      // likewise, White
        {"XXXX.XXXXX", 9, Black, Black},    // a five beside a four
        {"XXXXXXOOOOO", 10, Black, White},  // Black's six and White's five
        {"XXXX", 3, Empty, Empty},
    };
    for (const Case& c : cases) {
        for (const int rule : {kFree, kExact}) {
            const GameState s = RowPosition(c.row, rule);
            const auto five = FindFive(s, kRow, c.last);
            const Stone expected = rule == kExact ? c.exact : c.free;
            EXPECT_EQ(five ? five->Winner : Empty, expected) << c.row << ", " << RuleName(rule);
            if (five && rule == kExact) {
                // The reported window is the exact five itself.
                for (const Point& p : five->Points)
                    EXPECT_EQ(s.Board[p.X][p.Y], expected) << c.row;
            }
        }
    }
}

TEST(ExactFive, AnOverlineOnAColumnOrDiagonalIsNoFive) {
    for (const int rule : {kFree, kExact}) {
        GameState s = NewState(10, rule);
        for (int k = 0; k < 6; ++k) {
            s.Board[2 + k][4] = White;      // a column of six
            s.Board[3 + k][8 + k] = Black;  // a diagonal of six
        }
        const bool found = FindFive(s, 7, 4).has_value();
        EXPECT_EQ(found, rule == kFree) << RuleName(rule);
        s.Board[8][13] = Empty;  // the diagonal is now an exact five
        const auto five = FindFive(s, 3, 8);
        ASSERT_TRUE(five) << RuleName(rule);
        EXPECT_EQ(five->Direction, 2);
        EXPECT_EQ(five->Winner, Black);
    }
}

// The point a level's search plays, and what a stone there and elsewhere scores.
TEST(ExactFive, TheLevelsPlayTheExactFiveAndBlockOnlyIt) {
    struct Case {
        const char* row;  // row 7 from column 0
        Stone toMove;     // the computer
        int exactChoice;  // its column under the exact-five rule
        int overline;     // the column where the five-maker would make six
    };
    const std::vector<Case> cases = {
        // The position: 1,7 2,7 3,7 4,7 and 6,7; 5,7 would be six, 0,7 is five.
        {".XXXX.X", Black, 0, 5},
        {".OOOO.O", White, 0, 5},
        // The opponent's five is blocked where it is; its overline point is left alone.
        {".XXXX.X", White, 0, 5},
        {".OOOO.O", Black, 0, 5},
        // The other way round: the five is on the right.
        {"X.XXXX.", Black, 6, 1},
        {"O.OOOO.", Black, 6, 1},
    };
    for (const Case& c : cases) {
        for (const int level : {1, 10}) {
            const std::string name = std::string(c.row) + ", level " + std::to_string(level);
            const Stone maker = c.row[1] == 'X' || c.row[0] == 'X' ? Black : White;
            for (const int rule : {kFree, kExact}) {
                GameState s = RowPosition(c.row, rule, level);
                s.SideToMove = c.toMove;
                s.PcSide = c.toMove;
                // The stone that makes six scores a five under the free rule only.
                s.Board[kRow][c.overline] = maker;
                const std::int32_t six = EvaluatePoint(s, maker, kRow, c.overline);
                s.Board[kRow][c.overline] = Empty;
                if (rule == kFree) {
                    EXPECT_GE(six, 50000) << name;
                    continue;
                }
                EXPECT_LT(six, 5000) << name << ": six is no five, nor a four";
                SeededRandom rng(3);
                const SearchResult r = SearchMove(s, rng);
                EXPECT_EQ(r.Chosen, (Point{kRow, static_cast<std::int16_t>(c.exactChoice)}))
                    << name;
                const std::int32_t best = maker == Black ? r.BestBlack.B : r.BestWhite.W;
                EXPECT_GE(best, 50000) << name << ": the exact five is still a five";
            }
        }
    }
}

TEST(ExactFive, AnOverlineOrAFourThatOnlyGrowsIntoOneIsNoThreat) {
    struct Case {
        const char* row;  // row 7 from column 0, the stone just placed included
        int stone;        // its column
        bool free;        // a threat under the free rule
        bool exact;       // and under the exact-five rule
    };
    const std::vector<Case> cases = {
        {"..XXXXXX", 5, true, false},  // the stone makes six
        {"..OOOOOO", 5, true, false},  // White's six
        {".XXXX.X", 6, true, false},   // a "four" whose only gap makes six
        {".OOOO.O", 6, true, false},  {"..XXXX.", 5, true, true},  // an open four stays a threat
        {"..OOO.O..", 6, true, true},                              // a split four of White's
        {"OXXXX.O", 4, true, true},  // a four made where the gap is a five
    };
    for (const Case& c : cases) {
        for (const int rule : {kFree, kExact}) {
            const GameState s = RowPosition(c.row, rule);
            EXPECT_EQ(FormsThreat(s, kRow, c.stone), rule == kExact ? c.exact : c.free)
                << c.row << ", " << RuleName(rule);
        }
    }
}

TEST(ExactFive, RestrictsNeitherColour) {
    // Black's six and a double three at once: forbidden under the advanced rule only.
    GameState s = RowPosition("XXXXXX", kAdvanced);
    EXPECT_TRUE(IsForbidden(s, kRow, 5));
    s.Settings.Rule = kExact;
    EXPECT_FALSE(IsForbidden(s, kRow, 5));
    GameState three = NewState(10, kExact);
    testing::Put(three, Black, {{7, 6}, {7, 8}, {6, 7}, {8, 7}, {7, 7}});
    EXPECT_FALSE(IsForbidden(three, 7, 7));
    three.Settings.Rule = kAdvanced;
    EXPECT_TRUE(IsForbidden(three, 7, 7));
}

// The search's tables give every point the score EvaluatePoint gives it, on crowded boards
// full of fours and overlines, for both colours.
TEST(ExactFive, TheSearchTablesScoreAsEvaluatePoint) {
    std::mt19937 random(20);
    for (int board = 0; board < 40; ++board) {
        GameState s = NewState(1 + board % 10, kExact);
        s.Settings.BoardSize = static_cast<std::int16_t>(board % 3 == 0 ? 20 : 15);
        const int n = BoardSizeOf(s);
        // Long runs of one colour, broken now and then.
        for (int x = 0; x < n; ++x) {
            for (int y = 0; y < n; ++y) {
                const unsigned roll = random() % 10;
                s.Board[x][y] = roll < 4 ? Black : roll < 6 ? White : Empty;
            }
        }
        for (int k = 0; k < 6; ++k) {
            const int x = static_cast<int>(random() % n), y = static_cast<int>(random() % (n - 7));
            for (int j = 0; j < 7; ++j)
                s.Board[x][y + j] = j == 3 ? Empty : Black;
        }
        s.SearchTables.Sync(s);
        for (int x = 0; x < n; ++x) {
            for (int y = 0; y < n; ++y) {
                if (s.Board[x][y] != Empty) continue;
                for (const Stone side : {Black, White}) {
                    s.Board[x][y] = side;
                    const std::int32_t direct = EvaluatePoint(s, side, x, y);
                    s.Board[x][y] = Empty;
                    ASSERT_EQ(s.SearchTables.Score(side, x, y), direct)
                        << "board " << board << " at " << x << "," << y;
                }
            }
        }
        // And after a change of rule the tables are the free rule's again.
        s.Settings.Rule = kFree;
        s.SearchTables.Sync(s);
        GameState fresh = s;
        fresh.SearchTables.Clear();
        fresh.SearchTables.Sync(fresh);
        for (int x = 0; x < n; ++x) {
            for (int y = 0; y < n; ++y) {
                if (s.Board[x][y] == Empty) {
                    ASSERT_EQ(s.SearchTables.Score(Black, x, y),
                              fresh.SearchTables.Score(Black, x, y));
                }
            }
        }
    }
}

}  // namespace
}  // namespace stonemark
