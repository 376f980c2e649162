// The yardstick of the start-up benchmark: a bare QMainWindow with the game's title, in a
// program that links Qt Widgets only; with "--with-text", one line of text in the window.  Started
// by startup_bench with the write end of a pipe; when its window's first paint is done it writes
// the monotonic clock there and leaves.
#include <unistd.h>

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// The monotonic clock, the same in every process (steady_clock is CLOCK_MONOTONIC here).
std::int64_t NowNs() {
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

}  // namespace

int main(int argc, char** argv) {
    int fd = -1;
    bool withText = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--fd=", 5) == 0) fd = std::atoi(argv[i] + 5);
        if (std::strcmp(argv[i], "--with-text") == 0) withText = true;
    }
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    QApplication::setApplicationName(QStringLiteral("Stonemark"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Stonemark"));
    if (withText) window.setCentralWidget(new QLabel(QStringLiteral("Stonemark")));
    FirstPaint watch(&window, fd);
    app.installEventFilter(&watch);
    window.show();
    return QApplication::exec();
}
