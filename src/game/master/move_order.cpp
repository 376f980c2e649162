#include "game/master/move_order.h"

#include <algorithm>
#include <limits>

#include "game/master/threat_solver.h"

namespace stonemark {

namespace {

std::uint64_t Mix(std::uint64_t x) {
    x ^= x >> 33;
    x *= 0xFF51AFD7ED558CCDull;
    x ^= x >> 33;
    x *= 0xC4CEB9FE1A85EC53ull;
    return x ^ (x >> 33);
}

}  // namespace

void MoveOrder::Reset(const ThreatBoard& board, std::uint64_t seed) {
    const std::size_t cells = board.Points().back() + 1;
    rootNoise_.assign(cells, 0);
    for (int colour = 0; colour < 2; ++colour) {
        history_[colour].assign(cells, 0);
        counters_[colour].assign(cells, -1);
    }
    for (auto& k : killers_)
        k = {-1, -1};
    for (const int p : board.Points())
        rootNoise_[p] =
            static_cast<std::int32_t>(Mix(seed * 0x9E3779B97F4A7C15ull + p) % knobs::kRootNoise);
}

// Otherwise every point near the stones, ordered by what it builds and takes, then by the
// search's memory: the killers of this ply, the answer that last refuted the opponent's move,
// and how often a point cut the search off.
void MoveOrder::Moves(const ThreatBoard& b, int ply, std::vector<int>& out, int& forced,
                      std::vector<int>* keys) {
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
        key += history_[colour][p] * knobs::kHistoryWorth / knobs::kHistoryCap;
        if (p == killers_[ply][0]) key += knobs::kKillerWorth;
        if (p == killers_[ply][1]) key += knobs::kKillerWorth / 2;
        if (p == counter) key += knobs::kKillerWorth / 2;
        keys_[p] = key;
        if (keys) keys->push_back(key);
    }
    // With keys, the caller picks the points in order as it goes.
    if (keys) return;
    std::stable_sort(out.begin(), out.end(), [&](int a, int c) { return keys_[a] > keys_[c]; });
}

void MoveOrder::RecordCut(int ply, Stone me, int move, int depth, int previous) {
    if (killers_[ply][0] != move) {
        killers_[ply][1] = killers_[ply][0];
        killers_[ply][0] = move;
    }
    int& h = history_[ColourOf(me)][move];
    h = std::min(h + depth * depth, knobs::kHistoryCap);
    if (previous >= 0) counters_[ColourOf(me)][previous] = move;
}

void PutFirst(std::vector<int>& moves, std::vector<int>& keys, int first) {
    if (first < 0) return;
    const auto it = std::find(moves.begin(), moves.end(), first);
    if (it == moves.end()) return;
    if (!keys.empty()) {
        keys[it - moves.begin()] = std::numeric_limits<int>::max();
    } else {
        std::rotate(moves.begin(), it, it + 1);
    }
}

void PickNext(std::vector<int>& moves, std::vector<int>& keys, std::size_t i) {
    if (keys.empty()) return;
    std::size_t top = i;
    for (std::size_t j = i + 1; j < moves.size(); ++j) {
        if (keys[j] > keys[top]) top = j;
    }
    std::swap(moves[i], moves[top]);
    std::swap(keys[i], keys[top]);
}

}  // namespace stonemark
