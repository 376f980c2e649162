#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "engine_host/engine_port.h"

namespace stonemark {

namespace {

#ifdef __linux__
// The processes whose environment holds `entry`, this one aside.
std::vector<pid_t> MarkedProcesses(const std::string& entry) {
    std::vector<pid_t> marked;
    std::error_code error;
    for (const auto& dir : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = dir.path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
        const pid_t pid = static_cast<pid_t>(std::stol(name));
        if (pid == getpid()) continue;
        // Another user's processes cannot be read, and a process gone meanwhile reads empty.
        std::ifstream file(dir.path() / "environ", std::ios::binary);
        const std::string entries((std::istreambuf_iterator<char>(file)),
                                  std::istreambuf_iterator<char>());
        for (std::size_t at = 0; at < entries.size();) {
            const std::size_t end = std::min(entries.find('\0', at), entries.size());
            if (entries.compare(at, end - at, entry) == 0) {
                marked.push_back(pid);
                break;
            }
            at = end + 1;
        }
    }
    return marked;
}
#endif

}  // namespace

std::string NewEngineMark() {
    static std::atomic<unsigned> started{0};
    return std::string(EngineMarkName) + "=" + std::to_string(getpid()) + "." +
           std::to_string(++started);
}

void EndMarkedProcesses(const std::string& mark) {
#ifdef __linux__
    if (mark.empty()) return;
    // Whatever a killed process started meanwhile is found the next time round, a moment
    // later (a process being killed may still show its environment for that long).
    std::vector<pid_t> killed;
    for (int round = 0; round < 20; ++round) {
        const std::vector<pid_t> marked = MarkedProcesses(mark);
        if (marked.empty()) break;
        for (const pid_t pid : marked) {
            kill(pid, SIGKILL);
            killed.push_back(pid);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Those that came to this process (an orphan comes to its subreaper) are reaped here.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    for (const pid_t pid : killed) {
        for (;;) {
            const pid_t reaped = waitpid(pid, nullptr, WNOHANG);
            if (reaped != 0 || std::chrono::steady_clock::now() >= until) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
#else
    (void)mark;
#endif
}

}  // namespace stonemark
