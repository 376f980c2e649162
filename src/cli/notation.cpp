#include "notation.h"

#include <cctype>

namespace stonemark {

std::string PointName(Point p, int boardSize) {
    std::string name(1, static_cast<char>('A' + p.Y));
    name += std::to_string(boardSize - p.X);
    return name;
}

std::optional<Point> ParsePointName(std::string_view text, int boardSize) {
    if (text.size() < 2 || text.size() > 3) return std::nullopt;
    const int column = text[0] - 'A';
    if (column < 0 || column >= boardSize) return std::nullopt;
    int row = 0;
    for (char ch : text.substr(1)) {
        if (!std::isdigit(static_cast<unsigned char>(ch))) return std::nullopt;
        row = row * 10 + (ch - '0');
    }
    if (text[1] == '0' || row < 1 || row > boardSize) return std::nullopt;
    return Point{static_cast<std::int16_t>(boardSize - row), static_cast<std::int16_t>(column)};
}

}  // namespace stonemark
