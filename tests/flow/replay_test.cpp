// The replay of a saved game: one stone per wait of the slider's value, pause, cancel, the
// finish, and closing the window in the middle.
#include "files/options_file.h"
#include "game_files_fixture.h"

namespace stonemark {
namespace {

using testing::GameFile;
using testing::GameFilesTest;
using testing::kTiedGame;

class ReplayTest : public GameFilesTest {
  protected:
    LoadOutcome Replay(std::string_view text = kTiedGame) { return LoadText(false, text); }
    const std::string kPlayers = "User - PC5 0.5-0.5";
};

TEST_F(ReplayTest, PlacesOneStoneAWaitAndFinishes) {
    Start();
    form.replaySpeed = 2;
    s.Settings.Rule = 0;
    int stonesAt1s = -1;
    clock.At(1000, [&] {
        stonesAt1s = Stones();
        EXPECT_EQ(s.Settings.Mode, GameMode::Replay);
        EXPECT_EQ(s.Settings.Rule, 1) << "the file's rule while it replays";
        EXPECT_FALSE(form[fraPlayer1Info].Visible);
        EXPECT_FALSE(form[fraPlayer2Info].Visible);
        for (Control c : {sldReplaySpeed, lbFast, lbSlow, cmdReplayPause, cmdReplayCancel})
            EXPECT_TRUE(form[c].Visible) << ControlName(c);
        EXPECT_EQ(form[cmdReplayPause].Picture, Picture::Pause);
        EXPECT_LT(form.status2Width, 6000);
        EXPECT_EQ(form.status2Width, (194 - 7) * 15 * 8 / 10);
        for (Control c : {mnuToolsUndo, mnuToolsHint, mnuGameReplayGame, mnuGameNewGame})
            EXPECT_FALSE(form[c].Enabled) << ControlName(c);
        EXPECT_EQ(form[lbStatus].Caption, "Replay: PC5(White) vs User(Black)");
    });
    ASSERT_EQ(Replay(), LoadOutcome::Replayed);

    EXPECT_EQ(stonesAt1s, 1);
    EXPECT_EQ(clock.secondWaits, (std::vector<int>{2, 2, 2}));
    EXPECT_EQ(sounds.Count(Sound::Stone), 3);
    EXPECT_EQ(Stones(), 3);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].title, "Done");
    EXPECT_EQ(dialogs.shown[0].text, "Finished replaying. " + kPlayers);
    EXPECT_EQ(form[lbStatus2].Caption, "Result: " + kPlayers);
    EXPECT_EQ(s.Settings.Mode, GameMode::PcVsUser) << "the options as at start-up";
    EXPECT_EQ(s.Settings.Rule, 0);
    EXPECT_TRUE(s.GameOver);
    EXPECT_EQ(form.status2Width, 6000);
    for (Control c : {sldReplaySpeed, lbFast, lbSlow, cmdReplayPause, cmdReplayCancel})
        EXPECT_FALSE(form[c].Visible) << ControlName(c);
    EXPECT_TRUE(form[mnuGameReplayGame].Enabled);
}

TEST_F(ReplayTest, TheSliderTakesEffectAtTheNextStone) {
    Start();
    clock.At(500, [&] { form.replaySpeed = 4; });
    ASSERT_EQ(Replay(), LoadOutcome::Replayed);
    EXPECT_EQ(clock.secondWaits, (std::vector<int>{1, 4, 4}));
}

TEST_F(ReplayTest, AFinishedReplayBringsBackTheOptionsFile) {
    ASSERT_TRUE(
        WriteOptionsFile(flow.OptionsPath(),
                         SettingsRecord{.Mode = GameMode::UserVsUser, .Rule = 1, .Sound = 0}, 1));
    Start();
    flow.RunMenuCommand(mnuOptionsRuleNoRules);
    flow.RunMenuCommand(mnuOptionRemember);  // unticked: the file goes
    flow.RunMenuCommand(mnuOptionRemember);  // ticked: written again with the free rule
    ASSERT_EQ(Replay(), LoadOutcome::Replayed);
    EXPECT_EQ(s.Settings.Mode, GameMode::UserVsUser);
    EXPECT_EQ(s.Settings.Rule, 0);
    EXPECT_EQ(s.Settings.Sound, 0);
    EXPECT_TRUE(sounds.played.empty()) << "with sound off the replay is silent";
    EXPECT_TRUE(form[mnuOptionRemember].Checked);
}

