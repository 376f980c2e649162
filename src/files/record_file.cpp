#include "record_file.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string>

#include "atomic_file.h"
#include "folder_lock.h"
#include "game/rules/random.h"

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

std::string RecordUnreadableMessage(const std::filesystem::path& path, const std::error_code& why) {
    return "The record file \"" + path.string() + "\" cannot be read (" + why.message() +
           "). Your level and results are not shown, and the file is left as it is.";
}

Record RecordChange::AppliedTo(Record record) const {
    auto add = [](std::int16_t& count, int more) {
        count = static_cast<std::int16_t>(std::clamp<int>(count + more, -32768, 32767));
    };
    if (clearCounts) record.wins = record.draws = record.losses = 0;
    add(record.wins, wins);
    add(record.draws, draws);
    add(record.losses, losses);
    if (levelChange == Level::AtLeast) record.level = std::max(record.level, level);
    if (levelChange == Level::Exactly) record.level = level;
    return record;
}

RecordChange RecordChange::Then(const RecordChange& next) const {
    RecordChange both = *this;
    if (next.clearCounts) {
        both.clearCounts = true;
        both.wins = both.draws = both.losses = 0;
    }
    both.wins += next.wins;
    both.draws += next.draws;
    both.losses += next.losses;
    switch (next.levelChange) {
        case Level::Kept:
            break;
        case Level::Exactly:
            both.levelChange = Level::Exactly;
            both.level = next.level;
            break;
        case Level::AtLeast:
            both.level = levelChange == Level::Kept ? next.level : std::max(level, next.level);
            if (levelChange == Level::Kept) both.levelChange = Level::AtLeast;
            break;
    }
    return both;
}

RecordRead ReadRecordFile(const std::filesystem::path& path, Record& record) {
    std::error_code why;
    return ReadRecordFile(path, record, why);
}

RecordRead ReadRecordFile(const std::filesystem::path& path, Record& record, std::error_code& why) {
    why.clear();
    const auto bytes = ReadWholeFile(path, MaxReadBytes, why);
    if (!bytes) {
        record = {};
        if (why == std::errc::no_such_file_or_directory || why == std::errc::not_a_directory) {
            why.clear();
            return RecordRead::Missing;
        }
        // Something that is not a file of ours at all is an invalid record; a file the system
        // will not let us read may be a good one.
        if (why == NotAnOrdinaryFileError() || why == std::errc::file_too_large) {
            why.clear();
            return RecordRead::Invalid;
        }
        return RecordRead::Unreadable;
    }
    return ReadRecordBytes(*bytes, record);
}

bool UpdateRecordFile(const std::filesystem::path& path, const RecordChange& change,
                      const Record& fallback, Random& rng, Record& written, std::error_code& why,
                      std::chrono::milliseconds lockWait) {
    const FolderLock lock(FolderOfFile(path), lockWait);
    if (lock.Refuses(why)) return false;
    Record onDisk;
    const RecordRead read = ReadRecordFile(path, onDisk, why);
    if (read == RecordRead::Unreadable) return false;
    const Record record = read == RecordRead::Ok ? change.AppliedTo(onDisk) : fallback;
    if (!WriteRecordFile(path, record, rng, why)) return false;
    written = record;
    return true;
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
