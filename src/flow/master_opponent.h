// The master in the window: it plays the computer's moves, the hints and the demonstration
// when "Master" is chosen in the Level menu, thinking through the ThinkPort for the time the
// Options menu sets.  Challenge series always play the pattern levels.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "game/levels/state.h"
#include "game/master/master.h"
#include "game/players/computer_player.h"
#include "game/rules/opening.h"
#include "think_port.h"

namespace stonemark {

// The think times the Options menu offers, in seconds.
inline constexpr std::int16_t MasterThinkChoices[] = {1, 3, 10};

// The computer's name in the player panels and saved games: "Master", or "PC" and the level.
std::string ComputerName(const GameState& s);
// The computer's strength in the status lines: "Master", or the level's number.
std::string ComputerLevelText(const GameState& s);

class MasterOpponent {
  public:
    explicit MasterOpponent(ThinkPort* port) : port_(port) {}

    // Whether the master plays the computer's side of this game.
    static bool Plays(const GameState& s) { return s.Settings.Master == 1 && !s.Challenging; }

    // The master's move for the side to move of `s`, or nullopt when the thinking was called
    // off (`wanted` turned false, or the program is closing) or no point is open.  Without a
    // ThinkPort it searches here, a single depth.
    std::optional<Point> Choose(const GameState& s, const std::function<bool()>& wanted);
    bool Thinking() const { return thinking_ > 0; }

    // The computer's answer to the opening's step under the rule of `s`: the master's (when it
    // plays) thinking through the ThinkPort as for a move, nullopt when that was called off;
    // a level's (also for an engine, which knows no opening rules) at once.
    std::optional<OpeningAnswer> OpeningAnswerFor(const GameState& s, const Opening& opening,
                                                  Random& rng, const std::function<bool()>& wanted);

  private:
    ThinkPort* port_;
    std::unique_ptr<MasterPlayer> player_;  // made at the first move: its table is large
    // The players of the opening's answers, made at the first: the master's thinks until the
    // ThinkPort's stop (`stop_`, during the search) says so.
    std::unique_ptr<ComputerPlayer> openingMaster_;
    std::unique_ptr<ComputerPlayer> openingLevel_;
    const StopCheck* stop_ = nullptr;
    std::int64_t leap_ = 0;
    std::uint64_t seed_ = 0;
    int thinking_ = 0;  // searches under way, one inside another's wait
};

}  // namespace stonemark
