// The opening rules: how the first stones of a game are placed before play goes on as usual.
//
// An opening rule balances Black's advantage of the first move.  The two players are seats:
// the first is the one who begins (Black for now), the second the other; a swap trades the
// colours between the seats, never the stones.  Stones are numbered as they are placed, 1 the
// first black stone, and take the colour of their number (odd black, even white).  "Area k" is
// the board's central k x k square (area 1 the centre point).
//
// For rules with forbidden points:
//   RIF          the first places stones 1 to 3 (1 at the centre, 2 in area 3, 3 in area 5); the
//                second may swap; White places 4 anywhere; Black offers two fifth stones, not
//                symmetric; White chooses one of them as stone 5 and plays 6.
//   Soosorv-N    as RIF up to the swap; White places 4 anywhere and declares how many fifth
//                stones Black offers (1 to N); Black's player may swap; Black offers that many;
//                White chooses one and plays 6.
//   Taraguchi-N  stone 1 at the centre, 2 in area 3, 3 in area 5, 4 in area 7, each by the
//                colour's player, and after each the other player may swap; for stone 5 Black
//                either places one stone in area 9 (after which the other may swap) or offers N
//                fifth stones anywhere, not symmetric, of which White chooses one and plays 6.
// For the free rules:
//   Swap         the first places stones 1 to 3 anywhere; the second chooses a colour.
//   Swap2        the first places stones 1 to 3 anywhere; the second stays White, takes Black,
//                or places stones 4 and 5 and leaves the choice of colour to the first.
//
// Two offers are symmetric when a symmetry of the board that maps the stones on it onto
// themselves (colours kept) maps one offer onto the other: they lead to the same game.
//
// `Opening` follows one opening step by step; whoever plays a step (a person in the window, a
// computer player) asks it what the step is and gives it the answer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/rules/types.h"

namespace stonemark {

enum class OpeningRule : std::int16_t {
    None = 0,  // Black begins anywhere and the game is played from the first stone
    Rif = 1,
    Soosorv = 2,
    Taraguchi = 3,
    Swap = 4,
    Swap2 = 5,
};
inline constexpr int OpeningRuleCount = 6;
inline constexpr int DefaultOpeningOffers = 10;
inline constexpr int MaxOpeningOffers = 20;

// Whether an opening rule is played under a rule (five.h's numbers): the renju openings where
// Black has forbidden points (the advanced and the renju rule), Swap and Swap2 where not.  None
// fits every rule.
bool OpeningRuleFits(OpeningRule opening, std::int16_t rule);
// The rule's name as players write it: "RIF", "Soosorv-10", "Taraguchi-10", "Swap", "Swap2",
// "None"; `offers` is N for the two rules that have one.
std::string OpeningRuleName(OpeningRule opening, int offers = DefaultOpeningOffers);
// Reads such a name back, without regard to case or to an accent on the o: "rif", "swap2",
// "soosorv" or "soosorv-8" (offers 10 when none is written), "taraguchi-10", "none".
struct NamedOpeningRule {
    OpeningRule rule = OpeningRule::None;
    int offers = DefaultOpeningOffers;
};
std::optional<NamedOpeningRule> ReadOpeningRuleName(std::string_view name);

// Where the board's symmetry number `symmetry` (0 to BoardSymmetryCount - 1, 0 the identity:
// mirrors and the swap of the two axes) takes `p`, on a square board of `size` lines.
inline constexpr int BoardSymmetryCount = 8;
Point BoardSymmetry(Point p, int symmetry, int size);

enum class Seat : std::uint8_t { First = 0, Second = 1 };
inline constexpr Seat OtherSeat(Seat seat) {
    return seat == Seat::First ? Seat::Second : Seat::First;
}

// What the step asks.
enum class OpeningAct : std::uint8_t {
    Place,          // one stone of `colour` in `area`
    Swap,           // whether to take the other colour
    Swap2Choice,    // Swap2's three stones: stay White, take Black, or place two more
    DeclareOffers,  // how many fifth stones Black is to offer, 1 to `offersWanted`
    FifthChoice,    // Taraguchi's fifth stone: one in area 9, or `offersWanted` offers
    Offer,          // one fifth stone offered, `offersWanted` in all
    Choose,         // one of the offers becomes stone 5
    Done,           // the opening is over: the game goes on from its stones
};

enum class Swap2Option : std::uint8_t { StayWhite, TakeBlack, PlaceTwo };
enum class FifthOption : std::uint8_t { PlaceOne, Offer };

struct OpeningStep {
    OpeningAct act = OpeningAct::Done;
    Seat seat = Seat::First;  // who answers it
    Stone colour = Black;     // Place and Offer: the stone's; otherwise the colour of `seat`
    int area = 0;             // Place and Offer: the side of the central square; 0 anywhere
    int offersWanted = 0;     // DeclareOffers: the most; FifthChoice and Offer: how many
    int stoneNumber = 0;      // Place and Offer: the number the stone gets
};

// Why a point was refused.
enum class OpeningRefusal : std::uint8_t {
    None,
    NotNow,       // the step does not ask for a point
    OffBoard,     // outside the board
    Taken,        // a stone, or an offer, is there
    OutsideArea,  // outside the central square the step allows
    Symmetric,    // an offer symmetric to one already made
    NotAnOffer,   // Choose: not one of the offers
};
// A sentence for the player: "Stone 2 goes in the central 3 x 3 square." and the like.
std::string RefusalText(OpeningRefusal refusal, const OpeningStep& step);

// One answer given to a step, as kept to take it back or to write it down.
struct OpeningAnswer {
    OpeningAct act = OpeningAct::Done;
    Point point{};   // Place, Offer, Choose
    int choice = 0;  // Swap: 1 swapped; Swap2Choice, FifthChoice: the option; DeclareOffers: N
    friend bool operator==(const OpeningAnswer&, const OpeningAnswer&) = default;
};

class Opening {
  public:
    // `offers` is N for Soosorv and Taraguchi (1 to MaxOpeningOffers); `boardSize` the lines
    // played on.  Under None the opening is done at once.
    explicit Opening(OpeningRule rule = OpeningRule::None, int offers = DefaultOpeningOffers,
                     int boardSize = 15);

