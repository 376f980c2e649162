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

}  // namespace stonemark
