#include "cli.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <new>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "files/atomic_file.h"
#include "files/move_string.h"
#include "files/opening_text.h"
#include "files/psq.h"
#include "files/text_board.h"
#include "flow/engine_host.h"
#include "game/levels/engine.h"
#include "game/levels/evaluation.h"
#include "game/levels/search.h"
#include "game/levels/state.h"
#include "game/players/computer_player.h"
#include "game/players/opening_player.h"
#include "game/rules/five.h"
#include "game/rules/random.h"
#include "game/rules/renju.h"
#include "game/rules/rules.h"
#include "game/rules/sequence.h"
#include "match_stats.h"
#include "notation.h"
#include "posix_engine.h"

namespace stonemark {

namespace {

// Each command's usage, its first line starting "usage: " where it is shown alone.
constexpr const char* kAnalyseUsage =
    "stonemark-cli analyse [--level N|master] [--rule free|advanced|renju|exact]\n"
    "                             [--seed S]\n"
    "                             [--moves \"H8 I9 ...\" | --file GAME.txt]\n"
    "                             [--nodes N | --time MS]   (the master's budget)\n"
    "       stonemark-cli analyse ... --moves-string h8i9g9\n"
    "       (--file: the game file's rule, unless --rule is given)";
constexpr const char* kMatchUsage =
    "stonemark-cli match --black L --white L [--rule free|advanced|renju|exact]\n"
    "                           [--games N]\n"
    "                           [--seed S] [--record FOLDER] [--nodes N | --time MS]\n"
    "                           (L is a level from 1 to 10, or master)\n"
    "                           [--black-engine PROGRAM [--black-engine-args \"ARGS\"]]\n"
    "                           [--white-engine PROGRAM [--white-engine-args \"ARGS\"]]\n"
    "                           [--engine-time MS] [--psq FOLDER]\n"
    "                           (an engine speaks the Gomocup protocol and plays instead of\n"
    "                           the level on its side; its arguments are split at spaces)\n"
    "                           [--openings FILE [--sprt ELO0 ELO1 [--sprt-alpha A]\n"
    "                           [--sprt-beta B]]]\n"
    "                           (--openings: each opening of FILE, a move string a line, is\n"
    "                           played twice, the black side (first) and the white side\n"
    "                           (second) swapping colours; --games passes over the file; the\n"
    "                           first's score, its margin and Elo are printed at the end;\n"
    "                           --sprt stops once the first is ELO0 or ELO1 stronger)\n"
    "                           [--opening-rule RIF|Soosorv-N|Taraguchi-N|Swap|Swap2]\n"
    "                           (each game begins with the rule's opening, both sides\n"
    "                           computer players; the --black side is the first player in\n"
    "                           odd games and the second in even ones, so give an even\n"
    "                           --games for a fair score; the colours are as the opening\n"
    "                           leaves them; each game's line gives each side's seat and\n"
    "                           colour, and the --black side's score, its margin and Elo are\n"
    "                           printed at the end.  RIF, Soosorv and Taraguchi under --rule\n"
    "                           renju or advanced, Swap and Swap2 under free or exact)";
constexpr const char* kConvertUsage =
    "stonemark-cli convert (FILE | --moves-string h8i9g9) --to moves|board|psq\n"
    "                             [--rule R] [--output FILE]\n"
    "       (a FILE is a text board game file or a PSQ record, told apart by its content;\n"
    "       a game file's rule, mode and opening are kept, its rule unless --rule is given)";

// The usage of one command, or of all of them.
std::string Usage(std::initializer_list<const char*> commands) {
    std::string text;
    for (const char* command : commands)
        text += (text.empty() ? "usage: " : "\n       ") + std::string(command);
    return text + "\n";
}

std::string FullUsage() {
    return Usage({kAnalyseUsage, kMatchUsage, kConvertUsage});
}

// How much of a piece of input an error line repeats, and how long the line may get.
constexpr std::size_t kLongestEcho = 60;
constexpr std::size_t kLongestLine = 400;

// A bad command line: the message is printed on one line and the program exits with 2.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Bad input data (a move, a game file) or a file that cannot be written: exit status 2 too,
// with no pointer to the usage.
struct InputError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// --help where a command's options are: that command's usage is printed, exit status 0.
struct HelpWanted {};

// The standard output could not be written: exit status 2, no pointer to the usage.
struct OutputError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// `text` with every byte that is not printable ASCII written as an escape, so that an error
// line stays one line and sends the terminal nothing but text.
std::string Printable(std::string_view text) {
    std::string out;
    for (const char ch : text) {
        const auto byte = static_cast<unsigned char>(ch);
        if (byte >= 0x20 && byte < 0x7F) {
            out += ch;
        } else if (ch == '\n') {
            out += "\\n";
        } else if (ch == '\r') {
            out += "\\r";
        } else if (ch == '\t') {
            out += "\\t";
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            out += escaped;
        }
    }
    return out;
}

// A piece of the user's input for an error line: quoted, cut short and escaped.
std::string Quote(std::string_view text) {
    std::string quoted = "'";
    quoted += Printable(text.substr(0, kLongestEcho));
    if (text.size() > kLongestEcho) quoted += "...";
    return quoted + "'";
}

// The error line for `message`: printable, and never longer than kLongestLine.
std::string ErrorLine(std::string_view message) {
    std::string line = Printable(message);
    if (line.size() > kLongestLine) line = line.substr(0, kLongestLine) + "...";
    return line;
}

std::string Reason(int error) {
    return error != 0 ? std::string(std::strerror(error)) : std::string("write error");
}

// Writes `text` to the output and makes sure it got there.
void Emit(std::ostream& out, std::string_view text) {
    errno = 0;
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.flush();
    if (!out) {
        const int error = errno;
        throw OutputError("cannot write the output: " + Reason(error));
    }
}

using Options = std::map<std::string, std::string>;

// CLI11 gives some words a meaning of their own ("--", "--name=value", "[a,b]"), which this
// command line never did.  Every word but the command's option names goes to CLI11 behind this
// mark, which makes it a plain word, and the mark comes off whatever comes back.
constexpr char kPlainWord = '\x1f';

std::string Unmarked(std::string word) {
    if (!word.empty() && word.front() == kPlainWord) word.erase(0, 1);
    return word;
}

// The options from args[first] on, each with its value; the last of an option given twice wins.
// An option of `pairs` takes two values: the first is kept under its name, the second under its
// name followed by " 2".  The first problem on the line is reported: a word that is no option
// (--help shows the usage), or the values the line ends without.
Options ParseOptions(const std::vector<std::string>& args, std::size_t first,
                     std::initializer_list<const char*> known,
                     std::initializer_list<const char*> pairs = {}) {
    CLI::App app;
    app.set_help_flag();  // --help is ours, to show our usage
    app.allow_extras();   // the words that are no option, in order
    std::vector<std::pair<std::string, CLI::Option*>> declared;
    for (const char* name : known)
        declared.emplace_back(name, app.add_option(name)->expected(1)->take_last());
    for (const char* name : pairs)
        declared.emplace_back(name, app.add_option(name)->type_size(2)->expected(1)->take_last());
    const auto isPair = [&](const std::string& name) {
        return std::find(pairs.begin(), pairs.end(), name) != pairs.end();
    };
    const auto isOption = [&](const std::string& word) {
        return std::any_of(declared.begin(), declared.end(),
                           [&](const auto& option) { return option.first == word; });
    };
    std::vector<std::string> words;  // CLI11 reads them from the back
    for (std::size_t i = args.size(); i > first; --i)
        words.push_back(isOption(args[i - 1]) ? args[i - 1] : kPlainWord + args[i - 1]);
    // Every value is taken as it stands, so only the last option can lack any: CLI11 names it.
    std::optional<std::string> lacking;
    try {
        app.parse(words);
    } catch (const CLI::ArgumentMismatch& e) {
        const std::string what = e.what();
        for (const auto& option : declared) {
            if (what.rfind(option.first + ":", 0) == 0) lacking = option.first;
        }
        if (!lacking) throw;
    }
    if (const auto extras = app.remaining(); !extras.empty()) {
        const std::string word = Unmarked(extras.front());
        if (word == "--help") throw HelpWanted{};
        throw UsageError("unknown option " + Quote(word));
    }
    if (lacking) {
        throw UsageError("option " + Quote(*lacking) +
                         (isPair(*lacking) ? " needs two values" : " needs a value"));
    }
    Options options;
    for (const auto& [name, option] : declared) {
        if (option->count() == 0) continue;
        const auto values = option->as<std::vector<std::string>>();
        options[name] = Unmarked(values.at(0));
        if (isPair(name)) options[name + " 2"] = Unmarked(values.at(1));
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
                         std::to_string(max) + ", not " + Quote(text));
    }
    return value;
}

// A number with an optional fraction, such as -5, 0.05 or 1e-3, from `min` to `max`.
double DecimalOption(const std::string& name, const std::string& text, double min, double max) {
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size() || !(value >= min) ||
        !(value <= max)) {
        std::ostringstream range;
        range << name << " must be a number from " << min << " to " << max << ", not "
              << Quote(text);
        throw UsageError(range.str());
    }
    return value;
}

