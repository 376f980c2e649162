#include "cli/cli.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <streambuf>

#include "cli_run.h"
#include "files/text_board.h"
#include "game/rules/sequence.h"
#include "support/renju_cases.h"
#include "support/temp_dir.h"

namespace stonemark {
namespace {

// An output that takes nothing, as a full disk would.
class FullDisk : public std::streambuf {
  protected:
    int_type overflow(int_type) override {
        errno = ENOSPC;
        return traits_type::eof();
    }
};

CliRun CliIntoFullDisk(std::vector<std::string> args) {
    FullDisk full;
    std::ostream out(&full);
    std::ostringstream err;
    const int status = RunCli(args, out, err);
    return {status, "", err.str()};
}

// Runs the built program through the shell: `command` follows the program's path.
int RunProgram(const std::string& command) {
    const int status = std::system((std::string(STONEMARK_CLI) + " " + command).c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Analyse, BlocksTheOpenThreeAndListsEveryEmptyPoint) {
    const CliRun r = Cli({"analyse", "--seed", "7", "--moves", "G8 H9 H8 I7 I8"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("\"side_to_move\": \"white\""), std::string::npos);
    EXPECT_NE(r.out.find("\"five\": null"), std::string::npos);
    EXPECT_EQ(Count(r.out, "\"point\":"), 225 - 5);
    EXPECT_NE(
        r.out.find("{\"point\": \"J8\", \"black\": 5000, \"white\": 50, \"forbidden\": false, "
                   "\"threat\": false}"),
        std::string::npos);
    EXPECT_NE(r.out.find("\"search\": {\"D\": 5000, \"H\": "), std::string::npos);
    EXPECT_NE(r.out.find("\"sum\": 5050, \"chosen_score\": 5000, \"chosen\": \"J8\"}"),
              std::string::npos);
}

TEST(Analyse, ReportsTheFiveOfTheLastStone) {
    const CliRun r = Cli({"analyse", "--seed", "1", "--moves", "H8 A1 I8 A2 J8 A3 K8 A4 L8"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\"five\": {\"winner\": \"black\", \"points\": [\"H8\", \"I8\", \"J8\", "
                         "\"K8\", \"L8\"]}"),
              std::string::npos);
}

TEST(Analyse, ABlackOverlineIsAFiveOnlyUnderTheFreeRule) {
    // D8 E8 F8 H8 I8, then G8 makes six in a row.
    const struct {
        const char* rule;
        const char* moves;
        bool five;
    } cases[] = {
        {"free", "D8 A1 E8 A3 F8 A5 H8 A7 I8 A9 G8", true},
        {"advanced", "D8 A1 E8 A3 F8 A5 H8 A7 I8 A9 G8", false},
        {"advanced", "D8 A1 E8 A3 F8 A5 G8 A7 H8", true},           // an exact five stays one
        {"advanced", "A1 D8 A3 E8 A5 F8 A7 H8 A9 I8 B2 G8", true},  // White may make six
    };
    for (const auto& c : cases) {
        const CliRun r = Cli({"analyse", "--seed", "1", "--rule", c.rule, "--moves", c.moves});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out.find("\"five\": null") == std::string::npos, c.five)
            << c.rule << " " << c.moves;
    }
}

TEST(Analyse, MarksForbiddenPointsOnlyUnderTheAdvancedRule) {
    // Black G8 I8 H9 H7 around an empty H8: a black stone there makes two open threes.
    const std::vector<std::string> moves = {"--moves", "G8 A1 I8 A15 H9 O1 H7 O15"};
    const std::string h8 = "{\"point\": \"H8\"";
    for (const char* rule : {"free", "advanced"}) {
        std::vector<std::string> args = {"analyse", "--seed", "1", "--rule", rule};
        args.insert(args.end(), moves.begin(), moves.end());
        const CliRun r = Cli(args);
        ASSERT_EQ(r.status, 0) << r.err;
        const auto at = r.out.find(h8);
        ASSERT_NE(at, std::string::npos);
        const std::string line = r.out.substr(at, r.out.find('}', at) - at);
        EXPECT_EQ(line.find("\"forbidden\": true") != std::string::npos,
                  std::string(rule) == "advanced")
            << line;
        EXPECT_NE(line.find("\"threat\": true"), std::string::npos) << line;
    }
}

std::string NameOf(Point p) {
    return static_cast<char>('A' + p.Y) + std::to_string(15 - p.X);
}

// The rules' table of renju cases, each laid as a game with its point Black's next move.
TEST(Analyse, MarksTheRenjuTablesForbiddenPointsUnderTheRenjuRule) {
    for (const testing::RenjuCase& c : testing::RenjuCases()) {
        const testing::RenjuPosition p = testing::Balanced(c);
        std::string moves;
        for (const Point at : testing::GameOf(p))
            moves += NameOf(at) + " ";
        const CliRun r = Cli({"analyse", "--seed", "1", "--rule", "renju", "--moves", moves});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find("\"side_to_move\": \"black\""), std::string::npos) << c.name;
        const auto at = r.out.find("{\"point\": \"" + NameOf(p.point) + "\"");
        ASSERT_NE(at, std::string::npos) << c.name;
        const std::string line = r.out.substr(at, r.out.find('}', at) - at);
        EXPECT_EQ(line.find("\"forbidden\": true") != std::string::npos, IsForbiddenMove(c.verdict))
            << c.name << ": " << line;
        if (IsForbiddenMove(c.verdict)) {
            EXPECT_EQ(r.out.find("\"chosen\": \"" + NameOf(p.point) + "\""), std::string::npos)
                << c.name << ": the level never chooses a forbidden point";
        }
    }
}

// The same games with the point played: convert takes them whole or stops at that move.
TEST(Convert, StopsARenjuGameAtTheMoveTheRuleForbids) {
    for (const testing::RenjuCase& c : testing::RenjuCases()) {
        const testing::RenjuPosition p = testing::Balanced(c);
        std::vector<Point> game = testing::GameOf(p);
        game.push_back(p.point);
        std::string moves;
        for (const Point at : game) {
            std::string name = NameOf(at);
            name[0] = static_cast<char>(name[0] - 'A' + 'a');
            moves += name;
        }
        const CliRun r =
            Cli({"convert", "--moves-string", moves, "--to", "moves", "--rule", "renju"});
        if (IsForbiddenMove(c.verdict)) {
            EXPECT_EQ(r.status, 2) << c.name;
            EXPECT_NE(r.err.find("move " + std::to_string(game.size()) + ", '"), std::string::npos)
                << c.name << ": " << r.err;
            EXPECT_NE(r.err.find("is forbidden for Black under the renju rule"), std::string::npos)
                << r.err;
        } else {
            EXPECT_EQ(r.status, 0) << c.name << ": " << r.err;
            EXPECT_EQ(r.out, moves + "\n") << c.name;
        }
    }
}

TEST(Analyse, PlaysExactlyFiveUnderTheExactRule) {
    // Black B8 C8 D8 E8 and G8: F8 would be six, A8 is the exact five.
    const std::vector<std::string> moves = {"--moves", "B8 A1 C8 A15 D8 O1 E8 O15 G8 M3"};
    for (const char* level : {"1", "10", "master"}) {
        std::vector<std::string> args = {"analyse", "--seed", "1",       "--rule", "exact",
                                         "--level", level,    "--nodes", "2000"};
        args.insert(args.end(), moves.begin(), moves.end());
        const CliRun r = Cli(args);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find("\"chosen\": \"A8\""), std::string::npos) << level << r.out;
        const auto f8 = r.out.find("{\"point\": \"F8\"");
        ASSERT_NE(f8, std::string::npos);
        const std::string line = r.out.substr(f8, r.out.find('}', f8) - f8);
        EXPECT_NE(line.find("\"threat\": false"), std::string::npos) << line;
    }
    // The six made is no five; the five made is.
    const CliRun six =
        Cli({"analyse", "--rule", "exact", "--moves", "B8 A1 C8 A15 D8 O1 E8 O15 G8 M3 F8"});
    EXPECT_NE(six.out.find("\"five\": null"), std::string::npos) << six.out;
    const CliRun five =
        Cli({"analyse", "--rule", "exact", "--moves", "B8 A1 C8 A15 D8 O1 E8 O15 G8 M3 A8"});
    EXPECT_NE(five.out.find("\"five\": {\"winner\": \"black\""), std::string::npos) << five.out;
}

// A game of exactly five is written as such and read back under it: a six that did not end it
// is no five, and the game read goes on after it.  Given another rule, the same file is refused.
TEST(Convert, AGameOfExactlyFiveReadsBackUnderItsRule) {
    testing::TempDir dir;
    const std::string path = (dir / "exact.txt").string();
    const std::string six = "b8a1c8a15d8o1e8o15g8m3f8";  // F8 makes B8 to G8
    for (const std::string& moves : {six, six + "m4h1"}) {
        SCOPED_TRACE(moves);
        const CliRun written = Cli({"convert", "--moves-string", moves, "--to", "board", "--rule",
                                    "exact", "--output", path});
        ASSERT_EQ(written.status, 0) << written.err;
        EXPECT_NE(testing::ReadBytes(path).find("\r\nRule: Exact\r\n"), std::string::npos);
        const CliRun back = Cli({"convert", path, "--to", "moves"});
        ASSERT_EQ(back.status, 0) << back.err;
        EXPECT_EQ(back.out, moves + "\n");
        const CliRun analysed = Cli({"analyse", "--level", "1", "--file", path});
        ASSERT_EQ(analysed.status, 0) << analysed.err;
        EXPECT_NE(analysed.out.find("\"five\": null"), std::string::npos) << analysed.out;
    }
    const CliRun free = Cli({"convert", path, "--to", "moves", "--rule", "free"});
    EXPECT_EQ(free.status, 2);
    EXPECT_NE(free.err.find("after the five"), std::string::npos) << free.err;
    const CliRun freeSix =
        Cli({"convert", "--moves-string", six, "--to", "board", "--output", path});
    ASSERT_EQ(freeSix.status, 0) << freeSix.err;
    const CliRun five = Cli({"analyse", "--level", "1", "--file", path});
    EXPECT_NE(five.out.find("\"five\": {\"winner\": \"black\""), std::string::npos) << five.out;
}

// The lines of `text` that start with `start`.
std::vector<std::string> LinesStarting(const std::string& text, const std::string& start) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind(start, 0) == 0) lines.push_back(line);
    }
    return lines;
}

