// What the master is asked and what it answers: its budget, its result, and its scores.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "game/master/knobs.h"
#include "game/master/threat_solver.h"
#include "game/rules/types.h"

namespace stonemark {

struct MasterBudget {
    std::uint64_t nodes = 0;          // 0: no limit on nodes
    const StopCheck* stop = nullptr;  // asked now and then; true stops the search
    // Asked before each further depth; true keeps the depth finished last.
    const StopCheck* enough = nullptr;
    // When given, the share of the move's time spent so far (1: all of it), asked before each
    // further depth in place of `enough`: the master then judges for itself when to stop, by
    // how settled its choice is.
    const std::function<double()>* spent = nullptr;
    // With `spent`: the time this move leaves unspent is lost (a fixed time a move, no clock
    // carried over), so the master begins depth after depth until told to stop, unless its move
    // is forced.
    bool spendAll = false;
    int maxDepth = knobs::kMaxDepth;  // plies of the main search
};

struct MasterResult {
    bool found = false;  // false only on a full board
    Point move;
    int score = 0;            // for the side to move, in the evaluation's units; see IsWinScore
    int depth = 0;            // the deepest search that was finished
    std::vector<Point> line;  // the principal variation, the move first
    // The side to move's moves to five (the first and the five included), when a forced win
    // was proved.
    std::optional<int> winIn;
    std::uint64_t nodes = 0;
};

// How the command line and the brain number the master among the levels.
inline constexpr int MasterLevel = MaxLevel + 1;

inline constexpr int MasterWinScore = 1'000'000;
inline bool IsWinScore(int score) {
    return score > MasterWinScore - 1000;
}
inline bool IsLossScore(int score) {
    return score < -(MasterWinScore - 1000);
}

}  // namespace stonemark
