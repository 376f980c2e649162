// The exact-five rule (Settings.Rule 2) in the rules: exactly five in a row wins, for either
// colour; an overline is no five, no threat and no forbidden point.
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "game/rules/five.h"
#include "game/rules/rules.h"
#include "support/boards.h"

namespace stonemark {
namespace {

using testing::NewState;

constexpr int kFree = 0;
constexpr int kAdvanced = 1;
constexpr int kExact = 2;
constexpr int kRow = 7;

// A position on row 7 from column 0: "X" Black, "O" White, anything else empty.
GameState RowPosition(std::string_view row, int rule) {
    GameState s = NewState(10, rule);
    testing::Draw(s, kRow, 0, {row});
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

}  // namespace
}  // namespace stonemark
