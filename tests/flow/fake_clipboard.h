// A clipboard that keeps its text for the test to set and read.
#pragma once

#include <string>

#include "flow/clipboard_port.h"

namespace stonemark::testing {

class FakeClipboard final : public ClipboardPort {
  public:
    std::string Text() override { return text; }
    void SetText(const std::string& t) override {
        text = t;
        ++copies;
    }
    std::string text;
    int copies = 0;
};

}  // namespace stonemark::testing