// `renju` the international rule; `exact` exactly five wins, either colour.
std::int16_t RuleOption(const Options& options) {
    const auto it = options.find("--rule");
    if (it == options.end() || it->second == "free") return 0;
    if (it->second == "advanced") return 1;
    if (it->second == "renju") return RenjuRule;
    if (it->second == "exact") return 2;
    throw UsageError("--rule must be free, advanced, renju or exact, not " + Quote(it->second));
}

// The --rule word of a rule.
const char* RuleName(std::int16_t rule) {
    switch (rule) {
        case 1:
            return "advanced";
        case 2:
            return "exact";
        case RenjuRule:
            return "renju";
        default:
            return "free";
    }
}

// A level from 1 to 10, or "master".
int LevelOption(const Options& options, const std::string& name, int fallback) {
    const auto it = options.find(name);
    if (it != options.end() && it->second == "master") return MasterLevel;
    try {
        return static_cast<int>(NumberOption(options, name, fallback, 1, 10));
    } catch (const UsageError&) {
        throw UsageError(name + " must be master or a whole number from 1 to 10, not " +
                         Quote(it->second));
    }
}

std::int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The master's budget a move: --nodes (the same moves on every run) or --time in
// milliseconds, all of it spent; a second when neither is given.
MoveBudget BudgetOption(const Options& options) {
    if (options.count("--nodes") && options.count("--time")) {
        throw UsageError("give one of --nodes and --time");
    }
    MoveBudget budget;
    budget.nodes = static_cast<std::uint64_t>(
        NumberOption(options, "--nodes", 0, 1, std::numeric_limits<long long>::max()));
    budget.ms = NumberOption(options, "--time", budget.nodes ? 0 : 1000, 1, 3'600'000);
    budget.clockMs = NowMs;
    budget.spendAll = true;
    return budget;
}

std::uint64_t SeedOption(const Options& options) {
    return static_cast<std::uint64_t>(
        NumberOption(options, "--seed", 0, 0, std::numeric_limits<long long>::max()));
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
        if (!p) throw InputError(Quote(token) + " is not a point from A1 to O15");
        if (s.Board[p->X][p->Y] != Empty) throw InputError(Quote(token) + " is already taken");
        if (!PushMove(s, p->X, p->Y, side)) throw InputError("too many moves at " + Quote(token));
        s.Board[p->X][p->Y] = side;
        side = static_cast<Stone>(-side);
    }
}