// A game file converted to a game file keeps its rule, its mode and its opening; a rule the
// user names wins, and the opening goes with the file only while its rule fits.
TEST(Convert, KeepsWhatTheGameFileSays) {
    testing::TempDir dir;
    const CliRun match =
        Cli({"match", "--black", "1", "--white", "2", "--rule", "renju", "--opening-rule", "RIF",
             "--seed", "3", "--record", (dir / "games").string()});
    ASSERT_EQ(match.status, 0) << match.err;
    const std::string path = (dir / "games" / "game-001.txt").string();
    const std::string recorded = testing::ReadBytes(path);
    ASSERT_EQ(LinesStarting(recorded, "Mode: "), std::vector<std::string>{"Mode: 2"});
    ASSERT_EQ(LinesStarting(recorded, "Rule: "), std::vector<std::string>{"Rule: Renju"});
    const std::vector<std::string> opening = LinesStarting(recorded, "Opening");
    ASSERT_EQ(opening.size(), 2u) << recorded;
    const struct {
        const char* rule;  // --rule, if given
        const char* line;
        bool opening;
    } cases[] = {{nullptr, "Rule: Renju", true},
                 {"advanced", "Rule: Advanced", true},
                 {"free", "Rule: Free", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        std::vector<std::string> args = {"convert", path, "--to", "board"};
        if (c.rule) args.insert(args.end(), {"--rule", c.rule});
        const CliRun r = Cli(args);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(LinesStarting(r.out, "Mode: "), std::vector<std::string>{"Mode: 2"});
        EXPECT_EQ(LinesStarting(r.out, "Rule: "), std::vector<std::string>{c.line});
        EXPECT_EQ(LinesStarting(r.out, "Opening"),
                  c.opening ? opening : std::vector<std::string>{});
    }
}

// A file whose opening its own rule does not play, or whose moves are not the opening's stones,
// is refused by convert and analyse as the window refuses it, with the reason.
TEST(Convert, AFileWhoseOpeningContradictsItsRuleOrItsMovesIsRefused) {
    testing::TempDir dir;
    const std::string board = "    ----- Text Board -----\r\n      Eks      Ohs\r\n     A - B\r\n";
    const struct {
        const char* name;
        std::string text;
        const char* reason;
    } cases[] = {
        {"RIF under the free rule",
         "Mode: 4\r\nRule: Free\r\nOpening: RIF\r\n" + board + "      1 H8\r\n",
         "the opening RIF is not played under the free rule"},
        {"Swap2 under the renju rule",
         "Mode: 4\r\nRule: Renju\r\nOpening: Swap2\r\n" + board + "      1 H8\r\n",
         "the opening Swap2 is not played under the renju rule"},
        {"moves that are not the opening's stones",
         "Mode: 4\r\nRule: Renju\r\nOpening: RIF\r\nOpening moves: h8 h9\r\n" + board +
             "      1 H8     2 I9\r\n",
         "the moves do not agree with the stones of the opening RIF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = dir / "game.txt";
        testing::WriteBytes(path, c.text);
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"convert", path.string(), "--to", "board"},
              std::vector<std::string>{"analyse", "--file", path.string(), "--level", "1"}}) {
            const CliRun r = Cli(args);
            EXPECT_NE(r.status, 0) << args[0];
            EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
            EXPECT_TRUE(r.out.empty()) << r.out;
        }
    }
}

