// The game's side of the start-up benchmark: the program's main() with the window built as the
// game builds it, linked as the game is.  Started by startup_bench with the write end of a pipe
// and the game's folder; when the window's first paint is done it writes the monotonic clock
// there and leaves.
#include <QApplication>
#include <cstdlib>
#include <cstring>

#include "app/window_ports.h"
#include "first_paint.h"
#include "flow/form.h"
#include "game/levels/state.h"
#include "game/rules/random.h"
#include "ui/main_window.h"

int main(int argc, char** argv) {
    int fd = -1;
    const char* folder = "";
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--fd=", 5) == 0) fd = std::atoi(argv[i] + 5);
        if (std::strncmp(argv[i], "--folder=", 9) == 0) folder = argv[i] + 9;
    }
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    QApplication::setApplicationName(QStringLiteral("Stonemark"));
    stonemark::GameState state;
    stonemark::FormModel form;
    stonemark::SeededRandom random;
    stonemark::MainWindow window(state, form, QString::fromUtf8(folder), random,
                                 stonemark::MakeWindowPorts);
    stonemark::bench::FirstPaint watch(&window, fd);
    app.installEventFilter(&watch);
    window.Start();
    return QApplication::exec();
}
