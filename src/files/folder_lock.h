// Two copies of the program on one user's files: each change to the record, options or contacts
// file is read, made and written while the copy holds the lock of the file's folder, so that no
// copy writes over what another wrote in between.
#pragma once

#include <chrono>
#include <filesystem>
#include <system_error>

namespace stonemark {

// The error a write gives when the folder's lock was busy.
std::error_code FolderBusyError();

// An advisory lock (flock) on the folder itself: no file is added beside the user's, and the
// system lets it go should the copy holding it die.  Where the folder's file system gives no
// such lock, the change is made without it, as it would be by a copy alone.  Where another copy
// keeps it longer than the wait (a slow disk, a copy stopped in a debugger), the lock is
// `Busy()`: the change must not be written then, or one of the two copies' changes is lost.
class FolderLock {
  public:
    static constexpr std::chrono::milliseconds MaxWait{2000};

    explicit FolderLock(const std::filesystem::path& folder,
                        std::chrono::milliseconds wait = MaxWait);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool Held() const { return held_; }
    // Another copy held it for the whole wait.
    bool Busy() const { return busy_; }
    // Busy, with FolderBusyError in `why`: the change must not be written.
    bool Refuses(std::error_code& why) const;

  private:
    int fd_ = -1;
    bool held_ = false;
    bool busy_ = false;
};

// The folder of a file's name, whose lock guards the file.
std::filesystem::path FolderOfFile(const std::filesystem::path& file);

}  // namespace stonemark
