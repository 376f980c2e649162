// Matches under an opening rule: each game begins with the rule's opening, played by the two
// computer players, and goes on with the colours the opening left.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "cli_run.h"
#include "files/opening_text.h"
#include "files/text_board.h"
#include "game/rules/opening.h"
#include "support/opening_shapes.h"
#include "support/temp_dir.h"
#include "support/text_lines.h"

namespace stonemark {
namespace {

using testing::Lines;
using testing::ShapeOf;

// The black side of the command line is the first player in odd games and the second in even
// ones; each game's line gives each side's seat and colour, and the match ends with the black
// side's score.
TEST(OpeningRuleMatch, EveryRuleIsPlayedToItsEndAndTheGameGoesOnWithItsColours) {
    struct Case {
        const char* name;  // as given
        const char* rule;
        const char* written;  // as the output and the game file name it
        const char* black;
        const char* white;
    };
    for (const Case& c : {
             Case{"rif", "renju", "RIF", "2", "master"},
             Case{"Soosorv-3", "renju", "Soosorv-3", "master", "4"},
             Case{"taraguchi-2", "advanced", "Taraguchi-2", "5", "3"},
             Case{"swap", "free", "Swap", "master", "2"},
             Case{"SWAP2", "exact", "Swap2", "6", "master"},
         }) {
        SCOPED_TRACE(c.name);
        testing::TempDir dir;
        const CliRun r = Cli({"match", "--black", c.black, "--white", c.white, "--rule", c.rule,
                              "--opening-rule", c.name, "--nodes", "600", "--seed", "2", "--games",
                              "2", "--record", (dir / "games").string()});
        ASSERT_EQ(r.status, 0) << r.err;
        const std::vector<std::string> lines = Lines(r.out);
        ASSERT_EQ(lines.size(), 2u + 3) << r.out;
        const auto nameOf = [](const char* level) {
            return std::string(level) == "master" ? std::string("Master")
                                                  : std::string("PC") + level;
        };
        // The two sides of the command line.
        const std::string sides[2] = {"--black (" + nameOf(c.black) + ")",
                                      "--white (" + nameOf(c.white) + ")"};
        const std::string names[2] = {nameOf(c.black), nameOf(c.white)};
        int blackSideWins = 0, whiteSideWins = 0, draws = 0;
        for (int g = 1; g <= 2; ++g) {
            const std::string& line = lines[static_cast<std::size_t>(g - 1)];
            const std::string prefix = "game " + std::to_string(g) + ": " + c.written + " ";
            ASSERT_EQ(line.rfind(prefix, 0), 0u) << line;
            // The side in the first seat: the black side in game 1, the white side in game 2.
            const int first = g == 1 ? 0 : 1;
            const int second = 1 - first;
            const bool firstIsBlack =
                line.find(", first seat " + sides[first] + " plays Black, second seat " +
                          sides[second] + " plays White: ") != std::string::npos;
            EXPECT_TRUE(firstIsBlack ||
                        line.find(", first seat " + sides[first] + " plays White, second seat " +
                                  sides[second] + " plays Black: ") != std::string::npos)
                << line;
            if (line.find(": --black wins in ") != std::string::npos) {
                ++blackSideWins;
            } else if (line.find(": --white wins in ") != std::string::npos) {
                ++whiteSideWins;
            } else {
                EXPECT_NE(line.find(": draw, the board is full in "), std::string::npos) << line;
                ++draws;
            }

            // The game file names the players by colour as the opening left them, the rule, and
            // the opening's answers, which lay the game's first stones.
            char name[32];
            std::snprintf(name, sizeof name, "game-%03d.txt", g);
            TextBoardReader reader;
            ASSERT_TRUE(reader.Open(dir / "games" / name));
            ASSERT_TRUE(reader.ReadHeader(false)) << reader.problem();
            const TextBoardHeader& h = reader.header();
            EXPECT_EQ(h.blackName, names[firstIsBlack ? first : second]);
            EXPECT_EQ(h.whiteName, names[firstIsBlack ? second : first]);
            ASSERT_TRUE(h.opening);
            EXPECT_TRUE(h.opening->Done());
            EXPECT_EQ(h.opening->BlackSeat() == Seat::First, firstIsBlack);
            ASSERT_TRUE(reader.ReadMoves(15));
            const std::vector<Point>& stones = h.opening->Stones();
            ASSERT_GE(reader.moves().size(), stones.size());
            for (std::size_t i = 0; i < stones.size(); ++i) {
                EXPECT_EQ(reader.moves()[i].X, stones[i].X);
                EXPECT_EQ(reader.moves()[i].Y, stones[i].Y);
            }
        }
        // The black side's score, whichever seat it had.
        EXPECT_EQ(lines[2], sides[0] + " " + std::to_string(blackSideWins) + ", " + sides[1] + " " +
                                std::to_string(whiteSideWins) + ", draws " + std::to_string(draws));
        EXPECT_EQ(lines[3].rfind("score of --black: ", 0), 0u) << lines[3];
    }
}

// The master's first three stones in each game of a match where it holds the first seat, read
// from the game lines as the rule takes them.
std::vector<std::vector<Point>> MasterOpenings(const std::string& seed, const std::string& games) {
    const CliRun r =
        Cli({"match", "--black", "master", "--white", "1", "--rule", "renju", "--opening-rule",
             "rif", "--nodes", "100", "--seed", seed, "--games", games});
    EXPECT_EQ(r.status, 0) << r.err;
    std::vector<std::vector<Point>> openings;
    const std::vector<std::string> lines = Lines(r.out);
    // The master is the first seat in the odd games.
    for (std::size_t g = 0; g < lines.size() && lines[g].rfind("game ", 0) == 0; g += 2) {
        std::istringstream words(lines[g].substr(lines[g].find(": RIF ") + 6));
        std::string three;
        std::string word;
        for (int k = 0; k < 3 && words >> word; ++k)
            three += word + " ";
        const OpeningAnswersResult read = ReadOpeningAnswers(three, OpeningRule::Rif, 2, 15);
        EXPECT_EQ(read.problem, "") << lines[g];
        openings.push_back(read.opening.Stones());
    }
    return openings;
}

// The master opens with stones drawn from game to game and by the seed, not the same every game.
TEST(OpeningRuleMatch, TheMastersOpeningStonesVaryFromGameToGameAndBySeed) {
    const std::vector<std::vector<Point>> first = MasterOpenings("1", "3");
    const std::vector<std::vector<Point>> second = MasterOpenings("2", "1");
    ASSERT_EQ(first.size(), 2u);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_NE(first[0], second[0]) << "another seed";
    std::vector<std::vector<Point>> shapes;
    for (const auto& stones : {first[0], first[1], second[0]}) {
        ASSERT_EQ(stones.size(), 3u);
        if (std::find(shapes.begin(), shapes.end(), ShapeOf(stones)) == shapes.end())
            shapes.push_back(ShapeOf(stones));
    }
    EXPECT_GE(shapes.size(), 2u);
}

TEST(OpeningRuleMatch, RefusesWhatItCannotPlayBeforeAnyGame) {
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    const std::vector<Case> cases = {
        {{"--opening-rule", "rif"},
         "--opening-rule RIF is played under --rule renju or advanced, "
         "not under --rule free"},
        {{"--opening-rule", "swap2", "--rule", "renju"},
         "--opening-rule Swap2 is played under --rule free or exact, not under --rule renju"},
        {{"--opening-rule", "taraguchi-30", "--rule", "renju"}, "--opening-rule must be RIF"},
        {{"--opening-rule", "gomoku"}, "not 'gomoku'"},
        {{"--opening-rule", "swap", "--openings", "x.txt"},
         "give one of --openings and --opening-rule"},
        {{"--opening-rule", "swap", "--black-engine", "/bin/true"},
         "an engine cannot answer an opening rule's steps"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"match", "--white", "3"};
        if (std::find(c.args.begin(), c.args.end(), "--black-engine") == c.args.end()) {
            args.push_back("--black");
            args.push_back("3");
        }
        args.insert(args.end(), c.args.begin(), c.args.end());
        const CliRun r = Cli(args);
        EXPECT_EQ(r.status, 2) << c.says;
        EXPECT_EQ(r.out, "") << c.says;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
    // "none" is today's match.
    const CliRun none =
        Cli({"match", "--black", "2", "--white", "2", "--opening-rule", "none", "--seed", "1"});
    ASSERT_EQ(none.status, 0) << none.err;
    EXPECT_EQ(none.out.rfind("game 1: Black wins", 0) == 0 ||
                  none.out.rfind("game 1: White wins", 0) == 0 ||
                  none.out.rfind("game 1: draw", 0) == 0,
              true)
        << none.out;
}

}  // namespace
}  // namespace stonemark
