// The engine port without a window: the engine runs as a child process over pipes and every
// read waits in poll() until its deadline, so the command line's matches never hang on it.
// Each engine leads a process group of its own, and ending it ends the group; what leaves the
// group is found by the mark in its environment (and, with AdoptOrphans, as an orphan of ours)
// and ended too: nothing it started outlives it.
#pragma once

#include <sys/types.h>

#include <string>

#include "engine_host/engine_port.h"

namespace stonemark {

class PosixEngine final : public EnginePort {
  public:
    PosixEngine() = default;
    ~PosixEngine() override;
    PosixEngine(const PosixEngine&) = delete;
    PosixEngine& operator=(const PosixEngine&) = delete;

    std::string CannotRun(const std::string& program) override { return ProgramCannotRun(program); }
    bool Start(const EngineCommand& command, std::string& why) override;
    bool Send(const std::string& line) override;
    EngineRead ReadLine(std::int64_t deadlineMs, const std::function<bool()>& wanted) override;
    std::int64_t NowMs() override;
    void Stop() override;
    bool Running() const override { return pid_ > 0; }

    // From now on SIGTERM, SIGINT and SIGHUP end every engine's process group before they
    // end this program.
    static void EndEnginesOnSignals();
    // On Linux, makes this program the subreaper of what its engines start: a process that
    // leaves an engine's group and outlives its parent comes here, and is ended with the
    // engine.  Only for a program whose every other child is an engine of its own (every child
    // that is not a running engine is then ended).
    static void AdoptOrphans();

  private:
    // Whether the engine's own process has ended (it is not reaped here).
    bool Exited();

    pid_t pid_ = -1;
    int in_ = -1;   // the engine's standard input
    int out_ = -1;  // its standard output
    EngineLineCutter lines_;
    bool ended_ = false;  // its output is closed
    std::string mark_;    // the environment entry it and all it starts carry
};

}  // namespace stonemark
