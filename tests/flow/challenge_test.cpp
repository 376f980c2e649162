// Challenge series played whole against the real computer: promotion, lost series, giving up,
// the window's state during a series, the settings brought back, the record file written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_ports.h"
#include "files/record_file.h"
#include "flow/main_form.h"
#include "game/rules/random.h"
#include "support/scripted_random.h"
#include "support/temp_dir.h"

namespace stonemark {
namespace {

using testing::ScriptedRandom;
using testing::TempDir;

constexpr const char* kSorry = "Sorry you lose the challenge. Keep trying.";
constexpr const char* kAlsoGiveUp = "Do you also want to give up the challenge?";
constexpr const char* kGiveUpGame =
    "You are going to give up the game, you'll be counted as losing the game, are you sure?";

Control LevelItem(int level) {
    return static_cast<Control>(mnuLevel1 + level - 1);
}

// How the user's game of a series ends.
enum class Outcome { Win, Loss, Draw };

class Ladder : public ::testing::Test, protected testing::FakePorts {
  protected:
    // Starts the program with a record file holding `level` and the three counts.
    void StartAt(int level, Record counts = {}) {
        counts.level = static_cast<std::int16_t>(level);
        SeededRandom filler(7);
        ASSERT_TRUE(WriteRecordFile(flow.RecordPath(), counts, filler));
        flow.Form_Load();
        ASSERT_EQ(s.UserLevel, level);
        dialogs.shown.clear();
    }

    void Click(int x, int y) { flow.picArray_MouseDown(x * 15 + y, LeftButton); }

    // The user completes a five prepared on the top row.
    void Win() {
        for (int y = 0; y < 4; ++y)
            s.Board[0][y] = s.UserSide;
        Click(0, 4);
    }
    // The computer completes a five prepared on the bottom row after the user's next stone.
    void Lose() {
        for (int y = 0; y < 4; ++y)
            s.Board[14][y] = s.PcSide;
        Click(10, 10);
    }
    // A draw request, which a series grants at once.
    void Draw() { flow.Form_KeyDown(Key::D, 1); }

    void Play(Outcome outcome) {
        switch (outcome) {
            case Outcome::Win:
                Win();
                break;
            case Outcome::Loss:
                Lose();
                break;
            case Outcome::Draw:
                Draw();
                break;
        }
    }

    Record ReadRecord() {
        Record r;
        EXPECT_EQ(ReadRecordFile(flow.RecordPath(), r), RecordRead::Ok);
        return r;
    }

    bool Shown(const std::string& text) const {
        for (const auto& box : dialogs.shown)
            if (box.text == text) return true;
        return false;
    }

    TempDir dir;
    GameState s;
    FormModel form;
    ScriptedRandom random;  // the computer's tie-breaks and the record's filler always take 0
    MainForm flow{s, form, MakePorts(random), dir.path()};
};

TEST_F(Ladder, StartingASeriesSetsUpItsFirstGame) {
    StartAt(1);
    flow.Form_KeyDown(Key::F9, 0);

    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].title, "Tasks");
    EXPECT_EQ(dialogs.shown[0].text,
              "You'll play 3 games with PC.\r\nYou need to win 2 of them.\r\nFree Rules will "
              "apply.");
    EXPECT_EQ(dialogs.shown[0].buttons, Buttons::Ok);

    EXPECT_TRUE(s.Challenging);
    EXPECT_EQ(flow.Ladder().ChallengeLevel(), 2);
    EXPECT_EQ(flow.Ladder().SavedPcLevel(), 1);
    EXPECT_EQ(s.PcLevel, 2);
    EXPECT_TRUE(form[mnuLevel1].Checked) << "the level items are not re-ticked";
    EXPECT_FALSE(s.GameOver);
    EXPECT_EQ(s.Settings.Mode, GameMode::UserVsPc);
    EXPECT_EQ(s.UserSide, Black);
    EXPECT_EQ(s.Settings.Rule, 0);
    EXPECT_EQ(s.Settings.HintAllowed, 0);
    EXPECT_EQ(s.Settings.UndoLimit, 0);
    EXPECT_EQ(s.Settings.Remind, 1);
    EXPECT_TRUE(s.Settings.PcOpponent);
    EXPECT_FLOAT_EQ(s.Settings.LevelWeight, 0.9f);
    EXPECT_EQ(form[lbStatus].Caption, "Challenge: PC2(White) vs User(Black)");

