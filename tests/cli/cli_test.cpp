#include "cli/cli.h"

#include <gtest/gtest.h>

#include <sstream>

namespace stonemark {
namespace {

struct CliRun {
    int status;
    std::string out, err;
};

CliRun Cli(std::vector<std::string> args) {
    std::ostringstream out, err;
    const int status = RunCli(args, out, err);
    return {status, out.str(), err.str()};
}

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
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

TEST(Analyse, TheSameSeedGivesTheSameAnswer) {
    const std::vector<std::string> args = {"analyse", "--level", "3", "--seed", "99"};
    EXPECT_EQ(Cli(args).out, Cli(args).out);
    EXPECT_NE(Cli(args).out.find("\"side_to_move\": \"black\""), std::string::npos);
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
        {{"match", "--black", "3"}, "--white"},
        {{}, "command"},
    };
    for (const Case& c : cases) {
        const CliRun r = Cli(c.args);
        EXPECT_EQ(r.status, 2) << c.named;
        EXPECT_EQ(r.out, "") << c.named;
        EXPECT_EQ(Count(r.err, "\n"), 1) << r.err;
        EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
    }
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

}  // namespace
}  // namespace stonemark
