#include "statistics.h"

#include <cmath>

#include "game/levels/state.h"

namespace stonemark {

namespace {

// Rounds to the nearest whole number, a half to the even one (12.5 gives 12, 87.5 gives 88).
std::int64_t RoundHalfToEven(double value) {
    const double down = std::floor(value);
    const double rest = value - down;
    auto whole = static_cast<std::int64_t>(down);
    if (rest > 0.5 || (rest == 0.5 && whole % 2 != 0)) ++whole;
    return whole;
}

}  // namespace

std::string SharePercent(std::int64_t part, std::int64_t total) {
    const double share = static_cast<double>(part) / static_cast<double>(total) * 100.0;
    return std::to_string(RoundHalfToEven(share)) + "%";
}

StatisticsLabels FillStatistics(std::int16_t level, std::int16_t wins, std::int16_t draws,
                                std::int16_t losses) {
    StatisticsLabels labels;
    const std::int64_t total = std::int64_t{losses} + wins + draws;
    labels.lblUserLevel = std::to_string(level);
    labels.lblOverallGames = std::to_string(total);
    if (total == 0) return labels;  // every count and share shows "0", without "%"
    labels.lblWinGames = std::to_string(wins);
    labels.lblDrawGames = std::to_string(draws);
    labels.lblLoseGames = std::to_string(losses);
    labels.lblWinPercent = SharePercent(wins, total);
    labels.lblDrawPercent = SharePercent(draws, total);
    labels.lblLosePercent = SharePercent(losses, total);
    return labels;
}

StatisticsModel::StatisticsModel(GameState& state, DialogPort& dialogs,
                                 std::function<void()> saveRecord)
    : s_(&state), dialogs_(&dialogs), saveRecord_(std::move(saveRecord)) {
    labels_ =
        FillStatistics(s_->UserLevel, s_->UserWinsVsPc, s_->UserDrawsVsPc, s_->UserLossesVsPc);
}

void StatisticsModel::cmdReset_Click() {
    if (dialogs_->Show({"Warning", "Are you sure you want to delete all statistic data?",
                        Buttons::YesNo}) != Answer::Yes) {
        return;
    }
    s_->UserWinsVsPc = 0;
    s_->UserLossesVsPc = 0;
    s_->UserDrawsVsPc = 0;
    saveRecord_();
    const std::string level = labels_.lblUserLevel;
    labels_ = StatisticsLabels{};
    labels_.lblUserLevel = level;
}

}  // namespace stonemark
