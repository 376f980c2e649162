// The main window's logic: one game from Newgame to EndGame, the computer's turn, the clocks,
// names and status lines, the menus and start-up.  It reads and writes the game state and the
// form model and reaches the world only through the ports.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "board_marks.h"
#include "challenge.h"
#include "email_game.h"
#include "engine_opponent.h"
#include "folders.h"
#include "form.h"
#include "game/levels/state.h"
#include "game_table.h"
#include "help.h"
#include "master_opponent.h"
#include "opening_play.h"
#include "ports.h"
#include "user_files.h"
#include "window_port.h"
#include "write_notice.h"

namespace stonemark {

class Random;
class StatisticsWindowPort;
class FileDialogPort;
class LocalTimePort;
class GameFiles;
class ClipboardPort;
class MoveStrings;

enum class TurnRequest { Move = 0, Hint = 1, Draw = 2 };

// Key codes the window's key handler understands.
struct Key {
    static constexpr int Enter = 13;
    static constexpr int Escape = 27;
    static constexpr int Left = 37;
    static constexpr int Up = 38;
    static constexpr int Right = 39;
    static constexpr int Down = 40;
    static constexpr int D = 68;
    static constexpr int G = 71;
    static constexpr int U = 85;
    static constexpr int F2 = 113;
    static constexpr int F3 = 114;
    static constexpr int F4 = 115;
    static constexpr int F5 = 116;
    static constexpr int F6 = 117;
    static constexpr int F7 = 118;
    static constexpr int F8 = 119;
    static constexpr int F9 = 120;
};

inline constexpr int LeftButton = 1;

class MainForm final : public GameTable {
  public:
    // `folders` say where the help file and sounds, the options, record and contacts files and
    // the games are.
    MainForm(GameState& state, FormModel& form, Ports ports, Folders folders);
    // Everything in `folder`, as in a copy run from its own folder.
    MainForm(GameState& state, FormModel& form, Ports ports, const std::filesystem::path& folder)
        : MainForm(state, form, ports, Folders::AllIn(folder)) {}
    ~MainForm();

    // Start-up: settings, options, levels, record, patterns, an empty board, idle.
    void Form_Load();
    // Whether the window may close now (asks before abandoning a series or a game).
    bool Form_QueryUnload();

    // The game.
    void Newgame() override;
    void picArray_MouseDown(int pointIndex, int button);
    void EndGame() override;
    void SwitchClocks() override;
    bool CheckFive(int x, int y) override;
    // False when nothing came of it: the master's thinking was called off.
    bool ComputerTurn(TurnRequest request);
    void TimerPlayer1_Timer();
    void TimerPlayer2_Timer();

    // Player commands.
    void mnuToolsUndo_Click();
    void mnuToolsHint_Click();
    void mnuToolsSwapSides_Click();
    void SwapSides();
    void cmdSwapSide_Click();
    void cmdPlayer1Undo_Click();
    void cmdPlayer2Undo_Click();
    void cmdPlayer1Draw_Click();
    void cmdPlayer2Draw_Click();
    void cmdPlayer1Giveup_Click();
    void cmdPlayer2Giveup_Click();
    void cmdReplayPause_Click();
    void cmdReplayCancel_Click();

    // Menus.
    void mnuGameNewGame_Click();
    void mnuOptionsModePCUser_Click();
    void mnuOptionsModeUserPC_Click();
    void mnuOptionsModeUserUser_Click();
    void mnuOptionsModePCPC_Click();
    void mnuOptionsRuleNoRules_Click();
    void mnuOptionsRuleDisable3344_Click();
    void mnuOptionsRuleRenju_Click();
    // Sets the rule the next game plays (0 free, 1 advanced, 3 renju) and ticks its item.
    void RuleCommand(std::int16_t rule);
    // Options > Opening Rule: the rule new games begin with; Soosorv and Taraguchi ask for N.
    void OpeningRuleCommand(OpeningRule rule);
    // Ticks the opening rule's item and enables those that fit the rule, between games.
    void ShowOpeningChoice();
    void mnuOptionsRuleRemind_Click();
    void mnuOptionsSound_Click();
    void mnuOptionsShowForbidden_Click();
    void mnuOptionsMoveNumbers_Click();
    void mnuOptionRemember_Click();
    void mnuOptionLoadDefault_Click();
    void mnuGameExit_Click();
    void mnuLevel_Click(int level);
    void mnuLevelMaster_Click();
    // Chooses an engine program to play in place of the built-in level.
    void mnuLevelEngine_Click();
    void ShowMasterChoice();
    void mnuOptionsThink_Click(int seconds);
    void mnuToolsStatistics_Click();
    // Runs the command of a menu item, as a click on it or its shortcut would (only while the
    // item is enabled).  Returns false for an item whose command is not built yet.
    bool RunMenuCommand(Control item);