TEST_F(ReplayTest, OptionsWrittenDuringAReplayKeepTheModeItGoesBackTo) {
    ASSERT_TRUE(WriteOptionsFile(flow.OptionsPath(),
                                 SettingsRecord{.Mode = GameMode::UserVsUser, .Sound = 1}, 1));
    Start();
    clock.At(500, [&] { flow.RunMenuCommand(mnuOptionsSound); });  // the remember tick is on
    ASSERT_EQ(Replay(), LoadOutcome::Replayed);
    SettingsRecord kept;
    std::int16_t reminder = 0;
    ASSERT_EQ(ReadOptionsFile(flow.OptionsPath(), kept, reminder), OptionsRead::Ok);
    EXPECT_EQ(kept.Mode, GameMode::UserVsPc) << "the file's mode, which the replay returns to";
    EXPECT_EQ(kept.Sound, 0);
    EXPECT_EQ(s.Settings.Mode, GameMode::UserVsPc) << "read back when the replay finished";
    EXPECT_TRUE(form[mnuOptionsModeUserPC].Checked);
}

TEST_F(ReplayTest, AFileWithoutAModeToPlayInGoesBackToTheModeBeforeIt) {
    // "Mode: 3" is what a game saved during a replay says.
    for (const char* mode : {"Mode: 3\r\n", "Mode: 99\r\n", "Mode: -1\r\n"}) {
        SCOPED_TRACE(mode);
        Restart();
        flow.RunMenuCommand(mnuOptionsModeUserUser);
        flow.EndGame();
        clock.At(clock.nowMs + 500, [&] { flow.cmdReplayCancel_Click(); });
        ASSERT_EQ(Replay(GameFile(std::string(mode) + "Game was a tie.\r\n",
                                  "     Ann - Bob 0.5-0.5", "  1 H8     2 I9\r\n")),
                  LoadOutcome::Replayed);
        EXPECT_EQ(Stones(), 1);
        EXPECT_EQ(s.Settings.Mode, GameMode::UserVsUser);
    }
}

// A cancelled replay leaves the file's mode behind; a paste plays the mode the settings line
// names, as New Game does.
TEST_F(ReplayTest, APasteAfterACancelledReplayPlaysTheModeInForce) {
    Start();
    clock.At(500, [&] { flow.cmdReplayCancel_Click(); });
    ASSERT_EQ(Replay(GameFile("Mode: 4\r\nGame was a tie.\r\n", "     Ann - Bob 0.5-0.5",
                              "  1 H8     2 I9\r\n")),
              LoadOutcome::Replayed);
    ASSERT_NE(form[lbStatus3].Caption.find("MODE: PC vs USER"), std::string::npos);
    clipboard.text = "h8i9g9";
    ASSERT_TRUE(flow.RunMenuCommand(mnuToolsPasteMoves));
    EXPECT_EQ(s.Settings.Mode, GameMode::PcVsUser);
    EXPECT_EQ(s.PcSide, Black) << "the computer has the side that moved last";
    EXPECT_EQ(form[lbStatus].Caption, "Practise: PC1(Black) vs User(White)");
    flow.EndGame();

    // F2 plays the same mode.
    flow.Form_KeyDown(Key::F2, 0);
    EXPECT_EQ(s.Settings.Mode, GameMode::PcVsUser);
}

TEST_F(ReplayTest, CopyMovesAfterACancelledReplayCopiesTheStonesOnTheBoard) {
    const struct {
        int cancelAtMs;  // -1: the replay finishes
        const char* copied;
    } cases[] = {{500, "h8"}, {2500, "h8i9"}, {-1, "h8i9g9"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cancelAtMs);
        Restart();
        if (c.cancelAtMs >= 0) clock.At(c.cancelAtMs, [&] { flow.cmdReplayCancel_Click(); });
        ASSERT_EQ(Replay(), LoadOutcome::Replayed);
        ASSERT_EQ(s.MoveTop, 2) << "the moves keep the whole file";
        clipboard.text.clear();
        ASSERT_TRUE(flow.RunMenuCommand(mnuToolsCopyMoves));
        EXPECT_EQ(clipboard.text, c.copied);
    }
}

TEST_F(ReplayTest, ASaveDuringAReplayHoldsTheStonesShownSoFar) {
    for (Control save : {mnuGameSavePosition, mnuGameSaveGame}) {
        SCOPED_TRACE(ControlName(save));
        Restart();
        const auto path = dir / "games" / "shown.txt";
        clock.At(2500, [&] {
            ASSERT_EQ(Stones(), 2);
            fileDialogs.answers = {path.string()};
            flow.RunMenuCommand(save);
        });
        ASSERT_EQ(Replay(), LoadOutcome::Replayed);
        const std::string saved = testing::ReadBytes(path);
        EXPECT_NE(saved.find("\r\n      1 H8     2 I9 \r\n"), std::string::npos) << saved;
        EXPECT_EQ(saved.find(" G9"), std::string::npos) << "the third stone was not shown yet";
        EXPECT_NE(saved.find("\r\n  9 . . . . . . . . O . . . . . . 9  \r\n"), std::string::npos);

        dialogs.shown.clear();
        dialogs.answers = {Answer::No};  // a finished game: do not replay it
        fileDialogs.answers = {path.string()};
        flow.RunMenuCommand(mnuGameLoadPosition);
        if (save == mnuGameSavePosition) {
            EXPECT_FALSE(s.GameOver);
            EXPECT_EQ(s.MoveTop, 1);
            EXPECT_EQ(Stones(), 2);
        }
    }
}

