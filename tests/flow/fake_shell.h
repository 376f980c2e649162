// Fakes for the shell, the help viewer and the about box: they record what the game asked for.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "flow/help_port.h"
#include "flow/shell_port.h"

namespace stonemark::testing {

class FakeShell final : public ShellPort {
  public:
    struct Opened {
        std::string kind;  // "web" or "mail"
        std::string address;
        bool operator==(const Opened&) const = default;
    };
    void OpenWebAddress(const std::string& address) override { opened.push_back({"web", address}); }
    void OpenMailTo(const std::string& address) override { opened.push_back({"mail", address}); }

    std::vector<Opened> opened;
};

class FakeHelpViewer final : public HelpViewerPort {
  public:
    bool ShowHelp(const std::string& helpFile, const std::string& windowType) override {
        if (!readable) return false;
        shown.emplace_back(helpFile, windowType);
        return true;
    }
    std::vector<std::pair<std::string, std::string>> shown;  // file, window type
    bool readable = true;  // false: the file is taken for a damaged one
};

class FakeAboutBox final : public AboutBoxPort {
  public:
    void ShowAboutBox(AboutBoxHandlers& handlers) override {
        ++shows;
        if (!open) texts = handlers.frmSplash_Load();  // a box already open is only raised
        open = &handlers;
    }
    void Close() { open = nullptr; }

    int shows = 0;
    AboutBoxHandlers* open = nullptr;
    AboutTexts texts;
};

}  // namespace stonemark::testing
