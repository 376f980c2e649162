// The engine host over a scripted engine on a virtual clock: what it sends, how it reads the
// answers and how it judges them.
#include "engine_host/engine_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "fake_engine.h"
#include "game/rules/renju.h"
#include "gomocup/lines.h"
#include "support/boards.h"
#include "support/temp_dir.h"

namespace stonemark {
namespace {

using testing::FakeEngine;
using testing::Polite;

// Built once, on the first call, and handed out by const reference; every test copies it into its
// own GameState before playing stones, so the shared empty board is never changed.
const GameState& Empty15() {
    static const GameState empty = testing::NewState(1);
    return empty;
}

// The side to play follows from the last move: Black when the history is empty (MoveTop below
// zero), otherwise the negated Side of Moves[MoveTop]. So Play(s, 0, 0) on an empty state puts
// Black there and the next call puts White. After an undo lowers MoveTop, the turn follows
// whichever move is now on top. Board[x][y] is written before the move is pushed.
void Play(GameState& s, int x, int y) {
    const Stone side = s.MoveTop < 0 ? Black : static_cast<Stone>(-s.Moves[s.MoveTop].Side);
    s.Board[x][y] = side;
    PushMove(s, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), side);
}

// Shared by every host here. turnMs goes out as INFO timeout_turn, and turnMs plus graceMs (2000 +
// 500 = 2500 ms) is what a move may take: an answer at 2600 ms fails below, and a timed-out wait
// reports at least 2500 ms.
EngineSettings Settings() {
    EngineSettings settings;
    settings.command = {"/opt/engines/pbrain-fake", {"--fast"}};
    settings.turnMs = 2000;
    settings.startMs = 3000;
    settings.graceMs = 500;
    return settings;
}

TEST(EngineHost, StartsTheEngineAndTellsItTheGame) {
    FakeEngine fake;
    fake.reply = Polite({});
    EngineHost host(fake, Settings());
    // Before ABOUT is answered, the name is the last part of the command's path, not the path
    // itself.
    EXPECT_EQ(host.Name(), "pbrain-fake") << "the program's name until ABOUT says another";
    ASSERT_TRUE(host.NewGame(15, 1)) << host.Problem();
    ASSERT_EQ(fake.starts.size(), 1u);
    EXPECT_EQ(fake.starts[0].args, std::vector<std::string>{"--fast"});
    // NewGame starts the engine with the settings' arguments, then sends START with the size, six
    // INFO lines and ABOUT; the name Fake then comes from the answer to ABOUT.
    EXPECT_EQ(fake.sent, (std::vector<std::string>{
                             "START 15", "INFO timeout_turn 2000", "INFO timeout_match 0",
                             "INFO time_left 2147483647", "INFO max_memory 268435456",
                             "INFO game_type 1", "INFO rule 4", "ABOUT"}));
    EXPECT_EQ(host.Name(), "Fake");

    // The free rule is rule 0; a new game on the same rule restarts the running engine.
    fake.sent.clear();
    // Same size and same rule as the running game, so only RESTART goes out and none of the INFO
    // lines is repeated.
    ASSERT_TRUE(host.NewGame(15, 1));
    EXPECT_EQ(fake.sent, std::vector<std::string>{"RESTART"});
    fake.sent.clear();
    ASSERT_TRUE(host.NewGame(15, 0));
    EXPECT_EQ(fake.sent[0], "END") << "another rule: the engine is started afresh";
    EXPECT_EQ(fake.sent[1], "START 15");
    // Worked index: END is 0, START 1, and the six INFO lines are 2 to 7, so the rule line is
    // sent[7].
    EXPECT_EQ(fake.sent[7], "INFO rule 0");
}

// Each rule as the protocol numbers it: exactly five is 1; the advanced rule has no number of
// its own and goes as renju's, whose forbidden points are the nearest to it.
TEST(EngineHost, TellsTheEngineEachRuleByItsProtocolNumber) {
    // Host rule numbers paired with the INFO line the engine must receive: host rule 1 and
    // RenjuRule both go out as protocol 4, and host rule 2 as protocol 1.
    const struct {
        std::int16_t rule;
        const char* told;
    } cases[] = {
        {0, "INFO rule 0"}, {1, "INFO rule 4"}, {2, "INFO rule 1"}, {RenjuRule, "INFO rule 4"}};
    // A fresh fake and host for each case, so no earlier game's rule can turn NewGame into a
    // RESTART.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        FakeEngine fake;
        fake.reply = Polite({});
        EngineHost host(fake, Settings());
        ASSERT_TRUE(host.NewGame(15, c.rule)) << host.Problem();
        // Only the first INFO rule line is checked, and the case fails if none was sent.
        const auto told =
            std::find_if(fake.sent.begin(), fake.sent.end(),
                         [](const std::string& l) { return l.starts_with("INFO rule"); });
        ASSERT_NE(told, fake.sent.end());
        EXPECT_EQ(*told, c.told);
    }
}

