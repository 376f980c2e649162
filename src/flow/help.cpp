#include "help.h"

#include <algorithm>
#include <cctype>

#include "product.h"

namespace stonemark {

namespace {

bool EndsWithIgnoringCase(const std::string& text, std::string_view ending) {
    if (text.size() < ending.size()) return false;
    return std::equal(ending.begin(), ending.end(), text.end() - ending.size(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) ==
               std::tolower(static_cast<unsigned char>(b));
    });
}

}  // namespace

void HtmlHelp::Complain(const std::string& text) {
    dialogs_.Show({"HTML Help Class", text, Buttons::Ok, Icon::Exclamation});
}

void HtmlHelp::HHDisplayContents() {
    if (!EndsWithIgnoringCase(CHMFile, HelpFileExtension)) {
        Complain(CHMFile + " is not a valid HTML Help file.");
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(std::filesystem::path(CHMFile), ec)) {
        Complain("The file " + CHMFile + " does not exist.\n" +
                 "Please make sure the correct path and file name have been specified.");
        return;
    }
    // A file that is there but cannot be read as help is reported like a missing one.
    if (!viewer_.ShowHelp(CHMFile, HHWindow)) {
        Complain("The file " + CHMFile + " is damaged or is not a help file.\n" +
                 "Please make sure the correct path and file name have been specified.");
    }
}

HelpMenu::HelpMenu(DialogPort& dialogs, ShellPort& shell, HelpViewerPort& viewer,
                   AboutBoxPort& about, std::filesystem::path folder)
    : dialogs_(dialogs),
      shell_(shell),
      viewer_(viewer),
      about_(about),
      folder_(std::move(folder)) {}

std::filesystem::path HelpMenu::HelpFilePath() const {
    return folder_ / HelpFileName;
}

void HelpMenu::ShowHelp(const char* windowType) {
    if (!HelpObject) HelpObject.emplace(dialogs_, viewer_);
    HelpObject->CHMFile = HelpFilePath().string();
    HelpObject->HHWindow = windowType;
    HelpObject->HHDisplayContents();
}

void HelpMenu::mnuHelpHlep_Click() {
    ShowHelp("Main");
}

void HelpMenu::mnuHelpRule_Click() {
    ShowHelp("Rule");
}

void HelpMenu::OpenWebSite() {
    shell_.OpenWebAddress(std::string(WebSiteAddress));
}

void HelpMenu::mnuHelpWeb_Click() {
    OpenWebSite();
}

void HelpMenu::imgWebLink_Click() {
    OpenWebSite();
}

void HelpMenu::mnuHelpAbout_Click() {
    about_.ShowAboutBox(*this);
}

AboutTexts HelpMenu::frmSplash_Load() const {
    AboutTexts texts;
    texts.caption = "About " + std::string(ProductName) + " " + std::string(ProductVersion);
    texts.title = ProductName;
    texts.version = ProductVersion;
    texts.copyright = CopyrightLine;
    texts.email = SupportEmailAddress;
    texts.website = WebSiteText;
    return texts;
}

void HelpMenu::lbEmail_Click() {
    shell_.OpenMailTo(std::string(SupportEmailAddress));
}

void HelpMenu::lbWebsite_Click() {
    OpenWebSite();
}

}  // namespace stonemark
