// The record file: the user's level and results against the computer.
//
// 300 little-endian 16-bit records.  The level hides among random values in a guarded block
// closed by two check records, so that an edited file is noticed; the three counts are plain.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "folder_lock.h"

namespace stonemark {

class Random;

inline constexpr std::string_view RecordFileName = "QRCdata.qda";
inline constexpr std::string_view RecordInvalidMessage =
    "Not a valid record file, all your record data will be reset";
inline constexpr std::string_view RecordSecondCheckMessage = "not a valid file";

struct Record {
    std::int16_t level = 1;
    std::int16_t wins = 0;
    std::int16_t draws = 0;
    std::int16_t losses = 0;
};

enum class RecordRead {
    Ok,
    Missing,            // a first start: level 1, no results, nothing to say
    Invalid,            // show RecordInvalidMessage; level 1, no results
    SecondCheckFailed,  // show RecordSecondCheckMessage; level 1, the counts left as they were
    Unreadable,         // the system refuses to read it (permission denied, a read error):
                        // level 1, no results, and the file is no one's to write over
};

// What the window says of a record file it cannot read, with the system's reason.
std::string RecordUnreadableMessage(const std::filesystem::path& path, const std::error_code& why);

// One change to the record, made to whatever the file holds at that moment: another copy of the
// program on the same files may have written it since this one read it.
struct RecordChange {
    enum class Level { Kept, AtLeast, Exactly };

    int wins = 0;  // added to the counts, which stop at the 16-bit limit
    int draws = 0;
    int losses = 0;
    bool clearCounts = false;  // the counts go to 0 before the additions
    Level levelChange = Level::Kept;
    std::int16_t level = 1;

    static RecordChange Win() { return {.wins = 1}; }
    static RecordChange Draw() { return {.draws = 1}; }
    static RecordChange Loss() { return {.losses = 1}; }
    static RecordChange ClearCounts() { return {.clearCounts = true}; }
    // A promotion: a level reached meanwhile in another copy is not taken away.
    static RecordChange LevelAtLeast(std::int16_t level) {
        return {.levelChange = Level::AtLeast, .level = level};
    }
    static RecordChange LevelExactly(std::int16_t level) {
        return {.levelChange = Level::Exactly, .level = level};
    }

    Record AppliedTo(Record record) const;
    // This change and then `next`, as one.
    RecordChange Then(const RecordChange& next) const;
    bool None() const { return *this == RecordChange{}; }
    friend bool operator==(const RecordChange&, const RecordChange&) = default;
};

// Writes all 300 records with fresh filler, whole or not at all.
bool WriteRecordFile(const std::filesystem::path& path, const Record& record, Random& rng);
// The same; on failure `why` holds the system's reason.
bool WriteRecordFile(const std::filesystem::path& path, const Record& record, Random& rng,
                     std::error_code& why);

// Reads the file into `record` as the result says.
RecordRead ReadRecordFile(const std::filesystem::path& path, Record& record);
// The same; when the file is unreadable `why` holds the system's reason.
RecordRead ReadRecordFile(const std::filesystem::path& path, Record& record, std::error_code& why);

// Makes `change` to the record the file holds, under its folder's lock, and writes it; `written`
// is then what the file holds.  A file that holds no record to change (missing, or not a valid
// record file) gets `fallback`, this copy's own values with the change already made to them.
// A file that cannot be read is not written over: false, with the reason in `why`.  A lock
// another copy keeps for longer than `lockWait` is a failed write too (FolderBusyError).
bool UpdateRecordFile(const std::filesystem::path& path, const RecordChange& change,
                      const Record& fallback, Random& rng, Record& written, std::error_code& why,
                      std::chrono::milliseconds lockWait = FolderLock::MaxWait);

// The same, from the file's bytes.
RecordRead ReadRecordBytes(std::string_view bytes, Record& record);

// The layout, shared by writer and reader (record numbers count from 1).
namespace record_layout {
inline constexpr int Records = 300;
inline constexpr int FirstCheck = 40;  // closes records 1..40: their sum is a multiple of 97
inline constexpr int FirstModulus = 97;
inline constexpr int Pointer = 41;       // names the record that holds the level
inline constexpr int PointedFirst = 42;  // the pointer's range
inline constexpr int PointedLast = 119;
inline constexpr int SecondCheck = 120;  // closes 1..120: their sum is a multiple of 89
inline constexpr int SecondModulus = 89;
inline constexpr int LevelBase = 16;       // the level is the pointed record modulo 16
inline constexpr int GuardedFiller = 100;  // filler 0..99 inside the guarded block
inline constexpr int OuterFiller = 10000;  // filler 0..9999 after it
inline constexpr int Wins = 150;
inline constexpr int Draws = 200;
inline constexpr int Losses = 250;
// The largest sum the guarded block can reach stays inside 16 bits: filler of at most 99 (the
// disguised level, at most 5 * 16 + 10, is smaller), the pointer and two checks of at most ten
// times their modulus.
static_assert((FirstCheck - 1) * (GuardedFiller - 1) + 10 * FirstModulus + PointedLast +
                  (SecondCheck - Pointer - 1) * (GuardedFiller - 1) + 10 * SecondModulus <=
              32767);
}  // namespace record_layout

}  // namespace stonemark
