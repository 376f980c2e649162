#include "game/levels/patterns.h"

#include <gtest/gtest.h>

#include "support/boards.h"

namespace stonemark {
namespace {

// The lowest level whose list holds each row of the master table.
constexpr std::array<int, 38> kFirstLevel = {1, 1, 2, 1, 1, 1, 1, 1, 1, 1, 2, 2, 1,
                                             1, 1, 3, 3, 3, 4, 4, 4, 5, 5, 5, 5, 6,
                                             6, 6, 7, 7, 7, 7, 8, 8, 8, 9, 9, 10};

TEST(PatternText, EachLevelLacksExactlyTheRowsAboveIt) {
    PatternTextTable table;
    BuildPatternText(table);
    for (int row = 0; row < 38; ++row) {
        EXPECT_EQ(table[0][row], MasterPatternRows[row]) << "master copy, row " << row;
        for (int level = 1; level <= 10; ++level) {
            const bool known = level >= kFirstLevel[row];
            EXPECT_EQ(table[level][row], known ? std::string(MasterPatternRows[row]) : "None,None")
                << "level " << level << ", row " << row;
        }
    }
    for (int level = 0; level <= 10; ++level) {
        EXPECT_EQ(table[level][38], "end,0");
        EXPECT_EQ(table[level][39], "");
    }
    for (const auto& cell : table[11])
        EXPECT_EQ(cell, "");
}

TEST(LoadLevelPatterns, CompilesLevel10AndLevel1) {
    for (int level : {1, 10}) {
        GameState s = testing::NewState(level);
        int rows = 0, none = 0;
        for (; s.Patterns[rows][PatternColumn(Black)].Text != "end"; ++rows) {
            const auto& black = s.Patterns[rows][PatternColumn(Black)];
            const auto& white = s.Patterns[rows][PatternColumn(White)];
            EXPECT_EQ(white.Text, SwapStoneChars(black.Text));
            EXPECT_EQ(white.Score, black.Score);
            if (black.Text == "None") {
                ++none;
                EXPECT_EQ(black.Score, 0);
            }
        }
        EXPECT_EQ(rows, 38);
        EXPECT_EQ(s.Patterns[38][PatternColumn(White)].Text, "end");
        EXPECT_EQ(none, level == 1 ? 26 : 0);
    }
}

TEST(LoadLevelPatterns, ParsesTheRowFormsAsWritten) {
    GameState s = testing::NewState(10);
    const auto& black = [&](int row) { return s.Patterns[row][PatternColumn(Black)]; };
    EXPECT_EQ(black(0).Text, "11111");
    EXPECT_EQ(black(0).Score, 50000);
    EXPECT_EQ(black(2).Text, "1 111 1");
    EXPECT_EQ(black(2).Extra, 1);
    EXPECT_EQ(black(3).Text, "1111 ");
    EXPECT_EQ(black(3).Score, 510);
    EXPECT_EQ(black(3).Extra, 1) << "row 3 has no third field and keeps row 2's";
    EXPECT_EQ(black(4).Extra, 5);
    EXPECT_EQ(black(7).Extra, 4);
    EXPECT_EQ(s.Patterns[1][PatternColumn(White)].Text, " 0000 ");
    EXPECT_EQ(s.Patterns[1][PatternColumn(White)].Score, 5000);
    EXPECT_EQ(s.Patterns[2][PatternColumn(White)].Text, "0 000 0");

    GameState one = testing::NewState(1);
    EXPECT_EQ(one.Patterns[2][PatternColumn(Black)].Text, "None");
    EXPECT_EQ(one.Patterns[3][PatternColumn(Black)].Extra, 0);
}

TEST(LoadLevelPatterns, ReadsRowsTheWayTheTableIsWritten) {
    std::array<std::string, PatternRows> texts{};
    texts[0] = "11 1,  12abc,7";
    texts[1] = "1 1 1,x,3";
    texts[2] = "111 ,40";
    texts[3] = "end";
    PatternLists lists{};
    CompilePatternLists(texts, lists);
    const int b = PatternColumn(Black);
    EXPECT_EQ(lists[0][b].Text, "11 1");
    EXPECT_EQ(lists[0][b].Score, 12);
    EXPECT_EQ(lists[0][b].Extra, 7);
    EXPECT_EQ(lists[1][b].Score, 0) << "no digits read as 0";
    EXPECT_EQ(lists[2][b].Score, 40);
    EXPECT_EQ(lists[2][b].Extra, 3);
    EXPECT_EQ(lists[3][b].Text, "end");
}

TEST(SwapStoneChars, ExchangesZerosAndOnesOnly) {
    EXPECT_EQ(SwapStoneChars(" 1 10 0"), " 0 01 1");
    EXPECT_EQ(SwapStoneChars("None"), "None");
    EXPECT_EQ(SwapStoneChars(""), "");
}

TEST(LeadingNumber, ReadsLeadingDigitsOnly) {
    struct Case {
        const char* text;
        long long value;
    };
    for (const Case c : {Case{"510", 510}, Case{"  47,0", 47}, Case{"None", 0}, Case{"", 0},
                         Case{"-3x", -3}, Case{"+8", 8}, Case{"12 34", 12}}) {
        EXPECT_EQ(LeadingNumber(c.text), c.value) << '"' << c.text << '"';
    }
}

}  // namespace
}  // namespace stonemark
