// Small scripted engines that misbehave in every way the host judges: each loses its game with
// the message that says what it did, nothing hangs, and the next game starts clean.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "cli/cli.h"
#include "cli_run.h"
#include "support/child_process.h"
#include "support/process_gone.h"
#include "support/temp_dir.h"

namespace stonemark {
namespace {

// A small engine written as a shell script: it starts, says its name and answers each move as
// `move` (shell code that prints the answer; $line is the command) says.
std::string WriteEngine(const testing::TempDir& dir, const std::string& name,
                        const std::string& move) {
    const std::filesystem::path path = dir / name;
    std::ofstream script(path);
    script << "#!/bin/sh\n"
              "while IFS= read -r line; do\n"
              "  line=$(printf '%s' \"$line\" | tr -d '\\r')\n"
              "  case \"$line\" in\n"
              "    START*|RESTART) echo OK ;;\n"
              "    ABOUT) echo 'name=\""
           << name
           << "\", version=\"1\"' ;;\n"
              "    END) exit 0 ;;\n"
              "    BEGIN|TURN*|DONE)\n"
           << move
           << "\n"
              "      ;;\n"
              "  esac\n"
              "done\n";
    script.close();
    chmod(path.c_str(), 0755);
    return path.string();
}

TEST(MisbehavingEngines, EachLosesWithItsMessageAndTheNextGameStartsClean) {
    testing::TempDir dir;
    struct Case {
        const char* name;
        std::string move;
        const char* message;
    };
    const Case cases[] = {
        // The opponent's own point, from the TURN command.
        {"taken", "      echo \"${line#TURN }\"", "taken answered 7,7, a taken point."},
        {"offboard", "      echo 15,3", "offboard answered 15,3, a point off the board."},
        {"garbage", "      echo 'I resign, sort of'",
         "garbage answered \"I resign, sort of\", which is not a move."},
        {"slow", "      exec sleep 20", "slow did not answer in its time."},
        {"dies", "      exit 3", "dies stopped running."},
        {"chatty", "      i=0; while [ $i -lt 3000 ]; do printf 'xxxxxxxxxx'; i=$((i+1)); done",
         "chatty sent a line longer than 4096 characters."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string engine = WriteEngine(dir, c.name, c.move);
        const auto started = std::chrono::steady_clock::now();
        const CliRun r = Cli({"match", "--black", "3", "--white-engine", engine, "--engine-time",
                              "300", "--games", "2", "--seed", "1"});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, "game 1: Black wins in 1 stones: " + std::string(c.message) +
                             "\ngame 2: Black wins in 1 stones: " + c.message +
                             "\nBlack 2, White 0, draws 0\n");
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10))
            << "nothing hangs";
    }
}

// An engine that writes without end, blank lines or words, faster than it is read: instead of
// its move it loses once its time and the grace are up; after its move, as one that wrote too
// much while no answer was due.  The match never hangs on it.
TEST(MisbehavingEngines, AnEngineThatWritesWithoutEndLosesInItsTime) {
    testing::TempDir dir;
    struct Case {
        const char* name;
        bool black;  // it plays Black, and floods at BEGIN; else at TURN
        const char* move;
        const char* result;
    };
    const Case cases[] = {
        {"blanks-at-begin", true, "      exec yes ''",
         "game 1: White wins in 0 stones: blanks-at-begin did not answer in its time.\n"},
        {"blanks-at-turn", false, "      exec yes ''",
         "game 1: Black wins in 1 stones: blanks-at-turn did not answer in its time.\n"},
        {"words-at-turn", false, "      exec yes 'MESSAGE thinking'",
         "game 1: Black wins in 1 stones: words-at-turn did not answer in its time.\n"},
        // After its move the flood is read between moves, or, where the machine is busy and the
        // pipe runs dry for a moment, once the next TURN is sent: which of the two faults it is
        // depends on the scheduler, not on the host.  Either way it loses at its next move.
        {"blanks-after-move", false, "      echo 0,0; exec yes ''",
         "game 1: Black wins in 3 stones: blanks-after-move wrote more than 1024 KB while no "
         "answer was due.\n"},
    };
    const std::string afterMoveInTurn =
        "game 1: Black wins in 3 stones: blanks-after-move did not answer in its time.\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string engine = WriteEngine(dir, c.name, c.move);
        const auto started = std::chrono::steady_clock::now();
        // Through the program, whose run has a deadline: a match that hangs fails here.
        const testing::ProgramRun r = testing::RunProgram(
            STONEMARK_CLI_PATH,
            {"match", c.black ? "--black-engine" : "--white-engine", engine,
             c.black ? "--white" : "--black", "3", "--engine-time", "300", "--seed", "1"});
        const auto took = std::chrono::steady_clock::now() - started;
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string first = r.out.substr(0, r.out.find('\n') + 1);
        if (std::string(c.name) == "blanks-after-move" && first == afterMoveInTurn) {
            SUCCEED() << "read once the next TURN was sent";
        } else {
            EXPECT_EQ(first, c.result);
        }
        // 300 ms and the grace of a second, with room for a slow machine.
        EXPECT_LT(took, std::chrono::seconds(5)) << "nothing hangs";
    }
}

