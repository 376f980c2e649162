// A Random whose draws a test writes down in advance.
#pragma once

#include <deque>

#include "game/rules/random.h"

namespace stonemark::testing {

class ScriptedRandom final : public Random {
  public:
    // Below() answers `belows` in turn, then `fallback` (clamped below n); Unit() likewise.
    explicit ScriptedRandom(std::deque<int> belows = {}, int fallback = 0,
                            std::deque<double> units = {})
        : belows_(std::move(belows)), units_(std::move(units)), fallback_(fallback) {}

    int Below(int n) override {
        ++belowCalls;
        int v = fallback_;
        if (!belows_.empty()) {
            v = belows_.front();
            belows_.pop_front();
        }
        return v < n ? v : n - 1;
    }
    double Unit() override {
        if (units_.empty()) return 0.0;
        const double v = units_.front();
        units_.pop_front();
        return v;
    }

    int belowCalls = 0;

  private:
    std::deque<int> belows_;
    std::deque<double> units_;
    int fallback_;
};

}  // namespace stonemark::testing
