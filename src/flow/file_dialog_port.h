// The common file dialog: the user picks a file to open or names one to save.  The Qt window
// shows a real dialog; tests script the answers.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace stonemark {

enum class FileDialogKind { Open, Save };

struct FileFilter {
    std::string name;     // what the list of types shows, e.g. ".txt"
    std::string pattern;  // e.g. "*.txt"; "*.*" for every file
};

struct FileDialogRequest {
    FileDialogKind kind = FileDialogKind::Open;
    std::string title;
    std::vector<FileFilter> filters;  // the first one is chosen when the dialog opens
    std::filesystem::path folder;     // where the dialog starts
    // For a save: the extension (without the dot) the dialog gives a name that has none before
    // it asks whether to replace a file of that name.  Empty: names are taken as typed.
    std::string defaultSuffix;
};

class FileDialogPort {
  public:
    virtual ~FileDialogPort() = default;
    // Shows the dialog modally.  The full name of the file the user chose, as given (it may be
    // empty or lack an extension: the caller decides what such a name means), or nothing when
    // the user cancelled.
    virtual std::optional<std::string> Choose(const FileDialogRequest& request) = 0;
};

}  // namespace stonemark
