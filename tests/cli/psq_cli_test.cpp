// The command line's PSQ records: convert in both directions, analyse --file.
#include <gtest/gtest.h>

#include <sstream>

#include "cli/cli.h"
#include "cli_run.h"
#include "files/psq.h"
#include "files/text_board.h"
#include "support/temp_dir.h"

namespace stonemark {
namespace {

const char* kRecord =
    "Piskvorky 15x15, 11:11, 0\r\n7,8,0\r\n8,7,10\r\n8,8,20\r\n9,9,5\r\n9,8,7\r\n"
    "black-engine\r\nwhite-engine\r\n-1\r\n";

TEST(PsqCli, AnalyseReadsARecordByItsContent) {
    testing::TempDir dir;
    testing::WriteBytes(dir / "game.txt", kRecord);  // the name says nothing
    const CliRun fromRecord =
        Cli({"analyse", "--seed", "7", "--file", (dir / "game.txt").string()});
    ASSERT_EQ(fromRecord.status, 0) << fromRecord.err;
    EXPECT_EQ(fromRecord.out, Cli({"analyse", "--seed", "7", "--moves", "G8 H9 H8 I7 I8"}).out);

    testing::WriteBytes(dir / "bad.psq", "Piskvorky 15x15, 11:11, 0\r\n8,8,0\r\n8,8,0\r\n");
    const CliRun bad = Cli({"analyse", "--file", (dir / "bad.psq").string()});
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("Fail to load game / position."), std::string::npos) << bad.err;
    EXPECT_NE(bad.err.find("taken twice"), std::string::npos) << bad.err;
}

TEST(PsqCli, ConvertsARecordToEveryFormAndBack) {
    testing::TempDir dir;
    testing::WriteBytes(dir / "game.psq", kRecord);
    const std::string record = (dir / "game.psq").string();
    const CliRun moves = Cli({"convert", record, "--to", "moves"});
    ASSERT_EQ(moves.status, 0) << moves.err;
    EXPECT_EQ(moves.out, "g8h9h8i7i8\n");

    const std::string board = (dir / "game.txt").string();
    ASSERT_EQ(Cli({"convert", record, "--to", "board", "--output", board}).status, 0);
    TextBoardReader reader;
    ASSERT_TRUE(reader.Open(board));
    ASSERT_TRUE(reader.ReadHeader(false)) << reader.problem();
    EXPECT_EQ(reader.header().blackName, "black-engine");
    EXPECT_EQ(reader.header().whiteName, "white-engine");
    ASSERT_TRUE(reader.ReadMoves(15));
    EXPECT_EQ(reader.moves().size(), 5u);

    const CliRun back = Cli({"convert", board, "--to", "psq"});
    ASSERT_EQ(back.status, 0) << back.err;
    EXPECT_EQ(back.out,
              "Piskvorky 15x15, 11:11, 0\r\n7,8,0\r\n8,7,0\r\n8,8,0\r\n9,9,0\r\n9,8,0\r\n"
              "black-engine\r\nwhite-engine\r\n");

    const CliRun fromString = Cli({"convert", "--moves-string", "h8i9", "--to", "psq"});
    ASSERT_EQ(fromString.status, 0) << fromString.err;
    EXPECT_EQ(fromString.out, "Piskvorky 15x15, 11:11, 0\r\n8,8,0\r\n9,7,0\r\nBlack\r\nWhite\r\n");
}

TEST(PsqCli, ReadsOtherBoardSizesButWritesNoTextBoardOfThem) {
    testing::TempDir dir;
    testing::WriteBytes(dir / "small.psq", "Piskvorky 10x10, 5:5, 0\r\n5,5,0\r\n6,6,0\r\n");
    const std::string small = (dir / "small.psq").string();
    const CliRun moves = Cli({"convert", small, "--to", "moves"});
    ASSERT_EQ(moves.status, 0) << moves.err;
    EXPECT_EQ(moves.out, "e6f5\n");
    const CliRun psq = Cli({"convert", small, "--to", "psq"});
    ASSERT_EQ(psq.status, 0) << psq.err;
    EXPECT_EQ(psq.out.rfind("Piskvorky 10x10", 0), 0u);
    const CliRun board = Cli({"convert", small, "--to", "board"});
    EXPECT_EQ(board.status, 2);
    EXPECT_NE(board.err.find("15x15"), std::string::npos) << board.err;
    EXPECT_EQ(Cli({"analyse", "--file", small}).status, 0);
}

}  // namespace
}  // namespace stonemark
