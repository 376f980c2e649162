// Fake mail program and e-mail windows for flow tests: they record what they were asked.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "flow/mail_port.h"

namespace stonemark::testing {

class FakeMail final : public MailPort {
  public:
    struct Message {
        std::string address;
        std::string subject;
        std::filesystem::path attachment;
        std::string contents;  // the attachment as it was when handed over
    };
    bool Compose(const std::string& address, const std::string& subject,
                 const std::filesystem::path& attachment) override {
        std::string contents;
        if (std::FILE* f = std::fopen(attachment.c_str(), "rb")) {
            char buffer[4096];
            std::size_t n;
            while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
                contents.append(buffer, n);
            std::fclose(f);
        }
        sent.push_back({address, subject, attachment, contents});
        return opens;
    }
    bool OpenFile(const std::filesystem::path& file) override {
        opened.push_back(file);
        return true;
    }
    std::vector<Message> sent;
    std::vector<std::filesystem::path> opened;
    bool opens = true;  // false: no mail program could be opened
};

class FakeEmailWindows final : public EmailWindowsPort {
  public:
    void ShowContacts(EmailContactsDialog& model) override {
        contactsShown = &model;
        ++contactsShownCount;
    }
    void ShowAttachmentWarning(AttachmentWarning& model) override {
        warning = &model;
        ++warningsShown;
    }

    EmailContactsDialog* contactsShown = nullptr;
    int contactsShownCount = 0;
    AttachmentWarning* warning = nullptr;
    int warningsShown = 0;
};

}  // namespace stonemark::testing
