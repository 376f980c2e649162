// The board's lines as bit masks (black, white, empty; see bit_text.h).
//
// Every test of the engine looks at the four lines through a point: the evaluation at whole
// lines with the edge as an opponent stone, the rules at a short window around the point.
// Both read the same masks, so they share the way a line is found and cut here.
#pragma once

#include <array>

#include "bit_text.h"
#include "types.h"

namespace stonemark {

struct GameState;

// Directions: 0 the row, 1 the column, 2 the down-right diagonal, 3 the other diagonal.  The
// other diagonal runs up to the right, from its bottom-left end.
inline constexpr int Directions = 4;

// One board line, with the position of the point it was looked up for.
struct LineAt {
    BitText line;  // board points only, no edge characters
    int position = 0;
};

// Reads the line of direction d through (x, y) from the board.
LineAt ReadLine(const GameState& s, int d, int x, int y);

// The line with a stone of `side` at its position, as the evaluation sees it: the edge written
// as an opponent stone at both ends.
BitText BorderedWith(const LineAt& at, Stone side);

// The points within radius r of the position, cut at the edge.
BitText Window(const BitText& line, int position, int r);

// Lays `side` over the line's point, as a trial stone.
LineAt WithStone(LineAt at, Stone side);

// All lines of a board, read once, for looking at many points of the same position.
class BoardLines {
  public:
    explicit BoardLines(const GameState& s);
    LineAt At(int d, int x, int y) const;

  private:
    int n_;
    std::array<std::array<BitText, 2 * 20 - 1>, Directions> lines_{};
};

}  // namespace stonemark
