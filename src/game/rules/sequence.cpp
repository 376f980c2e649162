#include "game/rules/sequence.h"

#include "game/rules/five.h"
#include "game/rules/rule_board.h"
#include "game/rules/rules.h"

namespace stonemark {

SequenceFaults FindSequenceFaults(const std::vector<Point>& points, int boardSize,
                                  std::int16_t rule) {
    SequenceFaults faults;
    BoardGrid cells{};
    const RuleBoard board{&cells, PlayedBoardSize(boardSize), rule};
    Stone side = Black;
    bool ended = false;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Point p = points[i];
        if (ended && !faults.afterFive) faults.afterFive = i;
        cells[p.X][p.Y] = side;
        // A forbidden stone makes no five: the board would not have taken it.
        const bool forbidden = side == Black && IsForbidden(board, p.X, p.Y);
        if (forbidden && !faults.forbidden) faults.forbidden = i;
        if (!ended && !forbidden && FindFive(board, p.X, p.Y)) {
            ended = true;
            faults.five = i;
        }
        side = static_cast<Stone>(-side);
    }
    return faults;
}

}  // namespace stonemark
