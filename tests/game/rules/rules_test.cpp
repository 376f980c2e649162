#include "game/rules/rules.h"

#include <gtest/gtest.h>

#include <random>

#include "game/rules/renju.h"
#include "support/boards.h"
#include "support/renju_cases.h"

namespace stonemark {
namespace {

using testing::Draw;
using testing::NewState;
using testing::Put;

TEST(LineString, CutsAtTheEdgeInEachDirection) {
    GameState s = NewState();
    Put(s, Black, {{0, 0}});
    Put(s, White, {{0, 1}, {1, 1}});
    struct Case {
        int x, y, r, d;
        const char* text;
    };
    for (const Case& c : {
             Case{0, 0, 4, 0, "12000"},  // row: starts at the stone, the edge is left of it
             Case{0, 0, 4, 1, "10000"},  // column
             Case{0, 0, 4, 2, "12000"},  // down-right: (1, 1) is White
             Case{0, 0, 4, 3, "1"},      // down-left leaves the board at once
             Case{7, 7, 5, 0, "00000000000"}, Case{7, 7, 5, 4, ""},  // no such direction
             Case{14, 14, 2, 2, "000"},                              // bottom-right corner
             Case{1, 0, 3, 3, "20"},  // down-left from the left edge: only up-right exists
         }) {
        EXPECT_EQ(LineString(s, c.x, c.y, c.r, c.d), c.text)
            << "(" << c.x << ", " << c.y << ") r=" << c.r << " d=" << c.d;
    }
}

struct ForbiddenCase {
    const char* name;
    std::vector<std::pair<int, int>> black;  // besides the new stone at (7, 7)
    std::vector<std::pair<int, int>> white;
    bool forbidden;
};

void PrintTo(const ForbiddenCase& c, std::ostream* os) {
    *os << c.name;
}

class Forbidden : public ::testing::TestWithParam<ForbiddenCase> {};

TEST_P(Forbidden, UnderTheAdvancedRule) {
    const ForbiddenCase& c = GetParam();
    GameState s = NewState(10, 1);
    for (auto [x, y] : c.black)
        s.Board[x][y] = Black;
    for (auto [x, y] : c.white)
        s.Board[x][y] = White;
    s.Board[7][7] = Black;
    EXPECT_EQ(IsForbidden(s, 7, 7), c.forbidden);

    s.Settings.Rule = 0;
    EXPECT_FALSE(IsForbidden(s, 7, 7)) << "the free rule forbids nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, Forbidden,
    ::testing::Values(
        ForbiddenCase{"single stone", {}, {}, false},
        ForbiddenCase{"one open three", {{7, 6}, {7, 8}}, {}, false},
        ForbiddenCase{"open three and open three", {{7, 6}, {7, 8}, {6, 7}, {8, 7}}, {}, true},
        ForbiddenCase{"split threes 010110 and 011010", {{7, 5}, {7, 8}, {6, 7}, {9, 7}}, {}, true},
        ForbiddenCase{"three inside a four (0011101) plus a three: four-three",
                      {{7, 6}, {7, 8}, {7, 10}, {6, 7}, {8, 7}},
                      {},
                      false},
        ForbiddenCase{"blocked four 11110 and four 10111",
                      {{7, 4}, {7, 5}, {7, 6}, {5, 7}, {8, 7}, {9, 7}},
                      {{7, 3}},
                      true},
        ForbiddenCase{"two fours on one line count once",
                      {{7, 4}, {7, 5}, {7, 6}, {7, 9}, {7, 10}},
                      {},
                      false},
        ForbiddenCase{"six in a row", {{7, 2}, {7, 3}, {7, 4}, {7, 5}, {7, 6}}, {}, true},
        ForbiddenCase{"exact five", {{7, 3}, {7, 4}, {7, 5}, {7, 6}}, {{7, 2}}, false},
        ForbiddenCase{"five on the row beats an overline on a diagonal",
                      {{7, 3}, {7, 4}, {7, 5}, {7, 6}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}},
                      {},
                      false},
        ForbiddenCase{"overline on the row beats a five on the column",
                      {{7, 2}, {7, 3}, {7, 4}, {7, 5}, {7, 6}, {3, 7}, {4, 7}, {5, 7}, {6, 7}},
                      {},
                      true},
        ForbiddenCase{"double three before a five in a later direction",
                      {{7, 6}, {7, 8}, {6, 7}, {8, 7}, {3, 11}, {4, 10}, {5, 9}, {6, 8}},
                      {},
                      true},
        ForbiddenCase{"three against a white stone is no three",
                      {{7, 6}, {7, 8}, {6, 7}, {8, 7}},
                      {{7, 5}, {7, 9}},
                      false}),
    [](const auto& info) {
        std::string name;
        for (const char* p = info.param.name; *p; ++p)
            name += std::isalnum(*p) ? *p : '_';
        return name;
    });

TEST(IsForbidden, ThreeAgainstTheEdgeIsNoThree) {
    GameState s = NewState(10, 1);
    // Row text 1110000 from the left edge: no three on the row; one open three on the column.
    Put(s, Black, {{7, 0}, {7, 1}, {6, 2}, {8, 2}});
    s.Board[7][2] = Black;
    EXPECT_FALSE(IsForbidden(s, 7, 2));
    Put(s, Black, {{6, 3}, {8, 1}});  // a second open three on the down-left diagonal
    EXPECT_TRUE(IsForbidden(s, 7, 2));
}

TEST(FormsThreat, SoundsOnlyForTheStonesOwnShapes) {
    GameState s = NewState();
    Put(s, White, {{7, 5}, {7, 6}, {7, 7}});
    EXPECT_TRUE(FormsThreat(s, 7, 6)) << "a white stone in an open three (002220)";

    Put(s, Black, {{8, 6}});
    EXPECT_FALSE(FormsThreat(s, 8, 6)) << "a black stone next to the white three";

    GameState t = NewState();
    Draw(t, 3, 3, {"XX.XX"});
    EXPECT_TRUE(FormsThreat(t, 3, 4)) << "a black split four (11011)";
    EXPECT_FALSE(FormsThreat(t, 2, 3)) << "an empty point beside it is no shape";
}

// Why a point is forbidden: the advanced rule's verdict, read the way IsForbidden reads it.
TEST(WhyForbidden, NamesTheAdvancedRulesVerdict) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> black;  // besides the new stone at (7, 7)
        std::vector<std::pair<int, int>> white;
        ForbiddenKind why;
    };
    for (const Case& c : {
             Case{"one open three", {{7, 6}, {7, 8}}, {}, ForbiddenKind::None},
             Case{"two open threes",
                  {{7, 6}, {7, 8}, {6, 7}, {8, 7}},
                  {},
                  ForbiddenKind::DoubleThree},
             Case{"two fours",
                  {{7, 4}, {7, 5}, {7, 6}, {5, 7}, {8, 7}, {9, 7}},
                  {{7, 3}},
                  ForbiddenKind::DoubleFour},
             Case{"six in a row",
                  {{7, 2}, {7, 3}, {7, 4}, {7, 5}, {7, 6}},
                  {},
                  ForbiddenKind::Overline},
             Case{"exact five", {{7, 3}, {7, 4}, {7, 5}, {7, 6}}, {{7, 2}}, ForbiddenKind::None},
             Case{"overline on the row beats a five on the column",
                  {{7, 2}, {7, 3}, {7, 4}, {7, 5}, {7, 6}, {3, 7}, {4, 7}, {5, 7}, {6, 7}},
                  {},
                  ForbiddenKind::Overline},
         }) {
        GameState s = NewState(10, 1);
        for (auto [x, y] : c.black)
            s.Board[x][y] = Black;
        for (auto [x, y] : c.white)
            s.Board[x][y] = White;
        s.Board[7][7] = Black;
        EXPECT_EQ(WhyForbidden(s, 7, 7), c.why) << c.name;
        s.Settings.Rule = 0;
        EXPECT_EQ(WhyForbidden(s, 7, 7), ForbiddenKind::None) << c.name << ", free rule";
    }
}

