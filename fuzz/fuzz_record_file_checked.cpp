// Any bytes as a record file whose two check records are first made right, so that the fuzzer
// gets past the sums to the pointer, the level and the counts.  What the reader makes of it is
// compared with a second, independent reading of the layout.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "files/record_file.h"

namespace {

namespace layout = stonemark::record_layout;

int Get(const std::string& bytes, int n) {
    const auto lo = static_cast<unsigned char>(bytes[2 * (n - 1)]);
    const auto hi = static_cast<unsigned char>(bytes[2 * (n - 1) + 1]);
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | hi << 8));
}

void Put(std::string& bytes, int n, int value) {
    const auto v = static_cast<std::uint16_t>(static_cast<std::int16_t>(value));
    bytes[2 * (n - 1)] = static_cast<char>(v & 0xFF);
    bytes[2 * (n - 1) + 1] = static_cast<char>(v >> 8);
}

// Moves record `check` as little as it can so that records 1..check sum to a multiple of
// `modulus`.
void MakeCheckRight(std::string& bytes, int check, int modulus) {
    long long sum = 0;
    for (int n = 1; n <= check; ++n)
        sum += Get(bytes, n);
    const long long off = ((sum % modulus) + modulus) % modulus;
    long long value = Get(bytes, check) - off;
    if (value < INT16_MIN) value += modulus;
    Put(bytes, check, static_cast<int>(value));
}

struct Expected {
    stonemark::RecordRead result;
    stonemark::Record record;
};

// The layout read again: every running sum of the guarded block in 16 bits, both sums
// multiples of their moduli, the pointer in its range and a level from 1 to 10.
Expected ReadAgain(const std::string& bytes) {
    const Expected invalid{stonemark::RecordRead::Invalid, stonemark::Record{}};
    long long prefix = 0;
    for (int n = 1; n <= layout::SecondCheck; ++n) {
        prefix += Get(bytes, n);
        if (prefix < INT16_MIN || prefix > INT16_MAX) return invalid;
        if (n == layout::FirstCheck && prefix % layout::FirstModulus != 0) return invalid;
    }
    if (prefix % layout::SecondModulus != 0) std::abort();  // made right above
    const int pointer = Get(bytes, layout::Pointer);
    if (pointer < layout::PointedFirst || pointer > layout::PointedLast) return invalid;
    const int level = Get(bytes, pointer) % layout::LevelBase;
    if (level < 1 || level > 10) return invalid;
    return {stonemark::RecordRead::Ok,
            stonemark::Record{static_cast<std::int16_t>(level),
                              static_cast<std::int16_t>(Get(bytes, layout::Wins)),
                              static_cast<std::int16_t>(Get(bytes, layout::Draws)),
                              static_cast<std::int16_t>(Get(bytes, layout::Losses))}};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    if (bytes.size() < 2 * layout::Records) bytes.resize(2 * layout::Records, '\0');
    MakeCheckRight(bytes, layout::FirstCheck, layout::FirstModulus);
    MakeCheckRight(bytes, layout::SecondCheck, layout::SecondModulus);

    stonemark::Record record{3, 4, 5, 6};
    const auto result = stonemark::ReadRecordBytes(bytes, record);
    const Expected expected = ReadAgain(bytes);
    if (result != expected.result) std::abort();
    if (record.level != expected.record.level || record.wins != expected.record.wins ||
        record.draws != expected.record.draws || record.losses != expected.record.losses) {
        std::abort();
    }
    return 0;
}
