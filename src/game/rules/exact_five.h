// The exact-five rule on one board line: a run of six or more stones wins nothing, so no stone
// of such a run, and no empty point where one more stone of the side would make one, can ever
// be part of that side's five on this line.  The pattern levels score a line under this rule
// as the free rule does, but with those cells taken for opponent stones: an overline then
// scores as neither a five nor a four, and a four that could only grow into an overline is
// no four.
#pragma once

#include <cstdint>

#include "game/rules/bit_text.h"
#include "game/rules/types.h"

namespace stonemark {

// The cells of a board line (symbols as in board_lines.h, no edge characters) that can no
// longer hold a stone of an exact five of `side`: its stones in runs of six or more, and the
// empty cells where its stone would make such a run.
std::uint64_t OverlineCells(const BitText& line, Stone side);

// The line as `side`'s patterns see it under the exact-five rule: the cells above written as
// opponent stones.
BitText WithoutOverlines(const BitText& line, Stone side);

// False when no stone of `side` on this line can be an overline cell after one more stone of
// that side: WithoutOverlines then changes nothing, with or without a trial stone.
bool MayOverline(const BitText& line, Stone side);

// The line to score for a stone of `side` tried on the empty cell `position`: the line with
// the stone, without overlines; or, when the stone itself makes an overline, the line
// without it, that cell taken for an opponent stone: such a stone adds nothing on this line.
BitText ExactTrial(const BitText& line, int position, Stone side);

}  // namespace stonemark
