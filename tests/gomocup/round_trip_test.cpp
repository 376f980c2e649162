// Both sides of the protocol at once: our engine host asks, our brain answers, through a pipe in
// memory.  Whatever one side writes the other must read as it was meant.
#include <gtest/gtest.h>

#include <memory>

#include "brain/protocol.h"
#include "engine_host/engine_host.h"
#include "flow/fake_engine.h"
#include "game/rules/five.h"
#include "game/rules/renju.h"
#include "gomocup/lines.h"
#include "gomocup/protocol.h"
#include "support/boards.h"

namespace stonemark {
namespace {

// The brain behind a scripted engine port: each line the host sends goes through the brain's
// line splitter to the brain, and its answer comes back as the engine's output.
struct BrainBehindPipe {
    testing::FakeEngine port;
    std::unique_ptr<brain::Brain> brain;
    gomocup::LineSplitter splitter;

    explicit BrainBehindPipe(int level) {
        port.reply = [this, level](const std::string& line) {
            std::vector<testing::FakeEngine::Out> out;
            if (!brain)
                brain =
                    std::make_unique<brain::Brain>(brain::BrainOptions{.level = level, .seed = 7});
            std::vector<gomocup::Line> lines;
            splitter.Feed(line + "\r\n", lines);
            for (const gomocup::Line& l : lines)
                if (const auto answer = brain->Handle(l)) out.push_back({*answer, 5});
            if (brain->ended()) brain.reset();  // the next START starts a new process
            return out;
        };
    }
};

EngineSettings Settings() {
    EngineSettings settings;
    settings.command = {"stonemark-brain", {}};
    settings.turnMs = 1000;
    return settings;
}

void Play(GameState& s, Point p, Stone side) {
    s.Board[p.X][p.Y] = side;
    PushMove(s, p.X, p.Y, side);
}

TEST(RoundTrip, TheHostPlaysAWholeGameBetweenTwoBrains) {
    for (const std::int16_t rule : {std::int16_t{0}, RenjuRule}) {
        BrainBehindPipe black(3), white(4);
        EngineHost blackHost(black.port, Settings()), whiteHost(white.port, Settings());
        ASSERT_TRUE(blackHost.NewGame(15, rule)) << blackHost.Problem();
        ASSERT_TRUE(whiteHost.NewGame(15, rule)) << whiteHost.Problem();
        EXPECT_EQ(blackHost.Name(), "Stonemark") << "ABOUT's name, read by the host";
        EXPECT_EQ(black.brain->rule(), rule) << "INFO rule as the host wrote it";
        EXPECT_EQ(black.brain->timeoutTurnMs(), 1000);

        GameState s = testing::NewState(1, rule);
        Stone side = Black;
        int moves = 0;
        bool five = false;
        while (!five && moves < 15 * 15) {
            EngineHost& host = side == Black ? blackHost : whiteHost;
            const EngineAnswer answer = host.Move(s, side);
            ASSERT_EQ(answer.kind, EngineAnswer::Kind::Move)
                << "move " << moves + 1 << ": " << answer.fault;
            Play(s, answer.at, side);
            five = FindFive(s, answer.at.X, answer.at.Y).has_value();
            side = Opposite(side);
            ++moves;
        }
        EXPECT_TRUE(five || moves == 15 * 15) << "played to its end: a five or a full board";
        EXPECT_EQ(moves, s.MoveTop + 1);
        // Each brain followed the game stone by stone, by BEGIN and TURN.
        for (const std::string& line : black.port.sent)
            EXPECT_NE(line, "BOARD");
    }
}

TEST(RoundTrip, TakeBacksAndWholeBoardsAreReadAsTheyWereMeant) {
    BrainBehindPipe engine(3);
    EngineHost host(engine.port, Settings());
    ASSERT_TRUE(host.NewGame(15, 0)) << host.Problem();
    GameState s = testing::NewState(1);
    Play(s, {7, 7}, Black);
    EngineAnswer a = host.Move(s, White);
    ASSERT_EQ(a.kind, EngineAnswer::Kind::Move) << a.fault;
    Play(s, a.at, White);
    Play(s, {6, 6}, Black);
    a = host.Move(s, White);
    ASSERT_EQ(a.kind, EngineAnswer::Kind::Move) << a.fault;

    Play(s, a.at, White);

    // The user takes back White's answer and Black's stone before it, and plays elsewhere: the
    // brain is told with TAKEBACK for each, answers OK, and plays on the new position.
    const Point gone = a.at;
    for (const Point p : {gone, Point{6, 6}}) {
        s.Board[p.X][p.Y] = Empty;
        s.Moves[s.MoveTop--].Side = Empty;
    }
    const Point elsewhere = gone == Point{8, 8} ? Point{5, 9} : Point{8, 8};
    Play(s, elsewhere, Black);
    engine.port.sent.clear();
    a = host.Move(s, White);
    ASSERT_EQ(a.kind, EngineAnswer::Kind::Move) << a.fault;
    EXPECT_EQ(engine.port.sent,
              (std::vector<std::string>{"TAKEBACK " + gomocup::PointText(gone), "TAKEBACK 6,6",
                                        "TURN " + gomocup::PointText(elsewhere)}));
    EXPECT_EQ(s.Board[a.at.X][a.at.Y], Empty) << "the brain knows which points are free";

    // A brain started afresh in the middle of a game gets the whole board.
    BrainBehindPipe fresh(3);
    EngineHost late(fresh.port, Settings());
    ASSERT_TRUE(late.NewGame(15, 0));
    fresh.port.sent.clear();
    a = late.Move(s, White);
    ASSERT_EQ(a.kind, EngineAnswer::Kind::Move) << a.fault;
    ASSERT_FALSE(fresh.port.sent.empty());
    EXPECT_EQ(fresh.port.sent.front(), "BOARD");
    EXPECT_EQ(fresh.port.sent.back(), "DONE");
    EXPECT_EQ(s.Board[a.at.X][a.at.Y], Empty);
}

}  // namespace
}  // namespace stonemark
