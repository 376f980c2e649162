#include "line_scorer.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

#include "patterns.h"
#include "types.h"

namespace stonemark {

void LineScorer::Compile(const PatternLists& lists) {
    for (int column = 0; column < 2; ++column) {
        auto& compiled = lists_[column];
        compiled.clear();
        fewestStones_[column] = BitText::MaxLength;
        const char own =
            EvaluationAlphabet[column == PatternColumn(Black) ? BlackSymbol : WhiteSymbol];
        for (const auto& row : lists) {
            const PatternEntry& entry = row[column];
            if (entry.Text == "end") break;
            // The side's own stones are the rarest characters of a line, empty points the most
            // common.
            const std::array<int, 3> rare =
                column == PatternColumn(Black)
                    ? std::array<int, 3>{BlackSymbol, WhiteSymbol, EmptySymbol}
                    : std::array<int, 3>{WhiteSymbol, BlackSymbol, EmptySymbol};
            CompiledPattern p{EncodePattern(entry.Text, EvaluationAlphabet, rare), entry.Score};
            // Using up a match keeps its two end characters; a pattern shorter than three
            // would use nothing up and match forever, so such a text never matches.
            if (p.pattern.length < 3) p.pattern.matchable = false;
            if (p.pattern.matchable) {
                const int stones =
                    static_cast<int>(std::count(entry.Text.begin(), entry.Text.end(), own));
                fewestStones_[column] = std::min(fewestStones_[column], stones);
            }
            compiled.push_back(p);
        }
    }
    memo_.assign(kMemoSlots, MemoSlot{});
}

std::int32_t LineScorer::ScoreUncached(BitText line, Stone side) const {
    const int own = side == Black ? BlackSymbol : WhiteSymbol;
    if (std::popcount(line.masks[own]) < fewestStones_[PatternColumn(side)]) return 0;
    std::int32_t total = 0;
    for (const CompiledPattern& p : lists_[PatternColumn(side)]) {
        for (std::uint64_t starts = MatchStarts(line, p.pattern); starts != 0;
             starts = MatchStarts(line, p.pattern)) {
            total += p.score;
            const int g = std::countr_zero(starts);
            const std::uint64_t inner = ((std::uint64_t{1} << (p.pattern.length - 2)) - 1)
                                        << (g + 1);
            line.Block(inner);
        }
    }
    return total;
}

std::int32_t LineScorer::Score(const BitText& line, Stone side) const {
    if (line.length > BitText::MaxLength) throw std::length_error("line text too long to score");
    // Board lines (at most 22 cells) fit a key of both stone masks, the length and the side;
    // anything longer, or a text with blocked positions, is scored directly.
    const std::uint64_t occupied = line.masks[0] | line.masks[1] | line.masks[2];
    const std::uint64_t full =
        line.length == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << line.length) - 1;
    if (memo_.empty() || line.length > 22 || occupied != full) return ScoreUncached(line, side);

    const std::uint64_t key = line.masks[BlackSymbol] | (line.masks[WhiteSymbol] << 22) |
                              (std::uint64_t(line.length) << 44) |
                              (std::uint64_t(side == Black) << 50);
    const std::uint64_t hash = (key * 0x9E3779B97F4A7C15ull) >> 49;  // 15 bits
    MemoSlot& slot = memo_[hash];
    if (slot.key != key) {
        slot.key = key;
        slot.score = ScoreUncached(line, side);
    }
    return slot.score;
}

}  // namespace stonemark
