#include "game/rules/opening.h"

#include <gtest/gtest.h>

#include <vector>

namespace stonemark {
namespace {

constexpr Point At(int x, int y) {
    return {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
}
// The centre of the 15-line board and points around it.
constexpr Point C = At(7, 7);

// One expected step: what it asks, who answers, and the answer given.
struct Scripted {
    OpeningAct act;
    Seat seat;
    OpeningAnswer answer;
};

OpeningAnswer PlaceAt(Point p) {
    return {OpeningAct::Place, p, 0};
}
OpeningAnswer OfferAt(Point p) {
    return {OpeningAct::Offer, p, 0};
}
OpeningAnswer ChooseAt(Point p) {
    return {OpeningAct::Choose, p, 0};
}
OpeningAnswer SwapIf(bool swap) {
    return {OpeningAct::Swap, {}, swap ? 1 : 0};
}

struct RuleScript {
    const char* name;
    OpeningRule rule;
    int offers;
    std::vector<Scripted> steps;
    Seat blackAtEnd;
    std::vector<Point> stonesAtEnd;
};

constexpr Seat F = Seat::First;
constexpr Seat S = Seat::Second;

std::vector<RuleScript> Scripts() {
    return {
        {"RIF, swapped",
         OpeningRule::Rif,
         10,
         {{OpeningAct::Place, F, PlaceAt(C)},
          {OpeningAct::Place, F, PlaceAt(At(6, 7))},
          {OpeningAct::Place, F, PlaceAt(At(5, 5))},
          {OpeningAct::Swap, S, SwapIf(true)},
          // the first now holds White and places 4; the second, Black, offers two
          {OpeningAct::Place, F, PlaceAt(At(9, 9))},
          {OpeningAct::Offer, S, OfferAt(At(3, 3))},
          {OpeningAct::Offer, S, OfferAt(At(10, 4))},
          {OpeningAct::Choose, F, ChooseAt(At(10, 4))}},
         S,
         {C, At(6, 7), At(5, 5), At(9, 9), At(10, 4)}},
        {"Soosorv-3, two swaps",
         OpeningRule::Soosorv,
         3,
         {{OpeningAct::Place, F, PlaceAt(C)},
          {OpeningAct::Place, F, PlaceAt(At(7, 8))},
          {OpeningAct::Place, F, PlaceAt(At(8, 9))},
          {OpeningAct::Swap, S, SwapIf(false)},
          {OpeningAct::Place, S, PlaceAt(At(6, 6))},
          {OpeningAct::DeclareOffers, S, {OpeningAct::DeclareOffers, {}, 3}},
          {OpeningAct::Swap, F, SwapIf(true)},
          {OpeningAct::Offer, S, OfferAt(At(2, 2))},
          {OpeningAct::Offer, S, OfferAt(At(12, 3))},
          {OpeningAct::Offer, S, OfferAt(At(9, 6))},
          {OpeningAct::Choose, F, ChooseAt(At(2, 2))}},
         S,
         {C, At(7, 8), At(8, 9), At(6, 6), At(2, 2)}},
        {"Taraguchi-10, one fifth stone in the 9 x 9 square",
         OpeningRule::Taraguchi,
         10,
         {{OpeningAct::Place, F, PlaceAt(C)},
          {OpeningAct::Swap, S, SwapIf(true)},
          {OpeningAct::Place, F, PlaceAt(At(8, 8))},  // the first is White now
          {OpeningAct::Swap, S, SwapIf(false)},
          {OpeningAct::Place, S, PlaceAt(At(5, 6))},
          {OpeningAct::Swap, F, SwapIf(false)},
          {OpeningAct::Place, F, PlaceAt(At(4, 10))},
          {OpeningAct::Swap, S, SwapIf(false)},
          {OpeningAct::FifthChoice, S, {OpeningAct::FifthChoice, {}, 0}},
          {OpeningAct::Place, S, PlaceAt(At(11, 3))},
          {OpeningAct::Swap, F, SwapIf(true)}},
         F,
         {C, At(8, 8), At(5, 6), At(4, 10), At(11, 3)}},
        {"Taraguchi-2, offers",
         OpeningRule::Taraguchi,
         2,
         {{OpeningAct::Place, F, PlaceAt(C)},
          {OpeningAct::Swap, S, SwapIf(false)},
          {OpeningAct::Place, S, PlaceAt(At(6, 6))},
          {OpeningAct::Swap, F, SwapIf(false)},
          {OpeningAct::Place, F, PlaceAt(At(9, 9))},
          {OpeningAct::Swap, S, SwapIf(false)},
          {OpeningAct::Place, S, PlaceAt(At(10, 4))},
          {OpeningAct::Swap, F, SwapIf(false)},
          {OpeningAct::FifthChoice, F, {OpeningAct::FifthChoice, {}, 1}},
          {OpeningAct::Offer, F, OfferAt(At(0, 0))},
          {OpeningAct::Offer, F, OfferAt(At(14, 1))},
          {OpeningAct::Choose, S, ChooseAt(At(0, 0))}},
         F,
         {C, At(6, 6), At(9, 9), At(10, 4), At(0, 0)}},
        {"Swap, kept",
         OpeningRule::Swap,
         10,
         {{OpeningAct::Place, F, PlaceAt(At(0, 0))},
          {OpeningAct::Place, F, PlaceAt(At(14, 14))},
          {OpeningAct::Place, F, PlaceAt(At(3, 12))},
          {OpeningAct::Swap, S, SwapIf(false)}},
         F,
         {At(0, 0), At(14, 14), At(3, 12)}},
        {"Swap2, Black taken",
         OpeningRule::Swap2,
         10,
         {{OpeningAct::Place, F, PlaceAt(C)},
          {OpeningAct::Place, F, PlaceAt(At(7, 8))},
          {OpeningAct::Place, F, PlaceAt(At(1, 1))},
          {OpeningAct::Swap2Choice, S, {OpeningAct::Swap2Choice, {}, 1}}},
         S,
         {C, At(7, 8), At(1, 1)}},
        {"Swap2, two more and the first swaps",
         OpeningRule::Swap2,
         10,
         {{OpeningAct::Place, F, PlaceAt(C)},
          {OpeningAct::Place, F, PlaceAt(At(7, 8))},
          {OpeningAct::Place, F, PlaceAt(At(1, 1))},
          {OpeningAct::Swap2Choice, S, {OpeningAct::Swap2Choice, {}, 2}},
          {OpeningAct::Place, S, PlaceAt(At(2, 2))},
          {OpeningAct::Place, S, PlaceAt(At(3, 3))},
          {OpeningAct::Swap, F, SwapIf(true)}},
         S,
         {C, At(7, 8), At(1, 1), At(2, 2), At(3, 3)}},
    };
}

TEST(Opening, EveryRulePlaysToItsEndWithTheRightPlayerAtEachStep) {
    for (const RuleScript& script : Scripts()) {
        SCOPED_TRACE(script.name);
        Opening opening(script.rule, script.offers);
        for (std::size_t i = 0; i < script.steps.size(); ++i) {
            SCOPED_TRACE(i);
            const Scripted& step = script.steps[i];
            ASSERT_EQ(opening.Step().act, step.act);
            EXPECT_EQ(opening.Step().seat, step.seat);
            ASSERT_EQ(opening.Give(step.answer), OpeningRefusal::None);
        }
        EXPECT_TRUE(opening.Done());
        EXPECT_EQ(opening.BlackSeat(), script.blackAtEnd);
        EXPECT_EQ(opening.Stones(), script.stonesAtEnd);
        EXPECT_TRUE(opening.OfferedPoints().empty());

        // Taking every answer back, one by one, walks the same steps backwards.
        for (std::size_t i = script.steps.size(); i-- > 0;) {
            ASSERT_TRUE(opening.TakeBack());
            EXPECT_EQ(opening.Step().act, script.steps[i].act);
            EXPECT_EQ(opening.Step().seat, script.steps[i].seat);
        }
        EXPECT_FALSE(opening.TakeBack());
        EXPECT_TRUE(opening.Stones().empty());
    }
}

TEST(Opening, StonesAndOffersAskTheirColourAndNumber) {
    Opening opening(OpeningRule::Rif);
    EXPECT_EQ(opening.Step().colour, Black);
    EXPECT_EQ(opening.Step().stoneNumber, 1);
    EXPECT_EQ(opening.Step().area, 1);
    opening.Place(C);
    EXPECT_EQ(opening.Step().colour, White);
    EXPECT_EQ(opening.Step().stoneNumber, 2);
    EXPECT_EQ(opening.Step().area, 3);
    opening.Place(At(6, 6));
    opening.Place(At(9, 9));
    EXPECT_EQ(opening.Step().act, OpeningAct::Swap);
    EXPECT_EQ(opening.Step().colour, White);  // the second holds White while deciding
    opening.Swap(false);
    opening.Place(At(2, 2));
    EXPECT_EQ(opening.Step().act, OpeningAct::Offer);
    EXPECT_EQ(opening.Step().colour, Black);
    EXPECT_EQ(opening.Step().stoneNumber, 5);
    EXPECT_EQ(opening.Step().offersWanted, 2);
}

TEST(Opening, PointsOutsideTheStepsSquareOrTakenAreRefused) {
    struct Case {
        const char* name;
        std::vector<Point> before;  // stones placed first
        Point point;
        OpeningRefusal refusal;
    };
    const std::vector<Case> cases = {
        {"the first stone off the centre", {}, At(7, 8), OpeningRefusal::OutsideArea},
        {"the first stone on the centre", {}, C, OpeningRefusal::None},
        {"the second stone outside the 3 x 3", {C}, At(5, 7), OpeningRefusal::OutsideArea},
        {"the second stone on the first", {C}, C, OpeningRefusal::Taken},
        {"the second stone at the 3 x 3's corner", {C}, At(8, 8), OpeningRefusal::None},
        {"the third stone at the 5 x 5's corner", {C, At(8, 8)}, At(5, 9), OpeningRefusal::None},
        {"the third stone outside the 5 x 5", {C, At(8, 8)}, At(4, 7), OpeningRefusal::OutsideArea},
        {"off the board", {C, At(8, 8)}, At(15, 7), OpeningRefusal::OffBoard},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Opening opening(OpeningRule::Rif);
        for (const Point p : c.before)
            ASSERT_EQ(opening.Place(p), OpeningRefusal::None);
        const std::size_t stones = opening.Stones().size();
        EXPECT_EQ(opening.Place(c.point), c.refusal);
        EXPECT_EQ(opening.Stones().size(), stones + (c.refusal == OpeningRefusal::None ? 1 : 0));
    }
}

TEST(Opening, AnOfferSymmetricToAnEarlierOneIsRefused) {
    // Four stones on the middle row: the board's flip top to bottom keeps them.
    Opening opening(OpeningRule::Rif);
    opening.Place(C);
    opening.Place(At(7, 8));
    opening.Place(At(7, 5));
    opening.Swap(false);
    opening.Place(At(7, 11));
    ASSERT_EQ(opening.Place(At(4, 4)), OpeningRefusal::None);
    EXPECT_EQ(opening.Place(At(10, 4)), OpeningRefusal::Symmetric);  // the mirror image
    EXPECT_EQ(opening.Place(At(4, 4)), OpeningRefusal::Taken);       // the same offer
    EXPECT_EQ(opening.Place(At(4, 10)), OpeningRefusal::None);       // left to right is no symmetry
    EXPECT_EQ(opening.Step().act, OpeningAct::Choose);
    EXPECT_EQ(opening.Choose(At(10, 4)), OpeningRefusal::NotAnOffer);
    EXPECT_EQ(opening.Choose(At(4, 10)), OpeningRefusal::None);
    EXPECT_TRUE(opening.Done());
}

TEST(Opening, SymmetryNeedsTheColoursToMatch) {
    Opening opening(OpeningRule::Swap);
    opening.Place(At(7, 6));  // black
    opening.Place(At(7, 8));  // white: the left-right flip swaps the colours, so it is no symmetry
    EXPECT_FALSE(opening.Symmetric(At(3, 3), At(3, 11)));
    EXPECT_TRUE(opening.Symmetric(At(3, 3), At(11, 3)));  // top to bottom keeps both
    EXPECT_TRUE(opening.Symmetric(At(3, 3), At(3, 3)));
}

TEST(Opening, AnswersTheStepDoesNotAskChangeNothing) {
    Opening opening(OpeningRule::Swap2);
    EXPECT_EQ(opening.Swap(true), OpeningRefusal::NotNow);
    EXPECT_EQ(opening.Choose(C), OpeningRefusal::NotNow);
    EXPECT_EQ(opening.Declare(3), OpeningRefusal::NotNow);
    EXPECT_EQ(opening.Fifth(FifthOption::Offer), OpeningRefusal::NotNow);
    EXPECT_TRUE(opening.Answers().empty());

    Opening soosorv(OpeningRule::Soosorv, 4);
    for (const Point p : {C, At(7, 8), At(8, 9)})
        soosorv.Place(p);
    soosorv.Swap(false);
    soosorv.Place(At(2, 2));
    ASSERT_EQ(soosorv.Step().act, OpeningAct::DeclareOffers);
    EXPECT_EQ(soosorv.Step().offersWanted, 4);
    EXPECT_EQ(soosorv.Declare(5), OpeningRefusal::NotNow);  // more than N
    EXPECT_EQ(soosorv.Declare(0), OpeningRefusal::NotNow);
    EXPECT_EQ(soosorv.Declare(4), OpeningRefusal::None);
}

TEST(Opening, NoneIsDoneAtOnce) {
    Opening opening;
    EXPECT_TRUE(opening.Done());
    EXPECT_EQ(opening.BlackSeat(), Seat::First);
}

TEST(OpeningRule, NamesReadBack) {
    for (const OpeningRule rule : {OpeningRule::None, OpeningRule::Rif, OpeningRule::Soosorv,
                                   OpeningRule::Taraguchi, OpeningRule::Swap, OpeningRule::Swap2}) {
        const auto read = ReadOpeningRuleName(OpeningRuleName(rule, 7));
        ASSERT_TRUE(read.has_value()) << OpeningRuleName(rule, 7);
        EXPECT_EQ(read->rule, rule);
    }
    EXPECT_EQ(OpeningRuleName(OpeningRule::Soosorv, 8), "Soos\u00f5rv-8");
    const auto plain = ReadOpeningRuleName("soosorv-8");
    ASSERT_TRUE(plain.has_value());
    EXPECT_EQ(plain->rule, OpeningRule::Soosorv);
    EXPECT_EQ(plain->offers, 8);
    EXPECT_EQ(ReadOpeningRuleName("TARAGUCHI")->offers, DefaultOpeningOffers);
    for (const char* bad : {"", "rif-2", "swap3", "soosorv-", "soosorv-0", "soosorv-21",
                            "taraguchi-x", "soosorv-100"})
        EXPECT_FALSE(ReadOpeningRuleName(bad).has_value()) << bad;
}

TEST(OpeningRule, RenjuOpeningsWhereBlackHasForbiddenPointsSwapsWhereNot) {
    for (const std::int16_t rule : {0, 1, 2, 3}) {
        const bool forbidden = rule == 1 || rule == 3;
        EXPECT_TRUE(OpeningRuleFits(OpeningRule::None, rule));
        EXPECT_EQ(OpeningRuleFits(OpeningRule::Rif, rule), forbidden);
        EXPECT_EQ(OpeningRuleFits(OpeningRule::Taraguchi, rule), forbidden);
        EXPECT_EQ(OpeningRuleFits(OpeningRule::Swap2, rule), !forbidden);
    }
}

}  // namespace
}  // namespace stonemark
