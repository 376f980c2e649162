#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "cli.h"
#include "posix_engine.h"

int main(int argc, char** argv) try {
    const std::vector<std::string> args(argv + 1, argv + argc);
    // This program starts no process but its engines: whatever they leave behind is its own.
    stonemark::PosixEngine::AdoptOrphans();
    const int status = stonemark::RunCli(args, std::cout, std::cerr);
    // What is still buffered must reach its place too, or the run has failed.
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        if (status == 0) {
            std::fprintf(stderr, "stonemark-cli: cannot write the output: %s\n",
                         errno != 0 ? std::strerror(errno) : "write error");
        }
        return 2;
    }
    return status;
} catch (...) {
    std::fputs("stonemark-cli: unexpected error\n", stderr);
    return 2;
}
