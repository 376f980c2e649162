// A hosted engine's process: a program of the user's choosing that speaks the Gomocup
// protocol, one command a line on its standard input and one answer a line on its output.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "gomocup/lines.h"

namespace stonemark {

// The most an engine may write while no answer is due (between its moves): more is
// misbehaviour, and nothing past it is kept.
inline constexpr std::size_t MaxEngineQuietBytes = 1 << 20;

// The program and its arguments, handed to the system as a list: never through a shell.
struct EngineCommand {
    std::string program;
    std::vector<std::string> args;
};

struct EngineRead {
    enum class Status {
        Line,       // `line` holds the next line, without its line end
        TimedOut,   // nothing whole came before the deadline
        Ended,      // the engine closed its output or stopped
        CalledOff,  // `wanted` turned false, or the program is closing
        TooMuch     // it wrote more than MaxEngineQuietBytes while nothing read it, and was
                    // stopped
    };
    Status status = Status::Ended;
    std::string line;
    bool tooLong = false;  // the line was longer than gomocup::MaxLineLength and was cut
    // How much of the engine's output came in since the last read, blank lines and line ends
    // included: what counts against MaxEngineQuietBytes.
    std::size_t bytes = 0;
};

// An engine's output as lines for the ports to hand out one by one: the protocol's line
// splitter (LF, CR or CR LF; a line longer than gomocup::MaxLineLength gives its start once,
// marked too long, and the rest of it is dropped), without the blank lines.
class EngineLineCutter {
  public:
    void Feed(std::string_view bytes);
    // The next whole line, if one is there.
    bool Next(EngineRead& read);
    void Clear();
    // How many bytes of lines it holds that no read has taken yet.
    std::size_t Held() const { return held_; }
    // How many bytes it was fed since this was last asked, or a line handed out (which tells
    // them in its `bytes`): blank lines and line ends too.
    std::size_t TakeFed() { return std::exchange(fed_, 0); }

  private:
    gomocup::LineSplitter splitter_;
    std::deque<gomocup::Line> lines_;
    std::size_t held_ = 0;
    std::size_t fed_ = 0;
};

// The environment entry an engine is started with, NAME=VALUE, a new value for each start.
// Every process it starts inherits it, also one that leaves its process group (setsid), and
// that is how EndMarkedProcesses finds them.
inline constexpr const char* EngineMarkName = "STONEMARK_ENGINE";
std::string NewEngineMark();
// Kills every process whose environment holds `mark` and reaps those that are this process's
// children (orphans taken in as a subreaper).  Only where /proc tells (Linux); elsewhere the
// process group's end is all.
void EndMarkedProcesses(const std::string& mark);

// Why `program` cannot be run as an engine, in a few plain words ("there is no such file", "it
// is a folder", "it is not marked as a program"), or "" when it can.  What the ports' CannotRun
// says.
std::string ProgramCannotRun(const std::string& program);

class EnginePort {
  public:
    virtual ~EnginePort() = default;
    // Why `program` cannot be run (see ProgramCannotRun), or "" when it can: looked at before
    // a start, and when the user chooses an engine.
    virtual std::string CannotRun(const std::string& program) = 0;
    // Starts the program; false, with the system's reason in `why`, when it cannot start.
    // A process still running is stopped first.
    virtual bool Start(const EngineCommand& command, std::string& why) = 0;
    // Writes `line` and a line end; false when the engine no longer reads.
    virtual bool Send(const std::string& line) = 0;
    // The next line, waiting until the port's clock reaches `deadlineMs` at the latest.  Other
    // events may run meanwhile; `wanted` is looked at after each and a false calls the wait off.
    virtual EngineRead ReadLine(std::int64_t deadlineMs, const std::function<bool()>& wanted) = 0;
    // Milliseconds on the port's clock, from any fixed moment.
    virtual std::int64_t NowMs() = 0;
    // Ends the process: its input is closed, it gets a moment to go and is then killed.
    virtual void Stop() = 0;
    // The same without the moment to go by itself: what it thinks about is no longer wanted (a
    // move called off by Undo or Escape), and the window does not wait for it.
    virtual void StopNow() { Stop(); }
    virtual bool Running() const = 0;
};

}  // namespace stonemark
