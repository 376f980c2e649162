// The international renju rule (Settings.Rule 3): Black wins only with exactly five, and may
// not make an overline, a double four or a double three; White wins with five or more and has
// no forbidden points.  The words are the international rules' own:
//
//   four           four stones of a line to which one more stone makes exactly five;
//   straight four  four stones in a row to which either of two stones makes exactly five;
//   three          three stones of a line to which one more stone, itself not forbidden and
//                  making no five, makes a straight four;
//   double four    one stone that makes two fours or more, on one line or on several;
//   double three   one stone that makes two threes or more.
//
// A stone that makes exactly five wins whatever else it makes.  Whether a stone makes a three
// can hang on whether the stone that would make its straight four is itself forbidden, which
// is the same question one stone further on: JudgeRenju asks it as far as it goes.
//
// The test is built once, here, over any board that can say what a black stone makes on each
// of its four lines (a `RenjuLines` board below): the rules' own grid (JudgeRenjuAt) and the
// master's board, which reads the same line classes from a table.
#pragma once

#include <array>
#include <cstdint>

#include "game/rules/rule_board.h"

namespace stonemark {

inline constexpr std::int16_t RenjuRule = 3;

// What a black stone makes, as the international rule judges it.
enum class RenjuMove : std::uint8_t {
    Plain,        // neither a five nor forbidden
    Five,         // exactly five: Black wins
    Overline,     // forbidden
    DoubleFour,   // forbidden
    DoubleThree,  // forbidden
};

inline bool IsForbiddenMove(RenjuMove m) {
    return m >= RenjuMove::Overline;
}

// The eleven cells of one line around a black stone, the stone in the middle (index 5).
enum RenjuCell : std::uint8_t { RenjuFree = 0, RenjuOwn = 1, RenjuBlocked = 2 };  // White or edge
inline constexpr int RenjuReach = 5;
using RenjuCells = std::array<std::uint8_t, 2 * RenjuReach + 1>;

// What a black stone makes on one line, from those eleven cells: nothing further away can
// change it.  The low bits say what the line holds; bits 8 to 15 are the line's three points,
// the empty cells at offsets -4..-1 and 1..4 where one more black stone would make a straight
// four through the stone (and no five): the line is a three when one of them is not forbidden.
// A line with a four has no three points.
enum : std::uint16_t {
    RenjuLineOverline = 1,
    RenjuLineFive = 2,
    RenjuLineFour = 4,      // one four (a straight four is one four)
    RenjuLineTwoFours = 8,  // two fours on this one line
};
inline constexpr int RenjuThreeShift = 8;
// The bit of the three point at `offset` (-4..4, not 0) within the line class.
inline constexpr std::uint16_t RenjuThreeBit(int offset) {
    return static_cast<std::uint16_t>(
        1u << (RenjuThreeShift + (offset < 0 ? offset + 4 : offset + 3)));
}
// The offset of three point number i (0..7), the inverse of RenjuThreeBit.
inline constexpr int RenjuThreeOffset(int i) {
    return i < 4 ? i - 4 : i - 3;
}

std::uint16_t RenjuLineClass(const RenjuCells& cells);

// The verdict the four line classes give without looking further: Five, Overline, DoubleFour,
// Plain, or DoubleThree where two lines or more have three points (a candidate only: whether
// each is a three is JudgeRenju's question).
inline RenjuMove RenjuByLines(const std::array<std::uint16_t, 4>& lines) {
    const std::uint16_t any = lines[0] | lines[1] | lines[2] | lines[3];
    if (any == 0) return RenjuMove::Plain;
    if (any & RenjuLineFive) return RenjuMove::Five;
    if (any & RenjuLineOverline) return RenjuMove::Overline;
    int fours = 0;
    int threes = 0;
    for (const std::uint16_t line : lines) {
        fours += (line & RenjuLineTwoFours) ? 2 : (line & RenjuLineFour) ? 1 : 0;
        threes += (line >> RenjuThreeShift) != 0 ? 1 : 0;
    }
    if (fours >= 2) return RenjuMove::DoubleFour;
    return threes >= 2 ? RenjuMove::DoubleThree : RenjuMove::Plain;
}

// Judges a black stone at point p of a board that offers, for its own kind of point P:
//   std::array<std::uint16_t, 4> Lines(P p)  the four line classes of a black stone at p,
//                                           directions as in board_lines.h;
//   P Along(P p, int d, int k)               the point k steps from p along direction d;
//   void Lay(P q) / void Lift(P q)           puts a black stone on the empty q, takes it off.
// The board holds p's stone, or reads it as standing there.  Every stone laid is lifted again.
template <class Board, class P>
RenjuMove JudgeRenju(Board& board, P p) {
    const std::array<std::uint16_t, 4> lines = board.Lines(p);
    const RenjuMove first = RenjuByLines(lines);
    if (first != RenjuMove::DoubleThree) return first;
    int left = 0;
    for (const std::uint16_t line : lines)
        left += (line >> RenjuThreeShift) != 0 ? 1 : 0;
    int threes = 0;
    for (int d = 0; d < 4; ++d) {
        const unsigned points = lines[d] >> RenjuThreeShift;
        if (points == 0) continue;
        --left;
        for (int i = 0; i < 8; ++i) {
            if (!(points >> i & 1u)) continue;
            const P q = board.Along(p, d, RenjuThreeOffset(i));
            board.Lay(q);
            const RenjuMove made = JudgeRenju(board, q);
            board.Lift(q);
            if (made == RenjuMove::Plain) {
                ++threes;
                break;
            }
        }
        if (threes >= 2) return RenjuMove::DoubleThree;
        if (threes + left < 2) return RenjuMove::Plain;
    }
    return RenjuMove::Plain;
}

// A black stone on (x, y) of the board, standing there or not, under the international rule
// (whatever rule the board names).
RenjuMove JudgeRenjuAt(const RuleBoard& b, int x, int y);

// Whether a rule has forbidden points for Black: the advanced and the international rule.
inline bool HasForbiddenPoints(std::int16_t rule) {
    return rule == 1 || rule == RenjuRule;
}

}  // namespace stonemark