// What a game file said besides its moves: the players' names, and a text board file's rule,
// mode and opening.
struct FileHeader {
    std::string black;
    std::string white;
    std::optional<std::int16_t> rule;
    std::optional<std::int16_t> mode;
    std::optional<Opening> opening;
};

// Places the moves of a game file in order: a text board game file or a PSQ record, told apart
// by the content.  A PSQ record sets the board's size.
FileHeader PlaceFileMoves(GameState& s, const std::string& path) {
    const auto text = ReadWholeFile(path);
    if (text && LooksLikePsq(*text)) {
        const PsqRead read = ReadPsqText(*text);
        if (!read.ok) {
            throw InputError(std::string(LoadFailedMessage) + " " + Quote(path) + ": " +
                             read.problem);
        }
        s.Settings.BoardSize = static_cast<std::int16_t>(read.game.size);
        Stone side = Black;
        for (const PsqMove& m : read.game.moves) {
            if (!PushMove(s, m.at.X, m.at.Y, side))
                throw InputError("too many moves in " + Quote(path));
            s.Board[m.at.X][m.at.Y] = side;
            side = static_cast<Stone>(-side);
        }
        return {read.game.blackName, read.game.whiteName, {}, {}, {}};
    }
    TextBoardReader reader;
    if (!text) {
        reader.Open(path);  // says why
    } else {
        reader.OpenText(*text);
    }
    // The file's opening is judged as the window judges it: under the file's rule (or, where it
    // names none, the rule in force), and against the file's moves.
    if (!text || !reader.ReadHeader(false) || !reader.ReadMoves(BoardSizeOf(s)) ||
        !reader.CheckOpening(reader.header().rule.value_or(s.Settings.Rule))) {
        throw InputError(std::string(LoadFailedMessage) + " " + Quote(path) + ": " +
                         reader.problem());
    }
    for (const MoveEntry& m : reader.moves()) {
        PushMove(s, m.X, m.Y, m.Side);
        s.Board[m.X][m.Y] = m.Side;
    }
    const TextBoardHeader& h = reader.header();
    return {h.blackName, h.whiteName, h.rule, h.mode, h.opening};
}

// Places the moves of a move string such as "h8i9g9" in order, Black first, and gives them.
std::vector<Point> PlaceMoveString(GameState& s, const std::string& text) {
    const MoveStringResult read = ParseMoveString(text, BoardSizeOf(s));
    if (!read.problem.empty()) throw InputError("bad move string: " + read.problem);
    Stone side = Black;
    for (const Point& p : read.points) {
        PushMove(s, p.X, p.Y, side);
        s.Board[p.X][p.Y] = side;
        side = static_cast<Stone>(-side);
    }
    return read.points;
}

using Json = nlohmann::ordered_json;

// A value on one line, with ", " and ": " between its parts.
std::string OneLine(const Json& value) {
    if (value.is_object() || value.is_array()) {
        std::string text;
        for (const auto& [key, member] : value.items()) {
            text += text.empty() ? "" : ", ";
            if (value.is_object()) text += Json(key).dump() + ": ";
            text += OneLine(member);
        }
        return value.is_object() ? "{" + text + "}" : "[" + text + "]";
    }
    return value.dump();
}

// analyse's layout: a member of the top object a line, the elements of its lists a line each,
// anything deeper on one line.
std::string AnalysisText(const Json& top) {
    std::string text = "{";
    for (const auto& [key, member] : top.items()) {
        text += (text.size() > 1 ? ",\n  " : "\n  ") + Json(key).dump() + ": ";
        if (!member.is_array() || member.empty()) {
            text += OneLine(member);
            continue;
        }
        std::string elements;
        for (const Json& element : member)
            elements += (elements.empty() ? "\n    " : ",\n    ") + OneLine(element);
        text += "[" + elements + "\n  ]";
    }
    return text + "\n}\n";
}

Json PointList(const std::vector<Point>& points, int n) {
    Json list = Json::array();
    for (const Point& p : points)
        list.push_back(PointName(p, n));
    return list;
}

// The master's verdict on the position: its move, the evaluation for the side to move, the
// principal variation and, when the search proved one, the forced win.
Json MasterJson(const GameState& s, const MoveBudget& budget, std::uint64_t seed) {
    ComputerPlayer master(MasterLevel, budget);
    SeededRandom unused(0);
    const auto move = master.Choose(s, unused, seed);
    const MasterResult& r = master.LastSearch();
    const int n = BoardSizeOf(s);
    Json json;
    json["chosen"] = move ? Json(PointName(*move, n)) : Json(nullptr);
    json["score"] = r.score;
    json["depth"] = r.depth;
    json["nodes"] = r.nodes;
    json["line"] = PointList(r.line, n);
    json["win_in"] = r.winIn ? Json(*r.winIn) : Json(nullptr);
    if (r.winIn) {
        json["verdict"] = "win in " + std::to_string(*r.winIn);
    } else if (IsLossScore(r.score)) {
        json["verdict"] = "lost against best play";
    } else {
        json["verdict"] = "no forced win found";
    }
    return json;
}

// The five the last move made, if it made one.
Json FiveJson(const GameState& s) {
    if (s.MoveTop < 0) return nullptr;
    const MoveEntry& last = s.Moves[s.MoveTop];
    const std::optional<FiveInRow> five = FindFive(s, last.X, last.Y);
    // Under the advanced rule a black stone the rule forbids (an overline) makes no five;
    // under the renju rule a black stone of exactly five is never forbidden.
    if (!five || (last.Side == Black && IsForbidden(s, last.X, last.Y))) return nullptr;
    Json json;
    json["winner"] = SideName(five->Winner);
    json["points"] = PointList({five->Points.begin(), five->Points.end()}, BoardSizeOf(s));
    return json;
}

