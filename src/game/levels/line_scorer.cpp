#include "game/levels/line_scorer.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <stdexcept>
#include <string>

#include "game/levels/patterns.h"
#include "game/rules/types.h"

namespace stonemark {

namespace {

constexpr std::uint64_t LowBits(int n) {
    return n >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1;
}

std::atomic<std::uint64_t> lastCompileId{0};

// The cells strictly between a and b.
constexpr std::uint64_t Between(int a, int b) {
    return LowBits(b) & ~LowBits(a + 1);
}

// Calls `cut(first, last)` for each group of the `stones` mask, in order: stones closer than
// `apart` belong to one group, unless a cell of `walls` lies between them.
template <class Cut>
void ForEachGroup(std::uint64_t stones, std::uint64_t walls, int apart, Cut&& cut) {
    while (stones != 0) {
        const int first = std::countr_zero(stones);
        int last = first;
        stones &= stones - 1;
        while (stones != 0 && std::countr_zero(stones) - last - 1 < apart &&
               (walls & Between(last, std::countr_zero(stones))) == 0) {
            last = std::countr_zero(stones);
            stones &= stones - 1;
        }
        cut(first, last);
    }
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
        auto& signatures = signatures_[column];
        signatures.clear();
        fewestStones_[column] = BitText::MaxLength;
        Reach& reach = reach_[column];
        reach = Reach{true, 0, 0, 0};
        ownOnly_[column] = true;
        shortest_[column] = BitText::MaxLength + 1;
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
            shortest_[column] = std::min(shortest_[column], p.pattern.length);
            if (text.find_first_not_of(std::string{own, ' '}) != std::string::npos) {
                ownOnly_[column] = false;
            }
            const auto first = text.find(own);
            if (first == std::string::npos) {
                reach.groups = false;
                continue;
            }
            const auto last = text.rfind(own);
            std::uint64_t shape = 0;
            for (std::size_t i = first; i <= last; ++i) {
                if (text[i] == own) shape |= std::uint64_t{1} << (i - first);
            }
            auto known = std::find(signatures.begin(), signatures.end(), shape);
            if (known == signatures.end() && signatures.size() < kMaxSignatures) {
                known = signatures.insert(known, shape);
            }
            if (known != signatures.end()) {
                compiled.back().signature = static_cast<int>(known - signatures.begin());
                compiled.back().firstOwn = static_cast<int>(first);
            }
            reach.before = std::max(reach.before, static_cast<int>(first));
            reach.after = std::max(reach.after, static_cast<int>(text.size() - 1 - last));
            int gap = 0;
            for (std::size_t i = first; i <= last; ++i) {
                gap = text[i] == own ? 0 : gap + 1;
                reach.between = std::max(reach.between, gap);
            }
        }
    }
    for (int column = 0; column < 2; ++column) {
        auto& compiled = lists_[column];
        // Shapes with fewer stones first: a group is only looked at for those it can hold.
        auto& signatures = signatures_[column];
        std::vector<std::uint64_t> sorted = signatures;
        std::stable_sort(sorted.begin(), sorted.end(), [](std::uint64_t a, std::uint64_t b) {
            return std::popcount(a) < std::popcount(b);
        });
        for (CompiledPattern& p : compiled) {
            if (p.signature < 0) continue;
            p.signature = static_cast<int>(
                std::find(sorted.begin(), sorted.end(), signatures[p.signature]) - sorted.begin());
        }
        signatures = sorted;
        indexed_[column] = compiled.size() <= 64;
        patternsOf_[column].assign(signatures_[column].size(), 0);
        alwaysTried_[column] = 0;
        for (std::size_t i = 0; i < compiled.size() && indexed_[column]; ++i) {
            const CompiledPattern& p = compiled[i];
            if (!p.pattern.matchable) continue;
            if (p.signature >= 0) {
                patternsOf_[column][p.signature] |= std::uint64_t{1} << i;
            } else {
                alwaysTried_[column] |= std::uint64_t{1} << i;
            }
        }
    }
    memo_.assign(kMemoSlots, MemoSlot{});
    id_ = ++lastCompileId;
}

