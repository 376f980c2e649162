// stonemark-cli's commands.  Each takes the whole command line, its name first, writes what it
// makes to `out` and returns the exit status; a problem is thrown (errors.h).
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace stonemark::cli {

// The evaluation of a position as JSON: every empty point, and the level's or the master's move.
int Analyse(const std::vector<std::string>& args, std::ostream& out);

// Games between two levels or engines, a line each, and the score at the end.
int Match(const std::vector<std::string>& args, std::ostream& out);

// A game file or a move string into a move string, a text board game file or a PSQ record.
int Convert(const std::vector<std::string>& args, std::ostream& out);

}  // namespace stonemark::cli
