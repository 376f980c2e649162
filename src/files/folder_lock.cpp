#include "folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <string>

namespace stonemark {

FolderLock::FolderLock(const std::filesystem::path& folder, std::chrono::milliseconds wait) {
    fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) return;
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
            held_ = true;
            return;
        }
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) return;  // no such lock here: as a copy alone
        if (std::chrono::steady_clock::now() >= deadline) {
            busy_ = true;
            return;
        }
        // Another copy holds it for as long as one file takes to read and write.
        const timespec pause{0, 2'000'000};
        ::nanosleep(&pause, nullptr);
    }
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);  // lets the lock go
}

namespace {

class FolderBusyCategory : public std::error_category {
  public:
    const char* name() const noexcept override { return "folder lock"; }
    std::string message(int) const override {
        return "another copy of the program kept its folder locked";
    }
};

}  // namespace

std::error_code FolderBusyError() {
    static const FolderBusyCategory category;
    return {1, category};
}

bool FolderLock::Refuses(std::error_code& why) const {
    if (busy_) why = FolderBusyError();
    return busy_;
}

std::filesystem::path FolderOfFile(const std::filesystem::path& file) {
    return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

}  // namespace stonemark
