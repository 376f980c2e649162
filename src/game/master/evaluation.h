// The master's judgement of a position, for the side to move.
//
// A position is judged by its empty points near the stones: each point's four line shapes, as
// one combination (ComboOf), are worth something to the side to move and something to the
// opponent, and the strongest threat each side holds, and a few terms about who can answer
// what, add to it.  All of it is linear in weights, which a program fits to game results
// (tools/fit_evaluation.cpp, logistic regression on positions from self-play, in the style
// known as Texel tuning) and writes as evaluation_weights.cpp.
//
// The hand-set sums the master judged by before are kept too: they are the fit's starting point
// and the scale its weights are fitted in (what a score means as odds of winning).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "game/master/threat_board.h"

namespace stonemark {

// The terms about the position as a whole.
enum EvaluationTerm : int {
    MyFourThree,         // the side to move can make a four with an open three
    MyDoubleThree,       // ... or two open threes, and the opponent has no four to answer
    TheirOpenFour,       // the opponent can make an open four (an open three to answer)
    TheirManyOpenFours,  // ... at more than two points, and the side to move has no four
    TheirDoubles,        // the opponent has two points or more of a four-three or double three
    EvaluationTermCount
};

struct EvaluationWeights {
    std::array<std::int32_t, ComboCount> mine{};    // a point's worth to the side to move
    std::array<std::int32_t, ComboCount> theirs{};  // ... to the opponent, taken off
    std::array<std::int32_t, 8> myBest{};           // by the side to move's strongest Threat
    std::array<std::int32_t, 8> theirBest{};        // by the opponent's
    std::array<std::int32_t, EvaluationTermCount> terms{};
};

// The weights the master plays with (evaluation_weights.cpp, written by the fitting program).
extern const EvaluationWeights FittedWeights;

// The score of the side to move of `b`.
int Evaluate(const ThreatBoard& b, const EvaluationWeights& w);
// The same from what a look over the points near the stones gathered: the sum of their weights
// (mine for the side to move's combinations less theirs for the opponent's), and how many points
// of each Threat each side has there.  For a search that looks over the points for more.
int EvaluateLook(int pointSum, const std::array<int, 8>& myThreats,
                 const std::array<int, 8>& theirThreats, const EvaluationWeights& w);

// The same sum, as the fitting program sees it: the weights' places (Feature) with the number of
// times each counts, mine first, then theirs, myBest, theirBest and the terms.
inline constexpr int FeatureCount = 2 * ComboCount + 16 + EvaluationTermCount;
struct Feature {
    std::uint16_t index;
    std::int16_t count;
};
void Features(const ThreatBoard& b, std::vector<Feature>& out);
// The weights as one row of FeatureCount numbers, in the order of Features, and back.
std::vector<double> WeightRow(const EvaluationWeights& w);
EvaluationWeights WeightsFromRow(const std::vector<double>& row);

// The hand-set judgement the master used before its weights were fitted, and the same
// expressed as weights (all but its half of the best point's score, which is not linear).
int HandSetEvaluate(const ThreatBoard& b);
EvaluationWeights HandSetWeights();

}  // namespace stonemark
