#include "master_opponent.h"

#include <algorithm>

#include "game/players/master_board.h"
#include "game/players/opening_player.h"
#include "game/rules/random.h"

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

std::optional<OpeningAnswer> MasterOpponent::OpeningAnswerFor(const GameState& s,
                                                              const Opening& opening, Random& rng,
                                                              const std::function<bool()>& wanted) {
    const std::int16_t rule = s.Settings.Rule;
    ++seed_;
    if (!Plays(s)) {
        if (!openingLevel_ || openingLevel_->Level() != s.PcLevel)
            openingLevel_ = std::make_unique<ComputerPlayer>(s.PcLevel);
        return ComputerOpeningAnswer(*openingLevel_, opening, rule, rng, seed_);
    }
    if (!port_) {  // one depth, here
        ComputerPlayer quick(MasterLevel, MoveBudget{}, std::size_t{1} << 20);
        return ComputerOpeningAnswer(quick, opening, rule, rng, seed_);
    }
    if (!openingMaster_) {
        // The player knows no clock of its own: its searches are bounded by their depths, and
        // its clock leaps far ahead whenever the ThinkPort says to stop (the think time is up,
        // or the answer is no longer wanted), so that every search under way or to come stops.
        MoveBudget budget;
        budget.ms = std::int64_t{1} << 40;
        budget.clockMs = [this]() -> std::int64_t {
            if (stop_ && (*stop_)()) leap_ += std::int64_t{1} << 42;
            return leap_;
        };
        openingMaster_ = std::make_unique<ComputerPlayer>(MasterLevel, std::move(budget));
    }
    // The search reads only its own copy of the opening, never the game state, and draws on
    // chance of its own.
    const Opening copy = opening;
    SeededRandom own(static_cast<std::uint64_t>(rng.Below(1 << 30)));
    std::optional<OpeningAnswer> answer;
    const Search search = [&](const StopCheck& stop, const StopCheck&) {
        stop_ = &stop;
        leap_ = 0;
        answer = ComputerOpeningAnswer(*openingMaster_, copy, rule, own, seed_);
        stop_ = nullptr;
    };
    const int seconds = std::clamp<int>(s.Settings.MasterSeconds, 1, 60);
    ++thinking_;
    const bool done = port_->Think(search, seconds * 1000, wanted);
    --thinking_;
    if (!done) return std::nullopt;
    return answer;
}

}  // namespace stonemark
