// Fits the master's evaluation weights to game results and writes them as a source file.
//
//   fit_evaluation [--games N] [--nodes K] [--seed S] [--threads T] [--rule free|renju|both]
//                  [--from hand|fitted] [--pull P] [--records free|renju:FOLDER]...
//                  [--positions FILE] [--out FILE]
//
// --positions keeps the positions of step 2 in FILE, or reads them from it when it exists (made
// with the same options), so that fits with another --pull need not play the games again.
//
// 1. Plays N games of the master against itself, K nodes a move, from openings drawn from the
//    seed (a stone on the centre and two to four more near it).  Game g depends only on the seed
//    and g, so the same command gives the same games however many threads play them.  The
//    master judges by the weights --from names: the hand-set ones (the default), or the fitted
//    ones this program was built with, for a second round of fitting from better games.
//    With --records, the games are also (with --games 0, only) those recorded as PSQ files in
//    each FOLDER, played under the rule named before it: the command line's matches against
//    other engines (stonemark-cli match --psq FOLDER), for results of stronger play than the
//    master's against itself.  A recorded game that ends without a five is left out.
// 2. Keeps every position after the opening where neither side can make five at once, with the
//    result of its game for the side to move (1 won, 0 lost, 1/2 drawn), and what the evaluation
//    sees there (evaluation.h: Features).
// 3. Finds the scale K at which the hand-set evaluation (with --from fitted, the fitted weights)
//    best predicts the results as odds (1 / (1 + exp(-score / K))), so that the new weights keep
//    its units and the search's margins keep their meaning.
// 4. Fits the weights by logistic regression (Adam on the log loss, full batch), starting from
//    and drawn towards the --from weights, so that combinations seldom seen keep their old
//    worth.  One game in ten is held out to show that the fit predicts games it did not see.
// 5. Writes the weights as FILE (src/game/master/evaluation_weights.cpp).
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "files/psq.h"
#include "game/master/evaluation.h"
#include "game/master/master.h"
#include "game/master/threat_board.h"

namespace stonemark {
namespace {

struct Options {
    int games = 2000;
    std::uint64_t nodes = 3000;
    std::uint64_t seed = 1;
    int threads = 2;
    std::string rule = "both";
    std::string out = "evaluation_weights.cpp";
    std::string positions;  // where the positions are kept between runs
    struct Records {
        FiveRule rule;
        std::string folder;
    };
    std::vector<Records> records;  // recorded games to learn from too
    double pull = 0.01;            // how hard the weights are drawn towards the --from ones
    bool fromFitted = false;       // --from fitted: play and start from FittedWeights
};

struct Sample {
    std::vector<Feature> features;
    int handSet = 0;  // the hand-set evaluation's score
    double result = 0.5;
    bool heldOut = false;
};

// A small generator of our own for the openings, so that they depend on the seed alone.
std::uint64_t Mix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

bool Quiet(const ThreatBoard& b) {
    bool quiet = true;
    b.ForEachNear([&](int p) {
        quiet =
            quiet && b.ThreatAt(p, Black) != Threat::Five && b.ThreatAt(p, White) != Threat::Five;
    });
    return quiet;
}

// The positions kept from one game as it is played, then labelled with its result for the side
// that was to move in each.
class GameSamples {
  public:
    void Keep(const ThreatBoard& b) {
        Sample s;
        Features(b, s.features);
        s.handSet = HandSetEvaluate(b);
        samples_.push_back(std::move(s));
        movers_.push_back(b.ToMove());
    }
    std::vector<Sample> Labelled(Stone winner, bool heldOut) {
        for (std::size_t i = 0; i < samples_.size(); ++i) {
            samples_[i].result = winner == Empty ? 0.5 : winner == movers_[i] ? 1.0 : 0.0;
            samples_[i].heldOut = heldOut;
        }
        return std::move(samples_);
    }