// An engine that answers INFO (an ERROR, as one whose own settings want more memory does) and
// says a stray line with each move plays its games: neither is taken as an answer.
TEST(MisbehavingEngines, LinesThatAnswerNoCommandAreNotTakenAsAnswers) {
    testing::TempDir dir;
    const std::filesystem::path path = dir / "talkative";
    std::ofstream script(path);
    script << "#!/bin/sh\n"
              "while IFS= read -r line; do\n"
              "  case \"$line\" in\n"
              "    START*|RESTART) echo OK ;;\n"
              "    'INFO max_memory'*) echo 'ERROR Max memory too small' ;;\n"
              "    INFO*) echo 'UNKNOWN INFO' ;;\n"
              "    ABOUT) echo 'name=\"talkative\", version=\"1\"' ;;\n"
              "    END) exit 0 ;;\n"
              "    BEGIN|TURN*|DONE)\n"
              "      m=$((${m:-0}+1))\n"
              "      case $m in 1) p=0,0;; 2) p=14,0;; 3) p=0,14;; 4) p=14,14;;\n"
              "        5) p=2,0;; 6) p=0,2;; 7) p=12,0;; *) p=0,12;; esac\n"
              "      printf '%s\\n7,7\\n' $p ;;\n"
              "  esac\n"
              "done\n";
    script.close();
    chmod(path.c_str(), 0755);
    const CliRun r = Cli({"match", "--black", "3", "--white-engine", path.string(), "--engine-time",
                          "2000", "--seed", "1"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.rfind("game 1: Black wins in ", 0), 0u) << r.out;
    EXPECT_EQ(r.out.find("talkative"), std::string::npos) << "no fault: " << r.out;
}

// An engine that starts a process of its own: what it started ends with it, whether the engine
// exits (that is said as such, though the process it left holds its output open) or plays on
// to the end of the match, and also when that process left the engine's group and session
// (setsid), with or without the engine's environment (the program itself takes in the
// orphans of its engines; the test's process, running the command line in itself, does not).
TEST(MisbehavingEngines, WhatAnEngineStartsEndsWithIt) {
    struct Case {
        const char* name;
        std::string atStart;  // shell code run at START
        std::string atMove;   // shell code that answers a move
        const char* result;   // the game's line
        bool program;         // run through the built program rather than in this process
    };
    const char* playsOn =
        "      m=$((${m:-0}+1))\n"
        "      case $m in 1) echo 0,0;; 2) echo 14,0;; 3) echo 0,14;; 4) echo 14,14;;\n"
        "        5) echo 2,0;; 6) echo 0,2;; 7) echo 12,0;; *) echo 0,12;; esac";
    // A process of a session of its own that writes its number where the test looks for it;
    // the engine goes on once it has.
    const std::string written = " & while [ ! -s \"$0.child\" ]; do sleep 0.01; done";
    const std::string escapes =
        "setsid sh -c 'echo $$ > \"$1\"; exec sleep 300' sh \"$0.child\"" + written;
    const std::string escapesBare =
        "env -i /usr/bin/setsid /bin/sh -c 'echo $$ > \"$1\"; exec /bin/sleep 300' sh "
        "\"$0.child\"" +
        written;
    const Case cases[] = {
        {"leaves", ":", "      sleep 300 & echo $! > \"$0.child\"; exit 0",
         "game 1: Black wins in 1 stones: leaves stopped running.\n", false},
        {"stays", "sleep 300 & echo $! > \"$0.child\"", playsOn, "game 1: Black wins in ", false},
        {"escapes", escapes, playsOn, "game 1: Black wins in ", false},
        {"escapes-and-leaves", ":", "      " + escapes + "; exit 0",
         "game 1: Black wins in 1 stones: escapes-and-leaves stopped running.\n", false},
        {"escapes-bare", escapesBare, playsOn, "game 1: Black wins in ", true},
    };
    testing::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path path = dir / c.name;
        std::ofstream script(path);
        script << "#!/bin/sh\n"
                  "while IFS= read -r line; do\n"
                  "  case \"$line\" in\n"
                  "    START*) "
               << c.atStart
               << "; echo OK ;;\n"
                  "    ABOUT) echo 'name=\""
               << c.name
               << "\"' ;;\n"
                  "    END) exit 0 ;;\n"
                  "    BEGIN|TURN*|DONE)\n"
               << c.atMove
               << "\n      ;;\n"
                  "  esac\n"
                  "done\n";
        script.close();
        chmod(path.c_str(), 0755);
        const auto started = std::chrono::steady_clock::now();
        const std::vector<std::string> args = {"match",          "--black",     "3",
                                               "--white-engine", path.string(), "--engine-time",
                                               "5000",           "--seed",      "1"};
        CliRun r;
        if (c.program) {
            const testing::ProgramRun run = testing::RunProgram(STONEMARK_CLI_PATH, args);
            r = {run.status, run.out, run.err};
        } else {
            r = Cli(args);
        }
        // A process started in the background may write its number a moment later.
        pid_t child = 0;
        for (int i = 0; i < 100 && child == 0; ++i) {
            child = testing::PidFromFile(path.string() + ".child");
            if (child == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        const bool gone = testing::ProcessGoneWithin(child, 1000);
        if (!gone) kill(child, SIGKILL);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out.rfind(c.result, 0), 0u) << r.out;
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(4))
            << "its end is seen at once, not at the end of its time";
        ASSERT_GT(child, 0);
        EXPECT_TRUE(gone) << "the process it started outlived the match";
    }
}

