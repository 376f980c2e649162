// What may happen while a handler waits (the blinking stones, the hint, the demonstration, a
// message box): the window closing, the user giving up or starting another game, pause,
// continue and cancel.  A handler that goes on after its wait must not undo what happened.
#include <functional>
#include <optional>

#include "files/record_file.h"
#include "flow_fixture.h"

namespace stonemark {
namespace {

using testing::FlowTest;

class Waits : public FlowTest {
  protected:
    // The user (Black) against the computer: a black four on row 7 for the user to finish.
    void UserHasAFour() {
        flow.RunMenuCommand(mnuOptionsModeUserPC);
        Lay(Black, {{7, 3}, {7, 4}, {7, 5}, {7, 6}});
        Lay(White, {{0, 0}, {0, 2}, {0, 4}, {0, 6}});
    }
    // The user (Black) against the computer: a white four on row 0 for the computer to finish.
    void ComputerHasAFour() {
        flow.RunMenuCommand(mnuOptionsModeUserPC);
        Lay(Black, {{14, 0}, {14, 3}, {14, 6}, {14, 9}});
        Lay(White, {{0, 0}, {0, 1}, {0, 2}, {0, 3}});
    }
    // The window's close box, answered Yes: from now on every wait returns at once.
    void CloseTheWindow() {
        if (flow.Form_QueryUnload()) clock.closing = true;
    }
    // Once a winner's box is up, the panels already show the counts it announces.
    void ExpectNothingCountedOrStored(bool winnerShown = false) {
        EXPECT_EQ(s.UserWinsVsPc + s.UserLossesVsPc + s.UserDrawsVsPc, 0);
        EXPECT_FALSE(std::filesystem::exists(flow.RecordPath())) << "the record file was written";
        EXPECT_FALSE(std::filesystem::exists(flow.OptionsPath()));
        if (winnerShown) return;
        EXPECT_EQ(s.Player1.Wins + s.Player1.Losses + s.Player1.Draws, 0);
        EXPECT_EQ(s.Player2.Wins + s.Player2.Losses + s.Player2.Draws, 0);
        for (const std::string& text : dialogs.Texts())
            EXPECT_EQ(text.find("Wins!"), std::string::npos) << text;
    }
    int RecordLosses() {
        Record record;
        EXPECT_EQ(ReadRecordFile(flow.RecordPath(), record), RecordRead::Ok);
        return record.losses;
    }
};

// Where the close comes, what the user did to start the handler and what stays on the board.
enum class Position { UserHasAFour, ComputerHasAFour, UserAgainstPc };
enum class Act { ClickSeven, ClickTen, Hint };
struct CloseCase {
    const char* name;
    Position start;
    Act act;
    std::int64_t closeAfterMs;  // from the start of the action; -1: while the winner's box is up
    int stonesAfter;
};

void PrintTo(const CloseCase& c, std::ostream* os) {
    *os << c.name;
}

class ClosingDuringAWait : public Waits, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(ClosingDuringAWait, EndsTheProgramWithNothingCountedOrStored) {
    const CloseCase& c = GetParam();
    Start();
    switch (c.start) {
        case Position::UserHasAFour:
            UserHasAFour();
            break;
        case Position::ComputerHasAFour:
            ComputerHasAFour();
            break;
        case Position::UserAgainstPc:
            flow.RunMenuCommand(mnuOptionsModeUserPC);
            break;
    }
    if (c.closeAfterMs >= 0) {
        clock.After(c.closeAfterMs, [this] { CloseTheWindow(); });
    } else {
        dialogs.onShow = [this](const MessageBox& box) {
            if (box.title == "Win") CloseTheWindow();
        };
    }
    switch (c.act) {
        case Act::ClickSeven:
            Click(7, 7);
            break;
        case Act::ClickTen:
            Click(10, 10);
            break;
        case Act::Hint:
            flow.RunMenuCommand(mnuToolsHint);
            break;
    }
    EXPECT_TRUE(clock.closing) << "the close was not agreed to";
    EXPECT_EQ(dialogs.shown.back().text, "Game is not over yet, do you want to terminate it? ")
        << "the question is the last box";
    EXPECT_EQ(Stones(), c.stonesAfter);
    ExpectNothingCountedOrStored(c.closeAfterMs < 0);
}

INSTANTIATE_TEST_SUITE_P(
    EveryWait, ClosingDuringAWait,
    ::testing::Values(
        CloseCase{"UsersFiveBlinking", Position::UserHasAFour, Act::ClickSeven, 750, 9},
        CloseCase{"ComputersStoneBlinking", Position::ComputerHasAFour, Act::ClickTen, 100, 9},
        CloseCase{"ComputersFiveBlinking", Position::ComputerHasAFour, Act::ClickTen, 1100, 10},
        CloseCase{"HintBlinking", Position::UserAgainstPc, Act::Hint, 250, 0},
        CloseCase{"WinnersBox", Position::UserHasAFour, Act::ClickSeven, -1, 9}),
    [](const ::testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

TEST_F(Waits, ClosingWhileASeriesGrantsADrawCountsNothing) {
    Start();
    flow.RunMenuCommand(mnuChallengeLevel);
    ASSERT_TRUE(s.Challenging);
    dialogs.onShow = [this](const MessageBox& box) {
        if (box.title == "Accepted") CloseTheWindow();
    };
    flow.Form_KeyDown(Key::D, 1);
    ASSERT_TRUE(clock.closing);
    EXPECT_TRUE(s.Challenging) << "the series was not scored";
    ExpectNothingCountedOrStored();
}

TEST_F(Waits, ClosingDuringTheHintStopsItsBlinking) {
    Start();
    flow.RunMenuCommand(mnuOptionsModeUserPC);
    const BoardGrid before = s.Board;
    clock.After(250, [&] { CloseTheWindow(); });
    flow.RunMenuCommand(mnuToolsHint);
    EXPECT_EQ(clock.sleeps, (std::vector<int>{200, 200})) << "no wait after the closing one";
    EXPECT_EQ(s.Board, before);
}

TEST_F(Waits, ClosingDuringTheDemonstrationPlaysNoFurtherStone) {
    Start();
    int stonesAtClose = -1;
    clock.At(3000, [&] {  // inside the wait after the second stone
        stonesAtClose = Stones();
        CloseTheWindow();
    });
    flow.RunMenuCommand(mnuOptionsModePCPC);
    EXPECT_EQ(stonesAtClose, 3);
    EXPECT_EQ(Stones(), stonesAtClose);
    EXPECT_LT(clock.nowMs, 3001);
    ExpectNothingCountedOrStored();
}

TEST_F(Waits, GivingUpDuringTheComputersBlinkStopsItsTurn) {
    Start();
    flow.RunMenuCommand(mnuOptionsModeUserPC);
    clock.After(100, [&] { flow.Form_KeyDown(Key::Escape, 0); });  // and Yes
    Click(7, 7);
    EXPECT_EQ(s.UserLossesVsPc, 1);
    EXPECT_EQ(RecordLosses(), 1);
    EXPECT_EQ(Stones(), 1) << "the computer's stone did not land";
    int shown = 0;
    for (Stone p : form.points)
        shown += p != Empty;
    EXPECT_EQ(shown, 1) << "nor is it shown";
    EXPECT_TRUE(s.GameOver);
    EXPECT_FALSE(form[imgPosNow].Visible);
    EXPECT_TRUE(form[imgGameOver].Visible);
    EXPECT_FALSE(form[TimerPlayer1].Enabled);
    EXPECT_FALSE(form[TimerPlayer2].Enabled);
    EXPECT_EQ(form[lbTimePlayer2].Caption, "0 S") << "no extra second for a stone not played";
    EXPECT_EQ(s.Player2.Wins, 1);
}

TEST_F(Waits, GivingUpDuringTheComputersFiveCountsTheGameOnce) {
    Start();
    ComputerHasAFour();
    clock.After(1100, [&] { flow.Form_KeyDown(Key::Escape, 0); });  // the five is blinking
    Click(10, 10);
    EXPECT_EQ(s.UserLossesVsPc, 1);
    EXPECT_EQ(s.Player1.Losses, 1);
    EXPECT_EQ(s.Player2.Wins, 1);
    EXPECT_EQ(RecordLosses(), 1);
    EXPECT_EQ(dialogs.shown.size(), 1u) << "the give-up question only, no winner's box";
}

TEST_F(Waits, ANewGameStartedDuringTheComputersBlinkGetsNoStoneOfTheOld) {
    Start();
    flow.RunMenuCommand(mnuOptionsModeUserPC);
    clock.After(100, [&] { flow.Form_KeyDown(Key::Escape, 0); });
    clock.After(200, [&] { flow.Form_KeyDown(Key::F4, 0); });
    Click(7, 7);
    EXPECT_FALSE(s.GameOver);
    EXPECT_EQ(Stones(), 0);
    EXPECT_EQ(s.SideToMove, Black);
    for (Stone p : form.points)
        EXPECT_EQ(p, Empty);
}

TEST_F(Waits, UndoHintAndSwitchSidesWaitForTheComputersStone) {
    for (Control command : {mnuToolsUndo, mnuToolsSwapSides, mnuToolsHint}) {
        SCOPED_TRACE(ControlName(command));
        Start();
        flow.RunMenuCommand(mnuOptionsModeUserPC);
        Put({{7, 7}, {3, 3}});
        flow.RunMenuCommand(mnuToolsHint);  // Switch Sides is offered until the next stone
        dialogs.shown.clear();
        clock.After(100, [&] { flow.RunMenuCommand(command); });
        Click(11, 11);
        EXPECT_EQ(Stones(), 6) << "the turn went on as if nothing had been chosen";
        for (int i = 0; i < std::min(Stones(), 6); ++i)
            EXPECT_EQ(s.Moves[i].Side, i % 2 ? White : Black) << i;
        EXPECT_EQ(s.PcSide, White);
        EXPECT_EQ(s.SideToMove, Black);
        EXPECT_EQ(s.UndoCount, 0);
        EXPECT_FALSE(s.HintBusy);
        EXPECT_TRUE(dialogs.shown.empty()) << "not even asked";
        flow.EndGame();
    }
}

TEST_F(Waits, TheRecordIsWrittenBeforeTheComputersWinBox) {
    Start();
    ComputerHasAFour();
    std::optional<RecordRead> whileShown;
    dialogs.onShow = [&](const MessageBox&) {
        Record record;
        whileShown = ReadRecordFile(flow.RecordPath(), record);
        EXPECT_EQ(record.losses, 1);
    };
    Click(10, 10);
    EXPECT_EQ(dialogs.Texts(), (std::vector<std::string>{"PC1 Wins!"}));
    EXPECT_EQ(whileShown, RecordRead::Ok);
    EXPECT_EQ(RecordLosses(), 1);
}

TEST_F(Waits, TheRecordIsWrittenAfterTheUsersWinBox) {
    Start();
    UserHasAFour();
    std::optional<RecordRead> whileShown;
    dialogs.onShow = [&](const MessageBox&) {
        Record record;
        whileShown = ReadRecordFile(flow.RecordPath(), record);
    };
    Click(7, 7);
    EXPECT_EQ(dialogs.Texts(), (std::vector<std::string>{"User Wins!"}));
    EXPECT_EQ(whileShown, RecordRead::Missing);
    Record record;
    ASSERT_EQ(ReadRecordFile(flow.RecordPath(), record), RecordRead::Ok);
    EXPECT_EQ(record.wins, 1);
}

TEST_F(Waits, AfterContinueAWaitComesBeforeTheNextStone) {
    Start();
    int stonesAtPause = -1;
    int stonesAtContinue = -1;
    int stonesHalfASecondLater = -1;
    clock.At(1500, [&] {  // inside the wait after the first stone
        flow.cmdReplayPause_Click();
        stonesAtPause = Stones();
    });
    clock.At(10000, [&] {
        stonesAtContinue = Stones();
        flow.cmdReplayPause_Click();
        EXPECT_EQ(form[cmdReplayPause].Picture, Picture::Pause);
    });
    clock.At(10900, [&] { stonesHalfASecondLater = Stones(); });
    clock.At(30000, [&] { flow.cmdReplayCancel_Click(); });
    flow.RunMenuCommand(mnuOptionsModePCPC);
    EXPECT_EQ(stonesAtPause, 2);
    EXPECT_EQ(stonesAtContinue, 2);
    EXPECT_EQ(stonesHalfASecondLater, 2) << "the stone came before the wait";
    EXPECT_GT(Stones(), 2) << "the demonstration went on";
}

TEST_F(Waits, APauseDuringTheFivesBlinkDoesNotHoldTheEndedDemonstration) {
    Start();
    bool paused = false;
    std::function<void()> poll = [&] {  // presses pause once a five blinks
        if (s.Winner != Empty && !s.GameOver) {
            flow.cmdReplayPause_Click();
            paused = true;
        } else if (!s.GameOver) {
            clock.After(100, poll);
        }
    };
    clock.After(100, poll);
    const std::int64_t giveUpAt = 600'000;
    clock.At(giveUpAt, [&] { flow.cmdReplayCancel_Click(); });  // would end a held pause
    flow.RunMenuCommand(mnuOptionsModePCPC);
    ASSERT_TRUE(paused);
    EXPECT_TRUE(s.GameOver);
    EXPECT_LT(clock.nowMs, giveUpAt) << "the ended demonstration stayed paused";
    EXPECT_EQ(clock.secondWaits.size(), static_cast<std::size_t>(s.MoveTop))
        << "still one wait after the five";
}

// The demonstration waits once more after its five; the window is idle by then, and a game
// started during that wait belongs to the user.
TEST_F(Waits, AGameStartedInTheWaitAfterTheDemonstrationsFiveGetsNoComputerStone) {
    Start();
    bool started = false;
    std::function<void()> poll = [&] {
        if (s.Settings.Mode == GameMode::PcVsPc && s.GameOver) {
            flow.Form_KeyDown(Key::F4, 0);  // the user against the computer
            started = true;
        } else {
            clock.After(100, poll);
        }
    };
    clock.After(100, poll);
    flow.RunMenuCommand(mnuOptionsModePCPC);
    ASSERT_TRUE(started);
    EXPECT_EQ(s.Settings.Mode, GameMode::UserVsPc);
    EXPECT_FALSE(s.GameOver);
    EXPECT_EQ(Stones(), 0) << "the demonstration played on in the user's game";
    EXPECT_EQ(s.SideToMove, Black);
    for (Stone p : form.points)
        EXPECT_EQ(p, Empty);
}

// After the computer's stone the turn ends with Switch Sides disabled, a five too; only the
// stone that fills the board returns before that step.
TEST_F(Waits, TheComputersFiveDisablesSwitchSides) {
    Start();
    ComputerHasAFour();
    form[mnuToolsSwapSides].Enabled = true;  // as after a hint
    Click(10, 10);
    ASSERT_EQ(s.Winner, White);
    EXPECT_TRUE(s.GameOver);
    EXPECT_FALSE(form[mnuToolsSwapSides].Enabled);
}

TEST_F(Waits, EscapeCancelsTheDemonstrationBeforeItsNextStone) {
    Start();
    clock.At(1500, [&] { flow.Form_KeyDown(Key::Escape, 0); });
    flow.RunMenuCommand(mnuOptionsModePCPC);
    EXPECT_EQ(Stones(), 2);
    EXPECT_TRUE(s.GameOver);
    EXPECT_EQ(s.Winner, Empty);
    EXPECT_TRUE(dialogs.shown.empty()) << "no question in the demonstration";
    EXPECT_EQ(s.Player1.Wins + s.Player2.Wins + s.Player1.Draws, 0);
    EXPECT_TRUE(form[mnuGameNewGame].Enabled);
    EXPECT_FALSE(form[cmdReplayCancel].Visible);
}

}  // namespace
}  // namespace stonemark