    // The keyboard (the window sees every key first).  `modifiers` is non-zero while Shift,
    // Ctrl or Alt is held.
    void Form_KeyDown(int key, int modifiers);
    void imgPosNow_Click();

    // Helpers other parts of the window use.
    void AssignPlayers() override;
    void RefreshPlayerPanels() override;
    void UpdateStatus() override;
    void UpdateSettingsStatus() override;
    // The panels and the game lines name the computer of the games against it and of the
    // demonstration: after another choice (a level, the master, an engine, the end of a
    // challenge series) they name the new one at once.
    void NameComputerInPanels() override;
    void UpdateNewGameMenu(bool enable) override;
    void UpdateCheckGameMenu();
    void ApplyOptionsToMenus() override;
    void SaveOptionsIfRemembered();
    // The settings as the options file keeps them: during a replay, the mode it goes back to.
    SettingsRecord OptionsToKeep() const;
    // The mode New Game (F2) plays, which the settings line names: the ticked mode item's, PC
    // vs USER when none is ticked.
    std::int16_t ModeInForce() const override;
    void LoadOptions(bool defaultsOnly) override;
    void SetPcLevel(int level) override;
    void EnableLevelMenus();
    void UnCheckAllLevels();
    void DisableAllLevels();
    void DrawEmptyBoard() override;
    void SetPointImage(int x, int y, Stone side) override;
    void ShowCurStep(int pointIndex) override;
    void PlayStoneSound() override;
    void PlayWrongSound();
    void ThreatAlert(int x, int y);

    EmailGame& Email() { return email_; }
    // The user has agreed to close the window: a handler back from a wait goes no further.
    bool Closing() const override { return ports_.waits.Closing(); }

    // Saving, loading and replaying game files.
    GameFiles& Files() override { return *files_; }
    // The opening rule's steps at the start of a game.
    OpeningPlay& OpeningSteps() { return opening_; }
    const Opening* GameOpening() const override { return opening_.Played(); }
    void TakeOpening(const std::optional<Opening>& opening, bool playOn) override;
    // Copying and pasting move strings.
    MoveStrings& MoveStringCommands() { return *moveStrings_; }

    std::filesystem::path OptionsPath() const { return userFiles_.OptionsPath(); }
    std::filesystem::path RecordPath() const { return userFiles_.RecordPath(); }
    // Whether there is a folder to keep the user's files in (none when no home folder is known).
    bool KeepsUserFiles() const { return userFiles_.Kept(); }
    // The record file gets `change` (the state in memory has it already), made to what the file
    // holds then, so that the results another copy of the program wrote meanwhile stay; the
    // state then holds what was written.  A failure is said once (WriteNotice), play goes on, and
    // the change is made again with the next one.
    void SaveRecord(const RecordChange& change) override;
    // The options file gets the options this copy changed since it last read or wrote it, the
    // other keys staying as the file has them; `whole` writes every key from the state.
    void SaveOptions(bool whole) override;
    void SaveEmailReminder() override;
    // What the window says when a file it writes by itself cannot be written.
    WriteNotice& Writes() override { return userFiles_.Writes(); }

    // The crosses on Black's forbidden points and the stones' numbers, which the board shows.
    const BoardMarks& Marks() const { return marks_; }

    // The Help menu, the web banner and the about box.
    HelpMenu& Help() { return help_; }
    // The challenge ladder, and the window the statistics open in.
    Challenge& Ladder() { return challenge_; }
    void SetStatisticsWindow(StatisticsWindowPort& window) { statisticsWindow_ = &window; }

