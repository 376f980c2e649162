#include "game/rules/renju.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "game/rules/five.h"
#include "game/rules/rules.h"
#include "game/rules/sequence.h"
#include "support/boards.h"
#include "support/renju_cases.h"

namespace stonemark {
namespace {

using testing::Draw;
using testing::NewState;
using testing::RenjuCase;
using testing::RenjuCases;

const char* NameOf(RenjuMove m) {
    switch (m) {
        case RenjuMove::Plain:
            return "plain";
        case RenjuMove::Five:
            return "five";
        case RenjuMove::Overline:
            return "overline";
        case RenjuMove::DoubleFour:
            return "double four";
        case RenjuMove::DoubleThree:
            return "double three";
    }
    return "?";
}

GameState Lay(const RenjuCase& c) {
    GameState s = NewState(10, RenjuRule);
    const auto position = testing::PositionOf(c);
    for (const Point p : position.black)
        s.Board[p.X][p.Y] = Black;
    for (const Point p : position.white)
        s.Board[p.X][p.Y] = White;
    return s;
}

class RenjuTable : public ::testing::TestWithParam<RenjuCase> {};

TEST_P(RenjuTable, GivesTheVerdictOfTheRules) {
    const RenjuCase& c = GetParam();
    GameState s = Lay(c);
    const Point p = testing::PositionOf(c).point;
    ASSERT_EQ(s.Board[p.X][p.Y], Empty);
    const BoardGrid before = s.Board;
    EXPECT_STREQ(NameOf(JudgeRenjuAt(s, p.X, p.Y)), NameOf(c.verdict)) << "on the empty point";
    EXPECT_EQ(s.Board, before) << "judging lays no stone for good";

    s.Board[p.X][p.Y] = Black;
    EXPECT_STREQ(NameOf(JudgeRenjuAt(s, p.X, p.Y)), NameOf(c.verdict)) << "with the stone";
    EXPECT_EQ(IsForbidden(s, p.X, p.Y), IsForbiddenMove(c.verdict));
    // Exactly five ends the game for Black; nothing else this stone makes does.
    const auto five = FindFive(s, p.X, p.Y);
    EXPECT_EQ(five.has_value(), c.verdict == RenjuMove::Five);

    // Black's forbidden points are the renju rule's own: the free rule forbids nothing, and
    // a white stone is never judged.
    s.Settings.Rule = 0;
    EXPECT_FALSE(IsForbidden(s, p.X, p.Y));
}

INSTANTIATE_TEST_SUITE_P(PublishedCases, RenjuTable, ::testing::ValuesIn(RenjuCases()),
                         [](const auto& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

TEST(RenjuLineClass, CountsFoursAndThreesOnOneLine) {
    // The line is written from offset -5 to 5, the stone in the middle.
    const auto cls = [](std::string_view text) {
        RenjuCells c{};
        for (int i = 0; i < 11; ++i)
            c[i] = text[i] == 'X' ? RenjuOwn : text[i] == '.' ? RenjuFree : RenjuBlocked;
        return RenjuLineClass(c);
    };
    EXPECT_EQ(cls("...XX*X...."), RenjuLineFour) << "a straight four is one four";
    EXPECT_EQ(cls("..X.X*X.X.."), RenjuLineTwoFours) << "X.X*X.X";
    EXPECT_EQ(cls(".XXX.*.XXX."), RenjuLineTwoFours) << "XXX.*.XXX";
    EXPECT_EQ(cls("..OXX*X...."), RenjuLineFour) << "a blocked four";
    EXPECT_EQ(cls("..XXX*XX..."), RenjuLineOverline);
    EXPECT_EQ(cls(".OXXX*X...."), RenjuLineFive);
    EXPECT_EQ(cls("....X*X...."), RenjuThreeBit(-2) | RenjuThreeBit(2)) << "an open three";
    EXPECT_EQ(cls("...X.*X...."), RenjuThreeBit(-1)) << "a split three";
    EXPECT_EQ(cls("...OX*X...."), 0) << "against White";
    EXPECT_EQ(cls("...OX*X...O"), 0) << "no room for a straight four";
    EXPECT_EQ(cls("X..XX*..X.."), 0) << "both straight fours would be overlines";
    EXPECT_EQ(cls("X..XX*....."), RenjuThreeBit(1)) << "only the far side makes one";
}

TEST(RenjuRule, WhiteWinsWithFiveOrMoreAndBlackOnlyWithExactlyFive) {
    GameState s = NewState(10, RenjuRule);
    Draw(s, 7, 2, {"OOO.OO"});
    s.Board[7][5] = White;
    const auto white = FindFive(s, 7, 5);
    ASSERT_TRUE(white);
    EXPECT_EQ(white->Winner, White) << "White's overline wins";

    GameState t = NewState(10, RenjuRule);
    Draw(t, 7, 2, {"XXXXXX"});
    EXPECT_FALSE(FindFive(t, 7, 4)) << "Black's six are no five";
}

TEST(RenjuRule, WhiteHasNoForbiddenPoints) {
    // White's last stone, at (7, 7), makes two open threes: no fault.  Black plays far away.
    const std::vector<Point> moves = {{0, 0}, {7, 6}, {0, 2}, {7, 8}, {0, 4},
                                      {6, 7}, {0, 6}, {8, 7}, {0, 8}, {7, 7}};
    const SequenceFaults faults = FindSequenceFaults(moves, 15, RenjuRule);
    EXPECT_FALSE(faults.forbidden);
    EXPECT_FALSE(faults.five);
}

TEST(RenjuRule, SequenceFaultsFindBlacksFirstForbiddenMove) {
    // Black's fifth stone at (7, 7) is a double three; under the advanced rule too.
    const std::vector<Point> moves = {{7, 6}, {0, 0}, {7, 8}, {0, 2}, {6, 7},
                                      {0, 4}, {8, 7}, {0, 6}, {7, 7}};
    for (const std::int16_t rule : {std::int16_t{1}, RenjuRule}) {
        const SequenceFaults faults = FindSequenceFaults(moves, 15, rule);
        ASSERT_TRUE(faults.forbidden) << rule;
        EXPECT_EQ(*faults.forbidden, 8u) << rule;
    }
    EXPECT_FALSE(FindSequenceFaults(moves, 15, 0).forbidden);
}

TEST(RenjuRule, HasForbiddenPointsUnderTheAdvancedAndTheRenjuRuleOnly) {
    EXPECT_FALSE(HasForbiddenPoints(0));
    EXPECT_TRUE(HasForbiddenPoints(1));
    EXPECT_FALSE(HasForbiddenPoints(2));
    EXPECT_TRUE(HasForbiddenPoints(RenjuRule));
}

}  // namespace
}  // namespace stonemark
