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
// the master's choice between equal moves; `rng` the levels'.  The master forgets the positions
// it searched before (ComputerPlayer::NewGame), so that a node budget gives the same answer on
// every run.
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

// Swap2 as the master plays it, for the window's players, the command line and the brain.
// With no stone: three stones (Black, White, Black) near the centre that leave the position
// as even as the master sees it.  With three: take Black when White (to move) stands worse by
// more than Swap2Margin, stay White and play White's best stone when White stands better by
// more, and otherwise place White's best stone and Black's best answer and hand the choice of
// colour back.  With five: take Black when White stands worse by more than the margin, else
// stay White and play White's best stone.
struct Swap2Decision {
    enum class Kind : std::uint8_t { Stones, TakeBlack, StayWhite, PlaceTwo };
    Kind kind = Kind::Stones;
    // Stones: the three; StayWhite: White's stone (none when the board is full); PlaceTwo:
    // White's and Black's.
    std::vector<Point> points;
};
inline constexpr int Swap2Margin = 150;
// `stones`: none, three or five; `size` at least 7.
Swap2Decision JudgeSwap2(const std::vector<Point>& stones, int size, const OpeningJudge& judge);

}  // namespace stonemark
