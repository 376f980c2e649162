// The readers under hostile files: endless devices, named pipes, huge files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

#include "files/atomic_file.h"
#include "files/contacts_file.h"
#include "files/options_file.h"
#include "files/record_file.h"
#include "files/text_board.h"
#include "support/temp_dir.h"

// Counts the bytes the program asks for while a test measures them.  Every form of new and
// delete that takes its memory from the ordinary heap is replaced, so that whatever one form
// gives, another takes back (std::stable_sort asks with the nothrow form, for one).
namespace {
std::atomic<bool> gCounting{false};
std::atomic<std::size_t> gAllocated{0};

void* CountedAllocation(std::size_t size) noexcept {
    if (gCounting) gAllocated += size;
    return std::malloc(size ? size : 1);
}
}  // namespace

void* operator new(std::size_t size) {
    if (void* p = CountedAllocation(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = CountedAllocation(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return CountedAllocation(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return CountedAllocation(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

namespace stonemark {
namespace {

using testing::TempDir;
using testing::WriteBytes;
namespace fs = std::filesystem;

// Every reader on one path: true when each of them refused it as its failure says.
struct Refusals {
    bool whole, board, options, record, contacts;
};

Refusals ReadEveryWay(const fs::path& path) {
    Refusals r{};
    r.whole = !ReadWholeFile(path);
    TextBoardReader reader;
    r.board = !reader.Open(path) && !reader.problem().empty();
    SettingsRecord settings;
    std::int16_t reminder = 1;
    r.options = ReadOptionsFile(path, settings, reminder) == OptionsRead::Unrecognised;
    Record record{7, 1, 2, 3};
    r.record = ReadRecordFile(path, record) == RecordRead::Invalid && record.level == 1 &&
               record.wins == 0;
    const Contacts contacts = LoadContacts(path);
    r.contacts = contacts.list.empty() && contacts.you == Contact{};
    return r;
}

void ExpectAllRefuse(const fs::path& path, const std::string& what) {
    const Refusals r = ReadEveryWay(path);
    EXPECT_TRUE(r.whole) << what;
    EXPECT_TRUE(r.board) << what;
    EXPECT_TRUE(r.options) << what;
    EXPECT_TRUE(r.record) << what;
    EXPECT_TRUE(r.contacts) << what;
}

TEST(ReadLimits, EveryReaderRefusesWhatIsNotAnOrdinaryFile) {
    TempDir dir;
    fs::create_symlink("/dev/zero", dir / "zero");
    fs::create_symlink("/dev/urandom", dir / "random");
    fs::create_directory(dir / "folder");
    fs::create_symlink(dir / "folder", dir / "link-to-folder");

    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = (dir / "socket").string();
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, socketPath.c_str());
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    for (const char* name : {"zero", "random", "folder", "link-to-folder", "socket"}) {
        ExpectAllRefuse(dir / name, name);
    }
    ::close(sock);
}

TEST(ReadLimits, ANamedPipeIsRefusedWithoutBeingRead) {
    TempDir dir;
    const auto pipe = dir / "QRCdata.qda";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // A writer holds the pipe open with bytes waiting: a reader that opened it would take them
    // (and then wait for more forever).
    const int writer = ::open(pipe.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(::write(writer, "waiting", 7), 7);

    ExpectAllRefuse(pipe, "named pipe");

    char left[16] = {};
    EXPECT_EQ(::read(writer, left, sizeof left), 7) << "no reader took the waiting bytes";
    ::close(writer);
}

TEST(ReadLimits, FilesBeyondTheLimitAreRefused) {
    TempDir dir;
    const auto atLimit = dir / "at-limit";
    const auto beyond = dir / "beyond";
    WriteBytes(atLimit, "");
    WriteBytes(beyond, "");
    fs::resize_file(atLimit, MaxReadBytes);  // sparse: no real disk space
    fs::resize_file(beyond, MaxReadBytes + 1);

    const auto read = ReadWholeFile(atLimit);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->size(), MaxReadBytes);
    ExpectAllRefuse(beyond, "one byte beyond the limit");

    WriteBytes(dir / "small", "12345");
    EXPECT_EQ(ReadWholeFile(dir / "small", 5), "12345");
    EXPECT_FALSE(ReadWholeFile(dir / "small", 4));
}

TEST(ReadLimits, ManyLinesCostNoMemoryPerLine) {
    TempDir dir;
    for (const char* ending : {"\n", "\r\n", "\r"}) {
        const std::string_view end(ending);
        std::string text;
        while (text.size() + end.size() <= MaxReadBytes)
            text += end;
        const auto path = dir / "lines.txt";
        WriteBytes(path, text);

        gAllocated = 0;
        gCounting = true;
        TextBoardReader reader;
        const bool opened = reader.Open(path);
        const bool header = opened && reader.ReadHeader(true);
        const Contacts contacts = LoadContacts(path);
        SettingsRecord settings;
        std::int16_t reminder = 1;
        const OptionsRead options = ReadOptionsFile(path, settings, reminder);
        gCounting = false;

        EXPECT_TRUE(opened);
        EXPECT_FALSE(header) << "no players line";
        EXPECT_TRUE(contacts.list.empty());
        EXPECT_EQ(options, OptionsRead::Ok);
        // Three readings of the file, and little else.
        EXPECT_LT(gAllocated.load(), 3 * text.size() + 64 * 1024)
            << "for " << text.size() / end.size() << " lines";
    }
}

}  // namespace
}  // namespace stonemark
