// The master's strength and speed, in one run:
//
//   - the threat solver on the puzzle set (tests/game/master/puzzles.h): the median time to solve;
//   - the master's nodes per second, and its time to finish depth 8, on fixed positions;
//   - a match against level 10, both colours and both rules, every game a new seed: the
//     master's score, and the moves of every game it did not win.
//
//   master_bench [--seed S] [--games N] [--first G] [--nodes N | --ms MS] [benchmark flags]
//   master_bench --signature
//
// Every game starts afresh, so --first G plays the games from G on exactly as a whole run
// would: a long match can be shared out over several processes.
// --nodes gives the master a node budget a move (the same games on every run with the same
// seed); --ms a clock budget.  The default is 300000 nodes, about a third of a second a move
// here; the match prints the average time a move so the budget can be checked.
// --signature prints the search signature (tests/game/master/search_signature.h: the nodes and
// moves of fixed searches, which a change meant to leave the search alone must not alter) and
// nothing else.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "game/master/master.h"
#include "game/master/puzzles.h"
#include "game/master/search_signature.h"
#include "game/players/computer_player.h"
#include "game/rules/random.h"

namespace stonemark {
namespace {

struct Settings {
    std::uint64_t seed = 1;
    int games = 200;
    int first = 0;
    std::uint64_t nodes = 300000;
    std::int64_t ms = 0;
};
Settings settings;

std::int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Middle-game positions: the opening moves of the puzzle set's games.
std::vector<ThreatBoard> FixedPositions() {
    std::vector<ThreatBoard> positions;
    for (const auto& p : testing::kPuzzles) {
        std::string moves = p.moves;
        int count = 0;
        std::size_t cut = 0;
        while (cut != std::string::npos && count < 14) {
            cut = moves.find(' ', cut + 1);
            ++count;
        }
        if (count < 14 || cut == std::string::npos) continue;
        positions.push_back(testing::BoardOf(p.rule, moves.substr(0, cut)));
        if (positions.size() == 8) break;
    }
    return positions;
}

void SolvePuzzles(benchmark::State& state) {
    std::vector<double> times;
    for (auto _ : state) {
        for (const auto& p : testing::kPuzzles) {
            ThreatBoard board = testing::BoardOf(p.rule, p.moves);
            ThreatSolver solver;
            const auto start = std::chrono::steady_clock::now();
            const auto win = solver.Solve(board, p.kind, p.kind == ThreatKind::Fours ? 30 : 12, 0);
            times.push_back(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            benchmark::DoNotOptimize(win);
        }
    }
    std::sort(times.begin(), times.end());
    state.counters["median_ms"] = times[times.size() / 2] * 1000;
    state.counters["slowest_ms"] = times.back() * 1000;
    state.counters["puzzles"] = static_cast<double>(std::size(testing::kPuzzles));
}
BENCHMARK(SolvePuzzles)->Unit(benchmark::kMillisecond)->Iterations(3);

void NodesPerSecond(benchmark::State& state) {
    std::vector<ThreatBoard> positions = FixedPositions();
    MasterPlayer master(std::size_t{32} << 20, settings.seed);
    std::uint64_t nodes = 0;
    for (auto _ : state) {
        for (ThreatBoard& board : positions) {
            master.Clear();
            nodes += master.Think(board, MasterBudget{.nodes = 200000}).nodes;
        }
    }
    state.counters["nodes_per_second"] =
        benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsRate);
}
BENCHMARK(NodesPerSecond)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

void TimeToDepthEight(benchmark::State& state) {
    std::vector<ThreatBoard> positions = FixedPositions();
    MasterPlayer master(std::size_t{32} << 20, settings.seed);
    int reached = 0;
    for (auto _ : state) {
        for (ThreatBoard& board : positions) {
            master.Clear();
            const MasterResult r = master.Think(board, MasterBudget{.maxDepth = 8});
            reached += r.depth >= 8 || r.winIn.has_value() ? 1 : 0;
        }
    }
    state.counters["positions"] = static_cast<double>(positions.size());
    state.counters["reached"] = reached / static_cast<double>(state.iterations());
}
BENCHMARK(TimeToDepthEight)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

// The match: the master against level 10, colours and rules taking turns.
void Match() {
    MoveBudget budget;
    budget.nodes = settings.ms > 0 ? 0 : settings.nodes;
    budget.ms = settings.ms;
    budget.clockMs = NowMs;
    budget.spendAll = true;  // as on the command line
    ComputerPlayer master(MasterLevel, budget, std::size_t{32} << 20);
    ComputerPlayer level(10);
    int wins = 0, losses = 0, draws = 0;
    std::int64_t masterMs = 0;
    int masterMoves = 0;
    for (int g = settings.first; g < settings.first + settings.games; ++g) {
        const bool masterBlack = g % 2 == 0;
        const std::int16_t rule = (g / 2) % 2 == 0 ? 0 : 1;
        SeededRandom random(settings.seed * 1000 + static_cast<std::uint64_t>(g));
        const std::int64_t start = NowMs();
        const GameState game =
            masterBlack ? PlayComputerGame({&master, &level}, rule, random, settings.seed + g)
                        : PlayComputerGame({&level, &master}, rule, random, settings.seed + g);
        masterMs += NowMs() - start;
        masterMoves += (game.MoveTop + (masterBlack ? 2 : 1)) / 2;
        const Stone masterSide = masterBlack ? Black : White;
        if (game.Winner == masterSide) {
            ++wins;
            continue;
        }
        const bool drawn = game.Winner == Empty;
        ++(drawn ? draws : losses);
        std::printf("  %s game %d (%s, %s rule, %d stones):", drawn ? "drew" : "lost", g + 1,
                    masterBlack ? "master Black" : "master White", rule ? "renju" : "free",
                    game.MoveTop + 1);
        for (int i = 0; i <= game.MoveTop; ++i)
            std::printf(" %c%d", 'A' + game.Moves[i].Y, 15 - game.Moves[i].X);
        std::printf("\n");
    }
    const double score = (wins + 0.5 * draws) / std::max(1, settings.games) * 100;
    std::printf(
        "master against level 10: %d games, %d won, %d lost, %d drawn: %.1f %% "
        "(%.3f s a move, the level's moves included)\n",
        settings.games, wins, losses, draws, score,
        masterMoves ? masterMs / 1000.0 / masterMoves : 0.0);
}

}  // namespace
}  // namespace stonemark

