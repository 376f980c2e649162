// One game from start to end: start-up, the new-game commands, the board click, the
// computer's turn, five, a full board, the clocks and the demonstration.
#include "files/record_file.h"
#include "flow_fixture.h"
#include "support/temp_dir.h"

namespace stonemark {
namespace {

using testing::FlowTest;

TEST_F(FlowTest, StartsIdle) {
    Start();
    EXPECT_TRUE(dialogs.shown.empty()) << "a first start has no record file and says nothing";
    EXPECT_TRUE(s.GameOver);
    EXPECT_EQ(s.MoveTop, -1);
    EXPECT_EQ(s.PcLevel, 1);
    for (Control c : {imgGameOver, imgWebLink, fraPlayer1Info, fraPlayer2Info}) {
        EXPECT_TRUE(form[c].Visible) << ControlName(c);
    }
    for (Control c : {imgPosNow, sldReplaySpeed, lbFast, lbSlow, cmdReplayPause, cmdReplayCancel,
                      cmdSwapSide}) {
        EXPECT_FALSE(form[c].Visible) << ControlName(c);
    }
    for (Control c : {mnuGameNewGame, mnuOptionsModePCUser, mnuOptionsModePCPC, mnuChallengeLevel,
                      mnuGameLoadPosition, mnuLevel, mnuLevel1, mnuOptions}) {
        EXPECT_TRUE(form[c].Enabled) << ControlName(c);
    }
    for (Control c : {mnuGameSavePosition, mnuToolsUndo, mnuToolsHint, mnuToolsSwapSides, mnuLevel2,
                      mnuLevel10, cmdPlayer1Undo, cmdPlayer2Giveup, TimerPlayer1, TimerPlayer2}) {
        EXPECT_FALSE(form[c].Enabled) << ControlName(c);
    }
    EXPECT_TRUE(form[mnuLevel1].Checked);
    EXPECT_TRUE(form[mnuOptionsModePCUser].Checked);
    EXPECT_TRUE(form[mnuOptionsRuleNoRules].Checked);
    EXPECT_FALSE(form[mnuOptionRemember].Checked);
    EXPECT_TRUE(form[lbStatus3].Enabled);
    EXPECT_FALSE(form[lbStatus].Enabled);
    EXPECT_EQ(form[lbStatus3].Caption,
              "Current Settings:    MODE: PC vs USER    RULE: Free     LEVEL: User-1 PC-1");
    EXPECT_EQ(form[cmdReplayPause].Picture, Picture::Pause);
    EXPECT_EQ(form[cmdSwapSide].Picture, Picture::Swap);
}

TEST_F(FlowTest, StartUpReadsTheRecordAndTheOptions) {
    SeededRandom rng(2);
    ASSERT_TRUE(WriteRecordFile(flow.RecordPath(), {3, 4, 5, 6}, rng));
    testing::WriteBytes(flow.OptionsPath(), "Mode=4\r\nRule=1\r\nSound=0\r\n");
    Start();
    EXPECT_EQ(s.UserLevel, 3);
    EXPECT_EQ(s.UserWinsVsPc, 4);
    EXPECT_EQ(s.PcLevel, 3);
    EXPECT_TRUE(form[mnuLevel3].Checked);
    EXPECT_TRUE(form[mnuLevel3].Enabled);
    EXPECT_FALSE(form[mnuLevel4].Enabled);
    EXPECT_TRUE(form[mnuOptionRemember].Checked);
    EXPECT_TRUE(form[mnuOptionsModeUserUser].Checked);
    EXPECT_FALSE(form[mnuOptionsModePCUser].Checked);
    EXPECT_TRUE(form[mnuOptionsRuleDisable3344].Checked);
    EXPECT_FALSE(form[mnuOptionsSound].Checked);
}

TEST_F(FlowTest, AnEditedRecordFileIsReported) {
    testing::WriteBytes(flow.RecordPath(), std::string(600, '\x01'));
    Start();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].title, "Warning");
    EXPECT_EQ(dialogs.shown[0].text, "Not a valid record file, all your record data will be reset");
    EXPECT_EQ(s.UserLevel, 1);
}

