// The main window itself, as the game flow sees it.
#pragma once

namespace stonemark {

class WindowPort {
  public:
    virtual ~WindowPort() = default;
    // Closes the window as its close box would, questions included.
    virtual void CloseWindow() = 0;
};

}  // namespace stonemark