// Each empty point: its value to either colour, whether Black may play it and whether the side
// to move makes a threat there.
Json PointsJson(GameState& s) {
    const int n = BoardSizeOf(s);
    Json points = Json::array();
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
            Json point;
            point["point"] = PointName(p, n);
            point["black"] = black;
            point["white"] = white;
            point["forbidden"] = forbidden;
            point["threat"] = threat;
            points.push_back(std::move(point));
        }
    }
    return points;
}

// A level's search on the position.
Json SearchJson(const GameState& s, Random& rng) {
    const SearchResult r = SearchMove(s, rng);
    // On an empty board the computer opens at the centre, as in the window.
    const Point chosen = EmptyBoardOpening(s).value_or(r.Chosen);
    Json json;
    json["D"] = r.D;
    json["H"] = r.H;
    json["sum"] = r.BestSum;
    json["chosen_score"] = r.ChosenScore;
    // A full board leaves nothing to choose.
    json["chosen"] = s.Board[chosen.X][chosen.Y] == Empty ? Json(PointName(chosen, BoardSizeOf(s)))
                                                          : Json(nullptr);
    return json;
}

int Analyse(const std::vector<std::string>& args, std::ostream& out) {
    const Options options = ParseOptions(args, 1,
                                         {"--level", "--rule", "--seed", "--moves", "--file",
                                          "--moves-string", "--nodes", "--time"});
    const int level = LevelOption(options, "--level", 10);
    GameState s;
    InitEngine(s, std::min(level, MaxLevel));
    s.Settings.Rule = RuleOption(options);
    auto rng = RandomOption(options);
    if (options.count("--moves") + options.count("--file") + options.count("--moves-string") > 1) {
        throw UsageError("give one of --moves, --moves-string and --file");
    }
    if (const auto it = options.find("--moves"); it != options.end()) PlaceMoves(s, it->second);
    if (const auto it = options.find("--moves-string"); it != options.end()) {
        PlaceMoveString(s, it->second);
    }
    if (const auto it = options.find("--file"); it != options.end()) {
        // The game is judged under the file's rule, unless the user names one.
        const FileHeader header = PlaceFileMoves(s, it->second);
        if (header.rule && !options.count("--rule")) s.Settings.Rule = *header.rule;
    }
    s.SideToMove = s.MoveTop < 0 ? Black : static_cast<Stone>(-s.Moves[s.MoveTop].Side);
    s.PcSide = s.SideToMove;

    Json json;  // printed only once everything has worked
    json["side_to_move"] = SideName(s.SideToMove);
    json["five"] = FiveJson(s);
    json["points"] = PointsJson(s);
    if (level == MasterLevel) {
        json["master"] = MasterJson(s, BudgetOption(options), SeedOption(options));
    } else {
        json["search"] = SearchJson(s, *rng);
    }
    Emit(out, AnalysisText(json));
    return 0;
}

// Writes a finished computer game as a text board game file in `folder`.
std::string ComputerName(int level) {
    return level == MasterLevel ? "Master" : "PC" + std::to_string(level);
}

std::filesystem::path GamePath(const std::filesystem::path& folder, long long number,
                               const char* extension) {
    char name[32];
    std::snprintf(name, sizeof name, "game-%03lld.%s", number, extension);
    return folder / name;
}

void RecordGame(GameState& game, const std::filesystem::path& folder, long long number,
                const std::array<std::string, 2>& names, const Opening* opening = nullptr) {
    game.Player1 = {Black, names[0]};
    game.Player2 = {White, names[1]};
    const std::filesystem::path path = GamePath(folder, number, "txt");
    std::error_code why;
    if (!WriteFileAtomically(
            path, FormatTextBoard(game, false, std::nullopt, SavedAtNow(), opening), why)) {
        throw InputError("cannot write " + Quote(path.string()) + ": " + why.message());
    }
}

void RecordPsq(const GameState& game, const std::vector<std::int64_t>& times,
               const std::filesystem::path& folder, long long number,
               const std::array<std::string, 2>& names) {
    PsqGame psq = PsqFromState(game, names[0], names[1]);
    for (std::size_t i = 0; i < psq.moves.size() && i < times.size(); ++i)
        psq.moves[i].ms = times[i];
    const std::filesystem::path path = GamePath(folder, number, "psq");
    std::error_code why;
    if (!WritePsq(psq, path, why)) {
        throw InputError("cannot write " + Quote(path.string()) + ": " + why.message());
    }
}

// The folder an option names, made when missing.
std::optional<std::filesystem::path> FolderOption(const Options& options, const std::string& name) {
    const auto it = options.find(name);
    if (it == options.end()) return std::nullopt;
    const std::filesystem::path folder = it->second;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (!ec && !std::filesystem::is_directory(folder)) {
        ec = std::make_error_code(std::errc::not_a_directory);
    }
    if (ec) throw InputError("cannot make the folder " + Quote(it->second) + ": " + ec.message());
    return folder;
}

// An engine's arguments, split at spaces: they are handed to it as a list, never to a shell.
std::vector<std::string> SplitArgs(const std::string& text) {
    std::vector<std::string> args;
    std::istringstream words(text);
    std::string word;
    while (words >> word)
        args.push_back(word);
    return args;
}

// One side of a match: a level, the master or a hosted engine.
struct MatchSide {
    std::unique_ptr<ComputerPlayer> computer;
    std::unique_ptr<PosixEngine> port;
    std::unique_ptr<EngineHost> engine;
    std::string name;
};

struct MatchGame {
    GameState game;
    std::vector<std::int64_t> times;  // each move's milliseconds
    std::string fault;                // what the losing engine did, if that ended the game
};

