#include "files/atomic_file.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace stonemark {
namespace {

using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

TEST(WriteFileAtomically, ReplacesTheFileAndLeavesNothingElse) {
    TempDir dir;
    const auto file = dir / "game.txt";
    WriteBytes(file, "old contents");
    ASSERT_TRUE(WriteFileAtomically(file, "new\r\ncontents"));
    EXPECT_EQ(ReadBytes(file), "new\r\ncontents");
    EXPECT_EQ(dir.Entries(), 1u);
}

TEST(WriteFileAtomically, AFailedWriteLeavesTheOldFile) {
    TempDir dir;
    EXPECT_FALSE(WriteFileAtomically(dir / "missing-folder" / "x.txt", "data"));

    // A folder standing where the file should go cannot be replaced.
    std::filesystem::create_directory(dir / "taken");
    EXPECT_FALSE(WriteFileAtomically(dir / "taken", "data"));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "taken"));
    EXPECT_EQ(dir.Entries(), 1u) << "no temporary file is left behind";
}

TEST(ReadWholeFile, NothingForAMissingFileOrAFolder) {
    TempDir dir;
    EXPECT_FALSE(ReadWholeFile(dir / "none"));
    EXPECT_FALSE(ReadWholeFile(dir.path()));
    WriteBytes(dir / "empty", "");
    EXPECT_EQ(ReadWholeFile(dir / "empty"), "");
}

TEST(SplitLines, AcceptsEveryLineEnd) {
    struct Case {
        std::string_view text;
        std::vector<std::string> lines;
    };
    for (const Case& c : std::vector<Case>{
             {"a\r\nb\r\n", {"a", "b"}},
             {"a\nb", {"a", "b"}},
             {"a\rb\r", {"a", "b"}},
             {"a\r\rb", {"a", "", "b"}},
             {"a\n\r\nb", {"a", "", "b"}},
             {"", {}},
             {"\r\n", {""}},
         }) {
        EXPECT_EQ(SplitLines(c.text), c.lines) << ::testing::PrintToString(std::string(c.text));
    }
}

}  // namespace
}  // namespace stonemark
