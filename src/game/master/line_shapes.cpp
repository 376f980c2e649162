#include "game/master/line_shapes.h"

#include <array>

#include "game/rules/bit_text.h"
#include "game/rules/forbidden_class.h"
#include "game/rules/renju.h"

namespace stonemark {

namespace {

// A line of eleven cells seen by one colour, the stone under test in the middle.
enum View : std::uint8_t { Free = 0, Own = 1, Blocked = 2 };
using Cells = std::array<std::uint8_t, 2 * ShapeReach + 1>;
constexpr int kMid = ShapeReach;
constexpr int kLast = 2 * ShapeReach;

int RunThroughMiddle(const Cells& c) {
    int from = kMid;
    while (from > 0 && c[from - 1] == Own)
        --from;
    int to = kMid;
    while (to < kLast && c[to + 1] == Own)
        ++to;
    return to - from + 1;
}

bool IsFive(const Cells& c, FiveCount count) {
    const int run = RunThroughMiddle(c);
    return count == FiveCount::ExactlyFive ? run == 5 : run >= 5;
}

// How many free cells would complete a five through the middle stone.
int FivePoints(Cells& c, FiveCount count) {
    int points = 0;
    for (int e = 0; e <= kLast; ++e) {
        if (c[e] != Free) continue;
        c[e] = Own;
        points += IsFive(c, count) ? 1 : 0;
        c[e] = Free;
    }
    return points;
}

// Five, OpenFour, Four or None, from the five points alone.
Shape FourLevel(Cells& c, FiveCount count) {
    if (IsFive(c, count)) return Shape::Five;
    if (RunThroughMiddle(c) > 5) return Shape::None;  // an overline that wins nothing
    const int points = FivePoints(c, count);
    return points >= 2 ? Shape::OpenFour : points == 1 ? Shape::Four : Shape::None;
}

// The best shape one more stone of the same colour can reach, written one step down:
// OpenFour becomes OpenThree, Four becomes Three, and so on.
Shape OneStepDown(Cells& c, FiveCount count, Shape (*level)(Cells&, FiveCount)) {
    Shape best = Shape::None;
    for (int e = 0; e <= kLast; ++e) {
        if (c[e] != Free) continue;
        c[e] = Own;
        const Shape reached = level(c, count);
        c[e] = Free;
        if (reached > best) best = reached;
    }
    switch (best) {
        case Shape::OpenFour:
            return Shape::OpenThree;
        case Shape::Four:
            return Shape::Three;
        case Shape::OpenThree:
            return Shape::OpenTwo;
        case Shape::Three:
            return Shape::Two;
        default:
            return Shape::None;
    }
}

Shape ThreeLevel(Cells& c, FiveCount count) {
    const Shape four = FourLevel(c, count);
    if (four != Shape::None || RunThroughMiddle(c) > 5) return four;
    return OneStepDown(c, count, FourLevel);
}

bool RoomForFive(const Cells& c) {
    for (int start = kMid - 4; start <= kMid; ++start) {
        bool room = true;
        for (int k = start; k < start + 5; ++k)
            room = room && c[k] != Blocked;
        if (room) return true;
    }
    return false;
}

Shape Classify(Cells c, FiveCount count) {
    const Shape three = ThreeLevel(c, count);
    if (three != Shape::None || RunThroughMiddle(c) > 5) return three;
    const Shape two = OneStepDown(c, count, ThreeLevel);
    if (two != Shape::None) return two;
    return RoomForFive(c) ? Shape::One : Shape::None;
}

// The eleven cells of a key as `colour` sees them.  Past the first blocked cell on each side
// nothing matters to a five through the middle, so those cells are blocked too: this keeps
// the number of different views small (63 per side).
Cells ViewOf(std::uint32_t key, int colour) {
    Cells c{};
    c[kMid] = Own;
    const std::uint32_t own = colour == 0 ? CodeBlack : CodeWhite;
    for (const int step : {-1, 1}) {
        bool blocked = false;
        for (int k = step; k >= -ShapeReach && k <= ShapeReach; k += step) {
            const std::uint32_t code = (key >> ShiftOf(k)) & 3u;
            blocked = blocked || (code != CodeEmpty && code != own);
            c[kMid + k] = blocked ? Blocked : code == own ? Own : Free;
        }
    }
    return c;
}

// A view's index among the 63 x 63 views: on each side, how far the free-or-own cells reach
// and which of them are own.
int ViewIndex(const Cells& c) {
    int index = 0;
    for (const int step : {-1, 1}) {
        int side = 1;  // a leading 1 marks the length
        for (int k = step; k >= -ShapeReach && k <= ShapeReach && c[kMid + k] != Blocked; k += step)
            side = side * 2 + (c[kMid + k] == Own ? 1 : 0);
        index = index * 64 + side;
    }
    return index;
}

// Whether a key can stand on a board: past the edge on one side, every cell is off the board.
bool CanStand(std::uint32_t key) {
    for (const int step : {-1, 1}) {
        bool edge = false;
        for (int k = step; k >= -ShapeReach && k <= ShapeReach; k += step) {
            const bool here = ((key >> ShiftOf(k)) & 3u) == CodeEdge;
            if (edge && !here) return false;
            edge = here;
        }
    }
    return true;
}

}  // namespace

LineShapes::LineShapes() {
    for (const FiveCount count : {FiveCount::FiveOrMore, FiveCount::ExactlyFive}) {
        std::vector<std::int16_t> memo(64 * 64, -1);
        for (int colour = 0; colour < 2; ++colour) {
            auto& table = shapes_[Table(count, colour)];
            table.resize(KeyCount);
            for (std::uint32_t key = 0; key < KeyCount; ++key) {
                if (!CanStand(key)) continue;
                const Cells view = ViewOf(key, colour);
                std::int16_t& known = memo[ViewIndex(view)];
                if (known < 0) known = static_cast<std::int16_t>(Classify(view, count));
                table[key] = static_cast<std::uint8_t>(known);
            }
        }
    }

    // The game's own class of a black stone, from the same eleven cells; the board's edge
    // stands in the line like a white stone, which no rule shape can cover either.
    classes_.resize(KeyCount);
    for (std::uint32_t key = 0; key < KeyCount; ++key) {
        if (!CanStand(key)) continue;
        BitText line;
        line.length = 2 * ShapeReach + 1;
        line.Set(kMid, 2);
        int black = 0;
        for (int k = -ShapeReach; k <= ShapeReach; ++k) {
            if (k == 0) continue;
            const std::uint32_t code = (key >> ShiftOf(k)) & 3u;
            line.Set(kMid + k, code == CodeBlack ? 0 : code == CodeEmpty ? 2 : 1);
            black += code == CodeBlack ? 1 : 0;
        }
        if (black < 2) continue;  // no shape of the rule holds fewer than three black stones
        std::array<std::uint8_t, 2 * ShapeReach + 1> out{};
        ClassifyBlackTrials(line, out.data());
        classes_[key] = out[kMid];
    }

    // The international rule's class of a black stone: Black's own view of the eleven cells
    // (white stones and the edge blocked alike) is the rule's.
    static_assert(int{Free} == int{RenjuFree} && int{Own} == int{RenjuOwn} &&
                  int{Blocked} == int{RenjuBlocked});
    renju_.resize(KeyCount);
    std::vector<std::int32_t> memo(64 * 64, -1);
    for (std::uint32_t key = 0; key < KeyCount; ++key) {
        if (!CanStand(key)) continue;
        const Cells view = ViewOf(key, 0);
        std::int32_t& known = memo[ViewIndex(view)];
        if (known < 0) known = RenjuLineClass(view);
        renju_[key] = static_cast<std::uint16_t>(known);
    }
}

const LineShapes& LineShapes::Get() {
    static const LineShapes shapes;
    return shapes;
}

}  // namespace stonemark
