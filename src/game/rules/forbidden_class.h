// The forbidden-move test for Black taken apart by line: what a black stone makes on each of
// its four lines, and the verdict from the four.  The search keeps these classes per line.
#pragma once

#include <array>
#include <cstdint>

namespace stonemark {

struct BitText;

// What a black stone makes on one of its four lines, as the forbidden-move test counts it.
// A three that is part of a split four on the same line is no three.
enum : std::uint8_t {
    MakesOverline = 1,
    MakesFive = 2,
    MakesThree = 4,
    MakesFour = 8,
};

// For every empty cell i of a board line (symbols as in board_lines.h), the class of a black
// stone tried at i; 0 for cells that hold a stone.
void ClassifyBlackTrials(const BitText& line, std::uint8_t* out);

// The verdict for a black stone from its four lines' classes, in direction order: an overline
// is forbidden and an exact five allowed, whichever comes first; otherwise two threes or two
// fours among the directions seen so far are forbidden.
inline bool ForbiddenByClasses(const std::array<std::uint8_t, 4>& classes) {
    if ((classes[0] | classes[1] | classes[2] | classes[3]) == 0) return false;
    int threes = 0;
    int fours = 0;
    for (const std::uint8_t c : classes) {
        if (c & MakesOverline) return true;
        if (c & MakesFive) return false;
        threes += (c & MakesThree) ? 1 : 0;
        fours += (c & MakesFour) ? 1 : 0;
        if (threes > 1 || fours > 1) return true;
    }
    return false;
}

// Why a black stone is forbidden, from the same four classes read the same way: the first
// overline, double four or double three that makes ForbiddenByClasses true.
enum class ForbiddenKind : std::uint8_t { None, Overline, DoubleFour, DoubleThree };

inline ForbiddenKind ForbiddenKindByClasses(const std::array<std::uint8_t, 4>& classes) {
    int threes = 0;
    int fours = 0;
    for (const std::uint8_t c : classes) {
        if (c & MakesOverline) return ForbiddenKind::Overline;
        if (c & MakesFive) return ForbiddenKind::None;
        threes += (c & MakesThree) ? 1 : 0;
        fours += (c & MakesFour) ? 1 : 0;
        if (fours > 1) return ForbiddenKind::DoubleFour;
        if (threes > 1) return ForbiddenKind::DoubleThree;
    }
    return ForbiddenKind::None;
}

}  // namespace stonemark
