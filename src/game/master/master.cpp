#include "game/master/master.h"

#include <algorithm>
#include <array>
#include <limits>

namespace stonemark {

namespace {

constexpr int kInfinity = std::numeric_limits<int>::max() / 2;
constexpr std::uint8_t kExact = 1;
constexpr std::uint8_t kLower = 2;
constexpr std::uint8_t kUpper = 3;

// How many of the best-ordered points a node tries when nothing forces its hand.
constexpr std::size_t kRootWidth = 32;
constexpr std::size_t kWidth = 14;

// The threat solver's share of the root: a win by fours, then by fours and threes.
constexpr int kRootFourDepth = 30;
constexpr int kRootThreeDepth = 12;
constexpr std::uint64_t kRootFourNodes = 30000;
constexpr std::uint64_t kRootThreeNodes = 60000;
// At a leaf, a short look for a win by fours of the side to move.
constexpr int kLeafFourDepth = 8;
constexpr std::uint64_t kLeafFourNodes = 40;
// Before the search, how hard each root move is checked against the opponent's win by fours
// (at most a sixteenth of a node budget).
constexpr std::uint64_t kSafetyNodes = 500;
// When the opponent would win by threes were it to move, how hard that is looked for (at most
// a fifteenth of a node budget), and each root move then checked against it (an eighth of that).
constexpr std::uint64_t kThreatNodes = 20000;
// Past the last depth, an open three of the opponent's is answered before the position is
// judged, for up to this many plies: judged with the three unanswered, a position looks won for
// the side that made it.
constexpr int kQuietPlies = 2;

std::uint64_t Mix(std::uint64_t x) {
    x ^= x >> 33;
    x *= 0xFF51AFD7ED558CCDull;
    x ^= x >> 33;
    x *= 0xC4CEB9FE1A85EC53ull;
    return x ^ (x >> 33);
}

// A share of a node budget (0: none), at most `cap`.  A share is never 0, which would mean no
// limit at all: a budget too small to share out gives each part a single node.
std::uint64_t Share(std::uint64_t budget, std::uint64_t divisor, std::uint64_t cap) {
    if (budget == 0) return cap;
    return std::clamp<std::uint64_t>(budget / divisor, 1, cap);
}

// How good a point is to play for the side to move: what it builds, and what it takes from
// the opponent.
int OrderScore(const ThreatBoard& b, int p, Stone me) {
    return b.ScoreAt(p, me) + b.ScoreAt(p, Opposite(me)) * 9 / 10;
}

}  // namespace

MasterPlayer::MasterPlayer(std::size_t tableBytes, std::uint64_t seed)
    : seed_(seed), solver_(18), leafSolver_(14) {
    std::size_t entries = 1;
    while (entries * 2 * sizeof(Entry) <= tableBytes)
        entries *= 2;
    table_.resize(entries);
}

void MasterPlayer::Clear() {
    std::fill(table_.begin(), table_.end(), Entry{});
    solver_.Clear();
    leafSolver_.Clear();
}

bool MasterPlayer::Count() {
    ++nodes_;
    if (stopped_) return false;
    if (budget_.nodes != 0 && nodes_ > budget_.nodes) stopped_ = true;
    if (budget_.stop && (nodes_ & 255) == 0 && (*budget_.stop)()) stopped_ = true;
    return !stopped_;
}

MasterResult MasterPlayer::Think(ThreatBoard& board, const MasterBudget& budget) {
    board_ = &board;
    budget_ = budget;
    nodes_ = 0;
    stopped_ = false;
    MasterResult result;
    const Stone me = board.ToMove();
    const auto toPoint = [&](int p) { return board.PointOf(p); };
    const auto finish = [&](int move, int score, std::vector<int> line) {
        result.found = true;
        result.move = toPoint(move);
        result.score = score;
        result.line.clear();
        for (const int p : line) {
            if (p >= 0) result.line.push_back(toPoint(p));
        }
        result.nodes = nodes_;
        return result;
    };

    std::vector<int> empty;
    for (const int p : board.Points()) {
        if (board.Legal(p, me)) empty.push_back(p);
    }
    if (empty.empty()) {
        // No point is open to the side to move: any empty point, or none at all.
        for (const int p : board.Points()) {
            if (board.IsEmpty(p)) return finish(p, 0, {p});
        }
        return result;
    }
    if (board.StoneCount() == 0 && board.Neighbours(empty.front()) == 0) {
        bool any = false;
        for (const int p : board.Points())
            any = any || !board.IsEmpty(p);
        if (!any) {
            const int centre = board.IndexOf(board.Size() / 2, board.Size() / 2);
            return finish(centre, 0, {centre});
        }
    }

    // A forced win by threats, ours first; the solver's nodes count against the budget.
    const auto solve = [&](ThreatKind kind, int depth, std::uint64_t cap) {
        auto win = solver_.Solve(board, kind, depth, Share(budget.nodes, 4, cap), budget.stop);
        nodes_ += solver_.Nodes();
        return win;
    };
    std::vector<int> fives;
    CollectThreats(board, me, Threat::Five, fives);
    if (!fives.empty()) {
        result.winIn = 1;
        return finish(fives.front(), MasterWinScore, {fives.front()});
    }
    CollectThreats(board, Opposite(me), Threat::Five, fives);
    if (fives.empty()) {
        for (const ThreatKind kind : {ThreatKind::Fours, ThreatKind::FoursAndThrees}) {
            const bool fours = kind == ThreatKind::Fours;
            if (auto win = solve(kind, fours ? kRootFourDepth : kRootThreeDepth,
                                 fours ? kRootFourNodes : kRootThreeNodes)) {
                result.winIn = win->Moves();
                return finish(win->line.front(), MasterWinScore - win->Moves(), win->line);
            }
        }
    }

    // Root noise: a seed reorders moves the ordering scores alike.
    rootNoise_.assign(board.Points().back() + 1, 0);
    for (const int p : board.Points())
        rootNoise_[p] = static_cast<std::int32_t>(Mix(seed_ * 0x9E3779B97F4A7C15ull + p) % 7);

    // Root moves after which the opponent wins by fours are left out, as long as any other is
    // left: the search may not see such a win at its depth.  When the opponent would win by
    // threes were it to move now, the moves after which it still does are left out too.
    int forced = 0;
    Moves(0, rootMoves_, forced);
    KeepSafeRootMoves(ThreatKind::Fours, kRootFourDepth, Share(budget.nodes, 16, kSafetyNodes));
    const std::uint64_t threatNodes = Share(budget.nodes, 15, kThreatNodes);
    if (rootMoves_.size() > 1 && OpponentThreatens(threatNodes))
        KeepSafeRootMoves(ThreatKind::FoursAndThrees, kRootThreeDepth,
                          Share(threatNodes, 8, threatNodes));

    int bestMove = -1;
    int bestScore = 0;
    std::vector<int> bestLine;
    for (int depth = 1; depth <= budget.maxDepth; ++depth) {
        std::vector<int> pv;
        const bool firstDepth = depth == 1;
        const MasterBudget saved = budget_;
        if (firstDepth) budget_ = {0, nullptr, nullptr, budget.maxDepth};  // always one depth
        const int score = Search(depth, -kInfinity, kInfinity, 0, pv);
        budget_ = saved;
        if (stopped_ && !firstDepth) break;
        if (!pv.empty()) {
            bestMove = pv.front();
            bestScore = score;
            bestLine = pv;
            result.depth = depth;
        }
        if (IsWinScore(score) || IsLossScore(score)) break;
        if (budget.nodes != 0 && nodes_ > budget.nodes) break;
        if (budget.stop && (*budget.stop)()) break;
        if (budget.enough && (*budget.enough)()) break;
    }
    if (bestMove < 0) {
        // Lost against best play (two fours to stop, say): still the move that makes the
        // opponent's task hardest, a block first.
        CollectThreats(board, Opposite(me), Threat::Five, fives);
        std::vector<int> moves;
        int forced = 0;
        Moves(0, moves, forced);
        bestMove = !fives.empty() && board.Legal(fives.front(), me) ? fives.front()
                   : moves.empty()                                  ? empty.front()
                                                                    : moves.front();
    }
    if (IsWinScore(bestScore)) result.winIn = (MasterWinScore - bestScore + 2) / 2;
    return finish(bestMove, bestScore, bestLine.empty() ? std::vector<int>{bestMove} : bestLine);
}

// The moves of a node, best first.  `forced` is set when the opponent's three leaves only its
// defences and our fours.
void MasterPlayer::Moves(int ply, std::vector<int>& out, int& forced) {
    const ThreatBoard& b = *board_;
    const Stone me = b.ToMove();
    ThreeDefences(b, Opposite(me), out);
    forced = out.empty() ? 0 : 1;
    if (forced) {
        std::vector<int> fours;
        CollectThreats(b, me, Threat::Four, fours);
        for (const int p : fours) {
            if (std::find(out.begin(), out.end(), p) == out.end()) out.push_back(p);
        }
    } else {
        b.ForEachNear([&](int p) {
            if (b.Legal(p, me)) out.push_back(p);
        });
    }
    const auto key = [&](int p) { return OrderScore(b, p, me) + (ply == 0 ? rootNoise_[p] : 0); };
    std::stable_sort(out.begin(), out.end(), [&](int a, int c) { return key(a) > key(c); });
    const std::size_t width = ply == 0 ? kRootWidth : kWidth;
    if (!forced && out.size() > width) out.resize(width);
}

int MasterPlayer::Search(int depth, int alpha, int beta, int ply, std::vector<int>& pv) {
    pv.clear();
    if (!Count()) return 0;
    ThreatBoard& b = *board_;
    const Stone me = b.ToMove();
    const Stone op = Opposite(me);

    int myFive = -1;
    int myOpenFour = -1;
    int opFive = -1;
    int opFives = 0;
    bool opOpenFour = false;
    b.ForEachNear([&](int p) {
        const Threat mine = b.ThreatAt(p, me);
        if (mine == Threat::Five) myFive = p;
        if (mine == Threat::OpenFour) myOpenFour = p;
        const Threat theirs = b.ThreatAt(p, op);
        if (theirs == Threat::Five) {
            opFive = p;
            ++opFives;
        }
        opOpenFour = opOpenFour || theirs == Threat::OpenFour;
    });
    if (myFive >= 0) {
        pv = {myFive};
        return MasterWinScore - ply;
    }
    if (b.EmptyCount() == 0) return 0;
    if (opFives >= 2 || (opFives == 1 && !b.Legal(opFive, me))) return -(MasterWinScore - ply - 1);
    if (opFives == 0 && myOpenFour >= 0) {
        pv = {myOpenFour};
        return MasterWinScore - ply - 2;
    }
    if (depth <= 0 && opFives == 0 && (!opOpenFour || depth <= -kQuietPlies)) return Leaf(ply);

    const std::uint64_t key = b.Hash();
    Entry& entry = Slot(key);
    int ttMove = -1;
    if (entry.key == key) {
        ttMove = entry.move;
        if (entry.depth >= depth && ply > 0) {
            int score = entry.score;
            if (IsWinScore(score)) score -= ply;
            if (IsLossScore(score)) score += ply;
            if (entry.bound == kExact || (entry.bound == kLower && score >= beta) ||
                (entry.bound == kUpper && score <= alpha)) {
                if (ttMove >= 0) pv = {ttMove};
                return score;
            }
        }
    }

    std::vector<int> moves;
    int forced = 0;
    int nextDepth = depth - 1;
    if (opFives == 1) {
        moves = {opFive};
        nextDepth = depth;  // a forced block costs no depth
    } else {
        if (ply == 0) {
            moves = rootMoves_;
        } else {
            Moves(ply, moves, forced);
        }
        if (moves.empty()) return -(MasterWinScore - ply - 3);  // no defence left
    }
    if (ttMove >= 0) {
        const auto it = std::find(moves.begin(), moves.end(), ttMove);
        if (it != moves.end()) std::rotate(moves.begin(), it, it + 1);
    }

    const int alphaIn = alpha;
    int best = -kInfinity;
    int bestMove = moves.front();
    std::vector<int> child;
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const int m = moves[i];
        b.Play(m);
        int score;
        if (i == 0) {
            score = -Search(nextDepth, -beta, -alpha, ply + 1, child);
        } else {
            // Later quiet moves are first searched one ply shallower.
            const bool reduce =
                depth >= 3 && i >= 4 && !forced && opFives == 0 && b.ThreatAt(m, me) < Threat::Four;
            score = -Search(nextDepth - (reduce ? 1 : 0), -alpha - 1, -alpha, ply + 1, child);
            if (score > alpha && (reduce || score < beta))
                score = -Search(nextDepth, -beta, -alpha, ply + 1, child);
        }
        b.Undo();
        if (stopped_) return 0;
        if (score > best) {
            best = score;
            bestMove = m;
            pv.assign(1, m);
            pv.insert(pv.end(), child.begin(), child.end());
            if (score > alpha) alpha = score;
            if (alpha >= beta) break;
        }
    }

