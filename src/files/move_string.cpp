#include "move_string.h"

#include <algorithm>

#include "game/rules/renju.h"

namespace stonemark {

namespace {

bool IsSeparator(char ch) {
    return ch == ' ' || ch == '\t' || ch == ',' || ch == '\r' || ch == '\n';
}

bool IsDigit(char ch) {
    return ch >= '0' && ch <= '9';
}

// The length of the UTF-8 character that starts `text`, or 0 when it starts with none (a
// stray byte, a cut or overlong form, a surrogate, a code point past U+10FFFF).
std::size_t Utf8Length(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    char32_t code = 0;
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
        code = lead & 0x1f;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        code = lead & 0x0f;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        code = lead & 0x07;
    } else {
        return 0;
    }
    if (text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xc0) != 0x80) return 0;
        code = (code << 6) | (byte(i) & 0x3f);
    }
    const char32_t smallest = length == 3 ? 0x800 : 0x10000;
    if (length > 2 && code < smallest) return 0;
    if ((code >= 0xd800 && code <= 0xdfff) || code > 0x10ffff) return 0;
    return length;
}

// A short copy of a bad part of the text, for the message: as typed, letters outside ASCII
// included, with a control character or a byte that is no character shown as '?'.  Cut after
// twelve characters.
std::string Quoted(std::string_view part) {
    constexpr int kLongest = 12;
    std::string shown;
    std::size_t at = 0;
    for (int characters = 0; at < part.size() && characters < kLongest; ++characters) {
        const auto byte = static_cast<unsigned char>(part[at]);
        if (byte < 0x80) {
            shown += byte >= 0x20 && byte < 0x7f ? part[at] : '?';
            ++at;
        } else if (const std::size_t length = Utf8Length(part.substr(at))) {
            const std::string_view character = part.substr(at, length);
            // The C1 controls (U+0080 to U+009F) are no more printable than the C0 ones.
            shown += length == 2 && byte == 0xc2 && static_cast<unsigned char>(character[1]) < 0xa0
                         ? std::string_view("?")
                         : character;
            at += length;
        } else {
            shown += '?';
            ++at;
        }
    }
    if (at < part.size()) shown += "...";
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

std::string ForbiddenMoveProblem(const std::vector<Point>& points, std::size_t index, int boardSize,
                                 std::int16_t rule) {
    return "move " + std::to_string(index + 1) + ", '" +
           FormatMoveString({points.at(index)}, boardSize) +
           "', is forbidden for Black under the " + (rule == RenjuRule ? "renju" : "advanced") +
           " rule";
}

std::string AfterFiveProblem(const std::vector<Point>& points, std::size_t index, int boardSize) {
    std::string problem = "'";
    problem += FormatMoveString({points.at(index)}, boardSize);
    problem += "' is played after the five that ended the game";
    return problem;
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
