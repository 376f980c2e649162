#include "files/move_string.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "files/text_board.h"
#include "game/levels/engine.h"

namespace stonemark {
namespace {

Point P(int x, int y) {
    return {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
}

TEST(MoveString, ReadsPointsRunTogetherInEitherCase) {
    struct Case {
        std::string text;
        std::vector<Point> points;
    };
    const std::vector<Case> cases = {
        {"h8i9g9", {P(7, 7), P(6, 8), P(6, 6)}},
        {"H8I9G9", {P(7, 7), P(6, 8), P(6, 6)}},
        {"h8, i9 g9\r\n", {P(7, 7), P(6, 8), P(6, 6)}},
        {"a1o15a15o1", {P(14, 0), P(0, 14), P(0, 0), P(14, 14)}},
        {"h10h1", {P(5, 7), P(14, 7)}},
    };
    for (const Case& c : cases) {
        const MoveStringResult r = ParseMoveString(c.text, 15);
        EXPECT_EQ(r.problem, "") << c.text;
        EXPECT_EQ(r.points, c.points) << c.text;
    }
    EXPECT_EQ(FormatMoveString({P(7, 7), P(6, 8), P(5, 7), P(14, 0)}, 15), "h8i9h10a1");
}

TEST(MoveString, NamesTheFirstBadPart) {
    struct Case {
        std::string text, named;
    };
    const std::vector<Case> cases = {
        {"", "no move"},
        {" , ", "no move"},
        {"h", "'h'"},
        {"8h", "'8h'"},
        {"h8h0", "'h0'"},
        {"h16", "'h16'"},
        {"p1", "'p1'"},
        {"h08", "'h08'"},
        {"h8i9h8", "'h8' is played twice"},
        {"h8;i9", "';i9'"},
        {"h123", "'h123'"},
        {"h8\x01", "'?'"},
        // Letters outside ASCII are quoted as typed, a broken or cut character as '?', and the
        // quote is cut after twelve characters, never inside one.
        {"h8i9\xc3\xa9", "not a point at '\xc3\xa9'"},
        {"h8 \xe2\x82\xac"
         "5",
         "not a point at '\xe2\x82\xac"
         "5'"},
        {"h8 \xf0\x9f\x98\x80!", "not a point at '\xf0\x9f\x98\x80!'"},
        {"h8 \xff\xc3", "not a point at '?\?'"},
        {"h8 "
         "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
         "\xc3\xa9\xc3\xa9",
         "not a point at "
         "'\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
         "\xc3\xa9...'"},
        {"h8 \xe0\x80\x80", "not a point at '?\?\?'"},  // an overlong form is no character
        {std::string(2000, 'a'), "longer than"},
    };
    for (const Case& c : cases) {
        const MoveStringResult r = ParseMoveString(c.text, 15);
        EXPECT_TRUE(r.points.empty()) << c.text;
        EXPECT_NE(r.problem.find(c.named), std::string::npos) << c.text << ": " << r.problem;
    }
}

// A random game: distinct random points, Black first, no rule checks.
std::vector<Point> RandomGame(std::mt19937& random) {
    std::vector<Point> all;
    for (int x = 0; x < 15; ++x)
        for (int y = 0; y < 15; ++y)
            all.push_back(P(x, y));
    std::shuffle(all.begin(), all.end(), random);
    all.resize(1 + random() % all.size());
    return all;
}

TEST(MoveString, RoundTripsWithTheTextBoardFileOnRandomGames) {
    std::mt19937 random(2026);
    GameState s;
    InitEngine(s, 1);
    s.Player1 = {Black, "Black"};
    s.Player2 = {White, "White"};
    for (int game = 0; game < 200; ++game) {
        const std::vector<Point> points = RandomGame(random);
        s.MoveTop = -1;
        Stone side = Black;
        for (const Point& p : points) {
            ASSERT_TRUE(PushMove(s, p.X, p.Y, side));
            side = static_cast<Stone>(-side);
        }
        const std::string text = FormatMoveString(s);
        EXPECT_EQ(ParseMoveString(text, 15).points, points) << text;

        TextBoardReader reader;
        reader.OpenText(FormatTextBoard(s, game % 2 == 0, std::nullopt, "now"));
        ASSERT_TRUE(reader.ReadHeader(false)) << reader.problem();
        ASSERT_TRUE(reader.ReadMoves(15)) << reader.problem();
        std::vector<Point> read;
        for (const MoveEntry& m : reader.moves())
            read.push_back({m.X, m.Y});
        EXPECT_EQ(read, points);
        EXPECT_EQ(FormatMoveString(read, 15), text);
    }
}

}  // namespace
}  // namespace stonemark
