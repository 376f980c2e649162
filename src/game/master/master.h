// The master: a computer player that looks ahead, above the ten pattern levels.
//
// It searches with iterative deepening alpha-beta (principal variation search) over a table of
// positions keyed by Zobrist keys, the root in an aspiration window.  Moves come from the
// threat board (threat_board.h): only the block when the opponent has a four (at no cost in
// depth), only the defences and our own fours when the opponent has an open three, otherwise
// the best-ordered points near the stones (32 at the root, 30 below it), ordered by
// the table's move, what each point builds and takes, two killer moves a ply, a counter-move to
// the opponent's last move and a history of the moves that cut.  Later quiet moves are searched
// shallower (late-move reductions, searched again in full when they beat alpha); near the horizon,
// late and hopeless quiet moves are left out (move-count and futility pruning), nodes far above
// beta are cut and nodes far below alpha go straight to the quiescence search (razoring).  Past the
// horizon an open three is still answered, then the quiescence search scores the position: the side
// to move stands on the evaluation or plays on with fours, the answers to them forced.  Before
// searching, the threat solver (threat_solver.h) looks for a forced win by fours, then by fours and
// threes, and for the opponent's wins that a root move must stop.  The budget is a number of nodes
// (the same search on every run) or a stop check (a clock, or the user) with the share of the
// time spent: the master then begins no further depth past about half the time, less when its
// choice has stood for depths, more when it just changed or the score fell, unless the time it
// leaves would be lost (`spendAll`): then it thinks until the stop unless its move is forced.
// It searches a few plies past a proved win to find a shorter one, and keeps the best move of
// an unfinished depth.  The search never stops before one full depth is done.  Every node budget is
// a bound: the root's checks get shares of it (never none, which would mean no limit), and past it
// only the first depth is finished.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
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
    // When given, the share of the move's time spent so far (1: all of it), asked before each
    // further depth in place of `enough`: the master then judges for itself when to stop, by
    // how settled its choice is.
    const std::function<double()>* spent = nullptr;
    // With `spent`: the time this move leaves unspent is lost (a fixed time a move, no clock
    // carried over), so the master begins depth after depth until told to stop, unless its move
    // is forced.
    bool spendAll = false;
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
    // The weights the positions are judged by (evaluation.h): the fitted ones (FittedWeights),
    // the default, or nullptr for the hand-set sums they were fitted from.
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

    // What one look over the points near the stones finds for the side to move.
    struct Scan {
        int myFive = -1;
        int myOpenFour = -1;
        int opFive = -1;
        int opFives = 0;
        bool opOpenFour = false;
        int mine = 0;                    // the side to move's points' scores, summed
        int theirs = 0;                  // the opponent's
        int myBest = 0;                  // the side to move's best point's score
        int weighted = 0;                // the points' worth by the weights in use
        std::array<int, 8> myThreats{};  // how many points make each threat
        std::array<int, 8> theirThreats{};
    };
    static constexpr int kMaxPly = 128;

    int Search(int depth, int alpha, int beta, int ply, std::vector<int>& pv);
    int Quiesce(int alpha, int beta, int ply, int fours, std::vector<int>& pv);
    Scan Look(std::vector<int>* fours = nullptr) const;
    std::optional<int> Decided(const Scan& s, int ply, std::vector<int>& pv) const;
    bool Probe(std::uint64_t key, int depth, int alpha, int beta, int ply, int& ttMove, int& score);
    void Store(std::uint64_t key, int depth, int score, int move, int alphaIn, int beta, int ply);
    // Whether to begin no further depth, by the budget and how settled the choice is.
    bool Enough(const MasterBudget& budget) const;
    void KeepSafeRootMoves(ThreatKind kind, int depth, std::uint64_t nodes);
    bool OpponentThreatens(std::uint64_t nodes);
    int Evaluate(const Scan& s) const;
    bool Count();
    // The moves of a node, sorted best first; or, given `keys`, unsorted with their ordering
    // keys beside them.
    void Moves(int ply, std::vector<int>& out, int& forced, std::vector<int>* keys = nullptr);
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
    // The best root move of the depth being searched, once its score is known exactly.
    int rootBest_ = -1;
    bool rootForced_ = false;  // the opponent has a four: the block is the only move
    int stable_ = 0;           // depths in a row that kept the best move
    int scoreDrop_ = 0;        // how far the last depth's score fell below the one before
    int rootScore_ = 0;
    std::vector<int> rootLine_;
    // Move ordering: two killers a ply, a counter-move to each point (by colour), and a
    // history of cut-offs a point (by colour).
    std::array<std::array<int, 2>, kMaxPly> killers_{};
    std::array<std::vector<int>, 2> counters_;
    std::array<std::vector<int>, 2> history_;
    std::vector<int> keys_;
    std::array<std::vector<int>, kMaxPly> moveLists_;
    std::array<std::vector<int>, kMaxPly> keyLists_;
    std::array<std::vector<int>, kMaxPly> childLines_;
    std::array<std::vector<int>, kMaxPly> quietMoves_;
    std::array<std::vector<int>, kMaxPly> quietLines_;
};

}  // namespace stonemark
