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
//
// Where the master lives: its numbers in knobs.h; the table of positions (transposition_table.h),
// the move ordering (move_order.h) and the time (time_manager.h) in their own files; the root's
// checks and the iterative deepening in master.cpp, the search in search.cpp, the quiescence
// search in quiescence.cpp.

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "game/master/evaluation.h"
#include "game/master/knobs.h"
#include "game/master/master_types.h"
#include "game/master/move_order.h"
#include "game/master/threat_board.h"
#include "game/master/threat_solver.h"
#include "game/master/time_manager.h"
#include "game/master/transposition_table.h"

namespace stonemark {

class MasterPlayer {
  public:
    // `tableBytes`: the size of the table of searched positions.  `seed` varies the order in
    // which equal moves are tried at the root, and so which of them is played.
    explicit MasterPlayer(std::size_t tableBytes = knobs::kTableBytes, std::uint64_t seed = 0);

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
    // One node of the main search: its window, and what its steps have found (search.cpp).
    struct Node;
    // The best root move so far, its score and line.
    struct Choice {
        int move = -1;
        int score = 0;
        std::vector<int> line;
    };
    static constexpr int kMaxPly = knobs::kMaxPly;
    static constexpr int kInfinity = std::numeric_limits<int>::max() / 2;

    // The root (master.cpp).
    MasterResult Finish(MasterResult& result, int move, int score,
                        const std::vector<int>& line) const;
    std::optional<MasterResult> NoChoice(MasterResult& result, const std::vector<int>& open);
    std::optional<MasterResult> RootWin(MasterResult& result);
    void PrepareRootMoves();
    Choice Deepen(MasterResult& result);
    int SearchDepth(int depth, const Choice& best, std::vector<int>& pv);
    int LastResort(const std::vector<int>& open);
    void KeepSafeRootMoves(ThreatKind kind, int depth, std::uint64_t nodes);
    bool OpponentThreatens(std::uint64_t nodes);

    // The search (search.cpp).
    int Search(int depth, int alpha, int beta, int ply, std::vector<int>& pv);
    std::optional<int> NodeMoves(const Scan& s, Node& n, std::vector<int>& moves,
                                 std::vector<int>& keys);
    std::optional<int> ShallowCut(const Scan& s, Node& n);
    int SearchMoves(Node& n, std::vector<int>& moves, std::vector<int>& keys, std::vector<int>& pv,
                    int& bestMove);
    int SearchChild(const Node& n, int move, std::size_t place, Threat made, int searched,
                    std::vector<int>& child);
    Scan Look(std::vector<int>* fours = nullptr) const;
    std::optional<int> Decided(const Scan& s, int ply, std::vector<int>& pv) const;
    int Evaluate(const Scan& s) const;
    bool Count();

    // The quiescence search (quiescence.cpp).
    int Quiesce(int alpha, int beta, int ply, int fours, std::vector<int>& pv);

    TranspositionTable table_;
    std::uint64_t seed_;
    ThreatSolver solver_;
    ThreatSolver leafSolver_;
    ThreatBoard* board_ = nullptr;
    const EvaluationWeights* weights_ = &FittedWeights;
    MasterBudget budget_;
    std::uint64_t nodes_ = 0;
    bool stopped_ = false;
    MoveOrder order_;
    TimeManager time_;
    std::vector<int> rootMoves_;
    // The best root move of the depth being searched, once its score is known exactly.
    int rootBest_ = -1;
    bool rootForced_ = false;  // the opponent has a four: the block is the only move
    int rootScore_ = 0;
    std::vector<int> rootLine_;
    // Each ply's own lists, kept between nodes so that they are not allocated again.
    std::array<std::vector<int>, kMaxPly> moveLists_;
    std::array<std::vector<int>, kMaxPly> keyLists_;
    std::array<std::vector<int>, kMaxPly> childLines_;
    std::array<std::vector<int>, kMaxPly> quietMoves_;
    std::array<std::vector<int>, kMaxPly> quietLines_;
};

}  // namespace stonemark
