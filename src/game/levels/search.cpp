#include "game/levels/search.h"

#include <cmath>

#include "game/levels/line_tables.h"
#include "game/levels/state.h"
#include "game/rules/random.h"
#include "game/rules/renju.h"
#include "game/rules/rules.h"

namespace stonemark {

namespace {

std::int32_t Weighted(float weight, std::int32_t score) {
    // Rounded to nearest, halves to even (the default floating-point rounding).
    return static_cast<std::int32_t>(std::nearbyint(static_cast<double>(weight) * score));
}

}  // namespace

float SearchWeight(const GameState& s) {
    if (s.PcSide == White && s.PcLevel > 5 && s.MoveTop <= 30) return OpeningWeight;
    return s.Settings.LevelWeight;
}

SearchResult SearchMove(const GameState& s, Random& rng) {
    const int n = BoardSizeOf(s);
    const bool advanced = s.Settings.Rule == 1;
    const bool renju = s.Settings.Rule == RenjuRule;
    // Every point's scores and forbidden test, from the lines as they stand; the board
    // itself never holds a trial stone.
    s.SearchTables.Sync(s);
    const LineTables& tables = s.SearchTables;
    SearchResult r;

    for (int x = 0; x < n; ++x) {
        for (int y = 0; y < n; ++y) {
            if (s.Board[x][y] != Empty) continue;

            const bool forbidden = (advanced && tables.Forbidden(x, y)) ||
                                   (renju && IsForbiddenMove(JudgeRenjuAt(s, x, y)));
            if (forbidden && s.SideToMove == Black) continue;  // not a candidate at all
            const std::int32_t b = forbidden ? 0 : tables.Score(Black, x, y);
            const std::int32_t w = tables.Score(White, x, y);

            const std::int32_t sum = b + w;
            const bool tieTaken = rng.Below(3) == 1;
            const Point at{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};

            Candidate& bb = r.BestBlack;
            if (b > bb.B || (b == bb.B && w > bb.W) || (b == bb.B && w == bb.W && tieTaken)) {
                bb = {at, b, w};
            }
            Candidate& bw = r.BestWhite;
            if (w > bw.W || (w == bw.W && b > bw.B) || (w == bw.W && b == bw.B && tieTaken)) {
                bw = {at, b, w};
            }
            if (sum > r.BestSum || (sum == r.BestSum && tieTaken)) {
                r.BestSum = sum;
                r.BestSumAt = at;
            }
        }
    }

    // Weight the computer's own best, then the bonuses for making five or an open four.
    r.D = r.BestBlack.B;
    r.H = r.BestWhite.W;
    const float weight = SearchWeight(s);
    if (s.PcSide == Black) r.D = Weighted(weight, r.D);
    if (s.PcSide == White) r.H = Weighted(weight, r.H);

    if (s.PcSide == Black && r.D >= 50000) {
        r.D += FiveBonus;
    } else if (s.PcSide == White && r.H >= 50000) {
        r.H += FiveBonus;
    }
    if (s.PcSide == Black && r.D >= 5000 && r.H < 50000) {
        r.D += OpenFourBonus;
    } else if (s.PcSide == White && r.H >= 5000 && r.D < 50000) {
        r.H += OpenFourBonus;
    }

    // Play where the stronger side scores best, unless a point good for both is far better.
    if (r.D > r.H) {
        r.Chosen = r.BestBlack.At;
        r.ChosenScore = r.D;
    } else {
        r.Chosen = r.BestWhite.At;
        r.ChosenScore = r.H;
    }
    if (SumFactor * r.ChosenScore < r.BestSum) {
        r.Chosen = r.BestSumAt;
        r.ChosenScore = r.BestSum;
    }
    return r;
}

bool AcceptsDraw(const SearchResult& result, Stone pcSide, int moveTop) {
    const std::int32_t own = pcSide == Black ? result.D : result.H;
    const std::int32_t other = pcSide == Black ? result.H : result.D;
    return (other - own > 100 && moveTop < 10) || other >= 10000 ||
           (other >= 1000 && own < 10000) || (other >= 200 && own < 1000) ||
           (moveTop > 80 && own < 100);
}

std::optional<Point> EmptyBoardOpening(const GameState& s) {
    const int n = BoardSizeOf(s);
    for (int x = 0; x < n; ++x) {
        for (int y = 0; y < n; ++y) {
            if (s.Board[x][y] != Empty) return std::nullopt;
        }
    }
    const auto c = static_cast<std::int16_t>(n / 2);
    return Point{c, c};
}

std::optional<Point> RandomEmptyPoint(const GameState& s, Random& rng) {
    const int n = BoardSizeOf(s);
    bool anyEmpty = false;
    for (int x = 0; x < n && !anyEmpty; ++x) {
        for (int y = 0; y < n && !anyEmpty; ++y)
            anyEmpty = s.Board[x][y] == Empty;
    }
    if (!anyEmpty) return std::nullopt;
    for (;;) {
        const int x = static_cast<int>(rng.Unit() * n);
        const int y = static_cast<int>(rng.Unit() * n);
        if (x < n && y < n && s.Board[x][y] == Empty) {
            return Point{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
        }
    }
}

bool ChooseHint(GameState& s, Random& rng) {
    Point hint = SearchMove(s, rng).Chosen;
    if (s.Board[hint.X][hint.Y] != Empty) {
        const auto fallback = RandomEmptyPoint(s, rng);
        if (!fallback) return false;
        hint = *fallback;
    }
    s.HintX = hint.X;
    s.HintY = hint.Y;
    return true;
}

}  // namespace stonemark
