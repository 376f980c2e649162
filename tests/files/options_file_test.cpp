#include "files/options_file.h"

#include <gtest/gtest.h>

#include "game/rules/renju.h"
#include "support/temp_dir.h"

namespace stonemark {
namespace {

using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

struct Read {
    OptionsRead result;
    SettingsRecord settings;
    std::int16_t emailReminder = 1;
};

Read ReadFrom(const TempDir& dir, std::string_view text) {
    WriteBytes(dir / "default.qop", text);
    Read r;
    r.result = ReadOptionsFile(dir / "default.qop", r.settings, r.emailReminder);
    return r;
}

TEST(OptionsFile, WritesSixLinesInOrder) {
    TempDir dir;
    SettingsRecord s;
    s.Mode = GameMode::UserVsUser;
    s.Rule = 1;
    s.Remind = 0;
    s.Sound = 0;
    s.Music = 3;
    ASSERT_TRUE(WriteOptionsFile(dir / "default.qop", s, 0));
    EXPECT_EQ(ReadBytes(dir / "default.qop"),
              "Mode=4\r\nRule=1\r\nRemind=0\r\nSound=0\r\nMusic=3\r\nEmailReminder=0\r\n");
}

TEST(OptionsFile, RoundTripsButNeverReadsMusic) {
    TempDir dir;
    SettingsRecord written;
    written.Mode = GameMode::PcVsPc;
    written.Rule = 1;
    written.Remind = 0;
    written.Music = 9;
    ASSERT_TRUE(WriteOptionsFile(dir / "default.qop", written, 0));
    Read r;
    ASSERT_EQ(ReadOptionsFile(dir / "default.qop", r.settings, r.emailReminder), OptionsRead::Ok);
    EXPECT_EQ(r.settings.Mode, GameMode::PcVsPc);
    EXPECT_FALSE(r.settings.PcOpponent);
    EXPECT_EQ(r.settings.Rule, 1);
    EXPECT_EQ(r.settings.Remind, 0);
    EXPECT_EQ(r.settings.Sound, 1);
    EXPECT_EQ(r.settings.Music, 0);
    EXPECT_EQ(r.emailReminder, 0);
}

// The renju rule is Rule=3 (an older copy reads it as the free rule: ApplyOptionsToMenus).
TEST(OptionsFile, KeepsTheRenjuRule) {
    TempDir dir;
    SettingsRecord written;
    written.Rule = RenjuRule;
    ASSERT_TRUE(WriteOptionsFile(dir / "default.qop", written, 1));
    EXPECT_NE(ReadBytes(dir / "default.qop").find("\r\nRule=3\r\n"), std::string::npos);
    Read r;
    ASSERT_EQ(ReadOptionsFile(dir / "default.qop", r.settings, r.emailReminder), OptionsRead::Ok);
    EXPECT_EQ(r.settings.Rule, RenjuRule);
}

// The attachment reminder's choice alone is a file that remembers nothing else; over options
// another copy remembers it changes only the reminder.
TEST(OptionsFile, TheReminderAloneRemembersNothingElseAndKeepsWhatIsRemembered) {
    testing::TempDir dir;
    const auto path = dir / "default.qop";
    std::error_code why;
    ASSERT_TRUE(WriteReminderOnly(path, 0, why));
    SettingsRecord read;
    std::int16_t reminder = 1;
    bool remembered = true;
    ASSERT_EQ(ReadOptionsFile(path, read, reminder, &remembered), OptionsRead::Ok);
    EXPECT_FALSE(remembered);
    EXPECT_EQ(reminder, 0);

    SettingsRecord kept;
    kept.Rule = RenjuRule;
    kept.Mode = GameMode::UserVsUser;
    ASSERT_TRUE(WriteOptionsFile(path, kept, 1));
    ASSERT_TRUE(WriteReminderOnly(path, 0, why));
    SettingsRecord after;
    ASSERT_EQ(ReadOptionsFile(path, after, reminder, &remembered), OptionsRead::Ok);
    EXPECT_TRUE(remembered);
    EXPECT_EQ(reminder, 0);
    EXPECT_EQ(after.Rule, RenjuRule);
    EXPECT_EQ(after.Mode, GameMode::UserVsUser);
}

TEST(OptionsFile, KeysAndValuesAreReadAsWritten) {
    TempDir dir;
    const Read empty = ReadFrom(dir, "");
    EXPECT_EQ(empty.result, OptionsRead::Ok);
    EXPECT_EQ(empty.settings, SettingsRecord{});

    const Read r = ReadFrom(dir,
                            "mode=1\nRULE =1\nrEmInD=0\nno equals sign\nSound=2.5\nRule=7\n"
                            "Mode=x\nOther=5\n");
    EXPECT_EQ(r.result, OptionsRead::Ok);
    EXPECT_EQ(r.settings.Mode, 0) << "\"x\" reads as 0, the last Mode line wins";
    EXPECT_TRUE(r.settings.PcOpponent);
    EXPECT_EQ(r.settings.Rule, 7) << "\"RULE \" with its space is another key; 7 is kept as read";
    EXPECT_EQ(r.settings.Remind, 0);
    EXPECT_EQ(r.settings.Sound, 2) << "2.5 rounds to even";
}

TEST(OptionsFile, AValueBeyond16BitsStopsTheReadKeepingEarlierKeys) {
    TempDir dir;
    const Read r = ReadFrom(dir, "Mode=4\r\nRule=40000\r\nSound=0\r\n");
    EXPECT_EQ(r.result, OptionsRead::Unrecognised);
    EXPECT_EQ(r.settings.Mode, GameMode::UserVsUser);
    EXPECT_FALSE(r.settings.PcOpponent);
    EXPECT_EQ(r.settings.Rule, 0);
    EXPECT_EQ(r.settings.Sound, 1);
}

TEST(OptionsFile, AMissingFileIsSaidSo) {
    TempDir dir;
    SettingsRecord s;
    std::int16_t reminder = 1;
    EXPECT_EQ(ReadOptionsFile(dir / "default.qop", s, reminder), OptionsRead::Missing);
    EXPECT_FALSE(WriteOptionsFile(dir / "no-folder" / "default.qop", s, reminder));
}

}  // namespace
}  // namespace stonemark

