// The user's mail program and the desktop's default applications, for the e-mail game.
#pragma once

#include "flow/mail_port.h"

namespace stonemark {

class QtMail final : public MailPort {
  public:
    // Runs "xdg-email --subject SUBJECT --attach FILE ADDRESS" as a program with its arguments
    // (no shell), so the mail program opens a new message with the file attached.  Without
    // xdg-email it opens a percent-encoded "mailto:" address with the subject, which attaches
    // nothing (the attachment warning says so).  An address that is not plain starts nothing.
    bool Compose(const std::string& address, const std::string& subject,
                 const std::filesystem::path& attachment) override;
    // Opens the file's URL with the desktop's default application for it.
    bool OpenFile(const std::filesystem::path& file) override;
};

}  // namespace stonemark
