// The master: a computer player that looks ahead, above the ten pattern levels.
//
// It searches with iterative deepening alpha-beta (principal variation search) over a table of
// positions keyed by Zobrist keys.  Moves come from the threat board (threat_board.h): only the
// block when the opponent has a four, only the defences and our own fours when the opponent has
// an open three, otherwise the best-scored points near the stones; past the last depth an open
// three is still answered before the position is judged.  Before searching, and at every
// leaf, the threat solver (threat_solver.h) looks for a forced win by fours; at the root also
// by fours and threes, and for the opponent's wins that a root move must stop.  The budget is a
// number of nodes (the same search on every run) or a stop check (a clock, or the user); the search
// never stops before one full depth is done.  Every node budget is a bound: the root's checks
// get shares of it (never none, which would mean no limit), and past it only the first depth
// is finished.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "game/master/evaluation.h"
#include "game/master/threat_board.h"
#include "game/master/threat_solver.h"
#include "game/rules/types.h"

namespace stonemark {

struct MasterBudget {
    std::uint64_t nodes = 0;          // 0: no limit on nodes
    const StopCheck* stop = nullptr;  // asked now and then; true stops the search
    // Asked before each further depth; true keeps the depth finished last.
    const StopCheck* enough = nullptr;
    int maxDepth = 24;  // plies of the main search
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

class MasterPlayer {
  public:
    // `tableBytes`: the size of the table of searched positions.  `seed` varies the order in
    // which equal moves are tried at the root, and so which of them is played.
    explicit MasterPlayer(std::size_t tableBytes = std::size_t{32} << 20, std::uint64_t seed = 0);

    // Thinks for the side to move of `board` (a game's: master_board.h); leaves the board as it
    // found it.
    MasterResult Think(ThreatBoard& board, const MasterBudget& budget);

    void SetSeed(std::uint64_t seed) { seed_ = seed; }
    // The weights the positions are judged by (evaluation.h); nullptr: the hand-set sums.
    void SetWeights(const EvaluationWeights* weights) { weights_ = weights; }
    // Forgets every searched position (a new game).
    void Clear();

  private:
    struct Entry {
        std::uint64_t key = 0;
        std::int32_t score = 0;
        std::int16_t move = -1;
        std::int8_t depth = -1;
        std::uint8_t bound = 0;
    };

    int Search(int depth, int alpha, int beta, int ply, std::vector<int>& pv);
    int Leaf(int ply);
    void KeepSafeRootMoves(ThreatKind kind, int depth, std::uint64_t nodes);
    bool OpponentThreatens(std::uint64_t nodes);
    int Evaluate() const;
    bool Count();
    void Moves(int ply, std::vector<int>& out, int& forced);
    Entry& Slot(std::uint64_t key) { return table_[key & (table_.size() - 1)]; }

    std::vector<Entry> table_;
    std::uint64_t seed_;
    ThreatSolver solver_;
    ThreatSolver leafSolver_;
    ThreatBoard* board_ = nullptr;
    const EvaluationWeights* weights_ = &FittedWeights;
    MasterBudget budget_;
    std::uint64_t nodes_ = 0;
    bool stopped_ = false;
    std::vector<std::int32_t> rootNoise_;
    std::vector<int> rootMoves_;
};

}  // namespace stonemark
