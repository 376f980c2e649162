// The Help menu, the board's web banner and the about box: the help file in the help window,
// the web site in the browser, the support address in the mail program.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "help_port.h"
#include "ports.h"
#include "shell_port.h"

namespace stonemark {

// The help file beside the program.
inline constexpr const char* HelpFileName = "Stonemark.qch";
inline constexpr const char* HelpFileExtension = "qch";

// The help class: which file, which window type, and the one call that shows them.
class HtmlHelp {
  public:
    HtmlHelp(DialogPort& dialogs, HelpViewerPort& viewer) : dialogs_(dialogs), viewer_(viewer) {}

    std::string CHMFile;   // the help file's full path
    std::string HHWindow;  // the window type: "Main" or "Rule"

    // Shows the help file's contents in the window type.  A file name of another kind is
    // reported and tried all the same; a missing or damaged file is reported and nothing is
    // shown.
    void HHDisplayContents();

  private:
    void Complain(const std::string& text);

    DialogPort& dialogs_;
    HelpViewerPort& viewer_;
};

class HelpMenu final : public AboutBoxHandlers {
  public:
    // `folder` is the folder of the help file.
    HelpMenu(DialogPort& dialogs, ShellPort& shell, HelpViewerPort& viewer, AboutBoxPort& about,
             std::filesystem::path folder);

    void mnuHelpHlep_Click();   // "Content..." (F1): the contents
    void mnuHelpRule_Click();   // "Rules...": the rules
    void mnuHelpWeb_Click();    // "Stonemark on the Web..."
    void mnuHelpAbout_Click();  // "About Stonemark..."
    void imgWebLink_Click();    // the web banner on the board after a game

    void OpenWebSite();
    std::filesystem::path HelpFilePath() const;

    // The about box.
    AboutTexts frmSplash_Load() const override;
    void lbEmail_Click() override;
    void lbWebsite_Click() override;

  private:
    void ShowHelp(const char* windowType);

    DialogPort& dialogs_;
    ShellPort& shell_;
    HelpViewerPort& viewer_;
    AboutBoxPort& about_;
    std::filesystem::path folder_;
    std::optional<HtmlHelp> HelpObject;  // made the first time a help command needs it
};

}  // namespace stonemark
