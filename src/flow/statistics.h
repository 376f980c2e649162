// The statistics window's logic: the user's level and the results of all games against the
// computer as the record keeps them, and the RESET that clears the three counts.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "ports.h"

namespace stonemark {

struct GameState;

// What each value label of the window shows.
struct StatisticsLabels {
    std::string lblUserLevel = "0";
    std::string lblOverallGames = "0";
    std::string lblWinGames = "0";
    std::string lblWinPercent = "0";
    std::string lblDrawGames = "0";
    std::string lblDrawPercent = "0";
    std::string lblLoseGames = "0";
    std::string lblLosePercent = "0";
    friend bool operator==(const StatisticsLabels&, const StatisticsLabels&) = default;
};

// The labels for a level and three counts.  The total and the shares are computed in a wide
// type, so counts edited by hand up to the 16-bit limit still add up.
StatisticsLabels FillStatistics(std::int16_t level, std::int16_t wins, std::int16_t draws,
                                std::int16_t losses);

// `part` / `total` x 100 rounded to a whole number, halves to the even neighbour, then "%".
std::string SharePercent(std::int64_t part, std::int64_t total);

class StatisticsModel {
  public:
    // Loading the window: the labels are filled once, here.  A game finished while the window
    // stays open does not change them.
    // `saveRecord` writes the record file from the state.
    StatisticsModel(GameState& state, DialogPort& dialogs, std::function<void()> saveRecord);

    const StatisticsLabels& Labels() const { return labels_; }

    // "RESET": after a question, the three counts become 0 in the game and the record file;
    // the level stays.
    void cmdReset_Click();

  private:
    GameState* s_;
    DialogPort* dialogs_;
    std::function<void()> saveRecord_;
    StatisticsLabels labels_;
};

}  // namespace stonemark