// Built twice, and chosen once when the program loads: with the processor's bit count
// instruction where it has one, and for any x86-64 processor.
STONEMARK_WITH_POPCNT
std::int32_t LineScorer::ScoreUncached(BitText line, Stone side) const {
    const int column = PatternColumn(side);
    const int own = side == Black ? BlackSymbol : WhiteSymbol;
    int stones = CountBits(line.masks[own]);
    if (stones < fewestStones_[column]) return 0;
    const std::vector<CompiledPattern>& patterns = lists_[column];

    // Only patterns whose shape of own stones stands somewhere can match.  Using up stones
    // only takes shapes away, so the patterns found here stay a superset of those that match.
    std::uint64_t candidates = ~std::uint64_t{0};
    if (indexed_[column]) {
        candidates = alwaysTried_[column] & LowBits(static_cast<int>(patterns.size()));
        const std::vector<std::uint64_t>& signatures = signatures_[column];
        const std::uint64_t mine = line.masks[own];
        for (std::size_t i = 0; i < signatures.size(); ++i) {
            if (std::popcount(signatures[i]) > stones) break;
            std::uint64_t at = mine;
            for (std::uint64_t rest = signatures[i] & (signatures[i] - 1); rest != 0 && at != 0;
                 rest &= rest - 1)
                at &= mine >> std::countr_zero(rest);
            if (at != 0) candidates |= patternsOf_[column][i];
        }
    }

    std::int32_t total = 0;
    for (std::size_t i = 0; i < patterns.size(); ++i) {
        if (indexed_[column]) {
            candidates &= ~LowBits(static_cast<int>(i));
            if (candidates == 0) break;
            i = static_cast<std::size_t>(std::countr_zero(candidates));
        }
        const CompiledPattern& p = patterns[i];
        if (p.ownStones > stones) continue;
        // Using up a match only takes cells away, so the pattern's later matches are the
        // starts found now whose cells the match did not use up: those at or beyond its end.
        const int length = p.pattern.length;
        for (std::uint64_t starts = MatchStarts(line, p.pattern); starts != 0;) {
            total += p.score;
            const int g = std::countr_zero(starts);
            const std::uint64_t inner = LowBits(length - 2) << (g + 1);
            stones -= CountBits(line.masks[own] & inner);
            line.Block(inner);
            starts &= ~LowBits(g + length - 1);
        }
        if (stones < fewestStones_[column]) break;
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
    const std::uint64_t hash = (key * 0x9E3779B97F4A7C15ull) >> (64 - kMemoBits);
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

    // Stones closer than this belong to one group, unless a cell no match can cross lies
    // between them.
    const int apart = std::max(reach.between, reach.before + reach.after) + 1;
    const int own = side == Black ? BlackSymbol : WhiteSymbol;
    std::int32_t total = 0;
    ForEachGroup(line.masks[own], Walls(line, column), apart,
                 [&](int first, int last) { total += ScoreCut(line, side, first, last); });
    return total;
}

std::uint64_t LineScorer::Walls(const BitText& line, int column) const {
    if (!ownOnly_[column]) return 0;
    const int own = column == PatternColumn(Black) ? BlackSymbol : WhiteSymbol;
    return ~(line.masks[own] | line.masks[EmptySymbol]);
}

std::int32_t LineScorer::ScoreCut(const BitText& line, Stone side, int first, int last) const {
    const int column = PatternColumn(side);
    const Reach& reach = reach_[column];
    int from = std::max(0, first - reach.before);
    int to = std::min(line.length - 1, last + reach.after);
    if (ownOnly_[column]) {
        // No match reaches past a wall: stop at the nearest.
        const std::uint64_t other = Walls(line, column);
        const std::uint64_t left = other & LowBits(first);
        if (left != 0) from = std::max(from, 64 - std::countl_zero(left));
        const std::uint64_t right = other & ~LowBits(last + 1);
        if (right != 0) to = std::min(to, std::countr_zero(right) - 1);
        if (to - from + 1 < shortest_[column]) return 0;
    }
    return ScoreGroup(Cut(line, from, to), side);
}

void LineScorer::ScoreTrials(const BitText& line, Stone side, std::int32_t* out) const {
    const int own = side == Black ? BlackSymbol : WhiteSymbol;
    const std::uint64_t ownBit = std::uint64_t{1} << own;
    // The line as the evaluation sees it, edge characters included: cell i is position i + 1.
    BitText t;
    t.length = line.length + 2;
    for (int c = 0; c < 3; ++c)
        t.masks[c] = line.masks[c] << 1;
    t.masks[own == BlackSymbol ? WhiteSymbol : BlackSymbol] |= 1 | std::uint64_t{1}
                                                                       << (t.length - 1);
    if (t.length > BitText::MaxLength) throw std::length_error("line text too long to score");

    const auto withTrial = [&](int position) {
        BitText u = t;
        const std::uint64_t bit = std::uint64_t{1} << position;
        for (int c = 0; c < 3; ++c)
            u.masks[c] = (u.masks[c] & ~bit) | (ownBit >> c & 1 ? bit : 0);
        return u;
    };
    const std::uint64_t empties = line.masks[EmptySymbol] & LowBits(line.length);
    for (int i = 0; i < line.length; ++i)
        out[i] = 0;

    const int column = PatternColumn(side);
    const Reach& reach = reach_[column];
    if (!reach.groups) {
        for (std::uint64_t e = empties; e != 0; e &= e - 1) {
            const int i = std::countr_zero(e);
            out[i] = ScoreGroup(withTrial(i + 1), side);
        }
        return;
    }

    // The groups of the line as it stands, exactly as Score cuts them.
    struct Group {
        int first, last;
        std::int32_t score;
    };
    std::array<Group, BitText::MaxLength> groups;
    int count = 0;
    std::int32_t base = 0;
    const int apart = std::max(reach.between, reach.before + reach.after) + 1;
    const std::uint64_t walls = Walls(t, column);
    ForEachGroup(t.masks[own], walls, apart, [&](int first, int last) {
        const std::int32_t score = ScoreCut(t, side, first, last);
        groups[count++] = {first, last, score};
        base += score;
    });

    // A trial stone joins the group whose span holds it, or the nearest group on either side
    // that lies closer than `apart` with no wall between; every other group scores as before.
    const bool loneScoresNothing = fewestStones_[column] >= 2;
    // Between two walls closer than the shortest pattern nothing can ever match: a trial stone
    // there changes no score.
    std::uint64_t tried = empties;
    if (ownOnly_[column]) {
        const std::uint64_t inLine = walls & LowBits(t.length);  // the edges are walls too
        int left = std::countr_zero(inLine);
        for (std::uint64_t w = inLine & (inLine - 1); w != 0; w &= w - 1) {
            const int right = std::countr_zero(w);
            if (right - left - 1 < shortest_[column]) {
                const std::uint64_t cells = Between(left, right) >> 1;  // as cells of `line`
                for (std::uint64_t e = tried & cells; e != 0; e &= e - 1)
                    out[std::countr_zero(e)] = base;
                tried &= ~cells;
            }
            left = right;
        }
    }
    int next = 0;  // the first group that starts after the trial stone
    for (std::uint64_t e = tried; e != 0; e &= e - 1) {
        const int j = std::countr_zero(e) + 1;
        while (next < count && groups[next].first < j)
            ++next;
        int lo = next;
        int hi = next - 1;
        int first = j;
        int last = j;
        if (next > 0 && groups[next - 1].last > j) {
            lo = hi = next - 1;
            first = groups[lo].first;
            last = groups[lo].last;
        } else {
            if (next > 0 && j - groups[next - 1].last - 1 < apart &&
                (walls & Between(groups[next - 1].last, j)) == 0) {
                lo = next - 1;
                first = groups[lo].first;
            }
            if (next < count && groups[next].first - j - 1 < apart &&
                (walls & Between(j, groups[next].first)) == 0) {
                hi = next;
                last = groups[hi].last;
            }
        }
        if (lo > hi && loneScoresNothing) {
            out[j - 1] = base;
            continue;
        }
        std::int32_t score = base;
        for (int g = lo; g <= hi; ++g)
            score -= groups[g].score;
        out[j - 1] = score + ScoreCut(withTrial(j), side, first, last);
    }
}

}  // namespace stonemark
