// Finding five in a row after a stone was placed.
#pragma once

#include <array>
#include <optional>

#include "game/rules/rule_board.h"
#include "game/rules/types.h"

namespace stonemark {

struct FiveInRow {
    Stone Winner = Empty;
    std::array<Point, 5> Points{};
    int Direction = 0;  // 0 row, 1 column, 2 down-right diagonal, 3 down-left diagonal
};

// Looks for a window of five equal stones, in this order: the row through (x, y), the column
// through it, then every down-right and every down-left diagonal of the board.  The first
// window found is the one reported.  A run of six or more counts as five, but for the
// exact-five rule (Rule 2), under which a window wins only when the points just
// before and after it, where they are on the board, hold no stone of the same colour, and for
// Black under the renju rule (Rule 3), the same way.
std::optional<FiveInRow> FindFive(const RuleBoard& b, int x, int y);

}  // namespace stonemark
