#include "board_lines.h"

#include <algorithm>
#include <cstdlib>

#include "state.h"

namespace stonemark {

namespace {

int SymbolOf(Stone cell) {
    if (cell == Black) return 0;
    if (cell == White) return 1;
    return 2;
}

constexpr std::uint64_t Bit(int i) {
    return std::uint64_t{1} << i;
}

struct Walk {
    int index;   // which line of its direction
    int x0, y0;  // its first point
    int dx, dy;
    int length;
    int position;  // of (x, y) on it
};

Walk WalkThrough(int n, int d, int x, int y) {
    switch (d) {
        case 0:
            return {x, x, 0, 0, 1, n, y};
        case 1:
            return {y, 0, y, 1, 0, n, x};
        case 2: {
            const int m = std::min(x, y);
            return {x - y + n - 1, x - m, y - m, 1, 1, n - std::abs(x - y), m};
        }
        default: {
            const int s = std::min(x + y, n - 1);
            const int t = std::max(0, x + y - (n - 1));
            return {x + y, s, t, -1, 1, n - std::abs(x + y - (n - 1)), s - x};
        }
    }
}

BitText Read(const GameState& s, const Walk& w) {
    BitText t;
    t.length = w.length;
    for (int k = 0; k < w.length; ++k)
        t.Set(k, SymbolOf(s.Board[w.x0 + k * w.dx][w.y0 + k * w.dy]));
    return t;
}

}  // namespace

LineAt ReadLine(const GameState& s, int d, int x, int y) {
    const Walk w = WalkThrough(BoardSizeOf(s), d, x, y);
    return {Read(s, w), w.position};
}

LineAt WithStone(LineAt at, Stone side) {
    for (auto& m : at.line.masks)
        m &= ~Bit(at.position);
    at.line.Set(at.position, SymbolOf(side));
    return at;
}

BitText BorderedWith(const LineAt& at, Stone side) {
    const LineAt withStone = WithStone(at, side);
    BitText t;
    t.length = at.line.length + 2;
    for (int c = 0; c < 3; ++c)
        t.masks[c] = withStone.line.masks[c] << 1;
    const int border = SymbolOf(static_cast<Stone>(-side));
    t.Set(0, border);
    t.Set(t.length - 1, border);
    return t;
}

BitText Window(const BitText& line, int position, int r) {
    const int from = std::max(0, position - r);
    const int to = std::min(line.length - 1, position + r);
    BitText t;
    t.length = to - from + 1;
    const std::uint64_t keep = Bit(t.length) - 1;
    for (int c = 0; c < 3; ++c)
        t.masks[c] = (line.masks[c] >> from) & keep;
    return t;
}

BoardLines::BoardLines(const GameState& s) : n_(BoardSizeOf(s)) {
    for (int d = 0; d < Directions; ++d) {
        const int count = d < 2 ? n_ : 2 * n_ - 1;
        for (int i = 0; i < count; ++i) {
            // A point on line i of direction d: the first row and column meet every line, and
            // the last row meets the other diagonals the first row misses.
            int x = 0, y = 0;
            if (d == 0) {
                x = i;
            } else if (d == 1) {
                y = i;
            } else if (d == 2) {
                if (i < n_) {
                    y = n_ - 1 - i;
                } else {
                    x = i - (n_ - 1);
                }
            } else {
                x = i < n_ ? 0 : n_ - 1;
                y = i < n_ ? i : i - (n_ - 1);
            }
            const Walk w = WalkThrough(n_, d, x, y);
            lines_[d][w.index] = Read(s, w);
        }
    }
}

LineAt BoardLines::At(int d, int x, int y) const {
    const Walk w = WalkThrough(n_, d, x, y);
    return {lines_[d][w.index], w.position};
}

}  // namespace stonemark
