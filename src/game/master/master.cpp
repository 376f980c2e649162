// The master's root: the moves that need no search, the threat solver's wins, the root's safety
// checks, and the iterative deepening over the search (search.cpp).
#include "game/master/master.h"

#include <algorithm>

#include "game/master/move_guard.h"

namespace stonemark {

MasterPlayer::MasterPlayer(std::size_t tableBytes, std::uint64_t seed)
    : table_(tableBytes),
      seed_(seed),
      solver_(knobs::kRootSolverBits),
      leafSolver_(knobs::kLeafSolverBits) {}

void MasterPlayer::Clear() {
    table_.Clear();
    solver_.Clear();
    leafSolver_.Clear();
}

MasterResult MasterPlayer::Think(ThreatBoard& board, const MasterBudget& budget) {
    board_ = &board;
    budget_ = budget;
    nodes_ = 0;
    stopped_ = false;
    MasterResult result;
    const Stone me = board.ToMove();

    // 1. No choice to make: a full board, or the first stone (in the centre).
    std::vector<int> open;
    for (const int p : board.Points()) {
        if (board.Legal(p, me)) open.push_back(p);
    }
    if (auto done = NoChoice(result, open)) return *done;
    // 2. A five to make, or a forced win by threats.
    if (auto done = RootWin(result)) return *done;
    // 3. The root's moves, those that lose at once to the opponent's threats left out.
    PrepareRootMoves();
    // 4. Depth after depth, as long as the budget allows.
    Choice best = Deepen(result);
    // 5. Lost against best play (two fours to stop, say): still the move that makes the
    //    opponent's task hardest.
    if (best.move < 0) best.move = LastResort(open);
    if (IsWinScore(best.score)) result.winIn = (MasterWinScore - best.score + 2) / 2;
    return Finish(result, best.move, best.score,
                  best.line.empty() ? std::vector<int>{best.move} : best.line);
}

MasterResult MasterPlayer::Finish(MasterResult& result, int move, int score,
                                  const std::vector<int>& line) const {
    result.found = true;
    result.move = board_->PointOf(move);
    result.score = score;
    result.line.clear();
    for (const int p : line) {
        if (p >= 0) result.line.push_back(board_->PointOf(p));
    }
    result.nodes = nodes_;
    return result;
}

// No point is open to the side to move (any empty point, or none at all); or the board is
// empty (its centre).
std::optional<MasterResult> MasterPlayer::NoChoice(MasterResult& result,
                                                   const std::vector<int>& open) {
    const ThreatBoard& board = *board_;
    if (open.empty()) {
        for (const int p : board.Points()) {
            if (board.IsEmpty(p)) return Finish(result, p, 0, {p});
        }
        return result;
    }
    if (board.StoneCount() == 0 && board.Neighbours(open.front()) == 0) {
        bool any = false;
        for (const int p : board.Points())
            any = any || !board.IsEmpty(p);
        if (!any) {
            const int centre = board.IndexOf(board.Size() / 2, board.Size() / 2);
            return Finish(result, centre, 0, {centre});
        }
    }
    return std::nullopt;
}

// A five to make; else, unless the opponent has a four to block, a forced win by threats, by
// fours and then by fours and threes.  The solver's nodes count against the budget.
std::optional<MasterResult> MasterPlayer::RootWin(MasterResult& result) {
    ThreatBoard& board = *board_;
    const Stone me = board.ToMove();
    std::vector<int> fives;
    CollectThreats(board, me, Threat::Five, fives);
    if (!fives.empty()) {
        result.winIn = 1;
        return Finish(result, fives.front(), MasterWinScore, {fives.front()});
    }
    CollectThreats(board, Opposite(me), Threat::Five, fives);
    rootForced_ = !fives.empty();
    if (rootForced_) return std::nullopt;
    for (const ThreatKind kind : {ThreatKind::Fours, ThreatKind::FoursAndThrees}) {
        const bool fours = kind == ThreatKind::Fours;
        const std::uint64_t nodes = Share(budget_.nodes, knobs::kSolverShare,
                                          fours ? knobs::kRootFourNodes : knobs::kRootThreeNodes);
        const auto win =
            solver_.Solve(board, kind, fours ? knobs::kRootFourDepth : knobs::kRootThreeDepth,
                          nodes, budget_.stop);
        nodes_ += solver_.Nodes();
        if (win) {
            result.winIn = win->Moves();
            return Finish(result, win->line.front(), MasterWinScore - win->Moves(), win->line);
        }
    }
    return std::nullopt;
}

// The best-ordered root moves (the seed's noise telling apart those ordered alike).  Those
// after which the opponent wins by fours are left out, as long as any other is left: the search
// may not see such a win at its depth.  When the opponent would win by threes were it to move
// now, the moves after which it still does are left out too.
void MasterPlayer::PrepareRootMoves() {
    order_.Reset(*board_, seed_);
    int forced = 0;
    order_.Moves(*board_, 0, rootMoves_, forced);
    if (!forced && rootMoves_.size() > knobs::kRootWidth) rootMoves_.resize(knobs::kRootWidth);
    KeepSafeRootMoves(ThreatKind::Fours, knobs::kRootFourDepth,
                      Share(budget_.nodes, knobs::kSafetyShare, knobs::kSafetyNodes));
    const std::uint64_t threatNodes =
        Share(budget_.nodes, knobs::kThreatShare, knobs::kThreatNodes);
    if (rootMoves_.size() > 1 && OpponentThreatens(threatNodes))
        KeepSafeRootMoves(ThreatKind::FoursAndThrees, knobs::kRootThreeDepth,
                          Share(threatNodes, knobs::kThreatMoveShare, threatNodes));
}

// Iterative deepening.  The first depth is always finished (searched without the budget); a
// later one that the budget stops keeps the move of it that was searched to the end and beat
// the others so far.  A few depths past a proved win look for a shorter one.
MasterPlayer::Choice MasterPlayer::Deepen(MasterResult& result) {
    const MasterBudget budget = budget_;
    Choice best;
    int pastWin = 0;
    time_.BeginMove();
    for (int depth = 1; depth <= budget.maxDepth; ++depth) {
        std::vector<int> pv;
        const bool firstDepth = depth == 1;
        if (firstDepth) budget_ = {.maxDepth = budget.maxDepth};  // always one depth
        rootBest_ = -1;
        const int score = SearchDepth(depth, best, pv);
        budget_ = budget;
        if (stopped_ && !firstDepth) {
            if (rootBest_ >= 0) {
                if (rootBest_ != best.move) time_.MoveChanged();
                best = {rootBest_, rootScore_, rootLine_};
            }
            break;
        }
        if (!pv.empty()) {
            time_.DepthDone(pv.front() == best.move, best.move >= 0, best.score - score);
            best = {pv.front(), score, pv};
            result.depth = depth;
        }
        if (IsWinScore(score) || IsLossScore(score)) {
            // A few plies more may find a shorter win, or a longer defence.
            if (++pastWin > knobs::kPastWin) break;
        }
        if (budget.nodes != 0 && nodes_ > budget.nodes) break;
        if (budget.stop && (*budget.stop)()) break;
        if (time_.Enough(budget, rootForced_ || rootMoves_.size() <= 1)) break;
    }
    return best;
}

// One depth at the root.  Aspiration: a narrow window around the last depth's score, widened
// when the score falls outside it ("Answers to the last move, a learned move order, margins and
// windows").
int MasterPlayer::SearchDepth(int depth, const Choice& best, std::vector<int>& pv) {
    int delta = knobs::kAspiration;
    const bool aspire = depth >= knobs::kAspirationDepth && !IsWinScore(best.score) &&
                        !IsLossScore(best.score) && best.move >= 0;
    int alpha = aspire ? best.score - delta : -kInfinity;
    int beta = aspire ? best.score + delta : kInfinity;
    const int widest = knobs::kAspirationLimit * knobs::kAspiration;
    while (true) {
        const int score = Search(depth, alpha, beta, 0, pv);
        if (stopped_) return score;
        if (score <= alpha && alpha > -kInfinity) {
            delta *= knobs::kAspirationGrowth;
            alpha = delta > widest ? -kInfinity : std::max(-kInfinity, score - delta);
        } else if (score >= beta && beta < kInfinity) {
            delta *= knobs::kAspirationGrowth;
            beta = delta > widest ? kInfinity : std::min(kInfinity, score + delta);
        } else {
            return score;
        }
    }
}

// A block of the opponent's five when we may play it, else the best-ordered move, else any
// open point.
int MasterPlayer::LastResort(const std::vector<int>& open) {
    ThreatBoard& board = *board_;
    const Stone me = board.ToMove();
    std::vector<int> fives;
    CollectThreats(board, Opposite(me), Threat::Five, fives);
    std::vector<int> moves;
    int forced = 0;
    order_.Moves(board, 0, moves, forced);
    return !fives.empty() && board.Legal(fives.front(), me) ? fives.front()
           : moves.empty()                                  ? open.front()
                                                            : moves.front();
}

// Leaves out the root moves after which the opponent wins by `kind` within `depth` moves and
// `nodes` nodes, as long as any move is left.
void MasterPlayer::KeepSafeRootMoves(ThreatKind kind, int depth, std::uint64_t nodes) {
    std::vector<int> safe;
    for (const int m : rootMoves_) {
        bool lost;
        {
            const MoveGuard played(*board_, m);
            lost = leafSolver_.Solve(*board_, kind, depth, nodes, budget_.stop).has_value();
            nodes_ += leafSolver_.Nodes();
        }
        if (!lost) safe.push_back(m);
    }
    if (!safe.empty()) rootMoves_ = safe;
}

// Whether the opponent, were it to move now, would win by fours and threes.
bool MasterPlayer::OpponentThreatens(std::uint64_t nodes) {
    const SideGuard theirs(*board_, Opposite(board_->ToMove()));
    const auto win = leafSolver_.Solve(*board_, ThreatKind::FoursAndThrees, knobs::kRootThreeDepth,
                                       nodes, budget_.stop);
    nodes_ += leafSolver_.Nodes();
    return win.has_value();
}

}  // namespace stonemark
