// The desktop's clipboard, as plain text.  The Qt window uses the system clipboard; tests use a
// fake that keeps the text.
#pragma once

#include <string>

namespace stonemark {

class ClipboardPort {
  public:
    virtual ~ClipboardPort() = default;
    // The clipboard's text, "" when it holds none.
    virtual std::string Text() = 0;
    virtual void SetText(const std::string& text) = 0;
};

}  // namespace stonemark
