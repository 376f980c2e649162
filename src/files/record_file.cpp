#include "record_file.h"

#include <array>
#include <limits>
#include <string>

#include "atomic_file.h"
#include "game/random.h"

namespace stonemark {

namespace layout = record_layout;

namespace {

using Records = std::array<std::int16_t, layout::Records + 1>;  // index 0 unused

// A number that makes `sum` plus it a multiple of `modulus`: a random multiple plus the
// amount, 1 to modulus, still missing.
std::int16_t CheckValue(int sum, int modulus, Random& rng) {
    return static_cast<std::int16_t>(rng.Below(10) * modulus + (modulus - sum % modulus));
}

}  // namespace

bool WriteRecordFile(const std::filesystem::path& path, const Record& record, Random& rng) {
    std::error_code why;
    return WriteRecordFile(path, record, rng, why);
}

bool WriteRecordFile(const std::filesystem::path& path, const Record& record, Random& rng,
                     std::error_code& why) {
    Records r{};
    int sum = 0;
    auto put = [&](int n, int value) {
        r[n] = static_cast<std::int16_t>(value);
        if (n <= layout::SecondCheck) sum += value;
    };
    for (int n = 1; n < layout::FirstCheck; ++n)
        put(n, rng.Below(layout::GuardedFiller));
    put(layout::FirstCheck, CheckValue(sum, layout::FirstModulus, rng));
    const int pointed =
        layout::PointedFirst + rng.Below(layout::PointedLast - layout::PointedFirst + 1);
    put(layout::Pointer, pointed);
    for (int n = layout::Pointer + 1; n < layout::SecondCheck; ++n) {
        put(n, n == pointed ? rng.Below(6) * layout::LevelBase + record.level
                            : rng.Below(layout::GuardedFiller));
    }
    put(layout::SecondCheck, CheckValue(sum, layout::SecondModulus, rng));
    for (int n = layout::SecondCheck + 1; n <= layout::Records; ++n) {
        put(n, rng.Below(layout::OuterFiller));
    }
    r[layout::Wins] = record.wins;
    r[layout::Draws] = record.draws;
    r[layout::Losses] = record.losses;

    std::string bytes;
    for (int n = 1; n <= layout::Records; ++n) {
        const auto v = static_cast<std::uint16_t>(r[n]);
        bytes += static_cast<char>(v & 0xFF);
        bytes += static_cast<char>(v >> 8);
    }
    return WriteFileAtomically(path, bytes, why);
}

RecordRead ReadRecordFile(const std::filesystem::path& path, Record& record) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        record = {};
        return RecordRead::Missing;
    }
    const auto bytes = ReadWholeFile(path);
    if (!bytes) {
        record = {};
        return RecordRead::Invalid;
    }
    return ReadRecordBytes(*bytes, record);
}

RecordRead ReadRecordBytes(std::string_view bytes, Record& record) {
    auto invalid = [&record] {
        record = {};
        return RecordRead::Invalid;
    };
    if (bytes.size() < 2 * layout::Records) return invalid();

    Records r{};
    for (int n = 1; n <= layout::Records; ++n) {
        const auto lo = static_cast<unsigned char>(bytes[2 * (n - 1)]);
        const auto hi = static_cast<unsigned char>(bytes[2 * (n - 1) + 1]);
        r[n] = static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | hi << 8));
    }

    // The sums are 16-bit: one that leaves that range means an edited file.
    int sum = 0;
    auto add = [&sum](int value) {
        sum += value;
        return sum >= std::numeric_limits<std::int16_t>::min() &&
               sum <= std::numeric_limits<std::int16_t>::max();
    };
    for (int n = 1; n <= layout::FirstCheck; ++n) {
        if (!add(r[n])) return invalid();
    }
    if (sum % layout::FirstModulus != 0) return invalid();
    for (int n = layout::FirstCheck + 1; n <= layout::SecondCheck; ++n) {
        if (!add(r[n])) return invalid();
    }
    if (sum % layout::SecondModulus != 0) {
        record.level = 1;
        return RecordRead::SecondCheckFailed;
    }

    const int pointed = r[layout::Pointer];
    if (pointed < layout::PointedFirst || pointed > layout::PointedLast) return invalid();
    const int level = r[pointed] % layout::LevelBase;
    if (level < 1 || level > 10) return invalid();

    record.level = static_cast<std::int16_t>(level);
    record.wins = r[layout::Wins];
    record.draws = r[layout::Draws];
    record.losses = r[layout::Losses];
    return RecordRead::Ok;
}

}  // namespace stonemark
