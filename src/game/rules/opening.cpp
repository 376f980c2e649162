#include "game/rules/opening.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>

#include "game/rules/renju.h"

namespace stonemark {

bool OpeningRuleFits(OpeningRule opening, std::int16_t rule) {
    switch (opening) {
        case OpeningRule::None:
            return true;
        case OpeningRule::Rif:
        case OpeningRule::Soosorv:
        case OpeningRule::Taraguchi:
            return HasForbiddenPoints(rule);
        case OpeningRule::Swap:
        case OpeningRule::Swap2:
            return !HasForbiddenPoints(rule);
    }
    return false;
}

std::string OpeningRuleName(OpeningRule opening, int offers) {
    switch (opening) {
        case OpeningRule::None:
            return "None";
        case OpeningRule::Rif:
            return "RIF";
        case OpeningRule::Soosorv:
            return "Soos\u00f5rv-" + std::to_string(offers);
        case OpeningRule::Taraguchi:
            return "Taraguchi-" + std::to_string(offers);
        case OpeningRule::Swap:
            return "Swap";
        case OpeningRule::Swap2:
            return "Swap2";
    }
    return "None";
}

std::optional<NamedOpeningRule> ReadOpeningRuleName(std::string_view name) {
    std::string plain;
    for (std::size_t i = 0; i < name.size(); ++i) {
        // The o with a tilde, in UTF-8, reads as a plain o.
        if (name.substr(i, 2) == "\u00f5" || name.substr(i, 2) == "\u00d5") {
            plain += 'o';
            ++i;
            continue;
        }
        plain += static_cast<char>(std::tolower(static_cast<unsigned char>(name[i])));
    }
    NamedOpeningRule named;
    std::string word = plain;
    const std::size_t dash = plain.find('-');
    if (dash != std::string::npos) {
        word = plain.substr(0, dash);
        const std::string digits = plain.substr(dash + 1);
        if (digits.empty() || digits.size() > 2 ||
            !std::all_of(digits.begin(), digits.end(),
                         [](unsigned char c) { return std::isdigit(c) != 0; }))
            return std::nullopt;
        named.offers = std::stoi(digits);
        if (named.offers < 1 || named.offers > MaxOpeningOffers) return std::nullopt;
    }
    const bool counted = word == "soosorv" || word == "taraguchi";
    if (dash != std::string::npos && !counted) return std::nullopt;
    if (word == "none")
        named.rule = OpeningRule::None;
    else if (word == "rif")
        named.rule = OpeningRule::Rif;
    else if (word == "soosorv")
        named.rule = OpeningRule::Soosorv;
    else if (word == "taraguchi")
        named.rule = OpeningRule::Taraguchi;
    else if (word == "swap")
        named.rule = OpeningRule::Swap;
    else if (word == "swap2")
        named.rule = OpeningRule::Swap2;
    else
        return std::nullopt;
    return named;
}

std::string RefusalText(OpeningRefusal refusal, const OpeningStep& step) {
    switch (refusal) {
        case OpeningRefusal::None:
            return "";
        case OpeningRefusal::NotNow:
            return "That is not what this step of the opening asks.";
        case OpeningRefusal::OffBoard:
            return "That point is off the board.";
        case OpeningRefusal::Taken:
            return step.act == OpeningAct::Offer ? "A stone or an offer is already there."
                                                 : "A stone is already there.";
        case OpeningRefusal::OutsideArea: {
            const std::string what = step.act == OpeningAct::Offer
                                         ? "An offer"
                                         : "Stone " + std::to_string(step.stoneNumber);
            if (step.area == 1) return what + " goes on the centre of the board.";
            const std::string side = std::to_string(step.area);
            return what + " goes in the central " + side + " x " + side + " square.";
        }
        case OpeningRefusal::Symmetric:
            return "That offer is symmetric to one already made: both lead to the same game.";
        case OpeningRefusal::NotAnOffer:
            return "Choose one of the offered fifth stones.";
    }
    return "";
}

Opening::Opening(OpeningRule rule, int offers, int boardSize)
    : rule_(rule), offers_(std::clamp(offers, 1, MaxOpeningOffers)), size_(boardSize) {
    Start();
}

void Opening::Plan(std::initializer_list<Planned> steps) {
    plan_.insert(plan_.begin() + static_cast<std::ptrdiff_t>(next_), steps);
}

void Opening::Start() {
    plan_.clear();
    next_ = 0;
    blackSeat_ = Seat::First;
    lastPlacer_ = Seat::First;
    offersWanted_ = 0;
    stones_.clear();
    offered_.clear();
    answers_.clear();
    constexpr auto Place = OpeningAct::Place;
    constexpr auto Swap = OpeningAct::Swap;
    switch (rule_) {
        case OpeningRule::None:
            break;
        case OpeningRule::Rif:
            offersWanted_ = 2;
            Plan({{Place, Who::First, 1},
                  {Place, Who::First, 3},
                  {Place, Who::First, 5},
                  {Swap, Who::Second},
                  {Place, Who::WhitePlayer, 0},
                  {OpeningAct::Offer, Who::BlackPlayer},
                  {OpeningAct::Choose, Who::WhitePlayer}});
            break;
        case OpeningRule::Soosorv:
            Plan({{Place, Who::First, 1},
                  {Place, Who::First, 3},
                  {Place, Who::First, 5},
                  {Swap, Who::Second},
                  {Place, Who::WhitePlayer, 0},
                  {OpeningAct::DeclareOffers, Who::WhitePlayer},
                  {Swap, Who::NotLastPlacer},
                  {OpeningAct::Offer, Who::BlackPlayer},
                  {OpeningAct::Choose, Who::WhitePlayer}});
            break;
        case OpeningRule::Taraguchi:
            Plan({{Place, Who::First, 1},
                  {Swap, Who::NotLastPlacer},
                  {Place, Who::WhitePlayer, 3},
                  {Swap, Who::NotLastPlacer},
                  {Place, Who::BlackPlayer, 5},
                  {Swap, Who::NotLastPlacer},
                  {Place, Who::WhitePlayer, 7},
                  {Swap, Who::NotLastPlacer},
                  {OpeningAct::FifthChoice, Who::BlackPlayer}});
            break;
        case OpeningRule::Swap:
            Plan({{Place, Who::First},
                  {Place, Who::First},
                  {Place, Who::First},
                  {Swap, Who::Second}});
            break;
        case OpeningRule::Swap2:
            Plan({{Place, Who::First},
                  {Place, Who::First},
                  {Place, Who::First},
                  {OpeningAct::Swap2Choice, Who::Second}});
            break;
    }
    NextStep();
}

Seat Opening::SeatOf(Who who) const {
    switch (who) {
        case Who::First:
            return Seat::First;
        case Who::Second:
            return Seat::Second;
        case Who::BlackPlayer:
            return blackSeat_;
        case Who::WhitePlayer:
            return OtherSeat(blackSeat_);
        case Who::NotLastPlacer:
            return OtherSeat(lastPlacer_);
    }
    return Seat::First;
}

void Opening::NextStep() {
    step_ = OpeningStep{};
    if (next_ >= plan_.size()) return;
    const Planned& planned = plan_[next_];
    step_.act = planned.act;
    step_.seat = SeatOf(planned.who);
    step_.area = planned.area;
    step_.colour = ColourOf(step_.seat);
    switch (planned.act) {
        case OpeningAct::Place:
            step_.stoneNumber = static_cast<int>(stones_.size()) + 1;
            step_.colour = stones_.size() % 2 == 0 ? Black : White;
            break;
        case OpeningAct::Offer:
            step_.stoneNumber = static_cast<int>(stones_.size()) + 1;
            step_.colour = Black;
            step_.offersWanted = offersWanted_;
            break;
        case OpeningAct::DeclareOffers:
        case OpeningAct::FifthChoice:
            step_.offersWanted = offers_;
            break;
        case OpeningAct::Choose:
            step_.offersWanted = static_cast<int>(offered_.size());
            break;
        default:
            break;
    }
}

Stone Opening::StoneAt(Point p) const {
    for (std::size_t i = 0; i < stones_.size(); ++i)
        if (stones_[i] == p) return i % 2 == 0 ? Black : White;
    return Empty;
}

bool Opening::InArea(Point p, int area) const {
    if (p.X < 0 || p.Y < 0 || p.X >= size_ || p.Y >= size_) return false;
    if (area <= 0) return true;
    const int centre = size_ / 2;
    const int reach = (area - 1) / 2;
    return std::abs(p.X - centre) <= reach && std::abs(p.Y - centre) <= reach;
}

Point BoardSymmetry(Point p, int symmetry, int size) {
    const int n = size - 1;
    int x = p.X;
    int y = p.Y;
    if (symmetry & 1) x = n - x;
    if (symmetry & 2) y = n - y;
    if (symmetry & 4) std::swap(x, y);
    return {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
}

bool Opening::Symmetric(Point a, Point b) const {
    for (int symmetry = 0; symmetry < BoardSymmetryCount; ++symmetry) {
        if (BoardSymmetry(a, symmetry, size_) != b) continue;
        bool keeps = true;
        for (std::size_t i = 0; i < stones_.size() && keeps; ++i)
            keeps =
                StoneAt(BoardSymmetry(stones_[i], symmetry, size_)) == (i % 2 == 0 ? Black : White);
        if (keeps) return true;
    }
    return false;
}

OpeningRefusal Opening::Check(Point p) const {
    if (step_.act == OpeningAct::Choose) {
        return std::find(offered_.begin(), offered_.end(), p) != offered_.end()
                   ? OpeningRefusal::None
                   : OpeningRefusal::NotAnOffer;
    }
    if (step_.act != OpeningAct::Place && step_.act != OpeningAct::Offer)
        return OpeningRefusal::NotNow;
    if (!InArea(p, 0)) return OpeningRefusal::OffBoard;
    if (StoneAt(p) != Empty || std::find(offered_.begin(), offered_.end(), p) != offered_.end())
        return OpeningRefusal::Taken;
    if (!InArea(p, step_.area)) return OpeningRefusal::OutsideArea;
    if (step_.act == OpeningAct::Offer) {
        for (const Point offer : offered_)
            if (Symmetric(offer, p)) return OpeningRefusal::Symmetric;
    }
    return OpeningRefusal::None;
}

OpeningRefusal Opening::Place(Point p) {
    const OpeningRefusal refusal = Check(p);
    if (refusal != OpeningRefusal::None || step_.act == OpeningAct::Choose) {
        return refusal != OpeningRefusal::None ? refusal : OpeningRefusal::NotNow;
    }
    answers_.push_back({step_.act, p, 0});
    if (step_.act == OpeningAct::Offer) {
        offered_.push_back(p);
        if (static_cast<int>(offered_.size()) >= offersWanted_) ++next_;
    } else {
        stones_.push_back(p);
        lastPlacer_ = step_.seat;
        ++next_;
    }
    NextStep();
    return OpeningRefusal::None;
}

OpeningRefusal Opening::Choose(Point p) {
    if (step_.act != OpeningAct::Choose) return OpeningRefusal::NotNow;
    const OpeningRefusal refusal = Check(p);
    if (refusal != OpeningRefusal::None) return refusal;
    answers_.push_back({OpeningAct::Choose, p, 0});
    stones_.push_back(p);
    offered_.clear();
    ++next_;
    NextStep();
    return OpeningRefusal::None;
}

OpeningRefusal Opening::Swap(bool swap) {
    if (step_.act != OpeningAct::Swap) return OpeningRefusal::NotNow;
    answers_.push_back({OpeningAct::Swap, {}, swap ? 1 : 0});
    if (swap) blackSeat_ = OtherSeat(blackSeat_);
    ++next_;
    NextStep();
    return OpeningRefusal::None;
}

OpeningRefusal Opening::Swap2(Swap2Option option) {
    if (step_.act != OpeningAct::Swap2Choice) return OpeningRefusal::NotNow;
    answers_.push_back({OpeningAct::Swap2Choice, {}, static_cast<int>(option)});
    ++next_;
    if (option == Swap2Option::TakeBlack) blackSeat_ = OtherSeat(blackSeat_);
    if (option == Swap2Option::PlaceTwo)
        Plan({{OpeningAct::Place, Who::Second},
              {OpeningAct::Place, Who::Second},
              {OpeningAct::Swap, Who::First}});
    NextStep();
    return OpeningRefusal::None;
}

OpeningRefusal Opening::Fifth(FifthOption option) {
    if (step_.act != OpeningAct::FifthChoice) return OpeningRefusal::NotNow;
    answers_.push_back({OpeningAct::FifthChoice, {}, static_cast<int>(option)});
    ++next_;
    if (option == FifthOption::PlaceOne) {
        Plan({{OpeningAct::Place, Who::BlackPlayer, 9}, {OpeningAct::Swap, Who::NotLastPlacer}});
    } else {
        offersWanted_ = offers_;
        Plan({{OpeningAct::Offer, Who::BlackPlayer}, {OpeningAct::Choose, Who::WhitePlayer}});
    }
    NextStep();
    return OpeningRefusal::None;
}

OpeningRefusal Opening::Declare(int offers) {
    if (step_.act != OpeningAct::DeclareOffers) return OpeningRefusal::NotNow;
    if (offers < 1 || offers > offers_) return OpeningRefusal::NotNow;
    answers_.push_back({OpeningAct::DeclareOffers, {}, offers});
    offersWanted_ = offers;
    ++next_;
    NextStep();
    return OpeningRefusal::None;
}

OpeningRefusal Opening::Give(const OpeningAnswer& answer) {
    if (answer.act != step_.act) return OpeningRefusal::NotNow;
    switch (answer.act) {
        case OpeningAct::Place:
        case OpeningAct::Offer:
            return Place(answer.point);
        case OpeningAct::Choose:
            return Choose(answer.point);
        case OpeningAct::Swap:
            return Swap(answer.choice != 0);
        case OpeningAct::Swap2Choice:
            if (answer.choice < 0 || answer.choice > 2) return OpeningRefusal::NotNow;
            return Swap2(static_cast<Swap2Option>(answer.choice));
        case OpeningAct::FifthChoice:
            if (answer.choice < 0 || answer.choice > 1) return OpeningRefusal::NotNow;
            return Fifth(static_cast<FifthOption>(answer.choice));
        case OpeningAct::DeclareOffers:
            return Declare(answer.choice);
        case OpeningAct::Done:
            break;
    }
    return OpeningRefusal::NotNow;
}

bool Opening::TakeBack() {
    if (answers_.empty()) return false;
    std::vector<OpeningAnswer> kept = answers_;
    kept.pop_back();
    Start();
    for (const OpeningAnswer& answer : kept)
        Give(answer);
    return true;
}

}  // namespace stonemark
