#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>

#include "commands.h"
#include "errors.h"
#include "files/opening_text.h"
#include "game/levels/engine.h"
#include "match_games.h"
#include "match_openings.h"
#include "match_stats.h"
#include "options.h"

namespace stonemark::cli {

namespace {

const char* const kColours[2] = {"black", "white"};

// Everything a match is asked for, checked before any game is played.
struct MatchPlan {
    std::array<int, 2> levels = {10, 10};
    MoveBudget budget;
    std::uint64_t seed = 0;
    std::int16_t rule = 0;
    long long games = 1;
    int engineMs = 5000;
    std::unique_ptr<Random> rng;
    std::optional<Sprt> sprt;
    std::optional<NamedOpeningRule> openingRule;
    std::vector<OpeningLine> openings;
};

// --black and --white, or the engines that play instead: one of each pair on either side.
std::array<int, 2> SideLevels(const Options& options) {
    std::array<int, 2> levels = {10, 10};
    for (int k = 0; k < 2; ++k) {
        const std::string level = std::string("--") + kColours[k];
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
    return levels;
}

MatchPlan ReadMatchPlan(const Options& options) {
    MatchPlan plan;
    plan.levels = SideLevels(options);
    plan.budget = BudgetOption(options);
    plan.seed = SeedOption(options);
    plan.rule = RuleOption(options);
    plan.games = NumberOption(options, "--games", 1, 1, 100000);
    plan.engineMs = static_cast<int>(NumberOption(options, "--engine-time", 5000, 1, 3'600'000));
    plan.rng = RandomOption(options);
    for (const char* folderOption : {"--record", "--psq", "--openings"}) {
        const auto it = options.find(folderOption);
        if (it != options.end() && it->second.empty()) {
            throw UsageError(std::string(folderOption) + (folderOption[2] == 'o'
                                                              ? " needs a file name"
                                                              : " needs a folder name"));
        }
    }
    plan.sprt = SprtOption(options);
    plan.openingRule = OpeningRuleOption(options, plan.rule);
    // The openings are read and checked before any game, and before the disk is touched.
    if (const auto it = options.find("--openings"); it != options.end()) {
        GameState empty;
        InitEngine(empty, 1);
        plan.openings = ReadOpenings(it->second, BoardSizeOf(empty), plan.rule);
    }
    return plan;
}

// The two sides, a hosted engine where the command line names one and a level otherwise.
std::array<MatchSide, 2> MakeSides(const Options& options, const MatchPlan& plan) {
    std::array<MatchSide, 2> sides;
    for (int k = 0; k < 2; ++k) {
        const std::string engine = std::string("--") + kColours[k] + "-engine";
        if (const auto it = options.find(engine); it != options.end()) {
            EngineSettings settings;
            settings.command.program = it->second;
            if (const auto a = options.find(engine + "-args"); a != options.end()) {
                settings.command.args = SplitArgs(a->second);
            }
            settings.turnMs = plan.engineMs;
            sides[k].port = std::make_unique<PosixEngine>();
            sides[k].engine = std::make_unique<EngineHost>(*sides[k].port, settings);
            sides[k].name = sides[k].engine->Name();
        } else {
            sides[k].computer = std::make_unique<ComputerPlayer>(plan.levels[k], plan.budget);
            sides[k].name = ComputerName(plan.levels[k]);
        }
    }
    return sides;
}

// How game g begins.  Without openings every game starts on an empty board, the black side
// always Black; with them each opening is played twice, the sides swapping colours.  Under an
// opening rule the black side is the first player in odd games and the second in even ones (the
// rule gives one seat the choice of colour, so each side has each seat as often over a pair),
// and the opening decides who plays which colour.
struct GameStart {
    const OpeningLine* opening = nullptr;
    std::optional<Opening> ruled;
    bool swapped = false;  // the black side plays White
    int firstSeat = 0;     // under an opening rule: the side in the first seat (0 the black side)
    std::vector<Point> stones;
};

GameStart StartGame(long long g, MatchPlan& plan, std::array<MatchSide, 2>& sides) {
    GameStart start;
    if (!plan.openings.empty()) {
        start.opening =
            &plan.openings[static_cast<std::size_t>((g - 1) / 2) % plan.openings.size()];
        start.stones = start.opening->points;
    }
    start.swapped = start.opening && g % 2 == 0;
    start.firstSeat = g % 2 == 1 ? 0 : 1;
    if (plan.openingRule) {
        const int first = start.firstSeat;
        start.ruled = PlayOpening(*plan.openingRule,
                                  {sides[first].computer.get(), sides[1 - first].computer.get()},
                                  plan.rule, *plan.rng, plan.seed + static_cast<std::uint64_t>(g));
        const bool firstSeatBlack = start.ruled->BlackSeat() == Seat::First;
        start.swapped = firstSeatBlack != (first == 0);
        start.stones = start.ruled->Stones();
    }
    return start;
}

// The results so far: by colour on empty boards, the black side's over openings or an opening
// rule.
struct MatchScore {
    int blackWins = 0, whiteWins = 0, draws = 0;
    MatchTally first;
};

// How a game over an opening or under an opening rule began, for its line.
std::string OpeningText(const GameStart& start, const std::array<MatchSide, 2>& sides) {
    const Stone firstColour = start.swapped ? White : Black;
    const auto colourName = [](Stone colour) { return colour == Black ? "Black" : "White"; };
    std::ostringstream text;
    if (start.ruled) {
        const auto seat = [&](int k) {
            const Stone colour = k == 0 ? firstColour : Opposite(firstColour);
            return std::string(k == 0 ? "--black" : "--white") + " (" + Printable(sides[k].name) +
                   ") plays " + colourName(colour);
        };
        text << OpeningRuleText(start.ruled->Rule(), start.ruled->Offers()) << " "
             << FormatOpeningAnswers(*start.ruled) << ", first seat " << seat(start.firstSeat)
             << ", second seat " << seat(1 - start.firstSeat) << ": ";
    } else {
        text << "opening " << start.opening->text << " (line " << start.opening->line
             << "), first plays " << colourName(firstColour) << ": ";
    }
    return text.str();
}

// Who won game g, counted in `score`: the game's line.
std::string GameLine(long long g, const GameStart& start, const MatchGame& played,
                     const std::array<MatchSide, 2>& sides, MatchScore& score) {
    const GameState& game = played.game;
    std::ostringstream line;
    line << "game " << g << ": ";
    if (start.opening || start.ruled) {
        line << OpeningText(start, sides);
        const Stone firstColour = start.swapped ? White : Black;
        const char* const winners[2] = {start.ruled ? "--black wins" : "first wins",
                                        start.ruled ? "--white wins" : "second wins"};
        if (game.Winner == Empty) {
            ++score.first.draws;
            line << "draw, the board is full";
        } else if (game.Winner == firstColour) {
            ++score.first.wins;
            line << winners[0];
        } else {
            ++score.first.losses;
            line << winners[1];
        }
    } else if (game.Winner == Black) {
        ++score.blackWins;
        line << "Black wins";
    } else if (game.Winner == White) {
        ++score.whiteWins;
        line << "White wins";
    } else {
        ++score.draws;
        line << "draw, the board is full";
    }
    line << " in " << game.MoveTop + 1 << " stones";
    if (!played.fault.empty()) line << ": " << Printable(played.fault);
    line << "\n";
    return line.str();
}

}  // namespace

int Match(const std::vector<std::string>& args, std::ostream& out) {
    const Options options = ParseOptions(
        args, 1,
        {"--black", "--white", "--rule", "--games", "--seed", "--record", "--nodes", "--time",
         "--black-engine", "--white-engine", "--black-engine-args", "--white-engine-args",
         "--engine-time", "--psq", "--openings", "--sprt-alpha", "--sprt-beta", "--opening-rule"},
        {"--sprt"});
    MatchPlan plan = ReadMatchPlan(options);

    // Every option is good: only now is the disk touched.  A match ended by a signal ends its
    // engines first.
    PosixEngine::EndEnginesOnSignals();
    const auto folder = FolderOption(options, "--record");
    const auto psqFolder = FolderOption(options, "--psq");
    std::array<MatchSide, 2> sides = MakeSides(options, plan);

    const long long total = plan.openings.empty()
                                ? plan.games
                                : plan.games * 2 * static_cast<long long>(plan.openings.size());
    MatchScore score;
    SprtVerdict verdict = SprtVerdict::Undecided;
    for (long long g = 1; g <= total && verdict == SprtVerdict::Undecided; ++g) {
        GameStart start = StartGame(g, plan, sides);
        const std::array<MatchSide*, 2> byColour = {&sides[start.swapped ? 1 : 0],
                                                    &sides[start.swapped ? 0 : 1]};
        MatchGame played = PlayMatchGame(byColour, plan.rule, *plan.rng,
                                         plan.seed + static_cast<std::uint64_t>(g), start.stones);
        const std::array<std::string, 2> names = {byColour[0]->name, byColour[1]->name};
        if (folder) {
            RecordGame(played.game, *folder, g, names, start.ruled ? &*start.ruled : nullptr);
        }
        if (psqFolder) RecordPsq(played.game, played.times, *psqFolder, g, names);
        Emit(out, GameLine(g, start, played, sides, score));
        // The test looks at whole pairs, so that neither colour counts more than the other.
        if (plan.sprt && start.swapped) {
            verdict = JudgeSprt(SprtLlr(score.first, plan.sprt->elo0, plan.sprt->elo1),
                                plan.sprt->bounds);
        }
    }
    for (MatchSide& side : sides) {
        if (side.engine) side.engine->Stop();
    }
    if (plan.openings.empty() && !plan.openingRule) {
        Emit(out, "Black " + std::to_string(score.blackWins) + ", White " +
                      std::to_string(score.whiteWins) + ", draws " + std::to_string(score.draws) +
                      "\n");
        return 0;
    }
    Emit(out, OpeningsSummary(score.first, {sides[0].name, sides[1].name},
                              plan.openingRule ? std::array<std::string, 2>{"--black", "--white"}
                                               : std::array<std::string, 2>{"first", "second"}));
    if (plan.sprt) Emit(out, SprtLine(*plan.sprt, score.first, verdict));
    return 0;
}

}  // namespace stonemark::cli