    EXPECT_TRUE(form[mnuChallengeLevel].Checked);
    for (Control c : {mnuOptions, mnuLevel, mnuChallengeLevel, mnuLevelChallenge, mnuGameNewGame,
                      mnuOptionsModePCUser, mnuToolsUndo, mnuToolsHint, cmdPlayer1Undo,
                      cmdPlayer2Undo, cmdPlayer2Giveup, cmdPlayer2Draw}) {
        EXPECT_FALSE(form[c].Enabled) << ControlName(c);
    }
    for (Control c :
         {cmdPlayer1Giveup, cmdPlayer1Draw, mnuGameSavePosition, mnuToolsStatistics, mnuGameExit}) {
        EXPECT_TRUE(form[c].Enabled) << ControlName(c);
    }
}

// Whole series against the computer, game by game.
TEST_F(Ladder, SeriesAreWonOrLostAsSoonAsTheOutcomeIsCertain) {
    const struct Case {
        const char* name;
        int userLevel;
        std::vector<Outcome> games;
        std::vector<Stone> userSides;  // the user's colour in each game
        int rule;
        bool won;
    } cases[] = {
        {"two wins for level 2", 1, {Outcome::Win, Outcome::Win}, {Black, White}, 0, true},
        {"a loss and a draw", 1, {Outcome::Loss, Outcome::Draw}, {Black, White}, 0, false},
        {"two draws", 1, {Outcome::Draw, Outcome::Draw}, {Black, White}, 0, false},
        {"on after a single draw",
         1,
         {Outcome::Draw, Outcome::Win, Outcome::Win},
         {Black, White, Black},
         0,
         true},
        {"level 4 opens White",
         3,
         {Outcome::Win, Outcome::Loss, Outcome::Win},
         {White, Black, White},
         0,
         true},
        {"level 5 wants every game", 4, {Outcome::Win, Outcome::Draw}, {White, Black}, 0, false},
        {"level 5 won",
         4,
         {Outcome::Win, Outcome::Win, Outcome::Win},
         {White, Black, White},
         0,
         true},
        {"level 7 under the advanced rule",
         6,
         {Outcome::Loss, Outcome::Win, Outcome::Loss, Outcome::Loss},
         {Black, White, Black, White},
         1,
         false},
        {"level 10 lost at once", 9, {Outcome::Loss}, {White}, 1, false},
        {"level 10 won",
         9,
         {Outcome::Win, Outcome::Win, Outcome::Win, Outcome::Win, Outcome::Win},
         {White, Black, White, Black, White},
         1,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s = GameState{};
        form = FormModel{};
        dialogs.shown.clear();
        StartAt(c.userLevel, {0, 4, 5, 6});
        const SettingsRecord before = s.Settings;

        flow.RunMenuCommand(mnuChallengeLevel);
        for (std::size_t game = 0; game < c.games.size(); ++game) {
            SCOPED_TRACE("game " + std::to_string(game + 1));
            ASSERT_TRUE(s.Challenging) << "the series ended too early";
            ASSERT_FALSE(s.GameOver);
            EXPECT_EQ(s.UserSide, c.userSides[game]);
            EXPECT_EQ(s.Player1.Side, c.userSides[game]);
            EXPECT_EQ(s.SideToMove, s.UserSide) << "every game of a series waits for the user";
            EXPECT_EQ(s.Settings.Rule, c.rule);
            EXPECT_EQ(s.PcLevel, c.userLevel + 1);
            EXPECT_EQ(s.Player2.Name, "PC" + std::to_string(c.userLevel + 1));
            Play(c.games[game]);
        }
        EXPECT_FALSE(s.Challenging) << "the series has been decided";

        int wins = 0, draws = 0, losses = 0;
        for (Outcome o : c.games) {
            wins += o == Outcome::Win;
            draws += o == Outcome::Draw;
            losses += o == Outcome::Loss;
        }
        const int level = c.won ? c.userLevel + 1 : c.userLevel;
        EXPECT_EQ(s.UserLevel, level);
        EXPECT_EQ(s.PcLevel, level) << "promoted to the new level, or back to the level before";
        EXPECT_TRUE(form[LevelItem(level)].Checked);
        EXPECT_TRUE(form[LevelItem(level)].Enabled);
        const Record r = ReadRecord();
        EXPECT_EQ(r.level, level);
        EXPECT_EQ(r.wins, 4 + wins);
        EXPECT_EQ(r.draws, 5 + draws);
        EXPECT_EQ(r.losses, 6 + losses);

        const std::string congratulation =
            "Congratulations, you've won the challenge and been promoted to level " +
            std::to_string(c.userLevel + 1) + "!";
        EXPECT_EQ(Shown(congratulation), c.won);
        EXPECT_EQ(Shown(kSorry), !c.won);
        const MessageBox& last = dialogs.shown.back();
        EXPECT_EQ(last.title, c.won ? "Congratulations" : "Sorry");

        EXPECT_EQ(s.Settings, before) << "the user's own settings are back";
        EXPECT_EQ(s.Player1.Wins + s.Player1.Draws + s.Player1.Losses, 0);
        EXPECT_TRUE(s.GameOver);
        EXPECT_FALSE(form[mnuChallengeLevel].Checked);
        for (Control item :
             {mnuChallengeLevel, mnuGameNewGame, mnuOptions, mnuLevel, mnuOptionsModeUserPC}) {
            EXPECT_TRUE(form[item].Enabled) << ControlName(item);
        }
        for (Control item :
             {cmdPlayer1Giveup, cmdPlayer1Draw, mnuToolsUndo, mnuToolsHint, mnuGameSavePosition}) {
            EXPECT_FALSE(form[item].Enabled) << ControlName(item);
        }
        EXPECT_TRUE(form[lbStatus3].Enabled);
        EXPECT_FALSE(form[lbStatus].Enabled);
        EXPECT_EQ(form[lbStatus3].Caption,
                  "Current Settings:    MODE: PC vs USER    RULE: Free     LEVEL: User-" +
                      std::to_string(level) + " PC-" + std::to_string(level));
    }
}

TEST_F(Ladder, AtTheTopLevelTheUserIsAskedFirst) {
    StartAt(10);
    dialogs.answers = {Answer::No};
    flow.Form_KeyDown(Key::F9, 0);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].title, DefaultTitle);
    EXPECT_EQ(dialogs.shown[0].text,
              "You're already in the top level, do you still want to challenge PC?");
    EXPECT_FALSE(s.Challenging);
    EXPECT_TRUE(s.GameOver);

    flow.RunMenuCommand(mnuLevel1);  // the computer at level 1 before the series
    flow.RunMenuCommand(mnuLevelChallenge);
    ASSERT_TRUE(s.Challenging);
    EXPECT_EQ(flow.Ladder().ChallengeLevel(), 10);
    EXPECT_EQ(s.Settings.Mode, GameMode::PcVsUser) << "the user plays White first";
    EXPECT_EQ(s.Settings.Rule, 1);
    EXPECT_EQ(dialogs.shown.back().text,
              "You'll play 5 games with PC.\r\nYou need to win all 5 of them.\r\nAdvanced Rules "
              "will apply.");
    for (int game = 0; game < 5; ++game)
        Win();
    EXPECT_FALSE(s.Challenging);
    EXPECT_EQ(dialogs.shown.back().text,
              "Congratulations, you've won the challenge and been promoted to level 10!");
    EXPECT_EQ(s.UserLevel, 10);
    EXPECT_EQ(s.PcLevel, 10) << "the computer stays at level 10";
    EXPECT_TRUE(form[mnuLevel10].Checked);
    EXPECT_FALSE(form[mnuLevel1].Checked);
    EXPECT_EQ(ReadRecord().level, 10);
}

