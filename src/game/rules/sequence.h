// A whole game given as its points, played move by move as the board would take them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "game/rules/types.h"

namespace stonemark {

// What stands in the way of playing a sequence of moves, Black first and then alternating.
struct SequenceFaults {
    // The first black move that `rule` forbids where it is played (an overline, a double three
    // or a double four under the advanced rule); never under the free rule.
    std::optional<std::size_t> forbidden;
    // The first move played after a stone that made five, which had ended the game.
    std::optional<std::size_t> afterFive;
    // The move that made that five (no fault when it is the last).
    std::optional<std::size_t> five;
};

// Plays `points` (distinct points of the board) one after another and looks at each stone as
// it lands.  Both faults are looked for over the whole sequence.
SequenceFaults FindSequenceFaults(const std::vector<Point>& points, int boardSize,
                                  std::int16_t rule);

}  // namespace stonemark
