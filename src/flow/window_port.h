// The main window itself, as the game flow sees it.
#pragma once

namespace stonemark {

class WindowPort {
  public:
    virtual ~WindowPort() = default;
    // Closes the window as its close box would, questions included.
    virtual void CloseWindow() = 0;
    // Shows, or stops showing, that the game works on something the user waits for while the
    // window still takes clicks and keys (the busy pointer of the desktop).
    virtual void ShowBusy(bool busy) { (void)busy; }
};

}  // namespace stonemark
