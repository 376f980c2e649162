#include "threat_board.h"

#include "forbidden_class.h"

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

Threat Summarise(const std::uint8_t* shapes) {
    int fours = 0;
    int openThrees = 0;
    bool three = false;
    for (int d = 0; d < 4; ++d) {
        switch (static_cast<Shape>(shapes[d])) {
            case Shape::Five:
                return Threat::Five;
            case Shape::OpenFour:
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
    if (fours >= 2) return Threat::OpenFour;
    if (fours == 1) return openThrees > 0 ? Threat::FourThree : Threat::Four;
    if (openThrees >= 2) return Threat::DoubleThree;
    if (openThrees == 1) return Threat::OpenThree;
    return three ? Threat::Three : Threat::None;
}

// A fixed sequence of well-mixed numbers for the position keys.
std::uint64_t SplitMix(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace

ThreatBoard::ThreatBoard(int size, FiveRule rule)
    : tables_(LineShapes::Get()),
      size_(size < 5              ? 5
            : size > MaxBoardSize ? MaxBoardSize
                                  : size),
      width_(size_ + 2 * kMargin),
      rule_(rule) {
    counts_[0] = rule == FiveRule::Free ? FiveCount::FiveOrMore : FiveCount::ExactlyFive;
    counts_[1] = rule == FiveRule::Exact ? FiveCount::ExactlyFive : FiveCount::FiveOrMore;
    steps_ = {1, width_, width_ + 1, width_ - 1};
    const int cells = width_ * width_;
    cells_.assign(cells, kEdge);
    keys_.assign(cells * 4, 0);
    shapes_.assign(cells * 8, 0);
    threats_.assign(cells * 2, 0);
    scores_.assign(cells * 2, 0);
    forbidden_.assign(cells, false);
    near_.assign(cells, 0);
    zobrist_.resize(cells * 2);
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
            for (int k = -ShapeReach; k <= ShapeReach; ++k) {
                if (k != 0 && cells_[p + k * steps_[d]] == kEdge)
                    keys_[p * 4 + d] |= std::uint32_t{CodeEdge} << ShiftOf(k);
            }
        }
    }
    for (const int p : points_)
        Refresh(p);
}

void ThreatBoard::Play(int index) {
    Place(index, toMove_);
    history_.push_back(index);
    toMove_ = Opposite(toMove_);
    hash_ ^= kSideKey;
}

void ThreatBoard::Undo() {
    const int index = history_.back();
    history_.pop_back();
    toMove_ = Opposite(toMove_);
    hash_ ^= kSideKey;
    Place(index, Empty);
}

// Puts `side` on the point (or, with Empty, takes its stone away) and looks again at every
// point whose lines it changed.
void ThreatBoard::Place(int index, Stone side) {
    const Stone before = cells_[index];
    const Stone changed = side == Empty ? before : side;
    const std::uint32_t code = changed == Black ? CodeBlack : CodeWhite;
    cells_[index] = side;
    hash_ ^= zobrist_[index * 2 + ColourOf(changed)];
    for (int d = 0; d < 4; ++d) {
        for (int k = -ShapeReach; k <= ShapeReach; ++k) {
            const int q = index + k * steps_[d];
            if (k == 0 || cells_[q] == kEdge) continue;
            keys_[q * 4 + d] ^= code << ShiftOf(-k);
        }
    }
    const int nearStep = side == Empty ? -1 : 1;
    for (int dx = -2; dx <= 2; ++dx) {
        for (int dy = -2; dy <= 2; ++dy)
            near_[index + dx * width_ + dy] =
                static_cast<std::uint8_t>(near_[index + dx * width_ + dy] + nearStep);
    }
    for (int d = 0; d < 4; ++d) {
        for (int k = -ShapeReach; k <= ShapeReach; ++k) {
            const int q = index + k * steps_[d];
            if (cells_[q] != kEdge && (k != 0 || d == 0)) Refresh(q);
        }
    }
}

void ThreatBoard::Refresh(int index) {
    std::uint8_t* shapes = &shapes_[index * 8];
    if (cells_[index] != Empty) {
        for (int i = 0; i < 8; ++i)
            shapes[i] = 0;
        threats_[index * 2] = threats_[index * 2 + 1] = 0;
        scores_[index * 2] = scores_[index * 2 + 1] = 0;
        forbidden_[index] = false;
        return;
    }
    const std::uint32_t* keys = &keys_[index * 4];
    std::array<std::uint8_t, 4> classes{};
    for (int d = 0; d < 4; ++d) {
        shapes[d] = static_cast<std::uint8_t>(tables_.ShapeOf(counts_[0], 0, keys[d]));
        shapes[4 + d] = static_cast<std::uint8_t>(tables_.ShapeOf(counts_[1], 1, keys[d]));
        classes[d] = tables_.BlackClass(keys[d]);
    }
    forbidden_[index] = rule_ == FiveRule::Renju && ForbiddenByClasses(classes);
    for (int colour = 0; colour < 2; ++colour) {
        const std::uint8_t* own = shapes + colour * 4;
        Threat threat = Summarise(own);
        std::int32_t score = kThreatBonus[static_cast<int>(threat)];
        for (int d = 0; d < 4; ++d)
            score += kShapeWorth[own[d]];
        if (colour == 0 && forbidden_[index]) {
            threat = Threat::None;
            score = 0;
        }
        threats_[index * 2 + colour] = static_cast<std::uint8_t>(threat);
        scores_[index * 2 + colour] = score;
    }
}

}  // namespace stonemark
