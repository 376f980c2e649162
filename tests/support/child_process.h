// A program of this project run as a child process over pipes, as a tournament manager or a
// script runs it.  Every read has a deadline, so a program that hangs fails its test instead of
// stopping the test run.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace stonemark::testing {

class ChildProcess {
  public:
    static constexpr int kDeadlineMs = 30000;

    ChildProcess(const std::string& program, const std::vector<std::string>& args) {
        int in[2], out[2], err[2];
        if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_adddup2(&actions, err[1], 2);
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]})
            posix_spawn_file_actions_addclose(&actions, fd);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(in[0]);
        close(out[1]);
        close(err[1]);
        in_ = in[1];
        fcntl(in_, F_SETFL, fcntl(in_, F_GETFL) | O_NONBLOCK);
        out_ = out[0];
        err_ = err[0];
        signal(SIGPIPE, SIG_IGN);  // writing to a child that has gone must fail, not kill us
    }

    ~ChildProcess() {
        CloseInput();
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        for (int fd : {out_, err_})
            if (fd >= 0) close(fd);
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool running() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }

    // Writes the bytes whole, taking in the child's output meanwhile so that neither side
    // waits on a full pipe; false when the child no longer reads or the deadline passed.
    bool Send(std::string_view bytes) {
        while (!bytes.empty()) {
            pollfd fds[3] = {{in_, POLLOUT, 0},
                             {outEnded_ ? -1 : out_, POLLIN, 0},
                             {errEnded_ ? -1 : err_, POLLIN, 0}};
            const int ready = poll(fds, 3, kDeadlineMs);
            if (ready < 0 && errno == EINTR) continue;
            if (ready <= 0) {
                timedOut_ = true;
                return false;
            }
            if (fds[1].revents || fds[2].revents) Take(fds[1].revents != 0, fds[2].revents != 0);
            if (fds[0].revents & (POLLERR | POLLHUP)) return false;
            if (fds[0].revents & POLLOUT) {
                const ssize_t n =
                    write(in_, bytes.data(), std::min<std::size_t>(bytes.size(), 4096));
                if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
                if (n <= 0) return false;
                bytes.remove_prefix(static_cast<std::size_t>(n));
            }
        }
        return true;
    }

    void CloseInput() {
        if (in_ >= 0) close(in_);
        in_ = -1;
    }

    // The next line of standard output without its LF; nullopt at the end of the output or when
    // none comes before the deadline (then timedOut() is true).
    std::optional<std::string> ReadLine() {
        for (;;) {
            if (const auto lf = outBuffer_.find('\n'); lf != std::string::npos) {
                std::string line = outBuffer_.substr(0, lf);
                outBuffer_.erase(0, lf + 1);
                return line;
            }
            if (outEnded_ || !Fill()) return std::nullopt;
        }
    }

    // Everything the child still writes, until it closes its output and exits; its exit status,
    // or -1 when the deadline passed first.
    int Finish(std::string* out = nullptr, std::string* err = nullptr) {
        CloseInput();
        if (pid_ <= 0) return -1;  // it never started
        while (!outEnded_ || !errEnded_)
            if (!Fill()) return -1;
        if (out) *out = std::move(outBuffer_);
        if (err) *err = std::move(errBuffer_);
        outBuffer_.clear();
        errBuffer_.clear();
        int status = 0;
        if (waitpid(pid_, &status, 0) != pid_) return -1;
        exited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    bool timedOut() const { return timedOut_; }

  private:
    // Waits for more output on either pipe; false when the deadline passed.
    bool Fill() {
        pollfd fds[2] = {{outEnded_ ? -1 : out_, POLLIN, 0}, {errEnded_ ? -1 : err_, POLLIN, 0}};
        const int ready = poll(fds, 2, kDeadlineMs);
        if (ready < 0 && errno == EINTR) return true;
        if (ready <= 0) {
            timedOut_ = true;
            return false;
        }
        Take(fds[0].revents != 0, fds[1].revents != 0);
        return true;
    }

    void Take(bool fromOut, bool fromErr) {
        char buffer[65536];
        for (int k = 0; k < 2; ++k) {
            if (!(k == 0 ? fromOut : fromErr)) continue;
            const ssize_t n = read(k == 0 ? out_ : err_, buffer, sizeof buffer);
            if (n > 0) {
                (k == 0 ? outBuffer_ : errBuffer_).append(buffer, static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                (k == 0 ? outEnded_ : errEnded_) = true;
            }
        }
    }

    pid_t pid_ = -1;
    int in_ = -1, out_ = -1, err_ = -1;
    std::string outBuffer_, errBuffer_;
    bool outEnded_ = false, errEnded_ = false, exited_ = false, timedOut_ = false;
};

struct ProgramRun {
    int status = -1;
    std::string out, err;
};

// Runs a program to its end with `input` on its standard input.
inline ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                             std::string_view input = {}) {
    ChildProcess child(program, args);
    ProgramRun run;
    child.Send(input);
    run.status = child.Finish(&run.out, &run.err);
    return run;
}

}  // namespace stonemark::testing