TEST(EngineHost, StartsAfreshWhenRestartIsRefused) {
    FakeEngine fake;
    auto polite = Polite({});
    fake.reply = [&](const std::string& line) -> std::vector<FakeEngine::Out> {
        if (line == "RESTART") return {{"UNKNOWN RESTART"}};
        return polite(line);
    };
    // The UNKNOWN to RESTART makes the host run the full start again, so the fake sees two starts,
    // and the handshake's closing ABOUT is the last line sent.
    EngineHost host(fake, Settings());
    ASSERT_TRUE(host.NewGame(15, 0));
    ASSERT_TRUE(host.NewGame(15, 0));
    EXPECT_EQ(fake.starts.size(), 2u);
    EXPECT_EQ(fake.sent.back(), "ABOUT");
}

TEST(EngineHost, PlaysAGameAndKeepsMessagesForTheLog) {
    FakeEngine fake;
    auto polite = Polite({"7,7", "8,8"});
    // BEGIN's answer is preceded by a MESSAGE line and a DEBUG line that holds a point. The host
    // must pass over both to take 7,7, keeping the MESSAGE first in its log.
    fake.reply = [&](const std::string& line) -> std::vector<FakeEngine::Out> {
        auto out = polite(line);
        if (line == "BEGIN")
            out.insert(out.begin(), {{"MESSAGE thinking about 1,1"}, {"DEBUG 3,3"}});
        return out;
    };
    EngineHost host(fake, Settings());
    ASSERT_TRUE(host.NewGame(15, 0));
    GameState s = Empty15();
    fake.sent.clear();
    // No stone is on the board and the engine is to play, so BEGIN is sent alone. a.ms is the time
    // to the move on the fake's virtual clock.
    EngineAnswer a = host.Move(s, Black);
    ASSERT_EQ(a.kind, EngineAnswer::Kind::Move) << a.fault;
    EXPECT_EQ(a.at, (Point{7, 7}));
    EXPECT_EQ(a.ms, 10);
    EXPECT_EQ(fake.sent, std::vector<std::string>{"BEGIN"});
    ASSERT_GE(host.Log().size(), 2u);
    EXPECT_EQ(host.Log()[0], "MESSAGE thinking about 1,1");
    Play(s, 7, 7);
    Play(s, 6, 9);  // the user: column 9, row 6 from the top
    a = host.Move(s, Black);
    ASSERT_EQ(a.kind, EngineAnswer::Kind::Move) << a.fault;
    EXPECT_EQ(a.at, (Point{8, 8}));
    // The host already knows the engine's own 7,7, so only the user's stone goes out, as TURN in
    // the order the comment above gives: Play(s, 6, 9) is sent as 9,6.
    EXPECT_EQ(fake.sent.back(), "TURN 9,6");
}

