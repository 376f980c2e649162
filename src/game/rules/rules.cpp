#include "game/rules/rules.h"

#include <algorithm>
#include <array>
#include <bit>
#include <string_view>

#include "game/rules/bit_text.h"
#include "game/rules/board_lines.h"
#include "game/rules/exact_five.h"
#include "game/rules/renju.h"

namespace stonemark {

namespace {

// The rule texts write Black "1", White "2", empty "0": the same symbols as the board's masks.
constexpr Alphabet kRuleAlphabet = {'1', '2', '0'};

template <std::size_t N>
struct PatternSet {
    std::array<BitPattern, N> patterns;
    explicit PatternSet(const std::array<std::string_view, N>& texts) {
        for (std::size_t i = 0; i < N; ++i)
            patterns[i] = EncodePattern(texts[i], kRuleAlphabet);
    }
    bool FoundIn(const BitText& t) const {
        return std::any_of(patterns.begin(), patterns.end(),
                           [&](const BitPattern& p) { return Contains(t, p); });
    }
};

// Every set here holds the mirror image of each of its texts, so whether a line is read one
// way or the other does not change what is found in it.
struct RulePatterns {
    PatternSet<1> overline{std::array<std::string_view, 1>{"111111"}};
    PatternSet<1> five{std::array<std::string_view, 1>{"11111"}};
    PatternSet<4> threes{std::array<std::string_view, 4>{"010110", "011010", "001110", "011100"}};
    PatternSet<5> fours{
        std::array<std::string_view, 5>{"11110", "01111", "11011", "11101", "10111"}};
    PatternSet<3> splitFours{std::array<std::string_view, 3>{"11011", "11101", "10111"}};
    PatternSet<18> threats{std::array<std::string_view, 18>{
        "22022", "20222", "22202", "22220", "02222", "020220", "022020", "002220", "022200",
        "11011", "10111", "11101", "11110", "01111", "010110", "011010", "001110", "011100"}};
    // The same shapes by colour, for the exact-five rule.
    PatternSet<9> whiteThreats{std::array<std::string_view, 9>{
        "22022", "20222", "22202", "22220", "02222", "020220", "022020", "002220", "022200"}};
    PatternSet<9> blackThreats{std::array<std::string_view, 9>{
        "11011", "10111", "11101", "11110", "01111", "010110", "011010", "001110", "011100"}};
};

const RulePatterns& Patterns() {
    static const RulePatterns patterns;
    return patterns;
}

// What the black stone at `position` makes on this line, as the test below counts it: an
// overline or a five in the radius-5 window, then a three (not part of a split four) and a
// four in the radius-4 window.
[[gnu::always_inline]] inline std::uint8_t ClassOf(const BitText& line, int position) {
    const BitText t5 = Window(line, position, 5);
    // Every shape below holds at least three black stones.
    if (CountBits(t5.masks[0]) < 3) return 0;
    const RulePatterns& p = Patterns();
    if (p.overline.FoundIn(t5)) return MakesOverline;
    if (p.five.FoundIn(t5)) return MakesFive;
    const BitText t4 = Window(line, position, 4);
    std::uint8_t c = 0;
    if (p.threes.FoundIn(t4) && !p.splitFours.FoundIn(t4)) c |= MakesThree;
    if (p.fours.FoundIn(t4)) c |= MakesFour;
    return c;
}

STONEMARK_WITH_POPCNT
std::array<std::uint8_t, Directions> ClassesAt(const std::array<LineAt, Directions>& lines) {
    std::array<std::uint8_t, Directions> classes{};
    for (int d = 0; d < Directions; ++d)
        classes[d] = ClassOf(lines[d].line, lines[d].position);
    return classes;
}

constexpr std::array<std::array<int, 2>, 4> kSteps = {{{0, 1}, {1, 0}, {1, 1}, {1, -1}}};

}  // namespace

char LineCode(Stone cell) {
    if (cell == Black) return '1';
    if (cell == White) return '2';
    return '0';
}

std::string LineString(const RuleBoard& b, int x, int y, int r, int d) {
    if (d < 0 || d > 3) return {};
    const int n = b.Size;
    int from = 0;
    int to = 0;
    switch (d) {
        case 0:
            from = -std::min(r, y);
            to = std::min(r, n - 1 - y);
            break;
        case 1:
            from = -std::min(r, x);
            to = std::min(r, n - 1 - x);
            break;
        case 2:
            from = -std::min({r, x, y});
            to = std::min({r, n - 1 - x, n - 1 - y});
            break;
        default:
            from = -std::min({r, x, n - 1 - y});
            to = std::min({r, n - 1 - x, y});
            break;
    }
    std::string text;
    for (int k = from; k <= to; ++k)
        text += LineCode(b.At(x + k * kSteps[d][0], y + k * kSteps[d][1]));
    return text;
}

bool IsForbidden(const RuleBoard& b, int x, int y) {
    if (b.Rule == RenjuRule) return IsForbiddenMove(JudgeRenjuAt(b, x, y));
    if (b.Rule != 1) return false;
    std::array<LineAt, Directions> lines;
    for (int d = 0; d < Directions; ++d)
        lines[d] = ReadLine(b, d, x, y);
    return ForbiddenByClasses(ClassesAt(lines));
}

ForbiddenKind WhyForbidden(const RuleBoard& b, int x, int y) {
    if (b.Rule == RenjuRule) {
        switch (JudgeRenjuAt(b, x, y)) {
            case RenjuMove::Overline:
                return ForbiddenKind::Overline;
            case RenjuMove::DoubleFour:
                return ForbiddenKind::DoubleFour;
            case RenjuMove::DoubleThree:
                return ForbiddenKind::DoubleThree;
            case RenjuMove::Plain:
            case RenjuMove::Five:
                return ForbiddenKind::None;
        }
        return ForbiddenKind::None;
    }
    if (b.Rule != 1) return ForbiddenKind::None;
    std::array<LineAt, Directions> lines;
    for (int d = 0; d < Directions; ++d)
        lines[d] = ReadLine(b, d, x, y);
    return ForbiddenKindByClasses(ClassesAt(lines));
}

STONEMARK_WITH_POPCNT
void ClassifyBlackTrials(const BitText& line, std::uint8_t* out) {
    const std::uint64_t black = line.masks[0];
    for (int i = 0; i < line.length; ++i) {
        out[i] = 0;
        const std::uint64_t bit = std::uint64_t{1} << i;
        if (!(line.masks[2] & bit)) continue;
        // A three or a four needs two more black stones within four cells, a five or an
        // overline four more within five.
        const std::uint64_t near = i >= 5 ? black >> (i - 5) : black << (5 - i);
        const int within5 = CountBits(near & 0x7FF);
        if (within5 < 2) continue;
        if (within5 < 4 && CountBits(near & 0x3FE) < 2) continue;
        BitText t = line;
        t.masks[2] &= ~bit;
        t.masks[0] |= bit;
        out[i] = ClassOf(t, i);
    }
}

bool FormsThreat(const RuleBoard& b, int x, int y) {
    if (b.Rule == 2) {
        for (int d = 0; d < Directions; ++d) {
            const LineAt at = ReadLine(b, d, x, y);
            for (const Stone side : {Black, White}) {
                const PatternSet<9>& shapes =
                    side == Black ? Patterns().blackThreats : Patterns().whiteThreats;
                const BitText seen = WithoutOverlines(at.line, side);
                if (shapes.FoundIn(Window(seen, at.position, 4))) return true;
            }
        }
        return false;
    }
    for (int d = 0; d < Directions; ++d) {
        const LineAt at = ReadLine(b, d, x, y);
        if (Patterns().threats.FoundIn(Window(at.line, at.position, 4))) return true;
    }
    return false;
}

}  // namespace stonemark