int main(int argc, char** argv) {
    using stonemark::settings;
    std::vector<char*> rest = {argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--signature") == 0) {
            const auto sig = stonemark::testing::ComputeSearchSignature(true);
            std::printf("signature: nodes %llu, moves %llu\n",
                        static_cast<unsigned long long>(sig.nodes),
                        static_cast<unsigned long long>(sig.moves));
            return 0;
        }
        const auto value = [&](const char* name) {
            return std::strcmp(argv[i], name) == 0 && i + 1 < argc;
        };
        if (value("--seed")) {
            settings.seed = std::strtoull(argv[++i], nullptr, 10);
        } else if (value("--games")) {
            settings.games = std::atoi(argv[++i]);
        } else if (value("--first")) {
            settings.first = std::atoi(argv[++i]);
        } else if (value("--nodes")) {
            settings.nodes = std::strtoull(argv[++i], nullptr, 10);
        } else if (value("--ms")) {
            settings.ms = std::atoll(argv[++i]);
        } else {
            rest.push_back(argv[i]);
        }
    }
    int count = static_cast<int>(rest.size());
    benchmark::Initialize(&count, rest.data());
    if (benchmark::ReportUnrecognizedArguments(count, rest.data())) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (settings.games > 0) stonemark::Match();
    return 0;
}
