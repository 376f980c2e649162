// Move strings in the window: the game copied to the clipboard as "h8i9g9", and a pasted move
// string loaded as a position to play on, as Load Position loads a game file.
#pragma once

#include <string>
#include <vector>

#include "form.h"
#include "game/levels/state.h"
#include "game_table.h"
#include "ports.h"

namespace stonemark {

class MoveStrings {
  public:
    MoveStrings(GameTable& main, GameState& state, Ports ports);

    // Tools > Copy Moves: the moves whose stones are on the board, Black's first, as a move
    // string.  Does nothing before the first stone.
    void mnuToolsCopyMoves_Click();
    // Tools > Paste Moves: the clipboard's move string becomes the position on the board, in the
    // mode in force (the one New Game plays) against the computer (the computer taking the side
    // that moved last), or between two people in any other mode.  A string that ends in five is a
    // finished game, which Load Position offers to replay.  Between games only, like Load Position.
    void mnuToolsPasteMoves_Click();

    // The text board game file of a pasted move string, as the loader reads it.
    std::string PastedGameFile(const std::vector<Point>& points);

  private:
    GameTable& main_;
    GameState& s_;
    Ports ports_;
};

}  // namespace stonemark