    Entry& slot = Slot(key);
    if (slot.key != key || slot.depth <= depth) {
        int stored = best;
        if (IsWinScore(stored)) stored += ply;
        if (IsLossScore(stored)) stored -= ply;
        slot = {key, stored, static_cast<std::int16_t>(bestMove), static_cast<std::int8_t>(depth),
                best <= alphaIn ? kUpper
                : best >= beta  ? kLower
                                : kExact};
    }
    return best;
}

// Leaves out the root moves after which the opponent wins by `kind` within `depth` moves and
// `nodes` nodes, as long as any move is left.
void MasterPlayer::KeepSafeRootMoves(ThreatKind kind, int depth, std::uint64_t nodes) {
    ThreatBoard& b = *board_;
    std::vector<int> safe;
    for (const int m : rootMoves_) {
        b.Play(m);
        const auto win = leafSolver_.Solve(b, kind, depth, nodes, budget_.stop);
        nodes_ += leafSolver_.Nodes();
        b.Undo();
        if (!win) safe.push_back(m);
    }
    if (!safe.empty()) rootMoves_ = safe;
}

// Whether the opponent, were it to move now, would win by fours and threes.
bool MasterPlayer::OpponentThreatens(std::uint64_t nodes) {
    ThreatBoard& b = *board_;
    const Stone me = b.ToMove();
    b.SetToMove(Opposite(me));
    const auto win =
        leafSolver_.Solve(b, ThreatKind::FoursAndThrees, kRootThreeDepth, nodes, budget_.stop);
    nodes_ += leafSolver_.Nodes();
    b.SetToMove(me);
    return win.has_value();
}

int MasterPlayer::Leaf(int ply) {
    ThreatBoard& b = *board_;
    const Stone me = b.ToMove();
    bool anyFour = false;
    b.ForEachNear([&](int p) { anyFour = anyFour || b.ThreatAt(p, me) >= Threat::Four; });
    if (anyFour) {
        const auto win = leafSolver_.Solve(b, ThreatKind::Fours, kLeafFourDepth, kLeafFourNodes);
        nodes_ += leafSolver_.Nodes();
        if (win) return MasterWinScore - ply - 2 * win->Moves();
    }
    return Evaluate();
}

// The position for the side to move, by the weights in use (evaluation.h).
int MasterPlayer::Evaluate() const {
    return weights_ != nullptr ? stonemark::Evaluate(*board_, *weights_) : HandSetEvaluate(*board_);
}

}  // namespace stonemark