namespace stonemark {
namespace {

TEST(OptionsFile, KeepsTheChosenEngineOnlyOnceOneWasChosen) {
    testing::TempDir dir;
    SettingsRecord s;
    ASSERT_TRUE(WriteOptionsFile(dir / "default.qop", s, 1));
    EXPECT_EQ(testing::ReadBytes(dir / "default.qop").find("Engine"), std::string::npos);

    s.Engine = 1;
    s.EnginePath = "/home/me/engines/pbrain-x 2=b";
    ASSERT_TRUE(WriteOptionsFile(dir / "default.qop", s, 1));
    const std::string text = testing::ReadBytes(dir / "default.qop");
    EXPECT_NE(text.find("\r\nEngine=1\r\nEnginePath=/home/me/engines/pbrain-x 2=b\r\n"),
              std::string::npos)
        << text;
    SettingsRecord back;
    std::int16_t reminder = 0;
    ASSERT_EQ(ReadOptionsFile(dir / "default.qop", back, reminder), OptionsRead::Ok);
    EXPECT_EQ(back.Engine, 1);
    EXPECT_EQ(back.EnginePath, s.EnginePath);

    // The built-in level chosen again: the engine's program is still remembered.
    s.Engine = 0;
    ASSERT_TRUE(WriteOptionsFile(dir / "default.qop", s, 1));
    SettingsRecord again;
    ASSERT_EQ(ReadOptionsFile(dir / "default.qop", again, reminder), OptionsRead::Ok);
    EXPECT_EQ(again.Engine, 0);
    EXPECT_EQ(again.EnginePath, s.EnginePath);

    // A path that would break the line is not written.
    s.Engine = 1;
    s.EnginePath = "/tmp/evil\r\nMode=9";
    ASSERT_TRUE(WriteOptionsFile(dir / "default.qop", s, 1));
    EXPECT_EQ(testing::ReadBytes(dir / "default.qop").find("Mode=9"), std::string::npos);
}

}  // namespace
}  // namespace stonemark

