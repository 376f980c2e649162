#include "game/rules/board_lines.h"

namespace stonemark {

namespace {

BitText Read(const RuleBoard& b, const Walk& w) {
    BitText t;
    t.length = w.length;
    for (int k = 0; k < w.length; ++k) {
        t.Set(k, SymbolOf(b.At(w.x0 + k * w.dx, w.y0 + k * w.dy)));
    }
    return t;
}

}  // namespace

LineAt ReadLine(const RuleBoard& b, int d, int x, int y) {
    const Walk w = WalkThrough(b.Size, d, x, y);
    return {Read(b, w), w.position};
}

}  // namespace stonemark
