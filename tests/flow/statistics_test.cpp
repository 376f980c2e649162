// The statistics window's figures, its RESET, and its opening from the Tools menu.
#include "flow/statistics.h"

#include <gtest/gtest.h>

#include "fake_statistics_window.h"
#include "files/record_file.h"
#include "flow_fixture.h"

namespace stonemark {
namespace {

using testing::FlowTest;

TEST(StatisticsFigures, SharesAreRoundedHalfToEven) {
    const struct {
        std::int16_t wins, draws, losses;
        StatisticsLabels labels;
    } cases[] = {
        {1, 0, 7, {"4", "8", "1", "12%", "0", "0%", "7", "88%"}},
        {1, 1, 1, {"4", "3", "1", "33%", "1", "33%", "1", "33%"}},
        {0, 0, 0, {"4", "0", "0", "0", "0", "0", "0", "0"}},
        {3, 1, 0, {"4", "4", "3", "75%", "1", "25%", "0", "0%"}},
        {5, 0, 3, {"4", "8", "5", "62%", "0", "0%", "3", "38%"}},
        {1, 0, 1, {"4", "2", "1", "50%", "0", "0%", "1", "50%"}},
        {2, 0, 1, {"4", "3", "2", "67%", "0", "0%", "1", "33%"}},
        // Counts edited by hand up to the 16-bit limit: the total does not wrap.
        {32767, 32767, 32767, {"4", "98301", "32767", "33%", "32767", "33%", "32767", "33%"}},
        {32767, 0, 1, {"4", "32768", "32767", "100%", "0", "0%", "1", "0%"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.labels.lblOverallGames);
        const StatisticsLabels got = FillStatistics(4, c.wins, c.draws, c.losses);
        EXPECT_EQ(got.lblUserLevel, c.labels.lblUserLevel);
        EXPECT_EQ(got.lblOverallGames, c.labels.lblOverallGames);
        EXPECT_EQ(got.lblWinGames, c.labels.lblWinGames);
        EXPECT_EQ(got.lblWinPercent, c.labels.lblWinPercent);
        EXPECT_EQ(got.lblDrawGames, c.labels.lblDrawGames);
        EXPECT_EQ(got.lblDrawPercent, c.labels.lblDrawPercent);
        EXPECT_EQ(got.lblLoseGames, c.labels.lblLoseGames);
        EXPECT_EQ(got.lblLosePercent, c.labels.lblLosePercent);
    }
}

class Statistics : public FlowTest {
  protected:
    void StartWith(Record record) {
        SeededRandom filler(5);
        ASSERT_TRUE(WriteRecordFile(flow.RecordPath(), record, filler));
        flow.SetStatisticsWindow(window);
        Start();
    }
    testing::FakeStatisticsWindow window;
};

TEST_F(Statistics, TheToolsMenuOpensTheWindowOverTheRecord) {
    StartWith({6, 1, 0, 7});
    flow.RunMenuCommand(mnuToolsStatistics);
    ASSERT_EQ(window.opened.size(), 1u);
    const StatisticsLabels& shown = window.opened[0].Labels();
    EXPECT_EQ(shown.lblUserLevel, "6");
    EXPECT_EQ(shown.lblOverallGames, "8");
    EXPECT_EQ(shown.lblWinPercent, "12%");
    EXPECT_EQ(shown.lblLosePercent, "88%");
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(Statistics, TheLabelsAreFilledOnlyWhenTheWindowIsLoaded) {
    StartWith({1, 2, 0, 0});
    flow.RunMenuCommand(mnuToolsStatistics);
    flow.RunMenuCommand(mnuOptionsModeUserPC);
    dialogs.answers = {Answer::Yes};
    flow.cmdPlayer1Giveup_Click();
    ASSERT_EQ(s.UserLossesVsPc, 1);
    EXPECT_EQ(window.opened[0].Labels().lblLoseGames, "0");
    flow.RunMenuCommand(mnuToolsStatistics);
    EXPECT_EQ(window.opened[1].Labels().lblLoseGames, "1");
}

TEST_F(Statistics, ResetClearsTheCountsAndKeepsTheLevel) {
    StartWith({3, 4, 5, 6});
    flow.RunMenuCommand(mnuToolsStatistics);
    StatisticsModel& model = window.opened[0];

    dialogs.answers = {Answer::No};
    model.cmdReset_Click();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].title, "Warning");
    EXPECT_EQ(dialogs.shown[0].text, "Are you sure you want to delete all statistic data?");
    EXPECT_EQ(dialogs.shown[0].buttons, Buttons::YesNo);
    EXPECT_EQ(model.Labels().lblOverallGames, "15");
    EXPECT_EQ(s.UserWinsVsPc, 4);

    model.cmdReset_Click();
    EXPECT_EQ(model.Labels(), (StatisticsLabels{"3", "0", "0", "0", "0", "0", "0", "0"}));
    EXPECT_EQ(s.UserWinsVsPc, 0);
    EXPECT_EQ(s.UserDrawsVsPc, 0);
    EXPECT_EQ(s.UserLossesVsPc, 0);
    Record r;
    ASSERT_EQ(ReadRecordFile(flow.RecordPath(), r), RecordRead::Ok);
    EXPECT_EQ(r.level, 3);
    EXPECT_EQ(r.wins + r.draws + r.losses, 0);

    flow.RunMenuCommand(mnuToolsStatistics);
    EXPECT_EQ(window.opened[1].Labels(),
              (StatisticsLabels{"3", "0", "0", "0", "0", "0", "0", "0"}));
}

}  // namespace
}  // namespace stonemark
