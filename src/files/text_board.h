// The text board game file: a saved game, a saved position, or the file of an e-mail game.
//
// The writer puts down a header, a picture of the board for people and the numbered move list.
// The reader takes only the header and the move list, in two steps, so that its caller can ask
// the user what to do with the file between them:
//
//     TextBoardReader reader;
//     if (!reader.Open(path) || !reader.ReadHeader(isEmail)) -> fail (header() holds what was read)
//     ... questions about reader.header().finished ...
//     if (!reader.ReadMoves(boardSize)) -> fail
//     ... place reader.moves() ...
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "game/levels/state.h"
#include "game/rules/opening.h"

namespace stonemark {

inline constexpr std::string_view LoadFailedMessage = "Fail to load game / position.";

// "X" Black, "O" White, "." empty; any other value gives "".
std::string CellChar(Stone cell);

// The move's number (index + 1) in three places, a space, the column letter and the row
// number, padded to seven characters: "  1 H8 ", " 12 A15", "100 O1 ".
std::string MoveText(const MoveEntry& move, int index);

// The e-mail game's lines: the address line and the flag.
struct EmailLines {
    std::string remoteEmail;
    std::string yourEmail;
    std::int16_t flag = 1;  // 1 move, 2 draw request, 3 resign, 4 draw, 5 win
};

// The whole file.  A position (isPosition with a flag below 3) says the game is not over yet
// and has no score; `savedAt` is the date and time written after "Game saved at: ".  A game
// played under an opening rule (`opening`, other than None) names it on an "Opening:" line
// and gives the answers to its steps so far on an "Opening moves:" line (opening_text.h), both
// after the rule line; its stones are also the first moves of the move list.  Copies from
// before opening rules pass over both lines.
std::string FormatTextBoard(const GameState& s, bool isPosition,
                            const std::optional<EmailLines>& email, std::string_view savedAt,
                            const Opening* opening = nullptr);

// Writes the file whole or not at all; false when it could not be written.  The e-mail lines
// come from s.RemoteEmail and s.YourEmail.
bool WriteTextBoard(const GameState& s, bool isPosition, const std::filesystem::path& path,
                    bool isEmail, std::int16_t emailFlag, std::string_view savedAt,
                    const Opening* opening = nullptr);
// The same; on failure `why` holds the system's reason.
bool WriteTextBoard(const GameState& s, bool isPosition, const std::filesystem::path& path,
                    bool isEmail, std::int16_t emailFlag, std::string_view savedAt,
                    std::error_code& why, const Opening* opening = nullptr);

// The current local date and time for the "Game saved at: " line: the short date and the long
// time as the user's settings write them.  The window and the command line both write it.
std::string SavedAtNow();

struct TextBoardHeader {
    std::optional<std::int16_t> rule;  // from a "Rule:" line: 0 Free, 1 Advanced, 2 Exact, 3 Renju
    std::optional<std::int16_t> mode;  // from a "Mode: " line
    std::int16_t emailFlag = 0;
    bool finished = false;
    std::optional<std::pair<std::string, std::string>> addresses;  // as written: remote, sender
    std::string blackName = "Black";
    std::string whiteName = "White";
    std::string playersLine;
    PlayerInfo player1;  // the panels, with name and side
    PlayerInfo player2;
    // From the "Opening:" line (none: the game had no opening rule), and the opening with the
    // answers of the "Opening moves:" line given to it, on the 15 lines of the file's board.
    std::optional<NamedOpeningRule> openingRule;
    std::optional<Opening> opening;
};

class TextBoardReader {
  public:
    // Reads the file; false when it cannot be opened or is not a regular file of at most
    // MaxReadBytes.
    bool Open(const std::filesystem::path& path);
    // Takes lines as if they were the file's.
    void OpenText(std::string_view text);

    // The header up to the players line, and the players line.  On failure header() keeps what
    // was read before it.  Fails on an opening rule it does not know and on opening answers
    // the rule does not take.
    bool ReadHeader(bool isEmail);

    // The move list after the players line.  Fails on a line that is not a move line, a point
    // off the board, a point taken twice and more moves than the game can hold.
    bool ReadMoves(int boardSize);

    // Whether the file's opening may be played on: its opening rule is one played under `rule`
    // (the file's rule, or where it names none the rule it is read under), and its stones are
    // the game's first moves (while it runs, all of them).  Call after ReadMoves.  A file with
    // no opening passes.
    bool CheckOpening(std::int16_t rule);

    const TextBoardHeader& header() const { return header_; }
    const std::vector<MoveEntry>& moves() const { return moves_; }
    // What was wrong, for a command line or a log; the user is shown LoadFailedMessage.
    const std::string& problem() const { return problem_; }

  private:
    bool Fail(std::string problem);
    bool ParseMove(std::string_view text, Stone side, int boardSize);
    bool NextLine(std::string_view& line);
    bool AtEnd() const { return next_ >= text_.size(); }

    std::string text_;
    std::size_t next_ = 0;  // where the next line starts
    TextBoardHeader header_;
    std::vector<MoveEntry> moves_;
    std::string problem_;
};

// The mode a position without a "Mode: " line plays in, from whether each name starts "PC".
std::int16_t ModeFromNames(std::string_view blackName, std::string_view whiteName);

}  // namespace stonemark
