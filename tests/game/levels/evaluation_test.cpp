#include "game/levels/evaluation.h"

#include <gtest/gtest.h>

#include "support/boards.h"

namespace stonemark {
namespace {

using testing::NewState;
using testing::Put;

// Joins line pieces; a number stands for that many spaces.
struct Piece {
    Piece(const char* t) : text(t) {}
    Piece(int spaces) : text(spaces, ' ') {}
    std::string text;
};
std::string Line(std::initializer_list<Piece> pieces) {
    std::string line;
    for (const Piece& p : pieces)
        line += p.text;
    return line;
}

TEST(ScoreLine, WorkedValuesAtLevel10) {
    const GameState s = NewState(10);
    struct Case {
        Stone side;
        std::string text;
        std::int32_t score;
    };
    const std::vector<Case> cases = {
        {Black, Line({"0", 6, "1111", 5, "0"}), 5000},
        {Black, Line({"0", 5, "111", 7, "0"}), 502},
        {Black, Line({"0", "11111", 10, "0"}), 50000},
        {Black, Line({"0", 3, "11 11", 7, "0"}), 506},
        {White, Line({"1", 3, "0000", 8, "1"}), 5000},
        {Black, Line({"0", 1, "1111", 2, "11", 2, "1 1", 1, "0"}), 5059},
        {Black, Line({"0", "111111", 9, "0"}), 50010},
        {Black, Line({"0", 15, "0"}), 0},
        {White, Line({"1", 15, "1"}), 0},
        {Black, Line({"0", "1111", 11, "0"}), 510},  // a four against the edge
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScoreLine(c.text, c.side, s.Scorer), c.score) << '"' << c.text << '"';
    }
}

TEST(ScoreLine, RemovedRowsNeverMatch) {
    // Level 1 does not know "1 1 1" (row 27): a split three in five points scores nothing.
    const GameState one = NewState(1);
    const GameState ten = NewState(10);
    const std::string text = Line({"0", 5, "1 1 1", 5, "0"});
    EXPECT_EQ(ScoreLine(text, Black, one.Scorer), 0);
    EXPECT_GT(ScoreLine(text, Black, ten.Scorer), 0);
    EXPECT_EQ(ScoreLine(Line({"1", 5, "0 0 0", 5, "1"}), White, one.Scorer), 0);
}

TEST(ScoreLine, UsedUpStonesAreNotScoredAgain) {
    const GameState s = NewState(10);
    // The five's inner stones may not make the four " 1111" as well.
    EXPECT_EQ(ScoreLine(Line({"0 11111", 9, "0"}), Black, s.Scorer), 50000);
    // Black's patterns hold no "0", so a "2" blocks them exactly like an opponent stone.
    EXPECT_EQ(ScoreLine(Line({"0 11211", 9, "0"}), Black, s.Scorer),
              ScoreLine(Line({"0 11011", 9, "0"}), Black, s.Scorer));
    EXPECT_LT(ScoreLine(Line({"0 11211", 9, "0"}), Black, s.Scorer), 50000);
}

TEST(PointLineTexts, TheFourWholeLinesWithTheEdgeAsOpponent) {
    GameState s = NewState();
    Put(s, Black, {{7, 7}});
    Put(s, White, {{0, 14}});
    const auto texts = PointLineTexts(s, Black, 7, 7);
    EXPECT_EQ(texts[0], Line({"0", 7, "1", 7, "0"}));
    EXPECT_EQ(texts[1], texts[0]);
    EXPECT_EQ(texts[2], texts[0]);
    EXPECT_EQ(texts[3], Line({"0", 7, "1", 6, "00"}))
        << "the other diagonal runs from (14, 0) up to White's (0, 14)";
    const auto corner = PointLineTexts(s, White, 0, 14);
    EXPECT_EQ(corner[2], "101") << "the down-right diagonal of a corner is one point long";
    EXPECT_EQ(corner[3], Line({"1", 7, "1", 6, "01"}));
}

TEST(EvaluatePoint, SumsTheFourLinesIncludingOtherPatternsOnThem) {
    GameState s = NewState(10);
    Put(s, Black, {{7, 5}, {7, 6}, {7, 7}, {7, 8}});  // an open four on row 7
    EXPECT_EQ(EvaluatePoint(s, Black, 7, 8), 5000);
    Put(s, Black, {{3, 8}, {4, 8}});  // an open two on the column through (7, 8), not touching it
    EXPECT_EQ(EvaluatePoint(s, Black, 7, 8), 5050);
    EXPECT_EQ(EvaluatePoint(s, White, 7, 8), 0) << "Black's stones score nothing for White";
}

}  // namespace
}  // namespace stonemark
