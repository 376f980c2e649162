// The files the window writes by itself, without being asked to: the record file, the options
// file and the contacts file.  When one cannot be written (a read-only folder, a full disk) the
// user hears of it once, with the file and the system's reason; play goes on with what is in
// memory, and the next write of that file tries again.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <system_error>

namespace stonemark {

class DialogPort;

class WriteNotice {
  public:
    explicit WriteNotice(DialogPort& dialogs) : dialogs_(dialogs) {}

    // After each write of `path`: a failure is said unless the file's last write failed too;
    // a success lets the next failure be said again.
    void Written(const std::filesystem::path& path, bool ok, const std::error_code& why);

    // The user was told already why `path` cannot be written (its folder cannot be made, it
    // cannot be read): its failures are not said until a write of it succeeds.
    void AlreadySaid(const std::filesystem::path& path);

    // The message for a failed write of `path`.
    static std::string Message(const std::filesystem::path& path, const std::error_code& why);

  private:
    DialogPort& dialogs_;
    std::set<std::string> failing_;
};

}  // namespace stonemark
