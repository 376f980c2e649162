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
// another; nor can a match cross an opponent stone or the edge.  The score of the line is then
// the sum of its groups' scores, each group cut out with its margin and cut short at the
// nearest opponent stones.  Groups are memoised by content: from one point to the next, and
// from one search to the next, most of them are the same.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "game/rules/bit_text.h"
#include "game/rules/types.h"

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

    // For every empty cell i of a board line (no edge characters, at most MaxBoardSize cells),
    // out[i] = Score(BorderedWith({line, i}, side), side): the whole line's score with a
    // stone of `side` tried at i.  Cells that hold a stone get 0.  Only the group the trial
    // stone joins is scored again; the other groups keep their scores.
    void ScoreTrials(const BitText& line, Stone side, std::int32_t* out) const;

    // Differs after every Compile, and between any two scorers compiled separately: whatever
    // was computed from one compile's lists is only valid while Id() is the same.
    std::uint64_t Id() const { return id_; }

  private:
    struct CompiledPattern {
        BitPattern pattern;
        std::int32_t score = 0;
        int ownStones = 0;   // a line with fewer of the side's stones cannot hold the pattern
        int signature = -1;  // the shape of its own stones, in signatures_; -1 for none
        int firstOwn = 0;    // where its first own stone stands
    };
    // A shape of own stones as a mask, its first stone at bit 0.  Patterns that share one are
    // looked for only where that shape stands.
    static constexpr int kMaxSignatures = 32;
    struct MemoSlot {
        std::uint64_t key = ~std::uint64_t{0};
        std::int32_t score = 0;
    };
    static constexpr int kMemoBits = 13;
    static constexpr std::size_t kMemoSlots = std::size_t{1} << kMemoBits;

    std::int32_t ScoreUncached(BitText line, Stone side) const;
    std::int32_t ScoreGroup(const BitText& group, Stone side) const;
    // The cells no match of the list can cross: with ownOnly_, every cell that is neither an
    // own stone nor empty; otherwise none.  Groups never reach across a wall.
    std::uint64_t Walls(const BitText& line, int column) const;
    // The score of the group of own stones first..last of `line`, cut with its margins.
    std::int32_t ScoreCut(const BitText& line, Stone side, int first, int last) const;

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
    std::array<std::vector<std::uint64_t>, 2> signatures_;
    // Per signature, the patterns (by index, at most 64 in a list) with that shape; and the
    // patterns to try whatever the shapes, those with no signature and those past the 64th.
    std::array<std::vector<std::uint64_t>, 2> patternsOf_;
    std::array<std::uint64_t, 2> alwaysTried_{};
    std::array<bool, 2> indexed_{};  // false: a list of more than 64 patterns is tried in full
    // Whether every live pattern holds only the side's own stones and empty points: then no
    // match crosses an opponent stone, and a group can be cut at the nearest ones.
    std::array<bool, 2> ownOnly_{};
    std::array<int, 2> shortest_{};  // the shortest live pattern; a shorter stretch scores 0
    mutable std::vector<MemoSlot> memo_;
    std::uint64_t id_ = 0;  // 0: never compiled
};

}  // namespace stonemark