TEST(WhyForbidden, NamesTheRenjuRulesVerdictForEachCase) {
    for (const testing::RenjuCase& c : testing::RenjuCases()) {
        const testing::RenjuPosition p = testing::PositionOf(c);
        GameState s = NewState(10, RenjuRule);
        for (const Point at : p.black)
            s.Board[at.X][at.Y] = Black;
        for (const Point at : p.white)
            s.Board[at.X][at.Y] = White;
        const ForbiddenKind expected =
            c.verdict == RenjuMove::Overline      ? ForbiddenKind::Overline
            : c.verdict == RenjuMove::DoubleFour  ? ForbiddenKind::DoubleFour
            : c.verdict == RenjuMove::DoubleThree ? ForbiddenKind::DoubleThree
                                                  : ForbiddenKind::None;
        EXPECT_EQ(WhyForbidden(s, p.point.X, p.point.Y), expected) << c.name << ", point empty";
        s.Board[p.point.X][p.point.Y] = Black;
        EXPECT_EQ(WhyForbidden(s, p.point.X, p.point.Y), expected) << c.name << ", stone standing";
    }
}

// On crowded random boards a point has a reason exactly where IsForbidden refuses it.
TEST(WhyForbidden, HasAReasonExactlyWhereIsForbiddenSaysSo) {
    std::mt19937 random(28);
    int forbidden[2] = {0, 0};
    for (int board = 0; board < 300; ++board) {
        const std::int16_t rule = board % 2 ? RenjuRule : 1;
        GameState s = NewState(10, rule);
        for (int x = 0; x < 15; ++x) {
            for (int y = 0; y < 15; ++y) {
                const unsigned r = random() % 10;
                s.Board[x][y] = r < 3 ? Black : r < 4 ? White : Empty;
            }
        }
        for (int x = 0; x < 15; ++x) {
            for (int y = 0; y < 15; ++y) {
                if (s.Board[x][y] != Empty) continue;
                s.Board[x][y] = Black;
                const bool refused = IsForbidden(s, x, y);
                EXPECT_EQ(WhyForbidden(s, x, y) != ForbiddenKind::None, refused)
                    << "rule " << rule << " at (" << x << ", " << y << ")";
                forbidden[board % 2] += refused ? 1 : 0;
                s.Board[x][y] = Empty;
            }
        }
    }
    EXPECT_GT(forbidden[0], 100) << "the boards hold forbidden points under the advanced rule";
    EXPECT_GT(forbidden[1], 100) << "and under the renju rule";
}

}  // namespace
}  // namespace stonemark
