// One computer player, whichever kind: a pattern level from 1 to 10 or the master, and whole
// games between two of them, as the command line's matches and the benchmarks play them.
#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "game/levels/state.h"
#include "game/master/master.h"
#include "game/rules/types.h"

namespace stonemark {

class Random;

// How long the master may think over one move: a number of nodes (the same move on every run)
// or milliseconds on a clock the caller hands in; neither means one depth only.
struct MoveBudget {
    std::uint64_t nodes = 0;
    std::int64_t ms = 0;
    std::function<std::int64_t()> clockMs;
    // `ms` is a fixed time a move, none of it saved for later: the master spends it all unless
    // its move is forced, in place of stopping early when its choice is settled.
    bool spendAll = false;
};

class ComputerPlayer {
  public:
    // `level`: 1 to 10, or MasterLevel.
    ComputerPlayer(int level, MoveBudget budget = {},
                   std::size_t tableBytes = std::size_t{16} << 20);

    int Level() const { return level_; }
    bool IsMaster() const { return level_ == MasterLevel; }

    // The move for the side to move of `game`, always an empty point the side may play when
    // there is one (on a full board, nullopt).  The master's seed is `seed`.
    std::optional<Point> Choose(const GameState& game, Random& rng, std::uint64_t seed = 0);
    // The master's last search (empty for the pattern levels).
    const MasterResult& LastSearch() const { return last_; }
    // The nodes the master has searched since it was made, over its moves and its judgements.
    std::uint64_t NodesSearched() const { return nodesSearched_; }
    // A new game: the master forgets the positions it searched.
    void NewGame();

    const MoveBudget& Budget() const { return budget_; }
    // The master's judgement of `board` for its side to move, with one of `parts` equal shares
    // of the player's budget (its nodes or its time) and at most `maxDepth` plies.  With `parts`
    // 0 no share: no limit on nodes, and the whole of its time, so that its clock still stops
    // the search.  The master only.
    MasterResult Judge(ThreatBoard& board, int parts, std::uint64_t seed, int maxDepth);
    // The master's settled judgement of `board` for its side to move: `depth` plies searched on
    // a small table of its own, emptied first, always with the same seed and no limit on nodes,
    // so that a position gets the same score from every player whatever its budget and whatever
    // it searched before.  The player's clock still stops it (the whole of its time), and the
    // result then says the depth it finished.  Finished judgements are kept from game to game
    // (NewGame keeps them).  The master only.
    MasterResult SettledJudgement(const ThreatBoard& board, int depth);
    // The pattern score of a stone of `side` on the empty point `p` of `board` (`size` lines,
    // `rule` as Settings.Rule), by the level's own patterns over the four lines through it
    // (level 10's for the master).
    std::int32_t PatternScore(const BoardGrid& board, int size, std::int16_t rule, Point p,
                              Stone side);

  private:
    int level_;
    MoveBudget budget_;
    GameState mind_;
    std::unique_ptr<MasterPlayer> master_;
    MasterResult last_;
    std::uint64_t nodesSearched_ = 0;
    // The settled judgements' own master, and those finished, by position, rule and depth.
    struct SettledKey {
        std::uint64_t hash = 0;
        int size = 0;
        int rule = 0;
        int depth = 0;
        friend auto operator<=>(const SettledKey&, const SettledKey&) = default;
    };
    std::unique_ptr<MasterPlayer> settled_;
    std::map<SettledKey, MasterResult> kept_;
};

// Plays `side`'s stone on `p` and looks at what it made: true when the game is over (a five,
// which sets Winner, or a full board).
bool PlayAndJudge(GameState& game, Point p, Stone side);

// Plays one game, Black opening on the centre, and returns it with Winner and GameOver set.
// players[0] is Black.  `seed` varies the master's play from game to game.
GameState PlayComputerGame(const std::array<ComputerPlayer*, 2>& players, std::int16_t rule,
                           Random& rng, std::uint64_t seed = 0);

}  // namespace stonemark
