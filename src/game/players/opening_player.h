// The computer's answers to the steps of an opening rule (game/rules/opening.h): where it
// places the opening stones, whether it swaps, how many fifth stones it asks for, which it
// offers and which offer it takes.
//
// The master judges positions by its own search.  The pattern levels have no judgement of a
// whole position, so they follow a rule of thumb, said where it is made (opening_player.cpp).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "game/master/master.h"
#include "game/master/threat_board.h"
#include "game/players/computer_player.h"
#include "game/rules/opening.h"

namespace stonemark {

class Random;

// The answer `player` gives to the opening's step, on a board of the opening's size under
// `rule`.  Always an answer the step takes (Opening::Give returns None for it).  `seed` varies
// the master's choice between equal moves; `rng` draws the master's stones among those it judges
// near to even where the other player may swap next, and breaks the levels' ties.  The master
// forgets the positions it searched before (ComputerPlayer::NewGame), so that a node budget and
// the same draws give the same answer on every run.
OpeningAnswer ComputerOpeningAnswer(ComputerPlayer& player, const Opening& opening,
                                    std::int16_t rule, Random& rng, std::uint64_t seed = 0);

// The master's board of an opening position: `stones` Black first and alternating, on `size`
// lines under `rule` (Settings.Rule), the colour of the next stone to move.
ThreatBoard OpeningBoard(const std::vector<Point>& stones, int size, std::int16_t rule);

// The master's judgement of an opening position (as OpeningBoard lays it) for the side to move,
// searched at most `maxDepth` plies, as one of `parts` equal shares of the budget of the
// decision it is made for (0: no share, `maxDepth` bounds it, and a stop the player is given
// ends it still: its time up, or the decision no longer wanted).  A position judged alone
// is searched OpeningJudgeDepth plies at most; positions compared with each other
// OpeningCompareDepth, each to that depth even past its share (a search one ply shallower
// judges a position differently, not just worse).  Both depths are even: the side to move and
// its opponent have both answered.
using OpeningJudge =
    std::function<MasterResult(const std::vector<Point>& stones, int parts, int maxDepth)>;
inline constexpr int OpeningJudgeDepth = 4;
inline constexpr int OpeningCompareDepth = 2;
// A player's judge: `player` (the master) on `size` lines under `rule`.
OpeningJudge JudgeWith(ComputerPlayer& player, int size, std::int16_t rule, std::uint64_t seed);

// The master's settled judgement of an opening position (as OpeningBoard lays it) for the side
// to move: OpeningJudgeDepth plies searched as ComputerPlayer::SettledJudgement searches, on
// the position's least mirror image, so that a position and its mirror images get the same
// score whatever the budget and whatever was searched before.  `finished` is false when the
// player's clock stopped it short of that depth.
struct SettledScore {
    int score = 0;
    bool finished = false;
};
using SettledJudge = std::function<SettledScore(const std::vector<Point>& stones)>;
// A player's (the master's) on `size` lines under `rule`.
SettledJudge SettledJudgeWith(ComputerPlayer& player, int size, std::int16_t rule);

// How far from even, either way, the master's settled judgement of a position may be for it to
// leave the position where the other player may swap next: the margin past which the master
// itself takes a colour in Swap2 (below).
inline constexpr int Swap2Margin = 150;
inline constexpr int OpeningEvenMargin = Swap2Margin;

// The opener's three stones (Black, White, Black), with `fixed` the first or the first two: the
// second beside the first (straight or diagonal), the third within two lines of the first (in
// the central square of side `thirdArea`, 0 any); `allowed` says whether the first stone not
// fixed may go on a point.  Shapes the same up to the board's symmetries are judged once
// (`settled`, White to move), in turn until a judgement is stopped; among those judged within
// OpeningEvenMargin of even `rng` draws one, then one of its mirror images that fits.  When none
// is that near, the one nearest to even.  Empty when no shape fits.
std::vector<Point> OpeningThree(const std::vector<Point>& fixed, int size,
                                const SettledJudge& settled,
                                const std::function<bool(Point)>& allowed, int thirdArea,
                                Random& rng);

// Swap2 as the master plays it, for the window's players, the command line and the brain.
// With no stone: three stones (Black, White, Black) around the centre that leave the position
// near to even as the master sees it (OpeningThree, `settled` and `rng`).  With three: take Black
// when White (to move) stands worse by more than Swap2Margin, stay White and play White's best
// stone when White stands better by more, and otherwise place White's best stone and Black's best
// answer and hand the choice of colour back.  With five: take Black when White stands worse by more
// than the margin, else stay White and play White's best stone.
struct Swap2Decision {
    enum class Kind : std::uint8_t { Stones, TakeBlack, StayWhite, PlaceTwo };
    Kind kind = Kind::Stones;
    // Stones: the three; StayWhite: White's stone (none when the board is full); PlaceTwo:
    // White's and Black's.
    std::vector<Point> points;
};
// `stones`: none, three or five; `size` at least 7.
Swap2Decision JudgeSwap2(const std::vector<Point>& stones, int size, const OpeningJudge& judge,
                         const SettledJudge& settled, Random& rng);

}  // namespace stonemark
