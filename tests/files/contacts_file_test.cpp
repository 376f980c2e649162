#include "files/contacts_file.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace stonemark {
namespace {

using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

TEST(ContactsFile, LoadsTheLocalPlayerAndTheList) {
    TempDir dir;
    WriteBytes(dir / "emaillist.txt",
               "  Me ### me@example.org  \r\nAnn###ann@example.org\r\nno separator here\r\n"
               "\r\nBob ###bob@example.org\nAnn###ann@example.org");
    const Contacts c = LoadContacts(dir / "emaillist.txt");
    EXPECT_EQ(c.you, (Contact{"Me ", " me@example.org"})) << "spaces beside ### stay";
    const std::vector<Contact> expected = {
        {"Ann", "ann@example.org"}, {"Bob ", "bob@example.org"}, {"Ann", "ann@example.org"}};
    EXPECT_EQ(c.list, expected);
}

TEST(ContactsFile, AFirstLineWithoutTheSeparatorGivesNoLocalPlayer) {
    TempDir dir;
    WriteBytes(dir / "emaillist.txt", "just a name\r\nAnn###ann@example.org\r\n");
    const Contacts c = LoadContacts(dir / "emaillist.txt");
    EXPECT_EQ(c.you, Contact{});
    ASSERT_EQ(c.list.size(), 1u);

    // Rewriting from what was loaded drops that line.
    ASSERT_TRUE(WriteContacts(dir / "emaillist.txt", c));
    EXPECT_EQ(ReadBytes(dir / "emaillist.txt"), "###\r\nAnn###ann@example.org\r\n");
}

TEST(ContactsFile, RoundTripsAndMissingFilesGiveNothing) {
    TempDir dir;
    EXPECT_TRUE(LoadContacts(dir / "emaillist.txt").list.empty());
    const Contacts written{{"Me", "me@example.org"},
                           {{"Ann", "ann@example.org"}, {"Ann", "ann@example.org"}}};
    ASSERT_TRUE(WriteContacts(dir / "emaillist.txt", written));
    EXPECT_EQ(ReadBytes(dir / "emaillist.txt"),
              "Me###me@example.org\r\nAnn###ann@example.org\r\nAnn###ann@example.org\r\n");
    const Contacts read = LoadContacts(dir / "emaillist.txt");
    EXPECT_EQ(read.you, written.you);
    EXPECT_EQ(read.list, written.list);
}

}  // namespace
}  // namespace stonemark