TEST_F(ReplayTest, PauseHoldsTheNextStoneUntilContinued) {
    Start();
    std::vector<int> stones;
    clock.At(500, [&] {
        flow.cmdReplayPause_Click();
        EXPECT_EQ(form[cmdReplayPause].Picture, Picture::Continue);
        EXPECT_EQ(form[cmdReplayPause].ToolTip, "Continue Replaying");
    });
    clock.At(30000, [&] {
        stones.push_back(Stones());
        flow.cmdReplayPause_Click();
        EXPECT_EQ(form[cmdReplayPause].Picture, Picture::Pause);
        EXPECT_EQ(form[cmdReplayPause].ToolTip, "Pause Replaying");
    });
    ASSERT_EQ(Replay(), LoadOutcome::Replayed);
    EXPECT_EQ(stones, std::vector<int>{1});
    EXPECT_EQ(clock.nowMs, 30000 + 2000 + 2000) << "two more stones after the pause";
    EXPECT_FALSE(clock.stalled);
    EXPECT_TRUE(clock.sleeps.empty()) << "a paused replay waits for the button, not in steps";
}

TEST_F(ReplayTest, CancelStopsAtOnceAndKeepsTheStones) {
    struct Case {
        const char* name;
        bool pauseFirst;
    };
    for (const Case c : {Case{"while waiting", false}, Case{"while paused", true}}) {
        SCOPED_TRACE(c.name);
        Restart();
        s.Settings.Rule = 0;
        if (c.pauseFirst) clock.At(1200, [&] { flow.cmdReplayPause_Click(); });
        clock.At(2500, [&] { flow.cmdReplayCancel_Click(); });
        ASSERT_EQ(Replay(), LoadOutcome::Replayed);
        EXPECT_EQ(clock.nowMs, 2500) << "nothing waits after the cancel";
        EXPECT_EQ(Stones(), c.pauseFirst ? 1 : 2)
            << "a stone at 0 s, the next at 2 s unless the pause holds it";
        EXPECT_EQ(s.MoveTop, 2) << "the whole game stays in the move list";
        EXPECT_TRUE(dialogs.shown.empty()) << "no finish message";
        EXPECT_EQ(s.Settings.Mode, GameMode::UserVsPc) << "the file's mode";
        EXPECT_EQ(s.Settings.Rule, 0);
        EXPECT_TRUE(s.GameOver);
        EXPECT_FALSE(form[cmdReplayCancel].Visible);
        EXPECT_FALSE(form[sldReplaySpeed].Visible);
        EXPECT_EQ(form.status2Width, 6000);
    }
}

TEST_F(ReplayTest, EscapeCancelsTheReplay) {
    Start();
    clock.At(500, [&] { flow.Form_KeyDown(Key::Escape, 0); });
    ASSERT_EQ(Replay(), LoadOutcome::Replayed);
    EXPECT_EQ(Stones(), 1);
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(ReplayTest, BoardClicksAreIgnoredDuringAReplay) {
    Start();
    clock.At(500, [&] { flow.picArray_MouseDown(0, LeftButton); });
    ASSERT_EQ(Replay(), LoadOutcome::Replayed);
    EXPECT_EQ(s.Board[0][0], Empty);
    EXPECT_EQ(Stones(), 3);
}

TEST_F(ReplayTest, AGameWithoutMovesFinishesAtOnce) {
    Start();
    ASSERT_EQ(Replay(GameFile("Game was a tie.\r\n", "     Ann - Bob 0.5-0.5", "")),
              LoadOutcome::Replayed);
    EXPECT_TRUE(clock.secondWaits.empty());
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"Finished replaying. Ann - Bob 0.5-0.5"});
}

TEST_F(ReplayTest, ClosingTheWindowEndsItAtOnceWithNothingWritten) {
    Start();
    const auto path = Write("game.txt", kTiedGame);
    const auto entries = dir.Entries();
    clock.At(2500, [&] { clock.closing = true; });
    ASSERT_EQ(Files().LoadTextBoard(false, path, false), LoadOutcome::Closing);
    EXPECT_EQ(clock.nowMs, 2500);
    EXPECT_EQ(Stones(), 2);
    EXPECT_EQ(s.Settings.Mode, GameMode::Replay) << "nothing after the close";
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(dir.Entries(), entries) << "no file was written";
}

}  // namespace
}  // namespace stonemark