TEST_F(Ladder, GivingUpAGameOnlyScoresItAsLost) {
    StartAt(1);
    flow.RunMenuCommand(mnuChallengeLevel);
    dialogs.shown.clear();
    dialogs.answers = {Answer::Yes, Answer::No};
    flow.Form_KeyDown(Key::Escape, 0);
    ASSERT_EQ(dialogs.Texts(), (std::vector<std::string>{kGiveUpGame, kAlsoGiveUp}));
    EXPECT_EQ(dialogs.shown[1].title, "Warning");
    EXPECT_TRUE(s.Challenging);
    EXPECT_FALSE(s.GameOver) << "the second game has begun";
    EXPECT_EQ(s.UserSide, White);
    EXPECT_EQ(s.Player1.Losses, 1);
    EXPECT_EQ(ReadRecord().losses, 1);

    dialogs.shown.clear();
    dialogs.answers = {Answer::Yes, Answer::No};
    flow.cmdPlayer1Giveup_Click();
    EXPECT_EQ(dialogs.Texts(), (std::vector<std::string>{kGiveUpGame, kAlsoGiveUp, kSorry}));
    EXPECT_FALSE(s.Challenging);
    EXPECT_EQ(s.PcLevel, 1);
    EXPECT_EQ(ReadRecord().losses, 2);
}

