// The options file: the mode and a few options kept from one run to the next, as six
// "Key=value" lines, two more for the master (whether it plays, and its think time) and two for
// a chosen engine (whether it plays, and its program's path, taken as written to the line end).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "game/state.h"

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
// never read.  Nothing is validated: a mode or rule out of range is stored as it is.
OptionsRead ReadOptionsFile(const std::filesystem::path& path, SettingsRecord& settings,
                            std::int16_t& emailReminder);

// The same, from the file's text.
OptionsRead ReadOptionsText(std::string_view text, SettingsRecord& settings,
                            std::int16_t& emailReminder);

// Writes Mode, Rule, Remind, Sound, Music and EmailReminder, then Master and MasterSeconds
// when either is not its default, and Engine and EnginePath once an engine was chosen; whole or
// not at all.
bool WriteOptionsFile(const std::filesystem::path& path, const SettingsRecord& settings,
                      std::int16_t emailReminder);
// The same; on failure `why` holds the system's reason.
bool WriteOptionsFile(const std::filesystem::path& path, const SettingsRecord& settings,
                      std::int16_t emailReminder, std::error_code& why);

}  // namespace stonemark