// An engine still winding its search down just after its move takes the next command's first
// word for its own: the host leaves it a moment after each move, in the game and before the
// next one.
TEST(EngineHost, LeavesAnEngineAMomentAfterItsMoveBeforeTheNextCommand) {
    FakeEngine fake;
    fake.reply = Polite({"7,7", "8,8", "9,9", "7,8"});
    // The fake winds down 5 ms short of EngineSettleMs. A host that waits out the settle moment
    // after each move therefore sends its next command once the engine is ready; one that sent at
    // once would lose the command's first word.
    fake.windDownMs = EngineSettleMs - 5;
    EngineHost host(fake, Settings());
    ASSERT_TRUE(host.NewGame(15, 0));
    GameState s = Empty15();
    // Each engine move is answered at once by a user stone four columns further on, so a TURN
    // follows every move with no delay on the user's side.
    for (const auto& [x, y] : {std::pair{7, 7}, std::pair{8, 8}, std::pair{9, 9}}) {
        const EngineAnswer a = host.Move(s, Black);
        ASSERT_EQ(a.kind, EngineAnswer::Kind::Move) << a.fault;
        EXPECT_EQ(a.at, (Point{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)}));
        EXPECT_EQ(a.ms, 10) << "the moment is not the engine's time";
        Play(s, x, y);
        Play(s, x, y + 4);  // the user answers at once
    }
    // After the third move, NewGame must wait out the moment too: RESTART arrives whole and is
    // accepted, and the next game's first move comes from the same process.
    ASSERT_TRUE(host.NewGame(15, 0));
    EXPECT_EQ(fake.sent.back(), "RESTART");
    EXPECT_EQ(host.Move(Empty15(), Black).kind, EngineAnswer::Kind::Move);
    EXPECT_EQ(fake.starts.size(), 1u) << "RESTART was taken, not refused";
}

// The moment is owed to END as well; and a wait called off in it sends nothing more (the
// engine is ended, as any wait called off ends it).
TEST(EngineHost, TheMomentAfterAMoveHoldsForEndAndForAWaitCalledOff) {
    FakeEngine fake;
    fake.reply = Polite({"7,7", "8,8"});
    fake.windDownMs = EngineSettleMs - 5;
    EngineHost host(fake, Settings());
    ASSERT_TRUE(host.NewGame(15, 0));
    GameState s = Empty15();
    ASSERT_EQ(host.Move(s, Black).kind, EngineAnswer::Kind::Move);
    // Stop right after a move: END still waits out the moment, so the fake eats none of it.
    host.Stop();
    EXPECT_EQ(fake.sent.back(), "END");
    EXPECT_EQ(fake.eaten, std::vector<std::string>{}) << "END came after the engine's moment";

    ASSERT_TRUE(host.NewGame(15, 0));
    ASSERT_EQ(host.Move(s, Black).kind, EngineAnswer::Kind::Move);
    Play(s, 7, 7);
    Play(s, 7, 11);
    // What was sent is counted first. The predicate returns false from the start, so the host
    // gives up during the moment after the previous move, before the TURN for the user's stone can
    // go out.
    const std::size_t sent = fake.sent.size();
    EXPECT_EQ(host.Move(s, Black, [] { return false; }).kind, EngineAnswer::Kind::CalledOff);
    EXPECT_EQ(fake.sent.size(), sent) << "nothing is sent once the wait is called off";
    EXPECT_FALSE(host.Running());
}

