#include "game/levels/engine.h"

#include "game/levels/state.h"

namespace stonemark {

void InitEngine(GameState& s, int level) {
    InitDefaultSettings(s);
    s.Settings = s.DefaultSettings;
    BuildLevelTable(s.LevelTable);
    SetPcLevel(s, level);
    BuildPatternText(s.PatternText);
    LoadLevelPatterns(s);
}

}  // namespace stonemark
