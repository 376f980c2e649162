// stonemark-cli: the engine without a window.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace stonemark {

// Runs the command line `args` (without the program name).  Returns the exit status:
// 0 on success, 2 for bad input, with one line on `err` saying what was wrong.
int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace stonemark
