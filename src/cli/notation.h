// Points as the game file writes them: column letter A.. from the left, row number from the
// bottom, so "H8" is the centre of a 15 x 15 board.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "game/rules/types.h"

namespace stonemark {

std::string PointName(Point p, int boardSize);
std::optional<Point> ParsePointName(std::string_view text, int boardSize);

}  // namespace stonemark
