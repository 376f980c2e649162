// stonemark-brain: the computer player for Gomocup tournament managers, over standard input
// and output.  See protocol.h for the commands.
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "brain/options.h"
#include "brain/protocol.h"

namespace {

// Writes one answer line at once; false when the manager has gone.
bool Answer(const std::string& line) {
    const std::string out = line + "\n";
    return std::fwrite(out.data(), 1, out.size(), stdout) == out.size() && std::fflush(stdout) == 0;
}

// The folder the program was started from: that of the path it was started by (a link's
// own folder), or, started by a bare name from the search path, that of the running program.
std::filesystem::path ProgramFolder(const std::string& started) {
    if (started.find('/') != std::string::npos) return std::filesystem::path(started).parent_path();
    std::error_code why;
    return std::filesystem::read_symlink("/proc/self/exe", why).parent_path();
}

}  // namespace

int main(int argc, char** argv) {
    using namespace stonemark::brain;
    const std::vector<std::string> args(argv + 1, argv + argc);
    ParsedOptions parsed = ParseBrainOptions(args);
    const std::string started = argc > 0 && argv[0] ? argv[0] : "stonemark-brain";
    ApplyLevelWithoutArguments(parsed, started, ProgramFolder(started));
    if (parsed.help) {
        std::fputs(BrainUsage, stdout);
        return 0;
    }
    if (!parsed.problem.empty()) {
        std::fprintf(stderr, "stonemark-brain: %s\n%s", parsed.problem.c_str(), BrainUsage);
        return 2;
    }
    // A bad level in the name or the settings file: the brain still starts, and answers START
    // with the reason, where the manager shows it.
    if (!parsed.options.setupProblem.empty())
        std::fprintf(stderr, "stonemark-brain: %s\n", parsed.options.setupProblem.c_str());
    // A manager that closes the pipe ends the brain through a failed write, not a signal.
    std::signal(SIGPIPE, SIG_IGN);

    Brain brain(parsed.options);
    stonemark::gomocup::LineSplitter splitter;
    std::vector<stonemark::gomocup::Line> lines;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n > 0) {
            splitter.Feed(std::string_view(buffer, static_cast<std::size_t>(n)), lines);
        } else if (const auto last = splitter.Finish()) {
            lines.push_back(*last);
        }
        for (const stonemark::gomocup::Line& line : lines) {
            const auto answer = brain.Handle(line);
            if (answer && !Answer(*answer)) return 1;
            if (brain.ended()) return 0;
        }
        lines.clear();
        if (n <= 0) return 0;  // end of input, also in the middle of a BOARD
    }
}
