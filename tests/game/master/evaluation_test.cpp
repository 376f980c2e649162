#include "game/master/evaluation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "game/master/threat_board.h"

namespace stonemark {
namespace {

// Random positions of 6 to 40 stones near the centre, under each rule, with either side to move.
std::vector<ThreatBoard> RandomBoards() {
    std::vector<ThreatBoard> boards;
    std::mt19937 rng(7);
    for (const FiveRule rule : {FiveRule::Free, FiveRule::International, FiveRule::Renju}) {
        for (int n = 0; n < 20; ++n) {
            ThreatBoard b(15, rule);
            const int stones = 6 + n * 2;
            for (int placed = 0; placed < stones;) {
                const int p =
                    b.IndexOf(3 + static_cast<int>(rng() % 9), 3 + static_cast<int>(rng() % 9));
                if (!b.Legal(p, b.ToMove()) || b.ThreatAt(p, b.ToMove()) == Threat::Five) continue;
                b.Play(p);
                ++placed;
            }
            boards.push_back(b);
        }
    }
    return boards;
}

EvaluationWeights Scrambled() {
    std::mt19937 rng(11);
    EvaluationWeights w;
    const auto fill = [&](auto& values) {
        for (auto& v : values)
            v = static_cast<std::int32_t>(rng() % 2001) - 1000;
    };
    fill(w.mine);
    fill(w.theirs);
    fill(w.myBest);
    fill(w.theirBest);
    fill(w.terms);
    return w;
}

// The fitting program fits weights to Features; the master plays with Evaluate: the two must be
// the same sum, or the fitted weights mean something else in play.
TEST(Evaluation, TheSearchsSumIsTheFittedFeaturesSum) {
    for (const EvaluationWeights& w : {Scrambled(), HandSetWeights(), FittedWeights}) {
        const std::vector<double> row = WeightRow(w);
        ASSERT_EQ(row.size(), static_cast<std::size_t>(FeatureCount));
        std::vector<Feature> features;
        for (const ThreatBoard& b : RandomBoards()) {
            Features(b, features);
            double sum = 0;
            for (const Feature& f : features)
                sum += row[f.index] * f.count;
            EXPECT_EQ(Evaluate(b, w), static_cast<int>(sum));
        }
    }
}

TEST(Evaluation, WeightsSurviveTheirRow) {
    const EvaluationWeights w = Scrambled();
    const EvaluationWeights back = WeightsFromRow(WeightRow(w));
    EXPECT_EQ(back.mine, w.mine);
    EXPECT_EQ(back.theirs, w.theirs);
    EXPECT_EQ(back.myBest, w.myBest);
    EXPECT_EQ(back.theirBest, w.theirBest);
    EXPECT_EQ(back.terms, w.terms);
}

TEST(Evaluation, ACombinationIsItsShapesInAnyOrder) {
    std::set<int> seen;
    for (int a = 0; a < 9; ++a)
        for (int b = 0; b <= a; ++b)
            for (int c = 0; c <= b; ++c)
                for (int d = 0; d <= c; ++d) {
                    std::array<Shape, 4> shapes = {Shape(d), Shape(b), Shape(a), Shape(c)};
                    const int combo = ComboOf(shapes);
                    EXPECT_LT(combo, ForbiddenCombo);
                    seen.insert(combo);
                    std::reverse(shapes.begin(), shapes.end());
                    EXPECT_EQ(ComboOf(shapes), combo);
                }
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(ForbiddenCombo));
}

TEST(Evaluation, APointForbiddenToBlackIsWorthNothingToBlack) {
    // Black at H6, H7 and F8, G8: H8 is a double three under both renju rules.
    for (const FiveRule rule : {FiveRule::Renju, FiveRule::International, FiveRule::Free}) {
        ThreatBoard b(15, rule);
        for (const auto& [x, y] : {std::pair{5, 7}, {6, 7}, {7, 5}, {7, 6}})
            b.Put(b.IndexOf(x, y), Black);
        const int h8 = b.IndexOf(7, 7);
        const bool forbidden = rule != FiveRule::Free;
        EXPECT_EQ(b.ComboAt(h8, Black) == ForbiddenCombo, forbidden);
        EXPECT_EQ(HandSetComboScore(b.ComboAt(h8, Black)), b.ScoreAt(h8, Black));
        EXPECT_NE(b.ComboAt(h8, White), ForbiddenCombo);
    }
}

// The hand-set judgement is the hand-set weights' sum and half the side to move's best point.
TEST(Evaluation, TheHandSetJudgementIsItsWeightsAndHalfTheBestPoint) {
    for (const ThreatBoard& b : RandomBoards()) {
        int best = 0;
        b.ForEachNear([&](int p) { best = std::max(best, b.ScoreAt(p, b.ToMove())); });
        EXPECT_EQ(HandSetEvaluate(b), Evaluate(b, HandSetWeights()) + best / 2);
    }
}

}  // namespace
}  // namespace stonemark
