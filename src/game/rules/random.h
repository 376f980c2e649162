// The computer's source of chance: tie-breaks, the fallback point and the record file's filler.
// Injected everywhere so that tests and the command line can fix a seed.
#pragma once

#include <cstdint>
#include <random>

namespace stonemark {

class Random {
  public:
    virtual ~Random() = default;
    // A uniform whole number from 0 to n - 1; n > 0.
    virtual int Below(int n) = 0;
    // A uniform number in [0, 1).
    virtual double Unit() = 0;
};

class SeededRandom final : public Random {
  public:
    explicit SeededRandom(std::uint64_t seed = std::random_device{}()) : engine_(seed) {}
    int Below(int n) override { return std::uniform_int_distribution<int>(0, n - 1)(engine_); }
    double Unit() override { return std::uniform_real_distribution<double>(0.0, 1.0)(engine_); }

  private:
    std::mt19937_64 engine_;
};

}  // namespace stonemark