// One game: sides[0] plays Black.  The opening's stones are on the board first and the game goes
// on from there with the side whose turn it is.
MatchGame PlayMatchGame(const std::array<MatchSide*, 2>& sides, std::int16_t rule, Random& rng,
                        std::uint64_t seed, const std::vector<Point>& opening) {
    MatchGame result;
    GameState& game = result.game;
    InitEngine(game, 1);
    game.Settings.Rule = rule;
    game.Settings.Mode = GameMode::PcVsPc;
    game.GameOver = false;
    game.SideToMove = Black;
    for (const Point& p : opening) {
        game.Board[p.X][p.Y] = game.SideToMove;
        PushMove(game, p.X, p.Y, game.SideToMove);
        result.times.push_back(0);
        game.SideToMove = static_cast<Stone>(-game.SideToMove);
    }
    const int n = BoardSizeOf(game);
    for (int k = 0; k < 2; ++k) {
        MatchSide& side = *sides[k];
        if (side.computer) side.computer->NewGame();
        if (side.engine && !side.engine->NewGame(n, rule)) {
            game.Winner = k == 0 ? White : Black;
            result.fault = side.engine->Problem();
            game.GameOver = true;
            return result;
        }
        if (side.engine) side.name = side.engine->Name();
    }
    for (;;) {
        const Stone side = game.SideToMove;
        MatchSide& player = *sides[side == Black ? 0 : 1];
        std::optional<Point> p;
        const std::int64_t started = NowMs();
        std::int64_t ms = 0;
        if (player.engine) {
            const EngineAnswer answer = player.engine->Move(game, side);
            if (answer.kind != EngineAnswer::Kind::Move) {
                game.Winner = static_cast<Stone>(-side);
                result.fault = answer.fault;
                break;
            }
            p = answer.at;
            ms = answer.ms;
        } else {
            p = player.computer->Choose(game, rng, seed);
            ms = NowMs() - started;
        }
        if (!p) break;
        result.times.push_back(ms);
        if (PlayAndJudge(game, *p, side)) break;
        game.SideToMove = static_cast<Stone>(-side);
    }
    game.GameOver = true;
    return result;
}

// One opening of an openings file: its stones, Black first, and where it was read.
struct OpeningLine {
    std::vector<Point> points;
    int line = 0;
    std::string text;  // as a move string, lower case
};

// The openings of the file `path`, one move string a line; blank lines and lines starting with
// '#' are passed over.  An opening the rule would not let be played to its end (a point off the
// board or twice, a move forbidden to Black, a five) is refused with its line.
std::vector<OpeningLine> ReadOpenings(const std::string& path, int boardSize, std::int16_t rule) {
    std::error_code why;
    const auto text = ReadWholeFile(path, MaxReadBytes, why);
    if (!text) throw InputError("cannot read the openings " + Quote(path) + ": " + why.message());
    std::vector<OpeningLine> openings;
    std::istringstream lines(*text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        const auto first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#') continue;
        const std::string where = "line " + std::to_string(number) + " of " + Quote(path) + ": ";
        const MoveStringResult read = ParseMoveString(line, boardSize);
        if (!read.problem.empty()) throw InputError(where + read.problem);
        const SequenceFaults faults = FindSequenceFaults(read.points, boardSize, rule);
        if (faults.forbidden) {
            throw InputError(where +
                             ForbiddenMoveProblem(read.points, *faults.forbidden, boardSize, rule));
        }
        if (faults.five) {
            throw InputError(where + "move " + std::to_string(*faults.five + 1) + ", '" +
                             FormatMoveString({read.points[*faults.five]}, boardSize) +
                             "', makes five: an opening must leave the game to play");
        }
        openings.push_back({read.points, number, FormatMoveString(read.points, boardSize)});
    }
    if (openings.empty()) throw InputError("the openings " + Quote(path) + " hold no opening");
    return openings;
}

std::string Fixed(double value, int decimals, bool sign = false) {
    char text[64];
    std::snprintf(text, sizeof text, sign ? "%+.*f" : "%.*f", decimals, value);
    return text;
}

// The lines that end a match over openings: the results of the black side of the command line
// (`labels[0]`, against `labels[1]`), its score with the margin and the Elo difference.
std::string OpeningsSummary(const MatchTally& first, const std::array<std::string, 2>& names,
                            const std::array<std::string, 2>& labels) {
    const ScoreEstimate e = EstimateScore(first);
    std::string text = labels[0] + " (" + Printable(names[0]) + ") " + std::to_string(first.wins) +
                       ", " + labels[1] + " (" + Printable(names[1]) + ") " +
                       std::to_string(first.losses) + ", draws " + std::to_string(first.draws) +
                       "\n";
    text += "score of " + labels[0] + ": " + Fixed(100 * e.score, 1) + "% +/- " +
            Fixed(100 * e.margin, 1) + "% (95%), " +
            Fixed(static_cast<double>(first.wins) + static_cast<double>(first.draws) / 2, 1) +
            " of " + std::to_string(first.Games()) + " games\n";
    if (e.elo) {
        text += "Elo difference: " + Fixed(*e.elo, 1, true) + " +/- " + Fixed(e.eloMargin, 1) +
                " (95%)\n";
    } else {
        text += "no Elo from a score of 0% or 100%\n";
    }
    return text;
}

// The sequential test asked for with --sprt.
struct Sprt {
    double elo0 = 0, elo1 = 0;
    SprtBounds bounds;
};

std::string SprtLine(const Sprt& sprt, const MatchTally& first, SprtVerdict verdict) {
    const double llr = SprtLlr(first, sprt.elo0, sprt.elo1);
    std::string text =
        "SPRT (elo0 " + Fixed(sprt.elo0, 1) + ", elo1 " + Fixed(sprt.elo1, 1) + "): ";
    const std::string games = std::to_string(first.Games()) + " games";
    if (verdict == SprtVerdict::H1) {
        text += "H1 accepted after " + games + ", the first is elo1 stronger";
    } else if (verdict == SprtVerdict::H0) {
        text += "H0 accepted after " + games + ", the first is elo0 stronger";
    } else {
        text += "no decision after " + games;
    }
    return text + "; LLR " + Fixed(llr, 2) + ", bounds " + Fixed(sprt.bounds.lower, 2) + " and " +
           Fixed(sprt.bounds.upper, 2) + "\n";
}

