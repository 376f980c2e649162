// The master's main search: principal variation search over the table of positions, its steps
// numbered below.  Each step names the section of docs/master_measurements.md where it (or the
// number it turns on, knobs.h) was measured.
#include <algorithm>
#include <array>
#include <cmath>

#include "game/master/master.h"
#include "game/master/move_guard.h"

namespace stonemark {

struct MasterPlayer::Node {
    int depth = 0;
    int alpha = 0;
    int beta = 0;
    int ply = 0;
    bool pvNode = false;
    int forced = 0;      // the opponent's four or three leaves the node few moves
    int nextDepth = 0;   // the children's depth
    bool quiet = false;  // shallow, off the principal line, away from threats
    int staticEval = 0;  // with `quiet`: the position as it stands
    int ttMove = -1;     // the table's move, or -1
};

namespace {

// Late-move reductions: log(depth) log(place) / the divisor, rounded.
int Reduction(int depth, int place) {
    static const auto table = [] {
        std::array<std::array<std::int8_t, 64>, 64> t{};
        for (int d = 1; d < 64; ++d) {
            for (int i = 1; i < 64; ++i)
                t[d][i] = static_cast<std::int8_t>(0.5 + std::log(d) * std::log(i) /
                                                             knobs::kReductionDivisor);
        }
        return t;
    }();
    return table[std::min(depth, 63)][std::min(place, 63)];
}

}  // namespace

bool MasterPlayer::Count() {
    ++nodes_;
    if (stopped_) return false;
    if (budget_.nodes != 0 && nodes_ > budget_.nodes) stopped_ = true;
    if (budget_.stop && (nodes_ & ((1u << knobs::kStopCheckBits) - 1)) == 0 && (*budget_.stop)())
        stopped_ = true;
    return !stopped_;
}

int MasterPlayer::Search(int depth, int alpha, int beta, int ply, std::vector<int>& pv) {
    pv.clear();
    // 1. The budget: every node counts, and a spent budget stops the search.
    if (!Count()) return 0;
    ThreatBoard& b = *board_;

    // 2. What ends the node before any move: our five or open four, the opponent's two fours.
    const Scan s = Look();
    if (const auto decided = Decided(s, ply, pv)) return *decided;
    // 3. The horizon: the quiescence search, once an open three of the opponent's has been
    //    answered for kQuietPlies ("Constants, a larger root check, and weights fitted on the
    //    sparring engine's games": 4 plies, no better).
    if (depth <= 0 && s.opFives == 0 && (!s.opOpenFour || depth <= -knobs::kQuietPlies))
        return Quiesce(alpha, beta, ply, 0, pv);
    if (ply >= kMaxPly - 1) return Evaluate(s);

    // 4. The table probe: a deep enough entry settles the node; any gives its move to try first
    //    ("The master's search: measurements", first table).
    const std::uint64_t key = b.Hash();
    Node n{.depth = depth, .alpha = alpha, .beta = beta, .ply = ply, .pvNode = beta - alpha > 1};
    int ttScore = 0;
    if (table_.Probe(key, depth, alpha, beta, ply, n.ttMove, ttScore)) {
        if (n.ttMove >= 0) pv = {n.ttMove};
        return ttScore;
    }

    // 5. The moves: the block of a four (at no cost in depth), the defences of a three, or the
    //    best-ordered points ("The master's search: measurements", first table: 32 and 30).
    std::vector<int>& moves = moveLists_[ply];
    std::vector<int>& keys = keyLists_[ply];
    if (const auto none = NodeMoves(s, n, moves, keys)) return *none;

    // 6. Razoring and reverse futility near the horizon ("Answers to the last move, a learned
    //    move order, margins and windows": the margins halved, no better).
    if (const auto cut = ShallowCut(s, n)) return *cut;

    // 7. The table's move first, wherever the ordering put it ("Spending a fixed time whole, and
    //    picking moves as the node goes").
    PutFirst(moves, keys, n.ttMove);

    // 8. The moves in turn (SearchMoves).
    int bestMove = -1;
    const int best = SearchMoves(n, moves, keys, pv, bestMove);
    if (stopped_) return 0;

    // 9. The table keeps what was found, its bound by the window the node was given.
    table_.Store(key, depth, best, bestMove, alpha, beta, ply);
    return best;
}

// Step 5: fills `moves` (and `keys`, when the moves are picked as the node goes), and sets
// `forced` and the children's depth.  A value when the node has no move: a loss.
std::optional<int> MasterPlayer::NodeMoves(const Scan& s, Node& n, std::vector<int>& moves,
                                           std::vector<int>& keys) {
    moves.clear();
    keys.clear();
    n.nextDepth = n.depth - 1;
    if (s.opFives == 1) {
        moves.push_back(s.opFive);
        n.nextDepth = n.depth;  // a forced block costs no depth
        n.forced = 1;
        return std::nullopt;
    }
    if (n.ply == 0) {
        moves = rootMoves_;
    } else {
        order_.Moves(*board_, n.ply, moves, n.forced, &keys);
    }
    if (moves.empty()) return -(MasterWinScore - n.ply - 3);  // no defence left
    return std::nullopt;
}

// Step 6: quiet nodes near the horizon.  A position far below alpha goes to the quiescence
// search (razoring), one far above beta is cut (futility of the node).  A value when the node
// is settled.
std::optional<int> MasterPlayer::ShallowCut(const Scan& s, Node& n) {
    n.quiet = !n.forced && !n.pvNode && n.ply > 0 && !s.opOpenFour &&
              n.depth <= knobs::kShallowDepth && !IsWinScore(n.alpha) && !IsLossScore(n.beta);
    if (!n.quiet) return std::nullopt;
    n.staticEval = Evaluate(s);
    if (n.depth <= knobs::kRazorDepth && n.staticEval + knobs::kRazorMargin[n.depth] <= n.alpha) {
        std::vector<int> qpv;
        const int v = Quiesce(n.alpha, n.alpha + 1, n.ply, 0, qpv);
        if (stopped_) return 0;
        if (v <= n.alpha) return v;
    }
    const int margin = knobs::kReverseMargin[n.depth];
    if (n.staticEval - margin >= n.beta) return n.staticEval - margin;
    return std::nullopt;
}

// Step 8: the node's moves, best first, up to its width.  Returns the best score (0 when the
// search stopped), with its move and line.
int MasterPlayer::SearchMoves(Node& n, std::vector<int>& moves, std::vector<int>& keys,
                              std::vector<int>& pv, int& bestMove) {
    ThreatBoard& b = *board_;
    const Stone me = b.ToMove();
    const int previous = b.StoneCount() > 0 ? b.History().back() : -1;
    int best = -kInfinity;
    bestMove = moves.front();
    std::vector<int>& child = childLines_[n.ply];
    int searched = 0;
    // Only the best-ordered points, when nothing forces the node's hand.
    const bool pick = !keys.empty();
    const std::size_t width =
        pick && !n.forced ? std::min(moves.size(), knobs::kWidth) : moves.size();
    for (std::size_t i = 0; i < width; ++i) {
        // 8a. The next best move, picked as the node goes.
        PickNext(moves, keys, i);
        const int m = moves[i];
        const Threat made = b.ThreatAt(m, me);
        const bool tactical =
            n.forced || made >= Threat::OpenThree || m == n.ttMove || order_.IsKiller(n.ply, m);
        // 8b. Move-count and futility pruning: late quiet moves at shallow depth, past a count
        //     or when even a good move would leave the position below alpha, are not tried
        //     ("The other way: a less selective search, wider, deeper in threes").
        if (n.quiet && searched > 0 && !tactical) {
            if (i >= static_cast<std::size_t>(knobs::kMoveCount[n.depth])) continue;
            if (n.staticEval + knobs::kFutilityMargin[n.depth] <= n.alpha) continue;
        }
        int score;
        {
            const MoveGuard played(b, m);
            score = SearchChild(n, m, i, made, searched, child);
        }
        if (stopped_) return 0;
        ++searched;
        if (score <= best) continue;
        // 8d. A new best move; at the root, kept should the next depth not finish.
        best = score;
        bestMove = m;
        pv.assign(1, m);
        pv.insert(pv.end(), child.begin(), child.end());
        if (n.ply == 0 && score > n.alpha && score < n.beta) {
            rootBest_ = m;
            rootScore_ = score;
            rootLine_ = pv;
        }
        if (score > n.alpha) n.alpha = score;
        if (n.alpha >= n.beta) {
            // 8e. A cut: a quiet move is remembered as a killer, a counter-move and in the
            //     history ("Answers to the last move, a learned move order, margins and windows").
            if (!n.forced && made < Threat::Four) order_.RecordCut(n.ply, me, m, n.depth, previous);
            break;
        }
    }
    return best;
}

// Step 8c: one move, already played.  The first is searched in the full window; later quiet
// ones shallower first, the more the later (late-move reductions: "Constants, a larger root
// check, and weights fitted on the sparring engine's games"), in a null window, and again at
// full depth and in the full window when they beat alpha.
int MasterPlayer::SearchChild(const Node& n, int move, std::size_t place, Threat made, int searched,
                              std::vector<int>& child) {
    if (searched == 0) return -Search(n.nextDepth, -n.beta, -n.alpha, n.ply + 1, child);
    int r = 0;
    if (n.depth >= knobs::kReductionDepth &&
        place >= static_cast<std::size_t>(knobs::kReductionPlace) && !n.forced &&
        made < Threat::OpenThree) {
        r = Reduction(n.depth, static_cast<int>(place));
        if (n.pvNode) r = std::max(0, r - 1);
        if (order_.IsKiller(n.ply, move)) r = std::max(0, r - 1);
        r = std::min(r, n.nextDepth - 1);
    }
    int score = -Search(n.nextDepth - r, -n.alpha - 1, -n.alpha, n.ply + 1, child);
    if (score > n.alpha && r > 0)
        score = -Search(n.nextDepth, -n.alpha - 1, -n.alpha, n.ply + 1, child);
    if (score > n.alpha && score < n.beta)
        score = -Search(n.nextDepth, -n.beta, -n.alpha, n.ply + 1, child);
    return score;
}

// One look over the points near the stones: what ends the node, what the evaluation sums, and
// (into `fours`, when given) the points where the side to move makes a four.
MasterPlayer::Scan MasterPlayer::Look(std::vector<int>* fours) const {
    const ThreatBoard& b = *board_;
    const Stone me = b.ToMove();
    const Stone op = Opposite(me);
    Scan s;
    b.ForEachNear([&](int p) {
        const Threat mine = b.ThreatAt(p, me);
        const Threat theirs = b.ThreatAt(p, op);
        const int my = b.ScoreAt(p, me);
        s.mine += my;
        s.theirs += b.ScoreAt(p, op);
        s.myBest = std::max(s.myBest, my);
        if (weights_ != nullptr)
            s.weighted += weights_->mine[b.ComboAt(p, me)] - weights_->theirs[b.ComboAt(p, op)];
        ++s.myThreats[static_cast<int>(mine)];
        ++s.theirThreats[static_cast<int>(theirs)];
        if (mine == Threat::Five) s.myFive = p;
        if (mine == Threat::OpenFour) s.myOpenFour = p;
        if (fours && (mine == Threat::Four || mine == Threat::FourThree)) fours->push_back(p);
        if (theirs == Threat::Five) s.opFive = p;
    });
    s.opFives = s.theirThreats[static_cast<int>(Threat::Five)];
    s.opOpenFour = s.theirThreats[static_cast<int>(Threat::OpenFour)] > 0;
    return s;
}

// What ends a node before any move: a five to make, a full board, two fives of the
// opponent's to stop (or one on a point we may not play), an open four of ours.
std::optional<int> MasterPlayer::Decided(const Scan& s, int ply, std::vector<int>& pv) const {
    if (s.myFive >= 0) {
        pv = {s.myFive};
        return MasterWinScore - ply;
    }
    if (board_->EmptyCount() == 0) return 0;
    if (s.opFives >= 2 || (s.opFives == 1 && !board_->Legal(s.opFive, board_->ToMove())))
        return -(MasterWinScore - ply - 1);
    if (s.opFives == 0 && s.myOpenFour >= 0) {
        pv = {s.myOpenFour};
        return MasterWinScore - ply - 2;
    }
    return std::nullopt;
}

// The position for the side to move, by the weights in use (evaluation.h), from the look the
// node has made over the points; without weights, by the hand-set sums (the weights the fitting
// starts from, with half the best point's score for the initiative).
int MasterPlayer::Evaluate(const Scan& s) const {
    if (weights_ != nullptr)
        return EvaluateLook(s.weighted, s.myThreats, s.theirThreats, *weights_);
    static const EvaluationWeights hand = HandSetWeights();
    return EvaluateLook(s.mine - s.theirs + s.myBest / 2, s.myThreats, s.theirThreats, hand);
}

}  // namespace stonemark
