#include "write_notice.h"

#include "ports.h"

namespace stonemark {

std::string WriteNotice::Message(const std::filesystem::path& path, const std::error_code& why) {
    return "The file \"" + path.string() + "\" could not be written (" + why.message() +
           "). The game goes on, and the file is written again at the next change.";
}

void WriteNotice::Written(const std::filesystem::path& path, bool ok, const std::error_code& why) {
    if (ok) {
        failing_.erase(path.string());
        return;
    }
    if (!failing_.insert(path.string()).second) return;  // said already
    dialogs_.Show({"Warning", Message(path, why), Buttons::Ok, Icon::Warning});
}

void WriteNotice::AlreadySaid(const std::filesystem::path& path) {
    failing_.insert(path.string());
}

}  // namespace stonemark
