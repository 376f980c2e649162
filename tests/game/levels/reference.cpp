#include "game/levels/reference.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "game/rules/random.h"

namespace stonemark::reference {

namespace {

char Eval(Stone c) {
    return c == Black ? '1' : c == White ? '0' : ' ';
}
char Rule(Stone c) {
    return c == Black ? '1' : c == White ? '2' : '0';
}

bool Has(const std::string& text, const std::vector<std::string>& patterns) {
    for (const auto& p : patterns) {
        if (text.find(p) != std::string::npos) return true;
    }
    return false;
}

}  // namespace

std::int32_t ScoreLine(const std::string& text, Stone side, const PatternLists& lists) {
    const int column = (side + 1) / 2;
    std::string w = text;
    std::int32_t total = 0;
    for (int row = 0; lists[row][column].Text != "end"; ++row) {
        const PatternEntry& p = lists[row][column];
        for (auto g = w.find(p.Text); g != std::string::npos; g = w.find(p.Text)) {
            total += p.Score;
            w = w.substr(0, g + 1) + "2" + w.substr(g + p.Text.size() - 1);
        }
    }
    return total;
}

std::int32_t EvaluatePoint(const GameState& s, Stone side, int x, int y) {
    const int n = s.Settings.BoardSize;
    const char border = Eval(static_cast<Stone>(-side));
    std::string row(1, border), column(1, border), down(1, border), other(1, border);
    for (int j = 0; j < n; ++j)
        row += Eval(s.Board[x][j]);
    for (int i = 0; i < n; ++i)
        column += Eval(s.Board[i][y]);
    const int m = std::min(x, y);
    for (int k = 0; k < n - std::abs(x - y); ++k)
        down += Eval(s.Board[x - m + k][y - m + k]);
    const int si = std::min(x + y, n - 1), tj = std::max(0, x + y - (n - 1));
    for (int k = 0; k < n - std::abs(x + y - (n - 1)); ++k)
        other += Eval(s.Board[si - k][tj + k]);
    std::int32_t total = 0;
    for (std::string* t : {&row, &column, &down, &other}) {
        *t += border;
        total += ScoreLine(*t, side, s.Patterns);
    }
    return total;
}

std::string LineString(const GameState& s, int x, int y, int r, int d) {
    const int n = s.Settings.BoardSize;
    int from = 0, to = 0, dx = 0, dy = 0;
    switch (d) {
        case 0:
            from = -std::min(r, y);
            to = std::min(r, n - 1 - y);
            dy = 1;
            break;
        case 1:
            from = -std::min(r, x);
            to = std::min(r, n - 1 - x);
            dx = 1;
            break;
        case 2:
            from = -std::min({r, x, y});
            to = std::min({r, n - 1 - x, n - 1 - y});
            dx = 1;
            dy = 1;
            break;
        case 3:
            from = -std::min({r, x, n - 1 - y});
            to = std::min({r, n - 1 - x, y});
            dx = 1;
            dy = -1;
            break;
        default:
            return "";
    }
    std::string t;
    for (int k = from; k <= to; ++k)
        t += Rule(s.Board[x + k * dx][y + k * dy]);
    return t;
}

bool IsForbidden(const GameState& s, int x, int y) {
    if (s.Settings.Rule == 0) return false;
    const std::vector<std::string> threes = {"010110", "011010", "001110", "011100"};
    const std::vector<std::string> fours = {"11110", "01111", "11011", "11101", "10111"};
    const std::vector<std::string> split = {"11011", "11101", "10111"};
    int t = 0, f = 0;
    for (int d = 0; d < 4; ++d) {
        const std::string t5 = LineString(s, x, y, 5, d);
        if (t5.find("111111") != std::string::npos) return true;
        if (t5.find("11111") != std::string::npos) return false;
        const std::string t4 = LineString(s, x, y, 4, d);
        if (Has(t4, threes)) {
            ++t;
            if (Has(t4, split)) --t;
        }
        if (Has(t4, fours)) ++f;
        if (t > 1 || f > 1) return true;
    }
    return false;
}

bool FormsThreat(const GameState& s, int x, int y) {
    const std::vector<std::string> shapes = {
        "22022", "20222", "22202", "22220", "02222", "020220", "022020", "002220", "022200",
        "11011", "10111", "11101", "11110", "01111", "010110", "011010", "001110", "011100"};
    for (int d = 0; d < 4; ++d) {
        if (Has(LineString(s, x, y, 4, d), shapes)) return true;
    }
    return false;
}

SearchResult SearchMove(GameState& s, Random& rng) {
    const int n = s.Settings.BoardSize;
    SearchResult r;
    for (int x = 0; x < n; ++x) {
        for (int y = 0; y < n; ++y) {
            if (s.Board[x][y] != Empty) continue;
            if (s.SideToMove == Black && s.Settings.Rule > 0) {
                s.Board[x][y] = Black;
                if (IsForbidden(s, x, y)) {
                    s.Board[x][y] = Empty;
                    continue;
                }
            }
            s.Board[x][y] = Black;
            std::int32_t b = EvaluatePoint(s, Black, x, y);
            if (s.Settings.Rule > 0 && IsForbidden(s, x, y)) b = 0;
            s.Board[x][y] = White;
            const std::int32_t w = EvaluatePoint(s, White, x, y);
            const std::int32_t sum = b + w;
            const int draw = rng.Below(3);
            const Point at{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
            if (b > r.BestBlack.B || (b == r.BestBlack.B && w > r.BestBlack.W) ||
                (b == r.BestBlack.B && w == r.BestBlack.W && draw == 1)) {
                r.BestBlack = {at, b, w};
            }
            if (w > r.BestWhite.W || (w == r.BestWhite.W && b > r.BestWhite.B) ||
                (w == r.BestWhite.W && b == r.BestWhite.B && draw == 1)) {
                r.BestWhite = {at, b, w};
            }
            if (sum > r.BestSum || (sum == r.BestSum && draw == 1)) {
                r.BestSum = sum;
                r.BestSumAt = at;
            }
            s.Board[x][y] = Empty;
        }
    }
    float weight = s.Settings.LevelWeight;
    if (s.PcSide == White && s.PcLevel > 5 && s.MoveTop <= 30) weight = 0.9f;
    r.D = r.BestBlack.B;
    r.H = r.BestWhite.W;
    if (s.PcSide == Black) r.D = static_cast<std::int32_t>(std::nearbyint(double(weight) * r.D));
    if (s.PcSide == White) r.H = static_cast<std::int32_t>(std::nearbyint(double(weight) * r.H));
    if (s.PcSide == Black && r.D >= 50000) {
        r.D += 50000;
    } else if (s.PcSide == White && r.H >= 50000) {
        r.H += 50000;
    }
    if (s.PcSide == Black && r.D >= 5000 && r.H < 50000) {
        r.D += 5000;
    } else if (s.PcSide == White && r.H >= 5000 && r.D < 50000) {
        r.H += 5000;
    }
    if (r.D > r.H) {
        r.Chosen = r.BestBlack.At;
        r.ChosenScore = r.D;
    } else {
        r.Chosen = r.BestWhite.At;
        r.ChosenScore = r.H;
    }
    if (1.2 * r.ChosenScore < r.BestSum) {
        r.Chosen = r.BestSumAt;
        r.ChosenScore = r.BestSum;
    }
    return r;
}

}  // namespace stonemark::reference
