// One full computer search at level 10 on fixed positions.
//
// "Cold" clears the line-score memo before every search, so every line is scored from
// scratch, as in the first search after a game is loaded.  "InPlay" is the search of a game
// in progress: the memo holds what the search two stones earlier scored, so only the lines
// through the last two stones are new.  "Warm" repeats a search on an unchanged position.
#include <benchmark/benchmark.h>

#include <random>
#include <utility>

#include "game/engine.h"
#include "game/five.h"
#include "game/random.h"
#include "game/search.h"
#include "game/state.h"

namespace stonemark {
namespace {

// A reproducible position of `stones` stones, alternating from Black, in the middle 11 x 11,
// with no five on the board.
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

enum class Memo { Cold, InPlay, Warm };

void Search(benchmark::State& state, Memo memo) {
    const int stones = static_cast<int>(state.range(0));
    const int rule = static_cast<int>(state.range(1));
    GameState s = Position(stones, rule);
    const GameState before = Position(stones >= 2 ? stones - 2 : 0, rule);
    SeededRandom rng(1);
    for (auto _ : state) {
        if (memo != Memo::Warm) {
            state.PauseTiming();
            s.Scorer.Compile(s.Patterns);
            if (memo == Memo::InPlay) {
                GameState earlier = before;
                std::swap(earlier.Scorer, s.Scorer);
                benchmark::DoNotOptimize(SearchMove(earlier, rng));
                std::swap(earlier.Scorer, s.Scorer);
            }
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(SearchMove(s, rng));
    }
}

void BM_SearchCold(benchmark::State& state) {
    Search(state, Memo::Cold);
}
void BM_SearchInPlay(benchmark::State& state) {
    Search(state, Memo::InPlay);
}
void BM_SearchWarm(benchmark::State& state) {
    Search(state, Memo::Warm);
}

void Positions(benchmark::internal::Benchmark* b) {
    b->ArgNames({"stones", "advanced"});
    for (int rule : {0, 1}) {
        for (int stones : {0, 10, 40, 80})
            b->Args({stones, rule});
    }
    b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_SearchCold)->Apply(Positions);
BENCHMARK(BM_SearchInPlay)->Apply(Positions);
BENCHMARK(BM_SearchWarm)->Apply(Positions);

}  // namespace
}  // namespace stonemark

BENCHMARK_MAIN();
