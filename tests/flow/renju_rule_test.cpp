// The renju rule in the window: its item in the Options menu, the options file, and the rules'
// table of cases clicked on the board.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>

#include "files/options_file.h"
#include "flow_fixture.h"
#include "game/rules/renju.h"
#include "support/renju_cases.h"
#include "support/temp_dir.h"

namespace stonemark::testing {
namespace {

TEST_F(FlowTest, TheRenjuRuleIsTheOptionsMenusThirdRuleAndIsRemembered) {
    Start();
    flow.RunMenuCommand(mnuOptionRemember);
    flow.RunMenuCommand(mnuOptionsRuleRenju);
    EXPECT_TRUE(form[mnuOptionsRuleRenju].Checked);
    EXPECT_FALSE(form[mnuOptionsRuleNoRules].Checked);
    EXPECT_FALSE(form[mnuOptionsRuleDisable3344].Checked);
    EXPECT_EQ(s.Settings.Rule, RenjuRule);
    EXPECT_NE(form[lbStatus3].Caption.find("RULE: Renju "), std::string::npos);
    SettingsRecord read;
    std::int16_t reminder = 1;
    ASSERT_EQ(ReadOptionsFile(flow.OptionsPath(), read, reminder), OptionsRead::Ok);
    EXPECT_EQ(read.Rule, RenjuRule);

    flow.RunMenuCommand(mnuGameNewGame);
    EXPECT_EQ(form[lbStatus2].Caption.rfind("Renju Rule", 0), 0u) << form[lbStatus2].Caption;
    EXPECT_FALSE(form[mnuOptionsRuleRenju].Enabled) << "not during a game, as the other rules";

    flow.RunMenuCommand(mnuOptionsRuleDisable3344);  // no effect during a game
    EXPECT_TRUE(form[mnuOptionsRuleRenju].Checked);
}

TEST_F(FlowTest, AnOptionsFileOfTheRenjuRuleStartsWithIt) {
    WriteBytes(flow.OptionsPath(), "Mode=3\r\nRule=3\r\n");
    Start();
    EXPECT_EQ(s.Settings.Rule, RenjuRule);
    EXPECT_TRUE(form[mnuOptionsRuleRenju].Checked);
    EXPECT_FALSE(form[mnuOptionsRuleNoRules].Checked);
}

class RenjuClicks : public FlowTest, public ::testing::WithParamInterface<RenjuCase> {};

// Black clicks the case's point in a game between two people: a forbidden point is refused as
// under the advanced rule, any other taken, and exactly five wins.
TEST_P(RenjuClicks, TheBoardTakesOnlyWhatTheRulesAllow) {
    const RenjuCase& c = GetParam();
    Start();
    flow.RunMenuCommand(mnuOptionsRuleRenju);
    flow.RunMenuCommand(mnuOptionsModeUserUser);
    const RenjuPosition p = Balanced(c);
    for (const Point at : GameOf(p))
        Lay(s.MoveTop % 2 == 0 ? White : Black, {{at.X, at.Y}});
    s.SideToMove = Black;
    dialogs.shown.clear();
    Click(p.point.X, p.point.Y);
    if (IsForbiddenMove(c.verdict)) {
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(dialogs.shown[0].title, "Illegal");
        EXPECT_EQ(dialogs.shown[0].text, "Illegal position");
        EXPECT_EQ(s.Board[p.point.X][p.point.Y], Empty);
        EXPECT_EQ(s.SideToMove, Black);
        return;
    }
    EXPECT_EQ(s.Board[p.point.X][p.point.Y], Black);
    EXPECT_EQ(s.GameOver, c.verdict == RenjuMove::Five);
    if (c.verdict == RenjuMove::Five) {
        EXPECT_EQ(s.Winner, Black);
    } else {
        EXPECT_TRUE(dialogs.shown.empty());
        EXPECT_EQ(s.SideToMove, White);
    }
}

INSTANTIATE_TEST_SUITE_P(PublishedCases, RenjuClicks, ::testing::ValuesIn(RenjuCases()),
                         [](const auto& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

}  // namespace
}  // namespace stonemark::testing
