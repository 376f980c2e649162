#include "game/players/computer_player.h"

#include <gtest/gtest.h>

#include "game/levels/state.h"
#include "game/master/master.h"
#include "game/rules/random.h"
#include "game/rules/rules.h"
#include "support/boards.h"

namespace stonemark {
namespace {

// The master as a computer player of whole games: every stone of both players legal, the
// game played to its end.
TEST(ComputerPlayer, PlaysWholeGamesAgainstALevelUnderBothRules) {
    for (const std::int16_t rule : {0, 1}) {
        ComputerPlayer master(MasterLevel, MoveBudget{.nodes = 60000, .ms = 0, .clockMs = {}},
                              std::size_t{1} << 20);
        ComputerPlayer level(4);
        SeededRandom random(5);
        const GameState game = PlayComputerGame({&master, &level}, rule, random, 3);
        EXPECT_TRUE(game.GameOver);
        EXPECT_EQ(game.Winner, Black) << "the master beats level 4";
        GameState replay = testing::NewState(10, rule);
        for (int i = 0; i <= game.MoveTop; ++i) {
            const MoveEntry& m = game.Moves[i];
            ASSERT_EQ(replay.Board[m.X][m.Y], Empty);
            replay.Board[m.X][m.Y] = m.Side;
            if (m.Side == Black && i % 2 == 0) {
                EXPECT_FALSE(IsForbidden(replay, m.X, m.Y)) << "move " << i + 1;
            }
        }
    }
}

}  // namespace
}  // namespace stonemark
