#include "user_files.h"

#include <utility>

#include "ports.h"

namespace stonemark {

UserFiles::UserFiles(std::filesystem::path folder, DialogPort& dialogs, Random& random)
    : folder_(std::move(folder)), dialogs_(dialogs), random_(random), writes_(dialogs) {}

void UserFiles::Say(const char* title, const std::string& text) {
    dialogs_.Show({title, text, Buttons::Ok, Icon::None});
}

void UserFiles::MakeFolder(const std::filesystem::path& contacts) {
    if (!Kept()) {
        Say("Error",
            "No home folder is known for you (HOME is not set, and the system names none), so "
            "your level, results and options will not be kept.");
        return;
    }
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (!ec) return;
    Say("Error", "The folder " + folder_.string() + " cannot be made (" + ec.message() +
                     "), so your level, results and options will not be kept.");
    for (const auto& path : {RecordPath(), OptionsPath(), contacts})
        writes_.AlreadySaid(path);
}

Record UserFiles::ReadRecordAtStart() {
    Record record;
    if (!Kept()) return record;
    std::error_code why;
    switch (ReadRecordFile(RecordPath(), record, why)) {
        case RecordRead::Ok:
        case RecordRead::Missing:
            break;
        case RecordRead::Invalid:
            Say("Warning", std::string(RecordInvalidMessage));
            break;
        case RecordRead::SecondCheckFailed:
            Say(DefaultTitle, std::string(RecordSecondCheckMessage));
            break;
        case RecordRead::Unreadable:
            // Perhaps a good record that only this copy cannot read: it is left as it is, and
            // the writes it refuses say nothing more.
            Say("Warning", RecordUnreadableMessage(RecordPath(), why));
            writes_.AlreadySaid(RecordPath());
            break;
    }
    return record;
}

std::optional<Record> UserFiles::ReadRecordNow() const {
    Record record;
    if (!Kept() || ReadRecordFile(RecordPath(), record) != RecordRead::Ok) return std::nullopt;
    return unsaved_.AppliedTo(record);
}

std::optional<Record> UserFiles::SaveRecord(const RecordChange& change, const Record& mine) {
    if (!Kept()) return std::nullopt;
    unsaved_ = unsaved_.Then(change);
    Record written;
    std::error_code why;
    const bool ok = UpdateRecordFile(RecordPath(), unsaved_, mine, random_, written, why);
    writes_.Written(RecordPath(), ok, why);
    if (!ok) return std::nullopt;
    unsaved_ = {};
    return written;
}

bool UserFiles::ReadOptions(KeptOptions& options) {
    std::error_code ec;
    if (!Kept() || !std::filesystem::exists(OptionsPath(), ec)) return false;
    const SettingsRecord defaults = options.settings;
    bool remembered = true;
    switch (ReadOptionsFile(OptionsPath(), options.settings, options.emailReminder, &remembered)) {
        case OptionsRead::Ok:
            break;
        case OptionsRead::Missing:
            Say("Error", std::string(OptionsMissingMessage));
            break;
        case OptionsRead::Unrecognised:
            Say("Error", std::string(OptionsUnrecognisedMessage));
            break;
    }
    if (!remembered) options.settings = defaults;
    return remembered;
}

void UserFiles::SaveOptions(const KeptOptions& now, bool whole) {
    if (!Kept()) return;
    std::error_code why;
    const bool ok = MergeOptionsFile(OptionsPath(),
                                     whole ? std::optional<KeptOptions>() : keptOptions_, now, why);
    writes_.Written(OptionsPath(), ok, why);
    if (ok) keptOptions_ = now;
}

void UserFiles::ForgetOptions(std::int16_t emailReminder) {
    if (!Kept()) return;
    if (emailReminder == 0) {
        SaveReminderOnly(emailReminder, true);
        return;
    }
    std::error_code ec;
    std::filesystem::remove(OptionsPath(), ec);  // nothing to delete is fine
}

void UserFiles::SaveReminderOnly(std::int16_t emailReminder, bool forgetOthers) {
    if (!Kept()) return;
    std::error_code why;
    const bool ok = WriteReminderOnly(OptionsPath(), emailReminder, why, forgetOthers);
    writes_.Written(OptionsPath(), ok, why);
}

}  // namespace stonemark
