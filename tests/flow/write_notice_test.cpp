// The files the window writes by itself (record, options, contacts): a failure is said once,
// with the file and the reason, play goes on, and the next write tries again.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>

#include "fake_ports.h"
#include "files/contacts_file.h"
#include "files/options_file.h"
#include "files/record_file.h"
#include "flow/main_form.h"
#include "game/rules/random.h"
#include "support/temp_dir.h"

namespace stonemark {
namespace {

namespace fs = std::filesystem;

class WriteFailures : public ::testing::Test, protected testing::FakePorts {
  protected:
    // A folder where the file should be: no write can replace it.
    void Block(const fs::path& file) {
        fs::remove(file);
        fs::create_directory(file);
        testing::WriteBytes(file / "keep", "x");  // so that nothing removes it as empty
    }
    void Unblock(const fs::path& file) { fs::remove_all(file); }

    std::vector<MessageBox> Warnings() const {
        std::vector<MessageBox> warnings;
        for (const MessageBox& box : dialogs.shown)
            if (box.title == "Warning" && box.icon == Icon::Warning) warnings.push_back(box);
        return warnings;
    }

    testing::TempDir dir;
    GameState s;
    FormModel form;
    SeededRandom random{1};
    MainForm flow{s, form, MakePorts(random, {.fileDialogs = true, .email = true}), dir.path()};
};

TEST_F(WriteFailures, AreSaidOnceWithTheFileAndTheReasonAndTriedAgainAtTheNextWrite) {
    struct Case {
        const char* name;
        fs::path file;
        std::function<void()> write;  // one write of the file, as the user brings it about
        std::function<int()> count;   // what the writes keep, as the game holds it in memory
    };
    const std::vector<Case> cases = {
        {"a loss against the computer", flow.RecordPath(),
         [&] {
             flow.RunMenuCommand(mnuOptionsModePCUser);
             dialogs.answers = {Answer::Yes};
             flow.Form_KeyDown(Key::Escape, 0);  // gives up
         },
         [&] { return static_cast<int>(s.UserLossesVsPc); }},
        {"a remembered option", flow.OptionsPath(), [&] { flow.RunMenuCommand(mnuOptionsSound); },
         [&] { return static_cast<int>(s.Settings.Sound); }},
        {"a contact added", flow.Email().ContactsPath(),
         [&] {
             EmailContactsDialog& c = flow.Email().Contacts();
             c.remoteName = "Ben";
             c.remoteEmail = "ben@example.com";
             c.cmdAdd_Click();
         },
         [&] { return static_cast<int>(flow.Email().Contacts().names.size()); }},
    };
    const std::string reason = std::make_error_code(std::errc::is_a_directory).message();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        flow.Form_Load();
        if (c.file == flow.OptionsPath()) {
            flow.RunMenuCommand(mnuOptionRemember);
            ASSERT_TRUE(fs::exists(c.file));
            fs::remove(c.file);
        }
        dialogs.shown.clear();
        Block(c.file);

        const int before = c.count();
        c.write();
        ASSERT_EQ(Warnings().size(), 1u) << ::testing::PrintToString(dialogs.Texts());
        EXPECT_EQ(Warnings()[0].text, "The file \"" + c.file.string() +
                                          "\" could not be written (" + reason +
                                          "). The game goes on, and the file is written again "
                                          "at the next change.");
        EXPECT_EQ(Warnings()[0].buttons, Buttons::Ok);
        EXPECT_NE(c.count(), before) << "the game holds what could not be written";

        c.write();
        EXPECT_EQ(Warnings().size(), 1u) << "said once, not at every write";

        Unblock(c.file);
        c.write();
        EXPECT_EQ(Warnings().size(), 1u);
        EXPECT_TRUE(fs::is_regular_file(c.file)) << "the next write tries again";

        Block(c.file);
        c.write();
        EXPECT_EQ(Warnings().size(), 2u) << "a new failure after a success is said again";
        Unblock(c.file);
    }
}

}  // namespace
}  // namespace stonemark
