#include "game/master/transposition_table.h"

#include <algorithm>

#include "game/master/master_types.h"

namespace stonemark {

TranspositionTable::TranspositionTable(std::size_t bytes) {
    std::size_t entries = 1;
    while (entries * 2 * sizeof(Entry) <= bytes)
        entries *= 2;
    table_.resize(entries);
}

void TranspositionTable::Clear() {
    std::fill(table_.begin(), table_.end(), Entry{});
}

bool TranspositionTable::Probe(std::uint64_t key, int depth, int alpha, int beta, int ply,
                               int& move, int& score) const {
    const Entry& entry = Slot(key);
    if (entry.key != key) return false;
    move = entry.move;
    if (entry.depth < depth || ply == 0) return false;
    score = entry.score;
    if (IsWinScore(score)) score -= ply;
    if (IsLossScore(score)) score += ply;
    return entry.bound == kExact || (entry.bound == kLower && score >= beta) ||
           (entry.bound == kUpper && score <= alpha);
}

void TranspositionTable::Store(std::uint64_t key, int depth, int score, int move, int alphaIn,
                               int beta, int ply) {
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

}  // namespace stonemark
