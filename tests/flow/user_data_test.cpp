// The user's own files (record, options, contacts) under two copies of the program at once, and
// a record file the user cannot read.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "fake_ports.h"
#include "fake_statistics_window.h"
#include "files/contacts_file.h"
#include "files/options_file.h"
#include "files/record_file.h"
#include "flow/main_form.h"
#include "game/rules/random.h"
#include "support/temp_dir.h"
#include "support/unreadable.h"

namespace stonemark::testing {
namespace {

// One running copy of the program over the user's folder.
struct Copy : FakePorts {
    explicit Copy(const std::filesystem::path& folder, std::uint64_t seed)
        : random(seed), flow(s, form, MakePorts(random, {.window = true, .email = true}), folder) {
        flow.SetStatisticsWindow(statistics);
        flow.Form_Load();
    }
    void LoseAGame() {
        flow.RunMenuCommand(mnuOptionsModePCUser);
        dialogs.answers = {Answer::Yes};
        flow.Form_KeyDown(Key::Escape, 0);  // gives up
    }
    GameState s;
    FormModel form;
    SeededRandom random;
    FakeStatisticsWindow statistics;
    MainForm flow;
};

class UserData : public ::testing::Test {
  protected:
    Record OnDisk() const {
        Record record;
        EXPECT_EQ(ReadRecordFile(dir / RecordFileName, record), RecordRead::Ok);
        return record;
    }
    std::unique_ptr<Copy> Start(std::uint64_t seed) {
        return std::make_unique<Copy>(dir.path(), seed);
    }
    TempDir dir;
};

TEST_F(UserData, TwoCopiesLoseNoResult) {
    auto a = Start(1);
    auto b = Start(2);
    a->LoseAGame();
    b->LoseAGame();
    a->LoseAGame();
    EXPECT_EQ(OnDisk().losses, 3);
    EXPECT_EQ(a->s.UserLossesVsPc, 3) << "the copy that wrote last holds what it wrote";

    // The other copy's statistics show every result, its own and the other's.
    b->flow.RunMenuCommand(mnuToolsStatistics);
    ASSERT_EQ(b->statistics.opened.size(), 1u);
    EXPECT_EQ(b->statistics.opened[0].Labels().lblLoseGames, "3");

    // And a third copy starts with all three.
    auto c = Start(3);
    EXPECT_EQ(c->s.UserLossesVsPc, 3);
}

TEST_F(UserData, ALevelResetInOneCopyIsNotUndoneByTheOther) {
    {
        SeededRandom filler(4);
        ASSERT_TRUE(WriteRecordFile(dir / RecordFileName, {5, 2, 0, 1}, filler));
    }
    auto a = Start(1);
    auto b = Start(2);
    ASSERT_EQ(a->s.UserLevel, 5);
    b->flow.Ladder().ResetUserLevel();
    a->LoseAGame();
    const Record record = OnDisk();
    EXPECT_EQ(record.level, 1);
    EXPECT_EQ(record.losses, 2);
    EXPECT_EQ(a->s.UserLevel, 1);
    EXPECT_FALSE(a->form[mnuLevel2].Enabled) << "the level menus follow the level";
}

TEST_F(UserData, EachOptionIsTheLastChoiceOfItInEitherCopy) {
    auto a = Start(1);
    a->flow.mnuOptionRemember_Click();  // the options file is kept from now on
    auto b = Start(2);
    ASSERT_TRUE(b->form[mnuOptionRemember].Checked);
    a->flow.RunMenuCommand(mnuOptionsSound);            // off in one copy
    b->flow.RunMenuCommand(mnuOptionsRuleDisable3344);  // the advanced rule in the other
    ASSERT_EQ(a->s.Settings.Sound, 0);
    ASSERT_EQ(b->s.Settings.Rule, 1);

    auto c = Start(3);
    EXPECT_EQ(c->s.Settings.Sound, 0);
    EXPECT_EQ(c->s.Settings.Rule, 1);

    // A choice made again later wins, in whichever copy.
    b->flow.RunMenuCommand(mnuOptionsSound);  // on, then off again in the same copy
    b->flow.RunMenuCommand(mnuOptionsSound);
    a->flow.RunMenuCommand(mnuOptionsSound);  // on
    auto d = Start(4);
    EXPECT_EQ(d->s.Settings.Sound, 1);
    EXPECT_EQ(d->s.Settings.Rule, 1);
}

TEST_F(UserData, ContactsAddedInBothCopiesAreAllKept) {
    auto a = Start(1);
    auto b = Start(2);
    EmailContactsDialog& inA = a->flow.Email().Contacts();
    EmailContactsDialog& inB = b->flow.Email().Contacts();
    inA.Form_Load();
    inB.Form_Load();
    inA.yourName = "Ann";
    inA.yourEmail = "ann@example.com";
    inA.remoteName = "Ben";
    inA.remoteEmail = "ben@example.com";
    inA.cmdAdd_Click();
    inB.yourName = "Ann";
    inB.yourEmail = "ann@example.com";
    inB.remoteName = "Cara";
    inB.remoteEmail = "cara@example.com";
    inB.cmdAdd_Click();

    const Contacts file = LoadContacts(dir / ContactsFileName);
    const std::vector<Contact> both = {{"Ben", "ben@example.com"}, {"Cara", "cara@example.com"}};
    EXPECT_EQ(file.list, both);
    EXPECT_EQ(inB.names, (std::vector<std::string>{"Ben", "Cara"}));
    EXPECT_EQ(inB.emails, (std::vector<std::string>{"ben@example.com", "cara@example.com"}));

    // Adding again in the first copy keeps the second's contact, and each is listed once.
    inA.remoteName = "Dan";
    inA.remoteEmail = "dan@example.com";
    inA.cmdAdd_Click();
    EXPECT_EQ(LoadContacts(dir / ContactsFileName).list.size(), 3u);
    EXPECT_EQ(inA.names, (std::vector<std::string>{"Ben", "Cara", "Dan"}));
}

TEST_F(UserData, ARecordFileThatCannotBeReadIsSaidSoAndLeftAsItIs) {
    const auto path = dir / RecordFileName;
    {
        SeededRandom filler(4);
        ASSERT_TRUE(WriteRecordFile(path, {6, 20, 3, 9}, filler));
    }
    const std::string before = ReadBytes(path);
    ASSERT_TRUE(MakeWriteOnly(path));
    {
        const AsTheUser user;
        auto a = Start(1);
        ASSERT_EQ(a->dialogs.shown.size(), 1u) << ::testing::PrintToString(a->dialogs.Texts());
        EXPECT_EQ(a->dialogs.shown[0].title, "Warning");
        EXPECT_EQ(a->dialogs.shown[0].text,
                  "The record file \"" + path.string() +
                      "\" cannot be read (Permission denied). Your level and results are not "
                      "shown, and the file is left as it is.");
        EXPECT_EQ(a->s.UserLevel, 1);

        a->LoseAGame();
        EXPECT_EQ(a->dialogs.shown.size(), 2u) << "the give-up question, and nothing more";
        EXPECT_EQ(a->s.UserLossesVsPc, 1);
    }
    EXPECT_EQ(ReadBytes(path), before) << "nothing reset or written over it";
}

}  // namespace
}  // namespace stonemark::testing
