// Move strings: a whole game as the points of its moves run together, as players paste them
// into forums and web boards: "h8i9g9" is H8, I9 and G9, Black first and then alternating.
// A point is its column letter (a to o from the left, either case when read) and its row
// number (1 at the bottom).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/levels/state.h"

namespace stonemark {

// The longest move string read: every point of the largest board, three characters each.
inline constexpr std::size_t MaxMoveStringLength = 3 * MaxBoardSize * MaxBoardSize;

// The moves of s.Moves[0 .. MoveTop], lower case, with nothing between them.
std::string FormatMoveString(const GameState& s);
std::string FormatMoveString(const std::vector<Point>& points, int boardSize);

struct MoveStringResult {
    std::vector<Point> points;  // in playing order; Black plays the even indexes
    std::string problem;        // empty when the text was read whole
};

// Reads a move string.  Spaces, tabs, commas and line ends between points are allowed.  Fails,
// naming the first bad part, on anything else, a point off the board, a point given twice, an
// empty text and more moves than a game holds.
MoveStringResult ParseMoveString(std::string_view text, int boardSize);

// What is said of the move `points[index]` when the rule in force (the advanced rule, 1, or the
// renju rule, 3) forbids it to Black: "move 9, 'g8', is forbidden for Black under the advanced
// rule".
std::string ForbiddenMoveProblem(const std::vector<Point>& points, std::size_t index, int boardSize,
                                 std::int16_t rule);
// What is said of the move `points[index]` when a five had ended the game before it:
// "'g9' is played after the five that ended the game".
std::string AfterFiveProblem(const std::vector<Point>& points, std::size_t index, int boardSize);

}  // namespace stonemark