TEST(Analyse, TheSameSeedGivesTheSameAnswer) {
    const std::vector<std::string> args = {"analyse", "--level", "3", "--seed", "99"};
    EXPECT_EQ(Cli(args).out, Cli(args).out);
    EXPECT_NE(Cli(args).out.find("\"side_to_move\": \"black\""), std::string::npos);
}

// On an empty board every point scores the same; the command line opens at the centre as the
// window's computer does, whatever the level and the seed.
TEST(Analyse, OpensAtTheCentreOfAnEmptyBoard) {
    for (const char* level : {"1", "5", "10", "master"}) {
        for (const char* seed : {"0", "1", "2", "3", "17"}) {
            const CliRun r = Cli({"analyse", "--level", level, "--seed", seed, "--nodes", "1"});
            ASSERT_EQ(r.status, 0) << r.err;
            EXPECT_NE(r.out.find("\"chosen\": \"H8\""), std::string::npos)
                << "level " << level << ", seed " << seed
                << r.out.substr(r.out.rfind('\n', r.out.size() - 2));
        }
    }
}

TEST(Analyse, BadInputEndsWithStatus2AndOneLineNamingIt) {
    struct Case {
        std::vector<std::string> args;
        std::string named;
    };
    const std::vector<Case> cases = {
        {{"analyse", "--moves", "H8 Z9"}, "Z9"},
        {{"analyse", "--moves", "H8 P1"}, "P1"},
        {{"analyse", "--moves", "H8 H0"}, "H0"},
        {{"analyse", "--moves", "H8 H16"}, "H16"},
        {{"analyse", "--moves", "h8"}, "h8"},
        {{"analyse", "--moves", "H8 I9 H8"}, "H8"},
        {{"analyse", "--moves", "H8,I9"}, "H8,I9"},
        {{"analyse", "--level", "11"}, "--level"},
        {{"analyse", "--level", "x"}, "--level"},
        {{"analyse", "--rule", "strict"}, "strict"},
        {{"analyse", "--moves"}, "--moves"},
        {{"analyse", "--colour", "red"}, "--colour"},
        {{"analyze"}, "analyze"},
        {{"match", "--black", "3"}, "match needs one of --white and --white-engine"},
        {{"match", "--black", "3", "--white", "5", "--white-engine", "x"},
         "match takes --white or --white-engine, not both"},
        {{}, "command"},
        // What is repeated from the input is escaped and cut short.
        {{"analyse", "--level", "1\n2"}, "'1\\n2'"},
        {{"analyse", "--rule", "\x1b[31mred"}, "'\\x1b[31mred'"},
        {{"analyse", "--moves", "H8 " + std::string(1 << 20, 'Q')}, "'QQQQQQQQQQ"},
        {{"analyse", "--file", std::string(1 << 20, '/')}, "Fail to load game / position."},
        {{"analyse", "--file", ""}, "Fail to load game / position. ''"},
        {{"match", "--black", "1", "--white", "1", "--record", ""}, "--record"},
    };
    for (const Case& c : cases) {
        const CliRun r = Cli(c.args);
        EXPECT_EQ(r.status, 2) << c.named;
        EXPECT_EQ(r.out, "") << c.named;
        EXPECT_EQ(Count(r.err, "\n"), 1) << r.err;
        EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
        EXPECT_LT(r.err.size(), 600u) << c.named;
        for (const char ch : r.err.substr(0, r.err.size() - 1)) {
            EXPECT_TRUE(ch >= 0x20 && ch < 0x7F) << "byte " << int(ch) << " in " << r.err;
        }
    }
}

