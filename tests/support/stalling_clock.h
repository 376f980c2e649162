// A clock for a move of `ms` milliseconds that shows none of the time gone for the first few
// readings (the first depths of a search), then three quarters of it for far longer than the
// depth under way needs to finish, then all of it: a master that begins no depth past most of
// its time stops at three quarters, one that spends it all runs on to the stop.
#pragma once

#include <cstdint>
#include <functional>

namespace stonemark::testing {

struct StallingClock {
    std::int64_t ms = 0;
    int reads = 0;
    std::int64_t shown = 0;  // the last time read

    // The clock to hand the player; it must not outlive this.
    std::function<std::int64_t()> Reader() {
        return [this] {
            ++reads;
            shown = reads < 50 ? 0 : reads < 2000 ? ms * 3 / 4 : ms;
            return shown;
        };
    }
};

}  // namespace stonemark::testing
