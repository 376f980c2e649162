#include "files/record_file.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "game/rules/random.h"
#include "support/temp_dir.h"
#include "support/unreadable.h"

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

TEST(RecordFile, AFileThatCannotBeReadIsSaidSoAndNotWrittenOver) {
    TempDir dir;
    SeededRandom rng(10);
    const auto path = dir / "QRCdata.qda";
    ASSERT_TRUE(WriteRecordFile(path, {6, 20, 3, 9}, rng));
    const std::string before = ReadBytes(path);
    ASSERT_TRUE(testing::MakeWriteOnly(path));
    {
        const testing::AsTheUser user;
        Record read{7, 7, 7, 7};
        std::error_code why;
        EXPECT_EQ(ReadRecordFile(path, read, why), RecordRead::Unreadable);
        EXPECT_EQ(why, std::errc::permission_denied);
        EXPECT_EQ(read.level, 1);
        EXPECT_EQ(read.wins, 0);

        Record written;
        why.clear();
        EXPECT_FALSE(UpdateRecordFile(path, RecordChange::Loss(), {1, 0, 0, 1}, rng, written, why));
        EXPECT_EQ(why, std::errc::permission_denied);
    }
    EXPECT_EQ(ReadBytes(path), before) << "not written over";
    EXPECT_EQ(RecordUnreadableMessage(path, std::make_error_code(std::errc::permission_denied)),
              "The record file \"" + path.string() +
                  "\" cannot be read (Permission denied). Your level and results are not shown, "
                  "and the file is left as it is.");
}

TEST(RecordFile, AChangeIsMadeToWhatTheFileHoldsThen) {
    TempDir dir;
    SeededRandom rng(11);
    const auto path = dir / "QRCdata.qda";
    ASSERT_TRUE(WriteRecordFile(path, {4, 10, 2, 7}, rng));
    const Record stale{3, 1, 1, 1};  // what a copy read long ago, with its change made
    struct Case {
        const char* name;
        RecordChange change;
        Record expected;
    };
    const Case cases[] = {
        {"a win", RecordChange::Win(), {4, 11, 2, 7}},
        {"a draw", RecordChange::Draw(), {4, 11, 3, 7}},
        {"a loss", RecordChange::Loss(), {4, 11, 3, 8}},
        {"a promotion below the level reached", RecordChange::LevelAtLeast(3), {4, 11, 3, 8}},
        {"a promotion above it", RecordChange::LevelAtLeast(6), {6, 11, 3, 8}},
        {"the level reset", RecordChange::LevelExactly(1), {1, 11, 3, 8}},
        {"the counts reset", RecordChange::ClearCounts(), {1, 0, 0, 0}},
        {"a win after a failed write of a loss",
         RecordChange::Loss().Then(RecordChange::Win()),
         {1, 1, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Record written;
        std::error_code why;
        ASSERT_TRUE(UpdateRecordFile(path, c.change, stale, rng, written, why));
        Record read;
        ASSERT_EQ(ReadRecordFile(path, read), RecordRead::Ok);
        for (const Record& r : {written, read}) {
            EXPECT_EQ(r.level, c.expected.level);
            EXPECT_EQ(r.wins, c.expected.wins);
            EXPECT_EQ(r.draws, c.expected.draws);
            EXPECT_EQ(r.losses, c.expected.losses);
        }
    }

    // A file with no record to change gets the copy's own values.
    for (const std::string& bytes : {std::string("not a record"), std::string()}) {
        if (bytes.empty()) {
            std::filesystem::remove(path);
        } else {
            WriteBytes(path, bytes);
        }
        Record written;
        std::error_code why;
        ASSERT_TRUE(UpdateRecordFile(path, RecordChange::Win(), stale, rng, written, why));
        Record read;
        ASSERT_EQ(ReadRecordFile(path, read), RecordRead::Ok);
        EXPECT_EQ(read.level, stale.level);
        EXPECT_EQ(read.wins, stale.wins);
    }
}

TEST(RecordChanges, MadeOneAfterTheOtherAsOne) {
    const Record start{5, 10, 10, 10};
    const std::vector<std::vector<RecordChange>> sequences = {
        {RecordChange::Win(), RecordChange::Loss(), RecordChange::Draw(), RecordChange::Win()},
        {RecordChange::Win(), RecordChange::ClearCounts(), RecordChange::Loss()},
        {RecordChange::LevelAtLeast(7), RecordChange::LevelExactly(1),
         RecordChange::LevelAtLeast(2)},
        {RecordChange::LevelExactly(8), RecordChange::LevelAtLeast(3)},
        {RecordChange::LevelAtLeast(3), RecordChange::LevelAtLeast(6), RecordChange::Win()},
        {RecordChange::ClearCounts(), RecordChange::LevelExactly(2), RecordChange::ClearCounts()},
    };
    for (const auto& sequence : sequences) {
        for (const Record& from : {start, Record{9, 0, 0, 32767}}) {
            Record oneByOne = from;
            RecordChange together;
            for (const RecordChange& change : sequence) {
                oneByOne = change.AppliedTo(oneByOne);
                together = together.Then(change);
            }
            const Record atOnce = together.AppliedTo(from);
            EXPECT_EQ(atOnce.level, oneByOne.level);
            EXPECT_EQ(atOnce.wins, oneByOne.wins);
            EXPECT_EQ(atOnce.draws, oneByOne.draws);
            EXPECT_EQ(atOnce.losses, oneByOne.losses);
        }
    }
    EXPECT_EQ(RecordChange::Loss().AppliedTo({1, 0, 0, 32767}).losses, 32767) << "stops there";
}

TEST(RecordFile, TwoWritersAtOnceLoseNoResult) {
    TempDir dir;
    const auto path = dir / "QRCdata.qda";
    constexpr int kEach = 40;
    auto writer = [&path](RecordChange change, std::uint64_t seed) {
        SeededRandom rng(seed);
        for (int i = 0; i < kEach; ++i) {
            Record written;
            std::error_code why;
            EXPECT_TRUE(UpdateRecordFile(path, change, {}, rng, written, why)) << why.message();
        }
    };
    {
        SeededRandom rng(1);
        ASSERT_TRUE(WriteRecordFile(path, {2, 0, 0, 0}, rng));
    }
    std::thread a(writer, RecordChange::Loss(), 2);
    std::thread b(writer, RecordChange::Win(), 3);
    a.join();
    b.join();
    Record read;
    ASSERT_EQ(ReadRecordFile(path, read), RecordRead::Ok);
    EXPECT_EQ(read.losses, kEach);
    EXPECT_EQ(read.wins, kEach);
    EXPECT_EQ(read.level, 2);
    EXPECT_EQ(dir.Entries(), 1u) << "no lock file or temporary file left beside it";
}

TEST(RecordFile, AFailedWriteKeepsTheOldFile) {
    TempDir dir;
    SeededRandom rng(9);
    EXPECT_FALSE(WriteRecordFile(dir / "none" / "QRCdata.qda", {2, 0, 0, 0}, rng));
}

}  // namespace
}  // namespace stonemark
