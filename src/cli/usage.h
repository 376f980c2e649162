// What `stonemark-cli --help` and each command's --help print.
#pragma once

#include <string>

namespace stonemark::cli {

// The usage of `command` (analyse, match or convert) alone, starting "usage: ".
std::string CommandUsage(const std::string& command);

// The usage of all the commands.
std::string FullUsage();

}  // namespace stonemark::cli
