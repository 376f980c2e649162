// stonemark-brain driven over pipes, as a tournament manager drives it.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "game/engine.h"
#include "game/five.h"
#include "game/rules.h"
#include "game/state.h"
#include "support/child_process.h"

namespace stonemark {
namespace {

using testing::ChildProcess;

const std::string kBrain = STONEMARK_BRAIN_PATH;
const std::string kCli = STONEMARK_CLI_PATH;

// The protocol's "x,y": x the column, y the row from the top.
std::optional<Point> ParseAnswer(const std::string& answer) {
    static const std::regex form("([0-9]{1,2}),([0-9]{1,2})");
    std::smatch m;
    if (!std::regex_match(answer, m, form)) return std::nullopt;
    const int x = std::stoi(m[1]), y = std::stoi(m[2]);
    if (x > 14 || y > 14) return std::nullopt;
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

// The computer's choice that `stonemark-cli analyse` reports for the moves, Black first.
Point AnalysedChoice(const std::vector<Point>& moves, int level, int seed, bool advanced) {
    std::vector<std::string> args = {"analyse",
                                     "--level",
                                     std::to_string(level),
                                     "--seed",
                                     std::to_string(seed),
                                     "--rule",
                                     advanced ? "advanced" : "free"};
    if (!moves.empty()) {
        args.push_back("--moves-string");
        args.push_back(MoveString(moves));
    }
    const auto run = testing::RunProgram(kCli, args);
    EXPECT_EQ(run.status, 0) << run.err;
    static const std::regex chosen("\"chosen\": \"([A-O])([0-9]+)\"");
    std::smatch m;
    EXPECT_TRUE(std::regex_search(run.out, m, chosen)) << run.out;
    if (m.empty()) return {};
    return Point{static_cast<std::int16_t>(15 - std::stoi(m[2])),
                 static_cast<std::int16_t>(m[1].str()[0] - 'A')};
}

struct BrainProcess {
    ChildProcess child;
    explicit BrainProcess(std::vector<std::string> args = {}) : child(kBrain, args) {}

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
    std::vector<Point> moves;
    explicit Referee(bool advanced) {
        InitEngine(s, 1);
        s.Settings.Rule = advanced ? 1 : 0;
    }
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
        EXPECT_EQ(*p, AnalysedChoice(referee.moves, level, seed, referee.s.Settings.Rule > 0))
            << "after " << MoveString(referee.moves);
    }
    const bool made = referee.Play(*p);
    if (five) *five = made;
    return !::testing::Test::HasFailure();
}

TEST(BrainProtocol, PlaysAWholeGameAgainstItselfAsAnalyseWould) {
    struct Side {
        int level, seed;
    };
    for (const bool advanced : {true, false}) {
        const Side sides[2] = {{10, 5}, {6, 9}};
        BrainProcess black({"--level", "10", "--seed", "5"});
        BrainProcess white({"--level", "6", "--seed", "9"});
        for (BrainProcess* b : {&black, &white}) {
            ASSERT_EQ(b->Ask("START 15"), "OK");
            b->Tell(advanced ? "INFO rule 4" : "INFO rule 1");
            b->Tell("INFO timeout_turn 1000");
        }
        Referee referee(advanced);
        bool five = false;
        std::string answer = black.Ask("BEGIN");
        ASSERT_TRUE(CheckMove(referee, answer, 10, 5, &five));
        while (!five && referee.moves.size() < 225) {
            const int k = static_cast<int>(referee.moves.size() % 2);
            BrainProcess& next = k == 0 ? black : white;
            answer = next.Ask("TURN " + answer);
            ASSERT_TRUE(CheckMove(referee, answer, sides[k].level, sides[k].seed, &five));
        }
        EXPECT_TRUE(five) << "someone makes five: " << MoveString(referee.moves);
        EXPECT_GT(referee.moves.size(), 8u);
        for (BrainProcess* b : {&black, &white}) {
            b->Tell("END");
            std::string rest;
            EXPECT_EQ(b->child.Finish(&rest), 0);
            EXPECT_EQ(rest, "");
        }
    }
}

Referee RefereeOf(const std::vector<Point>& moves, bool advanced) {
    Referee referee(advanced);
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
    brain.Tell("INFO rule 1");
    brain.Tell("INFO folder /tmp");

    // The scripted opponent opens; the brain is White.
    Referee referee(false);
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
    referee = RefereeOf(moves, false);
    const Point other = referee.Empty({10, 3}) ? Point{10, 3} : Point{11, 2};
    referee.Play(other);
    ASSERT_TRUE(CheckMove(referee, brain.Ask("TURN " + Protocol(other)), 7, 2));

    // Whole positions, with the brain to move as Black and as White, under the renju rule.
    brain.Tell("INFO rule 4");
    EXPECT_EQ(brain.Ask("RESTART"), "OK");
    for (const std::vector<Point>& position :
         {std::vector<Point>{{7, 7}, {6, 8}, {7, 8}, {6, 6}},
          std::vector<Point>{{7, 7}, {6, 8}, {7, 8}, {6, 6}, {7, 6}}}) {
        Referee board = RefereeOf(position, true);
        ASSERT_TRUE(CheckMove(board, AskBoard(brain, position), 7, 2));
    }

    EXPECT_EQ(brain.Ask("RESTART"), "OK");
    EXPECT_EQ(brain.Ask("BEGIN"), "7,7");
    EXPECT_TRUE(std::regex_match(
        brain.Ask("ABOUT"),
        std::regex(R"(name="[^"]+", version="[^"]+", author="[^"]+", country="[^"]+")")));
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
        {"START 19", "ERROR"},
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
    EXPECT_EQ(brain.Ask("DONE"), "ERROR no board yet: send START 15 first");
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

}  // namespace
}  // namespace stonemark
