// The help viewer and the about box, as the game flow sees them.
#pragma once

#include <string>

namespace stonemark {

// Shows the help file in the program's help window, opened at the page of a window type:
// "Main" for the contents, "Rule" for the rules.  The window is created on first use and kept;
// the program does not wait for it.  False, with nothing shown, when the file cannot be read
// as a help file (damaged, or of another kind).
class HelpViewerPort {
  public:
    virtual ~HelpViewerPort() = default;
    virtual bool ShowHelp(const std::string& helpFile, const std::string& windowType) = 0;
};

// What the about box shows, set when it loads.
struct AboutTexts {
    std::string caption;    // the window's title
    std::string title;      // lbTitle
    std::string version;    // lbVersion
    std::string copyright;  // lbCopyright
    std::string email;      // lbEmail
    std::string website;    // lbWebsite
};

// The about box's handlers, which the window calls.
class AboutBoxHandlers {
  public:
    virtual ~AboutBoxHandlers() = default;
    virtual AboutTexts frmSplash_Load() const = 0;
    virtual void lbEmail_Click() = 0;
    virtual void lbWebsite_Click() = 0;
};

// Shows the about box without a mode, or brings the open one to the front.  OK and the close
// box close it in the window itself.
class AboutBoxPort {
  public:
    virtual ~AboutBoxPort() = default;
    virtual void ShowAboutBox(AboutBoxHandlers& handlers) = 0;
};

}  // namespace stonemark