TEST_F(FlowTest, UserAgainstPcOneFullTurnInsideTheClick) {
    Start();
    flow.Form_KeyDown(Key::F4, 0);
    EXPECT_FALSE(s.GameOver);
    EXPECT_EQ(s.MoveTop, -1);
    EXPECT_TRUE(form[imgPosNow].Visible);
    EXPECT_EQ(s.MarkedPoint, 112);
    EXPECT_EQ(s.SideToMove, Black);
    EXPECT_TRUE(form[TimerPlayer1].Enabled);
    EXPECT_FALSE(form[TimerPlayer2].Enabled);
    EXPECT_EQ(form[lbStatus].Caption, "Practise: PC1(White) vs User(Black)");
    EXPECT_EQ(form[lbStatus2].Caption, "Free Rule   User Level:1   PC Level:1");
    EXPECT_FALSE(form[mnuGameNewGame].Enabled);
    EXPECT_TRUE(form[mnuGameSavePosition].Enabled);
    EXPECT_FALSE(form[mnuLevel].Enabled);

    Click(7, 7);
    EXPECT_EQ(form.points[112], Black);
    EXPECT_EQ(s.Board[7][7], Black);
    ASSERT_EQ(s.MoveTop, 1) << "the computer answered inside the click";
    EXPECT_EQ(s.Moves[0].Side, Black);
    const MoveEntry reply = s.Moves[1];
    EXPECT_EQ(reply.Side, White);
    EXPECT_EQ(s.Board[reply.X][reply.Y], White);
    EXPECT_EQ(form.points[reply.X * 15 + reply.Y], White);
    EXPECT_EQ(s.MarkedPoint, reply.X * 15 + reply.Y);
    EXPECT_EQ(s.SideToMove, Black);
    EXPECT_TRUE(form[TimerPlayer1].Enabled);
    EXPECT_FALSE(form[TimerPlayer2].Enabled);
    EXPECT_EQ(sounds.Count(Sound::Stone), 2);
    EXPECT_EQ(clock.sleeps, (std::vector<int>{300, 300})) << "the computer's stone blinks";
    EXPECT_EQ(form[lbTimePlayer2].Caption, "1 S") << "the computer's extra second";
}

TEST_F(FlowTest, PcAgainstUserOpensOnTheCentre) {
    Start();
    flow.RunMenuCommand(mnuOptionsModePCUser);
    EXPECT_EQ(s.MoveTop, 0);
    EXPECT_EQ(s.Board[7][7], Black);
    EXPECT_EQ(form.points[112], Black);
    EXPECT_EQ(s.SideToMove, White);
    EXPECT_TRUE(form[TimerPlayer1].Enabled) << "the user, panel 1, plays White";
    EXPECT_EQ(form[imgSidePlayer1].Picture, Picture::SideWhite);
    EXPECT_TRUE(sounds.played.empty()) << "the opening stone makes no sound";
    EXPECT_EQ(form[lbStatus].Caption, "Practise: PC1(Black) vs User(White)");
}

TEST_F(FlowTest, ClicksThatAreRefused) {
    Start();
    Click(7, 7);
    EXPECT_EQ(s.MoveTop, -1) << "no game runs";

    flow.RunMenuCommand(mnuOptionsModeUserUser);
    EXPECT_TRUE(form[cmdSwapSide].Visible);
    Click(7, 7, 2);
    EXPECT_EQ(s.MoveTop, -1) << "only the left button places stones";
    Click(7, 7);
    EXPECT_FALSE(form[cmdSwapSide].Visible) << "Black has played";
    Click(7, 7);
    EXPECT_EQ(s.MoveTop, 0);
    EXPECT_EQ(s.SideToMove, White);
    EXPECT_EQ(sounds.Count(Sound::Wrong), 1);

    s.HintBusy = true;
    Click(3, 3);
    EXPECT_EQ(s.MoveTop, 0);
}

TEST_F(FlowTest, AClickDuringTheComputersBlinkIsRefused) {
    Start();
    flow.RunMenuCommand(mnuOptionsModeUserPC);
    clock.After(100, [&] { Click(0, 0); });
    Click(7, 7);
    EXPECT_EQ(s.MoveTop, 1);
    EXPECT_EQ(s.Board[0][0], Empty);
}

