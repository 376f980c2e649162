#include "game/master/master.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace stonemark {

namespace {

constexpr int kInfinity = std::numeric_limits<int>::max() / 2;
constexpr std::uint8_t kExact = 1;
constexpr std::uint8_t kLower = 2;
constexpr std::uint8_t kUpper = 3;

// The threat solver's share of the root: a win by fours, then by fours and threes.
constexpr int kRootFourDepth = 30;
constexpr int kRootThreeDepth = 12;
constexpr std::uint64_t kRootFourNodes = 30000;
constexpr std::uint64_t kRootThreeNodes = 60000;
// Past the horizon, how many fours in a row the side to move may play.
constexpr int kQuiesceFours = 6;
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

// Shallow nodes, by depth (1 to 3), in the evaluation's units: below alpha by the razor's
// margin, a node is settled by the quiescence search; above beta by the reverse margin, it is
// cut; a quiet move is not tried when the position is below alpha by the futility margin, nor
// past the move count.
constexpr std::array<int, 4> kRazorMargin = {0, 400, 800, 0};
constexpr std::array<int, 4> kReverseMargin = {0, 300, 700, 1200};
constexpr std::array<int, 4> kFutilityMargin = {0, 250, 600, 1000};
constexpr std::array<int, 4> kMoveCount = {0, 8, 14, 22};
// How many of the best-ordered points a node tries when nothing forces its hand.
constexpr std::size_t kRootWidth = 32;
constexpr std::size_t kWidth = 30;
// Late-move reductions grow with the depth and the move's place: log(depth) log(place) / this.
constexpr double kReductionDivisor = 1.8;
// Move ordering: what a killer move adds to a point's ordering score (a counter-move, or the
// second killer, half of it), and what a full history adds.
constexpr int kKillerWorth = 60;
constexpr int kHistoryWorth = 60;
constexpr int kHistoryCap = 1 << 14;
// The root's first window around the last depth's score, when aspiration starts.
constexpr int kAspiration = 120;
constexpr int kAspirationDepth = 4;
// Time, when what a move leaves unspent is saved for later ones: the share of the move's time
// after which no further depth is begun, as a rule; times this when the same best move has stood
// for kSettledDepths depths or more, when the best move just changed, and when the score fell by
// more than kScoreDrop; never past the latest.
constexpr double kTimeShare = 0.45;
constexpr int kSettledDepths = 4;
constexpr double kSettledFactor = 0.5;
constexpr double kChangedFactor = 1.5;
constexpr int kScoreDrop = 150;
constexpr double kDropFactor = 1.4;
constexpr double kLatestShare = 0.8;
// Plies searched past a proved win, to find a shorter one.
constexpr int kPastWin = 2;

int Reduction(int depth, int place) {
    static const auto table = [] {
        std::array<std::array<std::int8_t, 64>, 64> t{};
        for (int d = 1; d < 64; ++d) {
            for (int i = 1; i < 64; ++i)
                t[d][i] =
                    static_cast<std::int8_t>(0.5 + std::log(d) * std::log(i) / kReductionDivisor);
        }
        return t;
    }();
    return table[std::min(depth, 63)][std::min(place, 63)];
}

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
    rootForced_ = !fives.empty();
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
    const std::size_t cells = board.Points().back() + 1;
    rootNoise_.assign(cells, 0);
    for (int colour = 0; colour < 2; ++colour) {
        history_[colour].assign(cells, 0);
        counters_[colour].assign(cells, -1);
    }
    for (auto& k : killers_)
        k = {-1, -1};
    for (const int p : board.Points())
        rootNoise_[p] = static_cast<std::int32_t>(Mix(seed_ * 0x9E3779B97F4A7C15ull + p) % 7);

    // Root moves after which the opponent wins by fours are left out, as long as any other is
    // left: the search may not see such a win at its depth.  When the opponent would win by
    // threes were it to move now, the moves after which it still does are left out too.
    int forced = 0;
    Moves(0, rootMoves_, forced);
    if (!forced && rootMoves_.size() > kRootWidth) rootMoves_.resize(kRootWidth);
    KeepSafeRootMoves(ThreatKind::Fours, kRootFourDepth, Share(budget.nodes, 16, kSafetyNodes));
    const std::uint64_t threatNodes = Share(budget.nodes, 15, kThreatNodes);
    if (rootMoves_.size() > 1 && OpponentThreatens(threatNodes))
        KeepSafeRootMoves(ThreatKind::FoursAndThrees, kRootThreeDepth,
                          Share(threatNodes, 8, threatNodes));

