// The master's quiescence search, past the main search's horizon.
#include <algorithm>

#include "game/master/master.h"
#include "game/master/move_guard.h"

namespace stonemark {

// The side to move stands on the position as it is, or goes on with a four (the opponent's
// answer to it forced), as long as that does better: up to kQuiesceFours fours in a row
// ("Constants, a larger root check, and weights fitted on the sparring engine's games": 12, no
// better), with the table ("The master's search: measurements", first table).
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
        int score;
        {
            const MoveGuard played(b, s.opFive);
            score = -Quiesce(-beta, -alpha, ply + 1, fours, child);
        }
        if (stopped_) return 0;
        pv.assign(1, s.opFive);
        pv.insert(pv.end(), child.begin(), child.end());
        return score;
    }

    const std::uint64_t key = b.Hash();
    int ttMove = -1;
    int ttScore = 0;
    if (table_.Probe(key, 0, alpha, beta, ply, ttMove, ttScore)) {
        if (ttMove >= 0) pv = {ttMove};
        return ttScore;
    }
    const int alphaIn = alpha;
    int best = Evaluate(s);
    int bestMove = -1;
    if (best >= beta || fours >= knobs::kQuiesceFours) return best;
    if (best > alpha) alpha = best;

    // Fours that also make a three first, then by the ordering score; the table's move before
    // them all.
    const auto order = [&](int p) {
        return (b.ThreatAt(p, me) == Threat::FourThree ? knobs::kFourThreeFirst : 0) +
               OrderScore(b, p, me);
    };
    std::stable_sort(moves.begin(), moves.end(), [&](int a, int c) { return order(a) > order(c); });
    if (ttMove >= 0) {
        const auto it = std::find(moves.begin(), moves.end(), ttMove);
        if (it != moves.end()) std::rotate(moves.begin(), it, it + 1);
    }
    for (const int m : moves) {
        int score;
        {
            const MoveGuard played(b, m);
            score = -Quiesce(-beta, -alpha, ply + 1, fours + 1, child);
        }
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
    table_.Store(key, 0, best, bestMove, alphaIn, beta, ply);
    return best;
}

}  // namespace stonemark
