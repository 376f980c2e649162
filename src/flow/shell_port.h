// Opening addresses with the desktop: the web site in the browser, a support address in the
// mail program.  The program never waits for them and never reports a failure to open.
#pragma once

#include <string>

namespace stonemark {

class ShellPort {
  public:
    virtual ~ShellPort() = default;
    // Hands a web address (http or https) to the user's browser.
    virtual void OpenWebAddress(const std::string& address) = 0;
    // Opens a new message to a plain e-mail address in the user's mail program.
    virtual void OpenMailTo(const std::string& address) = 0;
};

}  // namespace stonemark
