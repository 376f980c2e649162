// The board's lines as bit masks (black, white, empty; see bit_text.h).
//
// Every test of the engine looks at the four lines through a point: the evaluation at whole
// lines with the edge as an opponent stone, the rules at a short window around the point.
// Both read the same masks, so they share the way a line is found and cut here.  The small
// helpers are inline: the computer's search calls them thousands of times.
#pragma once

#include <array>
#include <cstdint>

#include "game/rules/bit_text.h"
#include "game/rules/rule_board.h"
#include "game/rules/types.h"

namespace stonemark {

// Directions: 0 the row, 1 the column, 2 the down-right diagonal, 3 the other diagonal.  The
// other diagonal runs up to the right, from its bottom-left end.
inline constexpr int Directions = 4;

// One board line, with the position of the point it was looked up for.
struct LineAt {
    BitText line;  // board points only, no edge characters
    int position = 0;
};

// How the line of direction d through (x, y) runs on a board of n lines.
struct Walk {
    int index;   // which line of its direction
    int x0, y0;  // its first point
    int dx, dy;  // the step from one point to the next
    int length;
    int position;  // of (x, y) on it
};

inline Walk WalkThrough(int n, int d, int x, int y) {
    const auto min = [](int a, int b) { return a < b ? a : b; };
    const auto abs = [](int a) { return a < 0 ? -a : a; };
    switch (d) {
        case 0:
            return {x, x, 0, 0, 1, n, y};
        case 1:
            return {y, 0, y, 1, 0, n, x};
        case 2: {
            const int m = min(x, y);
            return {x - y + n - 1, x - m, y - m, 1, 1, n - abs(x - y), m};
        }
        default: {
            const int s = min(x + y, n - 1);
            const int t = x + y - (n - 1) > 0 ? x + y - (n - 1) : 0;
            return {x + y, s, t, -1, 1, n - abs(x + y - (n - 1)), s - x};
        }
    }
}

// The symbol of a cell: 0 Black, 1 White, 2 empty.
inline int SymbolOf(Stone cell) {
    return cell == Black ? 0 : cell == White ? 1 : 2;
}

// Reads the line of direction d through (x, y) from the board.
LineAt ReadLine(const RuleBoard& b, int d, int x, int y);

// Lays `side` over the line's point, as a trial stone.
inline LineAt WithStone(LineAt at, Stone side) {
    const std::uint64_t bit = std::uint64_t{1} << at.position;
    for (auto& m : at.line.masks)
        m &= ~bit;
    at.line.masks[SymbolOf(side)] |= bit;
    return at;
}

// The line with a stone of `side` at its position, as the evaluation sees it: the edge written
// as an opponent stone at both ends.
inline BitText BorderedWith(const LineAt& at, Stone side) {
    const LineAt withStone = WithStone(at, side);
    BitText t;
    t.length = at.line.length + 2;
    for (int c = 0; c < 3; ++c)
        t.masks[c] = withStone.line.masks[c] << 1;
    t.masks[SymbolOf(static_cast<Stone>(-side))] |= 1 | std::uint64_t{1} << (t.length - 1);
    return t;
}

// A whole line as the evaluation sees it for `side`: the edge written as an opponent stone at
// both ends.
inline BitText Bordered(const BitText& line, Stone side) {
    BitText t;
    t.length = line.length + 2;
    for (int c = 0; c < 3; ++c)
        t.masks[c] = line.masks[c] << 1;
    t.masks[SymbolOf(static_cast<Stone>(-side))] |= 1 | std::uint64_t{1} << (t.length - 1);
    return t;
}

// The points within radius r of the position, cut at the edge.
inline BitText Window(const BitText& line, int position, int r) {
    const int from = position - r > 0 ? position - r : 0;
    const int to = position + r < line.length - 1 ? position + r : line.length - 1;
    BitText t;
    t.length = to - from + 1;
    const std::uint64_t keep = (std::uint64_t{1} << t.length) - 1;
    for (int c = 0; c < 3; ++c)
        t.masks[c] = (line.masks[c] >> from) & keep;
    return t;
}

}  // namespace stonemark
