// The board as the rules see it: the cells and the rule in force.  The game's own state
// converts to it, and so does any board of cells with a size and a rule.
#pragma once

#include <algorithm>
#include <cstdint>

#include "game/rules/types.h"

namespace stonemark {

// A board size as the game plays it: 5 to MaxBoardSize lines.
inline int PlayedBoardSize(int size) {
    return std::clamp(size, 5, MaxBoardSize);
}

struct RuleBoard {
    const BoardGrid* Cells = nullptr;
    int Size = 15;  // the lines played on, 5 to MaxBoardSize
    // 0 free, 1 advanced (overlines, double threes and double fours forbidden to Black),
    // 2 exactly five for either colour, 3 the international renju rule (renju.h: Black exactly
    // five and its forbidden points, White five or more).
    std::int16_t Rule = 0;

    Stone At(int x, int y) const { return (*Cells)[x][y]; }
};

}  // namespace stonemark