TEST(Cli, AnOutputThatCannotBeWrittenIsAFailureThatSaysWhy) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"analyse", "--level", "1", "--seed", "1"},
             {"match", "--black", "1", "--white", "1", "--seed", "1"},
             {"--help"},
         }) {
        const CliRun r = CliIntoFullDisk(args);
        EXPECT_EQ(r.status, 2) << args[0];
        EXPECT_EQ(Count(r.err, "\n"), 1) << r.err;
        EXPECT_NE(r.err.find("cannot write the output: No space left on device"), std::string::npos)
            << r.err;
    }
}

TEST(Cli, TheProgramFailsOnAFullOutputAndOnFilesItCannotRead) {
    testing::TempDir dir;
    const std::string err = (dir / "err").string();
    EXPECT_EQ(RunProgram("analyse --level 1 --seed 1 >/dev/full 2>" + err), 2);
    EXPECT_NE(testing::ReadBytes(err).find("No space left on device"), std::string::npos);
    EXPECT_EQ(RunProgram("match --black 1 --white 1 --seed 1 >/dev/full 2>" + err), 2);
    EXPECT_EQ(RunProgram("--help >/dev/full 2>" + err), 2);

    // An endless device and a named pipe are refused at once, with one line.
    std::filesystem::create_symlink("/dev/zero", dir / "zero.txt");
    const std::string pipe = (dir / "pipe.txt").string();
    ASSERT_EQ(std::system(("mkfifo " + pipe).c_str()), 0);
    for (const std::string& file : {(dir / "zero.txt").string(), std::string("/dev/zero"), pipe}) {
        EXPECT_EQ(RunProgram("analyse --file " + file + " >/dev/null 2>" + err), 2) << file;
        const std::string said = testing::ReadBytes(err);
        EXPECT_EQ(Count(said, "\n"), 1) << said;
        EXPECT_NE(said.find("Fail to load game / position."), std::string::npos) << said;
    }
}