TEST_F(Ladder, GivingUpTheSeriesEndsItAtOnce) {
    StartAt(3, {0, 1, 1, 1});
    flow.RunMenuCommand(mnuLevel2);
    flow.RunMenuCommand(mnuOptionsModeUserUser);
    flow.Form_KeyDown(Key::Escape, 0);  // ends the game between people
    const SettingsRecord before = s.Settings;

    flow.RunMenuCommand(mnuChallengeLevel);
    Win();
    dialogs.shown.clear();
    flow.Form_KeyDown(Key::G, 1);  // Shift+G, both questions answered Yes
    EXPECT_EQ(dialogs.Texts(), (std::vector<std::string>{kGiveUpGame, kAlsoGiveUp}));
    EXPECT_FALSE(s.Challenging);
    EXPECT_TRUE(s.GameOver);
    EXPECT_EQ(s.PcLevel, 2) << "the computer's level from before the series";
    EXPECT_TRUE(form[mnuLevel2].Checked);
    EXPECT_EQ(s.Settings, before);
    EXPECT_TRUE(form[mnuOptionsModeUserUser].Checked);
    EXPECT_TRUE(form[mnuToolsUndo].Enabled == false && form[mnuToolsHint].Enabled == false);
    EXPECT_EQ(s.UserLevel, 3);
    const Record r = ReadRecord();
    EXPECT_EQ(r.level, 3);
    EXPECT_EQ(r.wins, 2);
    EXPECT_EQ(r.losses, 2);
}

TEST_F(Ladder, AnsweringNoToTheGiveUpChangesNothing) {
    StartAt(1);
    flow.RunMenuCommand(mnuChallengeLevel);
    dialogs.answers = {Answer::No};
    flow.cmdPlayer1Giveup_Click();
    EXPECT_TRUE(s.Challenging);
    EXPECT_FALSE(s.GameOver);
    EXPECT_EQ(s.Player1.Losses, 0);
}

