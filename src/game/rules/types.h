// The small value types every part of the engine shares.
#pragma once

#include <array>
#include <cstdint>

namespace stonemark {

// A side and the content of a board cell share one value; the opposite side is the negation.
using Stone = std::int16_t;
inline constexpr Stone Black = 1;
inline constexpr Stone White = -1;
inline constexpr Stone Empty = 0;

inline constexpr Stone Opposite(Stone side) {
    return static_cast<Stone>(-side);
}

inline constexpr int MaxBoardSize = 20;  // the grid; only BoardSize x BoardSize is played on
inline constexpr int MoveCapacity = 362;
inline constexpr int MaxLevel = 10;

using BoardGrid = std::array<std::array<Stone, MaxBoardSize>, MaxBoardSize>;

// A point is (row from the top, column from the left).
struct Point {
    std::int16_t X = 0;
    std::int16_t Y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

}  // namespace stonemark