    int bestMove = -1;
    int bestScore = 0;
    std::vector<int> bestLine;
    int pastWin = 0;
    stable_ = 0;
    for (int depth = 1; depth <= budget.maxDepth; ++depth) {
        std::vector<int> pv;
        const bool firstDepth = depth == 1;
        const MasterBudget saved = budget_;
        if (firstDepth) budget_ = {.maxDepth = budget.maxDepth};  // always one depth
        rootBest_ = -1;
        // Aspiration: a narrow window around the last score, widened when the score falls
        // outside it.
        int delta = kAspiration;
        const bool aspire = depth >= kAspirationDepth && !IsWinScore(bestScore) &&
                            !IsLossScore(bestScore) && bestMove >= 0;
        int alpha = aspire ? bestScore - delta : -kInfinity;
        int beta = aspire ? bestScore + delta : kInfinity;
        int score = 0;
        while (true) {
            score = Search(depth, alpha, beta, 0, pv);
            if (stopped_) break;
            if (score <= alpha && alpha > -kInfinity) {
                delta *= 4;
                alpha = delta > 16 * kAspiration ? -kInfinity : std::max(-kInfinity, score - delta);
            } else if (score >= beta && beta < kInfinity) {
                delta *= 4;
                beta = delta > 16 * kAspiration ? kInfinity : std::min(kInfinity, score + delta);
            } else {
                break;
            }
        }
        budget_ = saved;
        if (stopped_ && !firstDepth) {
            // A move of the unfinished depth that was searched to the end and beat the
            // others so far stands.
            if (rootBest_ >= 0) {
                if (rootBest_ != bestMove) stable_ = 0;
                bestMove = rootBest_;
                bestScore = rootScore_;
                bestLine = rootLine_;
            }
            break;
        }
        if (!pv.empty()) {
            stable_ = pv.front() == bestMove ? stable_ + 1 : 0;
            scoreDrop_ = bestMove >= 0 ? bestScore - score : 0;
            bestMove = pv.front();
            bestScore = score;
            bestLine = pv;
            result.depth = depth;
        }
        if (IsWinScore(score) || IsLossScore(score)) {
            // A few plies more may find a shorter win, or a longer defence.
            if (++pastWin > kPastWin) break;
        }
        if (budget.nodes != 0 && nodes_ > budget.nodes) break;
        if (budget.stop && (*budget.stop)()) break;
        if (Enough(budget)) break;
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
// defences and our fours.  Otherwise every point near the stones, ordered by what it builds and
// takes, then by the search's memory: the killers of this ply, the answer that last refuted the
// opponent's move, and how often a point cut the search off.
void MasterPlayer::Moves(int ply, std::vector<int>& out, int& forced, std::vector<int>* keys) {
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
    const int colour = ColourOf(me);
    const int previous = b.StoneCount() > 0 ? b.History().back() : -1;
    const int counter = previous >= 0 ? counters_[colour][previous] : -1;
    keys_.resize(std::max<std::size_t>(keys_.size(), history_[0].size()));
    if (keys) keys->clear();
    for (const int p : out) {
        int key = OrderScore(b, p, me) + (ply == 0 ? rootNoise_[p] : 0);
        key += history_[colour][p] * kHistoryWorth / kHistoryCap;
        if (p == killers_[ply][0]) key += kKillerWorth;
        if (p == killers_[ply][1]) key += kKillerWorth / 2;
        if (p == counter) key += kKillerWorth / 2;
        keys_[p] = key;
        if (keys) keys->push_back(key);
    }
    // With keys, the caller picks the points in order as it goes, since most nodes are cut
    // after a move or two.
    if (keys) return;
    std::stable_sort(out.begin(), out.end(), [&](int a, int c) { return keys_[a] > keys_[c]; });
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

bool MasterPlayer::Probe(std::uint64_t key, int depth, int alpha, int beta, int ply, int& ttMove,
                         int& score) {
    const Entry& entry = Slot(key);
    if (entry.key != key) return false;
    ttMove = entry.move;
    if (entry.depth < depth || ply == 0) return false;
    score = entry.score;
    if (IsWinScore(score)) score -= ply;
    if (IsLossScore(score)) score += ply;
    return entry.bound == kExact || (entry.bound == kLower && score >= beta) ||
           (entry.bound == kUpper && score <= alpha);
}

void MasterPlayer::Store(std::uint64_t key, int depth, int score, int move, int alphaIn, int beta,
                         int ply) {
    Entry& slot = Slot(key);
    if (slot.key == key && slot.depth > depth) return;
    int stored = score;
    if (IsWinScore(stored)) stored += ply;
    if (IsLossScore(stored)) stored -= ply;
    slot = {key, stored, static_cast<std::int16_t>(move), static_cast<std::int8_t>(depth),
            score <= alphaIn ? kUpper
            : score >= beta  ? kLower
                             : kExact};
}

int MasterPlayer::Search(int depth, int alpha, int beta, int ply, std::vector<int>& pv) {
    pv.clear();
    if (!Count()) return 0;
    ThreatBoard& b = *board_;
    const Stone me = b.ToMove();

    const Scan s = Look();
    if (const auto decided = Decided(s, ply, pv)) return *decided;
    if (depth <= 0 && s.opFives == 0 && (!s.opOpenFour || depth <= -kQuietPlies))
        return Quiesce(alpha, beta, ply, 0, pv);
    if (ply >= kMaxPly - 1) return Evaluate(s);

    const std::uint64_t key = b.Hash();
    int ttMove = -1;
    int ttScore = 0;
    if (Probe(key, depth, alpha, beta, ply, ttMove, ttScore)) {
        if (ttMove >= 0) pv = {ttMove};
        return ttScore;
    }

    const bool pvNode = beta - alpha > 1;
    std::vector<int>& moves = moveLists_[ply];
    std::vector<int>& keys = keyLists_[ply];
    moves.clear();
    keys.clear();
    int forced = 0;
    int nextDepth = depth - 1;
    if (s.opFives == 1) {
        moves.push_back(s.opFive);
        nextDepth = depth;  // a forced block costs no depth
        forced = 1;
    } else {
        if (ply == 0) {
            moves = rootMoves_;
        } else {
            Moves(ply, moves, forced, &keys);
        }
        if (moves.empty()) return -(MasterWinScore - ply - 3);  // no defence left
    }

    // Quiet nodes near the horizon: a position far below alpha goes to the quiescence search
    // (razoring), one far above beta is cut (futility of the node).
    const bool quiet = !forced && !pvNode && ply > 0 && !s.opOpenFour && depth <= 3 &&
                       !IsWinScore(alpha) && !IsLossScore(beta);
    int staticEval = 0;
    if (quiet) {
        staticEval = Evaluate(s);
        if (depth <= 2 && staticEval + kRazorMargin[depth] <= alpha) {
            std::vector<int> qpv;
            const int v = Quiesce(alpha, alpha + 1, ply, 0, qpv);
            if (stopped_) return 0;
            if (v <= alpha) return v;
        }
        if (staticEval - kReverseMargin[depth] >= beta) return staticEval - kReverseMargin[depth];
    }

    const bool pick = !keys.empty();  // moves picked best first as the loop goes
    if (ttMove >= 0) {
        const auto it = std::find(moves.begin(), moves.end(), ttMove);
        if (it != moves.end()) {
            if (pick) {
                keys[it - moves.begin()] = std::numeric_limits<int>::max();
            } else {
                std::rotate(moves.begin(), it, it + 1);
            }
        }
    }

    const int previous = b.StoneCount() > 0 ? b.History().back() : -1;
    const int alphaIn = alpha;
    int best = -kInfinity;
    int bestMove = moves.front();
    std::vector<int>& child = childLines_[ply];
    int searched = 0;
    // Only the best-ordered points, when nothing forces the node's hand.
    const std::size_t width = pick && !forced ? std::min(moves.size(), kWidth) : moves.size();
    for (std::size_t i = 0; i < width; ++i) {
        if (pick) {
            std::size_t top = i;
            for (std::size_t j = i + 1; j < moves.size(); ++j) {
                if (keys[j] > keys[top]) top = j;
            }
            std::swap(moves[i], moves[top]);
            std::swap(keys[i], keys[top]);
        }
        const int m = moves[i];
        const Threat made = b.ThreatAt(m, me);
        const bool tactical = forced || made >= Threat::OpenThree || m == ttMove ||
                              m == killers_[ply][0] || m == killers_[ply][1];
        // Late quiet moves at shallow depth: past a count, or when even a good move would
        // leave the position below alpha, they are not tried.
        if (quiet && searched > 0 && !tactical) {
            if (i >= static_cast<std::size_t>(kMoveCount[depth])) continue;
            if (staticEval + kFutilityMargin[depth] <= alpha) continue;
        }
        b.Play(m);
        int score;
        if (searched == 0) {
            score = -Search(nextDepth, -beta, -alpha, ply + 1, child);
        } else {
            // Later quiet moves are searched shallower first, the more the later, and
            // again at full depth when they beat alpha.
            int r = 0;
            if (depth >= 3 && i >= 2 && !forced && made < Threat::OpenThree) {
                r = Reduction(depth, static_cast<int>(i));
                if (pvNode) r = std::max(0, r - 1);
                if (m == killers_[ply][0] || m == killers_[ply][1]) r = std::max(0, r - 1);
                r = std::min(r, nextDepth - 1);
            }
            score = -Search(nextDepth - r, -alpha - 1, -alpha, ply + 1, child);
            if (score > alpha && r > 0)
                score = -Search(nextDepth, -alpha - 1, -alpha, ply + 1, child);
            if (score > alpha && score < beta)
                score = -Search(nextDepth, -beta, -alpha, ply + 1, child);
        }
        b.Undo();
        if (stopped_) return 0;
        ++searched;
        if (score > best) {
            best = score;
            bestMove = m;
            pv.assign(1, m);
            pv.insert(pv.end(), child.begin(), child.end());
            if (ply == 0 && score > alpha && score < beta) {
                rootBest_ = m;
                rootScore_ = score;
                rootLine_ = pv;
            }
            if (score > alpha) alpha = score;
            if (alpha >= beta) {
                if (!forced && made < Threat::Four) {
                    if (killers_[ply][0] != m) {
                        killers_[ply][1] = killers_[ply][0];
                        killers_[ply][0] = m;
                    }
                    int& h = history_[ColourOf(me)][m];
                    h = std::min(h + depth * depth, kHistoryCap);
                    if (previous >= 0) counters_[ColourOf(me)][previous] = m;
                }
                break;
            }
        }
    }

    Store(key, depth, best, bestMove, alphaIn, beta, ply);
    return best;
}

// Past the horizon: the side to move stands on the position as it is, or goes on with a four
// (the opponent's answer to it forced), as long as that does better.
int MasterPlayer::Quiesce(int alpha, int beta, int ply, int fours, std::vector<int>& pv) {
    pv.clear();
    if (!Count()) return 0;
    ThreatBoard& b = *board_;
    const Stone me = b.ToMove();
    std::vector<int>& moves = quietMoves_[ply];
    moves.clear();
    const Scan s = Look(&moves);
    if (const auto decided = Decided(s, ply, pv)) return *decided;
    if (ply >= kMaxPly - 1) return Evaluate(s);
    std::vector<int>& child = quietLines_[ply];
    if (s.opFives == 1) {
        // The block is the only move.
        b.Play(s.opFive);
        const int score = -Quiesce(-beta, -alpha, ply + 1, fours, child);
        b.Undo();
        if (stopped_) return 0;
        pv.assign(1, s.opFive);
        pv.insert(pv.end(), child.begin(), child.end());
        return score;
    }

    const std::uint64_t key = b.Hash();
    int ttMove = -1;
    int ttScore = 0;
    if (Probe(key, 0, alpha, beta, ply, ttMove, ttScore)) {
        if (ttMove >= 0) pv = {ttMove};
        return ttScore;
    }
    const int alphaIn = alpha;
    int best = Evaluate(s);
    int bestMove = -1;
    if (best >= beta || fours >= kQuiesceFours) return best;
    if (best > alpha) alpha = best;

    const auto order = [&](int p) {
        return (b.ThreatAt(p, me) == Threat::FourThree ? 100000 : 0) + OrderScore(b, p, me);
    };
    std::stable_sort(moves.begin(), moves.end(), [&](int a, int c) { return order(a) > order(c); });
    if (ttMove >= 0) {
        const auto it = std::find(moves.begin(), moves.end(), ttMove);
        if (it != moves.end()) std::rotate(moves.begin(), it, it + 1);
    }
    for (const int m : moves) {
        b.Play(m);
        const int score = -Quiesce(-beta, -alpha, ply + 1, fours + 1, child);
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
    Store(key, 0, best, bestMove, alphaIn, beta, ply);
    return best;
}

bool MasterPlayer::Enough(const MasterBudget& budget) const {
    if (!budget.spent) return budget.enough && (*budget.enough)();
    if (rootForced_ || rootMoves_.size() <= 1) return true;  // nothing to choose
    if (budget.spendAll) return false;
    // Half the time as a rule; less when the same move has stood for depths, more when the
    // best move just changed or the score fell; never a depth begun past most of it.
    double share = kTimeShare;
    if (stable_ >= kSettledDepths) share *= kSettledFactor;
    if (stable_ == 0) share *= kChangedFactor;
    if (scoreDrop_ > kScoreDrop) share *= kDropFactor;
    return (*budget.spent)() >= std::min(share, kLatestShare);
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
