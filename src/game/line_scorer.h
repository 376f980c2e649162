// Scores board lines against the compiled pattern lists of one level.
//
// This is the evaluation's inner loop, done with bit masks: a pattern's leftmost match is the
// lowest bit of its match mask, and using up the stones inside a match is blocking those
// positions, which is what collapsing them into one "2" does to the text.
//
// A line is scored group by group.  Every pattern holds the side's own stones and spaces only,
// with at most a few spaces before, between and after its stones (three in the table).  So own
// stones further apart than that never share a match, and when they are far enough apart that
// the spaces their matches may cover cannot meet, no match of one group can use up a cell of
// another.  The score of the line is then the sum of its groups' scores, each group cut out
// with its margin.  Groups are memoised by content: from one point to the next, and from one
// search to the next, most of them are the same.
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
        int ownStones = 0;  // a line with fewer of the side's stones cannot hold the pattern
    };
    struct MemoSlot {
        std::uint64_t key = ~std::uint64_t{0};
        std::int32_t score = 0;
    };
    static constexpr std::size_t kMemoSlots = std::size_t{1} << 15;

    std::int32_t ScoreUncached(BitText line, Stone side) const;
    std::int32_t ScoreGroup(const BitText& group, Stone side) const;

    // How far a list's matches reach from their own stones.
    struct Reach {
        bool groups = false;  // false when a live pattern has no own stone: no grouping then
        int before = 0;       // the most spaces before a pattern's first own stone
        int between = 0;      // the most spaces between two of its own stones
        int after = 0;        // the most spaces after its last own stone
    };

    std::array<std::vector<CompiledPattern>, 2> lists_;  // by PatternColumn
    // The fewest own stones any live pattern of the list holds: a line with fewer scores 0.
    std::array<int, 2> fewestStones_{};
    std::array<Reach, 2> reach_{};
    mutable std::vector<MemoSlot> memo_;
};

}  // namespace stonemark
