// Exact substring search over short texts of three symbols, done with bit masks.
//
// A text of up to 64 characters becomes one mask per symbol: bit i of masks[c] is set when
// character i is symbol c.  A pattern of length L matches at start i exactly when, for every
// k < L, masks[symbol k] has bit i + k.  ANDing the shifted masks gives every start at once,
// and the lowest set bit is the leftmost occurrence.  A character that is none of the three
// symbols has no bit in any mask, so no pattern can cover it.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <string_view>

namespace stonemark {

// The number of set bits.  Where the build does not assume the processor's bit count
// instruction, the functions that count most are built twice (STONEMARK_WITH_POPCNT below),
// and inside the clone for processors that have it this is that one instruction.
inline int CountBits(std::uint64_t x) {
    return std::popcount(x);
}

// Put before a hot function's definition: with GCC on x86-64 the function is compiled twice,
// for processors with the bit count instruction and for any x86-64 processor, and the loader
// picks one once, so the program still runs on the oldest ones.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && !defined(__POPCNT__)
#define STONEMARK_WITH_POPCNT __attribute__((target_clones("popcnt", "default")))
#else
#define STONEMARK_WITH_POPCNT
#endif

// The three characters of an alphabet, in symbol order 0, 1, 2.
using Alphabet = std::array<char, 3>;

struct BitText {
    std::array<std::uint64_t, 3> masks{};
    int length = 0;

    static constexpr int MaxLength = 64;

    void Set(int position, int symbol) { masks[symbol] |= std::uint64_t{1} << position; }
    // Makes the positions of `cut` unusable by any later match.
    void Block(std::uint64_t cut) {
        for (auto& m : masks)
            m &= ~cut;
    }
};

struct BitPattern {
    static constexpr int MaxLength = 16;
    // The pattern's characters as (symbol, offset) pairs, rarest symbol first, so that a
    // search can stop as soon as no start is left.
    std::array<std::int8_t, MaxLength> symbols{};
    std::array<std::int8_t, MaxLength> offsets{};
    int length = 0;
    bool matchable = false;  // false for a text with a character outside the alphabet
};

// Encodes `text`; texts longer than BitText::MaxLength are cut there (callers check first).
inline BitText EncodeText(std::string_view text, const Alphabet& alphabet) {
    BitText t;
    t.length =
        static_cast<int>(text.size() < BitText::MaxLength ? text.size() : BitText::MaxLength);
    for (int i = 0; i < t.length; ++i) {
        for (int c = 0; c < 3; ++c) {
            if (text[i] == alphabet[c]) t.Set(i, c);
        }
    }
    return t;
}

// `rare` lists the alphabet's symbols from the rarest to the most common on a board line.
inline BitPattern EncodePattern(std::string_view text, const Alphabet& alphabet,
                                const std::array<int, 3>& rare = {0, 1, 2}) {
    BitPattern p;
    if (text.empty() || text.size() > BitPattern::MaxLength) return p;
    p.length = static_cast<int>(text.size());
    for (char ch : text) {
        if (ch != alphabet[0] && ch != alphabet[1] && ch != alphabet[2]) return p;
    }
    p.matchable = true;
    int i = 0;
    for (int symbol : rare) {
        for (int k = 0; k < p.length; ++k) {
            if (text[k] != alphabet[symbol]) continue;
            p.symbols[i] = static_cast<std::int8_t>(symbol);
            p.offsets[i] = static_cast<std::int8_t>(k);
            ++i;
        }
    }
    return p;
}

// A mask with bit i set for every start i at which `p` occurs in `t`.
inline std::uint64_t MatchStarts(const BitText& t, const BitPattern& p) {
    if (!p.matchable || p.length > t.length) return 0;
    std::uint64_t starts = ~std::uint64_t{0};
    for (int i = 0; i < p.length && starts != 0; ++i)
        starts &= t.masks[p.symbols[i]] >> p.offsets[i];
    return starts;
}

inline bool Contains(const BitText& t, const BitPattern& p) {
    return MatchStarts(t, p) != 0;
}

}  // namespace stonemark
