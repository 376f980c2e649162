#include "board_lines.h"

#include "state.h"

namespace stonemark {

namespace {

BitText Read(const GameState& s, const Walk& w) {
    BitText t;
    t.length = w.length;
    for (int k = 0; k < w.length; ++k) {
        t.Set(k, SymbolOf(s.Board[w.x0 + k * w.dx][w.y0 + k * w.dy]));
    }
    return t;
}

}  // namespace

LineAt ReadLine(const GameState& s, int d, int x, int y) {
    const Walk w = WalkThrough(BoardSizeOf(s), d, x, y);
    return {Read(s, w), w.position};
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

}  // namespace stonemark