// A match ended by a signal ends its engines, even one that reads on past the end of its
// input and ignores the signal itself.
TEST(MisbehavingEngines, AMatchEndedByASignalEndsItsEngines) {
    testing::TempDir dir;
    const std::filesystem::path path = dir / "stubborn";
    const std::string pidFile = (dir / "stubborn.pid").string();
    std::ofstream script(path);
    script << "#!/bin/sh\n"
              "trap '' TERM INT HUP\n"
              "echo $$ > '"
           << pidFile
           << "'\n"
              "while IFS= read -r line; do\n"
              "  case \"$line\" in\n"
              "    START*|RESTART) echo OK ;;\n"
              "    ABOUT) echo 'name=\"stubborn\"' ;;\n"
              "  esac\n"
              "done\n"
              "while :; do sleep 1; done\n";
    script.close();
    chmod(path.c_str(), 0755);
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        std::filesystem::remove(pidFile);
        testing::ChildProcess match(STONEMARK_CLI_PATH, {"match", "--black-engine", path.string(),
                                                         "--white", "1", "--engine-time", "60000"});
        ASSERT_TRUE(match.running());
        pid_t engine = 0;
        for (int i = 0; i < 500 && engine == 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            engine = testing::PidFromFile(pidFile);
        }
        ASSERT_GT(engine, 0) << "the engine never started";
        std::this_thread::sleep_for(std::chrono::milliseconds(200));  // it thinks on BEGIN
        kill(match.pid(), signal);
        EXPECT_EQ(match.Finish(), 128 + signal);
        const bool gone = testing::ProcessGoneWithin(engine, 2000);
        if (!gone) {
            kill(-engine, SIGKILL);
            kill(engine, SIGKILL);
        }
        EXPECT_TRUE(gone) << "the engine outlived the match";
    }
}

