// One full computer search at level 10 on fixed positions, against the plain string algorithm.
//
// "Cold" recompiles the patterns before every search, which forgets every score the engine
// keeps, as in the first search after a level change.  "InPlay" is the search of a game in
// progress: the engine last searched the position two stones earlier, so only what the last
// two stones touched is new.  "Warm" repeats a search on an unchanged position.  "Plain" is
// the algorithm written the plain way (tests/game/levels/reference.cpp).  At the end the
// medians are put side by side: how many times faster than the plain search each fast search
// is.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "game/levels/engine.h"
#include "game/levels/reference.h"
#include "game/levels/search.h"
#include "game/levels/state.h"
#include "game/rules/five.h"
#include "game/rules/random.h"

namespace stonemark {
namespace {

// A reproducible position of `stones` stones, alternating from Black, in the middle 11 x 11,
// with no five on the board.  A smaller count gives the start of the same game.
GameState Position(int stones, int rule) {
    GameState s;
    InitEngine(s, 10);
    s.Settings.Rule = static_cast<std::int16_t>(rule);
    std::mt19937 gen(20261212);
    Stone side = Black;
    while (s.MoveTop + 1 < stones) {
        const int x = 2 + static_cast<int>(gen() % 11);
        const int y = 2 + static_cast<int>(gen() % 11);
        if (s.Board[x][y] != Empty) continue;
        s.Board[x][y] = side;
        if (FindFive(s, x, y)) {
            s.Board[x][y] = Empty;
            continue;
        }
        PushMove(s, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), side);
        side = static_cast<Stone>(-side);
    }
    s.SideToMove = side;
    s.PcSide = side;
    return s;
}

// Kept out of line so that a profiler can count exactly the measured searches.
[[gnu::noinline]] SearchResult MeasuredSearch(const GameState& s, Random& rng) {
    return SearchMove(s, rng);
}

enum class Kind { Cold, InPlay, Warm };

// The measured search alone, timed with the steady clock: the benchmark's own pause and
// resume read the thread's processor time, a system call that costs microseconds here.
template <typename Search>
void TimeOne(benchmark::State& state, Search search) {
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(search());
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
}

void Search(benchmark::State& state, Kind kind) {
    const int stones = static_cast<int>(state.range(0));
    const int rule = static_cast<int>(state.range(1));
    GameState s = Position(stones, rule);
    // The last two stones, taken off and put back around each in-play search.
    std::vector<MoveEntry> last;
    for (int i = s.MoveTop; i >= 0 && i > s.MoveTop - 2; --i)
        last.push_back(s.Moves[i]);
    SeededRandom rng(1);
    for (auto _ : state) {
        if (kind == Kind::Cold) s.Scorer.Compile(s.Patterns);
        if (kind == Kind::InPlay) {
            for (const MoveEntry& m : last)
                s.Board[m.X][m.Y] = Empty;
            benchmark::DoNotOptimize(SearchMove(s, rng));
            for (const MoveEntry& m : last)
                s.Board[m.X][m.Y] = m.Side;
        }
        TimeOne(state, [&] { return MeasuredSearch(s, rng); });
    }
}

void BM_SearchCold(benchmark::State& state) {
    Search(state, Kind::Cold);
}
void BM_SearchInPlay(benchmark::State& state) {
    Search(state, Kind::InPlay);
}
void BM_SearchWarm(benchmark::State& state) {
    Search(state, Kind::Warm);
}

void BM_SearchPlain(benchmark::State& state) {
    GameState s = Position(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    SeededRandom rng(1);
    for (auto _ : state)
        TimeOne(state, [&] { return reference::SearchMove(s, rng); });
}

void Positions(benchmark::internal::Benchmark* b) {
    b->ArgNames({"stones", "advanced"});
    for (int rule : {0, 1}) {
        for (int stones : {0, 10, 40, 80})
            b->Args({stones, rule});
    }
    b->Unit(benchmark::kMicrosecond)->UseManualTime();
}

BENCHMARK(BM_SearchCold)->Apply(Positions);
BENCHMARK(BM_SearchInPlay)->Apply(Positions);
BENCHMARK(BM_SearchWarm)->Apply(Positions);
BENCHMARK(BM_SearchPlain)->Apply(Positions);

// Prints as usual, and keeps each run's time (the median when there are repetitions) for the
// table of ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Aggregate && !median) continue;
            if (run.run_type == Run::RT_Iteration && run.repetitions > 1) continue;
            times_[run.run_name.str()] = run.GetAdjustedRealTime();
        }
    }

    void PrintRatios() const {
        std::printf("\nMedian times, and how many times faster than the plain search:\n");
        for (const auto& [name, plain] : times_) {
            const auto slash = name.find('/');
            if (name.substr(0, slash) != "BM_SearchPlain") continue;
            const std::string args = name.substr(slash);
            std::printf("%-32s plain %10.1f us\n", args.c_str(), plain);
            for (const char* kind : {"BM_SearchCold", "BM_SearchInPlay", "BM_SearchWarm"}) {
                const auto it = times_.find(kind + args);
                if (it == times_.end()) continue;
                std::printf("  %-16s %10.2f us  %8.1f x\n", kind + 9, it->second,
                            plain / it->second);
            }
        }
    }

  private:
    std::map<std::string, double> times_;
};

}  // namespace
}  // namespace stonemark

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    stonemark::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
