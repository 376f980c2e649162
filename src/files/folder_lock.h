// Two copies of the program on one user's files: each change to the record, options or contacts
// file is read, made and written while the copy holds the lock of the file's folder, so that no
// copy writes over what another wrote in between.
#pragma once

#include <chrono>
#include <filesystem>

namespace stonemark {

// An advisory lock (flock) on the folder itself: no file is added beside the user's, and the
// system lets it go should the copy holding it die.  Where the folder's file system gives no
// such lock, or another copy keeps it longer than MaxWait (one stopped in a debugger), the
// change is made without it, as it would be by a copy alone.
class FolderLock {
  public:
    static constexpr std::chrono::milliseconds MaxWait{2000};

    explicit FolderLock(const std::filesystem::path& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool Held() const { return held_; }

  private:
    int fd_ = -1;
    bool held_ = false;
};

// The folder of a file's name, whose lock guards the file.
std::filesystem::path FolderOfFile(const std::filesystem::path& file);

}  // namespace stonemark
