// A Gomocup engine in the window: chosen with "Engine..." in the Level menu, it plays the
// computer's side of games against the computer and both sides of the demonstration, in place
// of the built-in level, thinking the think time of the Options menu.  Challenge series always
// play the pattern levels, and games against an engine count in neither the record file nor
// the ladder.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine_host/engine_host.h"
#include "game/levels/state.h"

namespace stonemark {

class EngineOpponent {
  public:
    explicit EngineOpponent(EnginePort* port) : port_(port) {}

    // Whether the window can run engines at all (it has a port for them).
    bool Available() const { return port_ != nullptr; }
    // Whether the chosen engine plays the computer's side of this game.
    bool Plays(const GameState& s) const {
        return port_ && s.Settings.Engine == 1 && !s.Settings.EnginePath.empty() && !s.Challenging;
    }
    // The name in the player panels: ABOUT's name once the engine has told it (in this run of
    // the program), its program's file name before.
    std::string Name(const GameState& s) const;

    // The engine's move for the side to move in game number `game`: a new game number readies
    // the engine for a new game first.  Anything but a move ends its process.
    EngineAnswer Move(const GameState& s, std::uint32_t game, const std::function<bool()>& wanted);
    // END, and the end of its process.
    void Stop();
    // What the player is told of a program that cannot be run as an engine, or "" when it can.
    std::string CannotRun(const std::string& program) const;
    // Whether it is thinking of a move (the window runs events meanwhile).
    bool Thinking() const { return thinking_ > 0; }

  private:
    EnginePort* port_;
    std::unique_ptr<EngineHost> host_;
    std::string path_;  // the program the host runs
    // The names ABOUT gave, by program: a name once told stays, whatever host runs it later.
    std::map<std::string, std::string> names_;
    int ms_ = 0;
    std::uint32_t game_ = 0;
    bool ready_ = false;  // readied for game_
    int thinking_ = 0;    // moves under way, one inside another's wait
};

}  // namespace stonemark