TEST_F(FlowTest, ForbiddenPointsAreRefusedUnderTheAdvancedRule) {
    Start();
    flow.RunMenuCommand(mnuOptionsRuleDisable3344);
    flow.RunMenuCommand(mnuOptionsModeUserUser);
    Put({{7, 6}, {0, 0}, {7, 8}, {0, 2}, {6, 7}, {0, 4}, {8, 7}, {0, 6}});
    Click(7, 7);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].title, "Illegal");
    EXPECT_EQ(dialogs.shown[0].text, "Illegal position");
    EXPECT_EQ(s.Board[7][7], Empty);
    EXPECT_EQ(s.SideToMove, Black);
    EXPECT_EQ(s.MoveTop, 7);
}

TEST_F(FlowTest, AFiveBlinksIsAnnouncedAndCounted) {
    Start();
    flow.RunMenuCommand(mnuOptionsModeUserUser);
    Put({{7, 3}, {0, 0}, {7, 4}, {0, 2}, {7, 5}, {0, 4}, {7, 6}, {0, 6}});
    clock.sleeps.clear();
    std::vector<Stone> blink;
    for (int t = 250; t < 2000; t += 500)
        clock.At(clock.nowMs + t, [&] { blink.push_back(form.points[7 * 15 + 5]); });
    Click(7, 7);
    EXPECT_EQ(clock.sleeps, (std::vector<int>{500, 500, 500, 500}));
    EXPECT_EQ(blink, (std::vector<Stone>{Black, Empty, Black, Empty}));
    EXPECT_EQ(form.points[7 * 15 + 5], Black);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].title, "Win");
    EXPECT_EQ(dialogs.shown[0].text, s.Player2.Side == Black ? "User2 Wins!" : "User1 Wins!");
    EXPECT_TRUE(s.GameOver);
    EXPECT_EQ(s.Winner, Black);
    EXPECT_TRUE(form[imgGameOver].Visible);
    EXPECT_FALSE(form[imgPosNow].Visible);
    EXPECT_TRUE(form[mnuGameNewGame].Enabled);
    const PlayerInfo& black = s.Player1.Side == Black ? s.Player1 : s.Player2;
    const PlayerInfo& white = s.Player1.Side == Black ? s.Player2 : s.Player1;
    EXPECT_EQ(black.Wins, 1);
    EXPECT_EQ(white.Losses, 1);
    EXPECT_EQ(s.UserWinsVsPc, 0) << "not a game against the computer";
}

TEST_F(FlowTest, TheUsersFiveAgainstThePcIsRecordedAndThePcDoesNotMove) {
    Start();
    flow.RunMenuCommand(mnuOptionsModeUserPC);
    // Black four with the computer's stones elsewhere: lay the position out directly.
    for (int y = 3; y <= 6; ++y)
        s.Board[7][y] = Black;
    s.Board[0][0] = s.Board[0][2] = s.Board[0][4] = s.Board[0][6] = White;
    s.MoveTop = 7;
    Click(7, 7);
    EXPECT_EQ(s.MoveTop, 8) << "no computer stone after the five";
    EXPECT_EQ(dialogs.Texts(), (std::vector<std::string>{"User Wins!"}));
    EXPECT_EQ(s.UserWinsVsPc, 1);
    EXPECT_EQ(s.Player1.Wins, 1);
    EXPECT_EQ(s.Player2.Losses, 1);
    Record record;
    ASSERT_EQ(ReadRecordFile(flow.RecordPath(), record), RecordRead::Ok);
    EXPECT_EQ(record.wins, 1);
}

TEST_F(FlowTest, AFullBoardIsADraw) {
    Start();
    flow.RunMenuCommand(mnuOptionsModeUserUser);
    // Fill all but (14, 14) in a pattern without five: colours alternate in pairs along rows,
    // shifted every row.
    for (int x = 0; x < 15; ++x) {
        for (int y = 0; y < 15; ++y) {
            if (x == 14 && y == 14) continue;
            s.Board[x][y] = ((y + 2 * x) / 2) % 2 ? White : Black;
            PushMove(s, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), s.Board[x][y]);
        }
    }
    s.SideToMove = ((14 + 28) / 2) % 2 ? White : Black;
    Click(14, 14);
    EXPECT_EQ(s.MoveTop, 224);
    EXPECT_TRUE(s.GameOver);
    EXPECT_EQ(s.Winner, Empty) << dialogs.Texts().size();
    EXPECT_EQ(s.Player1.Draws, 1);
    EXPECT_EQ(s.Player2.Draws, 1);
    EXPECT_EQ(form[lbDrawCountPlayer1].Caption, "Draw: 1");
}

