// The exact-five rule (Settings.Rule 2) in the levels: their scores and their search see no five
// and no four in an overline.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "game/levels/evaluation.h"
#include "game/levels/search.h"
#include "game/levels/state.h"
#include "game/rules/random.h"
#include "support/boards.h"

namespace stonemark {
namespace {

using testing::NewState;

constexpr int kFree = 0;
constexpr int kExact = 2;
constexpr int kRow = 7;

// A position on row 7 from column 0: "X" Black, "O" White, anything else empty.
GameState RowPosition(std::string_view row, int rule, int level) {
    GameState s = NewState(level, rule);
    testing::Draw(s, kRow, 0, {row});
    return s;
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
