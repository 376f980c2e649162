#include <QApplication>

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
    return QApplication::exec();
}