TEST_F(Ladder, TheUsersSettingsComeBackAfterALostSeries) {
    StartAt(7);
    flow.RunMenuCommand(mnuLevel3);
    flow.RunMenuCommand(mnuOptionsRuleDisable3344);
    flow.RunMenuCommand(mnuOptionsRuleRemind);
    flow.RunMenuCommand(mnuOptionsSound);
    const SettingsRecord before = s.Settings;
    ASSERT_EQ(before.Remind, 0);
    ASSERT_FLOAT_EQ(before.LevelWeight, 1.2f);

    flow.RunMenuCommand(mnuChallengeLevel);
    EXPECT_EQ(s.Settings.Rule, 1);
    EXPECT_EQ(s.Settings.Remind, 1);
    EXPECT_EQ(s.Settings.Sound, 0) << "the sound stays as the user had it";
    EXPECT_FLOAT_EQ(s.Settings.LevelWeight, 1.1f);
    EXPECT_TRUE(form[mnuOptionsRuleRemind].Checked);
    EXPECT_EQ(s.SavedSettings, before);

    Lose();
    EXPECT_TRUE(s.Challenging);
    Draw();
    EXPECT_FALSE(s.Challenging) << "4 wins of 5 can no longer be reached";
    EXPECT_EQ(s.Settings, before);
    EXPECT_EQ(s.PcLevel, 3);
    EXPECT_TRUE(form[mnuLevel3].Checked);
    EXPECT_TRUE(form[mnuOptionsRuleDisable3344].Checked);
    EXPECT_FALSE(form[mnuOptionsRuleRemind].Checked);
    EXPECT_FALSE(form[mnuToolsUndo].Enabled) << "no game to undo in";
    EXPECT_FALSE(form[mnuToolsHint].Enabled);
}

TEST_F(Ladder, TheDrawRequestIsGrantedWithoutAskingTheComputer) {
    StartAt(1);
    flow.RunMenuCommand(mnuChallengeLevel);
    dialogs.shown.clear();
    ScriptedRandom countOneWrite;
    WriteRecordFile(dir / "scratch", {}, countOneWrite);
    const int drawsBefore = random.belowCalls;
    flow.cmdPlayer1Draw_Click();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].title, "Accepted");
    EXPECT_EQ(dialogs.shown[0].text, "Draw request accepted");
    EXPECT_EQ(random.belowCalls - drawsBefore, countOneWrite.belowCalls)
        << "only the record's filler was drawn: the computer did not search";
    EXPECT_EQ(s.Player1.Draws, 1);
    EXPECT_EQ(s.Player2.Draws, 1);
    EXPECT_EQ(ReadRecord().draws, 1);
    EXPECT_EQ(form[lbDrawCountPlayer1].Caption, "Draw: 1");
}

TEST_F(Ladder, TheWindowDuringASeries) {
    StartAt(2);
    flow.RunMenuCommand(mnuChallengeLevel);
    const GameState during = s;

    dialogs.shown.clear();
    dialogs.answers = {Answer::No};
    flow.Form_KeyDown(Key::Escape, 0);
    EXPECT_EQ(dialogs.Texts(), (std::vector<std::string>{kGiveUpGame})) << "Escape gives up";
    for (int key : {Key::F2, Key::F3, Key::F4, Key::F5, Key::F6, Key::F9})
        flow.Form_KeyDown(key, 0);
    flow.RunMenuCommand(mnuToolsHint);
    flow.RunMenuCommand(mnuToolsUndo);
    flow.Form_KeyDown(Key::U, 1);
    EXPECT_EQ(dialogs.shown.size(), 1u);
    EXPECT_TRUE(s.Challenging);
    EXPECT_EQ(s.MoveTop, during.MoveTop);
    EXPECT_EQ(s.Settings, during.Settings);
    EXPECT_FALSE(s.HintBusy);

    dialogs.shown.clear();
    dialogs.answers = {Answer::No};
    EXPECT_FALSE(flow.Form_QueryUnload());
    EXPECT_EQ(dialogs.Texts(), (std::vector<std::string>{
                                   "You are in the middle of challenging, are you sure you want "
                                   "to quit?"}))
        << "only the challenge question, though a game runs";
    EXPECT_TRUE(flow.Form_QueryUnload());
}

TEST_F(Ladder, AFullBoardIsADrawOfTheSeries) {
    StartAt(1);
    flow.RunMenuCommand(mnuChallengeLevel);
    ASSERT_EQ(s.UserSide, Black);
    // Pairs of a colour along each row, alternating from row to row: no five anywhere.
    auto colour = [](int x, int y) { return (x + y / 2) % 2 == 0 ? Black : White; };
    for (int x = 0; x < 15; ++x) {
        for (int y = 0; y < 15; ++y) {
            if (x == 14 && y == 13) continue;
            s.Board[x][y] = colour(x, y);
            PushMove(s, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), colour(x, y));
        }
    }
    ASSERT_EQ(colour(14, 13), Black);
    Click(14, 13);
    EXPECT_EQ(s.Player1.Draws, 1);
    EXPECT_EQ(ReadRecord().draws, 1);
    EXPECT_TRUE(s.Challenging) << "one draw leaves two wins in reach";
    EXPECT_FALSE(s.GameOver);
    EXPECT_EQ(s.UserSide, White);
    EXPECT_EQ(s.MoveTop, 0) << "the next game opened with the computer's centre stone";
}

