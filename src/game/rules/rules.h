// Renju's restrictions on Black under the advanced rule (and, through renju.h, the international
// rule), and the test behind the threat alert.
// Both work on the short line texts around a stone: "1" Black, "2" White, "0" empty, cut at
// the board's edge.
#pragma once

#include <string>

#include "game/rules/forbidden_class.h"
#include "game/rules/rule_board.h"
#include "game/rules/types.h"

namespace stonemark {

// Directions: 0 the row, 1 the column, 2 the diagonal down to the right, 3 down to the left.
char LineCode(Stone cell);

// The points of direction d within radius r of (x, y), cut at the edge; "" for a bad d.
std::string LineString(const RuleBoard& b, int x, int y, int r, int d);

// True when Black's stone, already standing on (x, y), is an overline, a double three or a
// double four under the advanced rule (Rule 1), or forbidden under the international rule
// (Rule 3, renju.h: a stone that makes exactly five never is); always false under any other
// rule.
bool IsForbidden(const RuleBoard& b, int x, int y);

// Why Black's stone on (x, y) is forbidden under the board's rule: the advanced rule's own
// verdict under Rule 1, the international rule's under Rule 3, None exactly where IsForbidden
// is false.  Under Rule 1 the stone must stand there already; under Rule 3 it may or not.
ForbiddenKind WhyForbidden(const RuleBoard& b, int x, int y);

// True when the stone on (x, y) stands in one of the eighteen three or four shapes that the
// threat alert sounds for.  Under the exact-five rule each colour's shapes are looked for with
// the cells that can only make that colour an overline taken for opponent stones, so a stone
// of an overline, or a four that can only grow into one, is no threat.
bool FormsThreat(const RuleBoard& b, int x, int y);

}  // namespace stonemark
