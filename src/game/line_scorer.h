// Scores board lines against the compiled pattern lists of one level.
//
// This is the evaluation's inner loop, done with bit masks: a pattern's leftmost match is the
// lowest bit of its match mask, and using up the stones inside a match is blocking those
// positions, which is what collapsing them into one "2" does to the text.  Results are memoised
// by line content, since most lines of the board are the same from one search to the next.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "bit_text.h"
#include "types.h"

namespace stonemark {

struct PatternEntry;
using PatternLists = std::array<std::array<PatternEntry, 3>, 51>;

// The evaluation's alphabet: symbol 0 is a black stone ("1"), 1 a white stone ("0"), 2 empty.
inline constexpr Alphabet EvaluationAlphabet = {'1', '0', ' '};
inline constexpr int BlackSymbol = 0;
inline constexpr int WhiteSymbol = 1;
inline constexpr int EmptySymbol = 2;

class LineScorer {
  public:
    // Takes both lists of `lists` up to their "end" entries.
    void Compile(const PatternLists& lists);

    // Total score of `line` for `side`.  Lines longer than BitText::MaxLength are refused
    // with std::length_error; a board line is at most 22 characters.
    std::int32_t Score(const BitText& line, Stone side) const;

  private:
    struct CompiledPattern {
        BitPattern pattern;
        std::int32_t score = 0;
    };
    struct MemoSlot {
        std::uint64_t key = ~std::uint64_t{0};
        std::int32_t score = 0;
    };
    static constexpr std::size_t kMemoSlots = std::size_t{1} << 15;

    std::int32_t ScoreUncached(BitText line, Stone side) const;

    std::array<std::vector<CompiledPattern>, 2> lists_;  // by PatternColumn
    // The fewest own stones any live pattern of the list holds: a line with fewer scores 0.
    std::array<int, 2> fewestStones_{};
    mutable std::vector<MemoSlot> memo_;
};

}  // namespace stonemark
