// The window's ports, made by the program: the Qt side of every port the game reaches the world
// through, for one window.
#pragma once

#include <memory>

#include "ui/main_window.h"

namespace stonemark {

// Makes the window's ports while the window is built, before its controls: the boxes and file
// dialogs open over `window`, the waits draw it again, the e-mail windows run their commands
// through it and the boxes keep clear of its board.  The sounds come from `folders.program`.
std::unique_ptr<WindowPorts> MakeWindowPorts(MainWindow& window, const Folders& folders,
                                             Random& random);

}  // namespace stonemark