  private:
    std::vector<Sample> samples_;
    std::vector<Stone> movers_;
};

// One game of self-play, its positions labelled with the result.
std::vector<Sample> PlayGame(const Options& o, int game) {
    std::uint64_t state = Mix(o.seed * 1'000'003 + static_cast<std::uint64_t>(game));
    const auto next = [&](int below) {
        state = Mix(state);
        return static_cast<int>(state % static_cast<std::uint64_t>(below));
    };
    const bool renju = o.rule == "renju" || (o.rule == "both" && game % 2 == 1);
    ThreatBoard b(15, renju ? FiveRule::International : FiveRule::Free);
    b.Play(b.IndexOf(7, 7));
    const int extra = 2 + next(3);
    for (int i = 0; i < extra; ++i) {
        const int reach = i < 2 ? 2 : 3;
        for (int tries = 0; tries < 50; ++tries) {
            const int p =
                b.IndexOf(7 - reach + next(2 * reach + 1), 7 - reach + next(2 * reach + 1));
            if (b.Legal(p, b.ToMove()) && b.ThreatAt(p, b.ToMove()) < Threat::Three) {
                b.Play(p);
                break;
            }
        }
    }
    MasterPlayer master(std::size_t{4} << 20, state);
    master.SetWeights(o.fromFitted ? &FittedWeights : nullptr);
    GameSamples samples;
    Stone winner = Empty;
    while (b.EmptyCount() > 0) {
        const Stone side = b.ToMove();
        if (Quiet(b)) samples.Keep(b);
        master.SetSeed(Mix(state + static_cast<std::uint64_t>(b.StoneCount())));
        MasterBudget budget;
        budget.nodes = o.nodes;
        const MasterResult r = master.Think(b, budget);
        if (!r.found) break;
        const int p = b.IndexOf(r.move.X, r.move.Y);
        if (!b.Legal(p, side)) break;
        const bool five = b.ThreatAt(p, side) == Threat::Five;
        b.Play(p);
        if (five) {
            winner = side;
            break;
        }
    }
    return samples.Labelled(winner, game % 10 == 9);
}

std::vector<Sample> PlayGames(const Options& o) {
    std::vector<std::vector<Sample>> byGame(static_cast<std::size_t>(o.games));
    std::atomic<int> next{0};
    std::atomic<int> done{0};
    std::mutex out;
    const auto work = [&] {
        for (int g; (g = next++) < o.games;) {
            byGame[static_cast<std::size_t>(g)] = PlayGame(o, g);
            const int finished = ++done;
            if (finished % 100 == 0) {
                std::lock_guard lock(out);
                std::cerr << finished << " games\n";
            }
        }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < std::max(1, o.threads); ++t)
        threads.emplace_back(work);
    for (auto& t : threads)
        t.join();
    std::vector<Sample> all;
    for (auto& game : byGame)
        for (auto& s : game)
            all.push_back(std::move(s));
    return all;
}

// The quiet positions of one recorded game past its first three stones, labelled with its
// result; none when the game ends without a five (a forfeit, or a game cut short).
std::vector<Sample> RecordedGame(const PsqGame& game, FiveRule rule, bool heldOut) {
    ThreatBoard b(game.size, rule);
    GameSamples samples;
    Stone winner = Empty;
    for (const PsqMove& m : game.moves) {
        const Stone side = b.ToMove();
        if (b.StoneCount() >= 3 && Quiet(b)) samples.Keep(b);
        const int p = b.IndexOf(m.at.X, m.at.Y);
        if (!b.Legal(p, side)) return {};
        const bool five = b.ThreatAt(p, side) == Threat::Five;
        b.Play(p);
        if (five) {
            winner = side;
            break;
        }
    }
    if (winner == Empty && b.EmptyCount() > 0) return {};
    return samples.Labelled(winner, heldOut);
}

// Every recorded game of the folders, in the order of their names; one pair in ten held out.
std::vector<Sample> ReadRecords(const Options& o) {
    std::vector<Sample> all;
    int games = 0;
    for (const Options::Records& records : o.records) {
        std::vector<std::filesystem::path> files;
        std::error_code why;
        for (std::filesystem::directory_iterator it(records.folder, why), end; !why && it != end;
             it.increment(why))
            if (it->is_regular_file()) files.push_back(it->path());
        if (why) {
            std::cerr << "fit_evaluation: cannot read " << records.folder << ": " << why.message()
                      << "\n";
            std::exit(1);
        }
        // In the order the match numbered them: game-999 comes before game-1000.
        std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) {
            const std::string x = a.filename().string();
            const std::string y = b.filename().string();
            return x.size() != y.size() ? x.size() < y.size() : x < y;
        });
        for (std::size_t i = 0; i < files.size(); ++i) {
            const PsqRead read = ReadPsqFile(files[i]);
            if (!read.ok) continue;
            // A match plays each opening twice in a row, the colours swapped: both games are
            // held out together, or the held-out games would share their openings with fitted
            // ones.
            auto samples = RecordedGame(read.game, records.rule, i / 2 % 10 == 9);
            if (samples.empty()) continue;
            ++games;
            for (auto& s : samples)
                all.push_back(std::move(s));
        }
    }
    std::cerr << games << " recorded games\n";
    return all;
}

