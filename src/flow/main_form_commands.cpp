// The main window's commands: menus, options, levels, the player buttons and the keyboard.
#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string_view>
#include <utility>

#include "choice_port.h"
#include "file_dialog_port.h"
#include "files/options_file.h"
#include "game/levels/levels.h"
#include "game/levels/patterns.h"
#include "game_files.h"
#include "main_form.h"
#include "move_strings.h"
#include "statistics_window.h"

namespace stonemark {

namespace {

constexpr Control kLevelItems[] = {mnuLevel1, mnuLevel2, mnuLevel3, mnuLevel4, mnuLevel5,
                                   mnuLevel6, mnuLevel7, mnuLevel8, mnuLevel9, mnuLevel10};
// In the order of MasterThinkChoices.
constexpr Control kThinkItems[] = {mnuOptionsThink1, mnuOptionsThink3, mnuOptionsThink10};

constexpr const char* kGiveUpQuestion =
    "You are going to give up the game, you'll be counted as losing the game, are you sure?";

bool AgainstComputer(std::int16_t mode) {
    return mode == GameMode::PcVsUser || mode == GameMode::UserVsPc;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Menu state

void MainForm::UpdateNewGameMenu(bool enable) {
    for (Control c : {mnuChallengeLevel, mnuLevelChallenge, mnuGameNewGame, mnuOptionsModePCUser,
                      mnuOptionsModeUserPC, mnuOptionsModePCPC, mnuOptionsModeUserUser,
                      mnuOptionsModeStartEmail, mnuOptionsModeLoadEmail, mnuGameLoadPosition,
                      mnuGameReplayGame, mnuToolsPasteMoves}) {
        form_[c].Enabled = enable;
    }
    form_[mnuGameSavePosition].Enabled = !enable;
    for (Control c : {mnuOptionsRuleNoRules, mnuOptionsRuleDisable3344, mnuOptionsRuleRenju,
                      mnuOptionLoadDefault, mnuLevel, mnuOptionsOpening}) {
        form_[c].Enabled = enable;
    }
    ShowOpeningChoice();
}

void MainForm::UpdateCheckGameMenu() {
    if (s_.Settings.Mode == GameMode::EmailGame) return;
    for (Control c : {mnuChallengeLevel, mnuOptionsModePCUser, mnuOptionsModeUserPC,
                      mnuOptionsModePCPC, mnuOptionsModeUserUser}) {
        form_[c].Checked = false;
    }
    switch (s_.Settings.Mode) {
        case GameMode::PcVsUser:
            form_[mnuOptionsModePCUser].Checked = true;
            break;
        case GameMode::UserVsPc:
            form_[mnuOptionsModeUserPC].Checked = true;
            break;
        case GameMode::PcVsPc:
            form_[mnuOptionsModePCPC].Checked = true;
            break;
        case GameMode::UserVsUser:
            form_[mnuOptionsModeUserUser].Checked = true;
            break;
        default:
            break;
    }
}

void MainForm::ApplyOptionsToMenus() {
    // The window plays the free, the advanced and the renju rule; any other value (the exact
    // five of the command line, or a later copy's rule) plays free.
    if (s_.Settings.Rule != 0 && s_.Settings.Rule != 1 && s_.Settings.Rule != RenjuRule)
        s_.Settings.Rule = 0;
    form_[mnuOptionsRuleNoRules].Checked = s_.Settings.Rule == 0;
    form_[mnuOptionsRuleDisable3344].Checked = s_.Settings.Rule == 1;
    form_[mnuOptionsRuleRenju].Checked = s_.Settings.Rule == RenjuRule;
    form_[mnuOptionsRuleRemind].Checked = s_.Settings.Remind != 0;
    form_[mnuOptionsSound].Checked = s_.Settings.Sound != 0;
    form_[mnuOptionsShowForbidden].Checked = s_.Settings.ShowForbidden != 0;
    form_[mnuOptionsMoveNumbers].Checked = s_.Settings.MoveNumbers != 0;
    form_[mnuToolsHint].Enabled = s_.Settings.HintAllowed != 0;
    form_[mnuToolsUndo].Enabled = s_.Settings.UndoLimit != 0;
    form_[mnuOptions].Enabled = !s_.Challenging;
    form_[mnuLevel].Enabled = !s_.Challenging;
    ShowMasterChoice();
    ShowOpeningChoice();
}

namespace {

constexpr Control kOpeningItems[] = {mnuOpeningNone,      mnuOpeningRif,  mnuOpeningSoosorv,
                                     mnuOpeningTaraguchi, mnuOpeningSwap, mnuOpeningSwap2};

}  // namespace

void MainForm::ShowOpeningChoice() {
    const std::int16_t chosen = s_.Settings.OpeningRule;
    // Between games, as the rules are; each rule's own openings.
    const bool between = form_[mnuOptionsOpening].Enabled;
    for (int i = 0; i < OpeningRuleCount; ++i) {
        const auto rule = static_cast<OpeningRule>(i);
        form_[kOpeningItems[i]].Checked = chosen == i;
        form_[kOpeningItems[i]].Enabled = between && OpeningRuleFits(rule, s_.Settings.Rule);
    }
}

void MainForm::OpeningRuleCommand(OpeningRule rule) {
    if (!OpeningRuleFits(rule, s_.Settings.Rule)) return;
    int offers = s_.Settings.OpeningOffers;
    if (offers < 1 || offers > MaxOpeningOffers) offers = DefaultOpeningOffers;
    if ((rule == OpeningRule::Soosorv || rule == OpeningRule::Taraguchi) && ports_.choices) {
        const std::string name = rule == OpeningRule::Soosorv ? "Soos\u00f5rv" : "Taraguchi";
        const auto n =
            ports_.choices->AskNumber("Opening Rule",
                                      name + "-N: how many fifth stones does Black offer? (1 to " +
                                          std::to_string(MaxOpeningOffers) + ")",
                                      1, MaxOpeningOffers, offers);
        if (!n) return;  // cancelled: the opening rule stays as it was
        offers = std::clamp(*n, 1, MaxOpeningOffers);
    }
    s_.Settings.OpeningRule = static_cast<std::int16_t>(rule);
    s_.Settings.OpeningOffers = static_cast<std::int16_t>(offers);
    ShowOpeningChoice();
    SaveOptionsIfRemembered();
    UpdateSettingsStatus();
}

void MainForm::SaveOptionsIfRemembered() {
    if (form_[mnuOptionRemember].Checked) SaveOptions(false);
}

SettingsRecord MainForm::OptionsToKeep() const {
    SettingsRecord kept = s_.Settings;
    if (kept.Mode == GameMode::Replay) kept.Mode = files_->ModeAfterReplay();
    // An e-mail game is started from its file and its players, never from the options; a game
    // file's rule is in force only for its game, and the user's own stays the one kept.
    if (s_.RuleFromFile || kept.Mode == GameMode::EmailGame) kept.Rule = s_.SavedRule;
    if (kept.Mode == GameMode::EmailGame) kept.Mode = ModeInForce();
    return kept;
}

std::int16_t MainForm::ModeInForce() const {
    const std::pair<Control, std::int16_t> items[] = {
        {mnuOptionsModePCUser, GameMode::PcVsUser},
        {mnuOptionsModeUserPC, GameMode::UserVsPc},
        {mnuOptionsModeUserUser, GameMode::UserVsUser},
        {mnuOptionsModePCPC, GameMode::PcVsPc}};
    for (const auto& [item, mode] : items) {
        if (form_[item].Checked) return mode;
    }
    return GameMode::PcVsUser;
}

void MainForm::LoadOptions(bool defaultsOnly) {
    // The board's marks are how the user looks at the board: the end of a replay, which reads
    // the options file again, leaves them as they are where the file does not name them.
    const SettingsRecord before = s_.Settings;
    s_.Settings = s_.DefaultSettings;
    s_.EmailReminder = 1;
    if (!defaultsOnly) {
        s_.Settings.ShowForbidden = before.ShowForbidden;
        s_.Settings.MoveNumbers = before.MoveNumbers;
        KeptOptions read{s_.Settings, s_.EmailReminder};
        form_[mnuOptionRemember].Checked = userFiles_.ReadOptions(read);
        s_.Settings = read.settings;
        s_.EmailReminder = read.emailReminder;
        userFiles_.OptionsKeptAre(KeptOptions{OptionsToKeep(), s_.EmailReminder});
    }
    s_.PcLevel = s_.UserLevel;
    // An e-mail game needs its file and its players: it is not a mode to start in.
    if (s_.Settings.Mode == GameMode::EmailGame) {
        s_.Settings.Mode = s_.DefaultSettings.Mode;
        s_.Settings.PcOpponent = s_.DefaultSettings.PcOpponent;
    }
    // An opening rule this copy does not know, or one that does not fit the rule, is none.
    SettingsRecord& kept = s_.Settings;
    if (kept.OpeningOffers < 1 || kept.OpeningOffers > MaxOpeningOffers)
        kept.OpeningOffers = DefaultOpeningOffers;
    if (kept.OpeningRule < 0 || kept.OpeningRule >= OpeningRuleCount ||
        !OpeningRuleFits(static_cast<OpeningRule>(kept.OpeningRule), kept.Rule))
        kept.OpeningRule = 0;
    ApplyOptionsToMenus();
    UpdateCheckGameMenu();
    UpdateSettingsStatus();
}

// ---------------------------------------------------------------------------------------------
// Levels

void MainForm::UnCheckAllLevels() {
    for (Control c : kLevelItems)
        form_[c].Checked = false;
}

void MainForm::DisableAllLevels() {
    for (Control c : kLevelItems)
        form_[c].Enabled = false;
}

void MainForm::EnableLevelMenus() {
    DisableAllLevels();
    for (int level = 1; level <= 10; ++level) {
        if (s_.UserLevel >= level) form_[kLevelItems[level - 1]].Enabled = true;
    }
}

void MainForm::SetPcLevel(int level) {
    stonemark::SetPcLevel(s_, level);
    UnCheckAllLevels();
    form_[kLevelItems[s_.PcLevel - 1]].Checked = true;
    EnableLevelMenus();
    ShowMasterChoice();
}

// The master's tick replaces the level's while it plays; the think time is ticked whatever the
// choice.  The master is open at any user level.
void MainForm::ShowMasterChoice() {
    if (s_.Settings.Master != 0 && s_.Settings.Master != 1) s_.Settings.Master = 0;
    const bool engine = engine_.Plays(s_);
    const bool master = MasterOpponent::Plays(s_) && !engine;
    form_[mnuLevelMaster].Enabled = true;
    form_[mnuLevelMaster].Checked = master;
    form_[mnuLevelEngine].Enabled = engine_.Available();
    form_[mnuLevelEngine].Checked = engine;
    if (master || engine) UnCheckAllLevels();
    const std::int16_t seconds = s_.Settings.MasterSeconds;
    if (std::find(std::begin(MasterThinkChoices), std::end(MasterThinkChoices), seconds) ==
        std::end(MasterThinkChoices))
        s_.Settings.MasterSeconds = MasterThinkChoices[0];
    for (std::size_t i = 0; i < std::size(kThinkItems); ++i)
        form_[kThinkItems[i]].Checked = s_.Settings.MasterSeconds == MasterThinkChoices[i];
}

void MainForm::mnuLevelMaster_Click() {
    s_.Settings.Master = 1;
    s_.Settings.Engine = 0;
    ShowMasterChoice();
    UpdateSettingsStatus();
    NameComputerInPanels();
    SaveOptionsIfRemembered();
}

void MainForm::mnuLevelEngine_Click() {
    if (!engine_.Available() || !ports_.fileDialogs) return;
    FileDialogRequest request;
    request.kind = FileDialogKind::Open;
    request.title = "Choose an Engine";
    request.filters = {{"All files", "*"}};
    if (!s_.Settings.EnginePath.empty()) {
        request.folder = std::filesystem::path(s_.Settings.EnginePath).parent_path();
    }
    const auto chosen = ports_.fileDialogs->Choose(request);
    if (!chosen || chosen->empty()) return;
    // A file that cannot be run is refused at once, and the choice stays as it was.
    if (const std::string problem = engine_.CannotRun(*chosen); !problem.empty()) {
        Ask("Engine", problem, Buttons::Ok, Icon::Error);
        return;
    }
    // Another engine than the one that played is a new opponent: the panels count its games
    // from nothing, as they do for a new mode.
    const bool another = s_.Settings.Engine != 1 || s_.Settings.EnginePath != *chosen;
    const std::int16_t mode = s_.Settings.Mode;
    if (another && (AgainstComputer(mode) || mode == GameMode::PcVsPc)) {
        ResetScores(s_);
        RefreshPlayerPanels();
    }
    s_.Settings.EnginePath = *chosen;
    s_.Settings.Engine = 1;
    s_.Settings.Master = 0;
    ShowMasterChoice();
    UpdateSettingsStatus();
    NameComputerInPanels();
    SaveOptionsIfRemembered();
}

void MainForm::mnuOptionsThink_Click(int seconds) {
    s_.Settings.MasterSeconds = static_cast<std::int16_t>(seconds);
    ShowMasterChoice();
    SaveOptionsIfRemembered();
}

void MainForm::mnuLevel_Click(int level) {
    if (level < 1 || level > 10) return;
    if (level >= 2 && s_.UserLevel < level) {
        Ask(DefaultTitle,
            "You level is " + std::to_string(s_.UserLevel) +
                ", so you can't play with PC on this level yet. \r\nYou need to do the challenge "
                "to get to this level. ",
            Buttons::Ok);
        return;
    }
    const bool wasMaster = s_.Settings.Master == 1 || s_.Settings.Engine == 1;
    s_.Settings.Master = 0;
    s_.Settings.Engine = 0;
    ShowMasterChoice();
    UnCheckAllLevels();
    form_[kLevelItems[level - 1]].Checked = true;
    s_.PcLevel = static_cast<std::int16_t>(level);
    s_.Settings.LevelWeight = level == 10 ? Level10MenuWeight : s_.LevelTable[level].LevelWeight;
    LoadLevelPatterns(s_);
    UpdateSettingsStatus();
    NameComputerInPanels();
    if (wasMaster) SaveOptionsIfRemembered();
}

void MainForm::mnuToolsStatistics_Click() {
    if (!statisticsWindow_) return;
    // The results as the file holds them now, with those another copy of the program added.
    if (const auto record = userFiles_.ReadRecordNow()) TakeRecord(*record);
    statisticsWindow_->Open(
        StatisticsModel(s_, ports_.dialogs, [this] { SaveRecord(RecordChange::ClearCounts()); }));
}

// ---------------------------------------------------------------------------------------------
// New games

void MainForm::SetPlayerButtons(bool panel1, bool panel2) {
    for (Control c : {cmdPlayer1Undo, cmdPlayer1Giveup, cmdPlayer1Draw})
        form_[c].Enabled = panel1;
    for (Control c : {cmdPlayer2Undo, cmdPlayer2Giveup, cmdPlayer2Draw})
        form_[c].Enabled = panel2;
}

void MainForm::ShowReplayControls() {
    for (Control c : {sldReplaySpeed, lbFast, lbSlow, cmdReplayPause, cmdReplayCancel}) {
        form_[c].Visible = true;
    }
    form_[cmdReplayPause].Picture = Picture::Pause;
    form_[cmdReplayPause].ToolTip = "Pause Replaying";
}

void MainForm::HideReplayControls() {
    for (Control c : {sldReplaySpeed, lbFast, lbSlow, cmdReplayPause, cmdReplayCancel}) {
        form_[c].Visible = false;
    }
}

void MainForm::ModeCommand(std::int16_t mode) {
    const std::int16_t current = s_.Settings.Mode;
    const bool againstComputer = AgainstComputer(mode);
    if ((againstComputer && !AgainstComputer(current)) ||
        (mode == GameMode::UserVsUser && current != GameMode::UserVsUser)) {
        ResetScores(s_);
    }
    s_.Settings.Mode = mode;
    s_.Settings.PcOpponent = againstComputer;
    s_.Settings.UndoLimit = againstComputer ? 5 : mode == GameMode::UserVsUser ? 10000 : 0;
    s_.Settings.HintAllowed = againstComputer ? 1 : 0;
    form_[mnuToolsUndo].Enabled = mode != GameMode::PcVsPc;
    form_[mnuToolsHint].Enabled = againstComputer;
    SetPlayerButtons(mode != GameMode::PcVsPc, mode == GameMode::UserVsUser);
    form_[mnuChallengeLevel].Checked = false;
    UpdateNewGameMenu(false);
    UpdateCheckGameMenu();
    SaveOptionsIfRemembered();
    if (mode == GameMode::PcVsPc) {
        ShowReplayControls();
        s_.ReplayCancelled = false;
        s_.ReplayPaused = false;
    }
    UpdateSettingsStatus();
    Newgame();
}

void MainForm::mnuOptionsModePCUser_Click() {
    ModeCommand(GameMode::PcVsUser);
}
void MainForm::mnuOptionsModeUserPC_Click() {
    ModeCommand(GameMode::UserVsPc);
}
void MainForm::mnuOptionsModeUserUser_Click() {
    ModeCommand(GameMode::UserVsUser);
}
void MainForm::mnuOptionsModePCPC_Click() {
    ModeCommand(GameMode::PcVsPc);
}

void MainForm::mnuGameNewGame_Click() {
    Form_KeyDown(Key::F2, 0);
}

// ---------------------------------------------------------------------------------------------
// Options

void MainForm::RuleCommand(std::int16_t rule) {
    s_.Settings.Rule = rule;
    form_[mnuOptionsRuleNoRules].Checked = rule == 0;
    form_[mnuOptionsRuleDisable3344].Checked = rule == 1;
    form_[mnuOptionsRuleRenju].Checked = rule == RenjuRule;
    // The opening rule goes with the rule: one that does not fit the new rule is none.
    if (!OpeningRuleFits(static_cast<OpeningRule>(s_.Settings.OpeningRule), rule))
        s_.Settings.OpeningRule = 0;
    ShowOpeningChoice();
    SaveOptionsIfRemembered();
    UpdateSettingsStatus();
}

void MainForm::mnuOptionsRuleNoRules_Click() {
    RuleCommand(0);
}

void MainForm::mnuOptionsRuleDisable3344_Click() {
    RuleCommand(1);
}

void MainForm::mnuOptionsRuleRenju_Click() {
    RuleCommand(RenjuRule);
}

void MainForm::mnuOptionsRuleRemind_Click() {
    bool& ticked = form_[mnuOptionsRuleRemind].Checked;
    ticked = !ticked;
    s_.Settings.Remind = ticked ? 1 : 0;
    SaveOptionsIfRemembered();
}

void MainForm::mnuOptionsSound_Click() {
    bool& ticked = form_[mnuOptionsSound].Checked;
    ticked = !ticked;
    s_.Settings.Sound = ticked ? 1 : 0;
    SaveOptionsIfRemembered();
}

void MainForm::mnuOptionsShowForbidden_Click() {
    bool& ticked = form_[mnuOptionsShowForbidden].Checked;
    ticked = !ticked;
    s_.Settings.ShowForbidden = ticked ? 1 : 0;
    SaveOptionsIfRemembered();
}

void MainForm::mnuOptionsMoveNumbers_Click() {
    bool& ticked = form_[mnuOptionsMoveNumbers].Checked;
    ticked = !ticked;
    s_.Settings.MoveNumbers = ticked ? 1 : 0;
    SaveOptionsIfRemembered();
}

void MainForm::mnuOptionRemember_Click() {
    bool& ticked = form_[mnuOptionRemember].Checked;
    ticked = !ticked;
    if (ticked) {
        SaveOptions(true);
    } else {
        userFiles_.ForgetOptions(s_.EmailReminder);
    }
}

void MainForm::mnuOptionLoadDefault_Click() {
    const std::int16_t played = s_.Settings.Mode;
    LoadOptions(true);
    // The panels are still the last game's: they name the default computer while the default
    // mode is that game's.
    if (s_.Settings.Mode == played) NameComputerInPanels();
    if (form_[mnuOptionRemember].Checked) SaveOptions(true);  // the defaults, every one of them
}

void MainForm::mnuGameExit_Click() {
    if (ports_.window) ports_.window->CloseWindow();
}

// ---------------------------------------------------------------------------------------------
// Player commands

void MainForm::TakeBackLastStone() {
    MoveEntry& m = s_.Moves[s_.MoveTop];
    SetPointImage(m.X, m.Y, Empty);
    s_.Board[m.X][m.Y] = Empty;
    m.Side = Empty;
    --s_.MoveTop;
    marks_.Unsay();
    // The stone now last is the one marked, as if it had just been played.
    if (s_.MoveTop >= 0) {
        const MoveEntry& last = s_.Moves[s_.MoveTop];
        ShowCurStep(last.X * BoardSizeOf(s_) + last.Y);
    } else {
        form_[imgPosNow].Visible = false;
    }
}

void MainForm::mnuToolsUndo_Click() {
    if (s_.Settings.Mode == GameMode::PcVsPc || s_.Winner != Empty) return;
    // During the opening Undo takes back the user's last answer.
    if (opening_.Running()) {
        if (s_.UndoCount >= s_.Settings.UndoLimit || !opening_.Undo()) return;
        CountOne(s_.UndoCount);
        if (s_.UndoCount >= s_.Settings.UndoLimit) {
            form_[mnuToolsUndo].Enabled = false;
            form_[cmdPlayer1Undo].Enabled = false;
        }
        return;
    }
    if (ComputerToMove()) {
        // While the master or an engine thinks, Undo takes back the user's stone it thinks
        // about, and so calls its thinking off: the engine is ended and started afresh for
        // the next move, so that nothing it still sends is played.
        if (!(master_.Thinking() || engine_.Thinking()) || s_.GameOver || s_.MoveTop < 0) return;
        if (!MayTakeBack(1)) return;
        TakeBackLastStone();
        s_.SideToMove = Opposite(s_.PcSide);
        CountOne(s_.UndoCount);
        if (s_.UndoCount >= s_.Settings.UndoLimit) {
            form_[mnuToolsUndo].Enabled = false;
            form_[cmdPlayer1Undo].Enabled = false;
        }
        return;
    }
    // An ended game is not opened again.  Every game, a challenge series' last one too, ends
    // with Undo disabled; whatever enables it again between games ("Load Default Mode &&
    // Options" does) would reopen the game under settings it was not played with.
    if (s_.GameOver) return;
    if (s_.MoveTop < 1) return;
    if (s_.Settings.Mode <= GameMode::UserVsPc) {
        if (!MayTakeBack(2)) return;
        TakeBackLastStone();
        TakeBackLastStone();
        CountOne(s_.UndoCount);
        if (s_.UndoCount >= s_.Settings.UndoLimit) {
            form_[mnuToolsUndo].Enabled = false;
            form_[cmdPlayer1Undo].Enabled = false;
        }
    } else {
        if (!MayTakeBack(1)) return;
        TakeBackLastStone();
        s_.SideToMove = Opposite(s_.SideToMove);
    }
}

bool MainForm::MayTakeBack(int stones) const {
    // The opening's stones stay once it is over: the game was opened with them, and its file
    // names them.
    const Opening* opening = opening_.Played();
    const int kept = opening ? static_cast<int>(opening->Stones().size()) : 0;
    return s_.MoveTop + 1 - stones >= kept;
}

void MainForm::cmdPlayer1Undo_Click() {
    if (s_.Winner != Empty) return;
    if (form_[mnuToolsUndo].Enabled) mnuToolsUndo_Click();
}

void MainForm::cmdPlayer2Undo_Click() {
    if (form_[mnuToolsUndo].Enabled) mnuToolsUndo_Click();
}

void MainForm::mnuToolsHint_Click() {
    if (!s_.Settings.PcOpponent || s_.GameOver || s_.HintBusy || ComputerToMove() ||
        opening_.Running())
        return;
    s_.HintBusy = true;
    hintClick_.reset();
    ShowHint();
    s_.HintBusy = false;
    // The stone the user played meanwhile, where its game and position still stand.
    const auto click = std::exchange(hintClick_, std::nullopt);
    if (click && StillOn(click->game) && s_.MoveTop == click->moveTop)
        picArray_MouseDown(click->point, LeftButton);
}

void MainForm::ShowHint() {
    if (!ComputerTurn(TurnRequest::Hint)) return;  // the master's thinking was called off
    const int x = s_.HintX;
    const int y = s_.HintY;
    if (s_.Board[x][y] != Empty) return;  // no empty point to suggest: never touch a stone
    // Shown, empty, shown, empty, 200 ms apart.  A game that ends meanwhile, a closing window or
    // a stone the user plays stops the blink; so does a stone played on the point meanwhile
    // (the computer's, after Switch Sides).  A point that now holds a stone keeps it, on the
    // board and in its picture.
    const Stone shown = s_.PcSide == White ? Black : White;
    const std::uint32_t game = game_;
    SetPointImage(x, y, shown);
    for (Stone next : {Empty, shown, Empty}) {
        ports_.waits.SleepMs(200);
        if (!StillOn(game) || s_.Board[x][y] != Empty || hintClick_) {
            if (s_.Board[x][y] == Empty) SetPointImage(x, y, Empty);
            return;
        }
        SetPointImage(x, y, next);
    }
}

void MainForm::ShowHintThinking(bool thinking) {
    static constexpr const char* kThinking = "Hint: the master is thinking... or play your stone";
    std::string& line = form_[lbStatus2].Caption;
    if (thinking) {
        statusBeforeHint_ = line;
        line = kThinking;
    } else if (line == kThinking) {  // unless the game's end or a new game wrote it meanwhile
        line = statusBeforeHint_;
    }
    if (ports_.window) ports_.window->ShowBusy(thinking);
}

void MainForm::cmdSwapSide_Click() {
    if (s_.Settings.Mode != GameMode::UserVsUser || s_.MoveTop != -1) return;
    const Stone side = s_.Player1.Side;
    s_.Player1.Side = Opposite(side);
    s_.Player2.Side = side;
    Newgame();
}

void MainForm::SwapSides() {
    s_.SidesSwapped = true;
    s_.Player1.Side = Opposite(s_.Player1.Side);
    s_.Player2.Side = Opposite(s_.Player2.Side);
    RefreshPlayerPanels();
}

void MainForm::mnuToolsSwapSides_Click() {
    if (ComputerToMove() || opening_.Running()) return;  // the opening has swaps of its own
    if (Ask("Swap Sides", "You are going to swap side, are you sure?", Buttons::YesNo) !=
        Answer::Yes) {
        return;
    }
    if (AgainstComputer(s_.Settings.Mode)) {
        s_.PcSide = Opposite(s_.PcSide);
        s_.UserSide = Opposite(s_.UserSide);
        SwapSides();
        ComputerTurn(TurnRequest::Move);
    } else if (s_.Settings.Mode == GameMode::UserVsUser || s_.Settings.Mode == GameMode::UserPair) {
        s_.UserSide = Opposite(s_.UserSide);
        SwapSides();
    }
}

void MainForm::cmdPlayer1Draw_Click() {
    if (s_.GameOver || s_.Winner != Empty) return;
    if (s_.Settings.Mode == GameMode::EmailGame && s_.MoveTop == -1) return;
    if (opening_.Running()) return;  // no draw before the opening is over
    if (s_.Challenging) {            // granted at once, without asking the computer
        Ask("Accepted", "Draw request accepted", Buttons::Ok);
        if (ports_.waits.Closing()) return;  // closed while the box was up
        CountDrawAndSaveRecord();
        EndGame();
        RefreshPlayerPanels();
    } else if (AgainstComputer(s_.Settings.Mode)) {
        ComputerTurn(TurnRequest::Draw);
    } else if (s_.Settings.Mode == GameMode::EmailGame) {
        email_.SendDrawRequest();
    } else if (s_.Settings.Mode == GameMode::UserVsUser) {
        cmdPlayer2Draw_Click();
    }
}

void MainForm::cmdPlayer2Draw_Click() {
    if (s_.Settings.Mode != GameMode::UserVsUser || s_.GameOver) return;
    if (Ask("Draw", "Do both of you agree with a DRAW?", Buttons::YesNo) != Answer::Yes) return;
    CountOne(s_.Player1.Draws);
    CountOne(s_.Player2.Draws);
    EndGame();
}

void MainForm::cmdPlayer1Giveup_Click() {
    if (s_.Winner != Empty) return;
    if (s_.GameOver) {
        challenge_.GiveUpBetweenGames();
        return;
    }
    if (s_.Settings.Mode == GameMode::EmailGame && s_.MoveTop == -1) return;
    if (Ask("Warning", kGiveUpQuestion, Buttons::YesNo) != Answer::Yes) return;
    if (s_.Settings.Mode == GameMode::EmailGame) return email_.SendGiveUp();
    s_.Winner = s_.Player2.Side;
    CountOne(s_.Player1.Losses);
    CountOne(s_.Player2.Wins);
    if (CountsInRecord()) {
        CountOne(s_.UserLossesVsPc);
        SaveRecord(RecordChange::Loss());
    }
    challenge_.OfferToGiveUpSeries();
    EndGame();
}

void MainForm::cmdPlayer2Giveup_Click() {
    if (s_.Settings.Mode != GameMode::UserVsUser || s_.GameOver) return;
    if (Ask("Warning", kGiveUpQuestion, Buttons::YesNo) != Answer::Yes) return;
    CountOne(s_.Player2.Losses);
    CountOne(s_.Player1.Wins);
    EndGame();
}

void MainForm::cmdReplayPause_Click() {
    s_.ReplayPaused = !s_.ReplayPaused;
    form_[cmdReplayPause].Picture = s_.ReplayPaused ? Picture::Continue : Picture::Pause;
    form_[cmdReplayPause].ToolTip = s_.ReplayPaused ? "Continue Replaying" : "Pause Replaying";
    if (s_.Settings.Mode == GameMode::PcVsPc) SwitchClocks();  // the demonstration's clock
}

void MainForm::cmdReplayCancel_Click() {
    s_.ReplayCancelled = true;
}

// ---------------------------------------------------------------------------------------------
// Keys

void MainForm::Form_KeyDown(int key, int modifiers) {
    auto runIfEnabled = [this](Control item) {
        if (form_[item].Enabled) RunMenuCommand(item);
    };
    switch (key) {
        case Key::F2:
            if (!form_[mnuGameNewGame].Enabled) break;
            if (s_.Challenging) {
                RunMenuCommand(mnuChallengeLevel);
                break;
            }
            for (Control item : {mnuOptionsModePCUser, mnuOptionsModeUserPC, mnuOptionsModeUserUser,
                                 mnuOptionsModePCPC}) {
                if (form_[item].Checked) {
                    RunMenuCommand(item);
                    return;
                }
            }
            RunMenuCommand(mnuOptionsModePCUser);
            break;
        case Key::Escape:
            if (AgainstComputer(s_.Settings.Mode)) {
                cmdPlayer1Giveup_Click();
            } else if (s_.Settings.Mode == GameMode::PcVsPc ||
                       s_.Settings.Mode == GameMode::Replay) {
                cmdReplayCancel_Click();
            } else if (!s_.Challenging) {
                EndGame();
            }
            break;
        case Key::Up:
        case Key::Down:
        case Key::Left:
        case Key::Right:
        case Key::Enter: {
            const bool replayBlocks = key != Key::Up && s_.Settings.Mode == GameMode::Replay;
            if (s_.GameOver || !form_[imgPosNow].Visible || s_.Settings.Mode == GameMode::PcVsPc ||
                replayBlocks) {
                break;
            }
            if (key == Key::Enter) {
                picArray_MouseDown(s_.MarkedPoint, LeftButton);
                break;
            }
            const int n = BoardSizeOf(s_);
            int x = s_.MarkedPoint / n;
            int y = s_.MarkedPoint % n;
            if (key == Key::Up && x > 0) --x;
            if (key == Key::Down && x < n - 1) ++x;
            if (key == Key::Left && y > 0) --y;
            if (key == Key::Right && y < n - 1) ++y;
            ShowCurStep(x * n + y);
            break;
        }
        default:
            // F3 to F9 run the item they are the shortcut of (controls.def), while it is enabled.
            if (key >= Key::F3 && key <= Key::F9) {
                constexpr std::string_view kNames[] = {"F3", "F4", "F5", "F6", "F7", "F8", "F9"};
                const Control item = ItemWithShortcut(kNames[key - Key::F3]);
                if (item != ControlCount) runIfEnabled(item);
            }
            break;
    }
    if (modifiers != 0) {
        if (key == Key::G && form_[cmdPlayer1Giveup].Enabled) cmdPlayer1Giveup_Click();
        if (key == Key::D && form_[cmdPlayer1Draw].Enabled) cmdPlayer1Draw_Click();
        if (key == Key::U && form_[cmdPlayer1Undo].Enabled) cmdPlayer1Undo_Click();
    }
}

void MainForm::imgPosNow_Click() {
    Form_KeyDown(Key::Enter, 0);
}

bool MainForm::RunMenuCommand(Control item) {
    if (!form_[item].Enabled) return true;
    // Each item's handler column of controls.def, run on this form.
    struct Command {
        Control item;
        void (*run)(MainForm& f);
    };
    static constexpr Command kCommands[] = {
#define STONEMARK_ITEM(name, caption, shortcut, check, handler) \
    {name, [](MainForm& f) { handler; }},
#define STONEMARK_SUBITEM STONEMARK_ITEM
#include "controls.def"
    };
    for (const Command& command : kCommands) {
        if (command.item == item) {
            command.run(*this);
            return true;
        }
    }
    return false;
}

}  // namespace stonemark
