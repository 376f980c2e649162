// The arithmetic of a match between two players: the first player's score with its error
// margin, the Elo difference that score implies, and the sequential probability ratio test that
// stops a match as soon as its results decide between two Elo differences.
#pragma once

#include <optional>

namespace stonemark {

// The first player's results.
struct MatchTally {
    long long wins = 0;
    long long draws = 0;
    long long losses = 0;
    long long Games() const { return wins + draws + losses; }
};

// How far a 95 % interval reaches on either side of a normally spread estimate.
inline constexpr double Z95 = 1.959963984540054;

struct ScoreEstimate {
    double score = 0;   // (wins + draws / 2) / games, from 0 to 1
    double margin = 0;  // the 95 % error margin of the score
    // The Elo difference the score implies, nullopt at a score of 0 or 1, and its 95 % margin.
    std::optional<double> elo;
    double eloMargin = 0;
};

// The score's margin comes from the spread of the games' results (1, 1/2, 0) around it; the
// Elo margin is the score's carried through the slope of the logistic curve at the score.
ScoreEstimate EstimateScore(const MatchTally& tally);

// The logistic Elo difference of a score strictly between 0 and 1: 400 log10(s / (1 - s)).
double EloFromScore(double score);
// The expected score of a player `elo` points stronger.
double ScoreFromElo(double elo);

// The test's two thresholds: accept H0 at or below `lower`, H1 at or above `upper`.
struct SprtBounds {
    double lower = 0;
    double upper = 0;
};
// log(beta / (1 - alpha)) and log((1 - beta) / alpha), alpha and beta in (0, 1).
SprtBounds SprtLimits(double alpha, double beta);

// The games, half won and half lost, added to the results when their frequencies are taken.
inline constexpr double SprtPriorGames = 1;

// The log-likelihood ratio of H1 (the first player is elo1 stronger) against H0 (elo0
// stronger), from wins, draws and losses: the generalized SPRT's normal approximation,
// N/2 log(v0 / v1), where v0 and v1 are the mean squared distances of the results from the
// scores the two hypotheses expect.  The frequencies of the results include SprtPriorGames.
// 0 before any game.
double SprtLlr(const MatchTally& tally, double elo0, double elo1);

enum class SprtVerdict { Undecided, H0, H1 };
SprtVerdict JudgeSprt(double llr, const SprtBounds& bounds);

}  // namespace stonemark