// --opening-rule: a rule's name (ReadOpeningRuleName), one that is played under --rule; none
// when not given or "none".
std::optional<NamedOpeningRule> OpeningRuleOption(const Options& options, std::int16_t rule) {
    const auto it = options.find("--opening-rule");
    if (it == options.end()) return std::nullopt;
    const auto named = ReadOpeningRuleName(it->second);
    if (!named) {
        throw UsageError(
            "--opening-rule must be RIF, Soosorv, Soosorv-N, Taraguchi, "
            "Taraguchi-N (N from 1 to " +
            std::to_string(MaxOpeningOffers) + "), Swap, Swap2 or none, not " + Quote(it->second));
    }
    if (named->rule == OpeningRule::None) return std::nullopt;
    if (!OpeningRuleFits(named->rule, rule)) {
        const bool renjuOpening = named->rule == OpeningRule::Rif ||
                                  named->rule == OpeningRule::Soosorv ||
                                  named->rule == OpeningRule::Taraguchi;
        throw UsageError("--opening-rule " + OpeningRuleText(named->rule, named->offers) +
                         (renjuOpening ? " is played under --rule renju or advanced"
                                       : " is played under --rule free or exact") +
                         ", not under --rule " + std::string(RuleName(rule)));
    }
    if (options.count("--openings")) {
        throw UsageError(
            "give one of --openings and --opening-rule: each decides how a game "
            "begins");
    }
    if (options.count("--black-engine") || options.count("--white-engine")) {
        throw UsageError(
            "--opening-rule is played by the levels and the master only: an engine "
            "cannot answer an opening rule's steps");
    }
    return named;
}

// The opening of one game under `named`, played by the two computer players: seats[0] is the
// first player, seats[1] the second.
Opening PlayOpening(const NamedOpeningRule& named, const std::array<ComputerPlayer*, 2>& seats,
                    std::int16_t rule, Random& rng, std::uint64_t seed) {
    Opening opening(named.rule, named.offers, 15);
    for (ComputerPlayer* player : seats)
        player->NewGame();
    while (!opening.Done()) {
        const OpeningStep step = opening.Step();
        ComputerPlayer& player = *seats[step.seat == Seat::First ? 0 : 1];
        const OpeningAnswer answer = ComputerOpeningAnswer(player, opening, rule, rng, seed);
        if (opening.Give(answer) != OpeningRefusal::None) {
            throw InputError("the computer's answer to step " +
                             std::to_string(opening.Answers().size() + 1) + " of the opening " +
                             OpeningRuleText(named.rule, named.offers) + " was refused");
        }
    }
    return opening;
}

