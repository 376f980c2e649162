#include "match_stats.h"

#include <cmath>

namespace stonemark {

namespace {

// The mean of (result - centre)^2 over `wins`, `draws` and `losses` games.
double SpreadAround(double wins, double draws, double losses, double centre) {
    const double win = 1 - centre, draw = 0.5 - centre, loss = -centre;
    return (wins * win * win + draws * draw * draw + losses * loss * loss) /
           (wins + draws + losses);
}

double SpreadAround(const MatchTally& t, double centre) {
    return SpreadAround(static_cast<double>(t.wins), static_cast<double>(t.draws),
                        static_cast<double>(t.losses), centre);
}

}  // namespace

double EloFromScore(double score) {
    return 400 * std::log10(score / (1 - score));
}

double ScoreFromElo(double elo) {
    return 1 / (1 + std::pow(10.0, -elo / 400));
}

ScoreEstimate EstimateScore(const MatchTally& t) {
    ScoreEstimate e;
    const long long games = t.Games();
    if (games == 0) return e;
    const double n = static_cast<double>(games);
    e.score = (static_cast<double>(t.wins) + static_cast<double>(t.draws) / 2) / n;
    e.margin = Z95 * std::sqrt(SpreadAround(t, e.score) / n);
    if (e.score > 0 && e.score < 1) {
        e.elo = EloFromScore(e.score);
        // d(elo)/d(score) = 400 / (ln 10 * s * (1 - s)).
        e.eloMargin = 400 / std::log(10.0) * e.margin / (e.score * (1 - e.score));
    }
    return e;
}

SprtBounds SprtLimits(double alpha, double beta) {
    return {std::log(beta / (1 - alpha)), std::log((1 - beta) / alpha)};
}

double SprtLlr(const MatchTally& t, double elo0, double elo1) {
    if (t.Games() == 0) return 0;
    // The results' frequencies are taken with half a win and half a loss more than were played,
    // so that a few games all alike (two draws, say) do not pass for results that never vary,
    // which would make any hypothesis off their mean look impossible.  The ratio still counts
    // the games played.
    const double wins = static_cast<double>(t.wins) + SprtPriorGames / 2;
    const double losses = static_cast<double>(t.losses) + SprtPriorGames / 2;
    const double draws = static_cast<double>(t.draws);
    const double spread0 = SpreadAround(wins, draws, losses, ScoreFromElo(elo0));
    const double spread1 = SpreadAround(wins, draws, losses, ScoreFromElo(elo1));
    return static_cast<double>(t.Games()) / 2 * std::log(spread0 / spread1);
}

SprtVerdict JudgeSprt(double llr, const SprtBounds& bounds) {
    if (llr >= bounds.upper) return SprtVerdict::H1;
    if (llr <= bounds.lower) return SprtVerdict::H0;
    return SprtVerdict::Undecided;
}

}  // namespace stonemark
