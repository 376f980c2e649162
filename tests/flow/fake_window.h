// A main window that counts the requests to close it and keeps whether it shows itself busy.
#pragma once

#include "flow/window_port.h"

namespace stonemark::testing {

class FakeWindow final : public WindowPort {
  public:
    void CloseWindow() override { ++closeRequests; }
    void ShowBusy(bool on) override { busy = on; }
    int closeRequests = 0;
    bool busy = false;
};

}  // namespace stonemark::testing
