// stonemark-brain driven over pipes, as a tournament manager drives it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "game/levels/engine.h"
#include "game/levels/state.h"
#include "game/rules/five.h"
#include "game/rules/renju.h"
#include "game/rules/rules.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace stonemark {
namespace {

using testing::ChildProcess;

const std::string kBrain = STONEMARK_BRAIN_PATH;
const std::string kCli = STONEMARK_CLI_PATH;

// The rules as the tests name them: INFO rule's value and stonemark-cli's --rule.
enum class Rule { Free, Renju, Exact };
const char* InfoRule(Rule rule) {
    return rule == Rule::Renju   ? "INFO rule 4"
           : rule == Rule::Exact ? "INFO rule 1"
                                 : "INFO rule 0";
}
const char* CliRule(Rule rule) {
    return rule == Rule::Renju ? "renju" : rule == Rule::Exact ? "exact" : "free";
}

// The protocol's "x,y": x the column, y the row from the top.
std::optional<Point> ParseAnswer(const std::string& answer, int size = 15) {
    static const std::regex form("([0-9]{1,2}),([0-9]{1,2})");
    std::smatch m;
    if (!std::regex_match(answer, m, form)) return std::nullopt;
    const int x = std::stoi(m[1]), y = std::stoi(m[2]);
    if (x >= size || y >= size) return std::nullopt;
    return Point{static_cast<std::int16_t>(y), static_cast<std::int16_t>(x)};
}

std::string Protocol(Point p) {
    return std::to_string(p.Y) + "," + std::to_string(p.X);
}

std::string MoveString(const std::vector<Point>& moves) {
    std::string text;
    for (const Point& p : moves)
        text += static_cast<char>('a' + p.Y) + std::to_string(15 - p.X);
    return text;
}

// The computer's choice that `stonemark-cli analyse` reports for the moves, Black first;
// nullopt when the search takes no point (every point scores nothing: the brain then plays
// a random one).
std::optional<Point> AnalysedChoice(const std::vector<Point>& moves, int level, int seed,
                                    Rule rule) {
    std::vector<std::string> args = {
        "analyse", "--level",    std::to_string(level), "--seed", std::to_string(seed),
        "--rule",  CliRule(rule)};
    if (!moves.empty()) {
        args.push_back("--moves-string");
        args.push_back(MoveString(moves));
    }
    const auto run = testing::RunProgram(kCli, args);
    EXPECT_EQ(run.status, 0) << run.err;
    if (run.out.find("\"chosen\": null") != std::string::npos) return std::nullopt;
    static const std::regex chosen("\"chosen\": \"([A-O])([0-9]+)\"");
    std::smatch m;
    EXPECT_TRUE(std::regex_search(run.out, m, chosen)) << run.out;
    if (m.empty()) return Point{};
    return Point{static_cast<std::int16_t>(15 - std::stoi(m[2])),
                 static_cast<std::int16_t>(m[1].str()[0] - 'A')};
}

struct BrainProcess {
    ChildProcess child;
    explicit BrainProcess(std::vector<std::string> args = {}) : child(kBrain, args) {}
    BrainProcess(const std::string& program, std::vector<std::string> args)
        : child(program, args) {}

