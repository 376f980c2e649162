// Everything the computer player needs, in the order the program sets it up at start-up.
#pragma once

namespace stonemark {

struct GameState;

// Default settings, the level table, the pattern texts, then `level` (through SetPcLevel)
// with its patterns compiled.
void InitEngine(GameState& s, int level);

}  // namespace stonemark
