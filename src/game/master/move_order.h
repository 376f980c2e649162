// The master's move ordering: which points a node tries, and in what order.  Every point near
// the stones is scored by what it builds and takes, then raised by the search's memory: two
// killer moves a ply, a counter-move to the opponent's last move (by colour) and a history of
// the moves that cut (by colour); at the root, a seed's noise tells apart points scored alike.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "game/master/knobs.h"
#include "game/master/threat_board.h"

namespace stonemark {

// How good a point is to play for the side to move: what it builds, and what it takes from
// the opponent.
inline int OrderScore(const ThreatBoard& b, int p, Stone me) {
    return b.ScoreAt(p, me) +
           b.ScoreAt(p, Opposite(me)) * knobs::kTheirsNumerator / knobs::kTheirsDenominator;
}

class MoveOrder {
  public:
    // Forgets the search's memory, and draws the root's noise for `board`'s points from `seed`.
    void Reset(const ThreatBoard& board, std::uint64_t seed);

    // The moves of a node, sorted best first; or, given `keys`, unsorted with their ordering
    // keys beside them.  `forced` is set when the opponent's three leaves only its defences and
    // our fours.
    void Moves(const ThreatBoard& b, int ply, std::vector<int>& out, int& forced,
               std::vector<int>* keys = nullptr);

    bool IsKiller(int ply, int move) const {
        return move == killers_[ply][0] || move == killers_[ply][1];
    }
    // A quiet move cut the node at `ply` at `depth`, after the opponent's `previous` (-1: none).
    void RecordCut(int ply, Stone me, int move, int depth, int previous);

  private:
    std::array<std::array<int, 2>, knobs::kMaxPly> killers_{};
    std::array<std::vector<int>, 2> counters_;
    std::array<std::vector<int>, 2> history_;
    std::vector<int> keys_;
    std::vector<std::int32_t> rootNoise_;
};

// Puts `first` (the table's move) first among `moves`, when it is there: by its key when the
// moves are picked by `keys` as the node goes, else by moving it to the front.
void PutFirst(std::vector<int>& moves, std::vector<int>& keys, int first);

// With `keys`, brings the best of the moves from `i` on to place `i` (a step of a selection
// sort, since most nodes are cut after a move or two); without, leaves them as sorted.
void PickNext(std::vector<int>& moves, std::vector<int>& keys, std::size_t i);

}  // namespace stonemark
