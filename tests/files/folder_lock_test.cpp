// The data folder's lock: a change to the record, options or contacts file is never written
// while another copy holds the lock, however long it keeps it.
#include "files/folder_lock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "files/contacts_file.h"
#include "files/options_file.h"
#include "files/record_file.h"
#include "game/rules/random.h"
#include "support/temp_dir.h"

namespace stonemark {
namespace {

using std::chrono::milliseconds;
using testing::ReadBytes;
using testing::TempDir;

TEST(FolderLock, ASecondLockOnTheFolderIsBusyWhileTheFirstIsHeld) {
    TempDir dir;
    {
        const FolderLock first(dir.path());
        ASSERT_TRUE(first.Held());
        EXPECT_FALSE(first.Busy());
        const FolderLock second(dir.path(), milliseconds(0));
        EXPECT_FALSE(second.Held());
        EXPECT_TRUE(second.Busy());
    }
    const FolderLock after(dir.path(), milliseconds(0));
    EXPECT_TRUE(after.Held());
    EXPECT_FALSE(after.Busy());
}

TEST(FolderLock, AFolderThatIsNotThereIsNeitherHeldNorBusy) {
    TempDir dir;
    const FolderLock lock(dir / "missing", milliseconds(0));
    EXPECT_FALSE(lock.Held());
    EXPECT_FALSE(lock.Busy()) << "written as by a copy alone, as before";
}

// Each of the three files: while another copy holds the lock, the change is a failed write that
// leaves the file as it was; once the lock is free, the same change is written.
TEST(FolderLock, AChangeIsNotWrittenWhileAnotherCopyKeepsTheLock) {
    TempDir dir;
    SeededRandom rng(5);
    const auto record = dir / "QRCdata.qda";
    const auto options = dir / "default.qop";
    const auto contacts = dir / "emaillist.txt";
    ASSERT_TRUE(WriteRecordFile(record, {2, 3, 0, 1}, rng));
    SettingsRecord settings;
    ASSERT_TRUE(WriteOptionsFile(options, settings, 1));
    ASSERT_TRUE(WriteContacts(contacts, {{"me", "me@example.com"}, {}}));

    struct Case {
        const char* name;
        std::filesystem::path file;
        std::function<bool(std::error_code&, milliseconds)> change;
    };
    const Case cases[] = {
        {"the record", record,
         [&](std::error_code& why, milliseconds wait) {
             Record written;
             return UpdateRecordFile(record, RecordChange::Win(), {}, rng, written, why, wait);
         }},
        {"the options", options,
         [&](std::error_code& why, milliseconds wait) {
             KeptOptions before{settings, 1};
             KeptOptions now = before;
             now.settings.Sound = 0;
             return MergeOptionsFile(options, before, now, why, wait);
         }},
        {"the contacts", contacts,
         [&](std::error_code& why, milliseconds wait) {
             Contacts written;
             return AddContacts(contacts, {"me", "me@example.com"}, {{"you", "you@example.com"}},
                                written, why, wait);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string before = ReadBytes(c.file);
        {
            const FolderLock otherCopy(dir.path());
            ASSERT_TRUE(otherCopy.Held());
            std::error_code why;
            EXPECT_FALSE(c.change(why, milliseconds(0)));
            EXPECT_EQ(why, FolderBusyError());
            EXPECT_EQ(why.message(), "another copy of the program kept its folder locked");
            EXPECT_EQ(ReadBytes(c.file), before) << "not written without the lock";
        }
        std::error_code why;
        EXPECT_TRUE(c.change(why, milliseconds(0))) << why.message();
        EXPECT_NE(ReadBytes(c.file), before);
    }
}

}  // namespace
}  // namespace stonemark
