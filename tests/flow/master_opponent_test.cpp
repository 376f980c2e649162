#include "flow/master_opponent.h"

#include <gtest/gtest.h>

#include "fake_ports.h"
#include "files/options_file.h"
#include "files/record_file.h"
#include "flow/main_form.h"
#include "game/rules/random.h"
#include "support/temp_dir.h"

namespace stonemark::testing {
namespace {

class MasterOpponentTest : public ::testing::Test, protected FakePorts {
  protected:
    void Start() { flow.Form_Load(); }
    void Click(int x, int y) { flow.picArray_MouseDown(x * 15 + y, LeftButton); }
    int Stones() const { return s.MoveTop + 1; }
    int BlackStones() const {
        int count = 0;
        for (int i = 0; i <= s.MoveTop; ++i)
            count += s.Moves[i].Side == Black ? 1 : 0;
        return count;
    }
    // The master plays White: the user plays Black and opens in the centre.
    void UserOpens() {
        flow.RunMenuCommand(mnuLevelMaster);
        flow.RunMenuCommand(mnuOptionsModeUserPC);
        Click(7, 7);
    }
    // The window's two timers on the virtual clock: every second for `seconds`, the clock that
    // runs then ticks, as the window's timer does.
    void RunTheClocks(int seconds) {
        for (int t = 1; t <= seconds; ++t) {
            clock.At(t * 1000, [this] {
                if (form[TimerPlayer1].Enabled) flow.TimerPlayer1_Timer();
                if (form[TimerPlayer2].Enabled) flow.TimerPlayer2_Timer();
            });
        }
    }

