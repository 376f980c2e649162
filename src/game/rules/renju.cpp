#include "game/rules/renju.h"

namespace stonemark {

namespace {

constexpr int kMid = RenjuReach;
constexpr int kLast = 2 * RenjuReach;

// The run of black stones through cell i: its first and last cell.
struct Run {
    int from;
    int to;
    int Length() const { return to - from + 1; }
};

Run RunThrough(const RenjuCells& c, int i) {
    Run r{i, i};
    while (r.from > 0 && c[r.from - 1] == RenjuOwn)
        --r.from;
    while (r.to < kLast && c[r.to + 1] == RenjuOwn)
        ++r.to;
    return r;
}

// Whether one more stone on the free cell e makes exactly five through the middle stone.
bool MakesFive(RenjuCells& c, int e) {
    c[e] = RenjuOwn;
    const bool five = RunThrough(c, kMid).Length() == 5;
    c[e] = RenjuFree;
    return five;
}

// Whether one more stone on the free cell e makes a straight four through the middle stone:
// four in a row, each end free, and a stone on either end exactly five.
bool MakesStraightFour(RenjuCells& c, int e) {
    c[e] = RenjuOwn;
    const Run r = RunThrough(c, kMid);
    bool straight = r.Length() == 4 && r.from > 0 && r.to < kLast && c[r.from - 1] == RenjuFree &&
                    c[r.to + 1] == RenjuFree;
    // A stone on an end makes five unless an own stone lies just past it.
    straight = straight && (r.from < 2 || c[r.from - 2] != RenjuOwn) &&
               (r.to > kLast - 2 || c[r.to + 2] != RenjuOwn);
    c[e] = RenjuFree;
    return straight;
}

// The board's grid as JudgeRenju reads it: a copy, so that stones can be laid on it.
class GridLines {
  public:
    GridLines(const RuleBoard& b) : cells_(*b.Cells), n_(b.Size) {}

    std::array<std::uint16_t, 4> Lines(Point p) const {
        std::array<std::uint16_t, 4> lines{};
        for (int d = 0; d < 4; ++d)
            lines[d] = LineOf(cells_, n_, p, d);
        return lines;
    }
    Point Along(Point p, int d, int k) const {
        return {static_cast<std::int16_t>(p.X + k * kSteps[d][0]),
                static_cast<std::int16_t>(p.Y + k * kSteps[d][1])};
    }
    void Lay(Point q) { cells_[q.X][q.Y] = Black; }
    void Lift(Point q) { cells_[q.X][q.Y] = Empty; }

    // The class of direction d for a black stone at p, whatever p holds.
    static std::uint16_t LineOf(const BoardGrid& grid, int n, Point p, int d) {
        RenjuCells c{};
        int own = 0;
        for (int k = -RenjuReach; k <= RenjuReach; ++k) {
            const int x = p.X + k * kSteps[d][0];
            const int y = p.Y + k * kSteps[d][1];
            std::uint8_t cell = RenjuBlocked;
            if (x >= 0 && y >= 0 && x < n && y < n) {
                const Stone s = grid[x][y];
                cell = s == Black ? RenjuOwn : s == Empty ? RenjuFree : RenjuBlocked;
            }
            c[kMid + k] = cell;
            own += k != 0 && cell == RenjuOwn ? 1 : 0;
        }
        c[kMid] = RenjuOwn;
        // A three needs two more black stones on the line, anything more three.
        if (own < 2) return 0;
        return RenjuLineClass(c);
    }

    static constexpr std::array<std::array<int, 2>, 4> kSteps = {{{0, 1}, {1, 0}, {1, 1}, {1, -1}}};

  private:
    BoardGrid cells_;
    int n_;
};

}  // namespace

std::uint16_t RenjuLineClass(const RenjuCells& cells) {
    RenjuCells c = cells;
    c[kMid] = RenjuOwn;
    const int run = RunThrough(c, kMid).Length();
    if (run >= 6) return RenjuLineOverline;
    if (run == 5) return RenjuLineFive;

    // Fours: the free cells where one more stone makes exactly five through this stone.  There
    // are at most two; two five apart are the ends of one straight four.
    int first = -1;
    int fives = 0;
    for (int e = kMid - 4; e <= kMid + 4; ++e) {
        if (c[e] != RenjuFree || !MakesFive(c, e)) continue;
        if (fives == 0) first = e;
        ++fives;
        if (fives == 2) return e - first == 5 ? RenjuLineFour : RenjuLineTwoFours;
    }
    if (fives == 1) return RenjuLineFour;

    std::uint16_t threes = 0;
    for (int e = kMid - 3; e <= kMid + 3; ++e) {
        if (e == kMid || c[e] != RenjuFree) continue;
        if (MakesStraightFour(c, e)) threes |= RenjuThreeBit(e - kMid);
    }
    return threes;
}

RenjuMove JudgeRenjuAt(const RuleBoard& b, int x, int y) {
    const Point p{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
    std::array<std::uint16_t, 4> lines{};
    for (int d = 0; d < 4; ++d)
        lines[d] = GridLines::LineOf(*b.Cells, b.Size, p, d);
    const RenjuMove first = RenjuByLines(lines);
    // Only a double three can need the stones further on, and only then a copy of the grid.
    if (first != RenjuMove::DoubleThree) return first;
    GridLines grid(b);
    grid.Lay(p);
    return JudgeRenju(grid, p);
}

}  // namespace stonemark