TEST_F(FlowTest, TheComputersStoneThatFillsTheBoardIsADrawAndLeavesSwitchSidesAlone) {
    Start();
    flow.RunMenuCommand(mnuOptionsModeUserPC);
    // All but (14, 13) and (14, 14) in the five-free pattern of the test above; the user's
    // Black and the computer's White complete it.
    for (int x = 0; x < 15; ++x) {
        for (int y = 0; y < 15; ++y) {
            if (x == 14 && y >= 13) continue;
            Lay(((y + 2 * x) / 2) % 2 ? White : Black, {{x, y}});
        }
    }
    s.SideToMove = Black;
    form[mnuToolsSwapSides].Enabled = true;  // as after a hint
    Click(14, 13);
    ASSERT_EQ(s.MoveTop, 224);
    EXPECT_EQ(s.Board[14][14], White) << "the computer filled the board";
    EXPECT_TRUE(s.GameOver);
    EXPECT_EQ(s.Winner, Empty);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(s.Player1.Draws, 1);
    EXPECT_EQ(s.Player2.Draws, 1);
    EXPECT_EQ(s.UserDrawsVsPc, 1);
    EXPECT_EQ(form[lbDrawCountPlayer2].Caption, "Draw: 1");
    Record record;
    ASSERT_EQ(ReadRecordFile(flow.RecordPath(), record), RecordRead::Ok);
    EXPECT_EQ(record.draws, 1);
    EXPECT_EQ(record.wins + record.losses, 0);
    EXPECT_TRUE(form[mnuToolsSwapSides].Enabled) << "the turn returns before that step";
}

TEST_F(FlowTest, ClocksTickForTheSideToMove) {
    Start();
    flow.RunMenuCommand(mnuOptionsModeUserUser);
    for (int i = 0; i < 75; ++i)
        flow.TimerPlayer1_Timer();
    EXPECT_EQ(form[lbTimePlayer1].Caption, "75 S");
    const bool panel1Black = s.Player1.Side == Black;
    EXPECT_EQ(form[TimerPlayer1].Enabled, panel1Black);
    Click(7, 7);
    EXPECT_EQ(form[TimerPlayer1].Enabled, !panel1Black);
    flow.EndGame();
    EXPECT_FALSE(form[TimerPlayer1].Enabled);
    EXPECT_FALSE(form[TimerPlayer2].Enabled);
}

TEST_F(FlowTest, TheDemonstrationPlaysAWholeGameInsideTheCommand) {
    Start();
    flow.RunMenuCommand(mnuOptionsModePCPC);
    EXPECT_TRUE(s.GameOver);
    EXPECT_GE(s.MoveTop, 8);
    EXPECT_EQ(form[lbStatus].Caption, "Demo: PC1_B(White) vs PC1_A(Black)");
    EXPECT_FALSE(form[mnuGameSavePosition].Enabled);
    ASSERT_NE(s.Winner, Empty) << "this seed's demonstration ends with a five";
    EXPECT_EQ(clock.secondWaits.size(), static_cast<std::size_t>(s.MoveTop))
        << "one wait of the slider's value between two stones, and one after the five";
    EXPECT_FALSE(form[cmdReplayPause].Visible) << "the game's end hides the replay controls";
    EXPECT_TRUE(dialogs.shown.empty()) << "nothing is announced in the demonstration";
    EXPECT_EQ(s.Player1.Wins + s.Player2.Wins, 0);
}