// The positions as plain text, a line each: result, held out, hand-set score, then index:count.
void WritePositions(const std::string& path, const std::vector<Sample>& samples) {
    std::ofstream out(path);
    for (const Sample& s : samples) {
        out << s.result << ' ' << s.heldOut << ' ' << s.handSet;
        for (const Feature& f : s.features)
            out << ' ' << f.index << ':' << f.count;
        out << '\n';
    }
}

std::vector<Sample> ReadPositions(const std::string& path) {
    std::ifstream in(path);
    std::vector<Sample> samples;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        Sample s;
        words >> s.result >> s.heldOut >> s.handSet;
        int index = 0;
        int count = 0;
        char colon = 0;
        while (words >> index >> colon >> count) {
            if (index < 0 || index >= FeatureCount || colon != ':') break;
            s.features.push_back(
                {static_cast<std::uint16_t>(index), static_cast<std::int16_t>(count)});
        }
        samples.push_back(std::move(s));
    }
    return samples;
}

double Sigmoid(double z) {
    return 1.0 / (1.0 + std::exp(-z));
}

double LogLoss(double p, double result) {
    p = std::clamp(p, 1e-9, 1 - 1e-9);
    return -(result * std::log(p) + (1 - result) * std::log(1 - p));
}

double Score(const Sample& s, const std::vector<double>& w) {
    double z = 0;
    for (const Feature& f : s.features)
        z += w[f.index] * f.count;
    return z;
}

// The mean log loss of the hand-set scores at scale k, over the fitted or the held-out games.
double HandSetLoss(const std::vector<Sample>& samples, double k, bool heldOut) {
    double sum = 0;
    int n = 0;
    for (const Sample& s : samples) {
        if (s.heldOut != heldOut) continue;
        sum += LogLoss(Sigmoid(s.handSet / k), s.result);
        ++n;
    }
    return n > 0 ? sum / n : 0;
}

double Loss(const std::vector<Sample>& samples, const std::vector<double>& w, double k,
            bool heldOut) {
    double sum = 0;
    int n = 0;
    for (const Sample& s : samples) {
        if (s.heldOut != heldOut) continue;
        sum += LogLoss(Sigmoid(Score(s, w) / k), s.result);
        ++n;
    }
    return n > 0 ? sum / n : 0;
}

// The scale at which a judgement's scores, as odds, best predict the results: `loss` at k.
double FitScale(const std::function<double(double)>& loss) {
    // The loss is smooth in log k: a golden-section search between 10 and 100 000.
    double lo = std::log(10.0);
    double hi = std::log(100000.0);
    const double g = (std::sqrt(5.0) - 1) / 2;
    for (int i = 0; i < 60; ++i) {
        const double a = hi - g * (hi - lo);
        const double b = lo + g * (hi - lo);
        if (loss(std::exp(a)) < loss(std::exp(b)))
            hi = b;
        else
            lo = a;
    }
    return std::exp((lo + hi) / 2);
}

