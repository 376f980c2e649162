#include <QApplication>
#include <QFileInfo>
#include <QTimer>

#include "flow/form.h"
#include "game/random.h"
#include "game/state.h"
#include "ui/main_window.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Stonemark"));

    stonemark::GameState state;
    stonemark::FormModel form;
    stonemark::SeededRandom random;
    stonemark::MainWindow window(state, form, QApplication::applicationDirPath(), random);
    window.Start();
    // "stonemark mygame.txt", as a file manager's "open with" runs it: the game file is loaded
    // once the window is up.
    for (const QString& argument : QApplication::arguments().mid(1)) {
        if (argument.startsWith(QLatin1Char('-'))) continue;
        const QString path = QFileInfo(argument).absoluteFilePath();
        QTimer::singleShot(0, &window, [&window, path] { window.OpenGameFile(path); });
        break;
    }
    return QApplication::exec();
}