    // Sends one command and reads its one answer.
    std::string Ask(const std::string& command) {
        Tell(command);
        const auto answer = child.ReadLine();
        EXPECT_TRUE(answer.has_value()) << "no answer to " << command.substr(0, 40)
                                        << (child.timedOut() ? " (timed out)" : " (ended)");
        return answer.value_or("");
    }
    // Sends a command that has no answer.
    void Tell(const std::string& command) { EXPECT_TRUE(child.Send(command + "\r\n")); }
};

// A board the test keeps itself, to check every move the brain makes.
struct Referee {
    GameState s;
    Rule rule;
    std::vector<Point> moves;
    explicit Referee(Rule r, int size = 15) : rule(r) {
        InitEngine(s, 1);
        s.Settings.Rule = r == Rule::Renju ? RenjuRule : r == Rule::Exact ? 2 : 0;
        s.Settings.BoardSize = static_cast<std::int16_t>(size);
    }
    int Size() const { return s.Settings.BoardSize; }
    Stone ToMove() const { return moves.size() % 2 == 0 ? Black : White; }
    bool Empty(Point p) const { return s.Board[p.X][p.Y] == stonemark::Empty; }
    bool Forbidden(Point p) {
        if (ToMove() != Black || !Empty(p)) return false;
        s.Board[p.X][p.Y] = Black;
        const bool forbidden = IsForbidden(s, p.X, p.Y);
        s.Board[p.X][p.Y] = stonemark::Empty;
        return forbidden;
    }
    // Plays the move; true when it makes five.
    bool Play(Point p) {
        const Stone side = ToMove();
        s.Board[p.X][p.Y] = side;
        PushMove(s, p.X, p.Y, side);
        moves.push_back(p);
        return FindFive(s, p.X, p.Y).has_value();
    }
};

// Checks a move answer: its form, an empty point, not forbidden, and the choice analyse makes
// for the same position, level and seed.  Plays it on the referee's board.
bool CheckMove(Referee& referee, const std::string& answer, int level, int seed,
               bool* five = nullptr) {
    const auto p = ParseAnswer(answer);
    EXPECT_TRUE(p.has_value()) << "'" << answer << "' is not a move x,y";
    if (!p) return false;
    EXPECT_TRUE(referee.Empty(*p)) << answer << " is taken";
    EXPECT_FALSE(referee.Forbidden(*p)) << answer << " is forbidden for Black";
    if (referee.moves.empty()) {
        EXPECT_EQ(*p, (Point{7, 7})) << "the computer opens at the centre";
    } else {
        const auto analysed = AnalysedChoice(referee.moves, level, seed, referee.rule);
        if (analysed) {
            EXPECT_EQ(*p, *analysed) << "after " << MoveString(referee.moves);
        }
    }
    const bool made = referee.Play(*p);
    if (five) *five = made;
    return !::testing::Test::HasFailure();
}

TEST(BrainProtocol, PlaysAWholeGameAgainstItselfAsAnalyseWould) {
    struct Side {
        int level, seed;
    };
    for (const Rule rule : {Rule::Renju, Rule::Free, Rule::Exact}) {
        const Side sides[2] = {{10, 5}, {6, 9}};
        BrainProcess black({"--level", "10", "--seed", "5"});
        BrainProcess white({"--level", "6", "--seed", "9"});
        for (BrainProcess* b : {&black, &white}) {
            ASSERT_EQ(b->Ask("START 15"), "OK");
            b->Tell(InfoRule(rule));
            b->Tell("INFO timeout_turn 1000");
        }
        Referee referee(rule);
        bool five = false;
        std::string answer = black.Ask("BEGIN");
        ASSERT_TRUE(CheckMove(referee, answer, 10, 5, &five));
        while (!five && referee.moves.size() < 225) {
            const int k = static_cast<int>(referee.moves.size() % 2);
            BrainProcess& next = k == 0 ? black : white;
            answer = next.Ask("TURN " + answer);
            ASSERT_TRUE(CheckMove(referee, answer, sides[k].level, sides[k].seed, &five));
        }
        // Under exact five two pattern levels may fill the board: six in a row wins nothing.
        EXPECT_TRUE(five || (rule == Rule::Exact && referee.moves.size() == 225))
            << "someone makes five: " << MoveString(referee.moves);
        EXPECT_GT(referee.moves.size(), 8u);
        for (BrainProcess* b : {&black, &white}) {
            b->Tell("END");
            std::string rest;
            EXPECT_EQ(b->child.Finish(&rest), 0);
            EXPECT_EQ(rest, "");
        }
    }
}

Referee RefereeOf(const std::vector<Point>& moves, Rule rule) {
    Referee referee(rule);
    for (const Point& p : moves)
        referee.Play(p);
    return referee;
}

// Sends a position with BOARD, the moves in playing order, Black first.
std::string AskBoard(BrainProcess& brain, const std::vector<Point>& moves) {
    const bool brainIsBlack = moves.size() % 2 == 0;
    brain.Tell("BOARD");
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const bool black = i % 2 == 0;
        brain.Tell(Protocol(moves[i]) + "," + (black == brainIsBlack ? "1" : "2"));
    }
    return brain.Ask("DONE");
}

