// Runs stonemark-cli's entry point in the test program: its status and both outputs.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"

namespace stonemark {

struct CliRun {
    int status;
    std::string out, err;
};

inline CliRun Cli(std::vector<std::string> args) {
    std::ostringstream out, err;
    const int status = RunCli(args, out, err);
    return {status, out.str(), err.str()};
}

// How many times `what` stands in `text`.
inline int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

}  // namespace stonemark
