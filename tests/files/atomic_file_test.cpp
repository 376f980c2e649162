#include "files/atomic_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <set>

#include "support/temp_dir.h"

namespace stonemark {
namespace {

using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;
namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;

// Runs `body` as an ordinary user: root may write any file, so when the tests run as root the
// body runs in a child process that has given up root.
bool AsOrdinaryUser(const std::function<bool()>& body) {
    if (::geteuid() != 0) return body();
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(3);
        ::_exit(body() ? 0 : 1);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct stat Status(const fs::path& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st;
}

// Makes the file's last change look `age` old.
void MakeOld(const fs::path& path, std::chrono::seconds age) {
    fs::last_write_time(path, fs::file_time_type::clock::now() - age);
}

TEST(WriteFileAtomically, ReplacesTheFileAndLeavesNothingElse) {
    TempDir dir;
    const auto file = dir / "game.txt";
    WriteBytes(file, "old contents");
    ASSERT_TRUE(WriteFileAtomically(file, "new\r\ncontents"));
    EXPECT_EQ(ReadBytes(file), "new\r\ncontents");
    EXPECT_EQ(dir.Entries(), 1u);
}

TEST(WriteFileAtomically, AFailedWriteLeavesTheOldFile) {
    TempDir dir;
    EXPECT_FALSE(WriteFileAtomically(dir / "missing-folder" / "x.txt", "data"));

    // A folder standing where the file should go cannot be replaced.
    std::filesystem::create_directory(dir / "taken");
    EXPECT_FALSE(WriteFileAtomically(dir / "taken", "data"));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "taken"));
    EXPECT_EQ(dir.Entries(), 1u) << "no temporary file is left behind";
}

TEST(WriteFileAtomically, SaysWhyAWriteFailed) {
    TempDir dir;
    std::error_code why;
    EXPECT_FALSE(WriteFileAtomically(dir / "missing-folder" / "x.txt", "data", why));
    EXPECT_EQ(why, std::errc::no_such_file_or_directory) << why.message();
    fs::create_directory(dir / "taken");
    EXPECT_FALSE(WriteFileAtomically(dir / "taken", "data", why));
    EXPECT_EQ(why, std::errc::is_a_directory) << why.message();
    EXPECT_TRUE(WriteFileAtomically(dir / "fine", "data", why));
    EXPECT_FALSE(why);
}

TEST(WriteFileAtomically, WritesThroughSymbolicLinksToTheirTarget) {
    TempDir dir;
    fs::create_directory(dir / "real");
    WriteBytes(dir / "real" / "emaillist.txt", "old");
    fs::create_symlink("real/emaillist.txt", dir / "link");  // relative, as users make them
    fs::create_symlink(dir / "link", dir / "link-to-link");
    fs::create_symlink("real/new.txt", dir / "dangling");

    ASSERT_TRUE(WriteFileAtomically(dir / "link-to-link", "new"));
    EXPECT_TRUE(fs::is_symlink(dir / "link-to-link"));
    EXPECT_TRUE(fs::is_symlink(dir / "link"));
    EXPECT_EQ(ReadBytes(dir / "real" / "emaillist.txt"), "new");

    ASSERT_TRUE(WriteFileAtomically(dir / "dangling", "made"));
    EXPECT_TRUE(fs::is_symlink(dir / "dangling"));
    EXPECT_EQ(ReadBytes(dir / "real" / "new.txt"), "made");

    fs::create_symlink("loop-b", dir / "loop-a");
    fs::create_symlink("loop-a", dir / "loop-b");
    std::error_code why;
    EXPECT_FALSE(WriteFileAtomically(dir / "loop-a", "x", why));
    EXPECT_EQ(why, std::errc::too_many_symbolic_link_levels) << why.message();
    EXPECT_EQ(dir.Entries(), 6u) << "nothing else is left in the folder";
}

TEST(WriteFileAtomically, FollowsAnotherUsersLinkOnlyWhereTheKernelWould) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give a link to another user";
    const struct {
        const char* name;
        fs::perms folderMode;
        uid_t folderOwner;
        uid_t linkOwner;
        bool followed;
    } cases[] = {
        {"another user's link in a shared folder", fs::perms(01777), 0, kNobody, false},
        {"the user's own link in a shared folder", fs::perms(01777), 0, 0, true},
        {"the folder owner's link in a shared folder", fs::perms(01777), kNobody, kNobody, true},
        {"another user's link in a folder without the sticky bit", fs::perms(0777), 0, kNobody,
         true},
        {"another user's link in a sticky folder only its owner writes", fs::perms(01755), 0,
         kNobody, true},
    };
    for (const auto& c : cases) {
        for (const bool dangling : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (dangling ? ", dangling" : ""));
            TempDir dir;
            const auto victim = dir / "victim.txt";
            if (!dangling) WriteBytes(victim, "root's own");
            const auto shared = dir / "shared";
            fs::create_directory(shared);
            fs::permissions(shared, c.folderMode);
            const auto link = shared / "game-0001.txt";
            fs::create_symlink(victim, link);
            ASSERT_EQ(::lchown(link.c_str(), c.linkOwner, c.linkOwner), 0);
            ASSERT_EQ(::chown(shared.c_str(), c.folderOwner, c.folderOwner), 0);

            std::error_code why;
            EXPECT_EQ(WriteFileAtomically(link, "game", why), c.followed) << why.message();
            EXPECT_TRUE(fs::is_symlink(link)) << "the link itself is never replaced";
            if (c.followed) {
                EXPECT_EQ(ReadBytes(victim), "game");
            } else {
                EXPECT_EQ(why, ForeignLinkError());
                EXPECT_EQ(why.message(),
                          "the name is another user's link in a shared folder, which is not "
                          "followed");
                EXPECT_EQ(fs::exists(victim), !dangling);
                if (!dangling) {
                    EXPECT_EQ(ReadBytes(victim), "root's own");
                }
            }
        }
    }
}

