// The board diagrams of the help's rules pages, shared by the tool that draws them and by the
// test that holds them to the game's own forbidden-move test.
//
// kDiagrams are judged under the advanced rule, kRenjuDiagrams under the renju rule.
//
// A diagram is a piece of the board written as rows of characters:
//   .  empty point          x  black stone          o  white stone
//   X  black stone just played (the game's red marker on it): a move Black may make
//   O  white stone just played
//   #  a point where Black may not play (a red cross)
#pragma once

#include <string>
#include <vector>

namespace stonemark::help {

struct Diagram {
    const char* name;
    int top;   // the board row of the diagram's first row, 0 at the top
    int left;  // the board column of its first column, 0 at the left
    std::vector<std::string> rows;
};

// The pieces are cut from the middle of the board unless they show an edge.
// clang-format off
inline const Diagram kDiagrams[] = {
    {"five", 3, 3,
     {".........",
      "......o..",
      "...xxxxX.",
      "....oo...",
      "...o.....",
      ".........",
      "........."}},
    {"five_diagonal", 3, 3,
     {".........",
      ".o....x..",
      "..o...x..",
      "...o.x...",
      "...xo....",
      "..x..O...",
      "........."}},
    {"overline", 4, 3,
     {".........",
      "....o....",
      ".xxx#xx..",
      "...o..o..",
      "........."}},
    {"double_three", 3, 3,
     {".........",
      ".....x...",
      ".....x...",
      "...xx#...",
      ".........",
      ".........",
      "........."}},
    {"double_three_split", 3, 3,
     {".........",
      ".........",
      "...x.....",
      "....#.xx.",
      ".....x...",
      ".........",
      "........."}},
    {"double_four", 3, 3,
     {".........",
      "....x....",
      "....x....",
      "....x....",
      ".xxx#....",
      ".........",
      "........."}},
    {"exact_five", 3, 3,
     {".........",
      ".....x...",
      ".....x...",
      ".xxxxX...",
      ".........",
      ".........",
      "........."}},
    {"four_three", 3, 3,
     {".........",
      ".....x...",
      ".....x...",
      ".oxxxX...",
      ".........",
      ".........",
      "........."}},
    {"three_blocked", 4, 3,
     {".......",
      ".oxxx..",
      ".......",
      "......."}},
    {"three_open", 4, 3,
     {".......",
      ".xxx...",
      ".......",
      ".x.xx..",
      "......."}},
    {"four_kinds", 4, 3,
     {".........",
      ".xxxx....",
      ".........",
      ".oxxxx...",
      ".........",
      ".xx.xx...",
      "........."}},
    {"edge_three", 0, 0,
     {"xxx...",
      "......",
      "......",
      "......"}},
};
// The renju rule's pages: the same two threes across and down, a double three; and with two
// more stones far out on the row, the row's three can no longer become a straight four (each of
// its fours would have only one five, the other end making six), so it is no three, and the
// move is allowed.
inline const Diagram kRenjuDiagrams[] = {
    {"renju_double_three", 4, 2,
     {"...........",
      ".......x...",
      ".....xx#...",
      ".......x...",
      "..........."}},
    {"renju_false_double_three", 4, 2,
     {"...........",
      ".......x...",
      "..x..xxX..x",
      ".......x...",
      "..........."}},
};
// clang-format on

}  // namespace stonemark::help
