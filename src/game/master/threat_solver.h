// Threat-space search: a forced win by continuous fours (VCF), or by fours and open threes
// (VCT), for the side to move.
//
// The attacker only plays threats; the defender only answers them.  After a four the answer
// is forced: the five point, and a Black defender whose five point is forbidden has lost.
// After an open three the defender may take any point that stops it becoming an open four
// (the points where the attacker would make a four on that line) or make a four of their
// own; every such answer must lose for the win to stand.  Every move, either side's, is
// tested by the game's own forbidden-move test, so the renju cases follow from the rules
// themselves: a forbidden point is no threat and no defence.  Positions already searched are
// kept in a table by their keys.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "game/master/threat_board.h"

namespace stonemark {

// Asked now and then during a search; true stops it.
using StopCheck = std::function<bool()>;

enum class ThreatKind : std::uint8_t { Fours, FoursAndThrees };

struct ThreatWin {
    // The moves from the attacker's first to the five, both sides, one answer of the
    // defender's at each step; -1 where no answer of the defender's matters (every one that
    // could is forbidden).
    std::vector<int> line;
    // The attacker's moves, the five included.
    int Moves() const { return static_cast<int>(line.size() + 1) / 2; }
};

// The defender's answers to the attacker's open threes: every point that keeps the attacker
// from making an open four, and every four of the defender's own; only points the defender may
// play.  Empty when the attacker has no open four to make.
void ThreeDefences(const ThreatBoard& board, Stone attacker, std::vector<int>& out);
// The same, the attacker's open-four points known.
void ThreeDefences(const ThreatBoard& board, Stone attacker, const std::vector<int>& openFours,
                   std::vector<int>& out);

// The empty points near stones where `side` makes at least `atLeast`, row by row.
void CollectThreats(const ThreatBoard& board, Stone side, Threat atLeast, std::vector<int>& out);

class ThreatSolver {
  public:
    // `tableBits`: the table of searched positions holds 2^tableBits entries.
    explicit ThreatSolver(int tableBits = 16);

    // Looks for a win for the side to move within `depth` attacker moves and `nodes` nodes
    // (0: no limit on nodes).  Leaves the board as it found it.
    std::optional<ThreatWin> Solve(ThreatBoard& board, ThreatKind kind, int depth,
                                   std::uint64_t nodes, const StopCheck* stop = nullptr);

    // Forgets every searched position.
    void Clear() { std::fill(table_.begin(), table_.end(), Entry{}); }

    // Nodes searched by the last Solve, and whether it stopped before it was done.
    std::uint64_t Nodes() const { return nodes_; }
    bool Stopped() const { return stopped_; }

  private:
    struct Entry {
        std::uint64_t key = 0;
        std::int16_t failedDepth = -1;  // no win within this many attacker moves
        std::int16_t winMove = -1;      // a winning first move, when one was found
    };

    bool Attack(int depth, std::vector<int>* line);
    bool Defend(int depth, std::vector<int>* line);
    bool Count();
    // One look over the points near stones: `side`'s first five point, the other side's five
    // points (the first two, and how many), and into `out` the points where `collected`
    // makes at least `atLeast`, row by row.
    struct Fives {
        int mine = -1;
        int theirs[2] = {-1, -1};
        int theirCount = 0;
    };
    Fives Scan(Stone side, Stone collected, Threat atLeast, std::vector<int>& out) const;
    Entry& Slot(std::uint64_t key);

    ThreatBoard* board_ = nullptr;
    ThreatKind kind_ = ThreatKind::Fours;
    std::uint64_t budget_ = 0;
    std::uint64_t nodes_ = 0;
    const StopCheck* stop_ = nullptr;
    bool stopped_ = false;
    std::vector<Entry> table_;
};

}  // namespace stonemark
