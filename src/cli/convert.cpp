#include <optional>
#include <ostream>
#include <system_error>
#include <utility>

#include "commands.h"
#include "errors.h"
#include "files/atomic_file.h"
#include "files/move_string.h"
#include "files/psq.h"
#include "files/text_board.h"
#include "game/levels/engine.h"
#include "game/rules/sequence.h"
#include "game_input.h"
#include "options.h"

namespace stonemark::cli {

namespace {

// Places the game to convert: the game file args[1] when `fromFile`, or --moves-string.  A game
// file's names and mode are kept, and its rule unless --rule is given; its opening is given back
// while its rule is played.
std::optional<Opening> PlaceGame(GameState& s, const std::vector<std::string>& args,
                                 const Options& options, bool fromFile) {
    if (!fromFile) {
        PlaceMoveString(s, options.at("--moves-string"));
        return std::nullopt;
    }
    FileHeader header = PlaceFileMoves(s, args[1]);
    if (!header.black.empty()) s.Player1.Name = header.black;
    if (!header.white.empty()) s.Player2.Name = header.white;
    if (s.MoveTop < 0) throw InputError("the game file " + Quote(args[1]) + " holds no move");
    // What the file says is kept; a rule the user names wins.
    if (header.rule && !options.count("--rule")) s.Settings.Rule = *header.rule;
    if (header.mode) s.Settings.Mode = *header.mode;
    if (header.opening && OpeningRuleFits(header.opening->Rule(), s.Settings.Rule))
        return std::move(header.opening);
    return std::nullopt;
}

// Refuses a game the board would not take under its rule, played one by one as the window's
// paste plays them: no move the rule forbids Black, none after a five.  Says whether the game
// ended in five.
bool CheckPlayable(const GameState& s, const std::string& refusal) {
    const int n = BoardSizeOf(s);
    std::vector<Point> points;
    for (int i = 0; i <= s.MoveTop; ++i)
        points.push_back({s.Moves[i].X, s.Moves[i].Y});
    const SequenceFaults faults = FindSequenceFaults(points, n, s.Settings.Rule);
    if (faults.forbidden && (!faults.afterFive || *faults.forbidden < *faults.afterFive)) {
        throw InputError(refusal +
                         ForbiddenMoveProblem(points, *faults.forbidden, n, s.Settings.Rule));
    }
    if (faults.afterFive)
        throw InputError(refusal + AfterFiveProblem(points, *faults.afterFive, n));
    return faults.five.has_value();
}

// The game written as `to` asks.  A game that ends in five is finished; any other is a position
// to go on from.
std::string ConvertedText(GameState& s, const std::string& to, bool finished,
                          const std::optional<Opening>& opening) {
    if (to == "moves") return FormatMoveString(s) + "\n";
    if (to == "psq") return FormatPsq(PsqFromState(s, s.Player1.Name, s.Player2.Name));
    if (BoardSizeOf(s) != 15) {
        throw InputError("a text board game file holds a 15x15 board, not " +
                         std::to_string(BoardSizeOf(s)) + "x" + std::to_string(BoardSizeOf(s)));
    }
    s.Winner = finished ? s.Moves[s.MoveTop].Side : Empty;
    s.GameOver = finished;
    return FormatTextBoard(s, !finished, std::nullopt, SavedAtNow(), opening ? &*opening : nullptr);
}

}  // namespace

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
    const std::optional<Opening> opening = PlaceGame(s, args, options, fromFile);
    const bool finished =
        CheckPlayable(s, fromFile ? std::string(LoadFailedMessage) + " " + Quote(args[1]) + ": "
                                  : std::string("bad move string: "));
    const std::string text = ConvertedText(s, to->second, finished, opening);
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

}  // namespace stonemark::cli
