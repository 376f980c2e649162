// Start-up: the time from starting the program to its first painted main window, against a
// bare QMainWindow with the same title started the same way, in the same run.
//
// Each iteration starts a child process on the offscreen platform (unless QT_QPA_PLATFORM
// says otherwise): startup_game, which is the game's main() linked as the game is, or
// startup_bare, a program of Qt Widgets only with a bare QMainWindow (and with "--with-text"
// one line of text in it, which is what makes Qt load its fonts).  When the first paint of its
// window is done the child writes the monotonic clock to a pipe and leaves at once.  The time
// measured is from just before the child is started to that moment.  At the end the medians are put
// side by side.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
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

void StartUp(benchmark::State& state, const std::string& kind) {
    for (auto _ : state) {
        const double seconds = StartOnce(kind);
        if (seconds < 0) {
            state.SkipWithError("the child did not paint its window");
            return;
        }
        state.SetIterationTime(seconds);
    }
}

void BM_StartUpBareWindow(benchmark::State& state) {
    StartUp(state, "bare");
}
void BM_StartUpBareWindowWithText(benchmark::State& state) {
    StartUp(state, "text");
}
void BM_StartUpMainWindow(benchmark::State& state) {
    StartUp(state, "game");
}

BENCHMARK(BM_StartUpBareWindow)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartUpBareWindowWithText)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartUpMainWindow)->UseManualTime()->Unit(benchmark::kMillisecond);

class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Aggregate && !median) continue;
            if (run.run_type == Run::RT_Iteration && run.repetitions > 1) continue;
            times_[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
    }

    void PrintRatio() const {
        const auto main = times_.find("BM_StartUpMainWindow");
        if (main == times_.end()) return;
        std::printf("\nFirst painted main window: %.1f ms\n", main->second);
        for (const char* bare : {"BM_StartUpBareWindow", "BM_StartUpBareWindowWithText"}) {
            const auto it = times_.find(bare);
            if (it == times_.end()) continue;
            std::printf("  against %-30s %6.1f ms: ratio %.2f\n", bare + 10, it->second,
                        main->second / it->second);
        }
    }

  private:
    std::map<std::string, double> times_;
};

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
    stonemark::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio();
    benchmark::Shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(folderTemplate, ignored);
    return 0;
}
