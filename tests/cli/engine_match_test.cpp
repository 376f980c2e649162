// Engines hosted over pipes: stonemark-brain through the host, and whole matches of it on the
// command line.
#include <gtest/gtest.h>

#include <sstream>

#include "cli/cli.h"
#include "cli/notation.h"
#include "cli/posix_engine.h"
#include "cli_run.h"
#include "engine_host/engine_host.h"
#include "files/move_string.h"
#include "files/psq.h"
#include "files/text_board.h"
#include "game/levels/engine.h"
#include "game/players/computer_player.h"
#include "game/rules/five.h"
#include "game/rules/random.h"
#include "support/temp_dir.h"

namespace stonemark {
namespace {

// One game of the brain through the host against a level, with Undo in the middle: the user's
// last stone and the engine's are taken back after the twelfth stone.
void PlayBrainGame(Stone engineSide, std::int16_t rule) {
    PosixEngine port;
    EngineSettings settings;
    settings.command = {STONEMARK_BRAIN_PATH, {"--level", "10", "--seed", "1"}};
    settings.turnMs = 10000;
    EngineHost host(port, settings);
    ASSERT_TRUE(host.NewGame(15, rule)) << host.Problem();
    EXPECT_EQ(host.Name(), "Stonemark");

    GameState game;
    InitEngine(game, 6);
    game.Settings.Rule = rule;
    ComputerPlayer level6(6);
    SeededRandom rng(3);
    Stone side = Black;
    bool undone = false;
    for (;;) {
        std::optional<Point> p;
        if (side == engineSide) {
            const EngineAnswer a = host.Move(game, side);
            ASSERT_EQ(a.kind, EngineAnswer::Kind::Move) << a.fault;
            p = a.at;
        } else if (game.MoveTop < 0) {
            p = Point{7, 7};
        } else {
            p = level6.Choose(game, rng, 0);
        }
        ASSERT_TRUE(p);
        ASSERT_EQ(game.Board[p->X][p->Y], Empty);
        game.Board[p->X][p->Y] = side;
        PushMove(game, p->X, p->Y, side);
        if (game.MoveTop == 11 && !undone) {
            // Undo: the last two stones go, as the window takes them back.
            for (int k = 0; k < 2; ++k) {
                MoveEntry& m = game.Moves[game.MoveTop];
                game.Board[m.X][m.Y] = Empty;
                m.Side = Empty;
                --game.MoveTop;
            }
            undone = true;
            continue;  // the same side moves again
        }
        if (FindFive(game, p->X, p->Y) || game.MoveTop + 1 == 225) break;
        side = static_cast<Stone>(-side);
    }
    EXPECT_TRUE(undone);
    EXPECT_TRUE(host.Running());
    host.Stop();
    EXPECT_FALSE(host.Running());
}

TEST(HostedBrain, PlaysWholeGamesOnBothSidesUnderBothRules) {
    for (const Stone side : {Black, White}) {
        for (const std::int16_t rule : {std::int16_t{0}, std::int16_t{1}}) {
            SCOPED_TRACE(std::string(side == Black ? "Black" : "White") + " rule " +
                         std::to_string(rule));
            PlayBrainGame(side, rule);
        }
    }
}

// Every move the hosted brain played is the one `analyse` chooses for that position, level and
// seed.
TEST(HostedBrain, AMatchAgainstLevel6PlaysWhatAnalyseChooses) {
    for (const bool brainIsBlack : {true, false}) {
        testing::TempDir dir;
        const std::string brainSide = brainIsBlack ? "--black" : "--white";
        const std::string levelSide = brainIsBlack ? "--white" : "--black";
        const CliRun r =
            Cli({"match", brainSide + "-engine", STONEMARK_BRAIN_PATH, brainSide + "-engine-args",
                 "--level 10 --seed 1", levelSide, "6", "--seed", "4", "--record",
                 (dir / "games").string(), "--psq", (dir / "psq").string()});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(Count(r.out, "\n"), 2) << r.out;
        EXPECT_EQ(r.out.find(":", r.out.find(" stones")), std::string::npos)
            << "no engine misbehaved: " << r.out;

        TextBoardReader reader;
        ASSERT_TRUE(reader.Open(dir / "games" / "game-001.txt"));
        ASSERT_TRUE(reader.ReadHeader(false)) << reader.problem();
        EXPECT_EQ(brainIsBlack ? reader.header().blackName : reader.header().whiteName,
                  "Stonemark");
        ASSERT_TRUE(reader.ReadMoves(15)) << reader.problem();
        const std::vector<MoveEntry>& moves = reader.moves();
        ASSERT_GE(moves.size(), 9u);
        const PsqRead psq = ReadPsqFile(dir / "psq" / "game-001.psq");
        ASSERT_TRUE(psq.ok) << psq.problem;
        ASSERT_EQ(psq.game.moves.size(), moves.size());

        std::vector<Point> before;
        int checked = 0;
        for (std::size_t i = 0; i < moves.size(); ++i) {
            const Point p{moves[i].X, moves[i].Y};
            EXPECT_EQ(psq.game.moves[i].at, p);
            if ((i % 2 == 0) == brainIsBlack && !before.empty()) {
                const CliRun analysed = Cli({"analyse", "--level", "10", "--seed", "1",
                                             "--moves-string", FormatMoveString(before, 15)});
                ASSERT_EQ(analysed.status, 0) << analysed.err;
                EXPECT_NE(analysed.out.find("\"chosen\": \"" + PointName(p, 15) + "\""),
                          std::string::npos)
                    << "move " << i + 1 << " " << PointName(p, 15);
                ++checked;
            }
            before.push_back(p);
        }
        EXPECT_GE(checked, 4);
    }
}

// A match over openings: the engine is handed each opening's position, whichever colour it has
// and whoever moves next, and plays from it what `analyse` chooses there.
TEST(HostedBrain, PlaysFromEachOpeningOnBothSides) {
    testing::TempDir dir;
    testing::WriteBytes(dir / "openings.txt", "h8i9g9\nh8h9\n");
    const CliRun r = Cli({"match", "--black-engine", STONEMARK_BRAIN_PATH, "--black-engine-args",
                          "--level 10 --seed 1", "--white", "6", "--seed", "4", "--openings",
                          (dir / "openings.txt").string(), "--psq", (dir / "psq").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Count(r.out, "game "), 4) << r.out;
    EXPECT_EQ(Count(r.out, " stones\n"), 4) << "no engine misbehaved: " << r.out;
    EXPECT_NE(r.out.find("first (Stonemark) "), std::string::npos) << r.out;

    const std::vector<std::vector<Point>> openings = {{{7, 7}, {6, 8}, {6, 6}}, {{7, 7}, {6, 7}}};
    for (int g = 1; g <= 4; ++g) {
        SCOPED_TRACE("game " + std::to_string(g));
        const std::vector<Point>& opening = openings[static_cast<std::size_t>(g - 1) / 2];
        const bool brainIsBlack = g % 2 == 1;
        const PsqRead psq = ReadPsqFile(dir / "psq" / ("game-00" + std::to_string(g) + ".psq"));
        ASSERT_TRUE(psq.ok) << psq.problem;
        EXPECT_EQ(brainIsBlack ? psq.game.blackName : psq.game.whiteName, "Stonemark");
        ASSERT_GT(psq.game.moves.size(), opening.size() + 2);
        std::vector<Point> before;
        int checked = 0;
        for (std::size_t i = 0; i < psq.game.moves.size() && checked < 3; ++i) {
            const Point p = psq.game.moves[i].at;
            if (i < opening.size()) {
                EXPECT_EQ(p, opening[i]) << i;
            } else if ((i % 2 == 0) == brainIsBlack) {
                const CliRun analysed = Cli({"analyse", "--level", "10", "--seed", "1",
                                             "--moves-string", FormatMoveString(before, 15)});
                ASSERT_EQ(analysed.status, 0) << analysed.err;
                EXPECT_NE(analysed.out.find("\"chosen\": \"" + PointName(p, 15) + "\""),
                          std::string::npos)
                    << "move " << i + 1 << " " << PointName(p, 15);
                ++checked;
            }
            before.push_back(p);
        }
        EXPECT_EQ(checked, 3);
    }
}

}  // namespace
}  // namespace stonemark