std::vector<double> Fit(const std::vector<Sample>& samples, double k,
                        const std::vector<double>& prior, double pullStrength) {
    std::vector<double> w = prior;
    const std::size_t n = w.size();
    std::vector<double> m(n, 0);
    std::vector<double> v(n, 0);
    std::vector<double> grad(n);
    std::size_t count = 0;
    for (const Sample& s : samples)
        count += s.heldOut ? 0 : 1;
    // The pull towards the prior (a penalty of `pull` for each 400 a weight strays, squared): a
    // weight moves only as far as the games give reason to.
    const double pull = pullStrength / (400.0 * 400.0);
    const double rate = 8.0;
    const double beta1 = 0.9;
    const double beta2 = 0.999;
    for (int step = 1; step <= 1500; ++step) {
        std::fill(grad.begin(), grad.end(), 0.0);
        for (const Sample& s : samples) {
            if (s.heldOut) continue;
            const double err = (Sigmoid(Score(s, w) / k) - s.result) / k;
            for (const Feature& f : s.features)
                grad[f.index] += err * f.count;
        }
        for (std::size_t i = 0; i < n; ++i) {
            const double gi = grad[i] / static_cast<double>(count) + 2 * pull * (w[i] - prior[i]);
            m[i] = beta1 * m[i] + (1 - beta1) * gi;
            v[i] = beta2 * v[i] + (1 - beta2) * gi * gi;
            const double mh = m[i] / (1 - std::pow(beta1, step));
            const double vh = v[i] / (1 - std::pow(beta2, step));
            w[i] -= rate * mh / (std::sqrt(vh) + 1e-12);
        }
        if (step % 250 == 0)
            std::cerr << "step " << step << ": loss " << Loss(samples, w, k, false) << ", held out "
                      << Loss(samples, w, k, true) << "\n";
    }
    return w;
}

void WriteArray(std::ostream& out, const char* name, const std::int32_t* values, int count) {
    out << "    ." << name << " = {";
    for (int i = 0; i < count; ++i) {
        if (i % 10 == 0) out << "\n        ";
        out << values[i] << (i + 1 < count ? (i % 10 == 9 ? "," : ", ") : "");
    }
    out << "},\n";
}

void WriteWeights(const std::string& path, const EvaluationWeights& w, const Options& o, double k,
                  std::size_t samples) {
    std::ofstream out(path);
    out << "// Written by tools/fit_evaluation: do not edit.  To make it again (the games take\n"
        << "// some minutes on two cores), from the build folder:\n"
        << "//   bin/fit_evaluation --games " << o.games << " --nodes " << o.nodes << " --seed "
        << o.seed << " --rule " << o.rule << (o.fromFitted ? " --from fitted" : "") << " --pull "
        << o.pull << "\n";
    for (const Options::Records& records : o.records)
        out << "//       --records " << (records.rule == FiveRule::Free ? "free:" : "renju:")
            << records.folder << "\n";
    out << "//       --positions positions.txt --out ../src/game/master/evaluation_weights.cpp\n"
        << (o.fromFitted ? "// built with the weights this file replaced (see its history).\n" : "")
        << "// " << samples << " positions; scale " << static_cast<long>(std::lround(k))
        << " (a score of that size is odds of e to 1).\n"
        << "// clang-format off\n"
        << "#include \"game/master/evaluation.h\"\n\n"
        << "namespace stonemark {\n\n"
        << "const EvaluationWeights FittedWeights = {\n";
    WriteArray(out, "mine", w.mine.data(), ComboCount);
    WriteArray(out, "theirs", w.theirs.data(), ComboCount);
    WriteArray(out, "myBest", w.myBest.data(), 8);
    WriteArray(out, "theirBest", w.theirBest.data(), 8);
    WriteArray(out, "terms", w.terms.data(), EvaluationTermCount);
    out << "};\n\n}  // namespace stonemark\n// clang-format on\n";
    if (!out) {
        std::cerr << "fit_evaluation: cannot write " << path << "\n";
        std::exit(1);
    }
}