TEST(MisbehavingEngines, AForbiddenPointLosesForBlackUnderTheAdvancedRule) {
    testing::TempDir dir;
    // Black builds two threes through 7,7 from above and from the left; White plays the edges.
    const std::string black = WriteEngine(dir, "forbidden",
                                          "      n=$((${n:-0}+1))\n"
                                          "      case $n in 1) echo 7,5;; 2) echo 7,6;; "
                                          "3) echo 5,7;; 4) echo 6,7;; *) echo 7,7;; esac");
    const std::string white = WriteEngine(dir, "edges",
                                          "      m=$((${m:-0}+1))\n"
                                          "      case $m in 1) echo 0,0;; 2) echo 14,0;; "
                                          "3) echo 0,14;; 4) echo 14,14;; *) echo 1,0;; esac");
    const CliRun advanced = Cli({"match", "--black-engine", black, "--white-engine", white,
                                 "--rule", "advanced", "--engine-time", "2000"});
    ASSERT_EQ(advanced.status, 0) << advanced.err;
    EXPECT_EQ(advanced.out,
              "game 1: White wins in 8 stones: forbidden answered 7,7, a point forbidden to "
              "Black.\nBlack 0, White 1, draws 0\n");
    // Under the free rule the same move is good; the game goes on until Black's script
    // answers 7,7 again, which is then taken.
    const CliRun free =
        Cli({"match", "--black-engine", black, "--white-engine", white, "--engine-time", "2000"});
    ASSERT_EQ(free.status, 0) << free.err;
    EXPECT_NE(free.out.find("game 1: White wins in 10 stones: forbidden answered 7,7, a taken "
                            "point."),
              std::string::npos)
        << free.out;
}

TEST(MisbehavingEngines, AnEngineThatFailsOnceMakesWayForAWholeGame) {
    testing::TempDir dir;
    // The first start answers garbage; every later start is the brain itself.
    const std::filesystem::path marker = dir / "started-once";
    const std::filesystem::path path = dir / "once";
    std::ofstream script(path);
    script << "#!/bin/sh\n"
              "if [ -e '"
           << marker.string()
           << "' ]; then exec \"$1\" --level 5; fi\n"
              ": > '"
           << marker.string()
           << "'\n"
              "read -r line; echo OK; read -r line\n"
              "while IFS= read -r line; do\n"
              "  case \"$line\" in ABOUT*) echo 'name=\"once\"';; TURN*) echo '!!!';; esac\n"
              "done\n";
    script.close();
    chmod(path.c_str(), 0755);
    const CliRun r =
        Cli({"match", "--black", "4", "--white-engine", path.string(), "--white-engine-args",
             STONEMARK_BRAIN_PATH, "--games", "2", "--seed", "2"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.rfind("game 1: Black wins in 1 stones: once answered \"!!!\", which is not "
                          "a move.\ngame 2: ",
                          0),
              0u)
        << r.out;
    const std::string second = r.out.substr(r.out.find("game 2: "));
    EXPECT_EQ(second.find(":", 8), std::string::npos)
        << "the second game ends normally: " << second;
}

TEST(MisbehavingEngines, AProgramThatCannotStartLosesAndOptionsAreChecked) {
    testing::TempDir dir;
    const CliRun r =
        Cli({"match", "--black", "2", "--white-engine", (dir / "no-such-engine").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("game 1: Black wins in 0 stones: " + (dir / "no-such-engine").string() +
                         " is not a program that can be run (there is no such file)."),
              std::string::npos)
        << r.out;
    const CliRun folder = Cli({"match", "--black", "2", "--white-engine", dir.path().string()});
    EXPECT_NE(folder.out.find(" is not a program that can be run (it is a folder)."),
              std::string::npos)
        << folder.out;

    EXPECT_EQ(Cli({"match", "--black", "2", "--black-engine", "x", "--white", "1"}).status, 2);
    EXPECT_EQ(Cli({"match", "--black", "2", "--white-engine-args", "x", "--white", "1"}).status, 2);
    EXPECT_EQ(Cli({"match", "--black", "2", "--white-engine", "x", "--engine-time", "0"}).status,
              2);
}

}  // namespace
}  // namespace stonemark
