// stonemark-cli's move-string commands, run as a program.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "files/move_string.h"
#include "files/text_board.h"
#include "game/levels/engine.h"
#include "game/rules/sequence.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace stonemark {
namespace {

using testing::RunProgram;
const std::string kCli = STONEMARK_CLI_PATH;

// Random points played until a five ends the game (the board takes nothing after it) or the
// length drawn is reached.
std::vector<Point> RandomGame(std::mt19937& random) {
    std::vector<Point> all;
    for (std::int16_t x = 0; x < 15; ++x)
        for (std::int16_t y = 0; y < 15; ++y)
            all.push_back({x, y});
    std::shuffle(all.begin(), all.end(), random);
    all.resize(1 + random() % all.size());
    if (const auto five = FindSequenceFaults(all, 15, 0).five) all.resize(*five + 1);
    return all;
}

std::vector<Point> FileMoves(const std::filesystem::path& path) {
    TextBoardReader reader;
    std::vector<Point> points;
    EXPECT_TRUE(reader.Open(path) && reader.ReadHeader(false) && reader.ReadMoves(15))
        << reader.problem();
    for (std::size_t i = 0; i < reader.moves().size(); ++i) {
        const MoveEntry& m = reader.moves()[i];
        EXPECT_EQ(m.Side, i % 2 == 0 ? Black : White);
        points.push_back({m.X, m.Y});
    }
    return points;
}

TEST(ConvertCommand, RoundTripsRandomGamesBetweenFilesAndMoveStrings) {
    testing::TempDir dir;
    std::mt19937 random(15);
    GameState s;
    InitEngine(s, 1);
    s.Player1 = {Black, "Ann"};
    s.Player2 = {White, "PC3"};
    for (int game = 0; game < 12; ++game) {
        const std::vector<Point> points = RandomGame(random);
        s.MoveTop = -1;
        Stone side = Black;
        for (const Point& p : points) {
            PushMove(s, p.X, p.Y, side);
            side = static_cast<Stone>(-side);
        }
        const auto original = dir / "original.txt";
        ASSERT_TRUE(WriteTextBoard(s, game % 2 == 0, original, false, 0, "now"));
        const std::string expected = FormatMoveString(points, 15);

        const auto toMoves = RunProgram(kCli, {"convert", original.string(), "--to", "moves"});
        ASSERT_EQ(toMoves.status, 0) << toMoves.err;
        EXPECT_EQ(toMoves.out, expected + "\n");

        const auto copy = dir / "copy.txt";
        const auto toBoard = RunProgram(kCli, {"convert", "--moves-string", expected, "--to",
                                               "board", "--output", copy.string()});
        ASSERT_EQ(toBoard.status, 0) << toBoard.err;
        EXPECT_EQ(toBoard.out, "");
        EXPECT_EQ(FileMoves(copy), points);
        EXPECT_EQ(RunProgram(kCli, {"convert", copy.string(), "--to", "moves"}).out,
                  expected + "\n");
    }
}

TEST(ConvertCommand, AStringEndingInFiveIsAFinishedGameAndAnyOtherAPosition) {
    struct Case {
        std::string moves;
        bool finished;
        std::string result;
    };
    for (const Case& c : {Case{"h8a1i8a2j8a3k8a4l8", true, "Game won by Black"},
                          Case{"h8a1i8a2j8a3k8a4", false, "Game is not over yet."}}) {
        const auto run = RunProgram(
            kCli, {"convert", "--moves-string", c.moves, "--to", "board", "--rule", "advanced"});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.out.find(c.result), std::string::npos) << run.out;
        TextBoardReader reader;
        reader.OpenText(run.out);
        ASSERT_TRUE(reader.ReadHeader(false));
        EXPECT_EQ(reader.header().finished, c.finished);
        EXPECT_EQ(reader.header().rule, 1);
        EXPECT_EQ(reader.header().blackName, "Black");
    }
}

TEST(ConvertCommand, AMoveTheAdvancedRuleForbidsBlackRefusesTheString) {
    const struct {
        const char* moves;
        const char* rule;
        const char* refusal;  // null when the string converts
    } cases[] = {
        // G8 makes two open threes, with H8 I8 and with G9 G10.
        {"h8a1i8a3g9a5g10a7g8", "advanced",
         "bad move string: move 9, 'g8', is forbidden for Black under the advanced rule"},
        {"h8a1i8a3g9a5g10a7g8", "free", nullptr},
        // G8 makes six with D8 E8 F8 and H8 I8.
        {"d8a1e8a3f8a5h8a7i8a9g8", "advanced",
         "bad move string: move 11, 'g8', is forbidden for Black under the advanced rule"},
        {"d8a1e8a3f8a5h8a7i8a9g8", "free", nullptr},
        // White may make six.
        {"a1d8a3e8a5f8a7h8a9i8b2g8", "advanced", nullptr},
    };
    for (const auto& c : cases) {
        const auto run = RunProgram(
            kCli, {"convert", "--moves-string", c.moves, "--to", "board", "--rule", c.rule});
        if (c.refusal) {
            EXPECT_EQ(run.status, 2) << c.moves;
            EXPECT_EQ(run.out, "") << c.moves;
            EXPECT_EQ(run.err, std::string("stonemark-cli: ") + c.refusal + "\n") << c.moves;
        } else {
            EXPECT_EQ(run.status, 0) << c.moves << ": " << run.err;
        }
    }
}

