#include "game/master/evaluation.h"

#include <algorithm>
#include <cmath>

namespace stonemark {

namespace {

constexpr int kTheirsAt = ComboCount;
constexpr int kMyBestAt = 2 * ComboCount;
constexpr int kTheirBestAt = kMyBestAt + 8;
constexpr int kTermsAt = kTheirBestAt + 8;

// The position terms that hold, as 0 or 1, from the number of points of each Threat.
std::array<int, EvaluationTermCount> TermsOf(const std::array<int, 8>& myThreats,
                                             const std::array<int, 8>& theirThreats) {
    const auto mine = [&](Threat t) { return myThreats[static_cast<int>(t)]; };
    const auto theirs = [&](Threat t) { return theirThreats[static_cast<int>(t)]; };
    const bool myFours = mine(Threat::Four) + mine(Threat::FourThree) > 0;
    const bool theirFours = theirs(Threat::Four) + theirs(Threat::FourThree) > 0;
    const int theirOpenFours = theirs(Threat::OpenFour);
    std::array<int, EvaluationTermCount> t{};
    t[MyFourThree] = mine(Threat::FourThree) > 0;
    t[MyDoubleThree] = mine(Threat::DoubleThree) > 0 && !theirFours;
    t[TheirOpenFour] = theirOpenFours > 0 && !myFours;
    t[TheirManyOpenFours] = theirOpenFours > 2 && !myFours;
    t[TheirDoubles] = theirs(Threat::FourThree) + theirs(Threat::DoubleThree) > 1;
    return t;
}

// The strongest Threat with a point, as a number (None where there is none).
int Strongest(const std::array<int, 8>& threats) {
    for (int t = 7; t > 0; --t)
        if (threats[t] > 0) return t;
    return 0;
}

// What both judgements look at: the points near the stones, for each side.
struct Survey {
    std::array<int, 8> myThreats{};
    std::array<int, 8> theirThreats{};

    std::array<int, EvaluationTermCount> Terms() const { return TermsOf(myThreats, theirThreats); }
};

template <class PerPoint>
Survey Look(const ThreatBoard& b, PerPoint&& perPoint) {
    const Stone me = b.ToMove();
    const Stone op = Opposite(me);
    Survey s;
    b.ForEachNear([&](int p) {
        const int mine = static_cast<int>(b.ThreatAt(p, me));
        const int theirs = static_cast<int>(b.ThreatAt(p, op));
        ++s.myThreats[mine];
        ++s.theirThreats[theirs];
        perPoint(p, me, op);
    });
    return s;
}

}  // namespace

int Evaluate(const ThreatBoard& b, const EvaluationWeights& w) {
    int sum = 0;
    const Survey s = Look(b, [&](int p, Stone me, Stone op) {
        sum += w.mine[b.ComboAt(p, me)] - w.theirs[b.ComboAt(p, op)];
    });
    return EvaluateLook(sum, s.myThreats, s.theirThreats, w);
}

int EvaluateLook(int pointSum, const std::array<int, 8>& myThreats,
                 const std::array<int, 8>& theirThreats, const EvaluationWeights& w) {
    int score = pointSum + w.myBest[Strongest(myThreats)] + w.theirBest[Strongest(theirThreats)];
    const auto terms = TermsOf(myThreats, theirThreats);
    for (int t = 0; t < EvaluationTermCount; ++t)
        score += terms[t] * w.terms[t];
    return score;
}

void Features(const ThreatBoard& b, std::vector<Feature>& out) {
    out.clear();
    std::array<std::int16_t, 2 * ComboCount> counts{};
    const Survey s = Look(b, [&](int p, Stone me, Stone op) {
        ++counts[b.ComboAt(p, me)];
        ++counts[kTheirsAt + b.ComboAt(p, op)];
    });
    for (int i = 0; i < 2 * ComboCount; ++i)
        if (counts[i] != 0) out.push_back({static_cast<std::uint16_t>(i), counts[i]});
    out.push_back({static_cast<std::uint16_t>(kMyBestAt + Strongest(s.myThreats)), 1});
    out.push_back({static_cast<std::uint16_t>(kTheirBestAt + Strongest(s.theirThreats)), 1});
    const auto terms = s.Terms();
    for (int t = 0; t < EvaluationTermCount; ++t)
        if (terms[t] != 0) out.push_back({static_cast<std::uint16_t>(kTermsAt + t), 1});
}

std::vector<double> WeightRow(const EvaluationWeights& w) {
    std::vector<double> row(FeatureCount);
    for (int c = 0; c < ComboCount; ++c) {
        row[c] = w.mine[c];
        row[kTheirsAt + c] = -w.theirs[c];  // a point of theirs counts against the side to move
    }
    for (int t = 0; t < 8; ++t) {
        row[kMyBestAt + t] = w.myBest[t];
        row[kTheirBestAt + t] = w.theirBest[t];
    }
    for (int t = 0; t < EvaluationTermCount; ++t)
        row[kTermsAt + t] = w.terms[t];
    return row;
}

EvaluationWeights WeightsFromRow(const std::vector<double>& row) {
    const auto whole = [](double v) { return static_cast<std::int32_t>(std::lround(v)); };
    EvaluationWeights w;
    for (int c = 0; c < ComboCount; ++c) {
        w.mine[c] = whole(row[c]);
        w.theirs[c] = whole(-row[kTheirsAt + c]);
    }
    for (int t = 0; t < 8; ++t) {
        w.myBest[t] = whole(row[kMyBestAt + t]);
        w.theirBest[t] = whole(row[kTheirBestAt + t]);
    }
    for (int t = 0; t < EvaluationTermCount; ++t)
        w.terms[t] = whole(row[kTermsAt + t]);
    return w;
}

// What each side's stones build on the empty points near them, with the initiative worth
// more to the side that has the move.
int HandSetEvaluate(const ThreatBoard& b) {
    int mine = 0;
    int theirs = 0;
    int myBestScore = 0;
    const Survey s = Look(b, [&](int p, Stone me, Stone op) {
        const int my = b.ScoreAt(p, me);
        mine += my;
        theirs += b.ScoreAt(p, op);
        myBestScore = std::max(myBestScore, my);
    });
    static const EvaluationWeights hand = HandSetWeights();
    int score = mine - theirs + myBestScore / 2;
    const auto terms = s.Terms();
    for (int t = 0; t < EvaluationTermCount; ++t)
        score += terms[t] * hand.terms[t];
    return score;
}

EvaluationWeights HandSetWeights() {
    EvaluationWeights w;
    for (int c = 0; c < ComboCount; ++c)
        w.mine[c] = w.theirs[c] = HandSetComboScore(c);
    // A four with an open three, or two open threes the opponent cannot answer with a four,
    // is nearly won by the side to move; the opponent's open three must be answered, and two of
    // them, with no four of ours, cannot be; of the opponent's double threats we stop only one.
    w.terms[MyFourThree] = 6000;
    w.terms[MyDoubleThree] = 4000;
    w.terms[TheirOpenFour] = -500;
    w.terms[TheirManyOpenFours] = -2500;
    w.terms[TheirDoubles] = -800;
    return w;
}

}  // namespace stonemark
