#include "main_window.h"

namespace stonemark {

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Stonemark"));
    resize(640, 520);
}

}  // namespace stonemark
