// The ten strength levels: what a challenge series at each level asks, and the computer's
// attack weight there.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace stonemark {

struct GameState;

struct LevelInfo {
    std::string TaskText;  // three lines joined by CR LF
    std::int16_t Level = 0;
    std::int16_t Games = 0;
    std::int16_t WinsNeeded = 0;
    std::int16_t FirstMode = 0;
    float LevelWeight = 1.0f;
};

// Indexes 1 to 10; index 0 is unused.
using LevelTableArray = std::array<LevelInfo, 11>;

void BuildLevelTable(LevelTableArray& table);

// The weight the level command gives level 10, above the table's 1.1.
inline constexpr float Level10MenuWeight = 1.2f;

// Sets PcLevel (1 for anything outside 1..10) and its weight.  The compiled patterns stay
// as they were until the next LoadLevelPatterns.
void SetPcLevel(GameState& s, int level);

}  // namespace stonemark
