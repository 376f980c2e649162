// Positions under the international renju rule, each with the verdict of the rules for a black
// stone on its marked point.  The rules' own test, the window, the command line and the brain
// all judge the same table.
//
// A picture is laid on a 15 x 15 board from (top, left): "X" Black, "O" White, "*" the point
// judged (empty on the board), anything else empty.  The words are the international rules':
// a four can become five with one more stone, a straight four in two ways; a three can become a
// straight four with one more stone that is itself not forbidden and makes no five.
#pragma once

#include <ostream>
#include <string_view>
#include <utility>
#include <vector>

#include "game/rules/renju.h"
#include "game/rules/types.h"

namespace stonemark::testing {

struct RenjuCase {
    const char* name;
    int top;
    int left;
    std::vector<std::string_view> rows;
    RenjuMove verdict;
};

inline void PrintTo(const RenjuCase& c, std::ostream* os) {
    *os << c.name;
}

// The stones of a case, and its point.
struct RenjuPosition {
    std::vector<Point> black;
    std::vector<Point> white;
    Point point;
};

inline RenjuPosition PositionOf(const RenjuCase& c) {
    RenjuPosition p;
    for (int r = 0; r < static_cast<int>(c.rows.size()); ++r) {
        for (int k = 0; k < static_cast<int>(c.rows[r].size()); ++k) {
            const Point at{static_cast<std::int16_t>(c.top + r),
                           static_cast<std::int16_t>(c.left + k)};
            const char ch = c.rows[r][k];
            if (ch == 'X') p.black.push_back(at);
            if (ch == 'O') p.white.push_back(at);
            if (ch == '*') p.point = at;
        }
    }
    return p;
}

// The case with as many white stones as black ones, so that its point is Black's next move
// in a game that alternates from Black: the extra stones go to the two bottom rows or the right
// column, far from the case's point, and make no five (the tests check that the verdict
// stays).
inline RenjuPosition Balanced(const RenjuCase& c) {
    RenjuPosition p = PositionOf(c);
    // Fours of white stones with a gap between them: no five.
    for (int k = 0; p.white.size() < p.black.size(); ++k)
        p.white.push_back({static_cast<std::int16_t>(14 - k / 12),
                           static_cast<std::int16_t>(k % 12 + k % 12 / 4)});
    for (std::int16_t k = 14; p.black.size() < p.white.size(); k -= 3)
        p.black.push_back({k, 14});
    return p;
}

// The position's stones as a game, Black first and then alternating.
inline std::vector<Point> GameOf(const RenjuPosition& p) {
    std::vector<Point> moves;
    for (std::size_t i = 0; i < p.black.size(); ++i) {
        moves.push_back(p.black[i]);
        moves.push_back(p.white[i]);
    }
    return moves;
}

inline const std::vector<RenjuCase>& RenjuCases() {
    static const std::vector<RenjuCase> cases = {
        {"one open three", 5, 2, {"...........", "....X*X...."}, RenjuMove::Plain},
        {"double three: two open threes",
         4,
         2,
         {"...........", ".....X.....", "....X*X....", ".....X.....", "..........."},
         RenjuMove::DoubleThree},
        {"double three: two split threes, X.X* and X*.X",
         4,
         2,
         {".....X.....", "..X.X*.....", "...........", ".....X.....", "..........."},
         RenjuMove::DoubleThree},
        {"a three against a white stone is no three",
         4,
         2,
         {"...........", ".....X.....", "...OX*X.O..", ".....X.....", "..........."},
         RenjuMove::Plain},
        {"a three against the edge is no three",
         6,
         0,
         {"..X....", "XX*....", "..X....", "......."},
         RenjuMove::Plain},
        {"a three against the edge is no three, two other threes are a double three",
         6,
         0,
         {"..XX...", "XX*....", ".XX....", "......."},
         RenjuMove::DoubleThree},
        {"a three whose straight fours would be overlines is no three (X..XX*..X)",
         4,
         2,
         {"...........", ".......X...", "..X..XX*..X", ".......X...", "..........."},
         RenjuMove::Plain},
        {"a three whose four point makes a five is no three",
         1,
         2,
         {"...........", "...X.......", "...X.......", "...X.......", "...X.X.....", "..X.X*.....",
          ".....X.....", "..........."},
         RenjuMove::Plain},
        {"a three whose four point is an overline point is no three",
         2,
         2,
         {"...........", "...X.......", "...X.......", "...X.X.....", "..X.X*.....", "...X.X.....",
          "...X.......", "...X.......", "..........."},
         RenjuMove::Plain},
        {"the same threes with the overline point free: a double three",
         2,
         2,
         {"...........", "...........", "...........", ".....X.....", "..X.X*.....", ".....X.....",
          "...........", "...........", "..........."},
         RenjuMove::DoubleThree},
        {"a three whose four point is a four-three-three is no three",
         2,
         2,
         {"...........", "...........", ".......X...", ".......X...", ".....X.....", ".....*X.X..",
          ".....X..X..", ".........X.", "..........."},
         RenjuMove::Plain},
        {"nested: that four point's second three is false (its four point a double four), "
         "so the first three is a three: a double three",
         2,
         2,
         {"...........", "...........", ".......X...", ".......XX..", ".....X.....", ".....*X.X..",
          ".....X..X..", ".........X.", "..........."},
         RenjuMove::DoubleThree},
        {"double four on two lines",
         1,
         2,
         {".....O.....", ".....X.....", ".....X.....", ".....X.....", ".OXXX*.....", "..........."},
         RenjuMove::DoubleFour},
        {"double four on one line: X.X*X.X",
         6,
         2,
         {"...........", "..X.X*X.X.."},
         RenjuMove::DoubleFour},
        {"double four on one line: XX.X*.XX",
         6,
         2,
         {"...........", "..XX.X*.XX."},
         RenjuMove::DoubleFour},
        {"double four on one line: XXX.*.XXX",
         6,
         2,
         {"...........", ".XXX.*.XXX."},
         RenjuMove::DoubleFour},
        {"a straight four is one four", 6, 2, {"...........", "...XXX*...."}, RenjuMove::Plain},
        {"a straight four and a four are a double four",
         2,
         2,
         {".....O.....", ".....X.....", ".....X.....", ".....X.....", "..XXX*.....", "..........."},
         RenjuMove::DoubleFour},
        {"four-three is allowed",
         2,
         2,
         {".....O.....", ".....X.....", ".....X.....", ".....X.....", "....X*X....", "..........."},
         RenjuMove::Plain},
        {"overline", 6, 2, {"...........", "..XXX*XX..."}, RenjuMove::Overline},
        {"XXX.*X is no four (its five would be an overline): with a four, one four",
         2,
         2,
         {".....O.....", ".....X.....", ".....X.....", ".....X.....", ".XXX.*X....", "..........."},
         RenjuMove::Plain},
        {"overline of seven", 6, 2, {"...........", ".XXXX*XX..."}, RenjuMove::Overline},
        {"exactly five wins", 6, 2, {"...........", ".OXXXX*...."}, RenjuMove::Five},
        {"five beside an overline on another line: the five wins",
         1,
         2,
         {"...........", "......X....", "......X....", "......X....", "......X....", "..XXXX*X...",
          "...........", "..........."},
         RenjuMove::Five},
        {"five that also makes a double four",
         1,
         2,
         {"..O........", "...X.......", "....X......", ".....X.....", "..XXXX*....", "......X....",
          "......X....", "......X....", "......O...."},
         RenjuMove::Five},
        {"five that also makes a double three",
         3,
         2,
         {"...........", "......X....", "..XXXX*....", ".....XX....", "....X......", "...........",
          "..........."},
         RenjuMove::Five},
    };
    return cases;
}

}  // namespace stonemark::testing
