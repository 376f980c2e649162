// What an e-mail game needs from outside: the user's mail program, the desktop's editor for the
// contacts file and the two small windows of the exchange.  The Qt side
// implements them; tests use fakes.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace stonemark {

class EmailContactsDialog;
class AttachmentWarning;

// True for a plain address "local@domain": letters, digits and ". _ + -" before the "@"
// (not starting with "-" or "."), dot-separated labels of letters, digits and "-" after it.
// Anything else (spaces, quotes, a second "@", a leading "-") is refused before it reaches the
// mail program.
bool IsPlainAddress(std::string_view address);

class MailPort {
  public:
    virtual ~MailPort() = default;
    // Opens a new message in the user's mail program to `address` with `subject` and the file
    // attached, and returns at once.  False when nothing could be started (the address is not
    // plain, or no mail program answered).
    virtual bool Compose(const std::string& address, const std::string& subject,
                         const std::filesystem::path& attachment) = 0;
    // Opens the file with the desktop's default application for it, without waiting.
    virtual bool OpenFile(const std::filesystem::path& file) = 0;
};

class EmailWindowsPort {
  public:
    virtual ~EmailWindowsPort() = default;
    // Shows the contacts dialog, not modal: the window calls the model's handlers and closes
    // when they say so.
    virtual void ShowContacts(EmailContactsDialog& model) = 0;
    // Shows the attachment warning, not modal.
    virtual void ShowAttachmentWarning(AttachmentWarning& model) = 0;
};

struct EmailPorts {
    MailPort& mail;
    EmailWindowsPort& windows;
};

}  // namespace stonemark
