// The master's board: stones, and for every empty point what a stone of either colour would
// make there, kept up to date move by move.
//
// Points are indexes into a grid with a margin of off-board cells, so that walking five cells
// from any point never leaves the grid.  Placing or taking back a stone changes the keys of
// the points on its four lines within five cells (line_shapes.h), and only their shapes,
// summaries and forbidden tests are looked up again.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <vector>

#include "game/master/line_shapes.h"
#include "game/rules/types.h"

namespace stonemark {

// Which fives win, and which points Black may not play.
enum class FiveRule : std::uint8_t {
    Free,          // five or more in a row, either colour
    Renju,         // Black exactly five and the advanced rule's forbidden moves; White five or more
    Exact,         // exactly five, either colour; an overline is nothing
    International  // Black exactly five and the international rule's forbidden moves (renju.h);
                   // White five or more
};

// What a stone on an empty point makes over its four lines, for one colour, strongest first.
enum class Threat : std::uint8_t {
    None,
    Three,        // a three that is not open (its best line)
    OpenThree,    // one open three
    Four,         // one four and nothing open
    DoubleThree,  // two open threes or more
    FourThree,    // a four and an open three
    OpenFour,     // an open four or two fours: wins unless the opponent makes five first
    Five
};

// The four line shapes of a point, in any order, as one number below ComboCount: the
// evaluation's vocabulary of points (evaluation.h).  A point forbidden to Black is
// ForbiddenCombo for Black.
inline constexpr int ComboCount = 496;
inline constexpr std::uint16_t ForbiddenCombo = ComboCount - 1;
int ComboOf(std::array<Shape, 4> shapes);
// What the master's hand-set sums gave a point of that combination (0 for ForbiddenCombo): the
// same as ScoreAt.
int HandSetComboScore(int combo);

// Colour indexes of the tables: 0 Black, 1 White.
inline constexpr int ColourOf(Stone side) {
    return side == Black ? 0 : 1;
}

class ThreatBoard {
  public:
    ThreatBoard(int size, FiveRule rule);

    int Size() const { return size_; }
    FiveRule Rule() const { return rule_; }
    int IndexOf(int x, int y) const { return (x + kMargin) * width_ + y + kMargin; }
    Point PointOf(int index) const {
        return {static_cast<std::int16_t>(index / width_ - kMargin),
                static_cast<std::int16_t>(index % width_ - kMargin)};
    }
    // Every point of the board, row by row.
    const std::vector<int>& Points() const { return points_; }

    Stone At(int index) const { return cells_[index] == kEdge ? Empty : cells_[index]; }
    bool IsEmpty(int index) const { return cells_[index] == Empty; }
    Stone ToMove() const { return toMove_; }
    int StoneCount() const { return static_cast<int>(history_.size()); }
    const std::vector<int>& History() const { return history_; }
    std::uint64_t Hash() const { return hash_; }
    // Stones within two points (in any direction, a square of 5 x 5) of an empty point.
    int Neighbours(int index) const { return near_[index]; }
    // Calls f(index) for every empty point with a stone within two points of it, row by row
    // as Points() runs: the only points where a stone can make anything.
    template <class F>
    void ForEachNear(F&& f) const {
        for (int x = 0; x < size_; ++x) {
            const int row = (x + kMargin) * width_ + kMargin;
            for (std::uint32_t bits = nearRows_[x]; bits != 0; bits &= bits - 1)
                f(row + std::countr_zero(bits));
        }
    }
    int EmptyCount() const { return empty_; }

    // Places a stone of the side to move and hands the move over.  The point must be empty.
    void Play(int index);
    void Undo();
    // Sets up a position: a stone that Undo does not take back, and the side to move.
    void Put(int index, Stone side) { Place(index, side); }
    void SetToMove(Stone side) {
        if (side != toMove_) hash_ ^= kSideKey;
        toMove_ = side;
    }

    Shape ShapeAt(int index, Stone side, int direction) const {
        return static_cast<Shape>((shapes_[index] >> (8 * (ColourOf(side) * 4 + direction))) &
                                  0xFF);
    }
    // What a stone of `side` on this empty point makes; None where the stone would be
    // forbidden for Black.
    Threat ThreatAt(int index, Stone side) const {
        return static_cast<Threat>(threats_[index * 2 + ColourOf(side)]);
    }
    // How much a stone of `side` on this empty point builds, for ordering moves (0 where it
    // is forbidden).
    int ScoreAt(int index, Stone side) const { return scores_[index * 2 + ColourOf(side)]; }
    // The combination of this empty point's four shapes for `side` (ComboOf).
    int ComboAt(int index, Stone side) const { return combos_[index * 2 + ColourOf(side)]; }
    // Whether `side` may play on this empty point: the game's own forbidden-move test.  Under
    // the international rule a point whose lines make two threes or more is judged again after
    // every change of the board (whether each is a three can hang on stones further away).
    // Anything else about a point depends only on its own four lines.
    bool Legal(int index, Stone side) const {
        return cells_[index] == Empty && (side == White || !forbidden_[index]);
    }
    bool ForbiddenForBlack(int index) const { return forbidden_[index]; }

    // The step from a point to the next along each direction, in the game's direction order.
    int Step(int direction) const { return steps_[direction]; }
    bool OnBoard(int index) const { return cells_[index] != kEdge; }

  private:
    static constexpr int kMargin = ShapeReach;
    static constexpr Stone kEdge = 2;
    static constexpr std::uint64_t kSideKey = 0x9E3779B97F4A7C15ull;

    void Place(int index, Stone side);
    // Looks again at an empty point's four lines (or zeroes an occupied point).
    void Refresh(int index);
    // Looks again at one line of a point, the others being as they were.
    void RefreshLine(int index, int direction);
    // Sets whether Black may play on an empty point, and Black's threat and score there from
    // its shapes.
    void SetForbidden(int index, bool forbidden, std::uint64_t shapes);
    // Under the international rule: whether a point's lines leave its verdict to JudgeRenju.
    void SetDoubtful(int index, bool doubtful);
    // Judges every such point on the board as it now stands.
    void JudgeDoubtful();
    class RenjuView;

    const LineShapes& tables_;
    int size_;
    int width_;
    FiveRule rule_;
    FiveCount counts_[2];
    std::array<int, 4> steps_;
    Stone toMove_ = Black;
    std::uint64_t hash_ = 0;
    std::vector<Stone> cells_;
    std::vector<std::uint32_t> keys_;     // index * 4 + direction
    std::vector<std::uint64_t> shapes_;   // a byte a line: colour * 4 + direction
    std::vector<std::uint8_t> threats_;   // index * 2 + colour
    std::vector<std::int32_t> scores_;    // index * 2 + colour
    std::vector<std::uint16_t> combos_;   // index * 2 + colour
    std::vector<std::uint32_t> classes_;  // a byte a direction: Black's forbidden class
    std::vector<std::uint8_t> forbidden_;
    std::vector<std::uint64_t> renju_;    // 16 bits a direction: Black's international class
    std::vector<std::uint8_t> doubtful_;  // a point of doubtfulPoints_
    std::vector<int> doubtfulPoints_;     // points with two lines or more of three points
    std::vector<std::uint8_t> near_;
    std::vector<std::uint32_t> nearRows_;  // a bit a column: the empty points with a stone near
    int empty_ = 0;
    std::vector<std::uint64_t> zobrist_;  // index * 2 + colour
    std::vector<int> points_;
    std::vector<int> history_;
};

}  // namespace stonemark
