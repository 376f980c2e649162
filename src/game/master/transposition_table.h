// The master's table of searched positions, keyed by the board's Zobrist key: one entry a slot,
// replaced unless the slot holds the same position searched deeper.  Win and loss scores are
// kept as distances from the position, not from the root.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace stonemark {

class TranspositionTable {
  public:
    // The largest power of two of entries that fits in half of `bytes` or more.
    explicit TranspositionTable(std::size_t bytes);

    // Forgets every position.
    void Clear();

    // Looks `key` up: `move` gets the stored best move when the position is there; returns
    // true, with `score`, when the entry settles the node (deep enough, its bound on the right
    // side of the window).  Never settles the root (`ply` 0).
    bool Probe(std::uint64_t key, int depth, int alpha, int beta, int ply, int& move,
               int& score) const;
    // Keeps the result of a search of `key`: its bound by the window it was searched in.
    void Store(std::uint64_t key, int depth, int score, int move, int alphaIn, int beta, int ply);

  private:
    struct Entry {
        std::uint64_t key = 0;
        std::int32_t score = 0;
        std::int16_t move = -1;
        std::int8_t depth = -1;
        std::uint8_t bound = 0;
    };
    static constexpr std::uint8_t kExact = 1;
    static constexpr std::uint8_t kLower = 2;
    static constexpr std::uint8_t kUpper = 3;

    Entry& Slot(std::uint64_t key) { return table_[key & (table_.size() - 1)]; }
    const Entry& Slot(std::uint64_t key) const { return table_[key & (table_.size() - 1)]; }

    std::vector<Entry> table_;
};

}  // namespace stonemark
