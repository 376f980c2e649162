// The yardstick of the start-up benchmark: a bare QMainWindow with the game's title, in a
// program that links Qt Widgets only; with "--with-text", one line of text in the window.  Started
// by startup_bench with the write end of a pipe; when its window's first paint is done it writes
// the monotonic clock there and leaves.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <cstdlib>
#include <cstring>

#include "first_paint.h"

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
    stonemark::bench::FirstPaint watch(&window, fd);
    app.installEventFilter(&watch);
    window.show();
    return QApplication::exec();
}
