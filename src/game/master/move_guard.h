// A move played on the master's board for as long as the guard lives: played when it is made,
// taken back when it goes out of scope, on every way out of the block.
#pragma once

#include "game/master/threat_board.h"

namespace stonemark {

class MoveGuard {
  public:
    MoveGuard(ThreatBoard& board, int move) : board_(board) { board_.Play(move); }
    ~MoveGuard() { board_.Undo(); }
    MoveGuard(const MoveGuard&) = delete;
    MoveGuard& operator=(const MoveGuard&) = delete;

  private:
    ThreatBoard& board_;
};

// The side to move set to `side` for as long as the guard lives, then set back.
class SideGuard {
  public:
    SideGuard(ThreatBoard& board, Stone side) : board_(board), saved_(board.ToMove()) {
        board_.SetToMove(side);
    }
    ~SideGuard() { board_.SetToMove(saved_); }
    SideGuard(const SideGuard&) = delete;
    SideGuard& operator=(const SideGuard&) = delete;

  private:
    ThreatBoard& board_;
    Stone saved_;
};

}  // namespace stonemark
