#include "game/players/opening_player.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>

#include "game/players/master_board.h"
#include "game/rules/random.h"

// How the computer answers each step of an opening rule.
//
// The master judges a position by a short search whose budget is the player's move budget
// shared over the positions the decision looks at, so that one decision costs about one move;
// positions compared with each other are all searched two plies, past their share where they
// need it, so that their scores compare (a limit on the budget may not make one position
// shallower than the rest).  A decision stopped (its time up, or no longer wanted) goes by the
// positions judged so far and judges no more.  Each decision starts from an empty table, so that
// with a node budget it is the same on every run and whatever was searched before.
//   Place    where the other player may swap after the stone (the first three stones of RIF,
//            Soosorv, Swap and Swap2, every stone of Taraguchi), a stone drawn by the randomness
//            among those that leave a position the master's settled judgement (a fixed depth,
//            the same for a position and its mirror images whatever the budget) finds within
//            OpeningEvenMargin of even, or the nearest to even when none is.  The first three
//            together, as Swap2's three are chosen: the second beside the first, straight or
//            diagonal, the third within two lines of the first.  Otherwise (White's fourth
//            stone, Swap2's two more) its best stone.
//   Swap     the colour that stands better (the side to move's score, or under Soosorv the
//            fifth stone Black will be left with, below); Swap2's choices as JudgeSwap2 says.
//   Fifth stones  every empty point within two lines of the stones, one of each set of points
//            the board's symmetries make the same, the best dozen by the master's ordering,
//            each judged with White to move: Black's score for it.  Black offers them best
//            first: White takes the offer worst for Black, so Black's player, who keeps Black
//            whichever is taken, makes that worst one as good for Black as it can be.  White
//            chooses the offer worst for Black.  With N offers Black is left
//            with about the N-th best fifth stone: White declares the N that leaves that
//            nearest to even (Black's player may swap next), and Taraguchi's Black offers N
//            stones when the N-th best is not worse for Black than even, else places one.
//
// The levels have no judgement of a whole position; they go by the pattern scores their own
// search plays by (a stone's score over its four lines, for its colour):
//   Place    among the allowed points next to a stone (near the stones when the step allows
//            the whole board), the one where the stone's score for its own colour plus the
//            other colour's score there (what it makes and what it takes away) is highest, or,
//            where the other player may swap after it, lowest: a quiet stone.  The first stone
//            goes on the centre.
//   Swap     the colour whose best point (its highest score on an empty point near the stones)
//            scores more; Black when equal.  Swap2: take Black or stay White the same way, and
//            place two more when the two are equal.
//   Declare  the most offers allowed: the widest choice for White.
//   Fifth    Taraguchi's fifth: always one stone in the central 9 x 9 square.
//   Offer    the allowed point near the stones where a black stone scores most: the stone the
//            level would play.
//   Choose   the offer where a black stone scores least.
// Ties go to `rng`.

