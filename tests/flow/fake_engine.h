// A scripted Gomocup engine on a virtual clock, for the engine host and the window's engine.
#pragma once

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine_host/engine_port.h"
#include "fakes.h"

namespace stonemark::testing {

// An engine whose answers a test scripts: `reply` maps each line sent to the lines it answers,
// each after a delay on the virtual clock.  Nothing sleeps.  On its own clock every read
// jumps to its answer at once; on the window's clock (UseClock) a read waits as the window's
// does, and the events scheduled meanwhile run.
class FakeEngine final : public EnginePort {
  public:
    void UseClock(VirtualClock& clock) { clock_ = &clock; }

    struct Out {
        std::string line;
        std::int64_t delayMs = 0;
        bool tooLong = false;
    };
    std::function<std::vector<Out>(const std::string&)> reply;
    std::vector<std::string> sent;
    std::vector<EngineCommand> starts;
    bool refuseStart = false;
    bool dieAfterReplies = false;  // its output closes once the scripted lines are read
    // Once the scripted lines are read it has written more than the port keeps unread.
    bool tooMuchAfterReplies = false;
    // Once the scripted lines are read it writes this line without end, faster than it is
    // read: every read hands out another, a millisecond after the last.  It gives up after
    // kFloodLines, so that a host that never stops reading fails instead of hanging.
    std::optional<std::string> floodAfterReplies;
    std::size_t flooded = 0;  // how many flood lines were read
    static constexpr std::size_t kFloodLines = 3'000'000;
    // For this long after each of its moves is read it is still winding its search down, and a
    // command sent meanwhile loses its first word to it: the rest is an unknown command.
    std::int64_t windDownMs = 0;
    std::vector<std::string> eaten;  // the commands it took for its search's input

    // What CannotRun says of each program; of any other, nothing.
    std::map<std::string, std::string> cannotRun;
    std::string CannotRun(const std::string& program) override {
        const auto it = cannotRun.find(program);
        return it == cannotRun.end() ? "" : it->second;
    }
    bool Start(const EngineCommand& command, std::string& why) override {
        starts.push_back(command);
        if (refuseStart) {
            why = "No such file or directory";
            return false;
        }
        running_ = true;
        pending_.clear();
        return true;
    }
    bool Send(const std::string& line) override {
        if (!running_) return false;
        sent.push_back(line);
        if (lastRead_ && Now() < *lastRead_ + windDownMs) {
            eaten.push_back(line);
            const auto space = line.find(' ');
            pending_.push_back({Now(),
                                {"ERROR Unknown command: " +
                                 (space == std::string::npos ? line : line.substr(space + 1))}});
            return true;
        }
        if (reply) {
            for (Out out : reply(line)) {
                const std::int64_t at =
                    (pending_.empty() ? Now() : pending_.back().first) + out.delayMs;
                pending_.push_back({at, out});
            }
        }
        return true;
    }
    EngineRead ReadLine(std::int64_t deadlineMs, const std::function<bool()>& wanted) override {
        EngineRead read;
        if (duringRead) {
            auto once = std::move(duringRead);
            duringRead = nullptr;
            once();
        }
        if (clock_) return ReadOnClock(deadlineMs, wanted);
        if (!wanted()) {
            read.status = EngineRead::Status::CalledOff;
            return read;
        }
        if (running_ && pending_.empty() && tooMuchAfterReplies) {
            read.status = EngineRead::Status::TooMuch;
            return read;
        }
        if (running_ && pending_.empty() && floodAfterReplies) {
            if (++flooded > kFloodLines) {
                read.status = EngineRead::Status::Ended;
                return read;
            }
            ++now_;
            read.status = EngineRead::Status::Line;
            read.line = *floodAfterReplies;
            read.bytes = read.line.size() + 1;
            return read;
        }
        if (!running_ || (pending_.empty() && dieAfterReplies)) {
            read.status = EngineRead::Status::Ended;
            return read;
        }
        if (pending_.empty() || pending_.front().first > deadlineMs) {
            now_ = std::max(now_, deadlineMs);
            read.status = EngineRead::Status::TimedOut;
            return read;
        }
        now_ = std::max(now_, pending_.front().first);
        read.status = EngineRead::Status::Line;
        read.line = pending_.front().second.line;
        read.tooLong = pending_.front().second.tooLong;
        read.bytes = read.line.size() + 1;
        pending_.pop_front();
        if (IsMove(read.line)) lastRead_ = Now();
        return read;
    }
    std::int64_t NowMs() override { return Now(); }
    void Stop() override {
        running_ = false;
        floodAfterReplies.reset();
        pending_.clear();
        ++stops;
    }
    bool Running() const override { return running_; }

    int stops = 0;
    // Runs inside every read, as the window runs other events while it waits.
    std::function<void()> duringRead;

  private:
    static bool IsMove(const std::string& line) {
        return !line.empty() && line.front() >= '0' && line.front() <= '9';
    }
    std::int64_t Now() const { return clock_ ? clock_->nowMs : now_; }
    EngineRead ReadOnClock(std::int64_t deadlineMs, const std::function<bool()>& wanted) {
        EngineRead read;
        for (;;) {
            if (!wanted() || clock_->closing) {
                read.status = EngineRead::Status::CalledOff;
                return read;
            }
            if (!running_ || (pending_.empty() && dieAfterReplies)) {
                read.status = EngineRead::Status::Ended;
                return read;
            }
            if (!pending_.empty() && pending_.front().first <= clock_->nowMs) {
                read.status = EngineRead::Status::Line;
                read.line = pending_.front().second.line;
                read.tooLong = pending_.front().second.tooLong;
                read.bytes = read.line.size() + 1;
                pending_.pop_front();
                if (IsMove(read.line)) lastRead_ = Now();
                return read;
            }
            if (clock_->nowMs >= deadlineMs) {
                read.status = EngineRead::Status::TimedOut;
                return read;
            }
            std::int64_t next = std::min(deadlineMs, clock_->nowMs + kStepMs);
            if (!pending_.empty()) next = std::min(next, pending_.front().first);
            clock_->SleepMs(static_cast<int>(next - clock_->nowMs));
        }
    }
    static constexpr int kStepMs = 10;  // how often a read on the window's clock looks again

    VirtualClock* clock_ = nullptr;
    bool running_ = false;
    std::int64_t now_ = 1000;
    std::optional<std::int64_t> lastRead_;
    std::deque<std::pair<std::int64_t, Out>> pending_;
};

// A well-behaved engine that answers each move with the next of `moves`.
inline std::function<std::vector<FakeEngine::Out>(const std::string&)> Polite(
    std::vector<std::string> moves) {
    auto next = std::make_shared<std::size_t>(0);
    return [moves, next](const std::string& line) -> std::vector<FakeEngine::Out> {
        if (line.starts_with("START") || line == "RESTART" || line.starts_with("TAKEBACK")) {
            return {{"OK"}};
        }
        if (line == "ABOUT") return {{"name=\"Fake\", version=\"1.0\", author=\"Tests\""}};
        if (line == "BEGIN" || line.starts_with("TURN") || line == "DONE") {
            if (*next >= moves.size()) return {};
            return {{moves[(*next)++], 10}};
        }
        return {};
    };
}

}  // namespace stonemark::testing
