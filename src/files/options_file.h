// The options file: the mode and a few options kept from one run to the next, as six
// "Key=value" lines, two more for the master (whether it plays, and its think time) and two for
// a chosen engine (whether it plays, and its program's path, taken as written to the line end),
// one for each of the board's marks (forbidden points, move numbers) once it is not its
// default, and two for the opening rule (which, and its number of fifth stones).  A copy that
// does not know a key passes over its line.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

#include "folder_lock.h"
#include "game/levels/state.h"

namespace stonemark {

inline constexpr std::string_view OptionsFileName = "default.qop";
inline constexpr std::string_view OptionsMissingMessage = "File doesn't exist";
inline constexpr std::string_view OptionsUnrecognisedMessage =
    "The file is not recognized as a good option file. Default option used.";

enum class OptionsRead {
    Ok,
    Missing,       // show OptionsMissingMessage
    Unrecognised,  // show OptionsUnrecognisedMessage; keys read before the fault are kept
};

// Reads the file into `settings` and `emailReminder`.  Keys are matched upper-cased; Music is
// never read.  Nothing is validated: a mode or rule out of range is stored as it is.  A file
// written by WriteReminderOnly sets `remembered` (where given) to false: it keeps the attachment
// reminder's choice and nothing else.
OptionsRead ReadOptionsFile(const std::filesystem::path& path, SettingsRecord& settings,
                            std::int16_t& emailReminder, bool* remembered = nullptr);

// The same, from the file's text.
OptionsRead ReadOptionsText(std::string_view text, SettingsRecord& settings,
                            std::int16_t& emailReminder, bool* remembered = nullptr);

// The options as the file keeps them.
struct KeptOptions {
    SettingsRecord settings;
    std::int16_t emailReminder = 1;
};

// Writes `now` under the folder's lock where another copy of the program on the same files may
// have written since this one last read or wrote the file, `before` being its options then:
// each key this copy has changed since takes its value from `now`, every other key keeps what
// the file holds, so that each option is the user's last choice of it, in whichever copy it was
// made.  Without `before`, and over a file that is missing or not a good option file, `now` is
// written whole.  A lock another copy keeps for longer than `lockWait` is a failed write
// (FolderBusyError).
bool MergeOptionsFile(const std::filesystem::path& path, const std::optional<KeptOptions>& before,
                      const KeptOptions& now, std::error_code& why,
                      std::chrono::milliseconds lockWait = FolderLock::MaxWait);

// Keeps the attachment reminder's choice while the options are not remembered: a
// "Remember=0" line, which this copy reads as "only the reminder is kept" (older copies pass
// over it), and the EmailReminder line.  Under the folder's lock; where the file holds options
// another copy remembers, only their EmailReminder changes, unless `forgetOthers` (the user
// no longer wants the options remembered).  Whole or not at all.
bool WriteReminderOnly(const std::filesystem::path& path, std::int16_t emailReminder,
                       std::error_code& why, bool forgetOthers = false,
                       std::chrono::milliseconds lockWait = FolderLock::MaxWait);

// Writes Mode, Rule, Remind, Sound, Music and EmailReminder, then Master and MasterSeconds
// when either is not its default, Engine and EnginePath once an engine was chosen, and
// ShowForbidden and MoveNumbers each when it is not its default, OpeningRule and OpeningOffers
// when either is not its default; whole or not at all.
bool WriteOptionsFile(const std::filesystem::path& path, const SettingsRecord& settings,
                      std::int16_t emailReminder);
// The same; on failure `why` holds the system's reason.
bool WriteOptionsFile(const std::filesystem::path& path, const SettingsRecord& settings,
                      std::int16_t emailReminder, std::error_code& why);

}  // namespace stonemark
