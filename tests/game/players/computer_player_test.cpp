#include "game/players/computer_player.h"

#include <gtest/gtest.h>

#include "game/levels/state.h"
#include "game/master/master.h"
#include "game/rules/random.h"
#include "game/rules/rules.h"
#include "support/boards.h"
#include "support/stalling_clock.h"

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

// With a fixed time a move and nothing to save it for, the master thinks until the stop;
// otherwise it stops once most of its time is gone.
TEST(ComputerPlayer, SpendsAFixedTimeWholeOnlyWhenToldTo) {
    for (const bool spendAll : {true, false}) {
        SCOPED_TRACE(spendAll ? "spending all" : "stopping early");
        testing::StallingClock clock{.ms = 400};
        ComputerPlayer master(
            MasterLevel,
            MoveBudget{.nodes = 0, .ms = 400, .clockMs = clock.Reader(), .spendAll = spendAll},
            std::size_t{1} << 20);
        GameState game = testing::NewState(10, 0);
        testing::Put(game, Black, {{7, 7}});
        game.SideToMove = White;
        SeededRandom random(1);
        ASSERT_TRUE(master.Choose(game, random, 1).has_value());
        EXPECT_EQ(clock.shown, spendAll ? 400 : 300);
    }
}

}  // namespace
}  // namespace stonemark
