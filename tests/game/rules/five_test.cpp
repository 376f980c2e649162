#include "game/rules/five.h"

#include <gtest/gtest.h>

#include "support/boards.h"

namespace stonemark {
namespace {

using testing::Draw;
using testing::NewState;
using testing::Put;

TEST(FindFive, NothingOnAnEmptyBoardOrWithFour) {
    GameState s = NewState();
    EXPECT_FALSE(FindFive(s, 7, 7));
    Put(s, Black, {{7, 3}, {7, 4}, {7, 5}, {7, 6}});
    Put(s, White, {{7, 2}, {7, 7}});
    EXPECT_FALSE(FindFive(s, 7, 6));
}

TEST(FindFive, ReportsWinnerPointsAndDirection) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> stones;
        Stone side;
        std::pair<int, int> last;
        int direction;
        std::pair<int, int> first;
    };
    const std::vector<Case> cases = {
        {"row", {{7, 3}, {7, 4}, {7, 5}, {7, 6}, {7, 7}}, Black, {7, 7}, 0, {7, 3}},
        {"column", {{2, 9}, {3, 9}, {4, 9}, {5, 9}, {6, 9}}, White, {4, 9}, 1, {2, 9}},
        {"down-right",
         {{10, 10}, {11, 11}, {12, 12}, {13, 13}, {14, 14}},
         White,
         {12, 12},
         2,
         {10, 10}},
        {"down-left", {{0, 4}, {1, 3}, {2, 2}, {3, 1}, {4, 0}}, Black, {2, 2}, 3, {0, 4}},
    };
    for (const Case& c : cases) {
        GameState s = NewState();
        for (auto [x, y] : c.stones)
            s.Board[x][y] = c.side;
        const auto five = FindFive(s, c.last.first, c.last.second);
        ASSERT_TRUE(five) << c.name;
        EXPECT_EQ(five->Winner, c.side) << c.name;
        EXPECT_EQ(five->Direction, c.direction) << c.name;
        EXPECT_EQ(five->Points[0],
                  (Point{std::int16_t(c.first.first), std::int16_t(c.first.second)}))
            << c.name;
    }
}

TEST(FindFive, RowIsScannedFirstWhenOneStoneMakesSeveralFives) {
    GameState s = NewState();
    // The stone at (7, 7) completes a row, a column and a diagonal at once.
    Put(s, Black, {{7, 3}, {7, 4}, {7, 5}, {7, 6}, {7, 7}});
    Put(s, Black, {{3, 7}, {4, 7}, {5, 7}, {6, 7}});
    Put(s, Black, {{3, 3}, {4, 4}, {5, 5}, {6, 6}});
    const auto five = FindFive(s, 7, 7);
    ASSERT_TRUE(five);
    EXPECT_EQ(five->Direction, 0);
}

TEST(FindFive, DiagonalsAreSearchedOverTheWholeBoardRowsOnlyThroughTheStone) {
    GameState s = NewState();
    Put(s, White, {{0, 10}, {1, 11}, {2, 12}, {3, 13}, {4, 14}});
    const auto five = FindFive(s, 14, 0);  // far away from the five
    ASSERT_TRUE(five);
    EXPECT_EQ(five->Winner, White);

    GameState t = NewState();
    Put(t, Black, {{2, 0}, {2, 1}, {2, 2}, {2, 3}, {2, 4}});
    EXPECT_FALSE(FindFive(t, 9, 9)) << "a row five off the stone's row and column is not seen";
    EXPECT_TRUE(FindFive(t, 2, 9)) << "the same five is seen from a stone on its row";
}

TEST(FindFive, LinesOfSixCountAsFive) {
    GameState s = NewState();
    Draw(s, 5, 2, {"OOOOOO"});
    const auto white = FindFive(s, 5, 7);
    ASSERT_TRUE(white);
    EXPECT_EQ(white->Winner, White);
    EXPECT_EQ(white->Points[0], (Point{5, 2}));

    Draw(s, 9, 0, {"XXXXXX"});
    const auto black = FindFive(s, 9, 0);
    ASSERT_TRUE(black);
    EXPECT_EQ(black->Winner, Black);
}

}  // namespace
}  // namespace stonemark