TEST(Analyse, AFullBoardLeavesNothingChosen) {
    std::string moves;
    for (int row = 15; row >= 1; --row) {
        for (char column = 'A'; column <= 'O'; ++column)
            moves += std::string(1, column) + std::to_string(row) + " ";
    }
    const CliRun r = Cli({"analyse", "--seed", "1", "--moves", moves});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\"points\": []"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"chosen\": null}"), std::string::npos) << r.out;
}

TEST(Cli, HelpNamesEveryOption) {
    const CliRun r = Cli({"--help"});
    ASSERT_EQ(r.status, 0);
    for (const char* option :
         {"--level", "--rule", "--seed", "--moves", "--file", "--black", "--white", "--games",
          "--record", "--openings", "--sprt", "--sprt-alpha", "--sprt-beta"}) {
        EXPECT_NE(r.out.find(option), std::string::npos) << option;
    }
}

// A command's --help, wherever its options stand, prints that command's usage alone.
TEST(Cli, EachCommandsHelpPrintsItsOwnUsage) {
    const std::vector<std::string> commands = {"analyse", "match", "convert"};
    const std::vector<std::vector<std::string>> calls = {
        {"analyse", "--help"}, {"analyse", "--level", "3", "--help"},
        {"match", "--help"},   {"match", "--black", "1", "--white", "2", "--help"},
        {"convert", "--help"}, {"convert", "game.txt", "--to", "board", "--help"},
    };
    for (const std::vector<std::string>& args : calls) {
        SCOPED_TRACE(args.back() + " after " + std::to_string(args.size() - 2) + " words");
        const CliRun r = Cli(args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out.rfind("usage: stonemark-cli " + args[0] + " ", 0), 0u) << r.out;
        for (const std::string& other : commands) {
            if (other == args[0]) continue;
            EXPECT_EQ(r.out.find("stonemark-cli " + other), std::string::npos) << r.out;
        }
    }
    // The value of an option is never taken for --help.
    const CliRun value = Cli({"match", "--black", "1", "--white", "1", "--games", "--help"});
    EXPECT_EQ(value.status, 2);
    EXPECT_NE(value.err.find("--games must be a whole number"), std::string::npos) << value.err;
}

