#include "cli.h"

#include <charconv>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "game/engine.h"
#include "game/evaluation.h"
#include "game/five.h"
#include "game/random.h"
#include "game/rules.h"
#include "game/search.h"
#include "game/state.h"
#include "notation.h"

namespace stonemark {

namespace {

constexpr const char* kUsage =
    "usage: stonemark-cli analyse [--level N] [--rule free|advanced] [--seed S] [--moves \"H8 I9 "
    "...\"]\n"
    "       stonemark-cli match --black L --white L [--rule free|advanced] [--games N] [--seed S]";

// A bad command line: the message is printed on one line and the program exits with 2.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

using Options = std::map<std::string, std::string>;

Options ParseOptions(const std::vector<std::string>& args, std::size_t first,
                     std::initializer_list<const char*> known) {
    Options options;
    for (std::size_t i = first; i < args.size(); i += 2) {
        const std::string& name = args[i];
        bool isKnown = false;
        for (const char* k : known)
            isKnown = isKnown || name == k;
        if (!isKnown) throw UsageError("unknown option '" + name + "'");
        if (i + 1 >= args.size()) throw UsageError("option '" + name + "' needs a value");
        options[name] = args[i + 1];
    }
    return options;
}

long long NumberOption(const Options& options, const std::string& name, long long fallback,
                       long long min, long long max) {
    const auto it = options.find(name);
    if (it == options.end()) return fallback;
    long long value = 0;
    const std::string& text = it->second;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size() || value < min || value > max) {
        throw UsageError(name + " must be a whole number from " + std::to_string(min) + " to " +
                         std::to_string(max) + ", not '" + text + "'");
    }
    return value;
}

std::int16_t RuleOption(const Options& options) {
    const auto it = options.find("--rule");
    if (it == options.end() || it->second == "free") return 0;
    if (it->second == "advanced") return 1;
    throw UsageError("--rule must be free or advanced, not '" + it->second + "'");
}

std::unique_ptr<Random> RandomOption(const Options& options) {
    if (options.count("--seed") == 0) return std::make_unique<SeededRandom>();
    const auto seed = NumberOption(options, "--seed", 0, 0, std::numeric_limits<long long>::max());
    return std::make_unique<SeededRandom>(static_cast<std::uint64_t>(seed));
}

const char* SideName(Stone side) {
    return side == Black ? "black" : "white";
}

// Places `moves` in order, Black first and then alternating, with no rule checks.
void PlaceMoves(GameState& s, const std::string& moves) {
    const int n = BoardSizeOf(s);
    std::istringstream tokens(moves);
    std::string token;
    Stone side = Black;
    while (tokens >> token) {
        const auto p = ParsePointName(token, n);
        if (!p) throw UsageError("'" + token + "' is not a point from A1 to O15");
        if (s.Board[p->X][p->Y] != Empty) throw UsageError("'" + token + "' is already taken");
        if (!PushMove(s, p->X, p->Y, side)) throw UsageError("too many moves at '" + token + "'");
        s.Board[p->X][p->Y] = side;
        side = static_cast<Stone>(-side);
    }
}

int Analyse(const std::vector<std::string>& args, std::ostream& out) {
    const Options options = ParseOptions(args, 1, {"--level", "--rule", "--seed", "--moves"});
    GameState s;
    InitEngine(s, static_cast<int>(NumberOption(options, "--level", 10, 1, 10)));
    s.Settings.Rule = RuleOption(options);
    auto rng = RandomOption(options);
    if (const auto it = options.find("--moves"); it != options.end()) PlaceMoves(s, it->second);

    const int n = BoardSizeOf(s);
    s.SideToMove = s.MoveTop < 0 ? Black : static_cast<Stone>(-s.Moves[s.MoveTop].Side);
    s.PcSide = s.SideToMove;

    std::ostringstream json;  // printed only once everything has worked
    json << "{\n  \"side_to_move\": \"" << SideName(s.SideToMove) << "\",\n  \"five\": ";
    std::optional<FiveInRow> five;
    if (s.MoveTop >= 0) five = FindFive(s, s.Moves[s.MoveTop].X, s.Moves[s.MoveTop].Y);
    if (five) {
        json << "{\"winner\": \"" << SideName(five->Winner) << "\", \"points\": [";
        for (int k = 0; k < 5; ++k) {
            json << (k ? ", " : "") << '"' << PointName(five->Points[k], n) << '"';
        }
        json << "]}";
    } else {
        json << "null";
    }

    json << ",\n  \"points\": [";
    bool first = true;
    for (int x = 0; x < n; ++x) {
        for (int y = 0; y < n; ++y) {
            Stone& cell = s.Board[x][y];
            if (cell != Empty) continue;
            cell = Black;
            const std::int32_t black = EvaluatePoint(s, Black, x, y);
            const bool forbidden = IsForbidden(s, x, y);
            cell = White;
            const std::int32_t white = EvaluatePoint(s, White, x, y);
            cell = s.SideToMove;
            const bool threat = FormsThreat(s, x, y);
            cell = Empty;
            const Point p{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
            json << (first ? "\n    " : ",\n    ") << "{\"point\": \"" << PointName(p, n)
                 << "\", \"black\": " << black << ", \"white\": " << white
                 << ", \"forbidden\": " << (forbidden ? "true" : "false")
                 << ", \"threat\": " << (threat ? "true" : "false") << "}";
            first = false;
        }
    }
    json << (first ? "]" : "\n  ]");

    const SearchResult r = SearchMove(s, *rng);
    json << ",\n  \"search\": {\"D\": " << r.D << ", \"H\": " << r.H << ", \"sum\": " << r.BestSum
         << ", \"chosen_score\": " << r.ChosenScore << ", \"chosen\": \"" << PointName(r.Chosen, n)
         << "\"}\n}\n";
    out << json.str();
    return 0;
}

// One computer per colour, each with its own level's patterns and weight.
struct Computer {
    GameState mind;
    explicit Computer(int level) { InitEngine(mind, level); }
};

struct GameResult {
    Stone winner = Empty;
    int stones = 0;
};

GameResult PlayComputerGame(std::array<Computer, 2>& computers, std::int16_t rule, Random& rng) {
    GameState game;
    InitEngine(game, 1);
    game.Settings.Rule = rule;
    const int n = BoardSizeOf(game);
    const std::int16_t centre = static_cast<std::int16_t>(n / 2);
    game.Board[centre][centre] = Black;
    PushMove(game, centre, centre, Black);
    game.SideToMove = White;

    for (;;) {
        const Stone side = game.SideToMove;
        GameState& mind = computers[side == Black ? 0 : 1].mind;
        mind.Board = game.Board;
        mind.Moves = game.Moves;
        mind.MoveTop = game.MoveTop;
        mind.SideToMove = side;
        mind.PcSide = side;
        mind.Settings.Rule = rule;

        Point p = SearchMove(mind, rng).Chosen;
        if (game.Board[p.X][p.Y] != Empty) p = *RandomEmptyPoint(game, rng);
        game.Board[p.X][p.Y] = side;
        PushMove(game, p.X, p.Y, side);
        const int stones = game.MoveTop + 1;
        if (stones == n * n) return {Empty, stones};
        if (const auto five = FindFive(game, p.X, p.Y)) return {five->Winner, stones};
        game.SideToMove = static_cast<Stone>(-side);
    }
}

int Match(const std::vector<std::string>& args, std::ostream& out) {
    const Options options =
        ParseOptions(args, 1, {"--black", "--white", "--rule", "--games", "--seed"});
    if (!options.count("--black") || !options.count("--white")) {
        throw UsageError("match needs --black and --white levels");
    }
    std::array<Computer, 2> computers = {
        Computer(static_cast<int>(NumberOption(options, "--black", 10, 1, 10))),
        Computer(static_cast<int>(NumberOption(options, "--white", 10, 1, 10)))};
    const std::int16_t rule = RuleOption(options);
    const long long games = NumberOption(options, "--games", 1, 1, 100000);
    auto rng = RandomOption(options);

    int blackWins = 0, whiteWins = 0, draws = 0;
    for (long long g = 1; g <= games; ++g) {
        const GameResult result = PlayComputerGame(computers, rule, *rng);
        out << "game " << g << ": ";
        if (result.winner == Black) {
            ++blackWins;
            out << "Black wins";
        } else if (result.winner == White) {
            ++whiteWins;
            out << "White wins";
        } else {
            ++draws;
            out << "draw, the board is full";
        }
        out << " in " << result.stones << " stones\n";
    }
    out << "Black " << blackWins << ", White " << whiteWins << ", draws " << draws << "\n";
    return 0;
}

}  // namespace

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    try {
        if (args.empty()) throw UsageError("no command given");
        if (args[0] == "analyse") return Analyse(args, out);
        if (args[0] == "match") return Match(args, out);
        if (args[0] == "--help" || args[0] == "help") {
            out << kUsage << "\n";
            return 0;
        }
        throw UsageError("unknown command '" + args[0] + "'");
    } catch (const UsageError& e) {
        err << "stonemark-cli: " << e.what() << " (stonemark-cli --help shows the usage)\n";
        return 2;
    }
}

}  // namespace stonemark
