// Finding five in a row after a stone was placed.
#pragma once

#include <array>
#include <optional>

#include "types.h"

namespace stonemark {

struct GameState;

struct FiveInRow {
    Stone Winner = Empty;
    std::array<Point, 5> Points{};
    int Direction = 0;  // 0 row, 1 column, 2 down-right diagonal, 3 down-left diagonal
};

// Looks for a window of five equal stones, in this order: the row through (x, y), the column
// through it, then every down-right and every down-left diagonal of the board.  The first
// window found is the one reported; a run of six or more counts as five.
std::optional<FiveInRow> FindFive(const GameState& s, int x, int y);

}  // namespace stonemark
