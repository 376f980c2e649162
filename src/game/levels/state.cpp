#include "game/levels/state.h"

#include <limits>

namespace stonemark {

int BoardSizeOf(const GameState& s) {
    return PlayedBoardSize(s.Settings.BoardSize);
}

int PointIndex(const GameState& s, Point p) {
    return p.X * BoardSizeOf(s) + p.Y;
}

Point PointOfIndex(const GameState& s, int index) {
    const int n = BoardSizeOf(s);
    return {static_cast<std::int16_t>(index / n), static_cast<std::int16_t>(index % n)};
}

bool PushMove(GameState& s, std::int16_t x, std::int16_t y, Stone side) {
    if (s.MoveTop + 1 >= MoveCapacity) return false;
    ++s.MoveTop;
    s.Moves[s.MoveTop] = {x, y, side};
    return true;
}

void ResetMoves(GameState& s) {
    for (int i = 0; i <= 360; ++i)
        s.Moves[i].Side = Empty;
    s.MoveTop = -1;
}

void ResetScores(GameState& s) {
    for (PlayerInfo* p : {&s.Player1, &s.Player2}) {
        p->Wins = 0;
        p->Losses = 0;
        p->Draws = 0;
    }
}

void InitDefaultSettings(GameState& s) {
    s.DefaultSettings = SettingsRecord{};
}

void CountOne(std::int16_t& counter) {
    if (counter < std::numeric_limits<std::int16_t>::max()) ++counter;
}

}  // namespace stonemark
