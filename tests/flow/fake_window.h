// A main window that only counts the requests to close it.
#pragma once

#include "flow/window_port.h"

namespace stonemark::testing {

class FakeWindow final : public WindowPort {
  public:
    void CloseWindow() override { ++closeRequests; }
    int closeRequests = 0;
};

}  // namespace stonemark::testing
