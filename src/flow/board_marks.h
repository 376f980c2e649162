// What the board shows beside the stones: a cross on each point where Black may not play, and
// each stone's move number.  Both follow from the game as it stands, so the window asks for
// them whenever it draws the board; nothing has to tell them that a stone was played, taken
// back or loaded.  A click on a crossed point says why Black may not play there, in the second
// status line and to a screen reader (the board's own description, fraBoard's caption).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "form.h"
#include "game/levels/state.h"
#include "game/rules/rules.h"

namespace stonemark {

// "Forbidden: double three at H8": what is said of Black's stone on (x, y) that `why` refuses.
std::string ForbiddenText(ForbiddenKind why, int x, int y, int boardSize);

class BoardMarks {
  public:
    BoardMarks(const GameState& state, FormModel& form) : s_(state), form_(form) {}

    // Whether the crosses are shown now: the option is on, the rule has forbidden points, a game
    // is being played (not replayed) and Black is to move in it.
    bool CrossesShown() const;
    // For each point (x * 15 + y) why Black may not play there; None everywhere while the
    // crosses are not shown.
    const std::array<ForbiddenKind, BoardPoints>& Crosses() const;
    // For each point the number of the stone on it (1 for the first stone of the game), 0 where
    // no stone stands or the numbers are off.  A stone counts from the moment it is on the board,
    // so a replay numbers the stones it has placed so far.
    std::array<std::int16_t, BoardPoints> Numbers() const;

    // Black clicked (x, y), which the rule refuses: the second status line and the board's
    // description say why, until the next stone is marked or the game ends (Unsay).
    void SayWhy(int x, int y);
    // The second status line shows again what it showed before, unless something else has
    // been written to it since.
    void Unsay();

  private:
    const GameState& s_;
    FormModel& form_;
    // The crosses of the last position asked about, and that position.
    mutable std::array<ForbiddenKind, BoardPoints> crosses_{};
    mutable BoardGrid judged_{};
    mutable std::int16_t judgedRule_ = -1;
    mutable bool judgedShown_ = false;
    std::string said_;          // the note the second status line shows, "" when none
    std::string statusBefore_;  // what the line showed before it
};

}  // namespace stonemark
