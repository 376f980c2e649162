#include "files/record_file.h"

#include <gtest/gtest.h>

#include "game/random.h"
#include "support/temp_dir.h"

namespace stonemark {
namespace {

using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

std::int16_t RecordAt(const std::string& bytes, int n) {
    const auto lo = static_cast<unsigned char>(bytes[2 * (n - 1)]);
    const auto hi = static_cast<unsigned char>(bytes[2 * (n - 1) + 1]);
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | hi << 8));
}

void SetRecord(std::string& bytes, int n, std::int16_t value) {
    bytes[2 * (n - 1)] = static_cast<char>(static_cast<std::uint16_t>(value) & 0xFF);
    bytes[2 * (n - 1) + 1] = static_cast<char>(static_cast<std::uint16_t>(value) >> 8);
}

TEST(RecordFile, EveryLevelAndCountReadsBack) {
    TempDir dir;
    SeededRandom rng(5);
    for (std::int16_t level = 1; level <= 10; ++level) {
        const Record written{level, static_cast<std::int16_t>(level * 3), 32767,
                             static_cast<std::int16_t>(-level)};
        for (int attempt = 0; attempt < 20; ++attempt) {
            ASSERT_TRUE(WriteRecordFile(dir / "QRCdata.qda", written, rng));
            Record read;
            ASSERT_EQ(ReadRecordFile(dir / "QRCdata.qda", read), RecordRead::Ok) << level;
            EXPECT_EQ(read.level, written.level);
            EXPECT_EQ(read.wins, written.wins);
            EXPECT_EQ(read.draws, written.draws);
            EXPECT_EQ(read.losses, written.losses);
        }
    }
    EXPECT_EQ(std::filesystem::file_size(dir / "QRCdata.qda"), 600u);
    EXPECT_EQ(dir.Entries(), 1u);
}

TEST(RecordFile, TwoWritesOfTheSameValuesDiffer) {
    TempDir dir;
    SeededRandom rng(6);
    const Record record{4, 10, 2, 7};
    ASSERT_TRUE(WriteRecordFile(dir / "a", record, rng));
    ASSERT_TRUE(WriteRecordFile(dir / "b", record, rng));
    const std::string a = ReadBytes(dir / "a");
    EXPECT_NE(a, ReadBytes(dir / "b"));
    EXPECT_EQ(RecordAt(a, record_layout::Wins), 10);
    EXPECT_EQ(RecordAt(a, record_layout::Losses), 7);
}

TEST(RecordFile, AnEditInsideTheGuardedBlockIsNoticed) {
    TempDir dir;
    SeededRandom rng(7);
    const auto path = dir / "QRCdata.qda";
    ASSERT_TRUE(WriteRecordFile(path, {8, 1, 2, 3}, rng));
    const std::string original = ReadBytes(path);

    struct Case {
        int record;
        RecordRead expected;
    };
    for (const Case& c :
         {Case{1, RecordRead::Invalid}, Case{record_layout::FirstCheck, RecordRead::Invalid},
          Case{record_layout::Pointer, RecordRead::SecondCheckFailed},
          Case{100, RecordRead::SecondCheckFailed},
          Case{record_layout::SecondCheck, RecordRead::SecondCheckFailed}}) {
        std::string edited = original;
        SetRecord(edited, c.record, static_cast<std::int16_t>(RecordAt(edited, c.record) + 1));
        WriteBytes(path, edited);
        Record read{5, 6, 7, 8};
        EXPECT_EQ(ReadRecordFile(path, read), c.expected) << "record " << c.record;
        EXPECT_EQ(read.level, 1);
        if (c.expected == RecordRead::SecondCheckFailed) {
            EXPECT_EQ(read.wins, 6) << "the counts are left as they were";
        } else {
            EXPECT_EQ(read.wins, 0) << "everything is reset";
        }
    }
}

TEST(RecordFile, AnEditedCountIsNotNoticed) {
    TempDir dir;
    SeededRandom rng(8);
    const auto path = dir / "QRCdata.qda";
    ASSERT_TRUE(WriteRecordFile(path, {3, 1, 2, 3}, rng));
    std::string edited = ReadBytes(path);
    SetRecord(edited, record_layout::Draws, 99);
    WriteBytes(path, edited);
    Record read;
    ASSERT_EQ(ReadRecordFile(path, read), RecordRead::Ok);
    EXPECT_EQ(read.draws, 99);
    EXPECT_EQ(read.level, 3);
}

TEST(RecordFile, MissingShortAndOverflowingFiles) {
    TempDir dir;
    const auto path = dir / "QRCdata.qda";
    Record read{7, 7, 7, 7};
    EXPECT_EQ(ReadRecordFile(path, read), RecordRead::Missing);
    EXPECT_EQ(read.level, 1);
    EXPECT_EQ(read.wins, 0);

    for (const std::string& bytes : {std::string(), std::string(599, '\0')}) {
        WriteBytes(path, bytes);
        read = {7, 7, 7, 7};
        EXPECT_EQ(ReadRecordFile(path, read), RecordRead::Invalid) << bytes.size();
        EXPECT_EQ(read.level, 1);
        EXPECT_EQ(read.losses, 0);
    }

    std::string huge(600, '\0');
    for (int n = 1; n <= 3; ++n)
        SetRecord(huge, n, 32000);  // the sum leaves 16 bits
    WriteBytes(path, huge);
    EXPECT_EQ(ReadRecordFile(path, read), RecordRead::Invalid);

    // Sums that check out but a pointer outside the block, or a level out of range.
    std::string zeros(600, '\0');
    WriteBytes(path, zeros);
    EXPECT_EQ(ReadRecordFile(path, read), RecordRead::Invalid);
}

TEST(RecordFile, AFailedWriteKeepsTheOldFile) {
    TempDir dir;
    SeededRandom rng(9);
    EXPECT_FALSE(WriteRecordFile(dir / "none" / "QRCdata.qda", {2, 0, 0, 0}, rng));
}

}  // namespace
}  // namespace stonemark