int Match(const std::vector<std::string>& args, std::ostream& out) {
    const Options options = ParseOptions(
        args, 1,
        {"--black", "--white", "--rule", "--games", "--seed", "--record", "--nodes", "--time",
         "--black-engine", "--white-engine", "--black-engine-args", "--white-engine-args",
         "--engine-time", "--psq", "--openings", "--sprt-alpha", "--sprt-beta", "--opening-rule"},
        {"--sprt"});
    const char* colours[2] = {"black", "white"};
    std::array<int, 2> levels = {10, 10};
    for (int k = 0; k < 2; ++k) {
        const std::string level = std::string("--") + colours[k];
        const std::string engine = level + "-engine";
        if (options.count(level) + options.count(engine) == 0) {
            throw UsageError("match needs one of " + level + " and " + engine);
        }
        if (options.count(level) + options.count(engine) == 2) {
            throw UsageError("match takes " + level + " or " + engine + ", not both");
        }
        if (options.count(level)) levels[k] = LevelOption(options, level, 10);
        if (options.count(engine + "-args") && !options.count(engine)) {
            throw UsageError(engine + "-args needs " + engine);
        }
        if (const auto it = options.find(engine); it != options.end() && it->second.empty()) {
            throw UsageError(engine + " needs a program");
        }
    }
    const MoveBudget budget = BudgetOption(options);
    const std::uint64_t seed = SeedOption(options);
    const std::int16_t rule = RuleOption(options);
    const long long games = NumberOption(options, "--games", 1, 1, 100000);
    const int engineMs =
        static_cast<int>(NumberOption(options, "--engine-time", 5000, 1, 3'600'000));
    auto rng = RandomOption(options);
    for (const char* folderOption : {"--record", "--psq", "--openings"}) {
        const auto it = options.find(folderOption);
        if (it != options.end() && it->second.empty()) {
            throw UsageError(std::string(folderOption) + (folderOption[2] == 'o'
                                                              ? " needs a file name"
                                                              : " needs a folder name"));
        }
    }
    std::optional<Sprt> sprt;
    if (options.count("--sprt")) {
        if (!options.count("--openings")) throw UsageError("--sprt needs --openings");
        sprt.emplace();
        sprt->elo0 = DecimalOption("--sprt", options.at("--sprt"), -2000, 2000);
        sprt->elo1 = DecimalOption("--sprt", options.at("--sprt 2"), -2000, 2000);
        if (sprt->elo0 >= sprt->elo1) throw UsageError("--sprt needs ELO0 below ELO1");
        double risk[2] = {0.05, 0.05};
        const char* riskNames[2] = {"--sprt-alpha", "--sprt-beta"};
        for (int k = 0; k < 2; ++k) {
            if (const auto it = options.find(riskNames[k]); it != options.end()) {
                risk[k] = DecimalOption(riskNames[k], it->second, 0.0001, 0.5);
            }
        }
        sprt->bounds = SprtLimits(risk[0], risk[1]);
    } else if (options.count("--sprt-alpha") || options.count("--sprt-beta")) {
        throw UsageError("--sprt-alpha and --sprt-beta need --sprt");
    }
    const std::optional<NamedOpeningRule> openingRule = OpeningRuleOption(options, rule);
    // The openings are read and checked before any game, and before the disk is touched.
    std::vector<OpeningLine> openings;
    if (const auto it = options.find("--openings"); it != options.end()) {
        GameState empty;
        InitEngine(empty, 1);
        openings = ReadOpenings(it->second, BoardSizeOf(empty), rule);
    }

    // Every option is good: only now is the disk touched.  A match ended by a signal ends its
    // engines first.
    PosixEngine::EndEnginesOnSignals();
    const auto folder = FolderOption(options, "--record");
    const auto psqFolder = FolderOption(options, "--psq");
    std::array<MatchSide, 2> sides;
    for (int k = 0; k < 2; ++k) {
        const std::string engine = std::string("--") + colours[k] + "-engine";
        if (const auto it = options.find(engine); it != options.end()) {
            EngineSettings settings;
            settings.command.program = it->second;
            if (const auto a = options.find(engine + "-args"); a != options.end()) {
                settings.command.args = SplitArgs(a->second);
            }
            settings.turnMs = engineMs;
            sides[k].port = std::make_unique<PosixEngine>();
            sides[k].engine = std::make_unique<EngineHost>(*sides[k].port, settings);
            sides[k].name = sides[k].engine->Name();
        } else {
            sides[k].computer = std::make_unique<ComputerPlayer>(levels[k], budget);
            sides[k].name = ComputerName(levels[k]);
        }
    }

    // Without openings every game starts on an empty board, the black side always Black; with
    // them each opening is played twice, the sides swapping colours.  Under an opening rule the
    // black side is the first player in odd games and the second in even ones (the rule gives
    // one seat the choice of colour, so each side has each seat as often over a pair), and the
    // opening decides who plays which colour.
    const long long total =
        openings.empty() ? games : games * 2 * static_cast<long long>(openings.size());
    int blackWins = 0, whiteWins = 0, draws = 0;
    MatchTally first;  // the black side's results over openings or an opening rule
    SprtVerdict verdict = SprtVerdict::Undecided;
    for (long long g = 1; g <= total && verdict == SprtVerdict::Undecided; ++g) {
        // Game g's opening, and whether the sides have swapped colours for it.
        const OpeningLine* opening =
            openings.empty() ? nullptr
                             : &openings[static_cast<std::size_t>((g - 1) / 2) % openings.size()];
        bool swapped = opening && g % 2 == 0;
        // Under an opening rule: the side of the command line in the first seat (0 the black
        // side, 1 the white side).
        const int firstSeat = g % 2 == 1 ? 0 : 1;
        std::optional<Opening> ruled;
        std::vector<Point> stones = opening ? opening->points : std::vector<Point>{};
        if (openingRule) {
            ruled =
                PlayOpening(*openingRule,
                            {sides[firstSeat].computer.get(), sides[1 - firstSeat].computer.get()},
                            rule, *rng, seed + static_cast<std::uint64_t>(g));
            const bool firstSeatBlack = ruled->BlackSeat() == Seat::First;
            swapped = firstSeatBlack != (firstSeat == 0);
            stones = ruled->Stones();
        }
        const std::array<MatchSide*, 2> byColour = {&sides[swapped ? 1 : 0],
                                                    &sides[swapped ? 0 : 1]};
        MatchGame played =
            PlayMatchGame(byColour, rule, *rng, seed + static_cast<std::uint64_t>(g), stones);
        GameState& game = played.game;
        const std::array<std::string, 2> names = {byColour[0]->name, byColour[1]->name};
        if (folder) RecordGame(game, *folder, g, names, ruled ? &*ruled : nullptr);
        if (psqFolder) RecordPsq(game, played.times, *psqFolder, g, names);
        std::ostringstream line;
        line << "game " << g << ": ";
        if (opening || ruled) {
            // The black side's colour in this game.
            const Stone firstColour = swapped ? White : Black;
            const auto colourName = [](Stone colour) {
                return colour == Black ? "Black" : "White";
            };
            if (ruled) {
                const auto seat = [&](int k) {
                    const Stone colour = k == 0 ? firstColour : Opposite(firstColour);
                    return std::string(k == 0 ? "--black" : "--white") + " (" +
                           Printable(sides[k].name) + ") plays " + colourName(colour);
                };
                line << OpeningRuleText(ruled->Rule(), ruled->Offers()) << " "
                     << FormatOpeningAnswers(*ruled) << ", first seat " << seat(firstSeat)
                     << ", second seat " << seat(1 - firstSeat) << ": ";
            } else {
                line << "opening " << opening->text << " (line " << opening->line
                     << "), first plays " << colourName(firstColour) << ": ";
            }
            const char* const winners[2] = {ruled ? "--black wins" : "first wins",
                                            ruled ? "--white wins" : "second wins"};
            if (game.Winner == Empty) {
                ++first.draws;
                line << "draw, the board is full";
            } else if (game.Winner == firstColour) {
                ++first.wins;
                line << winners[0];
            } else {
                ++first.losses;
                line << winners[1];
            }
        } else if (game.Winner == Black) {
            ++blackWins;
            line << "Black wins";
        } else if (game.Winner == White) {
            ++whiteWins;
            line << "White wins";
        } else {
            ++draws;
            line << "draw, the board is full";
        }
        line << " in " << game.MoveTop + 1 << " stones";
        if (!played.fault.empty()) line << ": " << Printable(played.fault);
        line << "\n";
        Emit(out, line.str());
        // The test looks at whole pairs, so that neither colour counts more than the other.
        if (sprt && swapped) {
            verdict = JudgeSprt(SprtLlr(first, sprt->elo0, sprt->elo1), sprt->bounds);
        }
    }
    for (MatchSide& side : sides) {
        if (side.engine) side.engine->Stop();
    }
    if (openings.empty() && !openingRule) {
        Emit(out, "Black " + std::to_string(blackWins) + ", White " + std::to_string(whiteWins) +
                      ", draws " + std::to_string(draws) + "\n");
        return 0;
    }
    Emit(out, OpeningsSummary(first, {sides[0].name, sides[1].name},
                              openingRule ? std::array<std::string, 2>{"--black", "--white"}
                                          : std::array<std::string, 2>{"first", "second"}));
    if (sprt) Emit(out, SprtLine(*sprt, first, verdict));
    return 0;
}

