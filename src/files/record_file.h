// The record file: the user's level and results against the computer.
//
// 300 little-endian 16-bit records.  The level hides among random values in a guarded block
// closed by two check records, so that an edited file is noticed; the three counts are plain.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <system_error>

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
};

// Writes all 300 records with fresh filler, whole or not at all.
bool WriteRecordFile(const std::filesystem::path& path, const Record& record, Random& rng);
// The same; on failure `why` holds the system's reason.
bool WriteRecordFile(const std::filesystem::path& path, const Record& record, Random& rng,
                     std::error_code& why);

// Reads the file into `record` as the result says.
RecordRead ReadRecordFile(const std::filesystem::path& path, Record& record);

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