namespace stonemark {

namespace {

// How many fifth stones the master judges.
constexpr std::size_t kFifthCandidates = 12;

Stone NextColour(const std::vector<Point>& stones) {
    return stones.size() % 2 == 0 ? Black : White;
}

int Distance(Point a, Point b) {
    return std::max(std::abs(a.X - b.X), std::abs(a.Y - b.Y));
}

bool Near(Point p, const std::vector<Point>& stones, int reach) {
    return std::any_of(stones.begin(), stones.end(),
                       [&](Point s) { return Distance(p, s) <= reach; });
}

bool Taken(Point p, const std::vector<Point>& stones) {
    return std::find(stones.begin(), stones.end(), p) != stones.end();
}

bool OnBoard(Point p, int size) {
    return p.X >= 0 && p.Y >= 0 && p.X < size && p.Y < size;
}

Point Centre(int size) {
    const auto c = static_cast<std::int16_t>(size / 2);
    return {c, c};
}

BoardGrid GridOf(const std::vector<Point>& stones) {
    BoardGrid grid{};
    for (std::size_t i = 0; i < stones.size(); ++i)
        grid[stones[i].X][stones[i].Y] = i % 2 == 0 ? Black : White;
    return grid;
}

// Whether the other player may swap after the stone the step places.
bool SwapFollows(const Opening& opening) {
    const std::size_t placed = opening.Stones().size();
    switch (opening.Rule()) {
        case OpeningRule::Rif:
        case OpeningRule::Soosorv:
        case OpeningRule::Swap:
        case OpeningRule::Swap2:
            return placed < 3;
        case OpeningRule::Taraguchi:
            return true;
        case OpeningRule::None:
            break;
    }
    return false;
}

// The points the step would take, near the stones: within `reach` lines of a stone (of the
// centre on an empty board); all it takes when none is that near.
std::vector<Point> Allowed(const Opening& opening, int reach) {
    const int size = opening.BoardSize();
    std::vector<Point> near;
    std::vector<Point> all;
    const std::vector<Point> around =
        opening.Stones().empty() ? std::vector<Point>{Centre(size)} : opening.Stones();
    for (std::int16_t x = 0; x < size; ++x) {
        for (std::int16_t y = 0; y < size; ++y) {
            const Point p{x, y};
            if (opening.Check(p) != OpeningRefusal::None) continue;
            all.push_back(p);
            if (Near(p, around, reach)) near.push_back(p);
        }
    }
    return near.empty() ? all : near;
}

// One of each set of points that a symmetry keeping the stones makes the same.
std::vector<Point> Distinct(const Opening& opening, const std::vector<Point>& points) {
    std::vector<Point> kept;
    for (const Point p : points) {
        if (std::none_of(kept.begin(), kept.end(),
                         [&](Point q) { return opening.Symmetric(q, p); }))
            kept.push_back(p);
    }
    return kept;
}

// The point of the highest (or lowest) value; ties to `rng`.
template <typename Value>
Point Pick(const std::vector<Point>& points, Value value, bool highest, Random& rng) {
    std::vector<Point> best;
    std::int64_t bestValue = 0;
    for (const Point p : points) {
        const std::int64_t v = value(p);
        if (!best.empty() && (highest ? v < bestValue : v > bestValue)) continue;
        if (best.empty() || v != bestValue) best.clear();
        bestValue = v;
        best.push_back(p);
    }
    if (best.empty()) return {};
    return best[static_cast<std::size_t>(rng.Below(static_cast<int>(best.size())))];
}

// ---- The levels' rule of thumb ----

struct LevelView {
    ComputerPlayer& player;
    const Opening& opening;
    std::int16_t rule;
    BoardGrid grid = GridOf(opening.Stones());

