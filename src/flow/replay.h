// The replay of a saved game: the window's replay state (speed slider, pause and cancel
// buttons instead of the player panels), one stone per wait of the slider's value with the
// stone sound, and the two ways it ends: finished, or cancelled with the stones kept.
#pragma once

#include <cstdint>
#include <string>

#include "form.h"
#include "game/levels/state.h"
#include "game_table.h"
#include "ports.h"

namespace stonemark {

// Shows the stone of Moves[index] on the board, in Board and under the marker.
void PlaceLoadedStone(GameTable& main, GameState& s, int index);

// A mode a game is played in: not the replay, nor a number no mode has.  A file saved during a
// replay says "Mode: 3".
bool PlayableMode(std::int16_t mode);

class Replay {
  public:
    Replay(GameTable& main, GameState& state, FormModel& form, Ports ports);

    // Puts the window into the replay.  The mode of the moment (by then the file's) comes back
    // at the end, or `modeBefore` (the mode before the file was read) when nobody plays in the
    // file's; the mode becomes Replay, the player panels give way to the slider with its
    // captions and the pause and cancel buttons, and the second status line leaves room for
    // them.
    void Start(std::int16_t modeBefore);
    // The mode the replay goes back to when it ends.
    std::int16_t ModeAfter() const { return modeBefore_; }
    // While it runs: how many of the moves are on the board.
    int StonesShown() const { return shown_; }

    // After the load's common steps: neither undo nor hint while a game is replayed.
    void DisableUndoAndHint();

    // Places Moves[0] .. Moves[MoveTop] one by one and ends the replay: finished, with the
    // message naming `playersLine` (the file's players line, trimmed), or cancelled.  Returns at
    // once, with nothing more done, when the program is closing.
    void Run(const std::string& playersLine);

  private:
    enum class Next { Go, Cancel, Close };
    // Before each stone, and before the end: a cancel stops at once, a pause holds here until
    // it is lifted (a cancel then still stops at once).
    Next BeforeStone();
    void HideControls();
    void Finish(const std::string& playersLine);
    void Cancel();

    GameTable& main_;
    GameState& s_;
    FormModel& form_;
    Ports ports_;
    std::int16_t modeBefore_ = 0;
    int shown_ = 0;
};

}  // namespace stonemark
