#include "posix_engine.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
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

}  // namespace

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
    // The program is run itself, with its arguments as a list: no shell sees them.
    const int error =
        posix_spawn(&pid_, command.program.c_str(), &actions, nullptr, argv.data(), environ);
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
    for (;;) {
        if (lines_.Next(read)) return read;
        if (ended_ || out_ < 0) {
            read.status = EngineRead::Status::Ended;
            return read;
        }
        if (!wanted()) {
            read.status = EngineRead::Status::CalledOff;
            return read;
        }
        // What is in the pipe already is read even when the deadline has passed: a read
        // without a wait takes in what the engine said before it.
        const std::int64_t left = deadlineMs - NowMs();
        pollfd fd{out_, POLLIN, 0};
        const int ready = poll(&fd, 1, static_cast<int>(std::clamp<std::int64_t>(left, 0, 100)));
        if (ready < 0 && errno != EINTR) {
            ended_ = true;
            continue;
        }
        if (ready <= 0) {
            if (left > 0) continue;
            read.status = EngineRead::Status::TimedOut;
            return read;
        }
        char chunk[4096];
        const ssize_t n = ::read(out_, chunk, sizeof chunk);
        if (n > 0) {
            lines_.Feed(std::string_view(chunk, static_cast<std::size_t>(n)));
        } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
            ended_ = true;
        }
    }
}

void PosixEngine::Stop() {
    if (pid_ <= 0) return;
    CloseFd(in_);
    // A moment to go by itself, then it is killed.
    const std::int64_t deadline = NowMs() + kEndGraceMs;
    int status = 0;
    while (waitpid(pid_, &status, WNOHANG) == 0) {
        if (NowMs() >= deadline) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    pid_ = -1;
    CloseFd(out_);
    lines_.Clear();
    ended_ = true;
}

}  // namespace stonemark
