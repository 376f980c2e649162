// A Gomocup engine as a player: the host starts it through an EnginePort, tells it the rule and
// the times, keeps it in step with the game (BEGIN, TURN, TAKEBACK, or the whole BOARD when it
// cannot follow otherwise) and judges every move it answers by our own rules.  An engine that
// answers an occupied point, a point off the board, a forbidden point for Black, garbage or
// ERROR, nothing in its time, or stops, has lost the game: the answer says what it did, and the
// process is ended so that the next game starts it afresh.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine_host/engine_port.h"
#include "game/levels/state.h"

namespace stonemark {

struct EngineSettings {
    EngineCommand command;
    int turnMs = 5000;         // the time for one move, told as timeout_turn
    std::int64_t matchMs = 0;  // the time for a whole game, 0 for none
    int startMs = 10000;       // how long START, RESTART and ABOUT may take
    int graceMs = 1000;        // what the pipes may add to an answer's time
    std::int64_t maxMemory = 256LL << 20;
    int gameType = 1;  // 0 a person is the opponent, 1 another program
};

struct EngineAnswer {
    enum class Kind { Move, Fault, CalledOff };
    Kind kind = Kind::Fault;
    Point at;
    std::string fault;    // what the engine did, for the player: "answered 7,7, a taken point"
    std::int64_t ms = 0;  // how long it took
};

// How many of an engine's informational lines the log keeps (the oldest go first).
inline constexpr std::size_t EngineLogLines = 500;
// How long after an engine's move the host waits before its next command, reading what the
// engine still says.  An engine may print its move while its search is still winding down, and
// some take a command that comes in that moment for the search's own input, with the command's
// rest left over as an unknown command (ERROR Unknown command: 7,7): a tournament manager's
// pace never shows it, a program answering in no time does.
inline constexpr int EngineSettleMs = 20;

class EngineHost {
  public:
    // What a command is answered with.  Every other line is kept in the log and never taken
    // as the answer: it belongs to no command (a reply to INFO, which wants none, or anything
    // an engine says of its own).
    enum class Expect {
        Ok,     // START, RESTART, TAKEBACK: OK, or ERROR or UNKNOWN when refused
        About,  // ABOUT: its line of key="value" pairs
        Move    // BEGIN, TURN, BOARD: any line that is not MESSAGE, DEBUG or SUGGEST
    };
    EngineHost(EnginePort& port, EngineSettings settings);
    ~EngineHost();
    EngineHost(const EngineHost&) = delete;
    EngineHost& operator=(const EngineHost&) = delete;

    // Readies the engine for a new game on an empty board: RESTART when it runs and takes it,
    // otherwise a fresh start (START, INFO, ABOUT).  False, with Problem() saying why, when the
    // engine cannot start or refuses the board.
    bool NewGame(
        int boardSize, std::int16_t rule,
        const std::function<bool()>& wanted = [] { return true; });
    // The engine's move for `side` in `s` (s's moves are the game so far, taken-back ones
    // marked Empty).  Anything but a good move ends the process.
    EngineAnswer Move(
        const GameState& s, Stone side, const std::function<bool()>& wanted = [] { return true; });
    // END (once the engine has had its moment after its last move) and the end of the process.
    void Stop();

    bool Running() const { return port_.Running(); }
    const std::string& Name() const { return name_; }
    // Whether Name is the one the engine's ABOUT gave.
    bool Told() const { return told_; }
    const std::string& Problem() const { return problem_; }
    // The engine's MESSAGE, DEBUG and other informational lines, and what the host noticed.
    const std::deque<std::string>& Log() const { return log_; }
    const EngineSettings& Settings() const { return settings_; }

  private:
    struct Known {
        Point at;
        bool own;
    };
    bool Launch(const std::function<bool()>& wanted);
    // END, after the engine's moment when `settle`, and the end of the process.
    void End(bool settle);
    // Reads lines up to `deadline` until the answer `expect` names comes; nullopt (with `why`)
    // when none came, with `calledOff` set when the wait was called off.
    std::optional<std::string> Answer(Expect expect, std::int64_t deadline,
                                      const std::function<bool()>& wanted, std::string& why,
                                      bool& calledOff);
    // Takes in what the engine has said since its last answer (and, given `until`, says until
    // then), before a command is sent: it goes to the log.  False, with `why`, when that was too
    // much, or with `calledOff` set when the wait was called off.
    bool Drain(const std::function<bool()>& wanted, std::string& why, bool& calledOff,
               std::optional<std::int64_t> until = std::nullopt);
    // Drains until EngineSettleMs after the engine's last move.
    bool Settle(const std::function<bool()>& wanted, std::string& why, bool& calledOff);
    // Sends a command that wants an answer, the engine's earlier output drained first; nothing
    // is sent when the wait for that is called off.
    bool Ask(const std::string& line, const std::function<bool()>& wanted, std::string& why,
             bool& calledOff);
    // A wait called off: the engine, which may be thinking about a position nobody wants or
    // know one the host has lost track of, is ended, to be started afresh.
    EngineAnswer CalledOff(std::int64_t ms);
    bool Send(const std::string& line);
    void Note(std::string line);
    EngineAnswer Fault(std::string what, std::int64_t ms);
    EngineAnswer ReadMove(const GameState& s, Stone side, std::int64_t started,
                          const std::function<bool()>& wanted);
    std::vector<std::string> Catchup(const GameState& s, Stone side);

    EnginePort& port_;
    EngineSettings settings_;
    std::string name_;
    std::string problem_;
    std::deque<std::string> log_;
    int boardSize_ = 15;
    std::int16_t rule_ = 0;
    std::vector<Known> known_;             // the stones the engine knows, in order
    bool takesBack_ = true;                // it answered TAKEBACK with OK (or was never asked)
    std::optional<std::int64_t> movedAt_;  // when the engine's last move came
    bool told_ = false;                    // name_ is ABOUT's
};

// What the player is told of an engine `program` that cannot be run, `why` being what the
// port's CannotRun said: "/opt/x is not a program that can be run (it is a folder)."
std::string CannotRunSaid(const std::string& program, const std::string& why);

}  // namespace stonemark
