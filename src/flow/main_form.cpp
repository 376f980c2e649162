#include "main_form.h"

#include <optional>

#include "files/options_file.h"
#include "files/record_file.h"
#include "game/levels/levels.h"
#include "game/levels/patterns.h"
#include "game/levels/search.h"
#include "game/rules/five.h"
#include "game/rules/random.h"
#include "game/rules/rules.h"
#include "game_files.h"
#include "move_strings.h"

namespace stonemark {

namespace {

int N(const GameState& s) {
    return BoardSizeOf(s);
}

std::string Seconds(std::int16_t seconds) {
    return std::to_string(seconds) + " S";
}

bool BoardFull(const GameState& s) {
    return s.MoveTop + 1 >= N(s) * N(s);
}

}  // namespace

MainForm::MainForm(GameState& state, FormModel& form, Ports ports, Folders folders)
    : s_(state),
      form_(form),
      ports_(ports),
      folders_(std::move(folders)),
      userFiles_(folders_.data, ports.dialogs, ports.random),
      email_(*this, state, form, ports.dialogs, ports.fileDialogs, ports.email, folders_.data,
             EmailGameFiles{[this] { return files_->GamesFolder(); },
                            [this](const std::filesystem::path& path) {
                                return files_->LoadTextBoard(true, path, true) !=
                                       LoadOutcome::Failed;
                            },
                            [this] { return files_->SavedAtText(); }}),
      files_(std::make_unique<GameFiles>(*this, state, form, ports, folders_.games, email_)),
      moveStrings_(std::make_unique<MoveStrings>(*this, state, ports)),
      master_(ports.thinker),
      engine_(ports.engine),
      help_(ports.dialogs, ports.shell, ports.helpViewer, ports.aboutBox, folders_.program),
      opening_(*this, state, form, ports, master_,
               OpeningHooks{[this] { SwapOpeningColours(); }, [this] { AfterOpening(); },
                            [this] { return BetweenDemoMoves(); },
                            [this] { return SendOpeningTurn(); }}) {
    InitForm(form_);
}

MainForm::~MainForm() = default;

Answer MainForm::Ask(const char* title, const std::string& text, Buttons buttons, Icon icon) {
    return ports_.dialogs.Show({title, text, buttons, icon});
}

// ---------------------------------------------------------------------------------------------
// Start-up and shutdown

void MainForm::Form_Load() {
    userFiles_.MakeFolder(email_.ContactsPath());
    InitDefaultSettings(s_);
    LoadOptions(false);
    BuildLevelTable(s_.LevelTable);

    const Record record = userFiles_.ReadRecordAtStart();
    s_.UserLevel = record.level;
    s_.UserWinsVsPc = record.wins;
    s_.UserDrawsVsPc = record.draws;
    s_.UserLossesVsPc = record.losses;

    SetPcLevel(s_.UserLevel);
    BuildPatternText(s_.PatternText);
    LoadLevelPatterns(s_);
    DrawEmptyBoard();
    EndGame();
    AssignPlayers();
    RefreshPlayerPanels();
    ShowStatusLinesFor(false);
    UpdateStatus();
    UpdateSettingsStatus();
    s_.MoveTop = -1;
    s_.RuleFromFile = false;
    form_[cmdReplayPause].Picture = Picture::Pause;
    form_[cmdReplayCancel].Picture = Picture::Stop;
    form_[cmdSwapSide].Picture = Picture::Swap;
    HideReplayControls();
    form_.replaySpeed = 1;
}

bool MainForm::Form_QueryUnload() {
    if (s_.Challenging) {
        return Ask("Warning",
                   "You are in the middle of challenging, are you sure you want to quit?",
                   Buttons::YesNo) == Answer::Yes;
    }
    if (!s_.GameOver) {
        return Ask("Warning", "Game is not over yet, do you want to terminate it? ",
                   Buttons::YesNo) == Answer::Yes;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// One game

void MainForm::Newgame() {
    // A remembered engine that cannot be run now (gone since, or no longer a program) is said
    // in the words of the choice, and no game starts for it to lose.
    const std::int16_t mode = s_.Settings.Mode;
    const bool computerPlays =
        mode == GameMode::PcVsUser || mode == GameMode::UserVsPc || mode == GameMode::PcVsPc;
    if (computerPlays && engine_.Plays(s_)) {
        if (const std::string problem = engine_.CannotRun(s_.Settings.EnginePath);
            !problem.empty()) {
            Ask("Engine", problem, Buttons::Ok, Icon::Error);
            EndGame();  // between games, as before the command
            return;
        }
    }
    ++game_;
    opening_.End();
    form_[imgGameOver].Visible = false;
    form_[imgWebLink].Visible = false;
    form_[mnuGameSavePosition].Enabled = s_.Settings.Mode != GameMode::PcVsPc;
    DrawEmptyBoard();
    AssignPlayers();
    s_.Winner = Empty;
    s_.SidesSwapped = false;
    s_.GameOver = false;
    s_.MoveTop = -1;
    s_.UndoCount = 0;
    ResetMoves(s_);

    s_.SideToMove = Black;
    switch (s_.Settings.Mode) {
        case GameMode::PcVsUser:
            s_.PcSide = Black;
            s_.UserSide = White;
            break;
        case GameMode::UserVsPc:
            s_.PcSide = White;
            s_.UserSide = Black;
            break;
        case GameMode::PcVsPc:
            s_.PcSide = Black;
            s_.UserSide = Empty;
            break;
        case GameMode::UserVsUser:
        case GameMode::EmailGame:
            s_.PcSide = Empty;
            s_.UserSide = Black;
            break;
        case GameMode::UserPair:
            s_.PcSide = Empty;
            break;
        default:
            break;
    }
    form_[cmdSwapSide].Visible = s_.Settings.Mode == GameMode::UserVsUser;

    const int c = N(s_) / 2;
    const int centre = N(s_) * N(s_) / 2;
    // An opening rule places the first stones itself, the computer's too.
    const bool opening = OpeningPlay::Applies(s_);
    switch (opening ? GameMode::UserVsUser : s_.Settings.Mode) {
        case GameMode::PcVsUser:
        case GameMode::PcVsPc:
            s_.Board[c][c] = Black;
            SetPointImage(c, c, Black);
            s_.SideToMove = White;
            PushMove(s_, static_cast<std::int16_t>(c), static_cast<std::int16_t>(c), Black);
            ShowCurStep(centre);
            break;
        case GameMode::UserVsPc:
        case GameMode::UserVsUser:
            ShowCurStep(centre);
            break;
        default:
            break;
    }

    form_[TimerPlayer1].Enabled = false;
    form_[TimerPlayer2].Enabled = false;
    s_.Player1.Seconds = 0;
    s_.Player2.Seconds = 0;
    ApplyOptionsToMenus();
    SwitchClocks();
    RefreshPlayerPanels();
    UpdateStatus();
    ShowStatusLinesFor(true);
    form_[mnuLevel].Enabled = false;
    if (s_.Challenging) UpdateSettingsStatus();  // the series' game, not the menus' choice

    if (opening) {
        opening_.Begin();
        return;
    }
    opening_.Forget();
    if (s_.Settings.Mode == GameMode::PcVsPc) {
        s_.PcSide = White;
        ComputerTurn(TurnRequest::Move);
    }
}

void MainForm::picArray_MouseDown(int pointIndex, int button) {
    // A stone played during a hint ends the hint, and is played once the hint is over.
    if (s_.HintBusy) {
        if (!hintClick_ && button == LeftButton) hintClick_ = {pointIndex, game_, s_.MoveTop};
        return;
    }
    if (opening_.Running()) {
        if (button == LeftButton) opening_.Click(pointIndex);
        return;
    }
    if (s_.GameOver || s_.Settings.Mode == GameMode::PcVsPc ||
        s_.Settings.Mode == GameMode::Replay ||
        (s_.SideToMove == s_.PcSide && s_.PcSide != Empty)) {
        return;
    }
    if (pointIndex < 0 || pointIndex >= N(s_) * N(s_)) return;
    const int x = pointIndex / N(s_);
    const int y = pointIndex % N(s_);
    if (button != LeftButton) {
        SwitchClocks();
        return;
    }
    Stone& cell = s_.Board[x][y];
    if (cell != Empty) {
        PlayWrongSound();
        if (s_.Settings.PcOpponent) s_.SideToMove = Opposite(s_.PcSide);
        return;
    }
    if (s_.SideToMove == Black && HasForbiddenPoints(s_.Settings.Rule)) {
        // Judged on a copy: the board, and the crosses drawn from it, stay as they are while
        // the box is open.
        BoardGrid trial = s_.Board;
        trial[x][y] = Black;
        if (IsForbidden(RuleBoard{&trial, N(s_), s_.Settings.Rule}, x, y)) {
            marks_.SayWhy(x, y);
            Ask("Illegal", "Illegal position", Buttons::Ok);
            return;
        }
    }

    const Stone side = s_.SideToMove;
    SetPointImage(x, y, side);
    cell = side;
    s_.SideToMove = Opposite(side);
    PlayStoneSound();
    PushMove(s_, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), side);
    if (side == Black) form_[cmdSwapSide].Visible = false;
    ShowCurStep(pointIndex);
    if (s_.Settings.Mode == GameMode::EmailGame) return email_.SendStone(x, y);

    if (JudgeStone(x, y) != AfterStone::GoesOn) return;
    if (s_.Settings.PcOpponent) ComputerTurn(TurnRequest::Move);
    SwitchClocks();
}

void MainForm::EndGame() {
    ++game_;
    marks_.Unsay();
    opening_.End();
    s_.GameOver = true;
    form_[imgGameOver].Visible = true;
    form_[imgWebLink].Visible = true;
    form_[imgPosNow].Visible = false;
    RefreshPlayerPanels();
    form_[TimerPlayer1].Enabled = false;
    form_[TimerPlayer2].Enabled = false;

    // A challenge series scores its games here and goes on with the next one.  A series
    // decided by this game leaves the window idle like any other game's end.
    if (s_.Challenging) {
        challenge_.ScoreGame();
        if (s_.Challenging) return;
    }

    if (s_.RuleFromFile || s_.Settings.Mode == GameMode::EmailGame) {
        s_.Settings.Rule = s_.SavedRule;
        s_.RuleFromFile = false;
        UpdateSettingsStatus();
    }
    UpdateNewGameMenu(true);
    ShowStatusLinesFor(false);
    for (Control c : {mnuToolsUndo, mnuToolsHint, cmdPlayer1Undo, cmdPlayer2Undo, cmdPlayer1Giveup,
                      cmdPlayer1Draw, cmdPlayer2Giveup, cmdPlayer2Draw}) {
        form_[c].Enabled = false;
    }
    HideReplayControls();
    form_.status2Width = 6000;
    form_[cmdSwapSide].Visible = false;
}

void MainForm::SwitchClocks() {
    bool first = false;
    bool second = false;
    // A paused demonstration stops its clock too.
    const bool paused = s_.Settings.Mode == GameMode::PcVsPc && s_.ReplayPaused;
    if (!s_.GameOver && !paused) {
        if (s_.SideToMove == s_.Player1.Side) {
            first = true;
        } else if (s_.SideToMove == s_.Player2.Side) {
            second = true;
        }
    }
    form_[TimerPlayer1].Enabled = first;
    form_[TimerPlayer2].Enabled = second;
}

void MainForm::TimerPlayer1_Timer() {
    CountOne(s_.Player1.Seconds);
    form_[lbTimePlayer1].Caption = Seconds(s_.Player1.Seconds);
}

void MainForm::TimerPlayer2_Timer() {
    CountOne(s_.Player2.Seconds);
    form_[lbTimePlayer2].Caption = Seconds(s_.Player2.Seconds);
}

void MainForm::CountDrawAndSaveRecord() {
    CountOne(s_.Player1.Draws);
    CountOne(s_.Player2.Draws);
    if (CountsInRecord()) {
        CountOne(s_.UserDrawsVsPc);
        SaveRecord(RecordChange::Draw());
    }
}

MainForm::AfterStone MainForm::JudgeStone(int x, int y) {
    // A five wins even with the stone that fills the board, so five is looked for first.
    if (CheckFive(x, y)) return AfterStone::Five;
    if (!BoardFull(s_)) return AfterStone::GoesOn;
    CountDrawAndSaveRecord();
    EndGame();
    RefreshPlayerPanels();
    return AfterStone::FullBoard;
}

std::function<bool()> MainForm::PositionStillOn() const {
    const std::uint32_t game = game_;
    const int top = s_.MoveTop;
    return [this, game, top] {
        return StillOn(game) && !s_.GameOver && s_.MoveTop == top && !DemoCancelled();
    };
}

bool MainForm::DemoCancelled() const {
    return s_.Settings.Mode == GameMode::PcVsPc && s_.ReplayCancelled;
}

bool MainForm::StillOn(std::uint32_t game) const {
    return game == game_ && !ports_.waits.Closing();
}

bool MainForm::ComputerToMove() const {
    return !s_.GameOver && s_.PcSide != Empty && s_.SideToMove == s_.PcSide;
}

void MainForm::SaveRecord(const RecordChange& change) {
    const Record mine{s_.UserLevel, s_.UserWinsVsPc, s_.UserDrawsVsPc, s_.UserLossesVsPc};
    if (const auto written = userFiles_.SaveRecord(change, mine)) TakeRecord(*written);
}

void MainForm::TakeRecord(const Record& record) {
    const bool newLevel = record.level != s_.UserLevel;
    s_.UserLevel = record.level;
    s_.UserWinsVsPc = record.wins;
    s_.UserDrawsVsPc = record.draws;
    s_.UserLossesVsPc = record.losses;
    if (newLevel) {  // reached or reset in another copy
        EnableLevelMenus();
        UpdateSettingsStatus();
    }
}

void MainForm::SaveOptions(bool whole) {
    userFiles_.SaveOptions(KeptOptions{OptionsToKeep(), s_.EmailReminder}, whole);
}

void MainForm::SaveEmailReminder() {
    if (form_[mnuOptionRemember].Checked) {
        SaveOptions(false);
    } else {
        userFiles_.SaveReminderOnly(s_.EmailReminder);
    }
}

bool MainForm::CheckFive(int x, int y) {
    s_.Winner = Empty;
    const auto five = FindFive(s_, x, y);
    if (!five) return false;
    s_.Winner = five->Winner;

    form_[TimerPlayer1].Enabled = false;
    form_[TimerPlayer2].Enabled = false;
    // Should the window close, or the game end otherwise, while the five blinks, the five is
    // neither counted nor announced: the game is over all the same.
    const std::uint32_t game = game_;
    for (int blink = 0; blink < 4; ++blink) {
        ports_.waits.SleepMs(500);
        if (!StillOn(game)) return true;
        for (const Point& p : five->Points)
            SetPointImage(p.X, p.Y, blink % 2 ? s_.Winner : Empty);
    }

    if (s_.Settings.Mode != GameMode::PcVsPc) {
        if (s_.Winner == s_.Player2.Side) {
            CountOne(s_.Player2.Wins);
            CountOne(s_.Player1.Losses);
            if (CountsInRecord()) {
                CountOne(s_.UserLossesVsPc);
                SaveRecord(RecordChange::Loss());
            }
            Ask("Win", s_.Player2.Name + " Wins!", Buttons::Ok);
        } else if (s_.Winner == s_.Player1.Side) {
            CountOne(s_.Player1.Wins);
            CountOne(s_.Player2.Losses);
            Ask("Win", s_.Player1.Name + " Wins!", Buttons::Ok);
            if (ports_.waits.Closing()) return true;  // closed while the box was up
            if (CountsInRecord()) {
                CountOne(s_.UserWinsVsPc);
                SaveRecord(RecordChange::Win());
            }
        }
    }
    EndGame();
    return true;
}

// ---------------------------------------------------------------------------------------------
// The computer's turn

bool MainForm::ComputerTurn(TurnRequest request) {
    if (s_.GameOver) return false;
    const bool master = MasterOpponent::Plays(s_);
    if (request == TurnRequest::Hint) {
        if (const auto centre = EmptyBoardOpening(s_)) {
            s_.HintX = centre->X;
            s_.HintY = centre->Y;
        } else if (master) {
            const auto still = PositionStillOn();
            ShowHintThinking(true);
            const auto hint = master_.Choose(s_, [this, still] { return still() && !hintClick_; });
            ShowHintThinking(false);
            if (!hint) return false;
            s_.HintX = hint->X;
            s_.HintY = hint->Y;
        } else {
            ChooseHint(s_, ports_.random);
        }
        form_[mnuToolsSwapSides].Enabled = true;
        return true;
    }
    // Read once: a series that the computer's five decides brings back the user's own
    // settings, the demonstration's perhaps, from inside this turn.
    const bool demonstration = s_.Settings.Mode == GameMode::PcVsPc;
    const std::uint32_t game = game_;
    // A demonstration cancelled while the computer thinks or its stone blinks ends there, with
    // nothing more played.
    const auto endIfCancelled = [this, game] {
        if (StillOn(game) && DemoCancelled() && !s_.GameOver) EndGame();
        return false;
    };
    do {
        // The clock of the side to move runs: the computer's while it thinks.
        if (request == TurnRequest::Move) SwitchClocks();
        // An engine opens the game itself, and its answer is judged before it is played.
        if (engine_.Plays(s_) && request == TurnRequest::Move) {
            const EngineAnswer answer = engine_.Move(s_, game_, PositionStillOn());
            if (answer.kind == EngineAnswer::Kind::CalledOff) return endIfCancelled();
            if (answer.kind == EngineAnswer::Kind::Fault) {
                EngineLost(answer.fault);
                return false;
            }
            // The name ABOUT gave goes to the computer's panel.
            const std::string name = engine_.Name(s_);
            for (PlayerInfo* panel : {&s_.Player1, &s_.Player2}) {
                if (demonstration || panel->Side == s_.PcSide) panel->Name = name;
            }
            RefreshPlayerPanels();
            UpdateStatus();
            if (!PlaceComputerStone(answer.at)) return endIfCancelled();
            if (!demonstration) {
                form_[mnuToolsSwapSides].Enabled = false;
                return true;
            }
            s_.PcSide = Opposite(s_.PcSide);
            continue;
        }
        const auto opening = EmptyBoardOpening(s_);
        if (master && !opening && request == TurnRequest::Move) {
            const auto chosen = master_.Choose(s_, PositionStillOn());
            if (!chosen || !PlaceComputerStone(*chosen)) return endIfCancelled();
            if (!demonstration) {
                form_[mnuToolsSwapSides].Enabled = false;
                return true;
            }
            s_.PcSide = Opposite(s_.PcSide);
            continue;
        }
        const SearchResult r = SearchMove(s_, ports_.random);
        if (request == TurnRequest::Draw) {
            if (AcceptsDraw(r, s_.PcSide, s_.MoveTop)) {
                Ask("Accepted", "Draw request accepted", Buttons::Ok);
                if (ports_.waits.Closing()) return false;  // closed while the box was up
                CountDrawAndSaveRecord();
                EndGame();
                RefreshPlayerPanels();
            } else {
                Ask("Refuse", "Draw request refused!", Buttons::Ok);
            }
            return true;
        }
        if (!PlaceComputerStone(opening.value_or(r.Chosen))) return endIfCancelled();
        if (!demonstration) {
            form_[mnuToolsSwapSides].Enabled = false;
            return true;
        }
        s_.PcSide = Opposite(s_.PcSide);  // the demonstration plays the other colour next
    } while (BetweenDemoMoves());
    return true;
}

void MainForm::EngineLost(const std::string& fault) {
    const std::uint32_t game = game_;
    const Stone loser = s_.PcSide;
    Ask("Engine", fault + "\r\nIt loses this game.", Buttons::Ok);
    if (!StillOn(game) || s_.GameOver) return;
    s_.Winner = Opposite(loser);
    if (s_.Settings.Mode != GameMode::PcVsPc) {  // the demonstration counts nothing
        PlayerInfo& winner = s_.Player1.Side == s_.Winner ? s_.Player1 : s_.Player2;
        PlayerInfo& other = &winner == &s_.Player1 ? s_.Player2 : s_.Player1;
        CountOne(winner.Wins);
        CountOne(other.Losses);
    }
    EndGame();
}

std::string MainForm::LevelText() const {
    return engine_.Plays(s_) ? "Engine" : ComputerLevelText(s_);
}

std::string MainForm::ComputerPanelName() const {
    return engine_.Plays(s_) ? engine_.Name(s_) : ComputerName(s_);
}

bool MainForm::PlaceComputerStone(Point chosen) {
    Point p = chosen;
    if (s_.Board[p.X][p.Y] != Empty) {
        const auto empty = RandomEmptyPoint(s_, ports_.random);
        if (!empty) {  // nowhere left to play: the game cannot go on
            EndGame();
            return false;
        }
        p = *empty;
    }
    const Stone side = s_.PcSide;
    PlayStoneSound();
    // Shown, empty, shown, 300 ms apart.  A game that ends meanwhile (given up, and perhaps a
    // new one started), a cancelled demonstration or a closing window stops the turn before the
    // stone is played; its picture goes unless the point now holds a stone of the next game.
    const std::uint32_t game = game_;
    SetPointImage(p.X, p.Y, side);
    for (Stone shown : {Empty, side}) {
        ports_.waits.SleepMs(300);
        if (!StillOn(game) || DemoCancelled()) {
            if (s_.Board[p.X][p.Y] == Empty) SetPointImage(p.X, p.Y, Empty);
            return false;
        }
        SetPointImage(p.X, p.Y, shown);
    }

    s_.Board[p.X][p.Y] = side;
    PushMove(s_, p.X, p.Y, side);
    ShowCurStep(PointIndex(s_, p));
    if (s_.Settings.Remind == 1) ThreatAlert(p.X, p.Y);
    SwitchClocks();
    PlayerInfo& panel = s_.Player1.Side == side ? s_.Player1 : s_.Player2;
    CountOne(panel.Seconds);
    form_[&panel == &s_.Player1 ? lbTimePlayer1 : lbTimePlayer2].Caption = Seconds(panel.Seconds);

    // A five wins even with the stone that fills the board, so five is looked for first.  After
    // a five the turn is not handed on (in a series the next game has already begun), but the
    // turn's last step still comes: Switch Sides is disabled, or the demonstration waits once
    // more before it returns.
    switch (JudgeStone(p.X, p.Y)) {
        case AfterStone::FullBoard:
            return false;
        case AfterStone::Five:
            return !ports_.waits.Closing();
        case AfterStone::GoesOn:
            break;
    }
    if (ports_.waits.Closing()) return false;
    s_.SideToMove = Opposite(side);
    SwitchClocks();
    return true;
}

bool MainForm::BetweenDemoMoves() {
    // A five has ended the game already, and the idle window may start another during the
    // wait after it: that game is not the demonstration's.
    const std::uint32_t game = game_;
    for (;;) {
        if (ports_.waits.Closing()) return false;
        if (s_.ReplayCancelled) {
            if (!s_.GameOver) EndGame();
            return false;
        }
        // A game that is over holds no pause: its buttons are gone.
        if (s_.ReplayPaused && !s_.GameOver) {
            ports_.waits.SleepMs(100);
            continue;
        }
        // One whole wait before every stone, after a pause too; a pause or cancel pressed
        // during it takes effect before the next stone.  A five has ended the game already:
        // the wait still comes, then the demonstration is over.
        // Cancel ends the wait at once.
        ports_.waits.WaitUntil([this] { return s_.ReplayCancelled; }, form_.replaySpeed);
        if (s_.GameOver || !StillOn(game)) return false;
        if (!s_.ReplayPaused && !s_.ReplayCancelled && !ports_.waits.Closing()) return true;
    }
}

void MainForm::AfterOpening() {
    SwitchClocks();
    UpdateStatus();
    // In an e-mail game the local user moves on (the opening has sent a turn that ends with
    // the remote player to move).
    if (s_.Settings.Mode == GameMode::EmailGame) return;
    if (s_.Settings.Mode == GameMode::PcVsPc) {
        if (!BetweenDemoMoves()) return;
        s_.PcSide = s_.SideToMove;
        ComputerTurn(TurnRequest::Move);
        return;
    }
    if (ComputerToMove()) ComputerTurn(TurnRequest::Move);
    SwitchClocks();
}

bool MainForm::SendOpeningTurn() {
    return email_.SendOpeningTurn();
}

void MainForm::TakeOpening(const std::optional<Opening>& opening, bool playOn) {
    if (!opening) {
        opening_.Forget();
    } else if (playOn && !opening->Done()) {
        const std::int16_t mode = s_.Settings.Mode;
        const bool against = mode == GameMode::PcVsUser || mode == GameMode::UserVsPc;
        if (mode == GameMode::EmailGame || against) {
            // The remote player's stones, or the computer's, are not played by the user,
            // whatever colour moved last.
            s_.PcSide = s_.Player2.Side;
            if (against) s_.UserSide = s_.Player1.Side;
        } else if (mode != GameMode::UserVsUser) {
            // No one here plays the opening's steps: the game goes on without it.
            opening_.Forget();
            return;
        }
        opening_.Resume(*opening);
    } else {
        opening_.Keep(*opening);
    }
}

void MainForm::SwapOpeningColours() {
    if (s_.PcSide != Empty && s_.Settings.Mode != GameMode::PcVsPc) s_.PcSide = Opposite(s_.PcSide);
    if (s_.UserSide != Empty) s_.UserSide = Opposite(s_.UserSide);
    SwapSides();
    UpdateStatus();
}

// ---------------------------------------------------------------------------------------------
// Names, clocks and status lines

void MainForm::AssignPlayers() {
    form_[fraPlayer1Info].Visible = true;
    form_[fraPlayer2Info].Visible = true;
    const std::string pc = ComputerPanelName();
    PlayerInfo& p1 = s_.Player1;
    PlayerInfo& p2 = s_.Player2;
    switch (s_.Settings.Mode) {
        case GameMode::PcVsUser:
            p1.Name = "User";
            p1.Side = White;
            p2.Name = pc;
            p2.Side = Black;
            break;
        case GameMode::UserVsPc:
            p1.Name = "User";
            p1.Side = Black;
            p2.Name = pc;
            p2.Side = White;
            break;
        case GameMode::PcVsPc:
            p1.Name = pc + "_A";
            p1.Side = Black;
            p2.Name = pc + "_B";
            p2.Side = White;
            break;
        case GameMode::Replay:
            p1.Name = "Player1";
            p1.Side = Black;
            p2.Name = "Player2";
            p2.Side = White;
            break;
        case GameMode::UserVsUser:
            p1.Name = "User1";
            if (p1.Side != Black && p1.Side != White) p1.Side = White;
            p2.Name = "User2";
            p2.Side = Opposite(p1.Side);
            break;
        case GameMode::UserPair:
            p1.Name = "User1";
            p1.Side = White;
            p2.Name = "User2";
            p2.Side = Black;
            break;
        default:  // an e-mail game keeps the names and sides it was set up with
            break;
    }
    p1.Seconds = 0;
    p2.Seconds = 0;
}

void MainForm::NameComputerInPanels() {
    // Only the panels of games against the computer and of the demonstration name it; a
    // replay's panels are hidden and keep the file's players.
    if (!form_[fraPlayer1Info].Visible || !form_[fraPlayer2Info].Visible) return;
    const std::string pc = ComputerPanelName();
    switch (s_.Settings.Mode) {
        case GameMode::PcVsUser:
        case GameMode::UserVsPc:
            s_.Player2.Name = pc;
            break;
        case GameMode::PcVsPc:
            s_.Player1.Name = pc + "_A";
            s_.Player2.Name = pc + "_B";
            break;
        default:
            return;
    }
    RefreshPlayerPanels();
    UpdateStatus();
}

void MainForm::RefreshPlayerPanels() {
    form_[lbNamePlayer1].Caption = s_.Player1.Name;
    form_[lbNamePlayer2].Caption = s_.Player2.Name;
    const bool firstBlack = s_.Player1.Side == Black;
    form_[imgSidePlayer1].Picture = firstBlack ? Picture::SideBlack : Picture::SideWhite;
    form_[imgSidePlayer2].Picture = firstBlack ? Picture::SideWhite : Picture::SideBlack;
    form_[lbTimePlayer1].Caption = Seconds(s_.Player1.Seconds);
    form_[lbTimePlayer2].Caption = Seconds(s_.Player2.Seconds);
    form_[lbWinCountPlayer1].Caption = "Win:  " + std::to_string(s_.Player1.Wins);
    form_[lbDrawCountPlayer1].Caption = "Draw: " + std::to_string(s_.Player1.Draws);
    form_[lbLoseCountPlayer1].Caption = "Lost: " + std::to_string(s_.Player1.Losses);
    form_[lbWinCountPlayer2].Caption = "Win:  " + std::to_string(s_.Player2.Wins);
    form_[lbDrawCountPlayer2].Caption = "Draw: " + std::to_string(s_.Player2.Draws);
    form_[lbLoseCountPlayer2].Caption = "Lost: " + std::to_string(s_.Player2.Losses);
}

namespace {

// A player's name as the game line shows it: a name longer than the line has room for (an
// engine's file name, say) keeps its start and its end, with "…" between, so that the colours
// after it stay on the line and a demonstration's _A and _B still tell its sides apart.
std::string NameInStatus(const std::string& name) {
    constexpr std::size_t kLongest = 16, kHead = 10, kTail = 5;
    const auto starts = [&](std::size_t i) {  // a character begins at byte i
        return i >= name.size() || (static_cast<unsigned char>(name[i]) & 0xC0) != 0x80;
    };
    std::size_t characters = 0;
    for (std::size_t i = 0; i < name.size(); ++i)
        characters += starts(i) ? 1 : 0;
    if (characters <= kLongest) return name;
    std::size_t head = 0;
    for (std::size_t seen = 0; head < name.size() && seen < kHead; ++seen) {
        do
            ++head;
        while (!starts(head));
    }
    std::size_t tail = name.size();
    for (std::size_t seen = 0; tail > head && seen < kTail; ++seen) {
        do
            --tail;
        while (!starts(tail));
    }
    return name.substr(0, head) + "\u2026" + name.substr(tail);
}

}  // namespace

void MainForm::UpdateStatus() {
    std::string prefix = "Practise: ";
    if (s_.Challenging) {
        prefix = "Challenge: ";
    } else if (s_.Settings.Mode == GameMode::PcVsPc) {
        prefix = "Demo: ";
    } else if (s_.Settings.Mode == GameMode::Replay) {
        prefix = "Replay: ";
    } else if (s_.Settings.Mode == GameMode::EmailGame) {
        prefix = "Email Game: ";
    }
    const bool secondBlack = s_.Player2.Side == Black;
    form_[lbStatus].Caption = prefix + NameInStatus(s_.Player2.Name) +
                              (secondBlack ? "(Black) vs " : "(White) vs ") +
                              NameInStatus(s_.Player1.Name) + (secondBlack ? "(White)" : "(Black)");
    std::string rule = RuleName(s_.Settings.Rule);
    if (s_.Settings.Mode == GameMode::PcVsUser || s_.Settings.Mode == GameMode::UserVsPc) {
        rule += "   User Level:" + std::to_string(s_.UserLevel) + "   PC Level:" + LevelText();
    }
    form_[lbStatus2].Caption = rule;
    if (opening_.Running()) form_[lbStatus2].Caption = opening_.StepText();
    // A game file's rule (a loaded position, an e-mail game) is in force until the game ends.
    UpdateSettingsStatus();
}

void MainForm::ShowStatusLinesFor(bool gameRunning) {
    form_[lbStatus].Enabled = gameRunning;
    form_[lbStatus2].Enabled = gameRunning;
    form_[lbStatus3].Enabled = !gameRunning;
}

void MainForm::UpdateSettingsStatus() {
    std::string text = "Current Settings: ";
    // A challenge series plays its own mode, rule and level, whatever the menus hold for the
    // games after it.
    if (s_.Challenging) {
        text +=
            s_.Settings.Mode == GameMode::PcVsUser ? "   MODE: PC vs USER" : "   MODE: USER vs PC";
    } else if (form_[mnuOptionsModePCPC].Checked) {
        text += "   MODE: PC vs PC";
    } else if (form_[mnuOptionsModePCUser].Checked) {
        text += "   MODE: PC vs USER";
    } else if (form_[mnuOptionsModeUserPC].Checked) {
        text += "   MODE: USER vs PC";
    } else if (form_[mnuOptionsModeUserUser].Checked) {
        text += "   MODE: USER vs USER";
    }
    text += s_.Settings.Rule == 1           ? "    RULE: Advanced "
            : s_.Settings.Rule == 2         ? "    RULE: Exact "
            : s_.Settings.Rule == RenjuRule ? "    RULE: Renju "
                                            : "    RULE: Free ";
    // A game file's game (a loaded position, an e-mail game) plays its own opening rule, as it
    // plays its own rule, until it ends.
    const bool fileGame = s_.RuleFromFile || s_.Settings.Mode == GameMode::EmailGame;
    const Opening* playing = GameOpening();
    if (fileGame && !s_.GameOver) {
        if (playing && playing->Rule() != OpeningRule::None)
            text += "    OPENING: " + OpeningRuleName(playing->Rule(), playing->Offers()) + " ";
    } else if (s_.Settings.OpeningRule > 0 && s_.Settings.OpeningRule < OpeningRuleCount &&
               !s_.Challenging) {
        text += "    OPENING: " +
                OpeningRuleName(static_cast<OpeningRule>(s_.Settings.OpeningRule),
                                s_.Settings.OpeningOffers) +
                " ";
    }
    text += "    LEVEL: User-" + std::to_string(s_.UserLevel) + " PC-" + LevelText();
    form_[lbStatus3].Caption = text;
}

// ---------------------------------------------------------------------------------------------
// Board view

void MainForm::DrawEmptyBoard() {
    for (int x = 0; x < N(s_); ++x) {
        for (int y = 0; y < N(s_); ++y) {
            SetPointImage(x, y, Empty);
            s_.Board[x][y] = Empty;
        }
    }
    form_[imgPosNow].Visible = false;
    marks_.Unsay();
}

void MainForm::SetPointImage(int x, int y, Stone side) {
    if (side == Black || side == White || side == Empty) form_.points[x * N(s_) + y] = side;
}

void MainForm::ShowCurStep(int pointIndex) {
    marks_.Unsay();
    form_[imgPosNow].Visible = true;
    s_.MarkedPoint = static_cast<std::int16_t>(pointIndex);
}

// ---------------------------------------------------------------------------------------------
// Sounds

void MainForm::PlayStoneSound() {
    if (s_.Settings.Sound == 1) ports_.sounds.Play(Sound::Stone);
}

void MainForm::PlayWrongSound() {
    if (s_.Settings.Sound == 1) ports_.sounds.Play(Sound::Wrong);
}

void MainForm::ThreatAlert(int x, int y) {
    if (s_.Settings.Remind == 1 && FormsThreat(s_, x, y)) ports_.sounds.Play(Sound::Alert);
}

}  // namespace stonemark