// The window's two timers tick on the virtual clock: every second, the clock that runs then.
TEST_F(FlowTest, PausingTheDemonstrationStopsItsClock) {
    Start();
    for (int t = 1; t <= 60; ++t) {
        clock.At(t * 1000 + 1, [this] {
            if (form[TimerPlayer1].Enabled) flow.TimerPlayer1_Timer();
            if (form[TimerPlayer2].Enabled) flow.TimerPlayer2_Timer();
        });
    }
    int secondsAtPause = -1;
    clock.At(3000, [&] {  // in the wait after the third stone
        flow.cmdReplayPause_Click();
        EXPECT_FALSE(form[TimerPlayer1].Enabled);
        EXPECT_FALSE(form[TimerPlayer2].Enabled);
        secondsAtPause = s.Player1.Seconds + s.Player2.Seconds;
    });
    clock.At(20000, [&] {
        EXPECT_EQ(s.Player1.Seconds + s.Player2.Seconds, secondsAtPause)
            << "no clock ran while the demonstration was paused";
        flow.cmdReplayPause_Click();
        EXPECT_TRUE(form[TimerPlayer1].Enabled != form[TimerPlayer2].Enabled)
            << "the clock of the side to move runs again";
    });
    clock.At(25000, [&] { flow.cmdReplayCancel_Click(); });
    flow.RunMenuCommand(mnuOptionsModePCPC);
    EXPECT_GE(secondsAtPause, 0);
    EXPECT_GT(s.Player1.Seconds + s.Player2.Seconds, secondsAtPause) << "and ran on after it";
}

TEST_F(FlowTest, TheDemonstrationPausesAndCancels) {
    Start();
    std::vector<int> stonesSeen;
    clock.At(2500, [&] {  // in the middle of the third stone's blink: that stone is finished
        flow.cmdReplayPause_Click();
        EXPECT_EQ(form[cmdReplayPause].Picture, Picture::Continue);
        EXPECT_EQ(form[cmdReplayPause].ToolTip, "Continue Replaying");
    });
    clock.At(3000, [&] { stonesSeen.push_back(Stones()); });
    clock.At(20000, [&] { stonesSeen.push_back(Stones()); });
    clock.At(20001, [&] { flow.cmdReplayCancel_Click(); });
    flow.RunMenuCommand(mnuOptionsModePCPC);
    ASSERT_EQ(stonesSeen.size(), 2u);
    EXPECT_EQ(stonesSeen[0], 3);
    EXPECT_EQ(stonesSeen[1], 3) << "no stone while paused";
    EXPECT_EQ(Stones(), stonesSeen[1]) << "cancelled while paused: stops at once";
    EXPECT_TRUE(s.GameOver);
    EXPECT_EQ(s.Winner, Empty);
    EXPECT_LT(clock.nowMs, 21000);
}

TEST_F(FlowTest, ClosingAsksOnlyWhatIsAtStake) {
    Start();
    EXPECT_TRUE(flow.Form_QueryUnload());
    EXPECT_TRUE(dialogs.shown.empty());
    flow.RunMenuCommand(mnuOptionsModeUserUser);
    dialogs.answers = {Answer::No, Answer::Yes};
    EXPECT_FALSE(flow.Form_QueryUnload());
    EXPECT_TRUE(flow.Form_QueryUnload());
    EXPECT_EQ(dialogs.shown[0].text, "Game is not over yet, do you want to terminate it? ");
    EXPECT_EQ(dialogs.shown[0].title, "Warning");
    EXPECT_EQ(dialogs.shown[0].buttons, Buttons::YesNo);
}

TEST_F(FlowTest, SoundsFollowTheOptions) {
    Start();
    flow.RunMenuCommand(mnuOptionsSound);
    EXPECT_EQ(s.Settings.Sound, 0);
    flow.RunMenuCommand(mnuOptionsModeUserUser);
    Click(7, 7);
    Click(7, 7);
    EXPECT_TRUE(sounds.played.empty());

    // The alert does not depend on the sound option.
    flow.EndGame();
    flow.RunMenuCommand(mnuOptionsModeUserPC);
    for (int y = 4; y <= 5; ++y)
        s.Board[3][y] = White;
    s.PcSide = White;
    s.SideToMove = White;
    s.Board[3][6] = White;
    flow.ThreatAlert(3, 6);
    EXPECT_EQ(sounds.Count(Sound::Alert), 1);
    flow.RunMenuCommand(mnuOptionsRuleRemind);
    flow.ThreatAlert(3, 6);
    EXPECT_EQ(sounds.Count(Sound::Alert), 1);
}

}  // namespace
}  // namespace stonemark