TEST(BrainProtocol, FollowsAScriptedManagerThroughEveryCommand) {
    BrainProcess brain({"--level", "4", "--seed", "2"});
    EXPECT_EQ(brain.Ask("START 15"), "OK");
    brain.Tell("INFO timeout_match 100000");
    brain.Tell("INFO level 7");  // our own key: the brain now plays at level 7
    brain.Tell("INFO rule 1");   // exactly five
    brain.Tell("INFO folder /tmp");

    // The scripted opponent opens; the brain is White.
    Referee referee(Rule::Exact);
    const std::vector<Point> script = {{7, 7}, {6, 8}, {8, 6}, {5, 5}, {9, 9}, {4, 10}};
    for (const Point& p : script) {
        if (!referee.Empty(p)) continue;
        referee.Play(p);
        ASSERT_TRUE(CheckMove(referee, brain.Ask("TURN " + Protocol(p)), 7, 2));
    }
    ASSERT_GE(referee.moves.size(), 8u);

    // Take back the brain's last move and the opponent's before it, then play on.
    std::vector<Point> moves = referee.moves;
    EXPECT_EQ(brain.Ask("TAKEBACK " + Protocol(moves[moves.size() - 1])), "OK");
    EXPECT_EQ(brain.Ask("TAKEBACK " + Protocol(moves[moves.size() - 2])), "OK");
    moves.resize(moves.size() - 2);
    referee = RefereeOf(moves, Rule::Exact);
    const Point other = referee.Empty({10, 3}) ? Point{10, 3} : Point{11, 2};
    referee.Play(other);
    ASSERT_TRUE(CheckMove(referee, brain.Ask("TURN " + Protocol(other)), 7, 2));

    // Whole positions, with the brain to move as Black and as White, under the renju rule.
    brain.Tell("INFO rule 4");
    EXPECT_EQ(brain.Ask("RESTART"), "OK");
    for (const std::vector<Point>& position :
         {std::vector<Point>{{7, 7}, {6, 8}, {7, 8}, {6, 6}},
          std::vector<Point>{{7, 7}, {6, 8}, {7, 8}, {6, 6}, {7, 6}}}) {
        Referee board = RefereeOf(position, Rule::Renju);
        ASSERT_TRUE(CheckMove(board, AskBoard(brain, position), 7, 2));
    }

    EXPECT_EQ(brain.Ask("RESTART"), "OK");
    EXPECT_EQ(brain.Ask("BEGIN"), "7,7");
    EXPECT_TRUE(std::regex_match(
        brain.Ask("ABOUT"),
        std::regex(
            R"(name="[^"]+", version="[^"]+", author="[^"]+", country="[^"]+"(, [a-z]+="[^"]*")*)")));
    brain.Tell("END");
    std::string rest;
    EXPECT_EQ(brain.child.Finish(&rest), 0);
    EXPECT_EQ(rest, "") << "END has no answer and nothing after it is read";
}

TEST(BrainProtocol, AnswersBadInputWithErrorOrUnknownAndKeepsGoing) {
    struct Case {
        std::string lines;   // after START 15 and TURN 7,7
        std::string answer;  // the start of the one answer expected
    };
    const std::string megabyte(1 << 20, 'x');
    const std::vector<Case> cases = {
        {"TURN 15,0", "ERROR"},
        {"TURN 7", "ERROR"},
        {"TURN a,b", "ERROR"},
        {"TURN -1,3", "ERROR"},
        {"TURN 7,7", "ERROR 7,7 is already taken"},
        {"TURN 3,3,3", "ERROR"},
        {"TAKEBACK 3,3", "ERROR there is no stone on 3,3"},
        {"TAKEBACK", "ERROR"},
        {"START 21", "ERROR"},
        {"START 4", "ERROR"},
        {"RECTSTART 20,15", "ERROR"},
        {"START fifteen", "ERROR"},
        {"RECTSTART 15,16", "ERROR"},
        {"DONE", "ERROR DONE without BOARD"},
        {"BOARD\r\n1,1,4\r\nDONE", "ERROR BOARD line '1,1,4'"},
        {"BOARD\r\n1,1,1\r\n1,1,2\r\nDONE", "ERROR BOARD gives 1,1 twice"},
        {"BOARD\r\n" + megabyte + "\r\nDONE", "ERROR a line is longer than"},
        {megabyte, "ERROR a line is longer than"},
        {"PLAY 7,7", "UNKNOWN command 'PLAY'"},
        {std::string("\x01\xff\x80\x00Z", 5), "UNKNOWN command '????Z'"},
    };
    for (const Case& c : cases) {
        BrainProcess brain;
        EXPECT_EQ(brain.Ask("START 15"), "OK");
        ASSERT_TRUE(ParseAnswer(brain.Ask("TURN 7,7")));
        const std::string answer = brain.Ask(c.lines);
        EXPECT_EQ(answer.rfind(c.answer, 0), 0u) << c.lines.substr(0, 30) << " -> " << answer;
        EXPECT_LT(answer.size(), 200u);
        // Still in step: the next command gets its own answer.
        EXPECT_EQ(brain.Ask("ABOUT").rfind("name=", 0), 0u) << c.lines.substr(0, 30);
        brain.Tell("END");
        EXPECT_EQ(brain.child.Finish(), 0);
    }
}

// INFO never has an answer, so a manager that reads one line per command stays in step even
// when a value is bad; and BOARD before START gets its one answer at DONE.
TEST(BrainProtocol, GivesOneAnswerPerCommandAndNoneToInfoWhateverItHolds) {
    const std::string longFolder = "INFO folder /" + std::string(2 * 4096, 'd');
    const std::vector<std::string> silent = {
        "INFO level 11", "INFO rule renju", "INFO timeout_turn soon", "INFO", longFolder,
        "info LEVEL",    "INFO rule -4"};
    BrainProcess brain({"--seed", "1"});
    for (const std::string& line : silent)
        brain.Tell(line);
    EXPECT_EQ(brain.Ask("ABOUT").rfind("name=", 0), 0u) << "INFO gave an answer";

    brain.Tell("BOARD");
    brain.Tell("7,7,2");
    EXPECT_EQ(brain.Ask("DONE"), "ERROR no board: send START with a size from 5 to 20");
    EXPECT_EQ(brain.Ask("ABOUT").rfind("name=", 0), 0u) << "BOARD's lines were answered";
    EXPECT_EQ(brain.Ask("START 15"), "OK");
    EXPECT_EQ(brain.Ask("BEGIN"), "7,7");
    brain.Tell("END");
    std::string rest;
    EXPECT_EQ(brain.child.Finish(&rest), 0);
    EXPECT_EQ(rest, "");
}

TEST(BrainProtocol, EndsCleanlyWhenTheInputEndsAnywhere) {
    std::mt19937 random(15);
    std::string noise(1 << 20, '\0');
    for (char& ch : noise)
        ch = static_cast<char>(random());
    const std::vector<std::string> inputs = {
        "START 15\r\nBOARD\r\n7,7,1\r\n8,8,2\r\n",  // in the middle of BOARD
        "START 15\r\nBOARD\r\n7,7,",                // in the middle of a line
        "START 15\r\nTURN 7,7\r\n" + noise,         // a megabyte of random bytes
        "",
    };
    for (const std::string& input : inputs) {
        ChildProcess brain(kBrain, {"--seed", "1"});
        ASSERT_TRUE(brain.Send(input));
        std::string out;
        EXPECT_EQ(brain.Finish(&out), 0) << input.substr(0, 30);
        EXPECT_FALSE(brain.timedOut());
        std::size_t at = 0;
        for (std::size_t lf; (lf = out.find('\n', at)) != std::string::npos; at = lf + 1) {
            const std::string line = out.substr(at, lf - at);
            EXPECT_FALSE(line.empty());
            for (char ch : line)
                EXPECT_TRUE(ch >= 0x20 && ch < 0x7f) << "a control byte in an answer";
        }
        EXPECT_EQ(at, out.size()) << "every answer is a whole line";
    }
}

TEST(BrainProtocol, NeverPlaysATakenOrForbiddenPointWhileAnotherIsFree) {
    // Black G8 I8 H9 H7 make H8 a double three; every other point but A8 is taken by stones
    // of an earlier game (field 3).  Under renju the brain, Black, must play A8, the master as
    // well as a level; under free rules level 10 takes H8.
    const std::vector<Point> black = {{7, 6}, {7, 8}, {6, 7}, {8, 7}};
    const std::vector<Point> white = {{14, 0}, {0, 0}, {14, 14}, {0, 14}};
    const Point h8{7, 7}, a8{7, 0};
    struct Case {
        const char* level;
        const char* rule;
        Point expected;
    };
    for (const Case& c : {Case{"master", "4", a8}, Case{"10", "4", a8}, Case{"10", "0", h8}}) {
        BrainProcess brain({"--level", c.level, "--seed", "3"});
        EXPECT_EQ(brain.Ask("START 15"), "OK");
        brain.Tell(std::string("INFO rule ") + c.rule);
        brain.Tell("BOARD");
        for (std::int16_t x = 0; x < 15; ++x) {
            for (std::int16_t y = 0; y < 15; ++y) {
                const Point p{x, y};
                const auto has = [&](const std::vector<Point>& v) {
                    return std::find(v.begin(), v.end(), p) != v.end();
                };
                if (p == h8 || p == a8) continue;
                brain.Tell(Protocol(p) + (has(black) ? ",1" : has(white) ? ",2" : ",3"));
            }
        }
        EXPECT_EQ(brain.Ask("DONE"), Protocol(c.expected)) << c.level << ", rule " << c.rule;
        const Point last = c.expected == h8 ? a8 : h8;
        EXPECT_EQ(brain.Ask("TURN " + Protocol(last)), "ERROR the board is full");
    }
}

// Plays the brain against a second brain on a board of `size`, every answer checked by the
// referee; returns the referee with the whole game.
Referee PlayOut(BrainProcess& black, BrainProcess& white, int size, Rule rule) {
    Referee referee(rule, size);
    for (BrainProcess* b : {&black, &white}) {
        EXPECT_EQ(b->Ask("START " + std::to_string(size)), "OK");
        b->Tell(InfoRule(rule));
    }
    std::string answer = black.Ask("BEGIN");
    for (;;) {
        const auto p = ParseAnswer(answer, size);
        EXPECT_TRUE(p.has_value()) << "'" << answer << "' after " << referee.moves.size();
        if (!p) break;
        EXPECT_TRUE(referee.Empty(*p)) << answer << " is taken";
        if (!referee.Empty(*p)) break;
        if (referee.Play(*p) || static_cast<int>(referee.moves.size()) == size * size) break;
        BrainProcess& next = referee.moves.size() % 2 == 0 ? black : white;
        answer = next.Ask("TURN " + answer);
    }
    return referee;
}

TEST(BrainProtocol, PlaysWholeGamesOnTwentyByTwentyAndUnderExactFive) {
    struct Case {
        int size;
        Rule rule;
        std::vector<std::string> black, white;
    };
    const std::vector<Case> cases = {
        {20, Rule::Free, {"--nodes", "2000", "--seed", "4"}, {"--level", "6", "--seed", "4"}},
        {20, Rule::Free, {"--level", "10", "--seed", "2"}, {"--nodes", "3000", "--seed", "2"}},
        {15, Rule::Exact, {"--nodes", "2000", "--seed", "5"}, {"--level", "8", "--seed", "5"}},
        {12, Rule::Exact, {"--nodes", "3000", "--seed", "1"}, {"--nodes", "2000", "--seed", "2"}},
    };
    for (const Case& c : cases) {
        BrainProcess black(c.black), white(c.white);
        const Referee game = PlayOut(black, white, c.size, c.rule);
        ASSERT_FALSE(::testing::Test::HasFailure()) << c.size << " " << CliRule(c.rule);
        const Point last = game.moves.back();
        const auto five = FindFive(game.s, last.X, last.Y);
        EXPECT_TRUE(five.has_value()) << "the game ends in five: " << game.moves.size();
        if (c.size == 20) {
            // Stones beyond the old 15 x 15 corner are points like any other.
            EXPECT_GT(game.moves.size(), 8u);
        }
    }
}

// The exact-five rule in the brain: a position table answered over the pipes by the master
// and by the pattern levels, as Black and as White.
TEST(BrainProtocol, PlaysExactlyFiveAndBlocksOnlyExactFives) {
    // Row 7: the five-maker's stones on 1,7 2,7 3,7 4,7 and 6,7.  5,7 makes six, 0,7 five.
    const std::vector<Point> maker = {{7, 1}, {7, 2}, {7, 3}, {7, 4}, {7, 6}};
    const std::vector<Point> other = {{0, 0}, {0, 14}, {14, 0}, {14, 14}, {12, 12}};
    struct Case {
        bool brainMakes;  // the brain has the row; otherwise the opponent has it
        bool brainBlack;
    };
    for (const char* level : {"master", "1", "10"}) {
        for (const Case c :
             {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
            for (const Rule rule : {Rule::Exact, Rule::Free}) {
                BrainProcess brain({"--level", level, "--nodes", "2000", "--seed", "7"});
                ASSERT_EQ(brain.Ask("START 15"), "OK");
                brain.Tell(InfoRule(rule));
                brain.Tell("BOARD");
                const std::vector<Point>& own = c.brainMakes ? maker : other;
                const std::vector<Point>& theirs = c.brainMakes ? other : maker;
                // The brain is Black when both have five stones and it is to move; White
                // when the opponent has one more.
                std::vector<Point> theirStones = theirs;
                if (!c.brainBlack) theirStones.push_back({10, 10});
                for (const Point& p : own)
                    brain.Tell(Protocol(p) + ",1");
                for (const Point& p : theirStones)
                    brain.Tell(Protocol(p) + ",2");
                const std::string answer = brain.Ask("DONE");
                const std::string name =
                    std::string(level) + (c.brainMakes ? " makes" : " blocks") +
                    (c.brainBlack ? " as Black, " : " as White, ") + CliRule(rule);
                if (rule == Rule::Exact) {
                    EXPECT_EQ(answer, "0,7") << name;
                } else if (c.brainMakes) {
                    // Under the free rule both are fives (and two fives cannot be blocked).
                    EXPECT_TRUE(answer == "0,7" || answer == "5,7") << name << ": " << answer;
                }
            }
        }
    }
}

TEST(BrainProtocol, ARefusedStartLeavesNoBoardUntilAGoodOne) {
    BrainProcess brain({"--level", "5", "--seed", "1"});
    EXPECT_EQ(brain.Ask("START 20"), "OK");
    EXPECT_TRUE(ParseAnswer(brain.Ask("TURN 19,19"), 20));
    for (const std::string refused : {"START 21", "START 4", "RECTSTART 20,15", "START x"}) {
        EXPECT_EQ(brain.Ask(refused).rfind("ERROR", 0), 0u) << refused;
        const std::string none = "ERROR no board: send START with a size from 5 to 20";
        EXPECT_EQ(brain.Ask("TURN 3,3"), none) << refused;
        EXPECT_EQ(brain.Ask("BEGIN"), none);
        EXPECT_EQ(brain.Ask("RESTART"), none);
        EXPECT_EQ(brain.Ask("TAKEBACK 19,19"), none);
        brain.Tell("BOARD");
        brain.Tell("3,3,1");
        EXPECT_EQ(brain.Ask("DONE"), none);
        brain.Tell("SWAP2BOARD");
        EXPECT_EQ(brain.Ask("DONE"), none);
        EXPECT_EQ(brain.Ask("ABOUT").rfind("name=", 0), 0u) << "ABOUT needs no board";
    }
    EXPECT_EQ(brain.Ask("RECTSTART 7,7"), "OK");
    EXPECT_EQ(brain.Ask("BEGIN"), "3,3");
    EXPECT_EQ(brain.Ask("TURN 7,7").rfind("ERROR", 0), 0u) << "7,7 is off a 7 x 7 board";
    EXPECT_TRUE(ParseAnswer(brain.Ask("TURN 6,6"), 7));
}

TEST(BrainProtocol, PlaysRenjuOn15By15OnlyAndSaysWhy) {
    BrainProcess brain({"--level", "10", "--seed", "1"});
    EXPECT_EQ(brain.Ask("START 20"), "OK");
    brain.Tell("INFO rule 4");
    const std::string why =
        "ERROR the renju rule (INFO rule 4) is played on a 15 x 15 board only, not on 20 x 20";
    EXPECT_EQ(brain.Ask("BEGIN"), why);
    EXPECT_EQ(brain.Ask("TURN 10,10"), why);
    brain.Tell("BOARD");
    brain.Tell("10,10,2");
    EXPECT_EQ(brain.Ask("DONE"), why);
    brain.Tell("INFO rule 0");  // the manager plays free instead
    EXPECT_EQ(brain.Ask("RESTART"), "OK");
    EXPECT_EQ(brain.Ask("BEGIN"), "10,10");
    // The same rule on 15 x 15 is played.
    EXPECT_EQ(brain.Ask("START 15"), "OK");
    brain.Tell("INFO rule 4");
    EXPECT_EQ(brain.Ask("BEGIN"), "7,7");
}

// Swap2: the brain's answer at each of the three stages, and the game it then plays on as the
// colour it chose.
TEST(BrainProtocol, AnswersASwap2OpeningAtEachStage) {
    const std::regex three("([0-9]+,[0-9]+) ([0-9]+,[0-9]+) ([0-9]+,[0-9]+)");
    const std::regex two("([0-9]+,[0-9]+) ([0-9]+,[0-9]+)");
    const auto start = [](BrainProcess& brain) {
        EXPECT_EQ(brain.Ask("START 15"), "OK");
        brain.Tell("INFO rule 0");
        brain.Tell("SWAP2BOARD");
    };
    const std::vector<std::string> args = {"--nodes", "3000", "--seed", "6"};

    // No stones: three, Black White Black, distinct and near the centre.
    {
        BrainProcess brain(args);
        start(brain);
        const std::string answer = brain.Ask("DONE");
        std::smatch m;
        ASSERT_TRUE(std::regex_match(answer, m, three)) << answer;
        Referee referee(Rule::Free);
        for (int k = 1; k <= 3; ++k) {
            const auto p = ParseAnswer(m[k].str());
            ASSERT_TRUE(p && referee.Empty(*p)) << answer;
            EXPECT_LE(std::abs(p->X - 7) + std::abs(p->Y - 7), 4) << answer;
            referee.Play(*p);
        }
        // The opponent takes White and plays the fourth stone: the brain plays on as Black.
        const auto fifth = ParseAnswer(brain.Ask("TURN 0,0"));
        ASSERT_TRUE(fifth && referee.Empty(*fifth) && !(*fifth == Point{0, 0}));
        EXPECT_EQ(brain.Ask("SWAP2BOARD\r\n1,2\r\nDONE"),
                  "ERROR SWAP2BOARD holds 0, 3 or 5 stones, not 1");
    }

    // Three stones: SWAP, White's fourth stone, or a fourth and a fifth.
    const std::vector<std::vector<std::string>> threes = {
        {"7,7", "7,8", "9,9"}, {"7,7", "14,14", "7,8"}, {"7,7", "8,8", "5,5"}};
    for (const auto& stones : threes) {
        BrainProcess brain(args);
        start(brain);
        for (const std::string& s : stones)
            brain.Tell(s);
        const std::string answer = brain.Ask("DONE");
        Referee referee(Rule::Free);
        for (const std::string& s : stones)
            referee.Play(*ParseAnswer(s));
        std::smatch m;
        if (answer == "SWAP") {
            // The brain is Black; the opponent, White, plays the fourth stone.
            const auto p = ParseAnswer(brain.Ask("TURN 0,14"));
            ASSERT_TRUE(p && referee.Empty(*p) && !(*p == Point{14, 0})) << stones[2];
        } else if (std::regex_match(answer, m, two)) {
            for (int k = 1; k <= 2; ++k) {
                const auto p = ParseAnswer(m[k].str());
                ASSERT_TRUE(p && referee.Empty(*p)) << answer;
                referee.Play(*p);
            }
        } else {
            const auto p = ParseAnswer(answer);
            ASSERT_TRUE(p && referee.Empty(*p)) << stones[2] << ": " << answer;
            referee.Play(*p);
            // The brain is White; Black plays the fifth stone.
            const auto sixth = ParseAnswer(brain.Ask("TURN 0,14"));
            ASSERT_TRUE(sixth && referee.Empty(*sixth));
        }
    }

    // Five stones: SWAP, or White's sixth stone.  With Black's open four White must block,
    // so the brain takes Black; with White far ahead it plays White.
    struct Five {
        std::vector<std::string> stones;
        std::string expected;
    };
    const std::vector<Five> fives = {
        {{"5,7", "0,0", "6,7", "0,14", "7,7"}, "SWAP"},  // Black's open three: Black is ahead
        {{"0,0", "5,7", "14,14", "6,7", "0,14"}, "[0-9]+,[0-9]+"},  // White's two: it plays on
    };
    for (const Five& f : fives) {
        BrainProcess brain(args);
        start(brain);
        for (const std::string& s : f.stones)
            brain.Tell(s);
        const std::string answer = brain.Ask("DONE");
        EXPECT_TRUE(std::regex_match(answer, std::regex(f.expected))) << answer;
        // Either way the game goes on: the opponent moves, the brain answers.
        const auto next = ParseAnswer(brain.Ask("TURN 10,3"));
        EXPECT_TRUE(next.has_value());
    }
}

TEST(BrainProtocol, ReadsAnUnknownBlockToItsDoneAndAnswersItOnce) {
    BrainProcess brain({"--level", "4", "--seed", "1"});
    EXPECT_EQ(brain.Ask("START 15"), "OK");
    for (const std::string block : {"PUZZLEBOARD\r\n7,7\r\n8,8,1\r\n9,9,2\r\nDONE",
                                    "SWAP3BOARD\r\nDONE", "7,7\r\n8,8\r\nDONE"}) {
        EXPECT_EQ(brain.Ask(block).rfind("UNKNOWN command", 0), 0u) << block;
        // The lines of the block got no answer: the next answer is ABOUT's.
        EXPECT_EQ(brain.Ask("ABOUT").rfind("name=", 0), 0u) << block;
    }
    // A DONE of its own is still an error, and the board is untouched by the blocks.
    EXPECT_EQ(brain.Ask("DONE"), "ERROR DONE without BOARD");
    EXPECT_EQ(brain.Ask("BEGIN"), "7,7");
}

TEST(BrainProtocol, AboutCarriesTheVersionAndTheWebAddress) {
    BrainProcess brain;
    const std::string about = brain.Ask("ABOUT");
    EXPECT_NE(about.find("version=\"" STONEMARK_VERSION "\""), std::string::npos) << about;
    EXPECT_NE(about.find("www=\"" STONEMARK_WEB_SITE "\""), std::string::npos) << about;
    EXPECT_NE(about.find("level=\"master\""), std::string::npos) << about;
}

// A manager starts an engine by its path alone: the level then comes from the program's name
// or from the settings file beside it.
TEST(BrainProtocol, TakesItsLevelFromItsNameOrItsSettingsFile) {
    testing::TempDir dir;
    const auto link = [&](const std::string& name) {
        std::filesystem::create_symlink(kBrain, dir / name);
        return (dir / name).string();
    };
    const auto aboutLevel = [](const std::string& program, std::vector<std::string> args = {}) {
        BrainProcess brain(program, args);
        const std::string about = brain.Ask("ABOUT");
        static const std::regex level("level=\"([^\"]+)\"");
        std::smatch m;
        return std::regex_search(about, m, level) ? m[1].str() : about;
    };
    EXPECT_EQ(aboutLevel(link("pbrain-stonemark6")), "6");
    EXPECT_EQ(aboutLevel(link("stonemark-brain-3")), "3");
    EXPECT_EQ(aboutLevel(link("pbrain-stonemark-master")), "master");
    EXPECT_EQ(aboutLevel(link("pbrain-stonemark-10"), {"--level", "2"}), "2") << "--level wins";

    // Its play is that level's: the first answer is what analyse gives level 6.
    {
        BrainProcess six(dir / "pbrain-stonemark6", {"--seed", "3"});
        EXPECT_EQ(six.Ask("START 15"), "OK");
        Referee referee(Rule::Free);
        referee.Play({7, 7});
        EXPECT_TRUE(CheckMove(referee, six.Ask("TURN 7,7"), 6, 3));
    }

    // A name without a level: the settings file beside the program, if there is one.
    const std::string plain = link("pbrain-stonemark");
    EXPECT_EQ(aboutLevel(plain), "master");
    std::ofstream(dir / "stonemark-brain.conf") << "# the level for my manager\nlevel = 4\n";
    EXPECT_EQ(aboutLevel(plain), "4");
    EXPECT_EQ(aboutLevel(dir / "pbrain-stonemark6"), "6") << "the name comes first";

    // A bad file: the brain starts and answers START with the reason, where a manager shows it.
    std::ofstream(dir / "stonemark-brain.conf") << "level = 11\n";
    BrainProcess bad(plain, {});
    EXPECT_EQ(bad.Ask("START 15"),
              "ERROR stonemark-brain.conf line 1: the level must be master or a whole number "
              "from 1 to 10, not '11'");
}

}  // namespace
}  // namespace stonemark
