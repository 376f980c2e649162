// The master's board for a game of the window, the command line or the brain.
#pragma once

#include "game/levels/state.h"
#include "game/master/threat_board.h"

namespace stonemark {

// The five rule of a game: Settings.Rule 0 free, 1 the advanced rule, 2 exactly five, 3 the
// international renju rule.
FiveRule FiveRuleOf(const GameState& s);
// The same for a rule's number.
FiveRule FiveRuleOf(std::int16_t rule);
// The master's board for a game's position, with the game's side to move.
ThreatBoard ThreatBoardOf(const GameState& s);

}  // namespace stonemark
