#include "game/levels/levels.h"

#include "game/levels/state.h"

namespace stonemark {

void BuildLevelTable(LevelTableArray& table) {
    struct Row {
        std::int16_t games, winsNeeded, firstMode;
        float weight;
    };
    static constexpr std::array<Row, 11> kRows = {{
        {0, 0, 0, 1.0f},
        {3, 2, GameMode::UserVsPc, 1.3f},
        {3, 2, GameMode::UserVsPc, 0.9f},
        {3, 2, GameMode::UserVsPc, 1.2f},
        {3, 2, GameMode::PcVsUser, 1.5f},
        {3, 3, GameMode::PcVsUser, 1.2f},
        {5, 3, GameMode::UserVsPc, 1.6f},
        {5, 3, GameMode::UserVsPc, 1.0f},
        {5, 4, GameMode::UserVsPc, 1.1f},
        {5, 4, GameMode::PcVsUser, 1.1f},
        {5, 5, GameMode::PcVsUser, 1.1f},
    }};
    table = {};
    for (int i = 1; i <= 10; ++i) {
        const Row& row = kRows[i];
        const std::string games = std::to_string(row.games);
        const bool all = row.games == row.winsNeeded;
        const std::string wins = all ? "all " + games : std::to_string(row.winsNeeded);
        const char* rule = i > 5 ? "Advanced Rules will apply." : "Free Rules will apply.";
        table[i].TaskText = "You'll play " + games + " games with PC.\r\nYou need to win " + wins +
                            " of them.\r\n" + rule;
        table[i].Level = static_cast<std::int16_t>(i);
        table[i].Games = row.games;
        table[i].WinsNeeded = row.winsNeeded;
        table[i].FirstMode = row.firstMode;
        table[i].LevelWeight = row.weight;
    }
}

void SetPcLevel(GameState& s, int level) {
    if (level < 1 || level > MaxLevel) level = 1;
    s.PcLevel = static_cast<std::int16_t>(level);
    s.Settings.LevelWeight = s.LevelTable[level].LevelWeight;
}

}  // namespace stonemark
