// The Qt side of the game files: the file dialog and the local date and time as the user's
// locale writes them.
#pragma once

#include "flow/file_dialog_port.h"
#include "flow/local_time_port.h"
#include "qt_ports.h"

class QWidget;

namespace stonemark {

class QtFileDialogs final : public FileDialogPort {
  public:
    QtFileDialogs(QWidget* parent, Refresh refresh, const WaitPort& waits);
    std::optional<std::string> Choose(const FileDialogRequest& request) override;

  private:
    QWidget* parent_;
    Refresh refresh_;
    const WaitPort& waits_;
};

class QtLocalTime final : public LocalTimePort {
  public:
    std::string DateTimeText() override;
};

}  // namespace stonemark
