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

}  // namespace stonemark
