#include "game/levels/state.h"

#include <gtest/gtest.h>

namespace stonemark {
namespace {

TEST(GameState, DefaultSettingsAreTheDocumentedOnes) {
    GameState s;
    InitDefaultSettings(s);
    const SettingsRecord& d = s.DefaultSettings;
    EXPECT_EQ(d.Mode, GameMode::PcVsUser);
    EXPECT_TRUE(d.PcOpponent);
    EXPECT_EQ(d.BoardSize, 15);
    EXPECT_EQ(d.Rule, 0);
    EXPECT_EQ(d.Remind, 1);
    EXPECT_EQ(d.HintAllowed, 1);
    EXPECT_EQ(d.UndoLimit, 5);
    EXPECT_EQ(d.Music, 0);
    EXPECT_EQ(d.Sound, 1);
    EXPECT_EQ(d.LevelWeight, 1.0f);
}

TEST(GameState, PointIndexRunsAlongRows) {
    GameState s;
    struct Case {
        int index, x, y;
    };
    for (const Case c : {Case{0, 0, 0}, Case{14, 0, 14}, Case{210, 14, 0}, Case{112, 7, 7}}) {
        EXPECT_EQ(PointIndex(s, {std::int16_t(c.x), std::int16_t(c.y)}), c.index);
        const Point p = PointOfIndex(s, c.index);
        EXPECT_EQ(p.X, c.x);
        EXPECT_EQ(p.Y, c.y);
    }
}

TEST(GameState, PushMoveAppendsAndRefusesPastCapacity) {
    GameState s;
    EXPECT_EQ(s.MoveTop, -1);
    ASSERT_TRUE(PushMove(s, 7, 7, Black));
    EXPECT_EQ(s.MoveTop, 0);
    EXPECT_EQ(s.Moves[0].X, 7);
    EXPECT_EQ(s.Moves[0].Side, Black);
    EXPECT_EQ(s.Board[7][7], Empty) << "PushMove leaves the board to its caller";

    while (s.MoveTop < MoveCapacity - 1)
        ASSERT_TRUE(PushMove(s, 1, 2, White));
    EXPECT_EQ(s.MoveTop, 361);
    EXPECT_FALSE(PushMove(s, 3, 4, Black));
    EXPECT_EQ(s.MoveTop, 361);
    EXPECT_EQ(s.Moves[361].X, 1);
}

TEST(GameState, ResetMovesLeavesNoMove) {
    GameState s;
    for (auto& m : s.Moves)
        m.Side = Black;
    s.MoveTop = 40;
    ResetMoves(s);
    for (int i = 0; i <= 360; ++i)
        EXPECT_EQ(s.Moves[i].Side, Empty);
    EXPECT_EQ(s.MoveTop, -1);
    ASSERT_TRUE(PushMove(s, 7, 7, Black));
    EXPECT_EQ(s.MoveTop, 0) << "the next move is the first";
}

TEST(GameState, ResetScoresClearsBothPanelsButNotTheRecord) {
    GameState s;
    s.Player1 = {Black, "User", 12, 3, 4, 5};
    s.Player2 = {White, "PC5", 7, 4, 3, 5};
    s.UserWinsVsPc = 9;
    ResetScores(s);
    for (const PlayerInfo& p : {s.Player1, s.Player2}) {
        EXPECT_EQ(p.Wins, 0);
        EXPECT_EQ(p.Losses, 0);
        EXPECT_EQ(p.Draws, 0);
    }
    EXPECT_EQ(s.Player1.Name, "User");
    EXPECT_EQ(s.Player1.Seconds, 12);
    EXPECT_EQ(s.UserWinsVsPc, 9);
}

TEST(GameState, CountOneStopsAt32767) {
    std::int16_t c = 32766;
    CountOne(c);
    EXPECT_EQ(c, 32767);
    CountOne(c);
    EXPECT_EQ(c, 32767);
}

}  // namespace
}  // namespace stonemark
