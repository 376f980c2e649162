// Putting a game on the board from the command line: --moves, --moves-string and game files.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/levels/state.h"
#include "game/rules/opening.h"

namespace stonemark::cli {

// Places `moves` ("H8 I9 ...") in order, Black first and then alternating, with no rule checks.
void PlaceMoves(GameState& s, const std::string& moves);

// What a game file said besides its moves: the players' names, and a text board file's rule,
// mode and opening.
struct FileHeader {
    std::string black;
    std::string white;
    std::optional<std::int16_t> rule;
    std::optional<std::int16_t> mode;
    std::optional<Opening> opening;
};

// Places the moves of a game file in order: a text board game file or a PSQ record, told apart
// by the content.  A PSQ record sets the board's size.
FileHeader PlaceFileMoves(GameState& s, const std::string& path);

// Places the moves of a move string such as "h8i9g9" in order, Black first, and gives them.
std::vector<Point> PlaceMoveString(GameState& s, const std::string& text);

}  // namespace stonemark::cli