    TempDir dir;
    GameState s;
    FormModel form;
    SeededRandom random{1};
    MainForm flow{s, form, MakePorts(random, {.window = true, .thinker = true}), dir.path()};
};

TEST_F(MasterOpponentTest, IsOpenAtAnyUserLevelAndTakesTheLevelsTick) {
    Start();
    ASSERT_EQ(s.UserLevel, 1);
    EXPECT_TRUE(form[mnuLevelMaster].Enabled);
    EXPECT_FALSE(form[mnuLevelMaster].Checked);
    EXPECT_TRUE(form[mnuLevel1].Checked);

    flow.RunMenuCommand(mnuLevelMaster);
    EXPECT_EQ(s.Settings.Master, 1);
    EXPECT_TRUE(form[mnuLevelMaster].Checked);
    EXPECT_FALSE(form[mnuLevel1].Checked);
    EXPECT_NE(form[lbStatus3].Caption.find("PC-Master"), std::string::npos);
    EXPECT_EQ(s.UserLevel, 1) << "the ladder stays as it was";
    flow.RunMenuCommand(mnuOptionsModePCUser);
    EXPECT_EQ(s.Player2.Name, "Master");
    EXPECT_NE(form[lbStatus2].Caption.find("PC Level:Master"), std::string::npos);

    flow.RunMenuCommand(mnuLevel1);
    EXPECT_EQ(s.Settings.Master, 0);
    EXPECT_FALSE(form[mnuLevelMaster].Checked);
    EXPECT_TRUE(form[mnuLevel1].Checked);
}

TEST_F(MasterOpponentTest, PlaysTheComputersMoveThinkingTheChosenTime) {
    Start();
    flow.RunMenuCommand(mnuOptionsThink3);
    EXPECT_TRUE(form[mnuOptionsThink3].Checked);
    EXPECT_FALSE(form[mnuOptionsThink1].Checked);
    UserOpens();
    ASSERT_EQ(thinker.thinks, std::vector<int>{3000});
    ASSERT_EQ(Stones(), 2);
    const MoveEntry& reply = s.Moves[1];
    EXPECT_EQ(reply.Side, White);
    EXPECT_LE(std::max(std::abs(reply.X - 7), std::abs(reply.Y - 7)), 2) << "beside the stone";
    EXPECT_EQ(s.SideToMove, Black);
    EXPECT_FALSE(s.GameOver);
}

TEST_F(MasterOpponentTest, ItsClockRunsWhileItThinksAndTheUsersWaits) {
    Start();
    RunTheClocks(60);
    UserOpens();  // F4, H8; it thinks for a second
    ASSERT_EQ(Stones(), 2);
    EXPECT_GE(clock.nowMs, 1000);
    EXPECT_EQ(s.Player1.Seconds, 0) << "the user's clock waits while the master thinks";
    EXPECT_EQ(s.Player2.Seconds, clock.nowMs / 1000 + 1)
        << "every second it thought, and the second of its stone";
    EXPECT_EQ(form[lbTimePlayer2].Caption, std::to_string(s.Player2.Seconds) + " S");
    EXPECT_TRUE(form[TimerPlayer1].Enabled) << "the user's turn again";
    EXPECT_FALSE(form[TimerPlayer2].Enabled);

    // Switch Sides: the master takes the user's colour and thinks on its own clock.
    flow.RunMenuCommand(mnuToolsHint);
    bool probed = false;
    clock.After(500, [&] {
        probed = true;
        EXPECT_TRUE(form[TimerPlayer2].Enabled);
        EXPECT_FALSE(form[TimerPlayer1].Enabled);
    });
    flow.RunMenuCommand(mnuToolsSwapSides);
    EXPECT_TRUE(probed);
    EXPECT_EQ(Stones(), 3);
    EXPECT_TRUE(form[TimerPlayer1].Enabled);
}

TEST_F(MasterOpponentTest, HintsThinkToo) {
    Start();
    UserOpens();
    thinker.thinks.clear();
    flow.RunMenuCommand(mnuToolsHint);
    EXPECT_EQ(thinker.thinks.size(), 1u);
    EXPECT_EQ(s.Board[s.HintX][s.HintY], Empty);
    EXPECT_FALSE(s.HintBusy);
}

TEST_F(MasterOpponentTest, PlaysBothSidesOfTheDemonstrationUntilItIsStopped) {
    Start();
    flow.RunMenuCommand(mnuLevelMaster);
    clock.After(30000, [&] { flow.Form_KeyDown(Key::Escape, 0); });
    flow.RunMenuCommand(mnuOptionsModePCPC);
    EXPECT_GE(thinker.thinks.size(), 4u);
    EXPECT_GE(BlackStones(), 3) << "the centre and the master's own black stones";
    EXPECT_GE(Stones() - BlackStones(), 2);
}

// A hint of ten seconds says it is coming, and a stone the user plays meanwhile ends it at once
// and is played.
TEST_F(MasterOpponentTest, AHintSaysItIsThinkingAndAStonePlayedMeanwhileEndsIt) {
    Start();
    UserOpens();
    ASSERT_EQ(Stones(), 2);
    const std::string line = form[lbStatus2].Caption;
    flow.RunMenuCommand(mnuOptionsThink10);
    thinker.thinks.clear();
    bool sawThinking = false;
    clock.After(500, [&] {
        sawThinking = true;
        EXPECT_EQ(form[lbStatus2].Caption, "Hint: the master is thinking... or play your stone");
        EXPECT_TRUE(window.busy);
        flow.RunMenuCommand(mnuOptionsThink1);  // its answer comes sooner
        Click(3, 3);
    });
    const std::int64_t start = clock.nowMs;
    flow.RunMenuCommand(mnuToolsHint);
    EXPECT_TRUE(sawThinking);
    EXPECT_FALSE(window.busy);
    EXPECT_EQ(form[lbStatus2].Caption, line);
    EXPECT_FALSE(s.HintBusy);
    ASSERT_EQ(Stones(), 4) << "the stone and the master's answer";
    EXPECT_EQ(s.Board[3][3], Black);
    EXPECT_EQ(thinker.thinks, (std::vector<int>{10000, 1000}));
    EXPECT_LT(clock.nowMs - start, 3000) << "the hint stopped at the stone, not after ten seconds";
}

// Whatever ends the position while the master thinks calls its thinking off: nothing is
// played or counted afterwards.
TEST_F(MasterOpponentTest, EscapeWhileItThinksGivesUpAndNothingIsPlayedAfter) {
    Start();
    clock.After(100, [&] { flow.Form_KeyDown(Key::Escape, 0); });
    UserOpens();
    EXPECT_TRUE(s.GameOver);
    EXPECT_EQ(Stones(), 1) << "no stone of the master's after the give-up";
    EXPECT_EQ(s.UserLossesVsPc, 1);
    EXPECT_EQ(s.Player1.Losses, 1);
    EXPECT_EQ(s.Player2.Wins, 1);
    EXPECT_LT(clock.nowMs, 1000) << "stopped at once, not after its second";
}

// Giving up and starting the next game at once, before the search has seen either.
TEST_F(MasterOpponentTest, ANewGameWhileItThinksGetsNothingFromTheOldSearch) {
    Start();
    clock.After(100, [&] {
        flow.Form_KeyDown(Key::Escape, 0);
        flow.Form_KeyDown(Key::F2, 0);
    });
    UserOpens();
    EXPECT_FALSE(s.GameOver);
    EXPECT_EQ(Stones(), 0) << "the new game is empty: the old search played nothing in it";
    EXPECT_EQ(s.SideToMove, Black);
    EXPECT_EQ(s.UserLossesVsPc, 1) << "the give-up, and nothing else";
    EXPECT_EQ(s.UserWinsVsPc + s.UserDrawsVsPc, 0);
}

TEST_F(MasterOpponentTest, UndoWhileItThinksTakesTheStoneBackAndStopsIt) {
    Start();
    clock.After(100, [&] { flow.RunMenuCommand(mnuToolsUndo); });
    UserOpens();
    EXPECT_FALSE(s.GameOver);
    EXPECT_EQ(Stones(), 0);
    EXPECT_EQ(s.Board[7][7], Empty);
    EXPECT_EQ(s.SideToMove, Black) << "the user's move again";
    EXPECT_EQ(s.UndoCount, 1);
    Click(6, 6);
    EXPECT_EQ(Stones(), 2) << "the next stone gets its answer";
}

TEST_F(MasterOpponentTest, ClosingWhileItThinksPlaysNothing) {
    Start();
    clock.After(100, [&] { clock.closing = true; });
    UserOpens();
    EXPECT_EQ(Stones(), 1);
    EXPECT_EQ(BlackStones(), 1);
}

TEST_F(MasterOpponentTest, ChallengeSeriesPlayTheLevelNotTheMaster) {
    Start();
    flow.RunMenuCommand(mnuLevelMaster);
    flow.Form_KeyDown(Key::F9, 0);  // level 2's series; the computer opens its first game
    ASSERT_TRUE(s.Challenging);
    EXPECT_FALSE(MasterOpponent::Plays(s));
    if (s.SideToMove == Black && s.PcSide == White) Click(7, 7);
    Click(6, 6);
    EXPECT_TRUE(thinker.thinks.empty());
    EXPECT_NE(s.Player2.Name, "Master");
}

// Between games the panels and the game lines already name the computer the next game plays.
TEST_F(MasterOpponentTest, ThePanelsAndTheGameLinesNameTheChoiceAtOnce) {
    Start();  // PC vs USER: the computer's panel is the second
    ASSERT_EQ(s.Player2.Name, "PC1");
    struct Case {
        Control item;
        std::string name;
        std::string level;
    };
    for (const Case& c :
         {Case{mnuLevelMaster, "Master", "Master"}, Case{mnuLevel1, "PC1", "1"},
          Case{mnuLevelMaster, "Master", "Master"}, Case{mnuOptionLoadDefault, "PC1", "1"}}) {
        SCOPED_TRACE(c.name);
        flow.RunMenuCommand(c.item);
        EXPECT_EQ(s.Player2.Name, c.name);
        EXPECT_EQ(form[lbNamePlayer2].Caption, c.name);
        EXPECT_EQ(form[lbStatus].Caption, "Practise: " + c.name + "(Black) vs User(White)");
        EXPECT_EQ(form[lbStatus2].Caption, "Free Rule   User Level:1   PC Level:" + c.level);
        EXPECT_EQ(s.Player1.Name, "User");
    }

    // The demonstration's two panels.
    flow.RunMenuCommand(mnuOptionsModePCPC);
    ASSERT_TRUE(s.GameOver);
    const int wins = s.Player1.Wins + s.Player2.Wins;
    flow.RunMenuCommand(mnuLevelMaster);
    EXPECT_EQ(form[lbNamePlayer1].Caption, "Master_A");
    EXPECT_EQ(form[lbNamePlayer2].Caption, "Master_B");
    EXPECT_EQ(form[lbStatus].Caption, "Demo: Master_B(White) vs Master_A(Black)");
    EXPECT_EQ(s.Player1.Wins + s.Player2.Wins, wins) << "the run of games goes on";
}

// A series plays its own level and mode whatever the Level menu holds, and its settings line
// says so; once it is over the line and the panels name the user's own choice again.
TEST_F(MasterOpponentTest, DuringASeriesTheSettingsLineSaysWhatTheSeriesPlays) {
    Start();
    flow.RunMenuCommand(mnuLevelMaster);
    ASSERT_EQ(form[lbStatus3].Caption,
              "Current Settings:    MODE: PC vs USER    RULE: Free     LEVEL: User-1 PC-Master");
    flow.Form_KeyDown(Key::F9, 0);  // level 2's series; the user opens its first game
    ASSERT_TRUE(s.Challenging);
    EXPECT_EQ(form[lbStatus3].Caption,
              "Current Settings:    MODE: USER vs PC    RULE: Free     LEVEL: User-1 PC-2");
    EXPECT_EQ(s.Player2.Name, "PC2");

    dialogs.answers = {Answer::Yes, Answer::No};  // give up the game, not the series
    flow.Form_KeyDown(Key::Escape, 0);
    ASSERT_TRUE(s.Challenging);
    EXPECT_EQ(form[lbStatus3].Caption,
              "Current Settings:    MODE: PC vs USER    RULE: Free     LEVEL: User-1 PC-2")
        << "the series' second game";

    dialogs.answers = {Answer::Yes, Answer::No};  // a second loss loses the series
    flow.Form_KeyDown(Key::Escape, 0);
    ASSERT_FALSE(s.Challenging);
    EXPECT_EQ(dialogs.shown.back().text, "Sorry you lose the challenge. Keep trying.");
    EXPECT_EQ(form[lbStatus3].Caption,
              "Current Settings:    MODE: PC vs USER    RULE: Free     LEVEL: User-1 PC-Master");
    EXPECT_EQ(form[lbNamePlayer2].Caption, "Master");
}

TEST_F(MasterOpponentTest, RemembersTheChoiceInTheOptionsFileWhichOldFilesLeaveOff) {
    Start();
    flow.RunMenuCommand(mnuOptionRemember);
    flow.RunMenuCommand(mnuLevelMaster);
    flow.RunMenuCommand(mnuOptionsThink10);
    SettingsRecord read;
    std::int16_t reminder = 0;
    ASSERT_EQ(ReadOptionsFile(flow.OptionsPath(), read, reminder), OptionsRead::Ok);
    EXPECT_EQ(read.Master, 1);
    EXPECT_EQ(read.MasterSeconds, 10);

    GameState again;
    FormModel againForm;
    MainForm next{again, againForm, MakePorts(random, {.thinker = true}), dir.path()};
    next.Form_Load();
    EXPECT_TRUE(againForm[mnuLevelMaster].Checked);
    EXPECT_TRUE(againForm[mnuOptionsThink10].Checked);
    EXPECT_FALSE(againForm[mnuLevel1].Checked);

    // A file written before the master existed: the levels, a second's think time.
    ASSERT_TRUE(WriteOptionsFile(flow.OptionsPath(), SettingsRecord{}, 1));
    GameState old;
    FormModel oldForm;
    MainForm oldFlow{old, oldForm, MakePorts(random, {.thinker = true}), dir.path()};
    oldFlow.Form_Load();
    EXPECT_EQ(old.Settings.Master, 0);
    EXPECT_TRUE(oldForm[mnuLevel1].Checked);
    EXPECT_TRUE(oldForm[mnuOptionsThink1].Checked);
}

}  // namespace
}  // namespace stonemark::testing
