/*
 * Keeps, for every empty point, what a black or a white stone there would make, and updates it
 * step by step as stones come and go. Place toggles the stone's code into the packed line keys of
 * the points within ShapeReach on its four lines, adjusts the near counts and row bitmasks, and
 * calls RefreshLine on each touched empty point. RefreshLine reads that line's shape from the
 * tables and looks the four shapes up in the table Summaries builds once, which gives the threat,
 * ordering score and combination. Black's result goes through SetForbidden, which blanks it where
 * the rule forbids the point. Under the international rule, double-three candidates are kept as
 * doubtful and judged again by JudgeDoubtful after every Place.
 */
#include "game/master/threat_board.h"

#include <algorithm>
#include <functional>

#include "game/rules/forbidden_class.h"
#include "game/rules/renju.h"

namespace stonemark {

namespace {

// The worth of one line's shape for the stone that makes it, for ordering moves.
constexpr std::array<std::int32_t, 9> kShapeWorth = {
    0,     // None
    1,     // One
    8,     // Two
    30,    // OpenTwo
    40,    // Three
    160,   // OpenThree
    180,   // Four
    2000,  // OpenFour
    20000  // Five
};

// Indexed by Threat, in the enum's order; it is added on top of the shape worths, so a point with
// a four and an open three scores 1500 + 180 + 160 = 1840.
constexpr std::array<std::int32_t, 8> kThreatBonus = {
    0,     // None
    0,     // Three
    0,     // OpenThree
    0,     // Four
    600,   // DoubleThree
    1500,  // FourThree
    3000,  // OpenFour
    30000  // Five
};

// Folds four line shapes, whatever their order, into the strongest threat they make together; a
// five on any line decides at once.
Threat SummariseShapes(const std::uint8_t* shapes) {
    int fours = 0;
    int openThrees = 0;
    bool three = false;
    for (int d = 0; d < 4; ++d) {
        switch (static_cast<Shape>(shapes[d])) {
            case Shape::Five:
                return Threat::Five;
            case Shape::OpenFour:
                // An open four counts as two fours, so that it and two separate fours both reach
                // the OpenFour threat below.
                fours += 2;
                break;
            case Shape::Four:
                ++fours;
                break;
            case Shape::OpenThree:
                ++openThrees;
                break;
            case Shape::Three:
                three = true;
                break;
            default:
                break;
        }
    }
    // Example: {Four, OpenThree, None, None} gives fours 1 and openThrees 1, so FourThree. A plain
    // three counts only when there is no four and no open three.
    if (fours >= 2) return Threat::OpenFour;
    if (fours == 1) return openThrees > 0 ? Threat::FourThree : Threat::Four;
    if (openThrees >= 2) return Threat::DoubleThree;
    if (openThrees == 1) return Threat::OpenThree;
    return three ? Threat::Three : Threat::None;
}

// What a point's four line shapes make together, and their worth, for every four shapes: the
// boards look this up on every change, so it is worked out once.
struct PointSummary {
    Threat threat;
    std::int32_t score;
    std::uint16_t combo;  // ComboOf the four shapes
};

constexpr int kShapes = 9;

const std::array<PointSummary, kShapes * kShapes * kShapes * kShapes>& Summaries() {
    static const auto table = [] {
        std::array<PointSummary, kShapes * kShapes * kShapes * kShapes> t{};
        for (int i = 0; i < static_cast<int>(t.size()); ++i) {
            std::uint8_t shapes[4];
            for (int d = 0, rest = i; d < 4; ++d, rest /= kShapes)
                shapes[d] = static_cast<std::uint8_t>(rest % kShapes);
            const Threat threat = SummariseShapes(shapes);
            // The score is order-blind, being a sum of the threat bonus and the four shape worths:
            // one open three and three Nones gives 0 + 160.
            std::int32_t score = kThreatBonus[static_cast<int>(threat)];
            for (const std::uint8_t shape : shapes)
                score += kShapeWorth[shape];
            t[i] = {threat, score,
                    static_cast<std::uint16_t>(
                        ComboOf({static_cast<Shape>(shapes[0]), static_cast<Shape>(shapes[1]),
                                 static_cast<Shape>(shapes[2]), static_cast<Shape>(shapes[3])}))};
        }
        return t;
    }();
    return table;
}

// The summary of the four shapes packed a byte each in the low bytes.
int SummaryIndex(std::uint64_t shapes) {
    int index = 0;
    // Walks from byte 3 down so that byte 0 ends up as the lowest base-9 digit, which matches how
    // Summaries decoded its indexes. Each byte must be below kShapes.
    for (int d = 3; d >= 0; --d)
        index = index * kShapes + static_cast<int>((shapes >> (8 * d)) & 0xFF);
    return index;
}

std::array<std::uint8_t, 4> Unpack(std::uint32_t classes) {
    return {static_cast<std::uint8_t>(classes), static_cast<std::uint8_t>(classes >> 8),
            static_cast<std::uint8_t>(classes >> 16), static_cast<std::uint8_t>(classes >> 24)};
}

// A fixed sequence of well-mixed numbers for the position keys.
std::uint64_t SplitMix(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace

int ComboOf(std::array<Shape, 4> shapes) {
    // The combinations in order: every a >= b >= c >= d, counted by a table made once.
    static const auto index = [] {
        // Numbers the sorted quadruples a >= b >= c >= d in loop order, giving C(12, 4) = 495
        // combinations, 0 to 494. That leaves 495 free for ForbiddenCombo. Unsorted keys keep 0,
        // but they are never read.
        std::array<std::uint16_t, kShapes * kShapes * kShapes * kShapes> t{};
        int next = 0;
        for (int a = 0; a < kShapes; ++a)
            for (int b = 0; b <= a; ++b)
                for (int c = 0; c <= b; ++c)
                    for (int d = 0; d <= c; ++d)
                        t[((a * kShapes + b) * kShapes + c) * kShapes + d] =
                            static_cast<std::uint16_t>(next++);
        return t;
    }();
    // Sorting first makes the result independent of which line holds which shape.
    std::sort(shapes.begin(), shapes.end(), std::greater<>());
    int key = 0;
    for (const Shape s : shapes)
        key = key * kShapes + static_cast<int>(s);
    return index[key];
}

int HandSetComboScore(int combo) {
    static const auto scores = [] {
        std::array<std::int32_t, ComboCount> t{};
        for (const PointSummary& summary : Summaries())
            t[summary.combo] = summary.score;
        // Every shape order of one combination has the same score, so overwriting while filling is
        // harmless. The forbidden slot is set last so that nothing overwrites its 0.
        t[ForbiddenCombo] = 0;
        return t;
    }();
    return scores[combo];
}

// The board as the international rule's test reads it (renju.h): the line classes from the
// table, with the stones the test lays meanwhile written into the keys.
class ThreatBoard::RenjuView {
  public:
    // Holds a reference to the board and a stack of trial stones, so it must not outlive the board
    // and each Lay must be matched by a Lift.
    explicit RenjuView(const ThreatBoard& board) : b_(board) {}

    std::array<std::uint16_t, 4> Lines(int p) const {
        const int px = p / b_.width_;
        const int py = p % b_.width_;
        std::array<std::uint16_t, 4> lines{};
        for (int d = 0; d < 4; ++d) {
            // The board's stored key is copied, so the trial stones are never written into keys_.
            std::uint32_t key = b_.keys_[p * 4 + d];
            for (const int t : laid_) {
                if (t == p) continue;
                const int dx = t / b_.width_ - px;
                const int dy = t % b_.width_ - py;
                // The tests follow steps_: direction 0 moves along y, 1 along x, 2 along both, and
                // 3 against. k is the signed distance along the line, measured in y for direction
                // 0 and in x otherwise.
                const bool onLine = d == 0   ? dx == 0
                                    : d == 1 ? dy == 0
                                    : d == 2 ? dx == dy
                                             : dx == -dy;
                const int k = d == 0 ? dy : dx;
                // Every laid stone is marked as black, since the forbidden-move test is only asked
                // about Black.
                if (onLine && k >= -ShapeReach && k <= ShapeReach)
                    key |= std::uint32_t{CodeBlack} << ShiftOf(k);
            }
            lines[d] = b_.tables_.RenjuClass(key);
        }
        return lines;
    }
    int Along(int p, int d, int k) const { return p + k * b_.steps_[d]; }
    void Lay(int q) { laid_.push_back(q); }
    void Lift(int) { laid_.pop_back(); }

  private:
    const ThreatBoard& b_;
    std::vector<int> laid_;
};

// The size is clamped to between 5 and MaxBoardSize, and the grid gets kMargin off-board cells on
// each side.
ThreatBoard::ThreatBoard(int size, FiveRule rule)
    : tables_(LineShapes::Get()),
      size_(size < 5              ? 5
            : size > MaxBoardSize ? MaxBoardSize
                                  : size),
      width_(size_ + 2 * kMargin),
      rule_(rule) {
    // Black needs exactly five under every rule but Free; White does only under Exact.
    counts_[0] = rule == FiveRule::Free ? FiveCount::FiveOrMore : FiveCount::ExactlyFive;
    counts_[1] = rule == FiveRule::Exact ? FiveCount::ExactlyFive : FiveCount::FiveOrMore;
    // The index steps for each direction. RenjuView::Lines and the key shifts rely on this order.
    steps_ = {1, width_, width_ + 1, width_ - 1};
    const int cells = width_ * width_;
    cells_.assign(cells, kEdge);
    keys_.assign(cells * 4, 0);
    shapes_.assign(cells, 0);
    threats_.assign(cells * 2, 0);
    scores_.assign(cells * 2, 0);
    combos_.assign(cells * 2, 0);
    classes_.assign(cells, 0);
    forbidden_.assign(cells, 0);
    renju_.assign(cells, 0);
    doubtful_.assign(cells, 0);
    near_.assign(cells, 0);
    nearRows_.assign(size_, 0);
    empty_ = size_ * size_;
    zobrist_.resize(cells * 2);
    // A fixed seed, so the position hashes are the same from run to run.
    std::uint64_t seed = 0x5EED5A0E5EED5A0Eull;
    for (auto& z : zobrist_)
        z = SplitMix(seed);
    for (int x = 0; x < size_; ++x) {
        for (int y = 0; y < size_; ++y) {
            points_.push_back(IndexOf(x, y));
            cells_[IndexOf(x, y)] = Empty;
        }
    }
    for (const int p : points_) {
        for (int d = 0; d < 4; ++d) {
            // Edge bits are written once here. Place skips edge cells, so these bits are never
            // toggled afterwards.
            for (int k = -ShapeReach; k <= ShapeReach; ++k) {
                if (k != 0 && cells_[p + k * steps_[d]] == kEdge)
                    keys_[p * 4 + d] |= std::uint32_t{CodeEdge} << ShiftOf(k);
            }
        }
    }
    for (const int p : points_)
        Refresh(p);
    if (!doubtfulPoints_.empty()) JudgeDoubtful();
}

void ThreatBoard::Play(int index) {
    // The stone is placed before the side to move changes, because Place colours it by toMove_.
    Place(index, toMove_);
    history_.push_back(index);
    toMove_ = Opposite(toMove_);
    hash_ ^= kSideKey;
}

void ThreatBoard::Undo() {
    const int index = history_.back();
    history_.pop_back();
    // The side is handed back first, but Place(Empty) takes its colour from the cell, so this
    // order does not affect the hash.
    toMove_ = Opposite(toMove_);
    hash_ ^= kSideKey;
    Place(index, Empty);
}

// Puts `side` on the point (or, with Empty, takes its stone away) and looks again at every
// point whose lines it changed.
void ThreatBoard::Place(int index, Stone side) {
    const Stone before = cells_[index];
    // When a stone is taken off, its old colour is used, so the same XOR bits as at placing cancel
    // out in both the keys and the hash.
    const Stone changed = side == Empty ? before : side;
    const std::uint32_t code = changed == Black ? CodeBlack : CodeWhite;
    cells_[index] = side;
    hash_ ^= zobrist_[index * 2 + ColourOf(changed)];
    for (int d = 0; d < 4; ++d) {
        for (int k = -ShapeReach; k <= ShapeReach; ++k) {
            const int q = index + k * steps_[d];
            if (k == 0 || cells_[q] == kEdge) continue;
            // The shift uses -k because, seen from q, the changed point lies at the opposite
            // offset.
            keys_[q * 4 + d] ^= code << ShiftOf(-k);
        }
    }
    const int nearStep = side == Empty ? -1 : 1;
    empty_ -= nearStep;
    const int x0 = index / width_ - kMargin;
    const int y0 = index % width_ - kMargin;
    for (int dx = -2; dx <= 2; ++dx) {
        const int x = x0 + dx;
        for (int dy = -2; dy <= 2; ++dy) {
            const int q = index + dx * width_ + dy;
            // The counts cover the 5 x 5 square, margin cells included, so that taking a stone
            // back decrements exactly what placing it incremented.
            near_[q] = static_cast<std::uint8_t>(near_[q] + nearStep);
            const int y = y0 + dy;
            if (x < 0 || x >= size_ || y < 0 || y >= size_) continue;
            const std::uint32_t bit = std::uint32_t{1} << y;
            // Only empty on-board points with a stone near get a bit; the occupied point itself is
            // cleared.
            if (cells_[q] == Empty && near_[q] > 0) {
                nearRows_[x] |= bit;
            } else {
                nearRows_[x] &= ~bit;
            }
        }
    }
    Refresh(index);
    for (int d = 0; d < 4; ++d) {
        for (int k = -ShapeReach; k <= ShapeReach; ++k) {
            const int q = index + k * steps_[d];
            // The occupied point is zeroed by Refresh above. Empty points whose key changed get
            // only that one line looked at again.
            if (k != 0 && cells_[q] == Empty) RefreshLine(q, d);
        }
    }
    // Run after every change, because whether a doubtful point's three is real can depend on
    // stones further away than its own keys show.
    if (!doubtfulPoints_.empty()) JudgeDoubtful();
}

void ThreatBoard::Refresh(int index) {
    if (cells_[index] != Empty) {
        shapes_[index] = 0;
        classes_[index] = 0;
        threats_[index * 2] = threats_[index * 2 + 1] = 0;
        scores_[index * 2] = scores_[index * 2 + 1] = 0;
        combos_[index * 2] = combos_[index * 2 + 1] = 0;
        forbidden_[index] = 0;
        renju_[index] = 0;
        SetDoubtful(index, false);
        return;
    }
    for (int d = 0; d < 4; ++d)
        RefreshLine(index, d);
}

// A point's shapes and classes are kept packed, a byte a line, and changed in registers:
// writing single bytes and reading them back whole would stall the processor on every change.
void ThreatBoard::RefreshLine(int index, int d) {
    const std::uint32_t key = keys_[index * 4 + d];
    const auto black = static_cast<std::uint64_t>(tables_.ShapeOf(counts_[0], 0, key));
    const auto white = static_cast<std::uint64_t>(tables_.ShapeOf(counts_[1], 1, key));
    const int low = 8 * d;
    const int high = 8 * (4 + d);
    // Black's shape goes in bytes d and White's in bytes 4 + d. Both are written back whole, so
    // nothing is read back byte by byte.
    const std::uint64_t shapes =
        (shapes_[index] & ~(0xFFull << low) & ~(0xFFull << high)) | black << low | white << high;
    const std::uint32_t classes =
        (classes_[index] & ~(0xFFu << low)) | std::uint32_t{tables_.BlackClass(key)} << low;
    shapes_[index] = shapes;
    classes_[index] = classes;

    bool forbidden = rule_ == FiveRule::Renju && ForbiddenByClasses(Unpack(classes));
    if (rule_ == FiveRule::International) {
        // Each direction gets 16 bits, and they are unpacked low-first into the four lines that
        // RenjuByLines reads.
        const std::uint64_t lines = (renju_[index] & ~(0xFFFFull << (16 * d))) |
                                    std::uint64_t{tables_.RenjuClass(key)} << (16 * d);
        renju_[index] = lines;
        const RenjuMove verdict = RenjuByLines(
            {static_cast<std::uint16_t>(lines), static_cast<std::uint16_t>(lines >> 16),
             static_cast<std::uint16_t>(lines >> 32), static_cast<std::uint16_t>(lines >> 48)});
        // A double three is only a candidate until JudgeDoubtful has asked about each three;
        // meanwhile it is taken for forbidden.
        SetDoubtful(index, verdict == RenjuMove::DoubleThree);
        forbidden = IsForbiddenMove(verdict);
    }
    // White is never forbidden, so its summary is taken straight from the table.
    const PointSummary whites = Summaries()[SummaryIndex(shapes >> 32)];
    threats_[index * 2 + 1] = static_cast<std::uint8_t>(whites.threat);
    scores_[index * 2 + 1] = whites.score;
    combos_[index * 2 + 1] = whites.combo;
    SetForbidden(index, forbidden, shapes);
}

void ThreatBoard::SetForbidden(int index, bool forbidden, std::uint64_t shapes) {
    forbidden_[index] = forbidden;
    PointSummary black = Summaries()[SummaryIndex(shapes)];
    // A forbidden point is worth nothing to Black and gets its own combination.
    if (forbidden) black = {Threat::None, 0, ForbiddenCombo};
    threats_[index * 2] = static_cast<std::uint8_t>(black.threat);
    scores_[index * 2] = black.score;
    combos_[index * 2] = black.combo;
}

void ThreatBoard::SetDoubtful(int index, bool doubtful) {
    // Returning early on no change keeps doubtfulPoints_ free of duplicates.
    if (doubtful == (doubtful_[index] != 0)) return;
    doubtful_[index] = doubtful;
    if (doubtful) {
        doubtfulPoints_.push_back(index);
        return;
    }
    // Removal swaps the point with the last entry, so the list's order is not kept.
    for (int& p : doubtfulPoints_) {
        if (p != index) continue;
        p = doubtfulPoints_.back();
        doubtfulPoints_.pop_back();
        break;
    }
}

void ThreatBoard::JudgeDoubtful() {
    RenjuView view(*this);
    // SetForbidden leaves doubtfulPoints_ alone, so it is safe to iterate over the list while the
    // forbidden flags change.
    for (const int p : doubtfulPoints_) {
        // The point is laid as a black trial stone so that JudgeRenju sees the stone in the lines
        // it reads through the view.
        view.Lay(p);
        const bool forbidden = IsForbiddenMove(JudgeRenju(view, p));
        view.Lift(p);
        if (forbidden != (forbidden_[p] != 0)) SetForbidden(p, forbidden, shapes_[p]);
    }
}

}  // namespace stonemark
