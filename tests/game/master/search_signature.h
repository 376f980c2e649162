// The master's search signature: the total node count, and a checksum of the moves chosen, of
// a fixed set of searches over fixed positions, with fixed seeds and budgets.  Every budget is
// nodes or depth, never a clock, so the number is the same on every run of the same build.
// A change meant to leave the search as it was must leave both numbers as they were:
// tests/game/master/search_signature_test.cpp holds them, and `master_bench --signature`
// prints them.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "game/master/master.h"
#include "game/master/puzzles.h"

namespace stonemark::testing {

struct SearchSignature {
    std::uint64_t nodes = 0;
    std::uint64_t moves = 0;  // the chosen moves, their scores and depths, folded together
};

// The opening `count` moves of the puzzle set's longer games, a few of each rule.
inline std::vector<ThreatBoard> SignaturePositions() {
    std::vector<ThreatBoard> positions;
    const int cuts[] = {6, 9, 12, 8, 11, 7};
    std::size_t next = 0;
    for (const auto& p : kPuzzles) {
        const std::string moves = p.moves;
        int count = 0;
        std::size_t cut = 0;
        const int want = cuts[next % 6];
        while (cut != std::string::npos && count < want) {
            cut = moves.find(' ', cut + 1);
            ++count;
        }
        if (count < want || cut == std::string::npos) continue;
        positions.push_back(BoardOf(p.rule, moves.substr(0, cut)));
        if (++next == 8) break;
    }
    return positions;
}

// Each position is searched by one master, as in a game (its table kept from one search to the
// next): by nodes, by depth, with a share of time that grows with each depth asked about (so
// that its own judgement of when to stop is used), and with the hand-set weights.
inline SearchSignature ComputeSearchSignature(bool print = false) {
    SearchSignature sig;
    std::uint64_t seed = 1;
    for (ThreatBoard& board : SignaturePositions()) {
        MasterPlayer master(std::size_t{4} << 20, seed++);
        int asked = 0;
        const std::function<double()> spent = [&asked] { return 0.1 * ++asked; };
        const MasterBudget budgets[] = {
            {.nodes = 40000},
            {.maxDepth = 4},
            {.nodes = 60000, .spent = &spent},
            {.nodes = 25000, .maxDepth = 7},
        };
        int index = 0;
        for (const MasterBudget& budget : budgets) {
            if (index == 3) master.SetWeights(nullptr);
            asked = 0;
            const MasterResult r = master.Think(board, budget);
            sig.nodes += r.nodes;
            const std::uint64_t move = static_cast<std::uint64_t>(r.move.X * 32 + r.move.Y);
            sig.moves = sig.moves * 1000003 + move * 131 + static_cast<std::uint64_t>(r.depth);
            sig.moves = sig.moves * 1000003 + static_cast<std::uint64_t>(r.score);
            if (print) {
                std::printf("  seed %llu search %d: move %c%d, score %d, depth %d, nodes %llu\n",
                            static_cast<unsigned long long>(seed - 1), index, 'A' + r.move.Y,
                            15 - r.move.X, r.score, r.depth,
                            static_cast<unsigned long long>(r.nodes));
            }
            ++index;
        }
    }
    return sig;
}

}  // namespace stonemark::testing
