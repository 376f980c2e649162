// What one stone makes on one line: the master's threat vocabulary.
//
// A stone's shape on a line depends only on the five cells on each side of it.  Each cell is
// one of four codes (empty, black, white, off the board), two bits each, so the ten neighbours
// make a 20-bit key, and a table gives the shape for every key at once.  The table is built
// once from the plain definitions below, for both colours and both ways of counting a five:
//
//   Five        the stone completes five in a row (or more, where an overline counts).
//   OpenFour    afterwards two different points complete a five through the stone: the
//               opponent cannot stop both (a straight four, or two fours on one line).
//   Four        afterwards exactly one point completes a five.
//   OpenThree   one more stone can make an open four.
//   Three       one more stone can make a four.
//   OpenTwo     one more stone can make an open three.
//   Two         one more stone can make a three.
//   One         there is still room for a five through the stone.
//   None        there is no room for a five through the stone (or, where only an exact five
//               counts, the stone makes an overline).
//
// The forbidden-move class of a black stone (forbidden_class.h) depends on the same ten
// neighbours, and so does what the international rule sees of a black stone on one line
// (renju.h), so the table keeps both: the master's legality test for Black is then the game's
// own test, entry for entry.
#pragma once

#include <cstdint>
#include <vector>

namespace stonemark {

enum class Shape : std::uint8_t { None, One, Two, OpenTwo, Three, OpenThree, Four, OpenFour, Five };

// The cell codes of a key; a neighbour at offset k (-5..5, k != 0) sits at bits ShiftOf(k).
enum CellCode : std::uint32_t { CodeEmpty = 0, CodeBlack = 1, CodeWhite = 2, CodeEdge = 3 };
inline constexpr int ShapeReach = 5;
inline constexpr int ShiftOf(int k) {
    return 2 * (k < 0 ? k + ShapeReach : k + ShapeReach - 1);
}
inline constexpr std::uint32_t KeyCount = 1u << 20;

// How five in a row is counted for one colour.
enum class FiveCount : std::uint8_t {
    FiveOrMore,  // an overline wins too
    ExactlyFive  // six or more in a row is nothing
};

class LineShapes {
  public:
    // Builds every table; takes a few milliseconds.  Use Get() for the shared copy.
    LineShapes();

    // The tables are immutable once built, so every search shares one copy.
    static const LineShapes& Get();

    // The shape a stone of `colour` (0 Black, 1 White) makes at the centre of `key`.
    Shape ShapeOf(FiveCount count, int colour, std::uint32_t key) const {
        return static_cast<Shape>(shapes_[Table(count, colour)][key]);
    }
    // The forbidden-move class (forbidden_class.h) of a black stone at the centre of `key`.
    std::uint8_t BlackClass(std::uint32_t key) const { return classes_[key]; }
    // The international rule's line class (RenjuLineClass) of a black stone at the centre.
    std::uint16_t RenjuClass(std::uint32_t key) const { return renju_[key]; }

  private:
    static int Table(FiveCount count, int colour) {
        return (count == FiveCount::ExactlyFive ? 2 : 0) + colour;
    }
    std::vector<std::uint8_t> shapes_[4];
    std::vector<std::uint8_t> classes_;
    std::vector<std::uint16_t> renju_;
};

}  // namespace stonemark
