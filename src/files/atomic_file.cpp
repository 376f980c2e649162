#include "atomic_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <ctime>
#include <map>
#include <mutex>
#include <new>
#include <random>

namespace stonemark {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kTemporaryPrefix = ".smk-";
constexpr std::string_view kTemporarySuffix = ".tmp";
constexpr std::size_t kTemporaryDigits = 16;  // 64 random bits in hex
constexpr int kMaxLinkHops = 40;
constexpr int kNameAttempts = 16;

bool Fail(std::error_code& why, int error) {
    why = std::error_code(error, std::system_category());
    return false;
}

// Closes its descriptor when it goes.
class Descriptor {
  public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() { Close(); }
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    void Reset(int fd) {
        Close();
        fd_ = fd;
    }
    // Closes now; false (errno set) when closing reported an error.
    bool Close() {
        if (fd_ < 0) return true;
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

  private:
    int fd_;
};

std::uint64_t RandomBits() {
    std::uint64_t bits = 0;
    if (::getrandom(&bits, sizeof bits, 0) == static_cast<ssize_t>(sizeof bits)) return bits;
    std::random_device device;
    return (std::uint64_t{device()} << 32) ^ device();
}

bool AllHex(std::string_view text) {
    for (char ch : text) {
        if (!((ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f'))) return false;
    }
    return true;
}

fs::path FolderOf(const fs::path& path) {
    return path.has_parent_path() ? path.parent_path() : fs::path(".");
}

// Whether a link may be followed, as the kernel's protected-links rule has it: in a folder that
// anybody may write and whose sticky bit is set (a shared one, like /tmp), only a link of the
// user or of the folder's owner is followed.  Another user's link there could point us at any
// file the user may write.
bool MayFollow(const fs::path& link, const struct stat& linkStatus) {
    if (linkStatus.st_uid == ::geteuid()) return true;
    struct stat folder {};
    if (::stat(FolderOf(link).c_str(), &folder) != 0) return false;
    const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
    return !shared || folder.st_uid == linkStatus.st_uid;
}

class WriteErrorCategory final : public std::error_category {
  public:
    const char* name() const noexcept override { return "stonemark write"; }
    std::string message(int) const override {
        return "the name is another user's link in a shared folder, which is not followed";
    }
};

class ReadErrorCategory final : public std::error_category {
  public:
    const char* name() const noexcept override { return "stonemark read"; }
    std::string message(int) const override { return "not an ordinary file"; }
};

// What `path` names once every symbolic link on its last part is followed; it need not exist.
std::optional<fs::path> FinalTarget(fs::path path, std::error_code& why) {
    for (int hops = 0; hops < kMaxLinkHops; ++hops) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        if (!MayFollow(path, st)) {
            why = ForeignLinkError();
            return std::nullopt;
        }
        const fs::path next = fs::read_symlink(path, why);
        if (why) return std::nullopt;
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    Fail(why, ELOOP);
    return std::nullopt;
}

bool WriteAll(int fd, std::string_view bytes, bool atOffsets) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = atOffsets ? ::pwrite(fd, bytes.data() + done, bytes.size() - done,
                                               static_cast<off_t>(done))
                                    : ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

void SyncFolder(const fs::path& folder) {
    Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.valid()) ::fsync(dir.get());
}

enum class Replaced { Done, Failed, InPlace };

// Writes a fresh temporary file beside `target` and renames it over the target.  `old` is
// the existing target's status, or null.  Gives InPlace when a rename cannot keep the old
// file's owner or the folder may not be written.
Replaced ReplaceByRename(const fs::path& target, std::string_view bytes, const struct stat* old,
                         const std::function<std::string()>& nextName, std::error_code& why) {
    const fs::path folder = FolderOf(target);
    fs::path temporary;
    Descriptor file;
    for (int attempt = 0; attempt < kNameAttempts && !file.valid(); ++attempt) {
        temporary = folder / nextName();
        // Exclusive and without following links: whatever stands at the name is not ours.
        file.Reset(::open(temporary.c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY,
                          old ? 0600 : 0666));
        if (!file.valid() && errno != EEXIST) break;
    }
    if (!file.valid()) {
        const int error = errno;
        if (old && (error == EACCES || error == EPERM)) return Replaced::InPlace;
        Fail(why, error);
        return Replaced::Failed;
    }
    // Held until the rename, so that no cleaner takes the file for a stale one.
    ::flock(file.get(), LOCK_EX | LOCK_NB);

    auto discard = [&](int error) {
        file.Close();
        ::unlink(temporary.c_str());
        Fail(why, error);
        return Replaced::Failed;
    };
    if (old) {
        struct stat mine {};
        if (::fstat(file.get(), &mine) != 0) return discard(errno);
        if (mine.st_uid != old->st_uid || mine.st_gid != old->st_gid) {
            const uid_t uid = mine.st_uid != old->st_uid ? old->st_uid : static_cast<uid_t>(-1);
            const gid_t gid = mine.st_gid != old->st_gid ? old->st_gid : static_cast<gid_t>(-1);
            if (::fchown(file.get(), uid, gid) != 0) {
                file.Close();
                ::unlink(temporary.c_str());
                return Replaced::InPlace;
            }
        }
        if (::fchmod(file.get(), old->st_mode & 07777) != 0) return discard(errno);
    }
    if (!WriteAll(file.get(), bytes, false)) return discard(errno);
    if (::fsync(file.get()) != 0) return discard(errno);
    if (::rename(temporary.c_str(), target.c_str()) != 0) return discard(errno);
    file.Close();
    SyncFolder(folder);
    return Replaced::Done;
}

// Rewrites an existing file through `fd`, reserving the space first so that a full disk is
// found before any byte changes.
bool RewriteInPlace(Descriptor& fd, std::string_view bytes, off_t oldSize, std::error_code& why) {
    const auto size = static_cast<off_t>(bytes.size());
    if (size > oldSize) {
        const int error = ::posix_fallocate(fd.get(), 0, size);
        if (error != 0 && error != EOPNOTSUPP && error != EINVAL) return Fail(why, error);
    }
    if (!WriteAll(fd.get(), bytes, true)) return Fail(why, errno);
    if (::ftruncate(fd.get(), size) != 0) return Fail(why, errno);
    if (::fsync(fd.get()) != 0) return Fail(why, errno);
    if (!fd.Close()) return Fail(why, errno);
    return true;
}

// Removes the stale temporary files of `folder` when this process has not looked there for a
// while: a run that writes a thousand files into one folder scans it once, not a thousand
// times.
void CleanFolderNowAndThen(const fs::path& folder) {
    static std::mutex guard;
    static std::map<std::string, std::time_t> lastCleaned;
    const std::time_t now = std::time(nullptr);
    const auto every = std::chrono::duration_cast<std::chrono::seconds>(StaleTemporaryAge).count();
    {
        const std::lock_guard<std::mutex> lock(guard);
        std::time_t& last = lastCleaned[folder.lexically_normal().string()];
        if (last != 0 && now - last < every) return;
        last = now;
    }
    RemoveStaleTemporaryFiles(folder);
}

bool WriteChecked(const fs::path& path, std::string_view bytes, std::error_code& why,
                  const std::function<std::string()>& nextName) {
    const auto target = FinalTarget(path, why);
    if (!target) return false;

    struct stat old {};
    const bool exists = ::stat(target->c_str(), &old) == 0;
    if (!exists && errno != ENOENT) return Fail(why, errno);
    Descriptor existing;
    if (exists) {
        if (S_ISDIR(old.st_mode)) return Fail(why, EISDIR);
        if (!S_ISREG(old.st_mode)) return Fail(why, EINVAL);
        // Refused exactly when a plain open for writing would be.
        existing.Reset(
            ::open(target->c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
        if (!existing.valid()) return Fail(why, errno);
    }

    CleanFolderNowAndThen(FolderOf(*target));

    if (!exists || old.st_nlink <= 1) {
        switch (ReplaceByRename(*target, bytes, exists ? &old : nullptr, nextName, why)) {
            case Replaced::Done:
                return true;
            case Replaced::Failed:
                return false;
            case Replaced::InPlace:
                break;
        }
    }
    return RewriteInPlace(existing, bytes, old.st_size, why);
}

}  // namespace

std::error_code ForeignLinkError() {
    static const WriteErrorCategory category;
    return std::error_code(1, category);
}

std::error_code NotAnOrdinaryFileError() {
    static const ReadErrorCategory category;
    return std::error_code(1, category);
}

std::string TemporaryFileName() {
    static constexpr char kHex[] = "0123456789abcdef";
    std::uint64_t bits = RandomBits();
    std::string name(kTemporaryPrefix);
    for (std::size_t i = 0; i < kTemporaryDigits; ++i) {
        name += kHex[bits & 0xF];
        bits >>= 4;
    }
    name += kTemporarySuffix;
    return name;
}

bool IsTemporaryFileName(std::string_view name) {
    // Only our own naming: files of other programs are never removed, whatever they are called.
    return name.size() == kTemporaryPrefix.size() + kTemporaryDigits + kTemporarySuffix.size() &&
           name.substr(0, kTemporaryPrefix.size()) == kTemporaryPrefix &&
           name.substr(name.size() - kTemporarySuffix.size()) == kTemporarySuffix &&
           AllHex(name.substr(kTemporaryPrefix.size(), kTemporaryDigits));
}

void RemoveStaleTemporaryFiles(const fs::path& folder) {
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    const std::time_t now = std::time(nullptr);
    const auto staleSeconds =
        std::chrono::duration_cast<std::chrono::seconds>(StaleTemporaryAge).count();
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        if (!IsTemporaryFileName(it->path().filename().native())) continue;
        const fs::path& path = it->path();
        Descriptor file(
            ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
        if (!file.valid()) continue;
        struct stat st {};
        if (::fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (now - st.st_mtime < staleSeconds) continue;
        if (::flock(file.get(), LOCK_EX | LOCK_NB) != 0) continue;  // a write still holds it
        ::unlink(path.c_str());
    }
}

bool WriteFileAtomically(const fs::path& path, std::string_view bytes) {
    std::error_code why;
    return WriteFileAtomically(path, bytes, why);
}

bool WriteFileAtomically(const fs::path& path, std::string_view bytes, std::error_code& why) {
    return WriteFileAtomically(path, bytes, why, TemporaryFileName);
}

bool WriteFileAtomically(const fs::path& path, std::string_view bytes, std::error_code& why,
                         const std::function<std::string()>& nextName) {
    why.clear();
    try {
        return WriteChecked(path, bytes, why, nextName);
    } catch (const std::bad_alloc&) {
        return Fail(why, ENOMEM);
    } catch (const fs::filesystem_error& e) {
        why = e.code();
        return false;
    }
}

std::optional<std::string> ReadWholeFile(const fs::path& path) {
    return ReadWholeFile(path, MaxReadBytes);
}

std::optional<std::string> ReadWholeFile(const fs::path& path, std::size_t limit) {
    std::error_code why;
    return ReadWholeFile(path, limit, why);
}

std::optional<std::string> ReadWholeFile(const fs::path& path, std::size_t limit,
                                         std::error_code& why) {
    why.clear();
    auto refuse = [&why](std::error_code reason) -> std::optional<std::string> {
        why = reason;
        return std::nullopt;
    };
    auto systemError = [] { return std::error_code(errno, std::system_category()); };
    try {
        // Only a regular file is opened: a named pipe would wait for a writer, a device
        // could be endless.
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0) return refuse(systemError());
        if (!S_ISREG(st.st_mode)) return refuse(NotAnOrdinaryFileError());
        Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
        if (!file.valid()) return refuse(systemError());
        // The name may have changed in between: judge what was opened.
        if (::fstat(file.get(), &st) != 0) return refuse(systemError());
        if (!S_ISREG(st.st_mode)) return refuse(NotAnOrdinaryFileError());
        if (st.st_size < 0 || static_cast<std::uintmax_t>(st.st_size) > limit)
            return refuse(std::make_error_code(std::errc::file_too_large));

        auto readSome = [&file](char* into, std::size_t room) {
            for (;;) {
                const ssize_t n = ::read(file.get(), into, room);
                if (n >= 0 || errno != EINTR) return n;
            }
        };
        std::string bytes(static_cast<std::size_t>(st.st_size), '\0');
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = readSome(bytes.data() + done, bytes.size() - done);
            if (n < 0) return refuse(systemError());
            if (n == 0) break;
            done += static_cast<std::size_t>(n);
        }
        // A file that grew after its size was taken is read on, to the limit.
        while (done == bytes.size()) {
            char more[4096];
            const ssize_t n = readSome(more, sizeof more);
            if (n < 0) return refuse(systemError());
            if (n == 0) break;
            if (done + static_cast<std::size_t>(n) > limit)
                return refuse(std::make_error_code(std::errc::file_too_large));
            bytes.append(more, static_cast<std::size_t>(n));
            done += static_cast<std::size_t>(n);
        }
        bytes.resize(done);
        return bytes;
    } catch (const std::bad_alloc&) {
        return refuse(std::make_error_code(std::errc::not_enough_memory));
    } catch (const std::exception&) {
        return refuse(std::make_error_code(std::errc::io_error));
    }
}

bool NextLine(std::string_view text, std::size_t& position, std::string_view& line) {
    if (position >= text.size()) return false;
    std::size_t end = position;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n')
        ++end;
    line = text.substr(position, end - position);
    if (end < text.size()) {
        // CR LF and LF CR are one ending each.
        const char other = text[end] == '\r' ? '\n' : '\r';
        ++end;
        if (end < text.size() && text[end] == other) ++end;
    }
    position = end;
    return true;
}

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::string_view line;
    for (std::size_t at = 0; NextLine(text, at, line);)
        lines.emplace_back(line);
    return lines;
}

}  // namespace stonemark
