// How good a point is for one side: the patterns that side then has on the four whole lines
// through the point.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/rules/types.h"

namespace stonemark {

struct GameState;
class LineScorer;

// "1" Black, "0" White, " " empty.
char PointChar(Stone cell);

// Scores a line text written in the evaluation's alphabet with the compiled lists of `scorer`.
// Any other character (such as the "2" of a used-up stretch) matches no pattern.
std::int32_t ScoreLine(std::string_view text, Stone side, const LineScorer& scorer);

// The four line texts through (x, y) for `side`, with the board's edge written as an
// opponent stone at both ends: row, column, down-right diagonal, other diagonal.
std::array<std::string, 4> PointLineTexts(const GameState& s, Stone side, int x, int y);

// The caller has already put a stone of `side` on (x, y).  Reads the board only.  Under the
// exact-five rule (Settings.Rule 2) the lines are scored without overlines (exact_five.h).
std::int32_t EvaluatePoint(const GameState& s, Stone side, int x, int y);

}  // namespace stonemark
