// stonemark-brain's command line.
#pragma once

#include <string>
#include <vector>

#include "protocol.h"

namespace stonemark::brain {

inline constexpr const char* BrainUsage =
    "usage: stonemark-brain [--level master|1..10] [--seed S] [--nodes N]\n"
    "Speaks the Gomocup protocol on standard input and output; see the README.\n"
    "The master (the default) thinks for the time the manager allows, or N nodes a move.\n";

struct ParsedOptions {
    BrainOptions options;
    bool help = false;
    std::string problem;  // empty when the command line was good
};

ParsedOptions ParseBrainOptions(const std::vector<std::string>& args);

}  // namespace stonemark::brain
