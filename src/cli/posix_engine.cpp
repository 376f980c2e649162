#include "posix_engine.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace stonemark {

namespace {

// How long an engine told to END has to go before it is killed.
constexpr int kEndGraceMs = 500;

void CloseFd(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
}

// The process groups of the engines running now, for a signal that ends this program: a
// handler may only look at them, hence plain atomic slots.
constexpr int kGroupSlots = 16;
std::atomic<pid_t> gGroups[kGroupSlots];

void Remember(pid_t group) {
    for (auto& slot : gGroups) {
        pid_t empty = 0;
        if (slot.compare_exchange_strong(empty, group)) return;
    }
}

void Forget(pid_t group) {
    for (auto& slot : gGroups) {
        pid_t mine = group;
        slot.compare_exchange_strong(mine, 0);
    }
}

// Set once this program is the subreaper of what its engines leave behind.
std::atomic<bool> gAdopting{false};

#ifdef __linux__
bool IsRunningEngine(pid_t pid) {
    for (auto& slot : gGroups) {
        if (slot.load() == pid) return true;
    }
    return false;
}

// This program's children that are no engine of its: processes an engine started, which came
// here when their parents ended.
std::vector<pid_t> Orphans() {
    std::vector<pid_t> orphans;
    std::error_code error;
    for (const auto& dir : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = dir.path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream stat(dir.path() / "stat");
        std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        // "pid (name) state ppid ...": the name may hold anything, so the fields count from
        // its last parenthesis.
        const auto paren = text.rfind(')');
        if (paren == std::string::npos) continue;
        char state = 0;
        int parent = 0;
        if (std::sscanf(text.c_str() + paren + 1, " %c %d", &state, &parent) != 2) continue;
        const pid_t pid = static_cast<pid_t>(std::stol(name));
        if (parent == getpid() && !IsRunningEngine(pid)) orphans.push_back(pid);
    }
    return orphans;
}
#endif

// Kills and reaps the orphans that came here, what they start meanwhile included, once no
// engine runs: while one does, an orphan may be its.
void EndOrphans() {
#ifdef __linux__
    if (!gAdopting) return;
    for (auto& slot : gGroups) {
        if (slot.load() > 0) return;
    }
    for (int round = 0; round < 20; ++round) {
        const std::vector<pid_t> orphans = Orphans();
        if (orphans.empty()) return;
        for (const pid_t pid : orphans) {
            kill(pid, SIGKILL);
            while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
            }
        }
    }
#endif
}

extern "C" void EndGroupsAndDie(int signal) {
    for (auto& slot : gGroups) {
        if (const pid_t group = slot.load(); group > 0) kill(-group, SIGKILL);
    }
    ::signal(signal, SIG_DFL);
    raise(signal);
}

}  // namespace

void PosixEngine::EndEnginesOnSignals() {
    struct sigaction action {};
    action.sa_handler = EndGroupsAndDie;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction old {};
        // A signal this program was told to ignore stays ignored.
        if (sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
        sigaction(signal, &action, nullptr);
    }
}

void PosixEngine::AdoptOrphans() {
#ifdef __linux__
    if (prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) == 0) gAdopting = true;
#endif
}

bool PosixEngine::Exited() {
    if (pid_ <= 0) return true;
    siginfo_t info{};
    // WNOWAIT: it stays a zombie until Stop, so that its group's number stays its own.
    if (waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) != 0) {
        return errno != EINTR;
    }
    return info.si_pid == pid_;
}

PosixEngine::~PosixEngine() {
    Stop();
}

