// The master's knobs: every number its search, move ordering, root checks, table and clock
// are tuned by, in one place.  Each says what it does and where docs/master_measurements.md
// tells how it was measured, by the heading of its section (the first section is under the
// document's title, "The master's search: measurements").  Where no match measured a number, it
// says so.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace stonemark::knobs {

// --- The table of searched positions ---

// The table's size when the caller gives none: 32 MB (the brain's is 64 MB, the command
// line's 16 MB). "The other way: a less selective search, wider, deeper in threes" (64 MB: weaker).
inline constexpr std::size_t kTableBytes = std::size_t{32} << 20;
// The threat solvers' tables, 2^bits entries: the root's and the root checks'. Not measured.
inline constexpr int kRootSolverBits = 18;
inline constexpr int kLeafSolverBits = 14;

// --- Before the search: the root's checks ---

// The solver's look for our win by fours, then by fours and threes: attacker moves, and at
// most these nodes (a quarter of a node budget, kSolverShare).  "Constants, a larger root check,
// and weights fitted on the sparring engine's games" (bigger checks by threes: weaker).
inline constexpr int kRootFourDepth = 30;
inline constexpr int kRootThreeDepth = 12;
inline constexpr std::uint64_t kRootFourNodes = 30000;
inline constexpr std::uint64_t kRootThreeNodes = 60000;
inline constexpr std::uint64_t kSolverShare = 4;
// How hard each root move is checked against the opponent's win by fours: at most this many
// nodes, a sixteenth of a node budget.  "The master's search: measurements" (the root check
// with every root point eats the budget).
inline constexpr std::uint64_t kSafetyNodes = 500;
inline constexpr std::uint64_t kSafetyShare = 16;
// When the opponent would win by threes were it to move: how hard that is looked for (at most
// a fifteenth of a node budget), and each root move then checked against it (an eighth of that).
// "Refused since" (half the budget, 30 000 nodes: weaker) and "Constants, a larger root check, and
// weights fitted on the sparring engine's games" (200 000 and 60 000: weaker).
inline constexpr std::uint64_t kThreatNodes = 20000;
inline constexpr std::uint64_t kThreatShare = 15;
inline constexpr std::uint64_t kThreatMoveShare = 8;

// --- The search ---

// The deepest main search the caller may ask for by default, and the deepest line (plies)
// the search and the quiescence search keep room for.  Not measured.
inline constexpr int kMaxDepth = 24;
inline constexpr int kMaxPly = 128;
// How many of the best-ordered points a node tries when nothing forces its hand: at the root,
// below it.  "The master's search: measurements" (first table: 32 and 30 kept) and "Constants, a
// larger root check, and weights fitted on the sparring engine's games" (20 below: no better).
inline constexpr std::size_t kRootWidth = 32;
inline constexpr std::size_t kWidth = 30;
// Past the last depth, an open three of the opponent's is answered before the position is
// judged, for up to this many plies.  "Constants, a larger root check, and weights fitted on the
// sparring engine's games" (4 plies: no better).
inline constexpr int kQuietPlies = 2;
// Shallow quiet nodes (depths 1 to kShallowDepth), by depth, in the evaluation's units: below
// alpha by the razor's margin (depths up to kRazorDepth), a node is settled by the quiescence
// search; above beta by the reverse margin, it is cut; a quiet move is not tried when the
// position is below alpha by the futility margin, nor past the move count.  "Answers to the last
// move, a learned move order, margins and windows" (margins halved: no better) and "The other way:
// a less selective search, wider, deeper in threes" (move counts 12, 20, 32: weaker).
inline constexpr int kShallowDepth = 3;
inline constexpr int kRazorDepth = 2;
inline constexpr std::array<int, 4> kRazorMargin = {0, 400, 800, 0};
inline constexpr std::array<int, 4> kReverseMargin = {0, 300, 700, 1200};
inline constexpr std::array<int, 4> kFutilityMargin = {0, 250, 600, 1000};
inline constexpr std::array<int, 4> kMoveCount = {0, 8, 14, 22};
// Late-move reductions: from this depth and this place in the move list, by
// log(depth) log(place) / kReductionDivisor plies.  "Constants, a larger root check, and weights
// fitted on the sparring engine's games" (/ 1.3: no better) and "The other way: a less selective
// search, wider, deeper in threes" (/ 2.5: no better).
inline constexpr int kReductionDepth = 3;
inline constexpr int kReductionPlace = 2;
inline constexpr double kReductionDivisor = 1.8;
// The root's first aspiration window around the last depth's score, from this depth on; it
// grows by kAspirationGrowth when the score falls outside it, and past kAspirationLimit times
// the first it opens fully.  "Answers to the last move, a learned move order, margins and windows"
// (300 in place of 120: not kept).
inline constexpr int kAspiration = 120;
inline constexpr int kAspirationDepth = 4;
inline constexpr int kAspirationGrowth = 4;
inline constexpr int kAspirationLimit = 16;
// Plies searched past a proved win, to find a shorter one.  "The master's search: measurements"
// (the time management, not measurable by nodes).
inline constexpr int kPastWin = 2;

// --- The quiescence search ---

// How many fours in a row the side to move may play past the horizon.  "Constants, a larger root
// check, and weights fitted on the sparring engine's games" (12: no better).
inline constexpr int kQuiesceFours = 6;
// What a four that also makes a three adds to its ordering there, ahead of every other four.
// Not measured.
inline constexpr int kFourThreeFirst = 100000;

// --- Move ordering ---

// A point's ordering score: what it builds, plus what it takes from the opponent times
// kTheirsNumerator / kTheirsDenominator.  "Constants, a larger root check, and weights fitted on
// the sparring engine's games" (1.1 times: no better).
inline constexpr int kTheirsNumerator = 9;
inline constexpr int kTheirsDenominator = 10;
// What the first killer move adds to a point's ordering score (the second killer and the
// counter-move half of it), and what a full history adds; a history is capped at kHistoryCap.
// "Answers to the last move, a learned move order, margins and windows".
inline constexpr int kKillerWorth = 60;
inline constexpr int kHistoryWorth = 60;
inline constexpr int kHistoryCap = 1 << 14;
// The seed's root noise: 0 to kRootNoise - 1 added to each root point's ordering, so that a
// seed picks among moves ordered alike.  Not measured.
inline constexpr std::uint64_t kRootNoise = 7;

// --- Time ---

// How often the stop check is asked: every 2^kStopCheckBits nodes.  Not measured.
inline constexpr int kStopCheckBits = 8;
// When what a move leaves unspent is saved for later ones: the share of the move's time after
// which no further depth is begun, as a rule; times kSettledFactor when the same best move has
// stood for kSettledDepths depths or more, times kChangedFactor when the best move just changed,
// times kDropFactor when the score fell by more than kScoreDrop; never past kLatestShare.
// "Spending a fixed time whole, and picking moves as the node goes" (the 45 %), and "The master's
// search: measurements" (the rest could not be measured by a node-budget match).
inline constexpr double kTimeShare = 0.45;
inline constexpr int kSettledDepths = 4;
inline constexpr double kSettledFactor = 0.5;
inline constexpr double kChangedFactor = 1.5;
inline constexpr int kScoreDrop = 150;
inline constexpr double kDropFactor = 1.4;
inline constexpr double kLatestShare = 0.8;

}  // namespace stonemark::knobs