TEST(Match, PlaysTheGamesAndSumsThemUp) {
    const CliRun r = Cli({"match", "--black", "10", "--white", "1", "--games", "3", "--seed", "5"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Count(r.out, "\n"), 4);
    EXPECT_EQ(r.out.rfind("game 1: ", 0), 0u) << r.out;
    int black = -1, white = -1, draws = -1;
    const std::string last = r.out.substr(r.out.rfind("Black "));
    ASSERT_EQ(std::sscanf(last.c_str(), "Black %d, White %d, draws %d", &black, &white, &draws), 3)
        << last;
    EXPECT_EQ(black + white + draws, 3);
    EXPECT_EQ(Count(r.out, "Black wins"), black);
    EXPECT_EQ(Count(r.out, "White wins"), white);

    EXPECT_EQ(r.out,
              Cli({"match", "--black", "10", "--white", "1", "--games", "3", "--seed", "5"}).out)
        << "a seed replays the same games";
}

TEST(Analyse, TheMasterNamesItsMoveItsLineAndAForcedWin) {
    // Black's open three F8 G8 H8: the open four, then five.
    const CliRun won =
        Cli({"analyse", "--level", "master", "--nodes", "5000", "--moves", "F8 A1 G8 O1 H8 A15"});
    ASSERT_EQ(won.status, 0) << won.err;
    EXPECT_NE(won.out.find("\"win_in\": 2, \"verdict\": \"win in 2\"}"), std::string::npos)
        << won.out;
    EXPECT_TRUE(won.out.find("\"chosen\": \"E8\"") != std::string::npos ||
                won.out.find("\"chosen\": \"I8\"") != std::string::npos)
        << won.out;

    const std::vector<std::string> args = {"analyse", "--level", "master",  "--nodes", "3000",
                                           "--seed",  "4",       "--moves", "H8 I9 G9"};
    const CliRun quiet = Cli(args);
    ASSERT_EQ(quiet.status, 0) << quiet.err;
    EXPECT_NE(quiet.out.find("\"verdict\": \"no forced win found\""), std::string::npos);
    EXPECT_NE(quiet.out.find("\"line\": [\""), std::string::npos);
    EXPECT_EQ(Cli(args).out, quiet.out) << "a node budget gives the same answer every run";

    EXPECT_EQ(Cli({"analyse", "--level", "master", "--nodes", "10", "--time", "10"}).status, 2);
    EXPECT_EQ(Cli({"analyse", "--level", "grandmaster"}).status, 2);
}

// The master beats level 1.  At 100 000 nodes a move it won 50 of 50 as White over two other
// seeds; at 20 000 it lost about one game in ten as White, its checks of the opponent's threats
// starved.
TEST(Match, PlaysTheMasterOnEitherSide) {
    const std::vector<std::string> args = {"match",  "--black", "1", "--white",
                                           "master", "--games", "1", "--nodes",
                                           "100000", "--seed",  "2"};
    const CliRun r = Cli(args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("game 1: White wins"), std::string::npos) << r.out;
    EXPECT_EQ(Cli(args).out, r.out);
}

// Under the renju rule every black move of a match, the master's and the level's, is one the
// rule allows, and each game file says which rule it was played under.
TEST(Match, PlaysTheRenjuRuleWithoutAForbiddenMove) {
    testing::TempDir dir;
    const std::string folder = (dir / "games").string();
    const CliRun r = Cli({"match", "--black", "master", "--white", "10", "--games", "2", "--nodes",
                          "3000", "--seed", "3", "--rule", "renju", "--record", folder});
    ASSERT_EQ(r.status, 0) << r.err;
    const CliRun swapped =
        Cli({"match", "--black", "8", "--white", "master", "--games", "1", "--nodes", "3000",
             "--seed", "4", "--rule", "renju", "--record", (dir / "more").string()});
    ASSERT_EQ(swapped.status, 0) << swapped.err;
    for (const auto& path : {dir / "games" / "game-001.txt", dir / "games" / "game-002.txt",
                             dir / "more" / "game-001.txt"}) {
        TextBoardReader reader;
        ASSERT_TRUE(reader.Open(path)) << path;
        ASSERT_TRUE(reader.ReadHeader(false)) << reader.problem();
        EXPECT_EQ(reader.header().rule, RenjuRule);
        ASSERT_TRUE(reader.ReadMoves(15)) << reader.problem();
        std::vector<Point> points;
        for (const MoveEntry& m : reader.moves())
            points.push_back({m.X, m.Y});
        const SequenceFaults faults = FindSequenceFaults(points, 15, RenjuRule);
        EXPECT_FALSE(faults.forbidden) << path;
        EXPECT_FALSE(faults.afterFive) << path;
    }
}

TEST(Analyse, ReadsThePositionOfAGameFile) {
    testing::TempDir dir;
    testing::WriteBytes(dir / "game.txt",
                        "    ----- Text Board -----\r\n      Eks      Ohs\r\n     User - PC5\r\n"
                        "      1 G8     2 H9 \r\n      3 H8     4 I7 \r\n      5 I8 \r\n");
    const std::string path = (dir / "game.txt").string();
    const CliRun fromFile = Cli({"analyse", "--seed", "7", "--file", path});
    ASSERT_EQ(fromFile.status, 0) << fromFile.err;
    EXPECT_EQ(fromFile.out, Cli({"analyse", "--seed", "7", "--moves", "G8 H9 H8 I7 I8"}).out);

    testing::WriteBytes(dir / "bad.txt", "Eks Ohs\nA - B\n1 H8 2 H8\n");
    for (const std::string& bad : {(dir / "bad.txt").string(), (dir / "none.txt").string()}) {
        const CliRun r = Cli({"analyse", "--file", bad});
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("Fail to load game / position."), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(bad), std::string::npos) << r.err;
    }
    EXPECT_EQ(Cli({"analyse", "--file", path, "--moves", "H8"}).status, 2);
}

