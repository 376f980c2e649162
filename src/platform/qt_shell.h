// The shell port over QDesktopServices: web addresses to the browser, mailto links to the mail
// program.  Addresses are parsed and percent-encoded as URLs, never passed to a command line.
#pragma once

#include <QUrl>

#include "flow/shell_port.h"

namespace stonemark {

class QtShell final : public ShellPort {
  public:
    void OpenWebAddress(const std::string& address) override;
    void OpenMailTo(const std::string& address) override;

    // The URLs handed to the desktop; an empty URL when the address cannot be one (a web
    // address other than http or https, an e-mail address without "@").
    static QUrl WebUrl(const std::string& address);
    static QUrl MailUrl(const std::string& address);
};

}  // namespace stonemark
