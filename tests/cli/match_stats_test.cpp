// The arithmetic of a match: the score, its margin, the Elo difference and the SPRT.
#include "cli/match_stats.h"

#include <gtest/gtest.h>

#include <cmath>

namespace stonemark {
namespace {

TEST(MatchStats, ScoreMarginAndEloOfFixedResults) {
    const struct {
        MatchTally tally;
        double score, margin, elo, eloMargin;
    } cases[] = {
        // 60 wins, 20 draws, 20 losses: results spread 0.4 around 0.7, so the standard error of
        // the score is 0.04.
        {{60, 20, 20}, 0.7, 1.959963984540054 * 0.04, 147.19071411783773, 64.85345091160806},
        {{3, 1, 0}, 0.875, 0.2121723251392822, 338.0392160057027, 336.9884160752378},
        // The same wins and losses the other way round: the same margins, the Elo negated.
        {{20, 20, 60}, 0.3, 1.959963984540054 * 0.04, -147.19071411783773, 64.85345091160806},
        {{10, 0, 10},
         0.5,
         1.959963984540054 * 0.5 / std::sqrt(20.0),
         0.0,
         400 / std::log(10.0) * 1.959963984540054 * 0.5 / std::sqrt(20.0) / 0.25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.tally.wins) + "/" + std::to_string(c.tally.draws) + "/" +
                     std::to_string(c.tally.losses));
        const ScoreEstimate e = EstimateScore(c.tally);
        EXPECT_NEAR(e.score, c.score, 1e-12);
        EXPECT_NEAR(e.margin, c.margin, 1e-12);
        ASSERT_TRUE(e.elo.has_value());
        EXPECT_NEAR(*e.elo, c.elo, 1e-9);
        EXPECT_NEAR(e.eloMargin, c.eloMargin, 1e-9);
    }
}

TEST(MatchStats, NoEloFromAScoreOfNothingOrEverything) {
    const ScoreEstimate all = EstimateScore({8, 0, 0});
    EXPECT_EQ(all.score, 1.0);
    EXPECT_EQ(all.margin, 0.0);
    EXPECT_FALSE(all.elo.has_value());
    const ScoreEstimate none = EstimateScore({0, 0, 5});
    EXPECT_EQ(none.score, 0.0);
    EXPECT_FALSE(none.elo.has_value());
    const ScoreEstimate empty = EstimateScore({});
    EXPECT_EQ(empty.score, 0.0);
    EXPECT_FALSE(empty.elo.has_value());
}

TEST(MatchStats, EloAndScoreAreTheLogisticCurveBothWays) {
    EXPECT_NEAR(ScoreFromElo(0), 0.5, 1e-15);
    EXPECT_NEAR(ScoreFromElo(400), 10.0 / 11, 1e-15);
    EXPECT_NEAR(EloFromScore(10.0 / 11), 400, 1e-9);
    for (const double elo : {-350.0, -20.0, 5.0, 120.0})
        EXPECT_NEAR(EloFromScore(ScoreFromElo(elo)), elo, 1e-9);
}

TEST(MatchStats, SprtBoundsAndTheRatioOfFixedResults) {
    const SprtBounds even = SprtLimits(0.05, 0.05);
    EXPECT_NEAR(even.lower, std::log(0.05 / 0.95), 1e-15);
    EXPECT_NEAR(even.upper, std::log(0.95 / 0.05), 1e-15);
    const SprtBounds uneven = SprtLimits(0.05, 0.1);
    EXPECT_NEAR(uneven.lower, std::log(0.1 / 0.95), 1e-15);
    EXPECT_NEAR(uneven.upper, std::log(0.9 / 0.05), 1e-15);

    // 60 wins, 20 draws, 20 losses, H0 elo 0 against H1 elo 50; with half a win and half a loss
    // more, the results' mean squared distances from 0.5 and from 0.57146... are 0.19985 and
    // 0.17671.
    EXPECT_NEAR(SprtLlr({60, 20, 20}, 0, 50), 6.1473729856058394, 1e-9);
    // The same results the other way round speak as much against H1.
    EXPECT_NEAR(SprtLlr({20, 20, 60}, -50, 0), -6.1473729856058394, 1e-9);
    // Results right between the hypotheses decide nothing; no game, nothing either.
    EXPECT_NEAR(SprtLlr({0, 10, 0}, -30, 30), 0.0, 1e-12);
    EXPECT_EQ(SprtLlr({}, 0, 50), 0.0);
    // A few draws are no proof that the results never vary: they lean towards an even match,
    // by little.
    EXPECT_NEAR(SprtLlr({0, 2, 0}, 0, 5), -0.0006210375258677053, 1e-12);
    EXPECT_NEAR(SprtLlr({0, 6, 0}, 0, 50), -0.4009569764402721, 1e-12);
}

// A one-sided script of results, fed a game at a time: the ratio grows with every game, and the
// test stops at the first game that takes it past a bound, not a game before.
TEST(MatchStats, SprtStopsAtTheFirstGameThatCrossesABound) {
    const SprtBounds bounds = SprtLimits(0.05, 0.05);  // +-2.944
    const struct {
        bool wins;
        int decidedAt;
        double before, at;  // the ratio a game before the decision and at it
        SprtVerdict verdict;
    } cases[] = {
        {true, 7, 2.908180891130864, 3.568401949218492, SprtVerdict::H1},
        {false, 8, -2.72601209259504, -3.1418451276625983, SprtVerdict::H0},
    };
    for (const auto& c : cases) {
        MatchTally tally;
        SprtVerdict verdict = SprtVerdict::Undecided;
        double llr = 0, previous = 0;
        while (verdict == SprtVerdict::Undecided && tally.Games() < 100) {
            ++(c.wins ? tally.wins : tally.losses);
            previous = llr;
            llr = SprtLlr(tally, 0, 200);
            EXPECT_GT(std::abs(llr), std::abs(previous)) << tally.Games();
            verdict = JudgeSprt(llr, bounds);
        }
        EXPECT_EQ(verdict, c.verdict);
        EXPECT_EQ(tally.Games(), c.decidedAt);
        EXPECT_NEAR(previous, c.before, 1e-9);
        EXPECT_NEAR(llr, c.at, 1e-9);
    }
    EXPECT_EQ(JudgeSprt(bounds.upper, bounds), SprtVerdict::H1);
    EXPECT_EQ(JudgeSprt(bounds.lower, bounds), SprtVerdict::H0);
    EXPECT_EQ(JudgeSprt(0, bounds), SprtVerdict::Undecided);
}

}  // namespace
}  // namespace stonemark
