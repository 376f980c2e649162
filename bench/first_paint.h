// For the start-up benchmark's children: sees the first paint of a window and ends the
// process right after it, writing the monotonic clock to the pipe the benchmark gave.
#pragma once

#include <unistd.h>

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdint>
#include <cstdlib>

namespace stonemark::bench {

// The monotonic clock, the same in every process (steady_clock is CLOCK_MONOTONIC here).
inline std::int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

class FirstPaint : public QObject {
  public:
    FirstPaint(QWidget* window, int fd) : window_(window), fd_(fd) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen_ && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == window_) {
            seen_ = true;
            // Queued: runs once the whole window, every child included, has been painted.
            QTimer::singleShot(0, [fd = fd_] {
                const std::int64_t now = NowNs();
                if (write(fd, &now, sizeof now) != sizeof now) std::_Exit(2);
                std::_Exit(0);
            });
        }
        return false;
    }

  private:
    QWidget* window_;
    int fd_;
    bool seen_ = false;
};

}  // namespace stonemark::bench
