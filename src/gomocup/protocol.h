// The Gomocup engine protocol ("Gomoku AI protocol"), as both of its sides speak it: a manager
// (our engine host) starts an engine as a console program, sends it one command a line and reads
// one answer a line; the brain is such an engine.  This is the protocol's words, not its play:
// the commands and answers as types, the points, the BOARD and SWAP2BOARD blocks, and reading
// and writing each of them.  The lines themselves are cut in lines.h.
//
//     START 20            -> OK               RESTART -> OK
//     BEGIN               -> 7,7              TURN 7,8 -> 8,8
//     BOARD / x,y,field ... / DONE -> 6,6     TAKEBACK 8,8 -> OK
//     SWAP2BOARD / x,y ... / DONE  -> 7,7 8,7 9,9 | SWAP | 8,8 ...
//     INFO key value      -> (nothing)        ABOUT -> name="...", version="...", ...
//     END                 -> (nothing)
//
// Beside its answers an engine may write MESSAGE, DEBUG and SUGGEST lines at any time; ERROR
// and UNKNOWN say that a command was refused.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/text.h"
#include "game/rules/types.h"

namespace stonemark::gomocup {

// ---- Words: read in any case, with blanks (spaces and tabs) around them ----

// Spaces and tabs dropped at both ends, as the file readers drop them.
using stonemark::TrimBlanks;
std::string UpperCase(std::string_view text);

// ---- Points: "x,y", x the column from the left and y the row from the top, both from 0 ----

std::string PointText(Point p);
// The point of "x,y", blanks allowed around the numbers; nullopt for anything else.  The point
// may be off any board: the reader checks it against its own.
std::optional<Point> ReadPoint(std::string_view text);

// ---- Commands ----

enum class CommandName {
    Start,
    RectStart,
    Restart,
    Begin,
    Turn,
    Board,
    Swap2Board,
    TakeBack,
    Info,
    About,
    End,
    Done,  // a block's end, out of place when no block is being read
    Unknown,
};

struct Command {
    CommandName name = CommandName::Unknown;
    std::string word;       // the first word, upper-cased
    std::string_view args;  // the rest of the line, without the blanks around it
};

// A command line's name (its first word, in any case) and arguments.
Command ReadCommand(std::string_view line);

std::string StartCommand(int size);
std::string TurnCommand(Point p);
std::string TakeBackCommand(Point p);
std::string InfoCommand(std::string_view key, std::string_view value);
std::string InfoCommand(std::string_view key, std::int64_t value);

// ---- The blocks: a command line, one stone a line, then DONE, which has the one answer ----

// A BOARD stone's owner, as the engine sees it.  Blocked is a stone of a continuous game's
// earlier winning line: the point is taken, by neither player.
enum class Field { Own = 1, Opponent = 2, Blocked = 3 };

struct BoardStone {
    Point at;
    Field field = Field::Own;
    friend bool operator==(const BoardStone&, const BoardStone&) = default;
};

// BOARD, a line "x,y,field" for each stone in the order they were played, DONE.
std::vector<std::string> BoardBlock(const std::vector<BoardStone>& stones);
// SWAP2BOARD, a line "x,y" for each opening stone, Black first, DONE.
std::vector<std::string> Swap2Block(const std::vector<Point>& stones);
// A BOARD line "x,y,field"; nullopt for anything else (the field must be 1, 2 or 3).
std::optional<BoardStone> ReadBoardStone(std::string_view line);
// A SWAP2BOARD line "x,y", a third field allowed and not needed.
std::optional<Point> ReadSwap2Stone(std::string_view line);
// Whether `line` looks like a line of a block (digits, commas, signs and blanks only), so that
// a side that did not understand the block's command can pass over its stones.
bool IsStoneLine(std::string_view line);

// ---- Answers ----

enum class AnswerKind {
    Ok,       // OK (a line that begins with it)
    Move,     // x,y
    About,    // key="value", ...: ABOUT's answer
    Error,    // ERROR ...: the command was refused
    Unknown,  // UNKNOWN ...: the command is not known
    Message,  // MESSAGE ...: for the user
    Debug,    // DEBUG ...
    Suggest,  // SUGGEST x,y: the move the engine would play
    Blank,    // an empty line
    Other,    // anything else: a swap2 answer, or garbage
};

AnswerKind ReadAnswerKind(std::string_view line);
// Lines an engine may write at any time, which answer nothing: MESSAGE, DEBUG, SUGGEST, blank.
bool IsSideTalk(AnswerKind kind);

// The swap2 answers: the stones placed, "x,y x,y ..." in their order, or SWAP, taking Black.
inline constexpr std::string_view SwapAnswer = "SWAP";
std::string PointsAnswer(const std::vector<Point>& stones);

// The name of an ABOUT answer (name="..."), printable and at most 40 characters, or "".
std::string AboutName(std::string_view about);

// A piece of the other side's line for a message: printable ASCII only (anything else shows as
// '?'), at most `longest` characters and then "...".
std::string Printable(std::string_view text, std::size_t longest);

}  // namespace stonemark::gomocup
