#include "game/master/threat_solver.h"

#include <algorithm>

namespace stonemark {

namespace {

constexpr std::uint64_t kThreesSalt = 0xD1B54A32D192ED03ull;

// The attacker's threats, strongest first, and among equals the ones that also build most.
void OrderThreats(const ThreatBoard& board, Stone side, std::vector<int>& moves) {
    std::stable_sort(moves.begin(), moves.end(), [&](int a, int b) {
        const Threat ta = board.ThreatAt(a, side);
        const Threat tb = board.ThreatAt(b, side);
        if (ta != tb) return ta > tb;
        return board.ScoreAt(a, side) + board.ScoreAt(a, Opposite(side)) / 2 >
               board.ScoreAt(b, side) + board.ScoreAt(b, Opposite(side)) / 2;
    });
}

}  // namespace

void CollectThreats(const ThreatBoard& board, Stone side, Threat atLeast, std::vector<int>& out) {
    out.clear();
    board.ForEachNear([&](int p) {
        if (board.ThreatAt(p, side) >= atLeast) out.push_back(p);
    });
}

void ThreeDefences(const ThreatBoard& b, Stone attacker, std::vector<int>& out) {
    std::vector<int> threats;
    CollectThreats(b, attacker, Threat::OpenFour, threats);
    ThreeDefences(b, attacker, threats, out);
}

void ThreeDefences(const ThreatBoard& b, Stone attacker, const std::vector<int>& openFours,
                   std::vector<int>& out) {
    const Stone defender = Opposite(attacker);
    out.clear();
    const auto add = [&](int p) {
        if (b.Legal(p, defender) && std::find(out.begin(), out.end(), p) == out.end())
            out.push_back(p);
    };
    if (openFours.empty()) return;
    for (const int t : openFours) {
        add(t);
        for (int dir = 0; dir < 4; ++dir) {
            if (b.ShapeAt(t, attacker, dir) < Shape::Four) continue;
            for (int k = -4; k <= 4; ++k) {
                const int q = t + k * b.Step(dir);
                if (k != 0 && b.OnBoard(q) && b.IsEmpty(q) &&
                    b.ShapeAt(q, attacker, dir) >= Shape::Four)
                    add(q);
            }
        }
    }
    std::vector<int> fours;
    CollectThreats(b, defender, Threat::Four, fours);
    for (const int p : fours)
        add(p);
}

ThreatSolver::ThreatSolver(int tableBits) : table_(std::size_t{1} << tableBits) {}

std::optional<ThreatWin> ThreatSolver::Solve(ThreatBoard& board, ThreatKind kind, int depth,
                                             std::uint64_t nodes, const StopCheck* stop) {
    board_ = &board;
    kind_ = kind;
    budget_ = nodes;
    nodes_ = 0;
    stop_ = stop;
    stopped_ = false;
    // Deepening step by step finds the shortest win first and fills the table on the way.
    for (int d = 1; d <= depth && !stopped_; ++d) {
        ThreatWin win;
        if (Attack(d, &win.line)) return win;
    }
    return std::nullopt;
}

bool ThreatSolver::Count() {
    ++nodes_;
    if (budget_ != 0 && nodes_ > budget_) stopped_ = true;
    if (stop_ && (nodes_ & 1023) == 0 && (*stop_)()) stopped_ = true;
    return !stopped_;
}

ThreatSolver::Entry& ThreatSolver::Slot(std::uint64_t key) {
    return table_[key & (table_.size() - 1)];
}

ThreatSolver::Fives ThreatSolver::Scan(Stone side, Stone collected, Threat atLeast,
                                       std::vector<int>& out) const {
    const ThreatBoard& b = *board_;
    const Stone other = Opposite(side);
    Fives fives;
    out.clear();
    b.ForEachNear([&](int p) {
        if (fives.mine < 0 && b.ThreatAt(p, side) == Threat::Five) fives.mine = p;
        if (b.ThreatAt(p, other) == Threat::Five) {
            if (fives.theirCount < 2) fives.theirs[fives.theirCount] = p;
            ++fives.theirCount;
        }
        if (b.ThreatAt(p, collected) >= atLeast) out.push_back(p);
    });
    return fives;
}

bool ThreatSolver::Attack(int depth, std::vector<int>* line) {
    if (!Count()) return false;
    ThreatBoard& b = *board_;
    const Stone a = b.ToMove();
    std::vector<int> moves;

    const Fives fives =
        Scan(a, a, kind_ == ThreatKind::Fours ? Threat::Four : Threat::OpenThree, moves);
    if (fives.mine >= 0) {
        line->push_back(fives.mine);
        return true;
    }
    if (fives.theirCount >= 2) return false;
    if (fives.theirCount == 1) {
        // The opponent's four must be stopped first; the attack goes on only if stopping it
        // leaves the attacker a threat (Defend looks).
        const int block = fives.theirs[0];
        if (!b.Legal(block, a)) return false;
        b.Play(block);
        const std::size_t mark = line->size();
        line->push_back(block);
        const bool won = Defend(depth, line);
        b.Undo();
        if (!won) line->resize(mark);
        return won;
    }
    if (depth <= 0) return false;

    const std::uint64_t key = b.Hash() ^ (kind_ == ThreatKind::FoursAndThrees ? kThreesSalt : 0);
    Entry& entry = Slot(key);
    if (entry.key == key && entry.winMove < 0 && entry.failedDepth >= depth) return false;

    OrderThreats(b, a, moves);
    if (entry.key == key && entry.winMove >= 0) {
        const auto known = std::find(moves.begin(), moves.end(), int{entry.winMove});
        if (known != moves.end()) std::rotate(moves.begin(), known, known + 1);
    }
    for (const int m : moves) {
        b.Play(m);
        const std::size_t mark = line->size();
        line->push_back(m);
        const bool won = Defend(depth - 1, line);
        b.Undo();
        if (won) {
            Entry& slot = Slot(key);
            slot = {key, -1, static_cast<std::int16_t>(m)};
            return true;
        }
        line->resize(mark);
        if (stopped_) return false;
    }
    if (!stopped_) {
        Entry& slot = Slot(key);
        if (slot.key != key || slot.failedDepth < depth)
            slot = {key, static_cast<std::int16_t>(depth), -1};
    }
    return false;
}

bool ThreatSolver::Defend(int depth, std::vector<int>* line) {
    if (!Count()) return false;
    ThreatBoard& b = *board_;
    const Stone d = b.ToMove();
    const Stone a = Opposite(d);
    std::vector<int> threats;
    const Fives fives = Scan(d, a, Threat::OpenFour, threats);
    if (fives.mine >= 0) return false;
    if (fives.theirCount >= 2) {
        line->push_back(fives.theirs[0]);
        line->push_back(fives.theirs[1]);
        return true;
    }
    if (fives.theirCount == 1) {
        const int block = fives.theirs[0];
        if (!b.Legal(block, d)) {  // Black may not stop it there: any move, then the five
            line->push_back(-1);
            line->push_back(block);
            return true;
        }
        b.Play(block);
        const std::size_t mark = line->size();
        line->push_back(block);
        const bool won = Attack(depth, line);
        b.Undo();
        if (!won) line->resize(mark);
        return won;
    }
    if (kind_ == ThreatKind::Fours) return false;

    if (threats.empty()) return false;  // the attacker's last move threatened nothing
    std::vector<int> moves;
    ThreeDefences(b, a, threats, moves);

    // Every answer must lose; the line keeps the first one's refutation.
    bool first = true;
    for (const int m : moves) {
        b.Play(m);
        std::vector<int> reply{m};
        const bool won = Attack(depth, &reply);
        b.Undo();
        if (!won) return false;
        if (first) line->insert(line->end(), reply.begin(), reply.end());
        first = false;
    }
    if (moves.empty()) {
        // No answer stops it (every one is forbidden): the attack goes on whatever the
        // defender plays, as if the defender passed.
        line->push_back(-1);
        b.SetToMove(a);
        const bool won = Attack(depth, line);
        b.SetToMove(d);
        return won;
    }
    return true;
}

}  // namespace stonemark
