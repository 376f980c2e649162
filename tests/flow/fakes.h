// Fake ports for flow tests: a scripted dialog, a sound recorder and a virtual clock whose
// waits run scheduled events (a click or a cancel arriving in the middle of a wait).
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "flow/ports.h"

namespace stonemark::testing {

class FakeDialogs final : public DialogPort {
  public:
    Answer Show(const MessageBox& box) override {
        shown.push_back(box);
        if (!answers.empty()) {
            const Answer a = answers.front();
            answers.pop_front();
            return a;
        }
        return box.buttons == Buttons::YesNo ? Answer::Yes : Answer::Ok;
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const auto& b : shown)
            texts.push_back(b.text);
        return texts;
    }

    std::vector<MessageBox> shown;
    std::deque<Answer> answers;  // then Yes for questions, OK otherwise
};

class FakeSounds final : public SoundPort {
  public:
    void Play(Sound sound) override { played.push_back(sound); }
    int Count(Sound sound) const {
        int n = 0;
        for (Sound s : played)
            n += s == sound;
        return n;
    }
    std::vector<Sound> played;
};

class VirtualClock final : public WaitPort {
  public:
    void SleepMs(int ms) override {
        sleeps.push_back(ms);
        AdvanceTo(nowMs + ms);
    }
    void WaitSeconds(int seconds) override {
        secondWaits.push_back(seconds);
        AdvanceTo((nowMs / 1000 + seconds + 1) * 1000);
    }
    bool Closing() const override { return closing; }
    // Runs the scheduled events one by one and looks at `done` after each.  A wait without a
    // bound and with nothing left to happen would last forever: the clock then acts as if the
    // program were closing, and says so in `stalled`.
    void WaitUntil(const std::function<bool()>& done, int seconds) override {
        if (seconds >= 0) secondWaits.push_back(seconds);
        const std::int64_t until = seconds >= 0 ? (nowMs / 1000 + seconds + 1) * 1000 : -1;
        while (!done() && !closing) {
            if (events.empty() || (until >= 0 && events.begin()->first > until)) {
                if (until >= 0) {
                    nowMs = std::max(nowMs, until);
                } else {
                    stalled = true;
                    closing = true;
                }
                return;
            }
            AdvanceTo(events.begin()->first);
        }
    }

    // Runs `event` when the clock reaches `atMs`, inside whatever wait is running then.
    void At(std::int64_t atMs, std::function<void()> event) {
        events.emplace(atMs, std::move(event));
    }
    void After(std::int64_t ms, std::function<void()> event) { At(nowMs + ms, std::move(event)); }

    std::int64_t nowMs = 0;
    bool closing = false;
    bool stalled = false;
    std::vector<int> sleeps;
    std::vector<int> secondWaits;

  private:
    void AdvanceTo(std::int64_t target) {
        while (!events.empty() && events.begin()->first <= target) {
            auto event = std::move(events.begin()->second);
            nowMs = std::max(nowMs, events.begin()->first);
            events.erase(events.begin());
            event();
        }
        nowMs = std::max(nowMs, target);
    }
    std::multimap<std::int64_t, std::function<void()>> events;
};

}  // namespace stonemark::testing
