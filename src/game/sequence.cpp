#include "sequence.h"

#include <memory>

#include "five.h"
#include "rules.h"
#include "state.h"

namespace stonemark {

SequenceFaults FindSequenceFaults(const std::vector<Point>& points, int boardSize,
                                  std::int16_t rule) {
    SequenceFaults faults;
    auto game = std::make_unique<GameState>();  // a whole game state is large for the stack
    GameState& g = *game;
    g.Settings.BoardSize = static_cast<std::int16_t>(boardSize);
    g.Settings.Rule = rule;
    Stone side = Black;
    bool ended = false;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Point p = points[i];
        if (ended && !faults.afterFive) faults.afterFive = i;
        g.Board[p.X][p.Y] = side;
        // A forbidden stone makes no five: the board would not have taken it.
        const bool forbidden = side == Black && IsForbidden(g, p.X, p.Y);
        if (forbidden && !faults.forbidden) faults.forbidden = i;
        if (!ended && !forbidden && FindFive(g, p.X, p.Y)) {
            ended = true;
            faults.five = i;
        }
        side = static_cast<Stone>(-side);
    }
    return faults;
}

}  // namespace stonemark
