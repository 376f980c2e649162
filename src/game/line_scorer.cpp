#include "line_scorer.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

#include "patterns.h"
#include "types.h"

namespace stonemark {

namespace {

constexpr std::uint64_t LowBits(int n) {
    return n >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1;
}

// The cells from..to of a line, as a text of their own.
BitText Cut(const BitText& line, int from, int to) {
    BitText t;
    t.length = to - from + 1;
    for (int c = 0; c < 3; ++c)
        t.masks[c] = (line.masks[c] >> from) & LowBits(t.length);
    return t;
}

}  // namespace

void LineScorer::Compile(const PatternLists& lists) {
    for (int column = 0; column < 2; ++column) {
        auto& compiled = lists_[column];
        compiled.clear();
        fewestStones_[column] = BitText::MaxLength;
        Reach& reach = reach_[column];
        reach = Reach{true, 0, 0, 0};
        const bool black = column == PatternColumn(Black);
        const char own = EvaluationAlphabet[black ? BlackSymbol : WhiteSymbol];
        // The side's own stones are the rarest characters of a line, empty points the commonest.
        const std::array<int, 3> rare =
            black ? std::array<int, 3>{BlackSymbol, WhiteSymbol, EmptySymbol}
                  : std::array<int, 3>{WhiteSymbol, BlackSymbol, EmptySymbol};
        for (const auto& row : lists) {
            const PatternEntry& entry = row[column];
            if (entry.Text == "end") break;
            const std::string& text = entry.Text;
            CompiledPattern p{EncodePattern(text, EvaluationAlphabet, rare), entry.Score};
            p.ownStones = static_cast<int>(std::count(text.begin(), text.end(), own));
            // Using up a match keeps its two end characters; a pattern shorter than three
            // would use nothing up and match forever, so such a text never matches.
            if (p.pattern.length < 3) p.pattern.matchable = false;
            compiled.push_back(p);
            if (!p.pattern.matchable) continue;

            fewestStones_[column] = std::min(fewestStones_[column], p.ownStones);
            const auto first = text.find(own);
            if (first == std::string::npos) {
                reach.groups = false;
                continue;
            }
            const auto last = text.rfind(own);
            reach.before = std::max(reach.before, static_cast<int>(first));
            reach.after = std::max(reach.after, static_cast<int>(text.size() - 1 - last));
            int gap = 0;
            for (std::size_t i = first; i <= last; ++i) {
                gap = text[i] == own ? 0 : gap + 1;
                reach.between = std::max(reach.between, gap);
            }
        }
    }
    memo_.assign(kMemoSlots, MemoSlot{});
}

std::int32_t LineScorer::ScoreUncached(BitText line, Stone side) const {
    const int own = side == Black ? BlackSymbol : WhiteSymbol;
    int stones = CountBits(line.masks[own]);
    if (stones < fewestStones_[PatternColumn(side)]) return 0;
    std::int32_t total = 0;
    for (const CompiledPattern& p : lists_[PatternColumn(side)]) {
        if (p.ownStones > stones) continue;
        for (std::uint64_t starts = MatchStarts(line, p.pattern); starts != 0;
             starts = MatchStarts(line, p.pattern)) {
            total += p.score;
            const int g = std::countr_zero(starts);
            const std::uint64_t inner = ((std::uint64_t{1} << (p.pattern.length - 2)) - 1)
                                        << (g + 1);
            line.Block(inner);
            stones = CountBits(line.masks[own]);
        }
    }
    return total;
}

std::int32_t LineScorer::ScoreGroup(const BitText& group, Stone side) const {
    // Board lines (at most 22 cells) fit a key of both stone masks, the length and the side;
    // anything longer, or a text with characters of no symbol, is scored directly.
    const std::uint64_t occupied = group.masks[0] | group.masks[1] | group.masks[2];
    if (memo_.empty() || group.length > 22 || occupied != LowBits(group.length)) {
        return ScoreUncached(group, side);
    }
    const std::uint64_t key = group.masks[BlackSymbol] | (group.masks[WhiteSymbol] << 22) |
                              (std::uint64_t(group.length) << 44) |
                              (std::uint64_t(side == Black) << 50);
    const std::uint64_t hash = (key * 0x9E3779B97F4A7C15ull) >> 49;  // 15 bits
    MemoSlot& slot = memo_[hash];
    if (slot.key != key) {
        slot.key = key;
        slot.score = ScoreUncached(group, side);
    }
    return slot.score;
}

std::int32_t LineScorer::Score(const BitText& line, Stone side) const {
    if (line.length > BitText::MaxLength) throw std::length_error("line text too long to score");
    const int column = PatternColumn(side);
    const Reach& reach = reach_[column];
    if (!reach.groups) return ScoreGroup(line, side);

    // Stones closer than this belong to one group.
    const int apart = std::max(reach.between, reach.before + reach.after) + 1;
    std::uint64_t stones = line.masks[side == Black ? BlackSymbol : WhiteSymbol];
    std::int32_t total = 0;
    while (stones != 0) {
        const int first = std::countr_zero(stones);
        int last = first;
        stones &= stones - 1;
        while (stones != 0 && std::countr_zero(stones) - last - 1 < apart) {
            last = std::countr_zero(stones);
            stones &= stones - 1;
        }
        const int from = std::max(0, first - reach.before);
        const int to = std::min(line.length - 1, last + reach.after);
        total += ScoreGroup(Cut(line, from, to), side);
    }
    return total;
}

}  // namespace stonemark
