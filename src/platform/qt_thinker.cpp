#include "qt_thinker.h"

#include <QMetaObject>
#include <chrono>

#include "qt_ports.h"

namespace stonemark {

QtThinker::QtThinker(QtWaits& waits) : waits_(waits) {}

QtThinker::~QtThinker() {
    StopAll();
}

void QtThinker::StopAll() {
    for (const auto& job : running_) {
        job->stop = true;
        if (job->thread.joinable()) job->thread.join();
    }
}

bool QtThinker::Think(const Search& search, int ms, const std::function<bool()>& wanted) {
    // A search begun inside another's wait (a new game started while the master thought)
    // needs the master to itself: the older one is stopped first.
    StopAll();
    auto job = std::make_shared<Job>();
    running_.push_back(job);
    const auto start = std::chrono::steady_clock::now();
    const auto elapsedMs = [start] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now() - start)
            .count();
    };
    job->thread = std::thread([this, job, search, ms, elapsedMs] {
        const StopCheck stop = [&] { return job->stop.load() || elapsedMs() >= ms; };
        const TimeSpent spent = [&] {
            return job->stop.load() || ms <= 0 ? 1.0 : static_cast<double>(elapsedMs()) / ms;
        };
        search(stop, spent);
        job->done = true;
        // Wakes the wait below on the window's thread.
        QMetaObject::invokeMethod(
            &context_, [this] { waits_.Wake(); }, Qt::QueuedConnection);
    });

    bool calledOff = false;
    waits_.WaitUntil(
        [&] {
            if (!calledOff && !wanted()) {
                calledOff = true;
                job->stop = true;
            }
            return job->done.load();
        },
        -1);
    calledOff = calledOff || waits_.Closing() || !wanted();
    job->stop = true;
    if (job->thread.joinable()) job->thread.join();
    std::erase(running_, job);
    return !calledOff;
}

}  // namespace stonemark
