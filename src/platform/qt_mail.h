// The user's mail program and the desktop's default applications, for the e-mail game.
#pragma once

#include "flow/mail_port.h"

namespace stonemark {

class QtMail final : public MailPort {
  public:
    static constexpr int VerdictWaitMs = 2000;

    // Runs "xdg-email --subject SUBJECT --attach FILE ADDRESS" as a program with its arguments
    // (no shell), so the mail program opens a new message with the file attached.  xdg-email
    // says at once when no mail program is set up (it ends with a failure): the window's events
    // go on while it is waited for, up to VerdictWait; one still running then has started a mail
    // program and is left to run.  Without xdg-email it opens a percent-encoded "mailto:"
    // address with the subject, which attaches nothing (the attachment warning says so).  An
    // address that is not plain starts nothing.
    bool Compose(const std::string& address, const std::string& subject,
                 const std::filesystem::path& attachment) override;
    // Opens the file's URL with the desktop's default application for it.
    bool OpenFile(const std::filesystem::path& file) override;
};

}  // namespace stonemark