TEST(Match, RecordsEachGameAsAFileThatLoadsBack) {
    testing::TempDir dir;
    const std::string folder = (dir / "games").string();
    const CliRun r = Cli({"match", "--black", "7", "--white", "3", "--games", "2", "--seed", "11",
                          "--record", folder});
    ASSERT_EQ(r.status, 0) << r.err;
    for (const char* name : {"game-001.txt", "game-002.txt"}) {
        TextBoardReader reader;
        ASSERT_TRUE(reader.Open(dir / "games" / name)) << name;
        ASSERT_TRUE(reader.ReadHeader(false)) << reader.problem();
        EXPECT_TRUE(reader.header().finished);
        EXPECT_EQ(reader.header().mode, GameMode::PcVsPc);
        EXPECT_EQ(reader.header().blackName, "PC7");
        EXPECT_EQ(reader.header().whiteName, "PC3");
        ASSERT_TRUE(reader.ReadMoves(15)) << reader.problem();
        ASSERT_FALSE(reader.moves().empty());
        EXPECT_EQ(reader.moves()[0].X, 7) << "Black opens on the centre";
        EXPECT_EQ(reader.moves()[0].Y, 7);
        const std::string stones = " in " + std::to_string(reader.moves().size()) + " stones";
        EXPECT_NE(r.out.find(stones), std::string::npos) << r.out;
    }

    testing::WriteBytes(dir / "a-file", "");
    const CliRun blocked =
        Cli({"match", "--black", "1", "--white", "1", "--record", (dir / "a-file").string()});
    EXPECT_EQ(blocked.status, 2);
    EXPECT_EQ(blocked.out, "");
    EXPECT_NE(blocked.err.find("a-file': Not a directory"), std::string::npos) << blocked.err;

    // A file that cannot be written says why.
    std::filesystem::create_directories(dir / "taken" / "game-001.txt");
    const CliRun taken =
        Cli({"match", "--black", "1", "--white", "1", "--record", (dir / "taken").string()});
    EXPECT_EQ(taken.status, 2);
    EXPECT_NE(taken.err.find("game-001.txt': Is a directory"), std::string::npos) << taken.err;
}