    OpeningRule Rule() const { return rule_; }
    int Offers() const { return offers_; }
    int BoardSize() const { return size_; }
    const OpeningStep& Step() const { return step_; }
    bool Done() const { return step_.act == OpeningAct::Done; }

    // The seat that holds Black now.
    Seat BlackSeat() const { return blackSeat_; }
    Stone ColourOf(Seat seat) const { return seat == blackSeat_ ? Black : White; }
    // The stones on the board, in order: the first is Black's, then they alternate.
    const std::vector<Point>& Stones() const { return stones_; }
    // The fifth stones offered so far (Offer and Choose steps).
    const std::vector<Point>& OfferedPoints() const { return offered_; }
    // Every answer given so far, in order.
    const std::vector<OpeningAnswer>& Answers() const { return answers_; }

    // Whether `p` may take the stone or the offer the step asks for (Place, Offer), or may be
    // chosen (Choose).
    OpeningRefusal Check(Point p) const;
    // The answers.  Each returns the refusal, None when taken; an answer the step does not ask
    // for is refused with NotNow and changes nothing.
    OpeningRefusal Place(Point p);  // Place and Offer
    OpeningRefusal Choose(Point p);
    OpeningRefusal Swap(bool swap);
    OpeningRefusal Swap2(Swap2Option option);
    OpeningRefusal Fifth(FifthOption option);
    OpeningRefusal Declare(int offers);
    // Any answer, as Answers() holds it.
    OpeningRefusal Give(const OpeningAnswer& answer);
    // Takes the last answer back; false when there is none.
    bool TakeBack();

    // Whether the point is inside the central square of side `area` (0: anywhere on the board).
    bool InArea(Point p, int area) const;
    // Whether two points are the same under a symmetry of the board that keeps its stones.
    bool Symmetric(Point a, Point b) const;

  private:
    // What the rule asks next; the seat is worked out when the step comes.
    enum class Who : std::uint8_t { First, Second, BlackPlayer, WhitePlayer, NotLastPlacer };
    struct Planned {
        OpeningAct act;
        Who who;
        int area = 0;
    };

    void Start();
    void Plan(std::initializer_list<Planned> steps);
    void NextStep();
    Seat SeatOf(Who who) const;
    Stone StoneAt(Point p) const;

    OpeningRule rule_;
    int offers_;
    int size_;
    std::vector<Planned> plan_;
    std::size_t next_ = 0;  // the plan's next step
    OpeningStep step_;
    Seat blackSeat_ = Seat::First;
    Seat lastPlacer_ = Seat::First;
    int offersWanted_ = 0;  // the number of offers Black makes in this game
    std::vector<Point> stones_;
    std::vector<Point> offered_;
    std::vector<OpeningAnswer> answers_;
};

}  // namespace stonemark
