// The master's thinking on a thread of its own, waited for in the window's event loop.
#pragma once

#include <QObject>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "flow/think_port.h"

namespace stonemark {

class QtWaits;

class QtThinker final : public ThinkPort {
  public:
    explicit QtThinker(QtWaits& waits);
    // Stops and joins any search still running.
    ~QtThinker() override;
    bool Think(const Search& search, int ms, const std::function<bool()>& wanted) override;

  private:
    struct Job {
        std::thread thread;
        std::atomic<bool> stop{false};
        std::atomic<bool> done{false};
    };
    void StopAll();

    QtWaits& waits_;
    QObject context_;  // the window thread's receiver of the searches' wake-ups
    std::vector<std::shared_ptr<Job>> running_;
};

}  // namespace stonemark