int Usage() {
    std::cerr << "usage: fit_evaluation [--games N] [--nodes K] [--seed S] [--threads T]\n"
                 "                      [--rule free|renju|both] [--from hand|fitted] [--pull P]\n"
                 "                      [--records free|renju:FOLDER]...\n"
                 "                      [--positions FILE] [--out FILE]\n";
    return 2;
}

}  // namespace
}  // namespace stonemark

int main(int argc, char** argv) {
    using namespace stonemark;
    Options o;
    for (int i = 1; i < argc; i += 2) {
        const std::string name = argv[i];
        if (i + 1 >= argc) return Usage();
        const std::string value = argv[i + 1];
        char* end = nullptr;
        const unsigned long long number = std::strtoull(value.c_str(), &end, 10);
        const bool whole = end != value.c_str() && *end == '\0';
        if (name == "--games" && whole)
            o.games = static_cast<int>(number);
        else if (name == "--nodes" && whole && number > 0)
            o.nodes = number;
        else if (name == "--seed" && whole)
            o.seed = number;
        else if (name == "--threads" && whole && number > 0)
            o.threads = static_cast<int>(number);
        else if (name == "--rule" && (value == "free" || value == "renju" || value == "both"))
            o.rule = value;
        else if (name == "--from" && (value == "hand" || value == "fitted"))
            o.fromFitted = value == "fitted";
        else if (name == "--out")
            o.out = value;
        else if (name == "--records" && (value.starts_with("free:") || value.starts_with("renju:")))
            o.records.push_back(
                {value.starts_with("free:") ? FiveRule::Free : FiveRule::International,
                 value.substr(value.find(':') + 1)});
        else if (name == "--positions")
            o.positions = value;
        else if (name == "--pull" && std::strtod(value.c_str(), &end) >= 0 && *end == '\0')
            o.pull = std::strtod(value.c_str(), nullptr);
        else
            return Usage();
    }
    std::vector<Sample> samples;
    if (!o.positions.empty() && std::filesystem::exists(o.positions)) {
        samples = ReadPositions(o.positions);
    } else {
        samples = PlayGames(o);
        for (auto& s : ReadRecords(o))
            samples.push_back(std::move(s));
        if (samples.empty()) {
            std::cerr << "fit_evaluation: no positions to fit (no games played, none recorded)\n";
            return 1;
        }
        if (!o.positions.empty()) WritePositions(o.positions, samples);
    }
    std::cerr << samples.size() << " positions\n";
    if (samples.empty()) {
        std::cerr << "fit_evaluation: " << o.positions << " holds no positions\n";
        return 1;
    }
    // The scale is fitted to the judgement the fit starts from, so that the weights keep its
    // units: the fitted weights, or the hand-set evaluation itself (with its half of the best
    // point's score, which the hand-set weights leave out).
    const std::vector<double> prior = WeightRow(o.fromFitted ? FittedWeights : HandSetWeights());
    const double k = FitScale([&](double k) {
        return o.fromFitted ? Loss(samples, prior, k, false) : HandSetLoss(samples, k, false);
    });
    std::cerr << "scale " << k << ": hand-set loss " << HandSetLoss(samples, k, false)
              << ", held out " << HandSetLoss(samples, k, true) << "\n";
    std::cerr << (o.fromFitted ? "fitted" : "hand-set") << " weights: loss "
              << Loss(samples, prior, k, false) << ", held out " << Loss(samples, prior, k, true)
              << "\n";
    const std::vector<double> fitted = Fit(samples, k, prior, o.pull);
    WriteWeights(o.out, WeightsFromRow(fitted), o, k, samples.size());
    std::cerr << "wrote " << o.out << "\n";
    return 0;
}
