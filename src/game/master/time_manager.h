// The master's time: how its node budget is shared out among the root's checks, and, when the
// caller gives the share of the move's time spent, when to begin no further depth, by how
// settled the choice is.
#pragma once

#include <algorithm>
#include <cstdint>

#include "game/master/master_types.h"

namespace stonemark {

// A share of a node budget (0: none), at most `cap`.  A share is never 0, which would mean no
// limit at all: a budget too small to share out gives each part a single node.
inline std::uint64_t Share(std::uint64_t budget, std::uint64_t divisor, std::uint64_t cap) {
    if (budget == 0) return cap;
    return std::clamp<std::uint64_t>(budget / divisor, 1, cap);
}

class TimeManager {
  public:
    // A new move: no depth has kept its best move yet.
    void BeginMove() { stable_ = 0; }
    // A depth finished: whether it kept the best move of the one before, and (when there was
    // one) how far its score fell below that depth's.
    void DepthDone(bool sameMove, bool hadMove, int drop) {
        stable_ = sameMove ? stable_ + 1 : 0;
        scoreDrop_ = hadMove ? drop : 0;
    }
    // An unfinished depth's move replaced the best one.
    void MoveChanged() { stable_ = 0; }

    // Whether to begin no further depth, by the budget and how settled the choice is;
    // `nothingToChoose` when the root has one move, or only the block of a four.
    bool Enough(const MasterBudget& budget, bool nothingToChoose) const;

  private:
    int stable_ = 0;     // depths in a row that kept the best move
    int scoreDrop_ = 0;  // how far the last depth's score fell below the one before
};

}  // namespace stonemark
