// A file the user may write but not read, as another user's private file behind a link is to
// the user.  Root reads every file, so a test run as root takes another user's identity (nobody)
// for as long as an AsTheUser lives, and the file and its folder are handed to that user.
#pragma once

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <exception>
#include <filesystem>

namespace stonemark::testing {

inline uid_t Nobody() {
    const passwd* entry = ::getpwnam("nobody");
    return entry ? entry->pw_uid : 65534;
}

// Makes `file` one the user may write and not read, in a folder the user may write.
inline bool MakeWriteOnly(const std::filesystem::path& file) {
    if (::geteuid() == 0) {
        if (::chown(file.c_str(), Nobody(), static_cast<gid_t>(-1)) != 0) return false;
        if (::chmod(file.parent_path().c_str(), 0777) != 0) return false;
    }
    return ::chmod(file.c_str(), 0200) == 0;
}

class AsTheUser {
  public:
    AsTheUser() {
        if (::geteuid() != 0) return;
        switched_ = ::seteuid(Nobody()) == 0;
    }
    ~AsTheUser() {
        if (switched_ && ::seteuid(0) != 0) std::terminate();
    }
    AsTheUser(const AsTheUser&) = delete;
    AsTheUser& operator=(const AsTheUser&) = delete;

  private:
    bool switched_ = false;
};

}  // namespace stonemark::testing
