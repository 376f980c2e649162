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
#include "game/random.h"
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

TEST_F(FoldersTest, ADataFolderThatCannotBeMadeIsSaidAtStartAndTheGameGoesOn) {
    std::ofstream(dir / "home") << "a file where the folder should be";
    MainForm flow{s, form, MakePorts(random), folders};
    flow.Form_Load();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "The folder " + folders.data.string() +
                                         " cannot be made, so your level, results and options "
                                         "will not be kept.");
    EXPECT_EQ(s.UserLevel, 1);

    // The options cannot be written: no crash, and the write's own notice, once.
    flow.mnuOptionRemember_Click();
    EXPECT_TRUE(form[mnuOptionRemember].Checked);
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_NE(dialogs.shown[1].text.find("could not be written"), std::string::npos);
    flow.mnuOptionsSound_Click();
    EXPECT_EQ(dialogs.shown.size(), 2u);
}

}  // namespace
}  // namespace stonemark::testing
