// The Help menu, the web banner and the about box, over the recording shell, help viewer and
// about box.
#include <fstream>

#include "flow/product.h"
#include "flow_fixture.h"

namespace stonemark::testing {
namespace {

class HelpCommands : public FlowTest {
  protected:
    void SetUp() override { Start(); }
    void MakeHelpFile() { std::ofstream(dir / "Stonemark.qch") << "help"; }
    std::string HelpFile() const { return (dir / "Stonemark.qch").string(); }
    std::string MissingText() const {
        return "The file " + HelpFile() +
               " does not exist.\nPlease make sure the correct path and file name have been "
               "specified.";
    }
};

TEST_F(HelpCommands, ContentAndRulesOpenTheHelpFileInTheirWindowTypes) {
    MakeHelpFile();
    flow.Form_KeyDown(Key::F3, 0);  // the help works while a game runs too
    ASSERT_FALSE(s.GameOver);
    const struct {
        Control item;
        const char* windowType;
    } cases[] = {{mnuHelpHlep, "Main"}, {mnuHelpRule, "Rule"}, {mnuHelpHlep, "Main"}};
    for (const auto& c : cases) {
        helpViewer.shown.clear();
        ASSERT_TRUE(flow.RunMenuCommand(c.item));
        ASSERT_EQ(helpViewer.shown.size(), 1u) << ControlName(c.item);
        EXPECT_EQ(helpViewer.shown[0].first, HelpFile());
        EXPECT_EQ(helpViewer.shown[0].second, c.windowType);
    }
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_FALSE(s.GameOver);
}

TEST_F(HelpCommands, ADamagedHelpFileIsReportedLikeAMissingOne) {
    MakeHelpFile();
    helpViewer.readable = false;
    for (Control item : {mnuHelpHlep, mnuHelpRule}) {
        dialogs.shown.clear();
        flow.RunMenuCommand(item);
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(dialogs.shown[0].title, "HTML Help Class");
        EXPECT_EQ(dialogs.shown[0].text,
                  "The file " + HelpFile() +
                      " is damaged or is not a help file.\nPlease make sure the correct path and "
                      "file name have been specified.");
        EXPECT_EQ(dialogs.shown[0].buttons, Buttons::Ok);
        EXPECT_EQ(dialogs.shown[0].icon, Icon::Exclamation);
    }
    EXPECT_TRUE(helpViewer.shown.empty());

    helpViewer.readable = true;
    dialogs.shown.clear();
    flow.RunMenuCommand(mnuHelpRule);
    EXPECT_TRUE(dialogs.shown.empty()) << "the command can be tried again";
    ASSERT_EQ(helpViewer.shown.size(), 1u);
}

TEST_F(HelpCommands, AMissingHelpFileIsReportedAndTheCommandCanBeTriedAgain) {
    for (Control item : {mnuHelpHlep, mnuHelpRule}) {
        dialogs.shown.clear();
        flow.RunMenuCommand(item);
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(dialogs.shown[0].title, "HTML Help Class");
        EXPECT_EQ(dialogs.shown[0].text, MissingText());
        EXPECT_EQ(dialogs.shown[0].buttons, Buttons::Ok);
        EXPECT_EQ(dialogs.shown[0].icon, Icon::Exclamation);
    }
    EXPECT_TRUE(helpViewer.shown.empty());

    MakeHelpFile();
    dialogs.shown.clear();
    flow.RunMenuCommand(mnuHelpRule);
    EXPECT_TRUE(dialogs.shown.empty());
    ASSERT_EQ(helpViewer.shown.size(), 1u);
    EXPECT_EQ(helpViewer.shown[0].second, "Rule");
}

TEST_F(HelpCommands, TheHelpClassReportsAFileOfAnotherKindAndGoesOn) {
    std::ofstream(dir / "notes.txt") << "text";
    std::ofstream(dir / "UPPER.QCH") << "help";
    const struct {
        std::string file;
        std::vector<std::string> messages;
        bool shown;
    } cases[] = {
        {(dir / "notes.txt").string(),
         {(dir / "notes.txt").string() + " is not a valid HTML Help file."},
         true},
        {(dir / "gone.txt").string(),
         {(dir / "gone.txt").string() + " is not a valid HTML Help file.",
          "The file " + (dir / "gone.txt").string() +
              " does not exist.\nPlease make sure the correct path and file name have been "
              "specified."},
         false},
        {(dir / "UPPER.QCH").string(), {}, true},  // the letter case of the ending is ignored
    };
    for (const auto& c : cases) {
        dialogs.shown.clear();
        helpViewer.shown.clear();
        HtmlHelp help(dialogs, helpViewer);
        help.CHMFile = c.file;
        help.HHWindow = "Main";
        help.HHDisplayContents();
        EXPECT_EQ(dialogs.Texts(), c.messages) << c.file;
        EXPECT_EQ(helpViewer.shown.size(), c.shown ? 1u : 0u) << c.file;
    }
}

TEST_F(HelpCommands, TheWebMenuAndTheBannerOpenTheWebSite) {
    flow.RunMenuCommand(mnuHelpWeb);
    ASSERT_TRUE(form[imgWebLink].Visible);  // idle after start-up: the banner is shown
    flow.Help().imgWebLink_Click();
    const std::vector<FakeShell::Opened> expected = {{"web", std::string(WebSiteAddress)},
                                                     {"web", std::string(WebSiteAddress)}};
    EXPECT_EQ(shell.opened, expected);
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(HelpCommands, TheAboutBoxShowsTheProductAndItsLinksOpenTheAddresses) {
    flow.RunMenuCommand(mnuHelpAbout);
    ASSERT_EQ(aboutBox.shows, 1);
    ASSERT_NE(aboutBox.open, nullptr);
    EXPECT_EQ(aboutBox.texts.caption, "About Stonemark V1.01");
    EXPECT_EQ(aboutBox.texts.title, "Stonemark");
    EXPECT_EQ(aboutBox.texts.version, "V1.01");
    EXPECT_EQ(aboutBox.texts.copyright, CopyrightLine);
    EXPECT_EQ(aboutBox.texts.email, SupportEmailAddress);
    EXPECT_EQ(aboutBox.texts.website, WebSiteText);

    flow.RunMenuCommand(mnuHelpAbout);  // the same box again, to the front
    EXPECT_EQ(aboutBox.shows, 2);
    EXPECT_EQ(aboutBox.open, &flow.Help());

    aboutBox.open->lbEmail_Click();
    aboutBox.open->lbWebsite_Click();
    const std::vector<FakeShell::Opened> expected = {{"mail", std::string(SupportEmailAddress)},
                                                     {"web", std::string(WebSiteAddress)}};
    EXPECT_EQ(shell.opened, expected);
}

TEST(ShortWebAddress, DropsTheSchemeAndTheClosingSlash) {
    const struct {
        std::string_view address, shown;
    } cases[] = {
        {"https://stonemark.example.org", "stonemark.example.org"},
        {"http://stonemark.example.org/", "stonemark.example.org"},
        {"https://example.org/games/stonemark/", "example.org/games/stonemark"},
        {"stonemark.example.org", "stonemark.example.org"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShortWebAddress(c.address), c.shown);
}

}  // namespace
}  // namespace stonemark::testing
