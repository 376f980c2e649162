// Small helpers for laying out test positions.
#pragma once

#include <initializer_list>
#include <string_view>
#include <utility>

#include "game/levels/engine.h"
#include "game/levels/state.h"

namespace stonemark::testing {

inline GameState NewState(int level = 10, int rule = 0) {
    GameState s;
    InitEngine(s, level);
    s.Settings.Rule = static_cast<std::int16_t>(rule);
    return s;
}

inline void Put(GameState& s, Stone side, std::initializer_list<std::pair<int, int>> points) {
    for (auto [x, y] : points)
        s.Board[x][y] = side;
}

// Copies a picture onto the board from (top, left): "X" Black, "O" White, anything else empty.
inline void Draw(GameState& s, int top, int left, std::initializer_list<std::string_view> rows) {
    int x = top;
    for (std::string_view row : rows) {
        for (int k = 0; k < static_cast<int>(row.size()); ++k) {
            s.Board[x][left + k] = row[k] == 'X' ? Black : row[k] == 'O' ? White : Empty;
        }
        ++x;
    }
}

}  // namespace stonemark::testing
