// The games of a match: its sides, one game between them, an opening rule's opening, and the
// files each game is recorded in.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine_host/engine_host.h"
#include "game/levels/state.h"
#include "game/players/computer_player.h"
#include "game/rules/opening.h"
#include "game/rules/random.h"
#include "posix_engine.h"

namespace stonemark::cli {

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

// The name a level plays under: "PC3", or "Master".
std::string ComputerName(int level);

// An engine's arguments, split at spaces: they are handed to it as a list, never to a shell.
std::vector<std::string> SplitArgs(const std::string& text);

// One game: sides[0] plays Black.  The opening's stones are on the board first and the game goes
// on from there with the side whose turn it is.
MatchGame PlayMatchGame(const std::array<MatchSide*, 2>& sides, std::int16_t rule, Random& rng,
                        std::uint64_t seed, const std::vector<Point>& opening);

// The opening of one game under `named`, played by the two computer players: seats[0] is the
// first player, seats[1] the second.
Opening PlayOpening(const NamedOpeningRule& named, const std::array<ComputerPlayer*, 2>& seats,
                    std::int16_t rule, Random& rng, std::uint64_t seed);

// Writes a finished game as the text board game file game-NNN.txt in `folder`.
void RecordGame(GameState& game, const std::filesystem::path& folder, long long number,
                const std::array<std::string, 2>& names, const Opening* opening = nullptr);

// Writes a finished game as the PSQ record game-NNN.psq in `folder`, with each move's time.
void RecordPsq(const GameState& game, const std::vector<std::int64_t>& times,
               const std::filesystem::path& folder, long long number,
               const std::array<std::string, 2>& names);

}  // namespace stonemark::cli
