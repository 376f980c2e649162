// Matches under an opening rule: each game begins with the rule's opening, played by the two
// computer players, and goes on with the colours the opening left.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "cli_run.h"
#include "files/text_board.h"
#include "support/temp_dir.h"

namespace stonemark {
namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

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
        const std::string blackName =
            std::string(c.black) == "master" ? "Master" : std::string("PC") + c.black;
        const std::string whiteName =
            std::string(c.white) == "master" ? "Master" : std::string("PC") + c.white;
        for (int g = 1; g <= 2; ++g) {
            const std::string& line = lines[static_cast<std::size_t>(g - 1)];
            const std::string prefix = "game " + std::to_string(g) + ": " + c.written + " ";
            ASSERT_EQ(line.rfind(prefix, 0), 0u) << line;
            const bool firstIsBlack =
                line.find("first (" + blackName + ") plays Black: ") != std::string::npos;
            EXPECT_TRUE(firstIsBlack ||
                        line.find("first (" + blackName + ") plays White: ") != std::string::npos)
                << line;

            // The game file names the players by colour as the opening left them, the rule, and
            // the opening's answers, which lay the game's first stones.
            char name[32];
            std::snprintf(name, sizeof name, "game-%03d.txt", g);
            TextBoardReader reader;
            ASSERT_TRUE(reader.Open(dir / "games" / name));
            ASSERT_TRUE(reader.ReadHeader(false)) << reader.problem();
            const TextBoardHeader& h = reader.header();
            EXPECT_EQ(h.blackName, firstIsBlack ? blackName : whiteName);
            EXPECT_EQ(h.whiteName, firstIsBlack ? whiteName : blackName);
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
        EXPECT_EQ(lines[2].rfind("first (" + blackName + ") ", 0), 0u) << lines[2];
    }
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