TEST(WriteFileAtomically, RefusesAnotherUsersLinkAnywhereOnAChainOfLinks) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give a link to another user";
    TempDir dir;
    WriteBytes(dir / "victim.txt", "root's own");
    const auto shared = dir / "shared";
    fs::create_directory(shared);
    fs::permissions(shared, fs::perms(01777));
    fs::create_symlink(dir / "victim.txt", shared / "planted");
    ASSERT_EQ(::lchown((shared / "planted").c_str(), kNobody, kNobody), 0);
    fs::create_symlink(shared / "planted", dir / "mine");  // the user's own link, to the planted

    std::error_code why;
    EXPECT_FALSE(WriteFileAtomically(dir / "mine", "game", why));
    EXPECT_EQ(why, ForeignLinkError());
    EXPECT_EQ(ReadBytes(dir / "victim.txt"), "root's own");
}

TEST(WriteFileAtomically, KeepsTheTargetsPermissions) {
    TempDir dir;
    for (const fs::perms mode :
         {fs::perms(0600), fs::perms(0640), fs::perms(0664), fs::perms(0700)}) {
        const auto file = dir / "emaillist.txt";
        WriteBytes(file, "old");
        fs::permissions(file, mode);
        ASSERT_TRUE(WriteFileAtomically(file, "new"));
        EXPECT_EQ(fs::status(file).permissions(), mode) << static_cast<int>(mode);
        EXPECT_EQ(ReadBytes(file), "new");
    }
}

TEST(WriteFileAtomically, KeepsTheTargetsOwner) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
    TempDir dir;
    const auto file = dir / "game.txt";
    WriteBytes(file, "old");
    ASSERT_EQ(::chown(file.c_str(), kNobody, kNobody), 0);
    ASSERT_TRUE(WriteFileAtomically(file, "new"));
    EXPECT_EQ(Status(file).st_uid, kNobody);
    EXPECT_EQ(Status(file).st_gid, kNobody);
    EXPECT_EQ(ReadBytes(file), "new");
}

