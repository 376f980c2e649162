// The PSQ record: the game file the tournament managers and judges of the Gomocup world write.
//
//     Piskvorky 15x15, 11:11, 0        the board's width and height, then what the manager kept
//     8,8,0                            one move a line: column, row (both from 1, the row from
//     9,9,1250                         the top) and the milliseconds the player took
//     ...
//     first-engine                     then the players' names, first Black's
//     second-engine
//
// Moves alternate, Black first.  Blank lines are skipped wherever they stand.  Whatever follows
// the names (some managers add a result line or their settings) is not read.  A file is taken as
// PSQ by its first line, whatever its name.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "game/levels/state.h"

namespace stonemark {

struct PsqMove {
    Point at;  // X the row from the top, Y the column, both from 0, as on our board
    std::int64_t ms = 0;
};

struct PsqGame {
    int size = 15;  // boards are square; 5 to MaxBoardSize
    std::vector<PsqMove> moves;
    std::string blackName;  // may be empty
    std::string whiteName;
};

// Whether `text` starts as a PSQ record does (its first line begins "Piskvorky").
bool LooksLikePsq(std::string_view text);

struct PsqRead {
    bool ok = false;
    PsqGame game;
    std::string problem;  // what was wrong, for a command line or a log
};

// Reads a whole record.  Fails on a first line that is not a PSQ header, a board that is not
// square or not from 5 to MaxBoardSize, a move line with bad numbers, a point off the board or
// taken twice, and a move line among the names.
PsqRead ReadPsqText(std::string_view text);
// The same from a file (a regular file of at most MaxReadBytes).
PsqRead ReadPsqFile(const std::filesystem::path& path);

// The whole record, lines ended CR LF.  Names are written on one line each, with line breaks
// and other control characters dropped.
std::string FormatPsq(const PsqGame& game);
bool WritePsq(const PsqGame& game, const std::filesystem::path& path, std::error_code& why);

// The moves of `s` as a PSQ game, Black's and White's names given.
PsqGame PsqFromState(const GameState& s, std::string blackName, std::string whiteName);

}  // namespace stonemark
