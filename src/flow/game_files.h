// Game files in the window: the Game menu's commands that save the game or its position, load a
// position and replay a game, and the text board file read back as a position to play on or as
// a game to replay.
//
// LoadTextBoard is the one way in for every caller (Load Position, Replay Game, Continue Email
// Game).  It reads the header and the moves (a game that goes on after a five is refused, one
// that ended in five is finished), asks the questions that turn a finished game into a replay
// and a position into a game played on, rebuilds the board, and then either continues the
// position or hands the moves to the replay.  Any failure shows "Fail to load game /
// position." (with the reason where the user can do something about it) and puts the rule back.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "email_turn.h"
#include "file_dialog_port.h"
#include "files/text_board.h"
#include "form.h"
#include "game/levels/state.h"
#include "game_table.h"
#include "ports.h"
#include "replay.h"

namespace stonemark {

// How a load ended.
enum class LoadOutcome {
    Failed,    // the file could not be read or used; the user was told
    Declined,  // the user answered No to a question that stops the load
    Position,  // the game goes on from the file's position
    Replayed,  // the game was replayed (to its end, or cancelled)
    Closing,   // the program closed during the replay
};

class GameFiles {
  public:
    // `games` is the folder where the file dialogs start, made when a dialog first needs it.
    // `email` answers the e-mail parts of Continue Email Game's load.
    GameFiles(GameTable& main, GameState& state, FormModel& form, Ports ports,
              std::filesystem::path games, EmailTurnReceiver& email);

    // The Game menu's four commands.
    void mnuGameSaveGame_Click();
    void mnuGameSavePosition_Click();
    void mnuGameLoadPosition_Click();
    void mnuGameReplayGame_Click();
    // A game file named on the command line: ends the game on the board and loads the file as
    // Load Position loads the file chosen.  Does nothing while a game runs.
    void OpenGameFile(const std::filesystem::path& path);
    // Where the file dialogs start.
    std::filesystem::path GamesFolder() const;

    // Reads the game file at `path`: asPosition for Load Position and Continue Email Game,
    // isEmail for Continue Email Game (the address line is read only then).  Callers make sure
    // the file exists first.
    LoadOutcome LoadTextBoard(bool asPosition, const std::filesystem::path& path, bool isEmail);
    // The same for the text of a game file that is already in memory.
    LoadOutcome LoadTextBoardText(bool asPosition, std::string_view text, bool isEmail);
    // While a replay runs: the mode it goes back to when it ends.
    std::int16_t ModeAfterReplay() const { return replay_.ModeAfter(); }

    // The text after "Game saved at: ": the local date and time, on one line.
    std::string SavedAtText();

  private:
    // ---- Where the e-mail exchange plugs in ----
    // A finished game was loaded by Continue Email Game.  Asks whether to replay it; true
    // replays it (after disabling what the replay of an e-mail game disables), false ends the
    // game and puts the rule back.
    bool AskReplayFinishedEmailGame(const TextBoardHeader& header);
    // A position was rebuilt from a file with an address line (Continue Email Game): the
    // exchange takes over the names, the addresses and the flag's question.  Runs instead of
    // marking the rule as the file's.
    void ContinueEmailGame(const TextBoardHeader& header);
    // ----

    void Save(bool position);
    std::optional<std::string> ChooseFile(FileDialogKind kind, std::string title,
                                          std::vector<FileFilter> filters);
    void LoadPositionFile(const std::filesystem::path& path);

    LoadOutcome Load(TextBoardReader& reader, bool asPosition, bool isEmail);
    // A PSQ record (a tournament's game, recognised by its content) read as if it were a text
    // board file of a game between two users.  Only 15x15 games are taken.
    LoadOutcome LoadPsq(bool asPosition, std::string_view text);
    // The rule and the mode, as far as the header was read.
    void ApplyHeader(const TextBoardHeader& header);
    // Shows "Fail to load game / position.", with the reason on a line of its own when there is
    // one, and puts the rule back.
    LoadOutcome Fail(std::string_view reason = {});
    // `modeBefore` is the mode before the file was read: a replay of a file whose mode nobody
    // plays in goes back to it.
    void RebuildBoard(const TextBoardHeader& header, bool replay, std::int16_t modeBefore);
    void ContinuePosition(const TextBoardHeader& header, bool isEmail);

    GameTable& main_;
    GameState& s_;
    FormModel& form_;
    Ports ports_;
    std::filesystem::path games_;
    EmailTurnReceiver& email_;
    Replay replay_;
};

}  // namespace stonemark