// Lines that answer no command (replies to INFO, which wants none, or anything an engine says
// of its own accord) go to the log and are never taken for the answer of a later command.
TEST(EngineHost, LinesThatAnswerNoCommandAreLoggedNeverTakenAsAnAnswer) {
    struct Case {
        const char* what;
        // Each line has a delay on the fake's clock, 5 ms or 1 ms, so these lines arrive while the
        // host is still waiting for ABOUT's answer, which comes after 20 ms.
        std::vector<FakeEngine::Out> toInfo;  // what it says to INFO max_memory, after a while
    };
    const Case cases[] = {
        {"an ERROR", {{"ERROR Max memory too small", 5}}},
        {"an UNKNOWN", {{"UNKNOWN max_memory", 5}}},
        {"an OK", {{"OK", 5}}},
        {"a point", {{"3,3", 5}}},
        {"several", {{"MESSAGE memory", 1}, {"ERROR too small", 1}, {"2,2", 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeEngine fake;
        auto polite = Polite({"7,7"});
        fake.reply = [&](const std::string& line) -> std::vector<FakeEngine::Out> {
            // INFO wants no answer; whatever is said to it must reach neither the name nor the
            // move.
            if (line.starts_with("INFO max_memory")) return c.toInfo;
            if (line == "ABOUT") return {{"name=\"Fake\", version=\"1.0\"", 20}};
            return polite(line);
        };
        EngineHost host(fake, Settings());
        ASSERT_TRUE(host.NewGame(15, 0)) << host.Problem();
        EXPECT_EQ(host.Name(), "Fake");
        GameState s = Empty15();
        // Black at 0,0 leaves White, the engine, to answer TURN 0,0. Its answer must be 7,7, not
        // the 3,3 or 2,2 said to INFO.
        Play(s, 0, 0);
        const EngineAnswer a = host.Move(s, White);
        ASSERT_EQ(a.kind, EngineAnswer::Kind::Move) << a.fault;
        EXPECT_EQ(a.at, (Point{7, 7}));
        // Every line said to INFO must be found somewhere in the log.
        for (const FakeEngine::Out& said : c.toInfo) {
            EXPECT_NE(std::find(host.Log().begin(), host.Log().end(), said.line), host.Log().end())
                << said.line << " is kept in the log";
        }
    }
}

// ABOUT answered without key="value" (a plain line, or UNKNOWN for a command the engine does not
// know) is still its answer: the engine plays, under its program's name, and at once.
TEST(EngineHost, AnAboutWithoutANameIsStillItsAnswer) {
    // Three answers to ABOUT with no key="value" pair: a plain line and two UNKNOWN forms.
    for (const char* about : {"pbrain-plain 1.0", "UNKNOWN ABOUT", "UNKNOWN command 'about'"}) {
        SCOPED_TRACE(about);
        FakeEngine fake;
        auto polite = Polite({"7,7"});
        fake.reply = [&](const std::string& line) -> std::vector<FakeEngine::Out> {
            if (line.starts_with("INFO max_memory")) return {{"UNKNOWN max_memory", 5}};
            if (line == "ABOUT") return {{about, 20}};
            return polite(line);
        };
        EngineHost host(fake, Settings());
        // The virtual clock is read around NewGame. ABOUT's answer comes 20 ms in, so a total
        // under 1000 ms shows the host took it at once rather than waiting longer for a name.
        const std::int64_t before = fake.NowMs();
        ASSERT_TRUE(host.NewGame(15, 0)) << host.Problem();
        EXPECT_EQ(host.Name(), "pbrain-fake");
        EXPECT_LT(fake.NowMs() - before, 1000) << "no wait for an answer that came";
        const EngineAnswer a = host.Move(Empty15(), Black);
        ASSERT_EQ(a.kind, EngineAnswer::Kind::Move) << a.fault;
        EXPECT_EQ(a.at, (Point{7, 7}));
    }
}

// What an engine says after its answer, before it is asked again, answers nothing: the next
// command's answer is the line that comes after it is sent.
TEST(EngineHost, WhatComesBeforeACommandIsNotItsAnswer) {
    FakeEngine fake;
    auto polite = Polite({"7,7", "8,8"});
    // turns counts the TURN lines, so only the first TURN's answer is followed by the stray 0,14.
    int turns = 0;
    fake.reply = [&](const std::string& line) -> std::vector<FakeEngine::Out> {
        auto out = polite(line);
        if (line.starts_with("TURN") && ++turns == 1) out.push_back({"0,14"});  // a stray, with it
        // RESTART gets a stray point of its own.
        if (line == "RESTART") out.push_back({"6,6"});
        return out;
    };
    EngineHost host(fake, Settings());
    ASSERT_TRUE(host.NewGame(15, 0));
    GameState s = Empty15();
    Play(s, 0, 0);
    ASSERT_EQ(host.Move(s, White).kind, EngineAnswer::Kind::Move);
    Play(s, 7, 7);
    Play(s, 1, 1);
    // The second TURN sends 1,1. The stray said before it must end up in the log, and the move
    // taken is 8,8, the next point in Polite's list.
    const EngineAnswer a = host.Move(s, White);
    ASSERT_EQ(a.kind, EngineAnswer::Kind::Move) << a.fault;
    EXPECT_EQ(a.at, (Point{8, 8})) << "the stray 0,14 came before TURN 1,1 was sent";
    EXPECT_EQ(host.Log().back(), "0,14");

    // After RESTART too: its stray line is not the first move of the next game.
    ASSERT_TRUE(host.NewGame(15, 0));
    // The reply is swapped after NewGame, so 9,9 is the only point it gives; the 6,6 said after
    // RESTART must not become the first move.
    fake.reply = Polite({"9,9"});
    const EngineAnswer first = host.Move(Empty15(), Black);
    ASSERT_EQ(first.kind, EngineAnswer::Kind::Move) << first.fault;
    EXPECT_EQ(first.at, (Point{9, 9}));
}

// An engine that writes on after its answer, while no answer is due, is cut off once that is
// more than any answer needs; a port that stopped it for that says so too.
TEST(EngineHost, WritingOnWhileNoAnswerIsDueLoses) {
    // Two ways to be stopped: the host counting the bytes itself, or the fake's port reporting too
    // much through tooMuchAfterReplies.
    for (const bool portStopsIt : {false, true}) {
        SCOPED_TRACE(portStopsIt ? "the port" : "the host");
        FakeEngine fake;
        auto polite = Polite({"7,7", "8,8"});
        fake.reply = [&](const std::string& line) -> std::vector<FakeEngine::Out> {
            auto out = polite(line);
            if (!line.starts_with("TURN")) return out;
            if (portStopsIt) {
                fake.tooMuchAfterReplies = true;
                return out;
            }
            // 300 lines of "MESSAGE " plus 4000 x's make 300 × 4008 = 1,202,400 bytes, past 1024
            // KB (1,048,576). All of it comes after the 7,7 that answers the first TURN, so the
            // first Move succeeds and the second one finds the fault.
            for (int i = 0; i < 300; ++i)
                out.push_back({"MESSAGE " + std::string(4000, 'x')});
            return out;
        };
        EngineHost host(fake, Settings());
        ASSERT_TRUE(host.NewGame(15, 0));
        GameState s = Empty15();
        Play(s, 0, 0);
        ASSERT_EQ(host.Move(s, White).kind, EngineAnswer::Kind::Move);
        Play(s, 7, 7);
        Play(s, 1, 1);
        const EngineAnswer a = host.Move(s, White);
        EXPECT_EQ(a.kind, EngineAnswer::Kind::Fault);
        EXPECT_EQ(a.fault, "Fake wrote more than 1024 KB while no answer was due.");
        EXPECT_FALSE(host.Running());
        // Even with 300 long lines written, the log stays within EngineLogLines.
        EXPECT_LE(host.Log().size(), EngineLogLines);
    }
}

// An engine that writes without end, faster than it is read, is cut off all the same: while its
// move is due once its time is up, after its move as one that wrote too much.
TEST(EngineHost, AnEngineThatWritesWithoutEndIsCutOff) {
    const struct {
        const char* what;
        bool afterMove;
        const char* fault;
    } cases[] = {
        {"instead of its move", false, "Fake did not answer in its time."},
        {"after its move", true, "Fake wrote more than 1024 KB while no answer was due."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeEngine fake;
        auto polite = Polite({"7,7", "8,8"});
        fake.reply = [&](const std::string& line) -> std::vector<FakeEngine::Out> {
            if (!line.starts_with("TURN")) return polite(line);
            // floodAfterReplies makes the fake go on writing MESSAGE flood after its replies. With
            // afterMove false it gives no move at all, so the flood fills the whole wait.
            fake.floodAfterReplies = "MESSAGE flood";
            return c.afterMove ? polite(line) : std::vector<FakeEngine::Out>{};
        };
        EngineHost host(fake, Settings());
        ASSERT_TRUE(host.NewGame(15, 0));
        GameState s = Empty15();
        Play(s, 0, 0);
        EngineAnswer a = host.Move(s, White);
        if (c.afterMove) {
            ASSERT_EQ(a.kind, EngineAnswer::Kind::Move) << a.fault;
            Play(s, 7, 7);
            Play(s, 1, 1);
            a = host.Move(s, White);
        } else {
            // Flood lines do not keep the wait open: it ends at turnMs plus graceMs, 2000 + 500.
            EXPECT_GE(a.ms, 2500) << "its time and the grace";
        }
        EXPECT_EQ(a.kind, EngineAnswer::Kind::Fault);
        EXPECT_EQ(a.fault, c.fault);
        EXPECT_FALSE(host.Running());
        // flooded counts the lines the fake wrote; fewer than kFloodLines shows the host cut the
        // engine off before the flood ran out.
        EXPECT_LT(fake.flooded, FakeEngine::kFloodLines);
    }
}

TEST(EngineHost, TakesBackWhatTheUserUndidOrSendsTheWholeBoard) {
    for (const bool takesBack : {true, false}) {
        FakeEngine fake;
        auto polite = Polite({"7,7", "8,8", "9,9"});
        fake.reply = [&](const std::string& line) -> std::vector<FakeEngine::Out> {
            // The same moves are played in both runs; in the second, any TAKEBACK gets UNKNOWN.
            if (!takesBack && line.starts_with("TAKEBACK")) return {{"UNKNOWN"}};
            return polite(line);
        };
        EngineHost host(fake, Settings());
        ASSERT_TRUE(host.NewGame(15, 0));
        GameState s = Empty15();
        Play(s, 0, 0);
        ASSERT_EQ(host.Move(s, White).kind, EngineAnswer::Kind::Move);
        EXPECT_EQ(fake.sent.back(), "TURN 0,0");
        Play(s, 7, 7);
        Play(s, 1, 1);
        // The user plays Black 0,0, the engine White 7,7, the user 1,1, then the engine answers
        // 8,8.
        ASSERT_EQ(host.Move(s, White).kind, EngineAnswer::Kind::Move);
        Play(s, 8, 8);
        // Undo takes back the engine's stone and the user's.
        s.Moves[s.MoveTop].Side = Empty;
        s.Board[8][8] = Empty;
        s.Moves[s.MoveTop - 1].Side = Empty;
        s.Board[1][1] = Empty;
        s.MoveTop = static_cast<std::int16_t>(s.MoveTop - 2);
        // Play reads Moves[MoveTop], now the engine's 7,7, so the user's 2,2 is Black.
        Play(s, 2, 2);
        fake.sent.clear();
        const EngineAnswer a = host.Move(s, White);
        ASSERT_EQ(a.kind, EngineAnswer::Kind::Move) << a.fault;
        // The host's history 0,0 7,7 1,1 8,8 and the state's 0,0 7,7 2,2 share two moves. The two
        // after them are taken back newest first, then TURN goes out for 2,2.
        if (takesBack) {
            EXPECT_EQ(fake.sent,
                      (std::vector<std::string>{"TAKEBACK 8,8", "TAKEBACK 1,1", "TURN 2,2"}));
        } else {
            // Once the first TAKEBACK gets UNKNOWN, the whole position goes out in move order as
            // x,y,owner: 1 for the engine's own stone (White 7,7) and 2 for the user's.
            EXPECT_EQ(fake.sent, (std::vector<std::string>{"TAKEBACK 8,8", "BOARD", "0,0,2",
                                                           "7,7,1", "2,2,2", "DONE"}));
        }
    }
}

// One wrong answer to TURN: the lines the fake says, whether it stops running after them, and the
// fault text the host must give.
struct Misbehaviour {
    const char* what;
    std::vector<FakeEngine::Out> answer;
    bool dies;
    const char* message;
};

TEST(EngineHost, EveryMisbehaviourLosesWithItsMessageAndTheNextGameStartsClean) {
    // A size-15 board runs from 0 to 14, so 15,3 and -1,3 are off it. 7,7 is the user's black
    // stone, and 2600 ms is past 2000 + 500.
    const Misbehaviour cases[] = {
        {"a taken point", {{"7,7"}}, false, "Fake answered 7,7, a taken point."},
        {"off the board", {{"15,3"}}, false, "Fake answered 15,3, a point off the board."},
        {"negative", {{"-1,3"}}, false, "Fake answered -1,3, a point off the board."},
        {"garbage", {{"hello"}}, false, "Fake answered \"hello\", which is not a move."},
        {"error", {{"ERROR no idea"}}, false, "Fake answered ERROR no idea."},
        {"too late", {{"3,3", 2600}}, false, "Fake did not answer in its time."},
        {"silent", {}, false, "Fake did not answer in its time."},
        {"dies", {}, true, "Fake stopped running."},
        {"too long",
         {{std::string(gomocup::MaxLineLength, '7'), 0, true}},
         false,
         "Fake sent a line longer than 4096 characters."},
    };
    for (const Misbehaviour& c : cases) {
        FakeEngine fake;
        bool misbehave = false;
        auto polite = Polite({"7,7"});
        // Only a TURN sent while misbehave is set gets the bad answer; the handshake and the next
        // game are answered politely.
        fake.reply = [&](const std::string& line) -> std::vector<FakeEngine::Out> {
            if (misbehave && line.starts_with("TURN")) {
                fake.dieAfterReplies = c.dies;
                return c.answer;
            }
            return polite(line);
        };
        EngineHost host(fake, Settings());
        ASSERT_TRUE(host.NewGame(15, 0));
        GameState s = Empty15();
        Play(s, 7, 7);
        misbehave = true;
        const EngineAnswer a = host.Move(s, White);
        EXPECT_EQ(a.kind, EngineAnswer::Kind::Fault) << c.what;
        EXPECT_EQ(a.fault, c.message) << c.what;
        EXPECT_FALSE(host.Running()) << c.what << ": the process is ended";
        // The fault text is also logged, in parentheses, as the last line.
        EXPECT_EQ(host.Log().back(), "(" + std::string(c.message) + ")") << c.what;

        misbehave = false;
        // The reply sets dieAfterReplies only while misbehaving, so it is reset by hand here.
        fake.dieAfterReplies = false;
        fake.sent.clear();
        ASSERT_TRUE(host.NewGame(15, 0)) << c.what;
        // The fault ended the process, so the next game opens with START rather than RESTART.
        EXPECT_EQ(fake.sent.front(), "START 15") << c.what;
        const EngineAnswer next = host.Move(Empty15(), Black);
        EXPECT_EQ(next.kind, EngineAnswer::Kind::Move) << c.what;
    }
}

TEST(EngineHost, AForbiddenPointLosesForBlackUnderTheAdvancedRuleOnly) {
    // Black's stones on H8 and J8 and H10 and H11...: a double three at H9's neighbour.  Here:
    // black stones on (7,5) (7,6) and (5,7) (6,7); (7,7) makes two open threes.
    for (const std::int16_t rule : {std::int16_t{1}, std::int16_t{0}}) {
        FakeEngine fake;
        auto polite = Polite({});
        bool asked = false;
        // The engine was told none of these stones, so the host sends the whole board; DONE ends
        // it, and 7,7 is given as the answer to that.
        fake.reply = [&](const std::string& line) -> std::vector<FakeEngine::Out> {
            if (line == "DONE") {
                asked = true;
                return {{"7,7"}};
            }
            return polite(line);
        };
        EngineHost host(fake, Settings());
        ASSERT_TRUE(host.NewGame(15, rule));
        GameState s = testing::NewState(1, rule);
        // Play alternates sides, so Black gets 7,5, 7,6, 5,7 and 6,7, and White gets the four
        // corners, far from them; Black is then to move.
        for (auto [x, y] :
             {std::pair{7, 5}, {0, 0}, {7, 6}, {0, 14}, {5, 7}, {14, 0}, {6, 7}, {14, 14}}) {
            Play(s, x, y);
        }
        const EngineAnswer a = host.Move(s, Black);
        EXPECT_TRUE(asked);
        // Only rule 1 judges 7,7 forbidden. It makes three along the first index 7 (7,5 7,6 7,7)
        // and three along the second (5,7 6,7 7,7).
        if (rule == 1) {
            EXPECT_EQ(a.kind, EngineAnswer::Kind::Fault);
            EXPECT_EQ(a.fault, "Fake answered 7,7, a point forbidden to Black.");
        } else {
            EXPECT_EQ(a.kind, EngineAnswer::Kind::Move) << a.fault;
        }
    }
}

TEST(EngineHost, AStartThatFailsOrARefusedBoardIsSaid) {
    FakeEngine fake;
    // The process start fails. The message names the full command path and the system's reason.
    fake.refuseStart = true;
    EngineHost host(fake, Settings());
    EXPECT_FALSE(host.NewGame(15, 0));
    EXPECT_EQ(
        host.Problem(),
        "The engine /opt/engines/pbrain-fake could not be started: No such file or directory");

    FakeEngine refusing;
    // START gets an ERROR. The host reports the board size with the engine's line and is not left
    // running; the name is the program's, as no ABOUT answer named it.
    refusing.reply = [](const std::string& line) -> std::vector<FakeEngine::Out> {
        if (line.starts_with("START")) return {{"ERROR only 20x20"}};
        return {};
    };
    EngineHost other(refusing, Settings());
    EXPECT_FALSE(other.NewGame(15, 0));
    EXPECT_EQ(other.Problem(),
              "The engine pbrain-fake refused the 15x15 board (ERROR only 20x20).");
    EXPECT_FALSE(other.Running());
}

// A file that cannot be run is said so in plain words, before any start is tried.
TEST(EngineHost, AFileThatCannotRunIsSaidInWords) {
    testing::TempDir dir;
    const std::filesystem::path program = dir / "pbrain-ok";
    const std::filesystem::path text = dir / "notes.txt";
    std::ofstream(program) << "#!/bin/sh\n";
    std::ofstream(text) << "hello\n";
    // The program gets every owner permission and the text only read and write, so only the
    // program and the link to it can run. An empty reason means the file can run.
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    std::filesystem::permissions(
        text, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    std::filesystem::create_directory(dir / "engines");
    std::filesystem::create_symlink(program, dir / "link");
    const struct {
        std::filesystem::path path;
        std::string why;
    } cases[] = {
        {dir / "missing", "there is no such file"},
        {dir / "engines", "it is a folder"},
        {text, "it is not marked as a program"},
        {program, ""},
        {dir / "link", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProgramCannotRun(c.path.string()), c.why) << c.path;
    // CannotRunSaid joins the path and the reason into one sentence.
    EXPECT_EQ(CannotRunSaid("/opt/x", "it is a folder"),
              "/opt/x is not a program that can be run (it is a folder).");

    FakeEngine fake;
    // The fake reports the command as unrunnable, and the host checks that before starting, so
    // starts stays empty.
    fake.cannotRun["/opt/engines/pbrain-fake"] = "there is no such file";
    EngineHost host(fake, Settings());
    EXPECT_FALSE(host.NewGame(15, 0));
    EXPECT_EQ(host.Problem(),
              "/opt/engines/pbrain-fake is not a program that can be run (there is no such "
              "file).");
    EXPECT_TRUE(fake.starts.empty());
}

TEST(EngineHost, AWaitCalledOffPlaysNothingAndEndsTheThinking) {
    FakeEngine fake;
    fake.reply = Polite({"7,7"});
    EngineHost host(fake, Settings());
    ASSERT_TRUE(host.NewGame(15, 0));
    // The predicate is false at once, so nothing is played and the engine is ended rather than
    // left thinking.
    const EngineAnswer a = host.Move(Empty15(), Black, [] { return false; });
    EXPECT_EQ(a.kind, EngineAnswer::Kind::CalledOff);
    EXPECT_FALSE(host.Running());
}

TEST(EngineLineCutter, HandsOutTheProtocolsLinesOneByOneWithoutBlanks) {
    EngineLineCutter cutter;
    // The trailing \r is held until the \n in the next Feed. A \r before \n is dropped, and the
    // blank line between the two lines is skipped.
    cutter.Feed("MESSAGE hi\r");
    cutter.Feed("\n\n7,7\r\n" + std::string(gomocup::MaxLineLength + 10, 'x'));
    // Held counts 15 bytes for "MESSAGE hi\n7,7\n" plus MaxLineLength + 1 for the long line, so
    // the 10 characters past the limit are not kept.
    EXPECT_EQ(cutter.Held(), std::string("MESSAGE hi\n7,7\n").size() + gomocup::MaxLineLength + 1)
        << "the long line's start is held; its rest is dropped";
    const struct {
        std::string line;
        bool tooLong;
    } expected[] = {
        {"MESSAGE hi", false}, {"7,7", false}, {std::string(gomocup::MaxLineLength, 'x'), true}};
    // The long line comes out before its newline arrives, cut to MaxLineLength and marked tooLong.
    for (const auto& e : expected) {
        EngineRead read;
        ASSERT_TRUE(cutter.Next(read));
        EXPECT_EQ(read.status, EngineRead::Status::Line);
        EXPECT_EQ(read.line, e.line);
        EXPECT_EQ(read.tooLong, e.tooLong);
    }
    EngineRead none;
    EXPECT_FALSE(cutter.Next(none));
    EXPECT_EQ(cutter.Held(), 0u);
    // "yyy" still belongs to the long line, so it is dropped up to its newline and only OK
    // follows.
    cutter.Feed("yyy\nOK\n");
    std::vector<std::string> after;
    for (EngineRead read; cutter.Next(read);)
        after.push_back(read.line);
    EXPECT_EQ(after, std::vector<std::string>{"OK"}) << "up to its end, the long line is dropped";
    // Clear drops the unterminated "half", so the next line is " line" on its own, leading space
    // kept.
    cutter.Feed("half");
    cutter.Clear();
    cutter.Feed(" line\n");
    EngineRead read;
    ASSERT_TRUE(cutter.Next(read));
    EXPECT_EQ(read.line, " line") << "Clear forgets a line begun";
}

}  // namespace
}  // namespace stonemark
