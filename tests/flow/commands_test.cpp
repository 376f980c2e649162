// The commands around a game: undo, hint, swap, draw, give up, the mode, rule and option
// commands, the levels, the menu states and the keys.
#include <set>
#include <string_view>

#include "files/options_file.h"
#include "files/record_file.h"
#include "flow_fixture.h"
#include "support/scripted_random.h"
#include "support/temp_dir.h"

namespace stonemark {
namespace {

using testing::FlowTest;

class Commands : public FlowTest {
  protected:
    // Starts with the user at `level` (written to the record file first).
    void StartAtLevel(int level) {
        SeededRandom rng(4);
        ASSERT_TRUE(
            WriteRecordFile(flow.RecordPath(), {static_cast<std::int16_t>(level), 0, 0, 0}, rng));
        Start();
    }
    void Mode(Control item) { flow.RunMenuCommand(item); }
    const MessageBox& LastBox() const { return dialogs.shown.back(); }
};

TEST_F(Commands, UndoAgainstThePcTakesBackAPairAndCounts) {
    Start();
    Mode(mnuOptionsModeUserPC);
    Put({{7, 7}, {3, 3}, {11, 11}});
    ASSERT_EQ(Stones(), 6);
    flow.RunMenuCommand(mnuToolsUndo);
    EXPECT_EQ(Stones(), 4);
    EXPECT_EQ(s.SideToMove, Black);
    EXPECT_EQ(s.UndoCount, 1);
    for (int i = 0; i < 4; ++i) {
        Click(0, 2 * i);
        flow.cmdPlayer1Undo_Click();
    }
    EXPECT_EQ(s.UndoCount, 5);
    EXPECT_FALSE(form[mnuToolsUndo].Enabled);
    EXPECT_FALSE(form[cmdPlayer1Undo].Enabled);
    flow.Form_KeyDown(Key::U, 1);
    EXPECT_EQ(Stones(), 4) << "no sixth undo";
    EXPECT_EQ(form.points[0], Empty) << "the stones taken back are gone from the board view";
}

TEST_F(Commands, UndoBetweenPeopleTakesBackOneStoneAndTheTurn) {
    Start();
    Mode(mnuOptionsModeUserUser);
    Put({{7, 7}, {7, 8}, {7, 9}});
    flow.cmdPlayer2Undo_Click();
    EXPECT_EQ(Stones(), 2);
    EXPECT_EQ(s.SideToMove, Black);
    EXPECT_EQ(s.Board[7][9], Empty);
    EXPECT_EQ(s.UndoCount, 0);
}

// After Undo the stone now last is marked, as it was when it was played.
TEST_F(Commands, UndoMarksTheStoneNowLast) {
    Start();
    Mode(mnuOptionsModeUserUser);
    Put({{7, 7}, {7, 8}, {7, 9}});
    ASSERT_EQ(s.MarkedPoint, 7 * 15 + 9);
    flow.cmdPlayer2Undo_Click();
    EXPECT_TRUE(form[imgPosNow].Visible);
    EXPECT_EQ(s.MarkedPoint, 7 * 15 + 8);
    flow.cmdPlayer1Undo_Click();
    EXPECT_EQ(s.MarkedPoint, 7 * 15 + 7);

    flow.EndGame();
    Mode(mnuOptionsModeUserPC);
    Put({{7, 7}, {3, 3}});
    ASSERT_EQ(s.MoveTop, 3);
    const MoveEntry first = s.Moves[1];  // the computer's answer to H8
    flow.RunMenuCommand(mnuToolsUndo);
    ASSERT_EQ(s.MoveTop, 1);
    EXPECT_TRUE(form[imgPosNow].Visible);
    EXPECT_EQ(s.MarkedPoint, first.X * 15 + first.Y);
}

TEST_F(Commands, UndoReopensNoGameOutsideAChallengeSeries) {
    Start();
    Mode(mnuOptionsModeUserUser);
    Put({{7, 3}, {0, 0}, {7, 4}, {0, 2}, {7, 5}, {0, 4}, {7, 6}, {0, 6}, {7, 7}});
    ASSERT_TRUE(s.GameOver);
    flow.RunMenuCommand(mnuToolsUndo);  // disabled after the game: nothing
    flow.mnuToolsUndo_Click();          // even when run directly
    EXPECT_EQ(Stones(), 9);
    EXPECT_TRUE(s.GameOver);

    Mode(mnuOptionsModeUserUser);
    Put({{7, 7}, {7, 8}});
    flow.cmdPlayer1Draw_Click();  // both agree
    ASSERT_TRUE(s.GameOver);
    flow.mnuToolsUndo_Click();
    EXPECT_TRUE(s.GameOver) << "a drawn game stays over";
    EXPECT_EQ(Stones(), 2);
}

TEST_F(Commands, UndoAfterLoadDefaultLeavesTheEndedGameAlone) {
    Start();
    Mode(mnuOptionsModeUserUser);
    Put({{7, 7}, {7, 8}, {7, 9}});
    flow.Form_KeyDown(Key::Escape, 0);
    flow.RunMenuCommand(mnuOptionLoadDefault);
    ASSERT_TRUE(form[mnuToolsUndo].Enabled) << "the defaults allow Undo";
    flow.RunMenuCommand(mnuToolsUndo);  // Ctrl+U
    EXPECT_EQ(Stones(), 3);
    EXPECT_TRUE(s.GameOver);
    EXPECT_TRUE(form[imgGameOver].Visible);
    EXPECT_TRUE(form[mnuGameNewGame].Enabled);
    Click(5, 5);
    flow.Form_KeyDown(Key::Escape, 0);
    EXPECT_EQ(Stones(), 3);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(s.UserLossesVsPc, 0);
    EXPECT_FALSE(std::filesystem::exists(flow.RecordPath()));
}

TEST_F(Commands, HintBlinksTheUsersColourAndChangesNothing) {
    Start();
    Mode(mnuOptionsModePCUser);
    const BoardGrid before = s.Board;
    std::vector<Stone> seen;
    for (int t : {100, 300, 500}) {
        clock.At(clock.nowMs + t, [&] { seen.push_back(form.points[s.HintX * 15 + s.HintY]); });
    }
    flow.RunMenuCommand(mnuToolsHint);
    seen.push_back(form.points[s.HintX * 15 + s.HintY]);
    EXPECT_EQ(seen, (std::vector<Stone>{White, Empty, White, Empty}));
    EXPECT_EQ(clock.sleeps, (std::vector<int>{200, 200, 200}));
    EXPECT_EQ(s.Board, before);
    EXPECT_EQ(Stones(), 1);
    EXPECT_FALSE(s.HintBusy);
    EXPECT_TRUE(form[mnuToolsSwapSides].Enabled);
    Click(3, 3);
    EXPECT_FALSE(form[mnuToolsSwapSides].Enabled) << "until the computer's next stone";
}

TEST_F(Commands, AHintWithNowhereToPlayTouchesNoStone) {
    Start();
    Mode(mnuOptionsModeUserPC);
    for (int x = 0; x < 15; ++x) {
        for (int y = 0; y < 15; ++y)
            s.Board[x][y] = (x + y) % 2 ? White : Black;
    }
    const BoardGrid full = s.Board;
    flow.RunMenuCommand(mnuToolsHint);
    EXPECT_EQ(s.Board, full);
    EXPECT_FALSE(s.HintBusy);
}

// The user who plays rather than wait for the hint to finish: the hint ends, the stone is
// played and answered.
TEST_F(Commands, AStonePlayedDuringAHintEndsItAndIsPlayed) {
    Start();
    Mode(mnuOptionsModeUserPC);
    clock.After(250, [&] {
        Click(2, 2);
        Click(3, 3);  // the first stone counts
    });
    flow.RunMenuCommand(mnuToolsHint);  // the centre blinks
    EXPECT_FALSE(s.HintBusy);
    ASSERT_EQ(Stones(), 2);
    EXPECT_EQ(s.Moves[0].X, 2);
    EXPECT_EQ(s.Moves[0].Y, 2);
    EXPECT_EQ(s.Moves[0].Side, Black);
    EXPECT_EQ(s.Moves[1].Side, White) << "and answered";
    EXPECT_EQ(s.Board[3][3], Empty);
    EXPECT_EQ(clock.sleeps, (std::vector<int>{200, 200, 300, 300}))
        << "the blink ended at its next step, then the computer's stone blinked";
    EXPECT_EQ(form.points[7 * 15 + 7], s.Board[7][7]) << "the hint's picture is gone";
    EXPECT_EQ(s.SideToMove, Black);

    // A stone whose position no longer stands once the hint is over is not played.
    clock.After(250, [&] {
        Click(4, 4);
        flow.RunMenuCommand(mnuToolsUndo);
    });
    flow.RunMenuCommand(mnuToolsHint);
    EXPECT_EQ(Stones(), 0);
    EXPECT_EQ(s.Board[4][4], Empty);
}

TEST_F(Commands, SwitchSidesAfterAHintMakesTheComputerPlayAtOnce) {
    Start();
    Mode(mnuOptionsModeUserPC);
    flow.RunMenuCommand(mnuToolsHint);
    dialogs.answers = {Answer::No};
    flow.RunMenuCommand(mnuToolsSwapSides);
    EXPECT_EQ(LastBox().text, "You are going to swap side, are you sure?");
    EXPECT_EQ(LastBox().title, "Swap Sides");
    EXPECT_EQ(Stones(), 0);

    flow.RunMenuCommand(mnuToolsSwapSides);
    EXPECT_EQ(Stones(), 1);
    EXPECT_EQ(s.Moves[0].Side, Black) << "the computer took Black and played";
    EXPECT_EQ(s.PcSide, Black);
    EXPECT_EQ(s.Player1.Side, White);
    EXPECT_EQ(form[imgSidePlayer1].Picture, Picture::SideWhite);
    EXPECT_TRUE(s.SidesSwapped);
    EXPECT_FALSE(form[mnuToolsSwapSides].Enabled);
}

TEST_F(Commands, TheComputersStoneOnTheHintedPointStaysWhenSidesAreSwitchedDuringTheHint) {
    Start();
    Mode(mnuOptionsModeUserPC);
    // The hint shows the centre; Switch Sides, enabled by the hint, is chosen while it blinks
    // and the computer plays at the centre too.
    clock.After(250, [&] { flow.RunMenuCommand(mnuToolsSwapSides); });
    flow.RunMenuCommand(mnuToolsHint);
    ASSERT_EQ(Stones(), 1);
    EXPECT_EQ(s.Moves[0].X, 7);
    EXPECT_EQ(s.Moves[0].Y, 7);
    EXPECT_EQ(s.Board[7][7], Black) << "the hint's end does not take the stone off the board";
    EXPECT_EQ(form.points[7 * 15 + 7], Black) << "nor out of the board's picture";
    EXPECT_FALSE(s.HintBusy);
    Click(7, 7);
    EXPECT_EQ(Stones(), 1) << "no second stone on the point";
}

TEST_F(Commands, OnAnEmptyBoardTheHintAndTheComputersStoneAreAtTheCentre) {
    for (std::uint64_t seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        random = SeededRandom{seed};
        Start();
        Mode(mnuOptionsModeUserPC);
        flow.RunMenuCommand(mnuToolsHint);
        EXPECT_EQ(s.HintX, 7);
        EXPECT_EQ(s.HintY, 7);
        EXPECT_EQ(Stones(), 0);

        flow.RunMenuCommand(mnuToolsSwapSides);  // Yes: the computer takes Black
        ASSERT_EQ(s.MoveTop, 0);
        EXPECT_EQ(s.Moves[0].X, 7);
        EXPECT_EQ(s.Moves[0].Y, 7);
        EXPECT_EQ(s.Moves[0].Side, Black);
        flow.EndGame();
    }
}

TEST_F(Commands, SwapBeforeTheFirstStoneExchangesColours) {
    Start();
    Mode(mnuOptionsModeUserUser);
    const Stone first = s.Player1.Side;
    flow.cmdSwapSide_Click();
    EXPECT_EQ(s.Player1.Side, -first);
    EXPECT_EQ(s.Player2.Side, first);
    Click(7, 7);
    flow.cmdSwapSide_Click();
    EXPECT_EQ(s.Player1.Side, -first) << "no swap once Black has played";
}

struct DrawOfferCase {
    const char* name;
    bool userHasAFour;  // else the computer has one
    bool accepted;
    const char* title;
    const char* text;
};

void PrintTo(const DrawOfferCase& c, std::ostream* os) {
    *os << c.name;
}

// The computer's answer follows the scores alone; its tie-breaks are scripted all the same so
// that nothing here depends on chance.
class DrawOffer : public Commands, public ::testing::WithParamInterface<DrawOfferCase> {
  protected:
    testing::ScriptedRandom scripted{{}, 0};
    MainForm scriptedFlow{s, form, MakePorts(scripted), dir.path()};
};

TEST_P(DrawOffer, TheComputerAnswersWithItsCountsRecordAndMessage) {
    const DrawOfferCase& c = GetParam();
    scriptedFlow.Form_Load();
    scriptedFlow.RunMenuCommand(mnuOptionsModeUserPC);
    if (c.userHasAFour) {
        Lay(Black, {{7, 3}, {7, 4}, {7, 5}, {7, 6}});
        Lay(White, {{0, 0}, {0, 3}, {0, 6}, {0, 9}});
    } else {
        Lay(Black, {{14, 0}, {14, 3}, {14, 6}, {14, 9}});
        Lay(White, {{0, 0}, {0, 1}, {0, 2}, {0, 3}});
    }
    scriptedFlow.cmdPlayer1Draw_Click();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(LastBox().title, c.title);
    EXPECT_EQ(LastBox().text, c.text);
    EXPECT_EQ(LastBox().buttons, Buttons::Ok);
    EXPECT_EQ(s.GameOver, c.accepted);
    EXPECT_EQ(Stones(), 8) << "no stone either way";
    const int draws = c.accepted ? 1 : 0;
    EXPECT_EQ(s.Player1.Draws, draws);
    EXPECT_EQ(s.Player2.Draws, draws);
    EXPECT_EQ(s.UserDrawsVsPc, draws);
    EXPECT_EQ(form[lbDrawCountPlayer1].Caption, "Draw: " + std::to_string(draws));
    Record record;
    EXPECT_EQ(ReadRecordFile(flow.RecordPath(), record),
              c.accepted ? RecordRead::Ok : RecordRead::Missing);
    EXPECT_EQ(record.draws, draws);
    EXPECT_GT(scripted.belowCalls, 0) << "the search drew its tie-breaks from the script";
}

INSTANTIATE_TEST_SUITE_P(BothAnswers, DrawOffer,
                         ::testing::Values(DrawOfferCase{"AcceptedFacingAFour", true, true,
                                                         "Accepted", "Draw request accepted"},
                                           DrawOfferCase{"RefusedWhenWinning", false, false,
                                                         "Refuse", "Draw request refused!"}),
                         [](const ::testing::TestParamInfo<DrawOfferCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(Commands, ExitAsksTheWindowToClose) {
    Start();
    EXPECT_TRUE(flow.RunMenuCommand(mnuGameExit));
    EXPECT_EQ(window.closeRequests, 1);
    EXPECT_TRUE(dialogs.shown.empty()) << "the window's close asks the questions";
}

TEST_F(Commands, TwoPeopleAgreeOnADrawOrNot) {
    Start();
    Mode(mnuOptionsModeUserUser);
    Click(7, 7);
    dialogs.answers = {Answer::No};
    flow.cmdPlayer2Draw_Click();
    EXPECT_EQ(LastBox().text, "Do both of you agree with a DRAW?");
    EXPECT_EQ(LastBox().title, "Draw");
    EXPECT_FALSE(s.GameOver);
    flow.cmdPlayer2Draw_Click();
    EXPECT_TRUE(s.GameOver);
    EXPECT_EQ(s.Player1.Draws, 1);
    EXPECT_EQ(s.Player2.Draws, 1);
    EXPECT_EQ(s.UserDrawsVsPc, 0);
}

TEST_F(Commands, GivingUpAgainstThePcIsALossWithoutAWinnerBox) {
    Start();
    Mode(mnuOptionsModePCUser);
    dialogs.answers = {Answer::No};
    flow.Form_KeyDown(Key::Escape, 0);
    EXPECT_EQ(
        LastBox().text,
        "You are going to give up the game, you'll be counted as losing the game, are you sure?");
    EXPECT_FALSE(s.GameOver);
    flow.Form_KeyDown(Key::G, 1);
    EXPECT_TRUE(s.GameOver);
    EXPECT_EQ(s.Winner, Black);
    EXPECT_EQ(s.UserLossesVsPc, 1);
    EXPECT_EQ(s.Player1.Losses, 1);
    EXPECT_EQ(s.Player2.Wins, 1);
    EXPECT_EQ(dialogs.shown.size(), 2u) << "no winner message";
    Record record;
    ASSERT_EQ(ReadRecordFile(flow.RecordPath(), record), RecordRead::Ok);
    EXPECT_EQ(record.losses, 1);
}

TEST_F(Commands, PanelTwoGivesUpOnlyBetweenPeople) {
    Start();
    Mode(mnuOptionsModeUserPC);
    flow.cmdPlayer2Giveup_Click();
    EXPECT_TRUE(dialogs.shown.empty());
    flow.EndGame();
    Mode(mnuOptionsModeUserUser);
    flow.cmdPlayer2Giveup_Click();
    EXPECT_TRUE(s.GameOver);
    EXPECT_EQ(s.Player2.Losses, 1);
    EXPECT_EQ(s.Player1.Wins, 1);
    EXPECT_EQ(form[lbWinCountPlayer1].Caption, "Win:  1");
    EXPECT_EQ(form[lbLoseCountPlayer2].Caption, "Lost: 1");
}

TEST_F(Commands, ModeCommandsSetTheirSettingsAndKeepOrClearScores) {
    struct Case {
        Control item;
        std::int16_t mode;
        bool pcOpponent;
        int undoLimit, hint;
        bool undo, hintItem, panel1, panel2;
    };
    for (const Case& c : {
             Case{mnuOptionsModePCUser, GameMode::PcVsUser, true, 5, 1, true, true, true, false},
             Case{mnuOptionsModeUserPC, GameMode::UserVsPc, true, 5, 1, true, true, true, false},
             Case{mnuOptionsModeUserUser, GameMode::UserVsUser, false, 10000, 0, true, false, true,
                  true},
         }) {
        GameState fresh;
        s = fresh;
        Start();
        Mode(c.item);
        EXPECT_EQ(s.Settings.Mode, c.mode);
        EXPECT_EQ(s.Settings.PcOpponent, c.pcOpponent);
        EXPECT_EQ(s.Settings.UndoLimit, c.undoLimit);
        EXPECT_EQ(s.Settings.HintAllowed, c.hint);
        EXPECT_EQ(form[mnuToolsUndo].Enabled, c.undo);
        EXPECT_EQ(form[mnuToolsHint].Enabled, c.hintItem);
        EXPECT_EQ(form[cmdPlayer1Giveup].Enabled, c.panel1);
        EXPECT_EQ(form[cmdPlayer2Draw].Enabled, c.panel2);
        EXPECT_TRUE(form[c.item].Checked);
    }

    // Scores: PC-USER to USER-PC keeps them, to USER-USER clears them, twice keeps them, and
    // the demonstration never clears them.
    auto scoreOnePoint = [&] {
        CountOne(s.Player1.Wins);
        flow.EndGame();
    };
    flow.EndGame();
    Mode(mnuOptionsModePCUser);
    scoreOnePoint();
    Mode(mnuOptionsModeUserPC);
    EXPECT_EQ(s.Player1.Wins, 1);
    flow.EndGame();
    Mode(mnuOptionsModeUserUser);
    EXPECT_EQ(s.Player1.Wins, 0);
    scoreOnePoint();
    Mode(mnuOptionsModeUserUser);
    EXPECT_EQ(s.Player1.Wins, 1);
    flow.EndGame();
    Mode(mnuOptionsModePCPC);
    EXPECT_EQ(s.Player1.Wins, 1);
}

TEST_F(Commands, TheMenusFollowTheGame) {
    Start();
    const Control group[] = {
        mnuChallengeLevel,         mnuLevelChallenge,        mnuGameNewGame,
        mnuOptionsModePCUser,      mnuOptionsModeUserPC,     mnuOptionsModePCPC,
        mnuOptionsModeUserUser,    mnuOptionsModeStartEmail, mnuOptionsModeLoadEmail,
        mnuGameLoadPosition,       mnuGameReplayGame,        mnuOptionsRuleNoRules,
        mnuOptionsRuleDisable3344, mnuOptionLoadDefault,     mnuLevel};
    auto expectIdle = [&](bool idle) {
        for (Control c : group)
            EXPECT_EQ(form[c].Enabled, idle) << ControlName(c);
        EXPECT_EQ(form[mnuGameSavePosition].Enabled, !idle);
        EXPECT_TRUE(form[mnuOptions].Enabled);
        for (Control c : {mnuGameSaveGame, mnuGameExit, mnuOptionsRuleRemind, mnuOptionsSound,
                          mnuOptionRemember, mnuToolsStatistics, mnuHelpAbout}) {
            EXPECT_TRUE(form[c].Enabled) << ControlName(c);
        }
    };
    expectIdle(true);
    Mode(mnuOptionsModeUserPC);
    expectIdle(false);
    EXPECT_TRUE(form[mnuToolsUndo].Enabled);
    EXPECT_TRUE(form[mnuToolsHint].Enabled);
    flow.Form_KeyDown(Key::F3, 0);
    flow.RunMenuCommand(mnuGameNewGame);
    EXPECT_EQ(s.Settings.Mode, GameMode::UserVsPc) << "no new game while one runs";
    flow.EndGame();
    expectIdle(true);
    EXPECT_FALSE(form[mnuToolsUndo].Enabled);
    EXPECT_FALSE(form[mnuToolsHint].Enabled);
    EXPECT_TRUE(form[mnuOptionsModeUserPC].Checked);
    flow.Form_KeyDown(Key::F2, 0);
    EXPECT_FALSE(s.GameOver) << "New Game repeats the ticked mode";
    EXPECT_EQ(s.Settings.Mode, GameMode::UserVsPc);
}

TEST_F(Commands, NewGameWithoutATickedModePlaysPcAgainstUser) {
    testing::WriteBytes(flow.OptionsPath(), "Mode=3\r\nRule=2\r\n");
    Start();
    EXPECT_FALSE(form[mnuOptionsModePCUser].Checked);
    EXPECT_EQ(s.Settings.Rule, 0) << "a rule other than 0, 1 or 3 becomes the free rule";
    EXPECT_TRUE(form[mnuOptionsRuleNoRules].Checked);
    flow.RunMenuCommand(mnuGameNewGame);
    EXPECT_EQ(s.Settings.Mode, GameMode::PcVsUser);
}

TEST_F(Commands, RuleAndToggleCommandsSaveWhenRemembered) {
    Start();
    flow.RunMenuCommand(mnuOptionsRuleDisable3344);
    EXPECT_TRUE(form[mnuOptionsRuleDisable3344].Checked);
    EXPECT_FALSE(form[mnuOptionsRuleNoRules].Checked);
    EXPECT_NE(form[lbStatus3].Caption.find("RULE: Advanced "), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(flow.OptionsPath()));

    flow.RunMenuCommand(mnuOptionRemember);
    EXPECT_TRUE(form[mnuOptionRemember].Checked);
    ASSERT_TRUE(std::filesystem::exists(flow.OptionsPath()));
    flow.RunMenuCommand(mnuOptionsSound);
    SettingsRecord read;
    std::int16_t reminder = 1;
    ASSERT_EQ(ReadOptionsFile(flow.OptionsPath(), read, reminder), OptionsRead::Ok);
    EXPECT_EQ(read.Rule, 1);
    EXPECT_EQ(read.Sound, 0);

    flow.RunMenuCommand(mnuOptionRemember);
    EXPECT_FALSE(std::filesystem::exists(flow.OptionsPath()));
    flow.RunMenuCommand(mnuOptionRemember);
    flow.RunMenuCommand(mnuOptionRemember);
    EXPECT_FALSE(std::filesystem::exists(flow.OptionsPath())) << "on and off again leaves no file";
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(Commands, LoadDefaultRestoresTheDefaults) {
    Start();
    flow.RunMenuCommand(mnuOptionsRuleDisable3344);
    flow.RunMenuCommand(mnuOptionsRuleRemind);
    flow.RunMenuCommand(mnuOptionLoadDefault);
    EXPECT_EQ(s.Settings, s.DefaultSettings);
    EXPECT_FALSE(std::filesystem::exists(flow.OptionsPath())) << "not remembered: no file";
    EXPECT_TRUE(form[mnuOptionsRuleNoRules].Checked);
    EXPECT_TRUE(form[mnuOptionsRuleRemind].Checked);
    EXPECT_TRUE(form[mnuToolsUndo].Enabled);
    EXPECT_TRUE(form[mnuToolsHint].Enabled);

    flow.RunMenuCommand(mnuOptionRemember);
    flow.RunMenuCommand(mnuOptionsRuleDisable3344);
    flow.RunMenuCommand(mnuOptionLoadDefault);
    EXPECT_EQ(testing::ReadBytes(flow.OptionsPath()),
              "Mode=0\r\nRule=0\r\nRemind=1\r\nSound=1\r\nMusic=0\r\nEmailReminder=1\r\n");
}

TEST_F(Commands, LevelsUpToTheUsersLevel) {
    StartAtLevel(3);
    for (int level = 1; level <= 10; ++level) {
        EXPECT_EQ(form[static_cast<Control>(mnuLevel1 + level - 1)].Enabled, level <= 3) << level;
    }
    flow.RunMenuCommand(mnuLevel2);
    EXPECT_EQ(s.PcLevel, 2);
    EXPECT_EQ(s.Settings.LevelWeight, 0.9f);
    EXPECT_TRUE(form[mnuLevel2].Checked);
    EXPECT_FALSE(form[mnuLevel3].Checked);
    EXPECT_EQ(s.Patterns[2][PatternColumn(Black)].Text, "1 111 1") << "level 2's patterns";
    EXPECT_NE(form[lbStatus3].Caption.find("LEVEL: User-3 PC-2"), std::string::npos);

    flow.mnuLevel_Click(5);  // reached only if the disabled item were used
    EXPECT_EQ(LastBox().text,
              "You level is 3, so you can't play with PC on this level yet. \r\nYou need to do the "
              "challenge to get to this level. ");
    EXPECT_EQ(LastBox().title, DefaultTitle);
    EXPECT_EQ(s.PcLevel, 2);

    Mode(mnuOptionsModePCUser);
    EXPECT_EQ(s.Player2.Name, "PC2");
}

TEST_F(Commands, Level10FromTheMenuWeighs12) {
    StartAtLevel(10);
    EXPECT_EQ(s.Settings.LevelWeight, 1.1f) << "as set at start-up";
    flow.RunMenuCommand(mnuLevel10);
    EXPECT_EQ(s.Settings.LevelWeight, 1.2f);
}

TEST_F(Commands, StatusLinesDescribeTheGame) {
    StartAtLevel(2);
    s.UserLevel = 2;
    Mode(mnuOptionsModePCUser);
    s.PcLevel = 3;
    flow.EndGame();
    Mode(mnuOptionsModePCUser);
    EXPECT_EQ(form[lbStatus].Caption, "Practise: PC3(Black) vs User(White)");
    EXPECT_EQ(form[lbStatus2].Caption, "Free Rule   User Level:2   PC Level:3");
    EXPECT_EQ(form[lbNamePlayer1].Caption, "User");
    EXPECT_EQ(form[imgSidePlayer1].Picture, Picture::SideWhite);
    flow.EndGame();
    flow.RunMenuCommand(mnuOptionsRuleDisable3344);
    Mode(mnuOptionsModeUserUser);
    EXPECT_EQ(form[lbStatus2].Caption, "Advanced Rule");
}

TEST_F(Commands, ArrowKeysMoveTheMarkerWithinTheBoard) {
    Start();
    Mode(mnuOptionsModeUserUser);
    for (int i = 0; i < 9; ++i)
        flow.Form_KeyDown(Key::Up, 0);
    EXPECT_EQ(s.MarkedPoint, 7) << "stopped at the top row";
    for (int i = 0; i < 9; ++i)
        flow.Form_KeyDown(Key::Right, 0);
    EXPECT_EQ(s.MarkedPoint, 14);
    flow.Form_KeyDown(Key::Down, 0);
    flow.Form_KeyDown(Key::Left, 0);
    EXPECT_EQ(s.MarkedPoint, 28);
    flow.Form_KeyDown(Key::Enter, 0);
    EXPECT_EQ(s.Board[1][13], Black);
}

TEST_F(Commands, KeysDoNothingWhenNoGameRuns) {
    Start();
    for (int key : {Key::Up, Key::Enter, Key::Escape})
        flow.Form_KeyDown(key, 0);
    flow.imgPosNow_Click();
    EXPECT_EQ(Stones(), 0);
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(Commands, EscapeEndsAGameBetweenPeopleWithoutCounting) {
    Start();
    Mode(mnuOptionsModeUserUser);
    Click(7, 7);
    flow.Form_KeyDown(Key::Escape, 0);
    EXPECT_TRUE(s.GameOver);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(s.Player1.Losses + s.Player2.Losses + s.Player1.Draws, 0);
}

TEST_F(Commands, ShiftUUndoesAgainstThePc) {
    Start();
    Mode(mnuOptionsModeUserPC);
    Click(7, 7);
    flow.Form_KeyDown(Key::U, 1);
    EXPECT_EQ(Stones(), 0);
    flow.Form_KeyDown(Key::D, 0);  // no modifier: nothing
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(Commands, TheMenuTableHoldsEveryItemInDisplayOrderWithItsTickAndShortcut) {
    Start();
    int next = mnuGame;
    for (const MenuEntry& e : MenuEntries()) {
        EXPECT_EQ(e.item, next++) << ControlName(e.item);
        EXPECT_EQ(form[e.item].Caption, e.caption);
    }
    EXPECT_EQ(next, mnuHelpAbout + 1);

    const std::set<Control> ticked = {mnuOptionsModePCUser,
                                      mnuOptionsModeUserPC,
                                      mnuOptionsModeUserUser,
                                      mnuOptionsModePCPC,
                                      mnuChallengeLevel,
                                      mnuOptionsRuleNoRules,
                                      mnuOptionsRuleDisable3344,
                                      mnuOptionsRuleRenju,
                                      mnuOpeningNone,
                                      mnuOpeningRif,
                                      mnuOpeningSoosorv,
                                      mnuOpeningTaraguchi,
                                      mnuOpeningSwap,
                                      mnuOpeningSwap2,
                                      mnuOptionsRuleRemind,
                                      mnuOptionsSound,
                                      mnuOptionsShowForbidden,
                                      mnuOptionsMoveNumbers,
                                      mnuOptionsThink1,
                                      mnuOptionsThink3,
                                      mnuOptionsThink10,
                                      mnuOptionRemember,
                                      mnuLevel1,
                                      mnuLevel2,
                                      mnuLevel3,
                                      mnuLevel4,
                                      mnuLevel5,
                                      mnuLevel6,
                                      mnuLevel7,
                                      mnuLevel8,
                                      mnuLevel9,
                                      mnuLevel10,
                                      mnuLevelMaster,
                                      mnuLevelEngine};
    for (int c = 0; c < ControlCount; ++c) {
        const auto control = static_cast<Control>(c);
        EXPECT_EQ(IsCheckable(control), ticked.count(control) == 1) << ControlName(control);
    }

    const Control byKey[] = {mnuOptionsModePCUser,     mnuOptionsModeUserPC,
                             mnuOptionsModeUserUser,   mnuOptionsModePCPC,
                             mnuOptionsModeStartEmail, mnuOptionsModeLoadEmail,
                             mnuChallengeLevel};
    const std::string_view keys[] = {"F3", "F4", "F5", "F6", "F7", "F8", "F9"};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(ItemWithShortcut(keys[i]), byKey[i]) << keys[i];
    EXPECT_EQ(ItemWithShortcut("F2"), mnuGameNewGame);
    EXPECT_EQ(ItemWithShortcut(""), ControlCount);

    // Menus, the submenu and separators run nothing.
    for (Control c : {mnuGame, mnuOptionsOpening, mnuToolsCross1, mnuHelp})
        EXPECT_FALSE(flow.RunMenuCommand(c)) << ControlName(c);
}

}  // namespace
}  // namespace stonemark