namespace stonemark {
namespace {

// The board's marks: a key each, written only once it is not its default, so that a file that
// never changed them stays as it was (WritesSixLinesInOrder).
TEST(OptionsFile, KeepsTheBoardsMarksOnlyWhenNotTheirDefaults) {
    testing::TempDir dir;
    SettingsRecord s;
    s.ShowForbidden = 0;
    s.MoveNumbers = 1;
    ASSERT_TRUE(WriteOptionsFile(dir / "default.qop", s, 1));
    const std::string text = testing::ReadBytes(dir / "default.qop");
    EXPECT_NE(text.find("\r\nShowForbidden=0\r\nMoveNumbers=1\r\n"), std::string::npos) << text;
    SettingsRecord back;
    std::int16_t reminder = 1;
    ASSERT_EQ(ReadOptionsFile(dir / "default.qop", back, reminder), OptionsRead::Ok);
    EXPECT_EQ(back.ShowForbidden, 0);
    EXPECT_EQ(back.MoveNumbers, 1);

    s.MoveNumbers = 0;
    ASSERT_TRUE(WriteOptionsFile(dir / "default.qop", s, 1));
    const std::string one = testing::ReadBytes(dir / "default.qop");
    EXPECT_NE(one.find("ShowForbidden=0"), std::string::npos);
    EXPECT_EQ(one.find("MoveNumbers"), std::string::npos);
}

// A file from before the marks reads with both at their defaults, and any other value than
// the off one reads as the default: a later copy's value does no harm.
TEST(OptionsFile, AnOlderFileShowsTheForbiddenPointsAndNoNumbers) {
    testing::TempDir dir;
    WriteBytes(dir / "default.qop",
               "Mode=3\r\nRule=1\r\nRemind=1\r\nSound=1\r\nMusic=0\r\nEmailReminder=1\r\n");
    SettingsRecord read;
    std::int16_t reminder = 0;
    ASSERT_EQ(ReadOptionsFile(dir / "default.qop", read, reminder), OptionsRead::Ok);
    EXPECT_EQ(read.ShowForbidden, 1);
    EXPECT_EQ(read.MoveNumbers, 0);
    EXPECT_EQ(read.Rule, 1);

    WriteBytes(dir / "default.qop", "ShowForbidden=7\r\nMoveNumbers=7\r\n");
    ASSERT_EQ(ReadOptionsFile(dir / "default.qop", read, reminder), OptionsRead::Ok);
    EXPECT_EQ(read.ShowForbidden, 1);
    EXPECT_EQ(read.MoveNumbers, 0);
}

// Two copies: each mark is the user's last choice of it, in whichever copy it was made.
TEST(OptionsFile, MergingKeepsTheOtherCopysChoiceOfTheMarks) {
    testing::TempDir dir;
    const auto path = dir / "default.qop";
    KeptOptions before;
    ASSERT_TRUE(WriteOptionsFile(path, before.settings, before.emailReminder));
    // Another copy turns the numbers on...
    SettingsRecord other = before.settings;
    other.MoveNumbers = 1;
    ASSERT_TRUE(WriteOptionsFile(path, other, 1));
    // ...and this one, which still holds the file as it was, turns the crosses off.
    KeptOptions now = before;
    now.settings.ShowForbidden = 0;
    std::error_code why;
    ASSERT_TRUE(MergeOptionsFile(path, before, now, why));
    SettingsRecord read;
    std::int16_t reminder = 1;
    ASSERT_EQ(ReadOptionsFile(path, read, reminder), OptionsRead::Ok);
    EXPECT_EQ(read.ShowForbidden, 0);
    EXPECT_EQ(read.MoveNumbers, 1);
}

}  // namespace
}  // namespace stonemark
