// The Gomocup engine protocol ("Gomoku AI protocol"): a tournament manager or an analysis board
// starts stonemark-brain as a console program, sends it one command a line on standard input
// and reads one answer a line on standard output.
//
//     START 20          -> OK                 sizes 5 to 20; any other: ERROR, and no board
//     RECTSTART 20,20   -> OK                 square boards only
//     RESTART           -> OK                 a new empty board
//     BEGIN             -> 7,7                the brain opens
//     TURN 7,8          -> 8,8                the opponent's move, then the brain's
//     BOARD ... DONE    -> 6,6                a whole position: lines x,y,field, then DONE
//     TAKEBACK 8,8      -> OK                 removes that stone
//     SWAP2BOARD ... DONE                     the swap2 opening: lines x,y of the stones so far,
//                       -> 7,7 8,7 9,9        none: the three opening stones, Black White Black
//                       -> SWAP | 8,8 | 8,8 9,8   three: take Black, play White, or two more
//                       -> SWAP | 8,8         five: take Black, or play White's move
//     INFO key value    -> (nothing)          rule, timeout_turn, time_left, level, ...
//     ABOUT             -> name="Stonemark", version="...", ..., www="...", level="..."
//     END               -> (nothing; the brain stops)
//
// x is the column from the left and y the row from the top, both from 0.  Unknown commands are
// answered "UNKNOWN ...", bad ones "ERROR ..." with the reason; the brain never stops on bad
// input.  The stone lines and the DONE that follow an unknown command are its block: the one
// answer was given, and they get none.  The renju rule (INFO rule 4) is the international rule
// (game/rules/renju.h: Black's forbidden points as tournament judges find them), played on 15 x
// 15 only:
// on another board every move asked for is answered with an ERROR that says so.  `INFO level N` (1
// to 10, or "master") is this brain's own addition: the computer's strength.  The master spends the
// time the manager gives: `timeout_turn`, and `time_left` (or `timeout_match`) shared over the
// moves still to come, less a margin for the pipes; its table of positions fits in `max_memory`
// and is made at START (again when `max_memory` changes), outside every move's time.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/levels/state.h"
#include "game/master/master.h"
#include "game/players/computer_player.h"
#include "game/rules/random.h"
#include "gomocup/lines.h"

namespace stonemark::brain {

// The board sizes START takes.
inline constexpr int MinBoardSize = 5;
inline constexpr int LargestBoard = MaxBoardSize;
// The one size the renju rule is played on.
inline constexpr int RenjuBoardSize = 15;
struct BrainOptions {
    int level = MasterLevel;  // 1 to 10, or MasterLevel
    // With a seed, every move is searched with a generator freshly seeded with it, as
    // `stonemark-cli analyse --seed` does, so a position always gets the same answer.
    std::optional<std::uint64_t> seed;
    // The master searches this many nodes a move instead of watching the clock: with a seed,
    // the same moves on every run.  0: the clock.
    std::uint64_t nodes = 0;
    // Milliseconds from any fixed moment; the steady clock when empty.
    std::function<std::int64_t()> clockMs{};
    // Why the level could not be read from the settings file; START then answers ERROR with
    // it, so that a manager shows it.
    std::string setupProblem{};
};

// The master's thinking time for one move, from what the manager said: `turnMs`
// (timeout_turn, or -1 when not told), `leftMs` (time_left, or -1), `matchMs` (timeout_match,
// or -1) and the stones on the board.
struct MoveTime {
    std::int64_t ms = 0;  // 0: as fast as possible
    // The time comes from the match's clock, which keeps what this move leaves for later ones;
    // otherwise the turn's limit bounds it, and what is left of it is lost.
    bool fromMatch = false;
};
MoveTime MoveTimeFor(std::int64_t turnMs, std::int64_t leftMs, std::int64_t matchMs, int stones);

class Brain {
  public:
    explicit Brain(const BrainOptions& options);

    // Handles one input line; returns the answer line, if the command has one.
    std::optional<std::string> Handle(const gomocup::Line& line);

    // END was read: the program should stop.
    bool ended() const { return ended_; }
    int level() const { return level_; }
    std::int16_t rule() const { return rule_; }
    int timeoutTurnMs() const { return timeoutTurnMs_; }
    // The master's table size for the memory the manager allows.
    std::size_t TableBytes() const;
    // The size of the master's table made so far; 0 before it is made.  The master's is made
    // at START (and again when INFO changes the memory or chooses the master), so that no
    // move's time goes into it.
    std::size_t MasterTableBytes() const { return master_ ? masterBytes_ : 0; }

  private:
    enum class Cell : std::uint8_t { Empty, Own, Opponent, Blocked };
    struct Placed {
        Point at;
        Cell owner;
    };

    std::optional<std::string> Command(std::string_view line);
    std::optional<std::string> BlockLine(std::string_view line);
    // One stone of each block; a bad line is kept as the block's answer.
    void BoardLine(std::string_view line);
    void Swap2Line(std::string_view line);
    std::string Swap2();
    // The master's board of the position, `side` to move.
    ThreatBoard BoardOf(Stone side);
    // Why no move can be played on this board under this rule, or "".
    std::string CannotPlay() const;
    std::optional<std::string> Info(std::string_view args);
    std::string Start(std::string_view args);
    std::string RectStart(std::string_view args);
    std::string Turn(std::string_view args);
    std::string TakeBack(std::string_view args);
    std::string Done();
    std::string Move();
    Point MasterMove(Stone side);
    // The master, with a table of TableBytes(): made when there is none or its size changed.
    MasterPlayer& Master();
    // With a board and the master chosen: the master and its tables made now, before any move
    // is asked for.
    void PrepareMaster();
    void Clear();
    void SetLevel(int level);

    Cell& At(Point p) { return cells_[p.X * size_ + p.Y]; }
    // The point of "x,y", or nullopt off this board.
    std::optional<Point> PointOf(std::string_view text) const;
    std::optional<Point> OnBoard(std::optional<Point> p) const;
    std::string BadPoint(std::string_view text) const;
    std::string NewBoard(long long size);
    bool Acceptable(Point p, Stone own);

    BrainOptions options_;
    SeededRandom random_;  // used when no seed was given
    GameState mind_;
    int level_ = MaxLevel;
    std::int16_t rule_ = 0;   // as Settings.Rule: 0 free, 2 exactly five, 3 renju
    int timeoutTurnMs_ = -1;  // -1: not told
    std::int64_t timeoutMatchMs_ = -1;
    std::int64_t timeLeftMs_ = -1;
    std::int64_t maxMemory_ = 0;  // bytes, 0: no limit
    // Made at START when the master plays, else at the first swap2 judgement; shared by copies
    // of the brain (the fuzzer's).
    std::shared_ptr<MasterPlayer> master_;
    std::size_t masterBytes_ = 0;
    // The master that judges the swap2 opening's first three stones, keeping its judgements from
    // game to game: made at the first.
    std::shared_ptr<ComputerPlayer> opener_;
    bool ended_ = false;

    int size_ = 0;  // 0: no board, before a good START or after a refused one
    std::vector<Cell> cells_;
    std::vector<Placed> placed_;  // the stones in the order they came

    bool inBoard_ = false;
    bool inSwap2_ = false;
    std::string boardProblem_;        // the first bad line of the BOARD being read
    std::vector<Point> swap2Stones_;  // the SWAP2BOARD being read, Black first
    // After an UNKNOWN answer: the stone lines and the DONE of the unknown command's block
    // get no answer of their own.
    bool skippingBlock_ = false;
};

}  // namespace stonemark::brain