std::int64_t PosixEngine::NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool PosixEngine::Start(const EngineCommand& command, std::string& why) {
    Stop();
    int in[2], out[2];
    if (pipe2(in, O_CLOEXEC) != 0) {
        why = std::strerror(errno);
        return false;
    }
    if (pipe2(out, O_CLOEXEC) != 0) {
        why = std::strerror(errno);
        close(in[0]);
        close(in[1]);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    // What the engine says on its error output is not ours to read: it goes nowhere, so that a
    // full pipe never stops it.
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(command.program.c_str()));
    for (const std::string& a : command.args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // The engine leads a process group of its own, so that whatever it starts ends with it;
    // the signals this program ignores or catches are the system's defaults there.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF);
    posix_spawnattr_setpgroup(&attributes, 0);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (const int signal : {SIGPIPE, SIGTERM, SIGINT, SIGHUP})
        sigaddset(&defaults, signal);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    // Everything the engine starts carries its mark, however far it goes from its group.
    mark_ = NewEngineMark();
    std::vector<char*> env;
    for (char** e = environ; *e != nullptr; ++e)
        env.push_back(*e);
    env.push_back(mark_.data());
    env.push_back(nullptr);
    // The program is run itself, with its arguments as a list: no shell sees them.
    const int error =
        posix_spawn(&pid_, command.program.c_str(), &actions, &attributes, argv.data(), env.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    if (error != 0) {
        pid_ = -1;
        close(in[1]);
        close(out[0]);
        why = std::strerror(error);
        return false;
    }
    Remember(pid_);
    in_ = in[1];
    out_ = out[0];
    fcntl(in_, F_SETFL, fcntl(in_, F_GETFL) | O_NONBLOCK);
    fcntl(out_, F_SETFL, fcntl(out_, F_GETFL) | O_NONBLOCK);
    // Writing to an engine that has gone must fail, not end this program.
    signal(SIGPIPE, SIG_IGN);
    lines_.Clear();
    ended_ = false;
    return true;
}

bool PosixEngine::Send(const std::string& line) {
    if (in_ < 0) return false;
    std::string bytes = line + "\n";
    std::string_view rest = bytes;
    const std::int64_t deadline = NowMs() + 5000;
    while (!rest.empty()) {
        const ssize_t n = write(in_, rest.data(), rest.size());
        if (n > 0) {
            rest.remove_prefix(static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN) return false;
        // A full pipe: an engine that reads nothing for five seconds is taken as gone.
        const std::int64_t left = deadline - NowMs();
        if (left <= 0) return false;
        pollfd fd{in_, POLLOUT, 0};
        poll(&fd, 1, static_cast<int>(left));
    }
    return true;
}

EngineRead PosixEngine::ReadLine(std::int64_t deadlineMs, const std::function<bool()>& wanted) {
    EngineRead read;
    // What came in once the deadline had passed: what the engine wrote in its time may still be
    // in the pipe, but an engine that writes without end (blank lines too, which give no line)
    // must not keep the read going.
    std::size_t late = 0;
    const auto end = [&](EngineRead::Status status) {
        read.status = status;
        read.bytes = lines_.TakeFed();
        return read;
    };
    for (;;) {
        if (lines_.Next(read)) return read;
        if (ended_ || out_ < 0) return end(EngineRead::Status::Ended);
        if (!wanted()) return end(EngineRead::Status::CalledOff);
        if (late > MaxEngineQuietBytes) return end(EngineRead::Status::TimedOut);
        // The engine itself has gone: what is in the pipe is all that comes, even while a
        // process it started holds the pipe open.
        const bool exited = Exited();
        // What is in the pipe already is read even when the deadline has passed: a read
        // without a wait takes in what the engine said before it.
        const std::int64_t left = deadlineMs - NowMs();
        pollfd fd{out_, POLLIN, 0};
        const int ready =
            poll(&fd, 1, exited ? 0 : static_cast<int>(std::clamp<std::int64_t>(left, 0, 50)));
        if (ready < 0 && errno != EINTR) {
            ended_ = true;
            continue;
        }
        if (ready <= 0) {
            if (exited) {
                ended_ = true;
                continue;
            }
            if (left > 0) continue;
            return end(EngineRead::Status::TimedOut);
        }
        char chunk[4096];
        const ssize_t n = ::read(out_, chunk, sizeof chunk);
        if (n > 0) {
            if (NowMs() >= deadlineMs) late += static_cast<std::size_t>(n);
            lines_.Feed(std::string_view(chunk, static_cast<std::size_t>(n)));
        } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
            ended_ = true;
        }
    }
}

void PosixEngine::Stop() {
    if (pid_ <= 0) return;
    CloseFd(in_);
    // A moment to go by itself; then its group, whatever it started too, is asked to end and,
    // after another moment, killed.
    const auto waitForExit = [this] {
        const std::int64_t deadline = NowMs() + kEndGraceMs;
        while (!Exited() && NowMs() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    };
    waitForExit();
    kill(-pid_, SIGTERM);
    if (!Exited()) waitForExit();
    kill(-pid_, SIGKILL);
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    Forget(pid_);
    pid_ = -1;
    // What left the group (setsid) is found by its mark, and as an orphan of ours.
    EndMarkedProcesses(mark_);
    EndOrphans();
    mark_.clear();
    CloseFd(out_);
    lines_.Clear();
    ended_ = true;
}

}  // namespace stonemark