// Turns a game file into a move string and a move string into a game file.
int Convert(const std::vector<std::string>& args, std::ostream& out) {
    const bool fromFile = args.size() > 1 && args[1].rfind("--", 0) != 0;
    const Options options =
        ParseOptions(args, fromFile ? 2 : 1, {"--moves-string", "--to", "--rule", "--output"});
    if (fromFile == (options.count("--moves-string") == 1)) {
        throw UsageError("convert needs a game file or --moves-string, and not both");
    }
    const auto to = options.find("--to");
    if (to == options.end() ||
        (to->second != "moves" && to->second != "board" && to->second != "psq")) {
        throw UsageError("convert needs --to moves, --to board or --to psq");
    }

    GameState s;
    InitEngine(s, 1);
    s.Settings.Rule = RuleOption(options);
    s.Settings.Mode = GameMode::UserVsUser;
    s.Player1 = {Black, "Black"};
    s.Player2 = {White, "White"};
    // A game file's opening goes with it while its rule is played.
    std::optional<Opening> opening;
    if (fromFile) {
        FileHeader header = PlaceFileMoves(s, args[1]);
        if (!header.black.empty()) s.Player1.Name = header.black;
        if (!header.white.empty()) s.Player2.Name = header.white;
        if (s.MoveTop < 0) throw InputError("the game file " + Quote(args[1]) + " holds no move");
        // What the file says is kept; a rule the user names wins.
        if (header.rule && !options.count("--rule")) s.Settings.Rule = *header.rule;
        if (header.mode) s.Settings.Mode = *header.mode;
        if (header.opening && OpeningRuleFits(header.opening->Rule(), s.Settings.Rule))
            opening = std::move(header.opening);
    } else {
        PlaceMoveString(s, options.at("--moves-string"));
    }
    // A game file holds only moves the board would take under its rule, played one by one as
    // the window's paste plays them: no move the rule forbids Black, none after a five.
    const int n = BoardSizeOf(s);
    std::vector<Point> points;
    for (int i = 0; i <= s.MoveTop; ++i)
        points.push_back({s.Moves[i].X, s.Moves[i].Y});
    const SequenceFaults faults = FindSequenceFaults(points, n, s.Settings.Rule);
    const std::string refusal = fromFile
                                    ? std::string(LoadFailedMessage) + " " + Quote(args[1]) + ": "
                                    : std::string("bad move string: ");
    if (faults.forbidden && (!faults.afterFive || *faults.forbidden < *faults.afterFive)) {
        throw InputError(refusal +
                         ForbiddenMoveProblem(points, *faults.forbidden, n, s.Settings.Rule));
    }
    if (faults.afterFive)
        throw InputError(refusal + AfterFiveProblem(points, *faults.afterFive, n));
    // A game that ends in five is finished; any other is a position to go on from.
    const bool finished = faults.five.has_value();

    std::string text;
    if (to->second == "moves") {
        text = FormatMoveString(s) + "\n";
    } else if (to->second == "psq") {
        text = FormatPsq(PsqFromState(s, s.Player1.Name, s.Player2.Name));
    } else if (BoardSizeOf(s) != 15) {
        throw InputError("a text board game file holds a 15x15 board, not " +
                         std::to_string(BoardSizeOf(s)) + "x" + std::to_string(BoardSizeOf(s)));
    } else {
        s.Winner = finished ? s.Moves[s.MoveTop].Side : Empty;
        s.GameOver = finished;
        text = FormatTextBoard(s, !finished, std::nullopt, SavedAtNow(),
                               opening ? &*opening : nullptr);
    }
    if (const auto it = options.find("--output"); it != options.end()) {
        std::error_code why;
        if (!WriteFileAtomically(it->second, text, why)) {
            throw InputError("cannot write " + Quote(it->second) + ": " + why.message());
        }
    } else {
        Emit(out, text);
    }
    return 0;
}

}  // namespace

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    try {
        if (args.empty()) throw UsageError("no command given");
        try {
            if (args[0] == "analyse") return Analyse(args, out);
            if (args[0] == "match") return Match(args, out);
            if (args[0] == "convert") return Convert(args, out);
        } catch (const HelpWanted&) {
            Emit(out, Usage({args[0] == "analyse" ? kAnalyseUsage
                             : args[0] == "match" ? kMatchUsage
                                                  : kConvertUsage}));
            return 0;
        }
        if (args[0] == "--help" || args[0] == "help") {
            Emit(out, FullUsage());
            return 0;
        }
        throw UsageError("unknown command " + Quote(args[0]));
    } catch (const UsageError& e) {
        err << "stonemark-cli: " << ErrorLine(e.what())
            << " (stonemark-cli --help shows the usage)\n";
    } catch (const std::bad_alloc&) {
        err << "stonemark-cli: out of memory\n";
    } catch (const std::exception& e) {
        // Bad input, a file or the output that cannot be written, or anything unforeseen.
        err << "stonemark-cli: " << ErrorLine(e.what()) << "\n";
    }
    err.flush();
    return 2;
}

}  // namespace stonemark
