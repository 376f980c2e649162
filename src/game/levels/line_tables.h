// What the computer's search needs to know about every empty point, kept line by line and
// brought up to date from one search to the next.
//
// A point's score for a side is the sum over its four lines of the line's score with a stone
// of that side tried there; whether a black stone there is forbidden follows from what that
// stone makes on each of the four lines.  Both depend only on the line's content.  So for
// every line the tables keep its content (its key), and for each of its empty cells the line's
// score with a trial stone of either colour and the forbidden-move class of a black one.  The
// search then reads eight scores and four classes a point instead of scoring lines.
//
// The tables never trust that they are current: Sync compares the board they describe with
// the game's board and recomputes the lines through every cell that differs, whatever put or
// took the stone there (a move, an undo, a hint, a loaded file, a new game).  A new compile of
// the pattern lists (another level), another board size or a change to or from the exact-five
// rule rebuilds everything.
#pragma once

#include <array>
#include <cstdint>

#include "game/rules/bit_text.h"
#include "game/rules/forbidden_class.h"
#include "game/rules/types.h"

namespace stonemark {

struct GameState;

class LineTables {
  public:
    // Brings the tables up to date with s.Board, s.Scorer and whether the rule is exact five.
    void Sync(const GameState& s);

    // Forgets everything: the next Sync rebuilds all lines.
    void Clear() { built_ = false; }

    // For an empty point, after Sync: the score of a stone of `side` there, as EvaluatePoint
    // gives it with that stone on the board.
    std::int32_t Score(Stone side, int x, int y) const {
        const auto& where = slots_[x][y];
        const auto& scores = side == Black ? black_ : white_;
        return scores[where[0]] + scores[where[1]] + scores[where[2]] + scores[where[3]];
    }

    // For an empty point, after Sync: whether a black stone there is an overline, a double
    // three or a double four (the rule itself is the caller's to check).
    bool Forbidden(int x, int y) const {
        const auto& where = slots_[x][y];
        return ForbiddenByClasses(
            {classes_[where[0]], classes_[where[1]], classes_[where[2]], classes_[where[3]]});
    }

  private:
    static constexpr int LinesPerDirection = 2 * MaxBoardSize - 1;
    static constexpr int LineCount = 4 * LinesPerDirection;
    static constexpr int Cells = LineCount * MaxBoardSize;  // a line's cells at a fixed stride

    void Rebuild(const GameState& s);
    void LayOut(int n);  // slots_ and runs_ for a board of n lines
    void Recompute(const GameState& s, int line);

    bool built_ = false;
    bool laidOut_ = false;
    bool exact_ = false;  // the scores are the exact-five rule's (exact_five.h)
    int n_ = 0;
    std::uint64_t scorerId_ = 0;
    BoardGrid board_{};  // the board the tables describe
    // Per point and direction: where the point's cell of that line sits in the arrays below.
    std::array<std::array<std::array<std::uint16_t, 4>, MaxBoardSize>, MaxBoardSize> slots_{};
    // Per line: its content, and its first point and step on the board.
    std::array<BitText, LineCount> keys_{};
    struct Run {
        std::int8_t x0 = 0, y0 = 0, dx = 0, dy = 0, length = 0;
    };
    std::array<Run, LineCount> runs_{};
    std::array<std::int32_t, Cells> black_{};
    std::array<std::int32_t, Cells> white_{};
    std::array<std::uint8_t, Cells> classes_{};
};

}  // namespace stonemark
