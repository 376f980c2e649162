#include "options_file.h"

#include <string>

#include "atomic_file.h"
#include "folder_lock.h"
#include "text.h"

namespace stonemark {

OptionsRead ReadOptionsFile(const std::filesystem::path& path, SettingsRecord& settings,
                            std::int16_t& emailReminder, bool* remembered) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return OptionsRead::Missing;
    const auto text = ReadWholeFile(path);
    if (!text) return OptionsRead::Unrecognised;
    return ReadOptionsText(*text, settings, emailReminder, remembered);
}

OptionsRead ReadOptionsText(std::string_view text, SettingsRecord& settings,
                            std::int16_t& emailReminder, bool* remembered) {
    if (remembered) *remembered = true;
    LineReader lines(text);
    std::string_view line;
    while (lines.Next(line)) {
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        const std::string key = UpperAscii(line.substr(0, equals));
        if (key == "ENGINEPATH") {
            settings.EnginePath = std::string(line.substr(equals + 1));
            continue;
        }
        const auto value = ToInt16(LeadingValue(line.substr(equals + 1)));
        if (!value) return OptionsRead::Unrecognised;
        if (key == "MODE") {
            settings.Mode = *value;
            settings.PcOpponent = *value == GameMode::PcVsUser || *value == GameMode::UserVsPc;
        } else if (key == "SOUND") {
            settings.Sound = *value;
        } else if (key == "REMIND") {
            settings.Remind = *value;
        } else if (key == "RULE") {
            settings.Rule = *value;
        } else if (key == "REMEMBER") {
            if (remembered) *remembered = *value != 0;
        } else if (key == "EMAILREMINDER") {
            emailReminder = *value;
        } else if (key == "MASTER") {
            settings.Master = *value == 1 ? 1 : 0;
        } else if (key == "MASTERSECONDS") {
            settings.MasterSeconds = *value;
        } else if (key == "ENGINE") {
            settings.Engine = *value == 1 ? 1 : 0;
        } else if (key == "SHOWFORBIDDEN") {
            settings.ShowForbidden = *value == 0 ? 0 : 1;
        } else if (key == "MOVENUMBERS") {
            settings.MoveNumbers = *value == 1 ? 1 : 0;
        } else if (key == "OPENINGRULE") {
            settings.OpeningRule = *value;
        } else if (key == "OPENINGOFFERS") {
            settings.OpeningOffers = *value;
        }
    }
    return OptionsRead::Ok;
}

bool WriteOptionsFile(const std::filesystem::path& path, const SettingsRecord& settings,
                      std::int16_t emailReminder) {
    std::error_code why;
    return WriteOptionsFile(path, settings, emailReminder, why);
}

bool WriteOptionsFile(const std::filesystem::path& path, const SettingsRecord& settings,
                      std::int16_t emailReminder, std::error_code& why) {
    std::string text;
    auto line = [&text](std::string_view key, int value) {
        text += key;
        text += '=';
        text += std::to_string(value);
        text += "\r\n";
    };
    line("Mode", settings.Mode);
    line("Rule", settings.Rule);
    line("Remind", settings.Remind);
    line("Sound", settings.Sound);
    line("Music", settings.Music);
    line("EmailReminder", emailReminder);
    // The master's choices, only when they are not the defaults: a file that never named the
    // master stays as it always was, and an older copy passes over keys it does not know.
    const SettingsRecord defaults;
    if (settings.Master != defaults.Master || settings.MasterSeconds != defaults.MasterSeconds) {
        line("Master", settings.Master);
        line("MasterSeconds", settings.MasterSeconds);
    }
    // The engine's the same way.  A path that would break the line is not kept.
    const bool pathFits = settings.EnginePath.find_first_of("\r\n") == std::string::npos;
    if (settings.Engine != defaults.Engine || (pathFits && !settings.EnginePath.empty())) {
        line("Engine", settings.Engine);
        if (pathFits) text += "EnginePath=" + settings.EnginePath + "\r\n";
    }
    // The board's marks the same way, each only when it is not its default.
    if (settings.ShowForbidden != defaults.ShowForbidden)
        line("ShowForbidden", settings.ShowForbidden);
    if (settings.MoveNumbers != defaults.MoveNumbers) line("MoveNumbers", settings.MoveNumbers);
    // The opening rule the same way: a file without one is read as before, and older copies
    // pass over the two keys.
    if (settings.OpeningRule != defaults.OpeningRule ||
        settings.OpeningOffers != defaults.OpeningOffers) {
        line("OpeningRule", settings.OpeningRule);
        line("OpeningOffers", settings.OpeningOffers);
    }
    return WriteFileAtomically(path, text, why);
}

bool WriteReminderOnly(const std::filesystem::path& path, std::int16_t emailReminder,
                       std::error_code& why, bool forgetOthers,
                       std::chrono::milliseconds lockWait) {
    const FolderLock lock(FolderOfFile(path), lockWait);
    if (lock.Refuses(why)) return false;
    SettingsRecord settings;
    std::int16_t onDisk = 1;
    bool remembered = false;
    const auto text = forgetOthers ? std::nullopt : ReadWholeFile(path);
    if (text && ReadOptionsText(*text, settings, onDisk, &remembered) == OptionsRead::Ok &&
        remembered)
        return WriteOptionsFile(path, settings, emailReminder, why);
    return WriteFileAtomically(
        path, "Remember=0\r\nEmailReminder=" + std::to_string(emailReminder) + "\r\n", why);
}

bool MergeOptionsFile(const std::filesystem::path& path, const std::optional<KeptOptions>& before,
                      const KeptOptions& now, std::error_code& why,
                      std::chrono::milliseconds lockWait) {
    const FolderLock lock(FolderOfFile(path), lockWait);
    if (lock.Refuses(why)) return false;
    KeptOptions merged = now;
    KeptOptions onDisk;  // a key the file leaves out has its default, as when it is loaded
    const auto text = before ? ReadWholeFile(path) : std::nullopt;
    if (text && ReadOptionsText(*text, onDisk.settings, onDisk.emailReminder) == OptionsRead::Ok) {
        auto keep = [&](auto SettingsRecord::*key) {
            if (now.settings.*key == before->settings.*key)
                merged.settings.*key = onDisk.settings.*key;
        };
        keep(&SettingsRecord::Mode);
        keep(&SettingsRecord::Rule);
        keep(&SettingsRecord::Remind);
        keep(&SettingsRecord::Sound);
        keep(&SettingsRecord::Master);
        keep(&SettingsRecord::MasterSeconds);
        keep(&SettingsRecord::Engine);
        keep(&SettingsRecord::EnginePath);
        keep(&SettingsRecord::ShowForbidden);
        keep(&SettingsRecord::MoveNumbers);
        keep(&SettingsRecord::OpeningRule);
        keep(&SettingsRecord::OpeningOffers);
        if (now.emailReminder == before->emailReminder) merged.emailReminder = onDisk.emailReminder;
    }
    return WriteOptionsFile(path, merged.settings, merged.emailReminder, why);
}

}  // namespace stonemark
