// The game keeps each file in the folder it is given for it: the help file in the program's
// folder, the options, record and contacts in the data folder, made at start-up, and the games
// where the file dialogs start.
#include <gtest/gtest.h>

#include <fstream>

#include "fake_ports.h"
#include "files/contacts_file.h"
#include "files/options_file.h"
#include "files/record_file.h"
#include "flow/game_files.h"
#include "flow/main_form.h"
#include "game/rules/random.h"
#include "support/temp_dir.h"

namespace stonemark::testing {
namespace {

class FoldersTest : public ::testing::Test, protected FakePorts {
  protected:
    TempDir dir;
    Folders folders{dir / "program", dir / "home" / "data" / "Stonemark",
                    dir / "home" / "Documents" / "Stonemark"};
    GameState s;
    FormModel form;
    SeededRandom random{1};
};

TEST_F(FoldersTest, EachFileGoesToItsOwnFolderAndTheDataFolderIsMadeAtStart) {
    MainForm flow{s, form, MakePorts(random, {.fileDialogs = true}), folders};
    flow.Form_Load();
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_TRUE(std::filesystem::is_directory(folders.data));

    EXPECT_EQ(flow.OptionsPath(), folders.data / OptionsFileName);
    EXPECT_EQ(flow.RecordPath(), folders.data / RecordFileName);
    EXPECT_EQ(flow.Email().ContactsPath(), folders.data / ContactsFileName);
    EXPECT_EQ(flow.Help().HelpFilePath(), folders.program / "Stonemark.qch");
    EXPECT_EQ(flow.Files().GamesFolder(), folders.games);

    flow.mnuOptionRemember_Click();
    EXPECT_TRUE(std::filesystem::is_regular_file(folders.data / OptionsFileName));
    flow.Ladder().ResetUserLevel();
    EXPECT_TRUE(std::filesystem::is_regular_file(folders.data / RecordFileName));
    EXPECT_FALSE(std::filesystem::exists(folders.program));

    flow.Files().mnuGameSaveGame_Click();  // cancelled, but the dialog starts in the games folder
    ASSERT_EQ(fileDialogs.requests.size(), 1u);
    EXPECT_EQ(fileDialogs.requests[0].folder, folders.games);
    EXPECT_TRUE(std::filesystem::is_directory(folders.games));
}

TEST_F(FoldersTest, OneFolderHoldsEverythingAsInACopyRunFromItsOwnFolder) {
    const Folders all = Folders::AllIn(dir.path());
    EXPECT_EQ(all.program, dir.path());
    EXPECT_EQ(all.data, dir.path());
    EXPECT_EQ(all.games, dir / "games");
}

TEST_F(FoldersTest, ADataFolderThatCannotBeMadeIsSaidOnceWithTheReasonAndTheGameGoesOn) {
    std::ofstream(dir / "home") << "a file where the folder should be";
    MainForm flow{s, form, MakePorts(random, {.email = true}), folders};
    flow.Form_Load();
    ASSERT_EQ(dialogs.shown.size(), 1u) << ::testing::PrintToString(dialogs.Texts());
    std::error_code why;
    std::filesystem::create_directories(folders.data, why);
    ASSERT_TRUE(why);
    EXPECT_EQ(dialogs.shown[0].text, "The folder " + folders.data.string() + " cannot be made (" +
                                         why.message() +
                                         "), so your level, results and options will not be "
                                         "kept.");
    EXPECT_EQ(s.UserLevel, 1);

    // Nothing can be written there, and nothing more is said of it: not after a game against
    // the computer, not for the options nor for a contact.
    flow.mnuOptionRemember_Click();
    EXPECT_TRUE(form[mnuOptionRemember].Checked);
    flow.mnuOptionsSound_Click();
    flow.RunMenuCommand(mnuOptionsModePCUser);
    dialogs.answers = {Answer::Yes};
    flow.Form_KeyDown(Key::Escape, 0);  // gives up
    EXPECT_EQ(s.UserLossesVsPc, 1) << "the game counts it all the same";
    EmailContactsDialog& contacts = flow.Email().Contacts();
    contacts.remoteName = "Ben";
    contacts.remoteEmail = "ben@example.com";
    contacts.cmdAdd_Click();
    EXPECT_EQ(dialogs.shown.size(), 2u) << ::testing::PrintToString(dialogs.Texts());
    EXPECT_EQ(dialogs.shown[1].buttons, Buttons::YesNo) << "the other box: the give-up question";
}

TEST_F(FoldersTest, WithNoDataFolderAtAllThatIsSaidOnceAndNothingIsReadOrWritten) {
    folders.data.clear();
    std::filesystem::create_directories(dir / "cwd");
    struct RunIn {  // the program runs in a folder of its own, for the length of the test
        std::filesystem::path before = std::filesystem::current_path();
        explicit RunIn(const std::filesystem::path& folder) {
            std::filesystem::current_path(folder);
        }
        ~RunIn() { std::filesystem::current_path(before); }
    };
    {
        const RunIn runIn(dir / "cwd");
        MainForm flow{s, form, MakePorts(random, {.email = true}), folders};
        flow.Form_Load();
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(dialogs.shown[0].text,
                  "No home folder is known for you (HOME is not set, and the system names none), "
                  "so your level, results and options will not be kept.");
        flow.mnuOptionRemember_Click();
        flow.RunMenuCommand(mnuOptionsModePCUser);
        dialogs.answers = {Answer::Yes};
        flow.Form_KeyDown(Key::Escape, 0);
        EXPECT_EQ(s.UserLossesVsPc, 1);
        EmailContactsDialog& contacts = flow.Email().Contacts();
        contacts.remoteName = "Ben";
        contacts.remoteEmail = "ben@example.com";
        contacts.cmdAdd_Click();
        EXPECT_EQ(dialogs.shown.size(), 2u) << ::testing::PrintToString(dialogs.Texts());
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir / "cwd")) << "nothing written where it runs";
}

}  // namespace
}  // namespace stonemark::testing
