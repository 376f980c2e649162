#include "game/levels/levels.h"

#include <gtest/gtest.h>

#include "game/levels/state.h"
#include "support/boards.h"

namespace stonemark {
namespace {

TEST(LevelTable, HoldsTheTenLevels) {
    LevelTableArray table;
    BuildLevelTable(table);
    struct Row {
        int games, wins, firstMode;
        float weight;
    };
    const std::array<Row, 11> expected = {{{0, 0, 0, 0},
                                           {3, 2, 1, 1.3f},
                                           {3, 2, 1, 0.9f},
                                           {3, 2, 1, 1.2f},
                                           {3, 2, 0, 1.5f},
                                           {3, 3, 0, 1.2f},
                                           {5, 3, 1, 1.6f},
                                           {5, 3, 1, 1.0f},
                                           {5, 4, 1, 1.1f},
                                           {5, 4, 0, 1.1f},
                                           {5, 5, 0, 1.1f}}};
    for (int i = 1; i <= 10; ++i) {
        EXPECT_EQ(table[i].Level, i);
        EXPECT_EQ(table[i].Games, expected[i].games) << i;
        EXPECT_EQ(table[i].WinsNeeded, expected[i].wins) << i;
        EXPECT_EQ(table[i].FirstMode, expected[i].firstMode) << i;
        EXPECT_EQ(table[i].LevelWeight, expected[i].weight) << i;
    }
}

TEST(LevelTable, TaskTextsAreThreeLinesJoinedByCrLf) {
    LevelTableArray table;
    BuildLevelTable(table);
    EXPECT_EQ(
        table[1].TaskText,
        "You'll play 3 games with PC.\r\nYou need to win 2 of them.\r\nFree Rules will apply.");
    EXPECT_EQ(table[4].TaskText, table[1].TaskText);
    EXPECT_EQ(table[5].TaskText,
              "You'll play 3 games with PC.\r\nYou need to win all 3 of them.\r\nFree Rules will "
              "apply.");
    EXPECT_EQ(table[7].TaskText,
              "You'll play 5 games with PC.\r\nYou need to win 3 of them.\r\nAdvanced Rules will "
              "apply.");
    EXPECT_EQ(table[9].TaskText,
              "You'll play 5 games with PC.\r\nYou need to win 4 of them.\r\nAdvanced Rules will "
              "apply.");
    EXPECT_EQ(table[10].TaskText,
              "You'll play 5 games with PC.\r\nYou need to win all 5 of them.\r\nAdvanced Rules "
              "will apply.");
}

TEST(SetPcLevel, OutOfRangeMeansLevel1AndPatternsStayCompiled) {
    GameState s = testing::NewState(10);
    for (int bad : {0, 11, -3}) {
        SetPcLevel(s, bad);
        EXPECT_EQ(s.PcLevel, 1);
        EXPECT_EQ(s.Settings.LevelWeight, 1.3f);
    }
    EXPECT_EQ(s.Patterns[37][PatternColumn(Black)].Text, "1   1")
        << "level 10's list stays until the next compile";
    SetPcLevel(s, 10);
    EXPECT_EQ(s.Settings.LevelWeight, 1.1f);
}

}  // namespace
}  // namespace stonemark
