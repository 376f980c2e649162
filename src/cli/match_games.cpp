/*
 * Plays and records the games of a match. PlayMatchGame starts a fresh state and lays down the
 * opening stones. It then starts each side's new game and asks the side to move, a computer player
 * or a hosted engine, for a point until PlayAndJudge ends the game, no point comes, or an engine
 * fails and loses. PlayOpening has two computer players answer an opening rule's steps in their
 * seats. RecordGame and RecordPsq write the numbered game-NNN files to a folder and throw
 * InputError when the write fails.
 */
#include "match_games.h"

#include <cstdio>
#include <optional>
#include <sstream>
#include <system_error>

#include "errors.h"
#include "files/atomic_file.h"
#include "files/opening_text.h"
#include "files/psq.h"
#include "files/text_board.h"
#include "game/levels/engine.h"
#include "game/master/master.h"
#include "game/players/opening_player.h"
#include "options.h"

namespace stonemark::cli {

namespace {

std::filesystem::path GamePath(const std::filesystem::path& folder, long long number,
                               const char* extension) {
    char name[32];
    // "%03lld" pads to three digits: game 7 is "game-007.txt" and game 1234 is "game-1234.txt"; 32
    // bytes hold the longest long long with the prefix and a three-letter extension.
    std::snprintf(name, sizeof name, "game-%03lld.%s", number, extension);
    return folder / name;
}

}  // namespace

std::string ComputerName(int level) {
    // Only MasterLevel gets its own name; level 3, for example, is "PC3".
    return level == MasterLevel ? "Master" : "PC" + std::to_string(level);
}

void RecordGame(GameState& game, const std::filesystem::path& folder, long long number,
                const std::array<std::string, 2>& names, const Opening* opening) {
    // The names are set on the game itself so the written file shows them, which is why the game
    // is not const.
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
    // Time i belongs to move i; the loop stops at the shorter list, so a move with no time keeps
    // the ms PsqFromState gave it.
    for (std::size_t i = 0; i < psq.moves.size() && i < times.size(); ++i)
        psq.moves[i].ms = times[i];
    const std::filesystem::path path = GamePath(folder, number, "psq");
    std::error_code why;
    if (!WritePsq(psq, path, why)) {
        throw InputError("cannot write " + Quote(path.string()) + ": " + why.message());
    }
}

std::vector<std::string> SplitArgs(const std::string& text) {
    std::vector<std::string> args;
    std::istringstream words(text);
    std::string word;
    // Runs of whitespace separate words and nothing is quoted, so "-a  b" gives the two words "-a"
    // and "b".
    while (words >> word)
        args.push_back(word);
    return args;
}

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
        // Opening stones get a time of 0 so that the times stay aligned with the moves.
        result.times.push_back(0);
        game.SideToMove = static_cast<Stone>(-game.SideToMove);
    }
    const int n = BoardSizeOf(game);
    // A hosted engine that will not start this game loses before any move: k 0 plays Black, so
    // White wins, and the engine's problem is kept.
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
        // sides[0] plays Black and sides[1] White.
        MatchSide& player = *sides[side == Black ? 0 : 1];
        std::optional<Point> p;
        const std::int64_t started = NowMs();
        std::int64_t ms = 0;
        if (player.engine) {
            const EngineAnswer answer = player.engine->Move(game, side);
            // Any answer other than a move loses the game for the side to move, and its fault text
            // is kept for the game's line.
            if (answer.kind != EngineAnswer::Kind::Move) {
                game.Winner = static_cast<Stone>(-side);
                result.fault = answer.fault;
                break;
            }
            p = answer.at;
            ms = answer.ms;
        } else {
            p = player.computer->Choose(game, rng, seed);
            // A computer player's time is measured here, while an engine's comes from its answer.
            ms = NowMs() - started;
        }
        if (!p) break;
        result.times.push_back(ms);
        // A true result from PlayAndJudge ends the game; otherwise the turn passes to the other
        // colour.
        if (PlayAndJudge(game, *p, side)) break;
        game.SideToMove = static_cast<Stone>(-side);
    }
    // The loop's break paths all reach this line; the engine failure at the start marks the game
    // over itself before returning.
    game.GameOver = true;
    return result;
}

Opening PlayOpening(const NamedOpeningRule& named, const std::array<ComputerPlayer*, 2>& seats,
                    std::int16_t rule, Random& rng, std::uint64_t seed) {
    // The opening is set up for a 15x15 board whatever the game's settings say.
    Opening opening(named.rule, named.offers, 15);
    for (ComputerPlayer* player : seats)
        player->NewGame();
    while (!opening.Done()) {
        const OpeningStep step = opening.Step();
        // The step's seat chooses the player: seats[0] answers for the first seat, seats[1] for
        // the second.
        ComputerPlayer& player = *seats[step.seat == Seat::First ? 0 : 1];
        const OpeningAnswer answer = ComputerOpeningAnswer(player, opening, rule, rng, seed);
        // Any refusal of the computer's answer ends the match with InputError, the step numbered
        // from the count of Answers plus one.
        if (opening.Give(answer) != OpeningRefusal::None) {
            throw InputError("the computer's answer to step " +
                             std::to_string(opening.Answers().size() + 1) + " of the opening " +
                             OpeningRuleText(named.rule, named.offers) + " was refused");
        }
    }
    return opening;
}

}  // namespace stonemark::cli