TEST(WriteFileAtomically, KeepsHardLinksTogether) {
    TempDir dir;
    WriteBytes(dir / "a.txt", "a longer old text");
    fs::create_hard_link(dir / "a.txt", dir / "b.txt");
    for (const std::string_view bytes : {"short", "a text longer than the one before it"}) {
        ASSERT_TRUE(WriteFileAtomically(dir / "a.txt", bytes));
        EXPECT_EQ(ReadBytes(dir / "b.txt"), bytes);
        EXPECT_EQ(fs::hard_link_count(dir / "a.txt"), 2u);
    }
    EXPECT_EQ(dir.Entries(), 2u);
}

TEST(WriteFileAtomically, RefusesAFileTheUserMayNotWrite) {
    TempDir dir;
    // The folder itself is open to all: only the file says no.
    fs::permissions(dir.path(), fs::perms(0777));
    const auto file = dir / "QRCdata.qda";
    WriteBytes(file, "old");
    fs::permissions(file, fs::perms(0444));
    EXPECT_TRUE(AsOrdinaryUser([&] {
        std::error_code why;
        return !WriteFileAtomically(file, "new", why) && why == std::errc::permission_denied;
    }));
    EXPECT_EQ(ReadBytes(file), "old");
    EXPECT_EQ(fs::status(file).permissions(), fs::perms(0444));
    EXPECT_EQ(dir.Entries(), 1u);
}

TEST(WriteFileAtomically, WritesAWritableFileInAFolderItMayNotChange) {
    TempDir dir;
    fs::create_directory(dir / "locked");
    const auto file = dir / "locked" / "default.qop";
    WriteBytes(file, "old contents");
    fs::permissions(file, fs::perms(0666));
    fs::permissions(dir / "locked", fs::perms(0555));
    EXPECT_TRUE(AsOrdinaryUser([&] { return WriteFileAtomically(file, "new"); }));
    EXPECT_EQ(ReadBytes(file), "new");
    EXPECT_FALSE(AsOrdinaryUser([&] { return WriteFileAtomically(dir / "locked" / "x", "new"); }))
        << "a new file cannot be made there";
    fs::permissions(dir / "locked", fs::perms(0755));
}

TEST(WriteFileAtomically, NeverFollowsOrTakesOverWhatStandsAtTheTemporaryName) {
    TempDir dir;
    WriteBytes(dir / "victim", "precious");
    fs::create_symlink(dir / "victim", dir / "planted-link");
    WriteBytes(dir / "planted-file", "someone else's");
    std::vector<std::string> names = {"planted-link", "planted-file", "free-name"};
    std::size_t next = 0;
    std::error_code why;
    ASSERT_TRUE(
        WriteFileAtomically(dir / "game.txt", "new", why, [&] { return names.at(next++); }));
    EXPECT_EQ(next, 3u);
    EXPECT_EQ(ReadBytes(dir / "game.txt"), "new");
    EXPECT_EQ(ReadBytes(dir / "victim"), "precious");
    EXPECT_TRUE(fs::is_symlink(dir / "planted-link"));
    EXPECT_EQ(ReadBytes(dir / "planted-file"), "someone else's");
    EXPECT_FALSE(fs::exists(dir / "free-name"));
}

TEST(WriteFileAtomically, TemporaryNamesAreShortAndUnguessable) {
    std::set<std::string> seen;
    for (int i = 0; i < 1000; ++i) {
        const std::string name = TemporaryFileName();
        EXPECT_LE(name.size(), 32u);
        EXPECT_EQ(name[0], '.');
        EXPECT_TRUE(IsTemporaryFileName(name)) << name;
        seen.insert(name);
    }
    EXPECT_EQ(seen.size(), 1000u);

    // The longest name the system allows can be written.
    TempDir dir;
    const std::string longest(255, 'g');
    ASSERT_TRUE(WriteFileAtomically(dir / longest, "data"));
    EXPECT_EQ(ReadBytes(dir / longest), "data");
}

