// The engine's algorithms written the plain way, straight from their definitions, with string
// searches.  The engine's fast versions must give exactly the same results.
#pragma once

#include <cstdint>
#include <string>

#include "game/levels/search.h"
#include "game/levels/state.h"

namespace stonemark::reference {

std::int32_t ScoreLine(const std::string& text, Stone side, const PatternLists& lists);
std::int32_t EvaluatePoint(const GameState& s, Stone side, int x, int y);
std::string LineString(const GameState& s, int x, int y, int r, int d);
bool IsForbidden(const GameState& s, int x, int y);
bool FormsThreat(const GameState& s, int x, int y);
SearchResult SearchMove(GameState& s, Random& rng);

}  // namespace stonemark::reference
