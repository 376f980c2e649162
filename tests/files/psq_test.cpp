#include "files/psq.h"

#include <gtest/gtest.h>

#include <random>

#include "files/text_board.h"
#include "game/rules/five.h"
#include "support/boards.h"
#include "support/temp_dir.h"
#include "support/text_lines.h"

namespace stonemark {
namespace {

using testing::CrLf;

TEST(Psq, ReadsAManagersRecord) {
    const PsqRead read = ReadPsqText(CrLf({"Piskvorky 15x15, 11:11, 0", "8,8,0", "9,9,1250",
                                           "7,9,31", "first-engine.exe", "second engine", "-1"}));
    ASSERT_TRUE(read.ok) << read.problem;
    EXPECT_EQ(read.game.size, 15);
    ASSERT_EQ(read.game.moves.size(), 3u);
    // Column 8, row 8 from the top: our row 7, column 7 (H8).
    EXPECT_EQ(read.game.moves[0].at, (Point{7, 7}));
    EXPECT_EQ(read.game.moves[1].at, (Point{8, 8}));
    EXPECT_EQ(read.game.moves[1].ms, 1250);
    EXPECT_EQ(read.game.moves[2].at, (Point{8, 6}));
    EXPECT_EQ(read.game.blackName, "first-engine.exe");
    EXPECT_EQ(read.game.whiteName, "second engine");
}

TEST(Psq, TakesOtherLineEndsAndNoTimes) {
    const PsqRead read = ReadPsqText("Piskvorky 20x20, 1:1, 1\n10,10\n11,11\n");
    ASSERT_TRUE(read.ok) << read.problem;
    EXPECT_EQ(read.game.size, 20);
    EXPECT_EQ(read.game.moves.size(), 2u);
    EXPECT_TRUE(read.game.blackName.empty());
    EXPECT_TRUE(LooksLikePsq("Piskvorky 15x15, 11:11, 0\r\n"));
    EXPECT_TRUE(LooksLikePsq("\xEF\xBB\xBFPiskvorky 15x15"));
    EXPECT_FALSE(LooksLikePsq("User(Black) vs PC5(White)\r\n"));
}

TEST(Psq, SkipsBlankLinesWhereverTheyStand) {
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"a blank line among the moves", CrLf({"Piskvorky 15x15, 11:11, 0", "8,8,0", "", "9,9,0",
                                               "  \t", "7,9,0", "first", "second"})},
        {"CR CR LF line ends",
         "Piskvorky 15x15, 11:11, 0\r\r\n8,8,0\r\r\n9,9,0\r\r\n7,9,0\r\r\nfirst\r\r\n"
         "second\r\r\n"},
        {"blank lines before and among the names",
         CrLf({"Piskvorky 15x15, 11:11, 0", "", "8,8,0", "9,9,0", "7,9,0", "", "first", "",
               "second", "-1"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PsqRead read = ReadPsqText(c.text);
        ASSERT_TRUE(read.ok) << read.problem;
        ASSERT_EQ(read.game.moves.size(), 3u);
        EXPECT_EQ(read.game.moves[1].at, (Point{8, 8}));
        EXPECT_EQ(read.game.moves[2].at, (Point{8, 6}));
        EXPECT_EQ(read.game.blackName, "first");
        EXPECT_EQ(read.game.whiteName, "second");
    }
}

TEST(Psq, AMoveAmongTheNamesIsAnError) {
    for (const std::string& text :
         {CrLf({"Piskvorky 15x15, 11:11, 0", "8,8,0", "first", "9,9,0", "second"}),
          CrLf({"Piskvorky 15x15, 11:11, 0", "8,8,0", "first", "", "9,9,0"})}) {
        const PsqRead read = ReadPsqText(text);
        EXPECT_FALSE(read.ok) << text;
        EXPECT_EQ(read.problem, "the move line \"9,9,0\" comes after the name \"first\"");
    }
}

TEST(Psq, RefusesMalformedRecords) {
    const std::pair<std::string, std::string> cases[] = {
        {"", "first line"},
        {"Renju 15x15\r\n8,8,0\r\n", "first line"},
        {"Piskvorky\r\n", "no board size"},
        {"Piskvorky 15x20, 11:11, 0\r\n", "not square"},
        {"Piskvorky 30x30, 11:11, 0\r\n", "not from 5x5"},
        {"Piskvorky AxB, 11:11, 0\r\n", "not two whole numbers"},
        {"Piskvorky 15x15, 11:11, 0\r\n16,1,0\r\n", "off the board"},
        {"Piskvorky 15x15, 11:11, 0\r\n0,1,0\r\n", "off the board"},
        {"Piskvorky 15x15, 11:11, 0\r\n8,8,0\r\n8,8,5\r\n", "taken twice"},
        {"Piskvorky 15x15, 11:11, 0\r\n8,x,0\r\n", "not x,y,milliseconds"},
        {"Piskvorky 15x15, 11:11, 0\r\n8,8,-3\r\n", "not x,y,milliseconds"},
        {"Piskvorky 15x15, 11:11, 0\r\n8,8,0,4\r\n", "not x,y,milliseconds"},
        {"Piskvorky 15x15, 11:11, 0\r\n99999999999999999999,1,0\r\n", "not x,y,milliseconds"},
    };
    for (const auto& [text, why] : cases) {
        const PsqRead read = ReadPsqText(text);
        EXPECT_FALSE(read.ok) << text;
        EXPECT_NE(read.problem.find(why), std::string::npos) << text << ": " << read.problem;
    }
}

TEST(Psq, WritesNamesOnOneLineEach) {
    PsqGame game;
    game.moves = {{{7, 7}, 5}, {{0, 14}, 0}};
    game.blackName = "evil\r\nname\x1b";
    const std::string text = FormatPsq(game);
    EXPECT_EQ(text, CrLf({"Piskvorky 15x15, 11:11, 0", "8,8,5", "15,1,0", "evilname", "-"}));
}

// An empty board, made once: setting up the engine takes a while.
const GameState& EmptyGame() {
    static const GameState empty = testing::NewState(5);
    return empty;
}

// A random game as the board takes it: random empty points until a five or `length` stones.
GameState RandomGame(std::mt19937& rng, int length) {
    GameState s = EmptyGame();
    s.Player1 = {Black, "Black player"};
    s.Player2 = {White, "White player"};
    Stone side = Black;
    std::uniform_int_distribution<int> coordinate(0, 14);
    for (int i = 0; i < length; ++i) {
        int x, y;
        do {
            x = coordinate(rng);
            y = coordinate(rng);
        } while (s.Board[x][y] != Empty);
        s.Board[x][y] = side;
        PushMove(s, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), side);
        if (FindFive(s, x, y)) break;
        side = static_cast<Stone>(-side);
    }
    return s;
}

TEST(Psq, RoundTripsWithTheTextBoardFileOnRandomGames) {
    std::mt19937 rng(22);
    for (int round = 0; round < 200; ++round) {
        const GameState s = RandomGame(rng, 1 + static_cast<int>(rng() % 225));

        // Text board file -> moves -> PSQ -> moves.
        TextBoardReader board;
        board.OpenText(FormatTextBoard(s, true, std::nullopt, "12/13/2026 5:00:00 AM"));
        ASSERT_TRUE(board.ReadHeader(false)) << board.problem();
        ASSERT_TRUE(board.ReadMoves(15)) << board.problem();
        GameState fromBoard = EmptyGame();
        for (const MoveEntry& m : board.moves()) {
            PushMove(fromBoard, m.X, m.Y, m.Side);
            fromBoard.Board[m.X][m.Y] = m.Side;
        }
        const PsqRead psq = ReadPsqText(
            FormatPsq(PsqFromState(fromBoard, board.header().blackName, board.header().whiteName)));
        ASSERT_TRUE(psq.ok) << psq.problem;
        ASSERT_EQ(static_cast<int>(psq.game.moves.size()), s.MoveTop + 1);
        for (int i = 0; i <= s.MoveTop; ++i) {
            EXPECT_EQ(psq.game.moves[i].at, (Point{s.Moves[i].X, s.Moves[i].Y}));
        }
        EXPECT_EQ(psq.game.blackName, "Black player");
        EXPECT_EQ(psq.game.whiteName, "White player");

        // PSQ -> state -> text board file -> the same moves.
        GameState back = EmptyGame();
        back.Player1 = {Black, psq.game.blackName};
        back.Player2 = {White, psq.game.whiteName};
        Stone side = Black;
        for (const PsqMove& m : psq.game.moves) {
            PushMove(back, m.at.X, m.at.Y, side);
            back.Board[m.at.X][m.at.Y] = side;
            side = static_cast<Stone>(-side);
        }
        TextBoardReader again;
        again.OpenText(FormatTextBoard(back, true, std::nullopt, "12/13/2026 5:00:00 AM"));
        ASSERT_TRUE(again.ReadHeader(false));
        ASSERT_TRUE(again.ReadMoves(15));
        ASSERT_EQ(again.moves().size(), board.moves().size());
        for (std::size_t i = 0; i < again.moves().size(); ++i) {
            EXPECT_EQ(again.moves()[i].X, board.moves()[i].X);
            EXPECT_EQ(again.moves()[i].Y, board.moves()[i].Y);
            EXPECT_EQ(again.moves()[i].Side, board.moves()[i].Side);
        }
    }
}

TEST(Psq, WritesAndReadsAFile) {
    testing::TempDir dir;
    PsqGame game;
    game.moves = {{{7, 7}, 0}, {{6, 8}, 10}};
    game.blackName = "a";
    game.whiteName = "b";
    std::error_code why;
    ASSERT_TRUE(WritePsq(game, dir.path() / "game.psq", why)) << why.message();
    const PsqRead read = ReadPsqFile(dir.path() / "game.psq");
    ASSERT_TRUE(read.ok);
    EXPECT_EQ(read.game.moves.size(), 2u);
    EXPECT_FALSE(ReadPsqFile(dir.path() / "missing.psq").ok);
}

}  // namespace
}  // namespace stonemark
