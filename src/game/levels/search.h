// The computer's choice: one move ahead, every empty point scored for both colours.
#pragma once

#include <cstdint>
#include <optional>

#include "game/rules/types.h"

namespace stonemark {

struct GameState;
class Random;

struct Candidate {
    Point At;
    std::int32_t B = 0;  // Black's score there
    std::int32_t W = 0;  // White's score there
};

struct SearchResult {
    Candidate BestBlack;
    Candidate BestWhite;
    Point BestSumAt;
    std::int32_t BestSum = 0;
    std::int32_t D = 0;  // Black's best, after weighting and bonuses
    std::int32_t H = 0;  // White's best, after weighting and bonuses
    Point Chosen;
    std::int32_t ChosenScore = 0;
};

inline constexpr std::int32_t FiveBonus = 50000;
inline constexpr std::int32_t OpenFourBonus = 5000;
inline constexpr float OpeningWeight = 0.9f;
inline constexpr double SumFactor = 1.2;

// The weight of the computer's own best: the level's, or the opening weight while a computer
// above level 5 plays White in the first 31 moves.
float SearchWeight(const GameState& s);

// Searches for the computer playing s.PcSide with s.SideToMove to move.  One draw of `rng` is
// made per point scored.  When no candidate was ever taken the choice is (0, 0), which may be
// occupied: see RandomEmptyPoint.
SearchResult SearchMove(const GameState& s, Random& rng);

// The computer's move on an empty board: the centre.  Every point scores the same there, so
// the search's tie-breaks would pick any point, a corner as readily as the centre.  nullopt
// once a stone stands anywhere.
std::optional<Point> EmptyBoardOpening(const GameState& s);

// Whether the computer, having searched, agrees to a draw.
bool AcceptsDraw(const SearchResult& result, Stone pcSide, int moveTop);

// Random points until an empty one comes up; nullopt on a full board.
std::optional<Point> RandomEmptyPoint(const GameState& s, Random& rng);

// The computer's advice for the side to move, stored in HintX and HintY.  The hint is always an
// empty point: when the search never took a candidate and (0, 0) is occupied, the random
// fallback of the computer's own move is used.  Returns false, and changes nothing, on a
// full board.
bool ChooseHint(GameState& s, Random& rng);

}  // namespace stonemark