TEST(WriteFileAtomically, RemovesStaleTemporaryFilesOfInterruptedWrites) {
    TempDir dir;
    const auto old = std::chrono::duration_cast<std::chrono::seconds>(StaleTemporaryAge) +
                     std::chrono::seconds(5);
    struct Case {
        std::string name;
        std::chrono::seconds age;
        bool removed;
    };
    const std::vector<Case> cases = {
        {".smk-0123456789abcdef.tmp", old, true},
        {".smk-fedcba9876543210.tmp", std::chrono::seconds(5), false},  // a write may be running
        // Other programs' files are never ours, however much they look like temporary files.
        {".game.txt.tmp-123456789", old, false},
        {".notes.txt.tmp-4242", old, false},
        {".my draft.tmp-1", old, false},
        {".game.txt.tmp-12x", old, false},
        {".smk-0123456789abcde.tmp", old, false},
        {".smk-0123456789abcdef0.tmp", old, false},
        {".smk-0123456789abcdeg.tmp", old, false},
        {"smk-0123456789abcdef.tmp", old, false},
        {"game.txt.tmp-1", old, false},
        {".smk-0123456789ABCDEF.tmp", old, false},
        {"notes.tmp", old, false},
    };
    for (const Case& c : cases) {
        WriteBytes(dir / c.name, "left over");
        MakeOld(dir / c.name, c.age);
    }
    // An old one that a write still holds stays too.
    const auto held = dir / ".smk-00000000000000aa.tmp";
    WriteBytes(held, "being written");
    MakeOld(held, old);
    const int holder = ::open(held.c_str(), O_RDONLY);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    // So does a link at such a name, and what it names.
    WriteBytes(dir / "target", "kept");
    fs::create_symlink(dir / "target", dir / ".smk-00000000000000bb.tmp");

    ASSERT_TRUE(WriteFileAtomically(dir / "game.txt", "new"));
    for (const Case& c : cases) {
        EXPECT_EQ(fs::exists(dir / c.name), !c.removed) << c.name;
    }
    EXPECT_TRUE(fs::exists(held));
    EXPECT_TRUE(fs::is_symlink(dir / ".smk-00000000000000bb.tmp"));
    EXPECT_EQ(ReadBytes(dir / "target"), "kept");
    ::close(holder);
}

TEST(ReadWholeFile, NothingForAMissingFileOrAFolder) {
    TempDir dir;
    EXPECT_FALSE(ReadWholeFile(dir / "none"));
    EXPECT_FALSE(ReadWholeFile(dir.path()));
    WriteBytes(dir / "empty", "");
    EXPECT_EQ(ReadWholeFile(dir / "empty"), "");
}

TEST(SplitLines, AcceptsEveryLineEnd) {
    struct Case {
        std::string_view text;
        std::vector<std::string> lines;
    };
    for (const Case& c : std::vector<Case>{
             {"a\r\nb\r\n", {"a", "b"}},
             {"a\nb", {"a", "b"}},
             {"a\rb\r", {"a", "b"}},
             {"a\r\rb", {"a", "", "b"}},
             {"a\n\r\nb", {"a", "", "b"}},
             {"", {}},
             {"\r\n", {""}},
             {"a\n\rb\n\r", {"a", "b"}},
             {"a\n\r\n\rb", {"a", "", "b"}},
             {"a\r\n\rb", {"a", "", "b"}},
         }) {
        EXPECT_EQ(SplitLines(c.text), c.lines) << ::testing::PrintToString(std::string(c.text));
    }
}

}  // namespace
}  // namespace stonemark