  private:
    void ModeCommand(std::int16_t mode);
    // The game lines are active during a game, the settings line between games.
    void ShowStatusLinesFor(bool gameRunning);
    void ShowReplayControls();
    void HideReplayControls();
    void SetPlayerButtons(bool panel1, bool panel2);
    // A draw: both panels count it, and against the computer the record file does too.
    void CountDrawAndSaveRecord();
    // After a stone: how the game stands, with a five or a full board already counted.
    enum class AfterStone { GoesOn, Five, FullBoard };
    AfterStone JudgeStone(int x, int y);
    // Whether the game that ran when a wait began still runs and the program is not closing:
    // what every handler checks after a wait before it goes on.
    bool StillOn(std::uint32_t game) const;
    // The same for the position of this moment: false too once a stone was added or taken
    // back, or the demonstration was cancelled.  What the master's and an engine's thinking
    // ask.
    std::function<bool()> PositionStillOn() const;
    // The demonstration was cancelled (Escape or its Cancel button): it plays nothing more.
    bool DemoCancelled() const;
    // The computer's turn is running (it waits while its stone blinks): Undo, Hint and Switch
    // Sides wait for the user's turn, as the board does.
    bool ComputerToMove() const;
    void TakeBackLastStone();
    Answer Ask(const char* title, const std::string& text, Buttons buttons, Icon icon = Icon::None);
    // False when the turn ends with the stone: a full board, nowhere to play, or the game
    // ended or the program closing while the stone blinked (the stone is then not played).
    // After a five the turn's last step still comes.
    bool PlaceComputerStone(Point chosen);
    // The engine answered badly, or not at all: it loses this game, with a message saying why.
    void EngineLost(const std::string& fault);
    // The hint, from choosing its point to the end of its blinking; stops early when the game
    // or the position changes or the user plays a stone.
    void ShowHint();
    // While the master thinks of a hint the second status line says so and the pointer is busy.
    void ShowHintThinking(bool thinking);
    // A stone the user played during a hint, played once the hint is over: the point, and the
    // game and position it was played in.
    struct HintClick {
        int point;
        std::uint32_t game;
        int moveTop;
    };
    // Whether this game's result goes to the record file: against the computer, and not against
    // an engine.
    bool CountsInRecord() const { return s_.Settings.PcOpponent && !engine_.Plays(s_); }
    // The record as the file holds it becomes the state's, with the window's level menus.
    void TakeRecord(const Record& record);
    // The computer's strength in the status lines, "Engine" for an engine.
    std::string LevelText() const;
    // The computer's name in the panels: the engine's, the master's or the level's.
    std::string ComputerPanelName() const;
    // Waits between two stones of the demonstration; false when it has ended or was cancelled.
    bool BetweenDemoMoves();
    // The opening is over: the game goes on, the computer playing where it is to move.
    void AfterOpening();
    // An opening's swap: the seats trade colours, the computer's and the user's with them.
    void SwapOpeningColours();
    // An e-mail game's opening has come to the remote player's step: the file goes to them.
    bool SendOpeningTurn();
    // Whether Undo may take back the last `stones` stones: never one of a finished opening's.
    bool MayTakeBack(int stones) const;

    GameState& s_;
    FormModel& form_;
    BoardMarks marks_{s_, form_};
    Ports ports_;
    Folders folders_;
    UserFiles userFiles_;  // the record and the options
    Challenge challenge_{*this, s_, form_, ports_};
    StatisticsWindowPort* statisticsWindow_ = nullptr;
    EmailGame email_;
    std::unique_ptr<GameFiles> files_;
    std::unique_ptr<MoveStrings> moveStrings_;
    MasterOpponent master_;
    EngineOpponent engine_;
    HelpMenu help_;
    OpeningPlay opening_;
    std::uint32_t game_ = 0;  // moves on with every game started or ended
    std::optional<HintClick> hintClick_;
    std::string statusBeforeHint_;  // the second status line the hint's thinking replaced
};

}  // namespace stonemark
