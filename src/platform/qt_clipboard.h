// The system clipboard behind the game flow's clipboard port.
#pragma once

#include "flow/clipboard_port.h"

namespace stonemark {

class QtClipboard final : public ClipboardPort {
  public:
    std::string Text() override;
    void SetText(const std::string& text) override;
};

}  // namespace stonemark
