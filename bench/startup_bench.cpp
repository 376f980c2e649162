// Start-up: the time from starting the program to its first painted main window, against a
// bare QMainWindow with the same title started the same way, in the same run.
//
// Each iteration starts a child process on the offscreen platform (unless QT_QPA_PLATFORM
// says otherwise): startup_game, which is the game's main() linked as the game is, or
// startup_bare, a program of Qt Widgets only with a bare QMainWindow (and with "--with-text"
// one line of text in it, which is what makes Qt load its fonts).  When the first paint of its
// window is done the child writes the monotonic clock to a pipe and leaves at once.  The time
// measured is from just before the child is started to that moment.  The three programs take
// turns in every iteration; at the end the medians of all their starts are put side by side.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

extern char** environ;

namespace stonemark {
namespace {

// The monotonic clock, the same in every process (steady_clock is CLOCK_MONOTONIC here).
std::int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::string Self() {
    std::vector<char> path(4096);
    const ssize_t n = readlink("/proc/self/exe", path.data(), path.size() - 1);
    return n > 0 ? std::string(path.data(), static_cast<std::size_t>(n)) : std::string();
}

std::string& Folder() {
    static std::string folder;
    return folder;
}

// One start of a child; seconds to its first paint, or a negative number on failure.
// "game" is the game's program, "bare" and "text" the bare window program.
double StartOnce(const std::string& kind) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    const std::string self = Self();
    const std::string program =
        self.substr(0, self.rfind('/') + 1) + (kind == "game" ? "startup_game" : "startup_bare");
    std::vector<std::string> words = {program, "--fd=" + std::to_string(fds[1])};
    if (kind == "game") words.push_back("--folder=" + Folder());
    if (kind == "text") words.push_back("--with-text");
    std::vector<char*> args;
    for (std::string& w : words)
        args.push_back(w.data());
    args.push_back(nullptr);
    const std::int64_t start = NowNs();
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, args.data(), environ) != 0) {
        close(fds[0]);
        close(fds[1]);
        return -1;
    }
    close(fds[1]);
    std::int64_t painted = 0;
    const bool got = read(fds[0], &painted, sizeof painted) == sizeof painted;
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!got || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return static_cast<double>(painted - start) / 1e9;
}

// Every start of each kind over the whole run, for the medians at the end.
std::map<std::string, std::vector<double>>& Samples() {
    static std::map<std::string, std::vector<double>> samples;
    return samples;
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// One iteration starts the game and both bare windows one after the other, in an order shuffled
// for each iteration, so that a busy moment of the shared machine falls on all three alike.  The
// iteration's time is the game's; the counters give this run's medians and ratios.
void BM_StartUpSideBySide(benchmark::State& state) {
    std::mt19937 order(14);
    std::array<std::string, 3> kinds = {"game", "bare", "text"};
    std::map<std::string, std::vector<double>> ms;
    for (auto _ : state) {
        std::shuffle(kinds.begin(), kinds.end(), order);
        for (const std::string& kind : kinds) {
            const double seconds = StartOnce(kind);
            if (seconds < 0) {
                state.SkipWithError("a child did not paint its window");
                return;
            }
            ms[kind].push_back(seconds * 1e3);
            if (kind == "game") state.SetIterationTime(seconds);
        }
    }
    const double game = Median(ms["game"]);
    state.counters["bare_ms"] = Median(ms["bare"]);
    state.counters["text_ms"] = Median(ms["text"]);
    state.counters["ratio"] = game / Median(ms["bare"]);
    state.counters["ratio_text"] = game / Median(ms["text"]);
    for (auto& [kind, values] : ms)
        Samples()[kind].insert(Samples()[kind].end(), values.begin(), values.end());
}

BENCHMARK(BM_StartUpSideBySide)->UseManualTime()->Unit(benchmark::kMillisecond);

void PrintRatios() {
    auto& samples = Samples();
    if (samples["game"].empty()) return;
    const double game = Median(samples["game"]);
    const double bare = Median(samples["bare"]);
    const double text = Median(samples["text"]);
    std::printf("\nFirst painted window, medians of %zu starts of each, side by side:\n",
                samples["game"].size());
    std::printf("  main window                             %6.1f ms\n", game);
    std::printf("  bare QMainWindow                        %6.1f ms: ratio %.2f\n", bare,
                game / bare);
    std::printf("  bare QMainWindow with one line of text  %6.1f ms: ratio %.2f\n", text,
                game / text);
}

}  // namespace
}  // namespace stonemark

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // The game's folder for the child: options and record files as after a first start.
    char folderTemplate[] = "/tmp/stonemark-startup-XXXXXX";
    if (mkdtemp(folderTemplate) == nullptr) return 1;
    stonemark::Folder() = folderTemplate;

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    stonemark::PrintRatios();
    benchmark::Shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(folderTemplate, ignored);
    return 0;
}
