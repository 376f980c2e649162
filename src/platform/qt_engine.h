// The engine port in the window: the engine runs as a QProcess (the program and its arguments,
// never a shell) and every read waits in the window's event loop, so the window stays live
// while it thinks and a new game, Escape or closing the window call the wait off.  Each engine
// leads a process group of its own, and ending it ends the group and whatever carries its mark
// (engine_port.h).
#pragma once

#include <sys/types.h>

#include <QObject>
#include <QProcess>
#include <memory>
#include <string>

#include "engine_host/engine_port.h"

namespace stonemark {

class QtWaits;

class QtEngine final : public EnginePort {
  public:
    explicit QtEngine(QtWaits& waits);
    ~QtEngine() override;

    std::string CannotRun(const std::string& program) override { return ProgramCannotRun(program); }
    bool Start(const EngineCommand& command, std::string& why) override;
    bool Send(const std::string& line) override;
    EngineRead ReadLine(std::int64_t deadlineMs, const std::function<bool()>& wanted) override;
    std::int64_t NowMs() override;
    void Stop() override { End(true); }
    void StopNow() override { End(false); }
    bool Running() const override;

  private:
    void TakeOutput();
    // Ends the process, with a moment to go by itself first when `politely`.
    void End(bool politely);

    QtWaits& waits_;
    QObject context_;  // the receiver of the process's signals
    std::unique_ptr<QProcess> process_;
    pid_t group_ = 0;  // the engine's process group, which is its own process's number
    EngineLineCutter lines_;
    bool ended_ = true;
    bool flooded_ = false;  // it wrote more than MaxEngineQuietBytes unread, and was ended
    std::string mark_;      // the environment entry it and all it starts carry
};

}  // namespace stonemark