    std::int32_t Score(Point p, Stone side) const {
        return player.PatternScore(grid, opening.BoardSize(), rule, p, side);
    }
    // The colour's highest score on an empty point near the stones.
    std::int32_t Best(Stone side) const {
        std::int32_t best = 0;
        const int size = opening.BoardSize();
        for (std::int16_t x = 0; x < size; ++x) {
            for (std::int16_t y = 0; y < size; ++y) {
                const Point p{x, y};
                if (grid[x][y] != Empty || !Near(p, opening.Stones(), 2)) continue;
                best = std::max(best, Score(p, side));
            }
        }
        return best;
    }
};

OpeningAnswer LevelAnswer(ComputerPlayer& player, const Opening& opening, std::int16_t rule,
                          Random& rng) {
    const OpeningStep& step = opening.Step();
    const LevelView view{player, opening, rule};
    switch (step.act) {
        case OpeningAct::Place: {
            const Point centre = Centre(opening.BoardSize());
            if (opening.Stones().empty() && opening.Check(centre) == OpeningRefusal::None)
                return {OpeningAct::Place, centre, 0};
            const bool quiet = SwapFollows(opening);
            const std::vector<Point> points = Allowed(opening, quiet ? 1 : 2);
            const Point p = Pick(
                points,
                [&](Point q) {
                    return std::int64_t{view.Score(q, step.colour)} +
                           view.Score(q, Opposite(step.colour));
                },
                !quiet, rng);
            return {OpeningAct::Place, p, 0};
        }
        case OpeningAct::Swap: {
            const Stone wanted = view.Best(Black) >= view.Best(White) ? Black : White;
            return {OpeningAct::Swap, {}, wanted != opening.ColourOf(step.seat) ? 1 : 0};
        }
        case OpeningAct::Swap2Choice: {
            const std::int32_t black = view.Best(Black);
            const std::int32_t white = view.Best(White);
            const Swap2Option option = black > white   ? Swap2Option::TakeBlack
                                       : white > black ? Swap2Option::StayWhite
                                                       : Swap2Option::PlaceTwo;
            return {OpeningAct::Swap2Choice, {}, static_cast<int>(option)};
        }
        case OpeningAct::DeclareOffers:
            return {OpeningAct::DeclareOffers, {}, std::max(step.offersWanted, 1)};
        case OpeningAct::FifthChoice:
            return {OpeningAct::FifthChoice, {}, static_cast<int>(FifthOption::PlaceOne)};
        case OpeningAct::Offer: {
            const Point p = Pick(
                Allowed(opening, 2), [&](Point q) { return view.Score(q, Black); }, true, rng);
            return {OpeningAct::Offer, p, 0};
        }
        case OpeningAct::Choose: {
            const Point p = Pick(
                opening.OfferedPoints(), [&](Point q) { return view.Score(q, Black); }, false, rng);
            return {OpeningAct::Choose, p, 0};
        }
        case OpeningAct::Done:
            break;
    }
    return {};
}

// ---- The master ----

// Positions judged to be compared: each searched OpeningCompareDepth plies, whatever the
// budget, since a position searched one ply less is judged differently, not just worse (an odd
// depth favours the side that moved last).  Each has its share of the budget first; one that
// did not finish the depth in it is searched again to that depth with the whole budget.  When
// even that search stops short (the time is up, or the caller has stopped the decision), the
// positions after it are not judged (found false): the decision goes by those judged so far,
// of which there is always one.
std::vector<MasterResult> JudgeTogether(const OpeningJudge& judge,
                                        const std::vector<std::vector<Point>>& positions) {
    const int parts = static_cast<int>(std::max<std::size_t>(positions.size(), 1));
    const auto deepEnough = [](const MasterResult& result) {
        return !result.found || result.depth >= OpeningCompareDepth || IsWinScore(result.score) ||
               IsLossScore(result.score);
    };
    std::vector<MasterResult> results(positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i) {
        results[i] = judge(positions[i], parts, OpeningCompareDepth);
        if (deepEnough(results[i])) continue;
        MasterResult again = judge(positions[i], 0, OpeningCompareDepth);
        const bool stopped = !deepEnough(again);
        if (again.found && again.depth >= results[i].depth) results[i] = std::move(again);
        if (stopped) break;
    }
    return results;
}

struct ScoredPoint {
    Point point;
    int score = 0;
};

// Black's score for each fifth stone worth judging, best for Black first.  At an Offer step
// only the points the step takes.
std::vector<ScoredPoint> FifthScores(const Opening& opening, std::int16_t rule,
                                     const OpeningJudge& judge) {
    const int size = opening.BoardSize();
    const std::vector<Point>& stones = opening.Stones();
    std::vector<Point> points;
    for (std::int16_t x = 0; x < size; ++x) {
        for (std::int16_t y = 0; y < size; ++y) {
            const Point p{x, y};
            if (Taken(p, stones) || !Near(p, stones, 2)) continue;
            if (opening.Step().act == OpeningAct::Offer && opening.Check(p) != OpeningRefusal::None)
                continue;
            points.push_back(p);
        }
    }
    if (points.empty() && opening.Step().act == OpeningAct::Offer) points = Allowed(opening, 2);
    points = Distinct(opening, points);
    // The master's own ordering of the points for the side to move and for the other.
    const ThreatBoard board = OpeningBoard(stones, size, rule);
    const auto order = [&](Point p) {
        const int index = board.IndexOf(p.X, p.Y);
        return board.ScoreAt(index, Black) + board.ScoreAt(index, White);
    };
    std::stable_sort(points.begin(), points.end(),
                     [&](Point a, Point b) { return order(a) > order(b); });
    if (points.size() > kFifthCandidates) points.resize(kFifthCandidates);

    std::vector<std::vector<Point>> positions;
    for (const Point p : points) {
        positions.push_back(stones);
        positions.back().push_back(p);
    }
    const std::vector<MasterResult> judged = JudgeTogether(judge, positions);
    std::vector<ScoredPoint> scored;
    for (std::size_t i = 0; i < points.size(); ++i)
        if (judged[i].found) scored.push_back({points[i], -judged[i].score});
    std::stable_sort(scored.begin(), scored.end(),
                     [](const ScoredPoint& a, const ScoredPoint& b) { return a.score > b.score; });
    return scored;
}

// What Black is left with when it offers `offers` fifth stones: the `offers`-th best.
int LeftWith(const std::vector<ScoredPoint>& scores, int offers) {
    if (scores.empty()) return 0;
    const auto i =
        std::min<std::size_t>(static_cast<std::size_t>(std::max(offers, 1)) - 1, scores.size() - 1);
    return scores[i].score;
}

bool Before(Point a, Point b) {
    return a.X != b.X ? a.X < b.X : a.Y < b.Y;
}

// The position's least mirror image under the board's symmetries (each colour's stones in
// order), laid Black first and alternating as OpeningBoard lays stones.
std::vector<Point> LeastImage(const std::vector<Point>& stones, int size) {
    std::vector<Point> least;
    for (int symmetry = 0; symmetry < BoardSymmetryCount; ++symmetry) {
        std::array<std::vector<Point>, 2> colours;
        for (std::size_t i = 0; i < stones.size(); ++i)
            colours[i % 2].push_back(BoardSymmetry(stones[i], symmetry, size));
        for (std::vector<Point>& colour : colours)
            std::sort(colour.begin(), colour.end(), Before);
        std::vector<Point> image;
        for (std::size_t i = 0; i < stones.size(); ++i)
            image.push_back(colours[i % 2][i / 2]);
        if (least.empty() || std::lexicographical_compare(image.begin(), image.end(), least.begin(),
                                                          least.end(), Before))
            least = std::move(image);
    }
    return least;
}

// One of `positions` (those the step may leave), drawn among the near-even ones.  Positions the
// same up to the board's symmetries are judged once, in the order they first come, until a
// judgement is stopped (it still counts); `rng` draws one of those judged within
// OpeningEvenMargin of even, or the nearest to even is taken when none is, and then draws one of
// its positions.  Empty when there are none.
std::vector<Point> NearEven(const std::vector<std::vector<Point>>& positions, int size,
                            const SettledJudge& settled, Random& rng) {
    std::vector<std::vector<Point>> images;
    std::vector<std::vector<std::size_t>> members;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        std::vector<Point> image = LeastImage(positions[i], size);
        const auto it = std::find(images.begin(), images.end(), image);
        if (it == images.end()) {
            images.push_back(std::move(image));
            members.push_back({i});
        } else {
            members[static_cast<std::size_t>(it - images.begin())].push_back(i);
        }
    }
    std::vector<std::size_t> even;
    std::optional<std::size_t> nearest;
    int nearestOff = 0;
    for (std::size_t g = 0; g < images.size(); ++g) {
        const SettledScore judged = settled(positions[members[g].front()]);
        const int off = std::abs(judged.score);
        if (off <= OpeningEvenMargin) even.push_back(g);
        if (!nearest || off < nearestOff) {
            nearest = g;
            nearestOff = off;
        }
        if (!judged.finished) break;
    }
    if (!nearest) return {};
    const auto draw = [&rng](std::size_t n) {
        return static_cast<std::size_t>(rng.Below(static_cast<int>(n)));
    };
    const std::size_t group = even.empty() ? *nearest : even[draw(even.size())];
    const std::vector<std::size_t>& in = members[group];
    return positions[in[draw(in.size())]];
}

// The stone for the step: where a swap may follow, one that leaves the position near to even;
// otherwise the best for its colour.
Point MasterStone(const Opening& opening, std::int16_t rule, const OpeningJudge& judge,
                  const SettledJudge& settled, Random& rng) {
    const std::vector<Point>& stones = opening.Stones();
    const int size = opening.BoardSize();
    const auto allowed = [&](Point p) { return opening.Check(p) == OpeningRefusal::None; };
    if (!SwapFollows(opening)) {
        const MasterResult best = judge(stones, 1, OpeningJudgeDepth);
        if (best.found && allowed(best.move)) return best.move;
        // The search's stone is outside the step's square: the best by the board's ordering.
        const ThreatBoard board = OpeningBoard(stones, size, rule);
        const Stone colour = NextColour(stones);
        return Pick(
            Allowed(opening, 2),
            [&](Point p) { return board.ScoreAt(board.IndexOf(p.X, p.Y), colour); }, true, rng);
    }
    if (stones.empty() && allowed(Centre(size))) return Centre(size);
    if (opening.Rule() != OpeningRule::Taraguchi && !stones.empty() && stones.size() < 3) {
        // The first three stones together, as Swap2's are chosen.
        const int thirdArea =
            opening.Rule() == OpeningRule::Rif || opening.Rule() == OpeningRule::Soosorv ? 5 : 0;
        const std::vector<Point> three =
            OpeningThree(stones, size, settled, allowed, thirdArea, rng);
        if (three.size() > stones.size() && allowed(three[stones.size()]))
            return three[stones.size()];
    }
    std::vector<std::vector<Point>> positions;
    for (const Point p : Allowed(opening, 2)) {
        positions.push_back(stones);
        positions.back().push_back(p);
    }
    const std::vector<Point> chosen = NearEven(positions, size, settled, rng);
    return chosen.empty() ? Point{} : chosen.back();
}

OpeningAnswer MasterAnswer(ComputerPlayer& player, const Opening& opening, std::int16_t rule,
                           Random& rng, std::uint64_t seed) {
    const OpeningStep& step = opening.Step();
    const std::vector<Point>& stones = opening.Stones();
    const int size = opening.BoardSize();
    const OpeningJudge judge = JudgeWith(player, size, rule, seed);
    const SettledJudge settled = SettledJudgeWith(player, size, rule);
    // Each decision starts from an empty table, so that it is the same whatever was searched
    // before it.
    player.NewGame();
    switch (step.act) {
        case OpeningAct::Place:
            return {OpeningAct::Place, MasterStone(opening, rule, judge, settled, rng), 0};
        case OpeningAct::Swap: {
            Stone wanted = Black;
            if (opening.Rule() == OpeningRule::Swap2) {
                const Swap2Decision decision = JudgeSwap2(stones, size, judge, settled, rng);
                wanted = decision.kind == Swap2Decision::Kind::TakeBlack ? Black : White;
            } else if (opening.Rule() == OpeningRule::Soosorv && stones.size() == 4) {
                // Black will be left with the declared number's worst offer.
                int offers = 1;
                for (const OpeningAnswer& answer : opening.Answers())
                    if (answer.act == OpeningAct::DeclareOffers) offers = answer.choice;
                wanted = LeftWith(FifthScores(opening, rule, judge), offers) >= 0 ? Black : White;
            } else {
                const MasterResult result = judge(stones, 1, OpeningJudgeDepth);
                const int forBlack = NextColour(stones) == Black ? result.score : -result.score;
                wanted = forBlack >= 0 ? Black : White;
            }
            return {OpeningAct::Swap, {}, wanted != opening.ColourOf(step.seat) ? 1 : 0};
        }
        case OpeningAct::Swap2Choice: {
            const Swap2Decision decision = JudgeSwap2(stones, size, judge, settled, rng);
            const Swap2Option option =
                decision.kind == Swap2Decision::Kind::TakeBlack  ? Swap2Option::TakeBlack
                : decision.kind == Swap2Decision::Kind::PlaceTwo ? Swap2Option::PlaceTwo
                                                                 : Swap2Option::StayWhite;
            return {OpeningAct::Swap2Choice, {}, static_cast<int>(option)};
        }
        case OpeningAct::DeclareOffers: {
            const std::vector<ScoredPoint> scores = FifthScores(opening, rule, judge);
            int declared = 1;
            for (int n = 1; n <= step.offersWanted; ++n) {
                if (std::abs(LeftWith(scores, n)) < std::abs(LeftWith(scores, declared)))
                    declared = n;
            }
            return {OpeningAct::DeclareOffers, {}, declared};
        }
        case OpeningAct::FifthChoice: {
            const int left = LeftWith(FifthScores(opening, rule, judge), step.offersWanted);
            const FifthOption option = left >= 0 ? FifthOption::Offer : FifthOption::PlaceOne;
            return {OpeningAct::FifthChoice, {}, static_cast<int>(option)};
        }
        case OpeningAct::Offer: {
            for (const ScoredPoint& scored : FifthScores(opening, rule, judge))
                if (opening.Check(scored.point) == OpeningRefusal::None)
                    return {OpeningAct::Offer, scored.point, 0};
            const std::vector<Point> any = Allowed(opening, 2);
            return {OpeningAct::Offer, any.empty() ? Point{} : any.front(), 0};
        }
        case OpeningAct::Choose: {
            // The offer worst for Black.
            const std::vector<Point>& offered = opening.OfferedPoints();
            std::vector<std::vector<Point>> positions;
            for (const Point p : offered) {
                positions.push_back(stones);
                positions.back().push_back(p);
            }
            const std::vector<MasterResult> judged = JudgeTogether(judge, positions);
            std::optional<Point> best;
            int bestScore = 0;
            for (std::size_t i = 0; i < offered.size(); ++i) {
                if (!judged[i].found) continue;
                const int forBlack = -judged[i].score;
                if (!best || forBlack < bestScore) {
                    best = offered[i];
                    bestScore = forBlack;
                }
            }
            if (!best && !offered.empty()) best = offered.front();
            return {OpeningAct::Choose, best.value_or(Point{}), 0};
        }
        case OpeningAct::Done:
            break;
    }
    return {};
}

}  // namespace

