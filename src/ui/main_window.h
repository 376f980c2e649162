// The main window of Stonemark.
#pragma once

#include <QMainWindow>

namespace stonemark {

class MainWindow : public QMainWindow {
    Q_OBJECT
  public:
    explicit MainWindow(QWidget* parent = nullptr);
};

}  // namespace stonemark