// The date of a game file is written as the window writes it (SavedAtNow, which its
// QtLocalTime gives too), for a recorded game and a converted one.
TEST(Cli, WritesTheDateOfAGameFileAsTheWindowDoes) {
    testing::TempDir dir;
    const std::string before = SavedAtNow();
    const CliRun converted = Cli({"convert", "--moves-string", "h8i9", "--to", "board"});
    const CliRun match = Cli({"match", "--black", "1", "--white", "1", "--seed", "1", "--record",
                              (dir / "games").string()});
    const std::string after = SavedAtNow();
    ASSERT_EQ(converted.status, 0) << converted.err;
    ASSERT_EQ(match.status, 0) << match.err;
    for (const std::string& text :
         {converted.out, testing::ReadBytes(dir / "games" / "game-001.txt")}) {
        const std::vector<std::string> lines = LinesStarting(text, "Game saved at: ");
        ASSERT_EQ(lines.size(), 1u) << text;
        EXPECT_TRUE(lines[0] == "Game saved at: " + before || lines[0] == "Game saved at: " + after)
            << lines[0] << " is neither " << before << " nor " << after;
    }
}

// Under exactly five the record says so, and reads back under it.
TEST(Match, RecordsAGameOfExactlyFiveThatReadsBack) {
    testing::TempDir dir;
    const CliRun r = Cli({"match", "--black", "4", "--white", "3", "--rule", "exact", "--seed", "2",
                          "--record", (dir / "games").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string path = (dir / "games" / "game-001.txt").string();
    EXPECT_EQ(LinesStarting(testing::ReadBytes(path), "Rule: "),
              std::vector<std::string>{"Rule: Exact"});
    const CliRun back = Cli({"convert", path, "--to", "board"});
    ASSERT_EQ(back.status, 0) << back.err;
    EXPECT_EQ(LinesStarting(back.out, "Rule: "), std::vector<std::string>{"Rule: Exact"});
}

TEST(Match, ChecksEveryOptionBeforeMakingTheFolder) {
    testing::TempDir dir;
    const std::string folder = (dir / "new").string();
    for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
             {"--rule", "strict"},
             {"--games", "0"},
             {"--seed", "-1"},
             {"--white", "11"},
         }) {
        std::vector<std::string> args = {"match", "--black",  "1",   "--white",
                                         "1",     "--record", folder};
        args.insert(args.end(), bad.begin(), bad.end());
        const CliRun r = Cli(args);
        EXPECT_EQ(r.status, 2) << bad[0];
        EXPECT_FALSE(std::filesystem::exists(folder)) << bad[0];
    }
}

}  // namespace
}  // namespace stonemark