OpeningAnswer ComputerOpeningAnswer(ComputerPlayer& player, const Opening& opening,
                                    std::int16_t rule, Random& rng, std::uint64_t seed) {
    if (player.IsMaster()) return MasterAnswer(player, opening, rule, rng, seed);
    return LevelAnswer(player, opening, rule, rng);
}

ThreatBoard OpeningBoard(const std::vector<Point>& stones, int size, std::int16_t rule) {
    ThreatBoard board(size, FiveRuleOf(rule));
    for (std::size_t i = 0; i < stones.size(); ++i)
        board.Put(board.IndexOf(stones[i].X, stones[i].Y), i % 2 == 0 ? Black : White);
    board.SetToMove(NextColour(stones));
    return board;
}

OpeningJudge JudgeWith(ComputerPlayer& player, int size, std::int16_t rule, std::uint64_t seed) {
    return [&player, size, rule, seed](const std::vector<Point>& stones, int parts, int maxDepth) {
        ThreatBoard board = OpeningBoard(stones, size, rule);
        return player.Judge(board, parts, seed, maxDepth);
    };
}

SettledJudge SettledJudgeWith(ComputerPlayer& player, int size, std::int16_t rule) {
    return [&player, size, rule](const std::vector<Point>& stones) {
        const ThreatBoard board = OpeningBoard(LeastImage(stones, size), size, rule);
        const MasterResult result = player.SettledJudgement(board, OpeningJudgeDepth);
        const bool finished = !result.found || result.depth >= OpeningJudgeDepth ||
                              IsWinScore(result.score) || IsLossScore(result.score);
        return SettledScore{result.score, finished};
    };
}