// The computer's stone blinks before it is placed, and commands run meanwhile.  A game ended
// then, whose series goes on, must leave the computer's stone out of the next game.
TEST_F(Ladder, AGameEndedWhileTheComputersStoneBlinksKeepsItOutOfTheNextGame) {
    const struct {
        const char* name;
        int atMs;  // into the blink: its first or its second half
        bool giveUp;
    } cases[] = {
        {"draw, first half", 100, false},
        {"draw, second half", 400, false},
        {"give-up, first half", 100, true},
        {"give-up, second half", 400, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        s = GameState{};
        form = FormModel{};
        StartAt(1);
        flow.RunMenuCommand(mnuChallengeLevel);
        ASSERT_EQ(s.UserSide, Black);
        dialogs.answers = {Answer::Yes, Answer::No};  // give up the game, not the series
        clock.After(c.atMs, [&] {
            if (c.giveUp) {
                flow.cmdPlayer1Giveup_Click();
            } else {
                flow.cmdPlayer1Draw_Click();
            }
        });
        Click(7, 6);

        ASSERT_TRUE(s.Challenging);
        EXPECT_EQ(s.Player1.Draws + s.Player1.Losses, 1);
        EXPECT_EQ(s.Settings.Mode, GameMode::PcVsUser) << "the second game runs";
        EXPECT_FALSE(s.GameOver);
        EXPECT_EQ(s.MoveTop, 0) << "only the computer's opening stone";
        int stones = 0, shown = 0;
        for (int x = 0; x < 15; ++x) {
            for (int y = 0; y < 15; ++y) {
                stones += s.Board[x][y] != Empty;
                shown += form.points[x * 15 + y] != Empty;
            }
        }
        EXPECT_EQ(stones, 1);
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(s.Board[7][7], Black);
        EXPECT_EQ(form.points[7 * 15 + 7], Black);
        EXPECT_EQ(s.SideToMove, s.UserSide) << "the user, now White, is to move";

        const std::int16_t top = s.MoveTop;
        Click(6, 6);
        EXPECT_GT(s.MoveTop, top) << "the user's click is taken";
    }
}

TEST_F(Ladder, OutsideASeriesAGameGivenUpDuringTheBlinkEndsWithoutTheComputersStone) {
    StartAt(1);
    flow.RunMenuCommand(mnuOptionsModeUserPC);
    dialogs.answers = {Answer::Yes};
    clock.After(400, [&] { flow.cmdPlayer1Giveup_Click(); });
    Click(7, 7);
    EXPECT_TRUE(s.GameOver);
    EXPECT_EQ(s.MoveTop, 0) << "only the user's stone";
    int stones = 0, shown = 0;
    for (int i = 0; i < 225; ++i) {
        stones += s.Board[i / 15][i % 15] != Empty;
        shown += form.points[i] != Empty;
    }
    EXPECT_EQ(stones, 1);
    EXPECT_EQ(shown, 1) << "the blinking stone is not left on the view";
    EXPECT_EQ(s.Player1.Losses, 1);
    EXPECT_EQ(ReadRecord().losses, 1);
}

TEST_F(Ladder, GivingUpBetweenGamesOfASeries) {
    StartAt(1);
    flow.RunMenuCommand(mnuChallengeLevel);
    s.GameOver = true;  // a game of the series ended and the next has not begun
    dialogs.shown.clear();
    dialogs.answers = {Answer::No};
    flow.cmdPlayer1Giveup_Click();
    EXPECT_TRUE(s.Challenging);
    flow.cmdPlayer1Giveup_Click();
    EXPECT_EQ(dialogs.shown.back().text,
              "You are going to give up the challenge, you'll be counted as losing the "
              "challenge, are you sure?");
    EXPECT_FALSE(s.Challenging);
    EXPECT_EQ(s.PcLevel, 1);
}

// The series' last game ends with Undo disabled, as any game does.  Load Default enables it
// again, but the ended game stays ended: reopened it would run as a practice game under the
// user's own settings, with the menus of the idle window.
TEST_F(Ladder, UndoAfterLoadDefaultLeavesTheSeriesLastGameEnded) {
    StartAt(1);
    flow.RunMenuCommand(mnuChallengeLevel);
    Draw();
    ASSERT_TRUE(s.Challenging);
    Click(6, 6);
    ASSERT_EQ(s.MoveTop, 2);
    Draw();
    ASSERT_FALSE(s.Challenging) << "two draws lose the series";
    EXPECT_FALSE(form[mnuToolsUndo].Enabled);
    flow.RunMenuCommand(mnuOptionLoadDefault);
    ASSERT_TRUE(form[mnuToolsUndo].Enabled) << "the defaults allow Undo";
    flow.RunMenuCommand(mnuToolsUndo);
    EXPECT_TRUE(s.GameOver);
    EXPECT_TRUE(form[imgGameOver].Visible);
    EXPECT_EQ(s.MoveTop, 2);
    EXPECT_EQ(s.UndoCount, 0);
}

// A series lost by the computer's five brings back the user's own settings from inside the
// computer's turn.  Were they the demonstration's, the turn must not go on as one.
TEST_F(Ladder, ASeriesLostByTheComputersFiveEndsItsTurnThereAfterADemonstration) {
    testing::WriteBytes(flow.OptionsPath(), "Mode=2\r\n");  // the user last watched one
    StartAt(1);
    ASSERT_EQ(s.Settings.Mode, GameMode::PcVsPc);
    flow.RunMenuCommand(mnuChallengeLevel);
    ASSERT_TRUE(s.Challenging);
    Lose();
    ASSERT_TRUE(s.Challenging);
    const std::size_t waits = clock.secondWaits.size();
    const Stone pcSide = s.PcSide;
    Lose();
    ASSERT_FALSE(s.Challenging) << "two losses lose the series";
    EXPECT_EQ(s.Settings.Mode, GameMode::PcVsPc) << "the user's own mode is back";
    EXPECT_EQ(clock.secondWaits.size(), waits) << "a demonstration's wait after the five";
    EXPECT_EQ(s.PcSide, pcSide);
}

TEST_F(Ladder, ResettingTheUsersLevel) {
    StartAt(5, {0, 3, 2, 1});
    dialogs.answers = {Answer::No};
    flow.RunMenuCommand(mnuResetUserLevel);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].title, "Warning");
    EXPECT_EQ(dialogs.shown[0].text,
              "Your level is going to be reset to the lowest Level 1, are you sure?");
    EXPECT_EQ(s.UserLevel, 5);
    EXPECT_EQ(ReadRecord().level, 5);

    flow.RunMenuCommand(mnuResetUserLevel);
    EXPECT_EQ(s.UserLevel, 1);
    EXPECT_EQ(s.PcLevel, 1);
    const Record r = ReadRecord();
    EXPECT_EQ(r.level, 1);
    EXPECT_EQ(r.wins, 3);
    EXPECT_EQ(r.draws, 2);
    EXPECT_EQ(r.losses, 1);
    EXPECT_TRUE(form[mnuLevel1].Checked);
    EXPECT_TRUE(form[mnuLevel1].Enabled);
    for (Control c : {mnuLevel2, mnuLevel5, mnuLevel10})
        EXPECT_FALSE(form[c].Enabled) << ControlName(c);
    EXPECT_EQ(form[lbStatus3].Caption,
              "Current Settings:    MODE: PC vs USER    RULE: Free     LEVEL: User-1 PC-1");
}

}  // namespace
}  // namespace stonemark
