#include <gtest/gtest.h>

#include "brain/options.h"
#include "brain/protocol.h"
#include "support/stalling_clock.h"

namespace stonemark::brain {
namespace {

TEST(BrainOptions, ReadsTheLevelAndTheSeed) {
    const ParsedOptions good = ParseBrainOptions({"--level", "3", "--seed", "42"});
    EXPECT_EQ(good.problem, "");
    EXPECT_EQ(good.options.level, 3);
    EXPECT_EQ(good.options.seed, 42u);
    EXPECT_EQ(ParseBrainOptions({}).options.level, MasterLevel) << "the master by default";
    EXPECT_EQ(ParseBrainOptions({"--level", "master"}).options.level, MasterLevel);
    EXPECT_EQ(ParseBrainOptions({"--nodes", "5000"}).options.nodes, 5000u);
    for (const std::vector<std::string>& bad :
         std::vector<std::vector<std::string>>{{"--level", "0"},
                                               {"--level", "11"},
                                               {"--level"},
                                               {"--seed", "-1"},
                                               {"--fast"},
                                               {"--nodes", "0"},
                                               {"--nodes", "many"},
                                               {"--level", "Master!"}}) {
        EXPECT_NE(ParseBrainOptions(bad).problem, "") << bad[0];
    }
}

// The master's time a move: the turn's limit, or a share of what is left of the match, less a
// margin; never below zero.  Only time from the match's clock is worth saving.
TEST(MoveTime, SpendsTheTurnOrAShareOfTheMatchLessAMargin) {
    struct Case {
        std::int64_t turn, left, match;
        int stones;
        std::int64_t ms;
        bool fromMatch;
    };
    for (const Case& c : {
             Case{-1, -1, -1, 0, 875, false},        // nobody said: a second, less an eighth
             Case{5000, -1, -1, 10, 4375, false},    // the turn's limit
             Case{0, -1, -1, 10, 0, false},          // as fast as possible
             Case{30000, 60000, -1, 0, 1750, true},  // the match's time over 30 moves to come
             Case{30000, 2147483647, -1, 0, 26250, false},  // no match limit
             Case{30000, -1, 120000, 0, 1750, true},        // only timeout_match: half the share
             Case{1000, 600000, -1, 0, 875, false},         // plenty left: the turn bounds it
             Case{5000, 300, -1, 100, 0, true},             // almost out of time
         }) {
        const MoveTime time = MoveTimeFor(c.turn, c.left, c.match, c.stones);
        EXPECT_EQ(time.ms, c.ms) << c.turn << " " << c.left << " " << c.match;
        EXPECT_EQ(time.fromMatch, c.fromMatch) << c.turn << " " << c.left << " " << c.match;
    }
}

// Under a turn's limit alone the master thinks until the stop, since what it leaves is lost;
// when the time comes from the match's clock, it stops once most of it is gone, saving the
// rest.  Both turns come to 160 ms.
TEST(Brain, SpendsAWholeTurnButSavesTheMatchsTime) {
    struct Case {
        const char* turn;
        const char* left;
        bool toTheStop;
    };
    for (const Case& c : {
             Case{"INFO timeout_turn 200", "INFO time_left 2147483647", true},
             Case{"INFO timeout_turn 1000000", "INFO time_left 6000", false},
         }) {
        SCOPED_TRACE(c.left);
        testing::StallingClock clock{.ms = 160};
        Brain brain(BrainOptions{.seed = 1, .clockMs = clock.Reader()});
        ASSERT_EQ(brain.Handle({"START 15"}), "OK");
        brain.Handle({c.turn});
        brain.Handle({c.left});
        clock.reads = 0;
        ASSERT_TRUE(brain.Handle({"TURN 7,7"}).has_value());
        EXPECT_EQ(clock.shown, c.toTheStop ? 160 : 120);
    }
}

TEST(Brain, SetsTheRuleFromTheRenjuBitAndTheLevelFromItsOwnKey) {
    Brain brain(BrainOptions{.level = 10, .seed = 1});
    struct Case {
        const char* mask;
        std::int16_t rule;
    };
    // 4 is renju (the international rule, 3 here), 1 exactly five (2 here), whatever else is set
    // beside them.
    for (const Case& c :
         {Case{"4", 3}, Case{"0", 0}, Case{"5", 3}, Case{"1", 2}, Case{"2", 0}, Case{"3", 2}}) {
        EXPECT_EQ(brain.Handle({std::string("INFO rule ") + c.mask}), std::nullopt);
        EXPECT_EQ(brain.rule(), c.rule) << c.mask;
    }
    EXPECT_EQ(brain.Handle({"info LEVEL master"}), std::nullopt);
    EXPECT_EQ(brain.level(), MasterLevel);
    EXPECT_EQ(brain.Handle({"info LEVEL 3"}), std::nullopt);
    EXPECT_EQ(brain.level(), 3);
    EXPECT_EQ(brain.Handle({"INFO timeout_turn 2500"}), std::nullopt);
    EXPECT_EQ(brain.timeoutTurnMs(), 2500);
    EXPECT_EQ(brain.Handle({"INFO evaluate 1,2"}), std::nullopt) << "other keys are ignored";

    // Bad values have no answer either and change nothing.
    for (const char* bad :
         {"INFO level 0", "INFO level x", "INFO rule renju", "INFO timeout_turn -1", "INFO"}) {
        EXPECT_EQ(brain.Handle({bad}), std::nullopt) << bad;
    }
    EXPECT_EQ(brain.Handle({"INFO folder /" + std::string(gomocup::MaxLineLength, 'd'), true}),
              std::nullopt);
    EXPECT_EQ(brain.level(), 3);
    EXPECT_EQ(brain.rule(), 2);
    EXPECT_EQ(brain.timeoutTurnMs(), 2500);
}

// Making the master's table takes longer than a short turn: it is made at START, and again
// when the manager changes the memory or the level, never while a move's clock runs.
TEST(Brain, MakesTheMastersTableBeforeAnyMoveIsAskedFor) {
    Brain brain(BrainOptions{.seed = 1});  // the master
    EXPECT_EQ(brain.Handle({"INFO max_memory 83886080"}), std::nullopt);
    EXPECT_EQ(brain.MasterTableBytes(), 0u) << "no board yet";
    EXPECT_EQ(brain.Handle({"START 15"}), "OK");
    EXPECT_EQ(brain.TableBytes(), std::size_t{16} << 20);
    EXPECT_EQ(brain.MasterTableBytes(), brain.TableBytes()) << "made at START";

    EXPECT_EQ(brain.Handle({"INFO max_memory 268435456"}), std::nullopt);
    EXPECT_EQ(brain.TableBytes(), std::size_t{64} << 20);
    EXPECT_EQ(brain.MasterTableBytes(), brain.TableBytes()) << "made again with the new memory";
    EXPECT_TRUE(brain.Handle({"BEGIN"}).has_value());
    EXPECT_EQ(brain.MasterTableBytes(), brain.TableBytes());

    // The pattern levels need no table until the master is chosen.
    Brain level(BrainOptions{.level = 10, .seed = 1});
    EXPECT_EQ(level.Handle({"START 15"}), "OK");
    EXPECT_EQ(level.MasterTableBytes(), 0u);
    EXPECT_EQ(level.Handle({"INFO level master"}), std::nullopt);
    EXPECT_EQ(level.MasterTableBytes(), level.TableBytes());
}

}  // namespace
}  // namespace stonemark::brain
