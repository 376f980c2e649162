#include "game_files.h"

#include <algorithm>
#include <memory>

#include "files/atomic_file.h"
#include "files/move_string.h"
#include "files/opening_text.h"
#include "files/psq.h"
#include "game/rules/sequence.h"
#include "local_time_port.h"

namespace stonemark {

namespace {

constexpr std::string_view SaveFailedMessage = "Fail to save game / position.";
constexpr const char* kReplayFinishedQuestion =
    "It's a finished game not a position file. Do you want to replay it?";
constexpr const char* kContinuePositionQuestion =
    "It's actually a position file. Do you want to continue the game from its current position?";

bool Against(std::int16_t mode) {
    return mode == GameMode::PcVsUser || mode == GameMode::UserVsPc;
}

std::vector<FileFilter> OpenFilters() {
    return {{".txt", "*.txt"}, {".qem", "*.qem"}, {"All files", "*.*"}};
}

std::string LowerAscii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

// A file to read: a folder, a device or a pipe of that name is not one.
bool IsFile(const std::filesystem::path& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

}  // namespace

GameFiles::GameFiles(GameTable& main, GameState& state, FormModel& form, Ports ports,
                     std::filesystem::path games, EmailTurnReceiver& email)
    : main_(main),
      s_(state),
      form_(form),
      ports_(ports),
      games_(std::move(games)),
      email_(email),
      replay_(main, state, form, ports) {}

std::string GameFiles::SavedAtText() {
    std::string text = ports_.localTime ? ports_.localTime->DateTimeText() : SavedAtNow();
    for (char& c : text) {
        if (c == '\r' || c == '\n') c = ' ';
    }
    return text;
}

// ---------------------------------------------------------------------------------------------
// The Game menu's commands

std::filesystem::path GameFiles::GamesFolder() const {
    return games_;
}

std::optional<std::string> GameFiles::ChooseFile(FileDialogKind kind, std::string title,
                                                 std::vector<FileFilter> filters) {
    if (!ports_.fileDialogs) return std::nullopt;
    std::error_code ec;
    std::filesystem::create_directories(GamesFolder(), ec);  // the dialog copes without it
    // A save name without an extension gets ".txt" anyway; the dialog adding it first can ask
    // before an old game of that name is replaced.
    std::string suffix = kind == FileDialogKind::Save ? "txt" : "";
    return ports_.fileDialogs->Choose(
        {kind, std::move(title), std::move(filters), GamesFolder(), std::move(suffix)});
}

void GameFiles::mnuGameSaveGame_Click() {
    Save(false);
}

void GameFiles::mnuGameSavePosition_Click() {
    if (s_.Challenging) {
        ports_.dialogs.Show({"Warning",
                             "Only the game position will be saved not the challenging position.",
                             Buttons::Ok});
    }
    Save(true);
}

void GameFiles::Save(bool position) {
    const auto chosen = ChooseFile(FileDialogKind::Save, position ? "Save Position" : "Save Game",
                                   {{".txt", "*.txt"}});
    if (!chosen) return;
    if (chosen->empty()) {
        ports_.dialogs.Show({"Error", "You haven't given a legal file name!", Buttons::Ok});
        return;
    }
    std::string name = *chosen;
    const std::string_view ending =
        std::string_view(name).substr(name.size() - std::min<std::size_t>(4, name.size()));
    if (LowerAscii(ending) != ".txt") name += ".txt";
    // During a replay the file holds the stones shown so far, so that its board and its moves
    // agree and a position goes on from what the user saw.
    const GameState* shown = &s_;
    GameState sofar;
    if (s_.Settings.Mode == GameMode::Replay) {
        sofar = s_;
        sofar.MoveTop = static_cast<std::int16_t>(replay_.StonesShown() - 1);
        shown = &sofar;
    }
    // The file is written whole or not at all, so an old file of that name survives a failure.
    // The message says why: a read-only file, a full disk, a folder that is not there.
    // The game's opening rule and answers go with it, unless its stones are not the first of
    // the file's moves (a replay that has not yet shown them).
    // A game still being played is written as one that is not over, so that it loads and plays
    // on: no draw was agreed.  Only a finished game gets its result.
    const bool running = !s_.GameOver && s_.Settings.Mode != GameMode::Replay;
    std::error_code why;
    if (!WriteTextBoard(*shown, position || running, name, false, 0, SavedAtText(), why,
                        main_.GameOpening())) {
        ports_.dialogs.Show({"Error",
                             std::string(SaveFailedMessage) + "\r\n" + name + ": " + why.message(),
                             Buttons::Ok});
    }
}

void GameFiles::mnuGameLoadPosition_Click() {
    main_.EndGame();
    const auto chosen = ChooseFile(FileDialogKind::Open, "Load Position", OpenFilters());
    if (chosen) LoadPositionFile(*chosen);
}

void GameFiles::mnuGameReplayGame_Click() {
    const auto chosen = ChooseFile(FileDialogKind::Open, "Replay Game", OpenFilters());
    if (!chosen) return;
    if (!IsFile(*chosen)) {
        ports_.dialogs.Show({"Error", "File does not exist.", Buttons::Ok});
        return;
    }
    LoadTextBoard(false, *chosen, false);
}

void GameFiles::OpenGameFile(const std::filesystem::path& path) {
    if (!form_[mnuGameLoadPosition].Enabled) return;
    main_.EndGame();
    LoadPositionFile(path);
}

void GameFiles::LoadPositionFile(const std::filesystem::path& path) {
    if (!IsFile(path)) {
        ports_.dialogs.Show({"Error", "No valid position file.", Buttons::Ok});
        return;
    }
    LoadTextBoard(true, path, false);
}

// ---------------------------------------------------------------------------------------------
// Reading a game file

LoadOutcome GameFiles::LoadTextBoard(bool asPosition, const std::filesystem::path& path,
                                     bool isEmail) {
    s_.SavedRule = s_.Settings.Rule;
    const auto text = ReadWholeFile(path);
    if (!text) return Fail("it cannot be read, or it is not a file of at most 4 MiB");
    if (!isEmail && LooksLikePsq(*text)) return LoadPsq(asPosition, *text);
    TextBoardReader reader;
    reader.OpenText(*text);
    return Load(reader, asPosition, isEmail);
}

LoadOutcome GameFiles::LoadPsq(bool asPosition, std::string_view text) {
    const PsqRead read = ReadPsqText(text);
    if (!read.ok) return Fail(read.problem);
    if (read.game.size != 15) {
        ports_.dialogs.Show({"Error",
                             "This PSQ game is played on a " + std::to_string(read.game.size) +
                                 "x" + std::to_string(read.game.size) +
                                 " board. Stonemark plays on 15x15 only.",
                             Buttons::Ok});
        return LoadOutcome::Failed;
    }
    // The record's game alone, under the rule in force: nothing of the game on the board (its
    // moves, its result, its players) may be carried into it.
    auto fresh = std::make_unique<GameState>();  // a whole game state is large for the stack
    GameState& game = *fresh;
    game.Settings.BoardSize = s_.Settings.BoardSize;
    game.Settings.Rule = s_.Settings.Rule;
    game.Settings.Mode = GameMode::UserVsUser;
    game.Player1 = {Black, read.game.blackName.empty() ? "Black" : read.game.blackName};
    game.Player2 = {White, read.game.whiteName.empty() ? "White" : read.game.whiteName};
    Stone side = Black;
    std::vector<Point> points;
    for (const PsqMove& m : read.game.moves) {
        if (!PushMove(game, m.at.X, m.at.Y, side)) return Fail();
        game.Board[m.at.X][m.at.Y] = side;
        points.push_back(m.at);
        side = static_cast<Stone>(-side);
    }
    // A record that ends in five is a finished game; one that goes on after a five is refused
    // by the loader as any game file is.
    const auto five = FindSequenceFaults(points, read.game.size, game.Settings.Rule).five;
    const bool finished = five && *five + 1 == points.size();
    game.Winner = finished ? game.Moves[game.MoveTop].Side : Empty;
    game.GameOver = finished;
    TextBoardReader reader;
    reader.OpenText(FormatTextBoard(game, !finished, std::nullopt, SavedAtText()));
    return Load(reader, asPosition, false);
}

LoadOutcome GameFiles::LoadTextBoardText(bool asPosition, std::string_view text, bool isEmail) {
    s_.SavedRule = s_.Settings.Rule;
    if (!isEmail && LooksLikePsq(text)) return LoadPsq(asPosition, text);
    TextBoardReader reader;
    reader.OpenText(text);
    return Load(reader, asPosition, isEmail);
}

LoadOutcome GameFiles::Fail(std::string_view reason) {
    s_.Settings.Rule = s_.SavedRule;
    std::string text(LoadFailedMessage);
    if (!reason.empty()) {
        std::string sentence(reason);
        if (sentence[0] >= 'a' && sentence[0] <= 'z')
            sentence[0] = static_cast<char>(sentence[0] - 'a' + 'A');
        text += "\r\n" + sentence + ".";
    }
    ports_.dialogs.Show({"Error", text, Buttons::Ok});
    return LoadOutcome::Failed;
}

void GameFiles::ApplyHeader(const TextBoardHeader& header) {
    // The status lines follow once the file is loaded: a file refused leaves them as they were.
    if (header.rule) s_.Settings.Rule = *header.rule;
    if (header.mode) s_.Settings.Mode = *header.mode;
}

LoadOutcome GameFiles::Load(TextBoardReader& reader, bool asPosition, bool isEmail) {
    const std::int16_t modeBefore = s_.Settings.Mode;
    const bool headerRead = reader.ReadHeader(isEmail);
    const TextBoardHeader& header = reader.header();
    ApplyHeader(header);  // what was read stays applied, but for the rule, even on a failure
    if (!headerRead) return Fail(reader.problem());

    // The moves are read, and played as the board would take them, before anything is asked:
    // a game goes on from no move after a five, and a game that ended in five is finished,
    // whatever its result line says.
    if (!reader.ReadMoves(BoardSizeOf(s_))) return Fail(reader.problem());
    // An opening of another rule, or whose stones are not the game's first moves, cannot be
    // played on.
    if (!reader.CheckOpening(s_.Settings.Rule)) return Fail(reader.problem());
    std::vector<Point> points;
    for (const MoveEntry& m : reader.moves())
        points.push_back({m.X, m.Y});
    const SequenceFaults faults = FindSequenceFaults(points, BoardSizeOf(s_), s_.Settings.Rule);
    if (faults.afterFive) return Fail(AfterFiveProblem(points, *faults.afterFive, BoardSizeOf(s_)));
    const bool finished = header.finished || faults.five.has_value();

    // A position or a replay: the caller's wish, the file's state and the user's answers.
    bool replay = !asPosition;
    if (asPosition && finished) {
        const bool yes = isEmail ? AskReplayFinishedEmailGame(header)
                                 : ports_.dialogs.Show({"Warning", kReplayFinishedQuestion,
                                                        Buttons::YesNo}) == Answer::Yes;
        if (!yes) {
            if (isEmail) main_.EndGame();
            s_.Settings.Rule = s_.SavedRule;
            return LoadOutcome::Declined;
        }
        replay = true;
    } else if (!asPosition && !finished) {
        replay = ports_.dialogs.Show({"Warning", kContinuePositionQuestion, Buttons::YesNo}) !=
                 Answer::Yes;
    }

    // A position goes on from its last move, so one without moves cannot be played; it fails
    // before anything on the board changes.
    // A game saved before its opening's first stone plays its opening from the start.
    const bool openingRuns = header.opening && !header.opening->Done();
    if (!replay && reader.moves().empty() && !openingRuns)
        return Fail("there is no move to play on from");
    ResetMoves(s_);
    s_.MoveTop = -1;
    for (const MoveEntry& m : reader.moves())
        PushMove(s_, m.X, m.Y, m.Side);

    RebuildBoard(header, replay, modeBefore);
    // The file's opening is the game's now, to be saved with it; a position in the middle of
    // it plays on in it (ContinuePosition).
    main_.TakeOpening(header.opening, false);
    if (replay) {
        replay_.Run(header.playersLine);
        return ports_.waits.Closing() ? LoadOutcome::Closing : LoadOutcome::Replayed;
    }
    ContinuePosition(header, isEmail);
    return LoadOutcome::Position;
}

void GameFiles::RebuildBoard(const TextBoardHeader& header, bool replay, std::int16_t modeBefore) {
    s_.Player1.Name = header.player1.Name;
    s_.Player1.Side = header.player1.Side;
    s_.Player2.Name = header.player2.Name;
    s_.Player2.Side = header.player2.Side;
    s_.Player1.Seconds = 0;
    s_.Player2.Seconds = 0;

    form_[imgGameOver].Visible = false;
    form_[imgWebLink].Visible = false;
    s_.ReplayPaused = false;
    s_.ReplayCancelled = false;
    s_.Winner = Empty;
    main_.DrawEmptyBoard();

    if (replay) {
        replay_.Start(modeBefore);
    } else {
        form_[fraPlayer1Info].Visible = true;
        form_[fraPlayer2Info].Visible = true;
        // An e-mail game's file read without its addresses (Load Position) is played on at
        // this computer: in the e-mail mode each stone would be written to the last e-mail
        // game's file and sent to its opponent.
        const bool emailWithoutAddresses = header.mode == GameMode::EmailGame && !header.addresses;
        if (!header.mode || !PlayableMode(*header.mode) || emailWithoutAddresses)
            s_.Settings.Mode = ModeFromNames(header.blackName, header.whiteName);
        s_.Settings.PcOpponent = Against(s_.Settings.Mode);
    }

    s_.UndoCount = 0;
    main_.UpdateNewGameMenu(false);
    main_.UpdateStatus();
    main_.RefreshPlayerPanels();
    form_[lbStatus3].Enabled = false;
    form_[lbStatus].Enabled = true;
    form_[lbStatus2].Enabled = true;
    if (replay) {
        replay_.DisableUndoAndHint();
        return;  // the replay places the stones one by one
    }
    for (int i = 0; i <= s_.MoveTop; ++i)
        PlaceLoadedStone(main_, s_, i);
}

void GameFiles::ContinuePosition(const TextBoardHeader& header, bool isEmail) {
    form_[cmdPlayer1Undo].Enabled = !isEmail;
    form_[mnuToolsUndo].Enabled = !isEmail;
    form_[cmdPlayer1Draw].Enabled = true;
    form_[cmdPlayer1Giveup].Enabled = true;
    if (s_.Settings.Mode == GameMode::UserVsUser) {
        for (Control c : {cmdPlayer2Undo, cmdPlayer2Draw, cmdPlayer2Giveup})
            form_[c].Enabled = true;
    }
    // Undo and hints as in a new game of the same kind, whatever the game before allowed.
    if (!isEmail) {
        const bool againstComputer = s_.Settings.PcOpponent != 0;
        s_.Settings.UndoLimit = static_cast<std::int16_t>(againstComputer ? 5 : 10000);
        s_.Settings.HintAllowed = againstComputer ? 1 : 0;
        form_[mnuToolsHint].Enabled = againstComputer;
    }
    s_.GameOver = false;

    // The user moves next: the computer takes the side that made the last move.  After a draw
    // request (flag 2) the side that asked, which did not move, is to move again.
    const Stone last = s_.MoveTop >= 0 ? s_.Moves[s_.MoveTop].Side : White;
    s_.PcSide = last;
    s_.SideToMove = header.emailFlag == 2 ? last : static_cast<Stone>(-last);
    if (s_.Settings.Mode == GameMode::UserVsUser) s_.PcSide = Empty;
    // An e-mail game in the middle of its opening: the receiver answers the next step, with
    // the colour the opening gives that step's player.
    if (header.addresses && header.opening && !header.opening->Done())
        s_.SideToMove = header.opening->ColourOf(header.opening->Step().seat);

    if (header.addresses) {
        ContinueEmailGame(header);
        return;
    }
    s_.RuleFromFile = true;  // EndGame puts the user's rule back
    main_.SwitchClocks();
    // The opening's steps go on where the file left them.
    if (header.opening && !header.opening->Done()) main_.TakeOpening(header.opening, true);
}

// ---------------------------------------------------------------------------------------------
// The e-mail exchange's two points: the finished game's question and the turn read with its
// address line, both answered by the exchange (EmailGame, given at construction).

bool GameFiles::AskReplayFinishedEmailGame(const TextBoardHeader& header) {
    return email_.AskReplayFinishedGame(header.playersLine);
}

void GameFiles::ContinueEmailGame(const TextBoardHeader& header) {
    email_.ContinueAfterAddresses(header);
}

}  // namespace stonemark
