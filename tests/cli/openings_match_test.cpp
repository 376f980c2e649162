// Matches over a file of openings: both colours of every opening, the first player's score, its
// Elo, and the SPRT that stops a match once the results decide.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>

#include "cli_run.h"
#include "files/move_string.h"
#include "files/text_board.h"
#include "support/temp_dir.h"
#include "support/text_lines.h"

namespace stonemark {
namespace {

using testing::Lines;

bool Has(const std::string& text, const std::string& what) {
    return text.find(what) != std::string::npos;
}

TEST(OpeningsMatch, PlaysEveryOpeningWithBothColoursFromItsStones) {
    testing::TempDir dir;
    // Comments, blank lines, an indented comment, a Windows line end, spaces between points;
    // openings of three, two and four stones (White, Black and Black to move next).
    testing::WriteBytes(dir / "openings.txt",
                        "# test openings\n\nh8i9g9\n   \n  # indented\nh8h9\r\nh8 h9 g8 i10\n");
    const struct {
        const char* text;
        int line;
        std::vector<Point> points;
    } openings[] = {
        {"h8i9g9", 3, {{7, 7}, {6, 8}, {6, 6}}},
        {"h8h9", 6, {{7, 7}, {6, 7}}},
        {"h8h9g8i10", 7, {{7, 7}, {6, 7}, {7, 6}, {5, 8}}},
    };
    const std::vector<std::string> args = {"match",
                                           "--black",
                                           "7",
                                           "--white",
                                           "3",
                                           "--openings",
                                           (dir / "openings.txt").string(),
                                           "--seed",
                                           "9",
                                           "--games",
                                           "2",
                                           "--record",
                                           (dir / "games").string()};
    const CliRun r = Cli(args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const std::vector<std::string> lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 2u * 3 * 2 + 3) << r.out;  // two passes of three openings, twice each

    int wins = 0, losses = 0, draws = 0;
    for (int g = 1; g <= 12; ++g) {
        SCOPED_TRACE("game " + std::to_string(g));
        const auto& opening = openings[((g - 1) / 2) % 3];
        const bool firstIsBlack = g % 2 == 1;
        const std::string& line = lines[static_cast<std::size_t>(g - 1)];
        const std::string prefix = "game " + std::to_string(g) + ": opening " + opening.text +
                                   " (line " + std::to_string(opening.line) + "), first plays " +
                                   (firstIsBlack ? "Black: " : "White: ");
        EXPECT_EQ(line.rfind(prefix, 0), 0u) << line;

        char name[32];
        std::snprintf(name, sizeof name, "game-%03d.txt", g);
        TextBoardReader reader;
        ASSERT_TRUE(reader.Open(dir / "games" / name));
        ASSERT_TRUE(reader.ReadHeader(false)) << reader.problem();
        EXPECT_EQ(reader.header().blackName, firstIsBlack ? "PC7" : "PC3");
        EXPECT_EQ(reader.header().whiteName, firstIsBlack ? "PC3" : "PC7");
        ASSERT_TRUE(reader.ReadMoves(15)) << reader.problem();
        const std::vector<MoveEntry>& moves = reader.moves();
        ASSERT_GT(moves.size(), opening.points.size());
        for (std::size_t i = 0; i < moves.size(); ++i) {
            EXPECT_EQ(moves[i].Side, i % 2 == 0 ? Black : White) << i;
            if (i < opening.points.size()) {
                EXPECT_EQ(moves[i].X, opening.points[i].X) << i;
                EXPECT_EQ(moves[i].Y, opening.points[i].Y) << i;
            }
        }
        EXPECT_TRUE(Has(line, " in " + std::to_string(moves.size()) + " stones")) << line;
        wins += Has(line, ": first wins in ");
        losses += Has(line, ": second wins in ");
        draws += Has(line, ": draw, the board is full");
    }
    EXPECT_EQ(wins + losses + draws, 12);
    EXPECT_EQ(lines[12], "first (PC7) " + std::to_string(wins) + ", second (PC3) " +
                             std::to_string(losses) + ", draws " + std::to_string(draws));
    char score[32];
    std::snprintf(score, sizeof score, "%.1f%%", 100 * (wins + draws / 2.0) / 12);
    EXPECT_EQ(lines[13].rfind(std::string("score of first: ") + score + " +/- ", 0), 0u)
        << lines[13];
    std::snprintf(score, sizeof score, "%.1f", wins + draws / 2.0);
    EXPECT_TRUE(Has(lines[13], std::string("% (95%), ") + score + " of 12 games")) << lines[13];
    EXPECT_TRUE(lines[14].rfind("Elo difference: ", 0) == 0 ||
                lines[14] == "no Elo from a score of 0% or 100%")
        << lines[14];

    std::filesystem::remove_all(dir / "games");
    EXPECT_EQ(Cli(args).out, r.out) << "a seed replays the same games";
}

TEST(OpeningsMatch, ABadOpeningIsRefusedWithItsLineBeforeAnyGame) {
    testing::TempDir dir;
    const struct {
        const char* text;
        const char* rule;
        const char* said;  // after "line N of 'FILE': "
        int line;
    } cases[] = {
        {"h8h9\nh8h9h8\n", "free", "'h8' is played twice", 2},
        {"h8h9\n\nh8z9\n", "free", "'z9' is not a point from a1 to o15", 3},
        // j8 makes two open threes for Black: h8 i8 j8 and j8 j9 j10.
        {"# a double three\nh8a1i8a3j9a5j10a7j8\n", "advanced",
         "move 9, 'j8', is forbidden for Black under the advanced rule", 2},
        {"h8\nh8i9\nh8a1i8a3j8a5k8a7l8\n", "free",
         "move 9, 'l8', makes five: an opening must leave the game to play", 3},
        {"h8a1i8a3j8a5k8a7l8\n", "advanced",
         "move 9, 'l8', makes five: an opening must leave the game to play", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        testing::WriteBytes(dir / "openings.txt", c.text);
        const std::string path = (dir / "openings.txt").string();
        const CliRun r = Cli({"match", "--black", "1", "--white", "1", "--rule", c.rule,
                              "--openings", path, "--record", (dir / "games").string()});
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "") << "no game is played";
        // The file's name is quoted as every name is, cut short when long.
        const std::string start = "stonemark-cli: line " + std::to_string(c.line) + " of '";
        const std::string end = "': " + std::string(c.said) + "\n";
        EXPECT_EQ(r.err.rfind(start, 0), 0u) << r.err;
        ASSERT_GE(r.err.size(), end.size());
        EXPECT_EQ(r.err.substr(r.err.size() - end.size()), end) << r.err;
        EXPECT_EQ(Count(r.err, "\n"), 1) << r.err;
        EXPECT_FALSE(std::filesystem::exists(dir / "games"));
    }

    // The double three is no fault under the free rule.
    testing::WriteBytes(dir / "openings.txt", "h8a1i8a3j9a5j10a7j8\n");
    const CliRun free = Cli(
        {"match", "--black", "1", "--white", "1", "--openings", (dir / "openings.txt").string()});
    EXPECT_EQ(free.status, 0) << free.err;
    EXPECT_EQ(Count(free.out, "game "), 2);

    testing::WriteBytes(dir / "openings.txt", "# nothing but comments\n\n");
    const CliRun empty = Cli(
        {"match", "--black", "1", "--white", "1", "--openings", (dir / "openings.txt").string()});
    EXPECT_EQ(empty.status, 2);
    EXPECT_TRUE(Has(empty.err, "hold no opening")) << empty.err;
    const CliRun missing =
        Cli({"match", "--black", "1", "--white", "1", "--openings", (dir / "none.txt").string()});
    EXPECT_EQ(missing.status, 2);
    EXPECT_TRUE(Has(missing.err, "cannot read the openings")) << missing.err;
    EXPECT_TRUE(Has(missing.err, "No such file or directory")) << missing.err;
}

// The openings that come with the program: at least twenty of three stones, all different, and
// all good under every rule.
TEST(OpeningsMatch, TheBenchOpeningsAreGoodUnderEveryRule) {
    const std::string text = testing::ReadBytes(STONEMARK_OPENINGS);
    std::set<std::string> seen;
    for (const std::string& line : Lines(text)) {
        if (line.empty() || line[0] == '#') continue;
        const MoveStringResult read = ParseMoveString(line, 15);
        EXPECT_EQ(read.problem, "") << line;
        EXPECT_EQ(read.points.size(), 3u) << line;
        EXPECT_TRUE(seen.insert(line).second) << line;
    }
    EXPECT_GE(seen.size(), 20u);
    for (const char* rule : {"free", "advanced", "exact"}) {
        const CliRun r = Cli({"match", "--black", "1", "--white", "1", "--rule", rule, "--openings",
                              STONEMARK_OPENINGS});
        EXPECT_EQ(r.status, 0) << rule << ": " << r.err;
        EXPECT_EQ(Count(r.out, "game "), 2 * static_cast<int>(seen.size())) << rule;
    }
}

TEST(OpeningsMatch, SprtStopsOnceTheResultsDecide) {
    const std::string openings = STONEMARK_OPENINGS;
    const struct {
        const char* black;
        const char* white;
        const char* accepted;
    } cases[] = {
        {"10", "1", "H1 accepted after "},
        {"1", "10", "H0 accepted after "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.black);
        const CliRun r =
            Cli({"match", "--black", c.black, "--white", c.white, "--openings", openings, "--seed",
                 "3", "--sprt", "0", "300", "--sprt-alpha", "0.1", "--sprt-beta", "0.1"});
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string last = Lines(r.out).back();
        EXPECT_EQ(last.rfind(std::string("SPRT (elo0 0.0, elo1 300.0): ") + c.accepted, 0), 0u)
            << last;
        EXPECT_TRUE(Has(last, "; LLR ")) << last;
        EXPECT_TRUE(Has(last, ", bounds -2.20 and 2.20")) << last;
        int games = 0;
        ASSERT_EQ(std::sscanf(last.c_str() + last.find(" after ") + 7, "%d games", &games), 1);
        EXPECT_EQ(Count(r.out, "\ngame ") + 1, games) << "the match stops there";
        EXPECT_EQ(games % 2, 0) << "after a whole pair";
        EXPECT_LT(games, 20) << "well before the end of the openings";
    }

    // Two games cannot tell 0 from 5 Elo.
    testing::TempDir dir;
    testing::WriteBytes(dir / "one.txt", "h8i9g9\n");
    const CliRun open = Cli({"match", "--black", "10", "--white", "1", "--openings",
                             (dir / "one.txt").string(), "--seed", "1", "--sprt", "0", "5"});
    ASSERT_EQ(open.status, 0) << open.err;
    EXPECT_EQ(Count(open.out, "game "), 2);
    const std::string last = Lines(open.out).back();
    EXPECT_EQ(last.rfind("SPRT (elo0 0.0, elo1 5.0): no decision after 2 games; LLR ", 0), 0u)
        << last;
    EXPECT_TRUE(Has(last, ", bounds -2.94 and 2.94")) << last;
}

TEST(OpeningsMatch, SprtOptionsAreCheckedBeforeAnyGame) {
    testing::TempDir dir;
    testing::WriteBytes(dir / "one.txt", "h8i9g9\n");
    const std::string file = (dir / "one.txt").string();
    const struct {
        std::vector<std::string> extra;
        const char* said;
    } cases[] = {
        {{"--sprt", "0", "50"}, "--sprt needs --openings"},
        {{"--openings", file, "--sprt", "50", "0"}, "--sprt needs ELO0 below ELO1"},
        {{"--openings", file, "--sprt", "0"}, "option '--sprt' needs two values"},
        {{"--openings", file, "--sprt", "zero", "5"}, "--sprt must be a number"},
        {{"--openings", file, "--sprt", "0", "5", "--sprt-alpha", "0.7"},
         "--sprt-alpha must be a number"},
        {{"--openings", file, "--sprt-beta", "0.1"}, "--sprt-alpha and --sprt-beta need --sprt"},
        {{"--openings", ""}, "--openings needs a file name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        std::vector<std::string> args = {"match", "--black", "1", "--white", "1"};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const CliRun r = Cli(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_TRUE(Has(r.err, c.said)) << r.err;
    }
}

}  // namespace
}  // namespace stonemark