std::vector<Point> OpeningThree(const std::vector<Point>& fixed, int size,
                                const SettledJudge& settled,
                                const std::function<bool(Point)>& allowed, int thirdArea,
                                Random& rng) {
    const Point first = fixed[0];
    const Point centre = Centre(size);
    const int reach = (thirdArea - 1) / 2;
    const auto fits = [&](Point p, const std::vector<Point>& taken) {
        if (!OnBoard(p, size) || Taken(p, taken)) return false;
        if (taken.size() == fixed.size() && !allowed(p)) return false;
        return thirdArea <= 0 || Distance(p, centre) <= reach;
    };
    std::vector<Point> seconds;
    if (fixed.size() >= 2) {
        seconds.push_back(fixed[1]);
    } else {
        for (std::int16_t dx = -1; dx <= 1; ++dx) {
            for (std::int16_t dy = -1; dy <= 1; ++dy) {
                const Point s{static_cast<std::int16_t>(first.X + dx),
                              static_cast<std::int16_t>(first.Y + dy)};
                if (fits(s, {first})) seconds.push_back(s);
            }
        }
    }
    std::vector<std::vector<Point>> shapes;
    for (const Point second : seconds) {
        for (std::int16_t dx = -2; dx <= 2; ++dx) {
            for (std::int16_t dy = -2; dy <= 2; ++dy) {
                const Point third{static_cast<std::int16_t>(first.X + dx),
                                  static_cast<std::int16_t>(first.Y + dy)};
                if (fits(third, {first, second})) shapes.push_back({first, second, third});
            }
        }
    }
    return NearEven(shapes, size, settled, rng);
}

Swap2Decision JudgeSwap2(const std::vector<Point>& stones, int size, const OpeningJudge& judge,
                         const SettledJudge& settled, Random& rng) {
    using Kind = Swap2Decision::Kind;
    if (stones.empty()) {
        const auto any = [](Point) { return true; };
        return {Kind::Stones, OpeningThree({Centre(size)}, size, settled, any, 0, rng)};
    }
    const MasterResult white = judge(stones, 1, OpeningJudgeDepth);
    if (!white.found || white.score < -Swap2Margin) return {Kind::TakeBlack, {}};
    if (stones.size() >= 5 || white.score > Swap2Margin) return {Kind::StayWhite, {white.move}};
    // Even: White's best stone and Black's best answer to it, and the opponent chooses.
    std::vector<Point> four = stones;
    four.push_back(white.move);
    const MasterResult black = judge(four, 1, OpeningJudgeDepth);
    if (!black.found) return {Kind::StayWhite, {white.move}};
    return {Kind::PlaceTwo, {white.move, black.move}};
}

}  // namespace stonemark
