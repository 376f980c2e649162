#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <utility>

#include "commands.h"
#include "errors.h"
#include "game/levels/engine.h"
#include "game/levels/evaluation.h"
#include "game/levels/search.h"
#include "game/master/master.h"
#include "game/players/computer_player.h"
#include "game/rules/five.h"
#include "game/rules/rules.h"
#include "game_input.h"
#include "notation.h"
#include "options.h"

namespace stonemark::cli {

namespace {

const char* SideName(Stone side) {
    return side == Black ? "black" : "white";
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

}  // namespace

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

}  // namespace stonemark::cli
