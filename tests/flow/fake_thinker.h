// The master's thinking on the virtual clock: the search runs here, at once, and every time it
// asks whether to stop, ten virtual milliseconds pass (and the events scheduled for them run,
// as the window's events would meanwhile).
#pragma once

#include <vector>

#include "fakes.h"
#include "flow/think_port.h"

namespace stonemark::testing {

class FakeThinker final : public ThinkPort {
  public:
    explicit FakeThinker(VirtualClock& clock) : clock_(clock) {}

    bool Think(const Search& search, int ms, const std::function<bool()>& wanted) override {
        thinks.push_back(ms);
        const std::int64_t start = clock_.nowMs;
        bool calledOff = false;
        const StopCheck stop = [&] {
            if (!clock_.closing) clock_.SleepMs(kStepMs);
            calledOff = calledOff || clock_.closing || !wanted();
            return calledOff || clock_.nowMs - start >= ms;
        };
        const TimeSpent spent = [&] {
            return calledOff || ms <= 0 ? 1.0 : static_cast<double>(clock_.nowMs - start) / ms;
        };
        search(stop, spent);
        return !(calledOff || clock_.closing || !wanted());
    }

    static constexpr int kStepMs = 10;
    std::vector<int> thinks;  // the think time of every search, in milliseconds

  private:
    VirtualClock& clock_;
};

}  // namespace stonemark::testing
