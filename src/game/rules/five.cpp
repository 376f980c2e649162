#include "game/rules/five.h"

namespace stonemark {

namespace {

bool SameColourAt(const RuleBoard& b, int x, int y, Stone side) {
    const int n = b.Size;
    return x >= 0 && y >= 0 && x < n && y < n && b.At(x, y) == side;
}

// Sums the window of five starting at (x, y) with step (dx, dy); returns the five on +5 or -5.
std::optional<FiveInRow> Window(const RuleBoard& b, int x, int y, int dx, int dy, int direction) {
    std::int16_t sum = 0;
    FiveInRow five;
    for (int k = 0; k < 5; ++k) {
        five.Points[k] = {static_cast<std::int16_t>(x + k * dx),
                          static_cast<std::int16_t>(y + k * dy)};
        sum = static_cast<std::int16_t>(sum + b.At(x + k * dx, y + k * dy));
    }
    if (sum == 5) {
        five.Winner = Black;
    } else if (sum == -5) {
        five.Winner = White;
    } else {
        return std::nullopt;
    }
    // Under the exact-five rule a window inside a longer run is no five; under the renju rule
    // only Black's.
    const bool exact = b.Rule == 2 || (b.Rule == 3 && five.Winner == Black);
    if (exact && (SameColourAt(b, x - dx, y - dy, five.Winner) ||
                  SameColourAt(b, x + 5 * dx, y + 5 * dy, five.Winner))) {
        return std::nullopt;
    }
    five.Direction = direction;
    return five;
}

}  // namespace

std::optional<FiveInRow> FindFive(const RuleBoard& b, int x, int y) {
    const int n = b.Size;
    for (int j = 0; j <= n - 5; ++j) {
        if (auto five = Window(b, x, j, 0, 1, 0)) return five;
    }
    for (int i = 0; i <= n - 5; ++i) {
        if (auto five = Window(b, i, y, 1, 0, 1)) return five;
    }
    for (int i = 0; i <= n - 5; ++i) {
        for (int j = 0; j <= n - 5; ++j) {
            if (auto five = Window(b, i, j, 1, 1, 2)) return five;
        }
    }
    for (int i = 0; i <= n - 5; ++i) {
        for (int j = 4; j <= n - 1; ++j) {
            if (auto five = Window(b, i, j, 1, -1, 3)) return five;
        }
    }
    return std::nullopt;
}

}  // namespace stonemark
