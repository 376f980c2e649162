#include "master_opponent.h"

#include <algorithm>

#include "game/players/master_board.h"

namespace stonemark {

std::string ComputerName(const GameState& s) {
    return MasterOpponent::Plays(s) ? "Master" : "PC" + std::to_string(s.PcLevel);
}

std::string ComputerLevelText(const GameState& s) {
    return MasterOpponent::Plays(s) ? "Master" : std::to_string(s.PcLevel);
}

std::optional<Point> MasterOpponent::Choose(const GameState& s,
                                            const std::function<bool()>& wanted) {
    if (!player_) player_ = std::make_unique<MasterPlayer>();
    ThreatBoard board = ThreatBoardOf(s);
    MasterResult result;
    if (!port_) {
        MasterBudget budget;
        budget.maxDepth = 1;
        result = player_->Think(board, budget);
        return result.found ? std::optional<Point>(result.move) : std::nullopt;
    }
    // The search reads only its own copy of the board, never the game state, which the
    // window's events may change meanwhile.
    const Search search = [&](const StopCheck& stop, const TimeSpent& spent) {
        MasterBudget budget;
        budget.stop = &stop;
        budget.spent = &spent;
        result = player_->Think(board, budget);
    };
    const int seconds = std::clamp<int>(s.Settings.MasterSeconds, 1, 60);
    ++thinking_;
    const bool done = port_->Think(search, seconds * 1000, wanted);
    --thinking_;
    if (!done || !result.found) return std::nullopt;
    return result.move;
}

}  // namespace stonemark
