// The board diagrams of the help's rules pages, shared by the tool that draws them and by the
// test that holds them to the game's own forbidden-move test.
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
// clang-format on

}  // namespace stonemark::help
