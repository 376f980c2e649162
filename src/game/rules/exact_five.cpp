#include "game/rules/exact_five.h"

#include "game/rules/board_lines.h"

namespace stonemark {

namespace {

constexpr int kOverline = 6;

}  // namespace

std::uint64_t OverlineCells(const BitText& line, Stone side) {
    const std::uint64_t own = line.masks[SymbolOf(side)];
    const std::uint64_t empty = line.masks[SymbolOf(Empty)];
    const int n = line.length;
    // The own stones just before and just after every cell.
    int before[BitText::MaxLength + 1] = {};
    int after[BitText::MaxLength + 1] = {};
    for (int i = 1; i < n; ++i)
        before[i] = (own >> (i - 1) & 1) ? before[i - 1] + 1 : 0;
    for (int i = n - 2; i >= 0; --i)
        after[i] = (own >> (i + 1) & 1) ? after[i + 1] + 1 : 0;
    std::uint64_t cells = 0;
    for (int i = 0; i < n; ++i) {
        const std::uint64_t bit = std::uint64_t{1} << i;
        if (!((own | empty) & bit)) continue;
        if (before[i] + 1 + after[i] >= kOverline) cells |= bit;
    }
    return cells;
}

BitText WithoutOverlines(const BitText& line, Stone side) {
    const std::uint64_t cells = OverlineCells(line, side);
    if (cells == 0) return line;
    BitText t = line;
    t.Block(cells);
    t.masks[SymbolOf(Opposite(side))] |= cells;
    return t;
}

bool MayOverline(const BitText& line, Stone side) {
    const std::uint64_t own = line.masks[SymbolOf(side)];
    const std::uint64_t other = line.masks[SymbolOf(Opposite(side))];
    // An overline cell after one more stone needs six cells in a row, free of the opponent,
    // that already hold four of the side's stones.
    for (int start = 0; start + kOverline <= line.length; ++start) {
        const std::uint64_t window = std::uint64_t{0x3F} << start;
        if (!(other & window) && CountBits(own & window) >= 4) return true;
    }
    return false;
}

BitText ExactTrial(const BitText& line, int position, Stone side) {
    const std::uint64_t bit = std::uint64_t{1} << position;
    if (OverlineCells(line, side) & bit) {
        // The stone would make an overline: the cell is already written as an opponent's.
        return WithoutOverlines(line, side);
    }
    BitText t = line;
    t.Block(bit);
    t.masks[SymbolOf(side)] |= bit;
    return WithoutOverlines(t, side);
}

}  // namespace stonemark