// The window's paste refuses a game that goes on after a five; so does convert, whatever it
// reads and writes, in the same words.
TEST(ConvertCommand, AGameThatGoesOnAfterAFiveIsRefused) {
    testing::TempDir dir;
    // Black's five A15-E15 at move 9, then G9 and H8.
    const std::string record = (dir / "record.psq").string();
    testing::WriteBytes(record,
                        "Piskvorky 15x15, 11:11, 0\r\n1,1,0\r\n1,10,0\r\n2,1,0\r\n2,10,0\r\n"
                        "3,1,0\r\n3,10,0\r\n4,1,0\r\n4,10,0\r\n5,1,0\r\n7,7,0\r\n8,8,0\r\n"
                        "first\r\nsecond\r\n");
    // The same game as a hand-made text board file that says it is not over.
    const std::string board = (dir / "board.txt").string();
    testing::WriteBytes(board,
                        "A(Black) vs B(White)\r\nMode: 4\r\nRule: Free\r\n\r\nGame is not over "
                        "yet.\r\n    ----- Text Board -----\r\n      Eks      Ohs\r\n     A - B\r\n"
                        "      1 A15    2 A6 \r\n      3 B15    4 B6 \r\n      5 C15    6 C6 \r\n"
                        "      7 D15    8 D6 \r\n      9 E15   10 G9 \r\n     11 H8 \r\n");
    const std::string after = "'g9' is played after the five that ended the game";
    struct Case {
        std::vector<std::string> input;
        std::string start;  // the file's name comes between, cut short when long
    };
    const Case cases[] = {
        {{"--moves-string", "a15a6b15b6c15c6d15d6e15g9h8"}, "bad move string: "},
        {{record}, "Fail to load game / position. '"},
        {{board}, "Fail to load game / position. '"},
    };
    for (const Case& c : cases) {
        for (const char* to : {"board", "psq", "moves"}) {
            SCOPED_TRACE(c.input[0] + " to " + to);
            std::vector<std::string> args = {"convert"};
            args.insert(args.end(), c.input.begin(), c.input.end());
            args.insert(args.end(), {"--to", to});
            const auto run = RunProgram(kCli, args);
            EXPECT_EQ(run.status, 2);
            EXPECT_EQ(run.out, "");
            EXPECT_TRUE(run.err.starts_with("stonemark-cli: " + c.start)) << run.err;
            EXPECT_TRUE(run.err.ends_with(after + "\n")) << run.err;
            EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        }
    }
    // Up to the five the game converts, as a finished game.
    const auto run =
        RunProgram(kCli, {"convert", "--moves-string", "a15a6b15b6c15c6d15d6e15", "--to", "board"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("Game won by Black"), std::string::npos) << run.out;
}

TEST(AnalyseCommand, AMoveStringGivesTheSameAnswerAsTheMoveList) {
    const auto fromString =
        RunProgram(kCli, {"analyse", "--seed", "4", "--moves-string", "h8i9g9"});
    ASSERT_EQ(fromString.status, 0) << fromString.err;
    EXPECT_EQ(fromString.out,
              RunProgram(kCli, {"analyse", "--seed", "4", "--moves", "H8 I9 G9"}).out);
}

TEST(ConvertCommand, BadInputEndsWithStatus2AndOneLineNamingIt) {
    testing::TempDir dir;
    testing::WriteBytes(dir / "empty.txt", "    ----- Text Board -----\r\n\r\nA - B\r\n");
    const std::string empty = (dir / "empty.txt").string();
    struct Case {
        std::vector<std::string> args;
        std::string named;
    };
    const std::vector<Case> cases = {
        {{"analyse", "--moves-string", "h8h8"}, "'h8' is played twice"},
        {{"analyse", "--moves-string", "h8x9"}, "'x9'"},
        {{"analyse", "--moves-string", "h8", "--moves", "H8"}, "--moves"},
        {{"convert", "--moves-string", "h8"}, "--to"},
        {{"convert", "--moves-string", "h8", "--to", "pdf"}, "--to"},
        {{"convert", empty, "--moves-string", "h8", "--to", "moves"}, "not both"},
        {{"convert", "--to", "moves"}, "game file"},
        {{"convert", (dir / "none.txt").string(), "--to", "moves"}, "none.txt"},
        {{"convert", empty, "--to", "moves"}, "no move"},
        {{"convert", "--moves-string", "h8", "--to", "board", "--output",
          (dir / "no" / "such" / "folder.txt").string()},
         "cannot write"},
    };
    for (const Case& c : cases) {
        const auto run = RunProgram(kCli, c.args);
        EXPECT_EQ(run.status, 2) << c.named;
        EXPECT_EQ(run.out, "") << c.named;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
    }
}

}  // namespace
}  // namespace stonemark
