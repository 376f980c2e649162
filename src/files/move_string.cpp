#include "move_string.h"

#include <algorithm>

namespace stonemark {

namespace {

bool IsSeparator(char ch) {
    return ch == ' ' || ch == '\t' || ch == ',' || ch == '\r' || ch == '\n';
}

bool IsDigit(char ch) {
    return ch >= '0' && ch <= '9';
}

// A short printable copy of a bad part of the text, for the message.
std::string Quoted(std::string_view part) {
    std::string shown;
    for (char ch : part.substr(0, 12)) {
        const auto byte = static_cast<unsigned char>(ch);
        shown += byte >= 0x20 && byte < 0x7f ? ch : '?';
    }
    if (part.size() > 12) shown += "...";
    return "'" + shown + "'";
}

}  // namespace

std::string FormatMoveString(const std::vector<Point>& points, int boardSize) {
    std::string text;
    for (const Point& p : points) {
        text += static_cast<char>('a' + p.Y);
        text += std::to_string(boardSize - p.X);
    }
    return text;
}

std::string FormatMoveString(const GameState& s) {
    std::vector<Point> points;
    for (int i = 0; i <= s.MoveTop && i < MoveCapacity; ++i)
        points.push_back({s.Moves[i].X, s.Moves[i].Y});
    return FormatMoveString(points, BoardSizeOf(s));
}

MoveStringResult ParseMoveString(std::string_view text, int boardSize) {
    MoveStringResult result;
    auto fail = [&](std::string problem) {
        result.points.clear();
        result.problem = std::move(problem);
        return result;
    };
    if (text.size() > MaxMoveStringLength) {
        return fail("the move string is longer than " + std::to_string(MaxMoveStringLength) +
                    " characters");
    }
    std::vector<bool> taken(static_cast<std::size_t>(boardSize) * boardSize, false);
    std::size_t i = 0;
    while (i < text.size()) {
        if (IsSeparator(text[i])) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        const char letter = text[i];
        const int column = letter >= 'a' && letter <= 'z'   ? letter - 'a'
                           : letter >= 'A' && letter <= 'Z' ? letter - 'A'
                                                            : -1;
        ++i;
        int row = 0;
        std::size_t digits = 0;
        while (i < text.size() && IsDigit(text[i])) {
            if (digits < 3) row = row * 10 + (text[i] - '0');
            ++digits;
            ++i;
        }
        const std::string_view part = text.substr(start, i - start);
        if (column < 0 || digits == 0) {
            return fail("not a point at " + Quoted(text.substr(start)) +
                        ": a point is a column letter and a row number, as in h8");
        }
        if (column >= boardSize || digits > 2 || text[start + 1] == '0' || row < 1 ||
            row > boardSize) {
            const char last = static_cast<char>('a' + boardSize - 1);
            return fail(Quoted(part) + " is not a point from a1 to " + std::string(1, last) +
                        std::to_string(boardSize));
        }
        const Point p{static_cast<std::int16_t>(boardSize - row),
                      static_cast<std::int16_t>(column)};
        const std::size_t index = static_cast<std::size_t>(p.X) * boardSize + p.Y;
        if (taken[index]) return fail(Quoted(part) + " is played twice");
        if (result.points.size() >= static_cast<std::size_t>(MoveCapacity)) {
            return fail("more than " + std::to_string(MoveCapacity) + " moves");
        }
        taken[index] = true;
        result.points.push_back(p);
    }
    if (result.points.empty()) return fail("the move string holds no move");
    return result;
}

}  // namespace stonemark
