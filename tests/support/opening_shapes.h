// The shape of an opening's stones: the least of their mirror images, so that two positions of
// one shape compare equal.
#pragma once

#include <algorithm>
#include <vector>

#include "game/rules/opening.h"
#include "game/rules/types.h"

namespace stonemark::testing {

inline std::vector<Point> ShapeOf(const std::vector<Point>& stones) {
    const auto before = [](Point a, Point b) { return a.X != b.X ? a.X < b.X : a.Y < b.Y; };
    std::vector<Point> least;
    for (int symmetry = 0; symmetry < BoardSymmetryCount; ++symmetry) {
        std::vector<Point> blacks, whites;
        for (std::size_t i = 0; i < stones.size(); ++i)
            (i % 2 == 0 ? blacks : whites).push_back(BoardSymmetry(stones[i], symmetry, 15));
        std::sort(blacks.begin(), blacks.end(), before);
        std::sort(whites.begin(), whites.end(), before);
        blacks.insert(blacks.end(), whites.begin(), whites.end());
        if (least.empty() || std::lexicographical_compare(blacks.begin(), blacks.end(),
                                                          least.begin(), least.end(), before))
            least = blacks;
    }
    return least;
}

}  // namespace stonemark::testing
