// stonemark-brain's command line.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "protocol.h"

namespace stonemark::brain {

inline constexpr const char* BrainUsage =
    "usage: stonemark-brain [--level master|1..10] [--seed S] [--nodes N]\n"
    "Speaks the Gomocup protocol on standard input and output; see the README.\n"
    "The master (the default) thinks for the time the manager allows, or N nodes a move.\n"
    "Without --level the level comes from the program's name (a copy or link named\n"
    "stonemark-brain-6 or pbrain-stonemark6 plays level 6, pbrain-stonemark-master the\n"
    "master), or else from a line \"level = 6\" in stonemark-brain.conf beside the program.\n";

// The settings file read from the program's folder when neither the command line nor the
// program's name gives the level.
inline constexpr const char* BrainSettingsFile = "stonemark-brain.conf";

struct ParsedOptions {
    BrainOptions options;
    bool help = false;
    bool levelGiven = false;  // --level was on the command line
    std::string problem;      // empty when the command line was good
};

ParsedOptions ParseBrainOptions(const std::vector<std::string>& args);

// A level the program's file name asks for: stonemark-brain-6, stonemark-brain-master,
// pbrain-stonemark6, pbrain-stonemark-6, pbrain-stonemark-master (any case).
struct NamedLevel {
    std::optional<int> level;  // empty when the name names none
    std::string problem;       // a level out of range
};
NamedLevel LevelFromProgramName(std::string_view fileName);

// The settings file: "key = value" lines, "#" comments and blank lines; the one key is
// `level` (1 to 10, or master).  A missing file gives nothing and no problem.
NamedLevel ReadBrainSettings(const std::filesystem::path& file);

// Where the level comes from when the command line gives none: the program's name, then
// the settings file beside it.  `program` is the program's path as it was started.
void ApplyLevelWithoutArguments(ParsedOptions& parsed, const std::filesystem::path& program,
                                const std::filesystem::path& folder);

}  // namespace stonemark::brain
