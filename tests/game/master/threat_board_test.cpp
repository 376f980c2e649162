#include "game/master/threat_board.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "game/master/master.h"
#include "game/players/master_board.h"
#include "game/rules/five.h"
#include "game/rules/rules.h"
#include "support/boards.h"
#include "support/renju_cases.h"

namespace stonemark {
namespace {

struct ShapeCase {
    const char* line;  // row 8 from the left edge: X Black, O White, '.' empty, '*' the new stone
    Shape free;        // the black stone's shape where an overline counts
    Shape exact;       // where only five exactly counts
};

TEST(LineShapes, WhatABlackStoneMakesOnItsLine) {
    const ShapeCase cases[] = {
        {"....XX*XX......", Shape::Five, Shape::Five},
        {"...XXX*XX......", Shape::Five, Shape::None},  // six in a row
        {"....XXX*.......", Shape::OpenFour, Shape::OpenFour},
        {"...XXX*.X......", Shape::OpenFour, Shape::Four},  // the right point makes six
        {"...OXXX*.......", Shape::Four, Shape::Four},
        {"XXX*...........", Shape::Four, Shape::Four},          // the edge blocks the left end
        {"...X.X*X.X.....", Shape::OpenFour, Shape::OpenFour},  // two fours on one line
        {".....XX*.......", Shape::OpenThree, Shape::OpenThree},
        {".....X.*X......", Shape::OpenThree, Shape::OpenThree},
        {"....OXX*.......", Shape::Three, Shape::Three},
        {"..O..XX*O......", Shape::Three, Shape::Three},
        {"......X*.......", Shape::OpenTwo, Shape::OpenTwo},
        {".....OX*.......", Shape::Two, Shape::Two},
        {"......*........", Shape::One, Shape::One},
        {"...O..X*.O.....", Shape::Two, Shape::Two},    // room for exactly one five
        {".....O.*.O.....", Shape::None, Shape::None},  // no room for five
        {"*O.............", Shape::None, Shape::None},
    };
    for (const ShapeCase& c : cases) {
        const std::string line = c.line;
        for (const FiveRule rule : {FiveRule::Free, FiveRule::Exact}) {
            ThreatBoard board(15, rule);
            int at = -1;
            for (int y = 0; y < 15; ++y) {
                const int p = board.IndexOf(7, y);
                if (line[y] == 'X') board.Put(p, Black);
                if (line[y] == 'O') board.Put(p, White);
                if (line[y] == '*') at = p;
            }
            EXPECT_EQ(board.ShapeAt(at, Black, 0), rule == FiveRule::Free ? c.free : c.exact)
                << c.line << (rule == FiveRule::Free ? " free" : " exact");
            // Colours swapped, White makes the same shape.
            ThreatBoard swapped(15, rule);
            for (int y = 0; y < 15; ++y) {
                const int p = swapped.IndexOf(7, y);
                if (line[y] == 'X') swapped.Put(p, White);
                if (line[y] == 'O') swapped.Put(p, Black);
            }
            EXPECT_EQ(swapped.ShapeAt(at, White, 0), board.ShapeAt(at, Black, 0)) << c.line;
        }
    }
}

TEST(ThreatBoard, ReadsRenjuFivesByColour) {
    // Under renju a black overline is nothing (and forbidden); a white one wins.
    ThreatBoard board(15, FiveRule::Renju);
    for (const int y : {2, 3, 4, 6, 7})
        board.Put(board.IndexOf(3, y), Black);
    for (const int y : {2, 3, 4, 6, 7})
        board.Put(board.IndexOf(11, y), White);
    EXPECT_EQ(board.ShapeAt(board.IndexOf(3, 5), Black, 0), Shape::None);
    EXPECT_FALSE(board.Legal(board.IndexOf(3, 5), Black));
    EXPECT_EQ(board.ShapeAt(board.IndexOf(11, 5), White, 0), Shape::Five);
    EXPECT_EQ(board.ThreatAt(board.IndexOf(11, 5), White), Threat::Five);
}

// A random game of `stones` stones on a board of `size`, no five on it.
std::vector<int> RandomStones(ThreatBoard& board, int stones, std::mt19937& random) {
    std::vector<int> played;
    const int n = board.Size();
    while (static_cast<int>(played.size()) < stones) {
        const int x = static_cast<int>(random() % n);
        const int y = static_cast<int>(random() % n);
        const int p = board.IndexOf(x, y);
        if (!board.IsEmpty(p) || board.ThreatAt(p, board.ToMove()) == Threat::Five ||
            !board.Legal(p, board.ToMove()))
            continue;
        board.Play(p);
        played.push_back(p);
    }
    return played;
}

// Everything the board keeps per point, taken afresh from its stones alone.
void ExpectSameAsFresh(const ThreatBoard& board) {
    ThreatBoard fresh(board.Size(), board.Rule());
    for (const int p : board.Points()) {
        if (!board.IsEmpty(p)) fresh.Put(p, board.At(p));
    }
    fresh.SetToMove(board.ToMove());
    EXPECT_EQ(fresh.Hash(), board.Hash());
    for (const int p : board.Points()) {
        for (const Stone side : {Black, White}) {
            for (int d = 0; d < 4; ++d)
                ASSERT_EQ(board.ShapeAt(p, side, d), fresh.ShapeAt(p, side, d));
            ASSERT_EQ(board.ThreatAt(p, side), fresh.ThreatAt(p, side));
            ASSERT_EQ(board.ScoreAt(p, side), fresh.ScoreAt(p, side));
        }
        ASSERT_EQ(board.Legal(p, Black), fresh.Legal(p, Black));
        ASSERT_EQ(board.Neighbours(p), fresh.Neighbours(p));
    }
}

TEST(ThreatBoard, KeepsEveryPointUpToDateThroughMovesAndTakeBacks) {
    std::mt19937 random(7);
    for (const int size : {15, 9, 20}) {
        for (const FiveRule rule :
             {FiveRule::Free, FiveRule::Renju, FiveRule::Exact, FiveRule::International}) {
            ThreatBoard board(size, rule);
            RandomStones(board, size * 2, random);
            ExpectSameAsFresh(board);
            for (int k = 0; k < 7; ++k)
                board.Undo();
            ExpectSameAsFresh(board);
        }
    }
}

// The master's tests of five and of forbidden points are the game's own, point for point.
TEST(ThreatBoard, AgreesWithTheGamesFiveAndForbiddenTests) {
    std::mt19937 random(11);
    for (int round = 0; round < 60; ++round) {
        const int rule = round % 3 == 2 ? RenjuRule : round % 3;  // free, advanced, renju
        GameState s = testing::NewState(10, rule);
        ThreatBoard board(15, FiveRuleOf(s));
        RandomStones(board, 20 + round * 2, random);
        for (const int p : board.Points()) {
            const Point at = board.PointOf(p);
            s.Board[at.X][at.Y] = board.At(p);
        }
        for (const int p : board.Points()) {
            if (!board.IsEmpty(p)) continue;
            const Point at = board.PointOf(p);
            for (const Stone side : {Black, White}) {
                s.Board[at.X][at.Y] = side;
                const bool five = FindFive(s, at.X, at.Y).has_value();
                const bool forbidden = side == Black && IsForbidden(s, at.X, at.Y);
                s.Board[at.X][at.Y] = Empty;
                EXPECT_EQ(board.Legal(p, side), !forbidden);
                if (forbidden) continue;
                bool shapeFive = false;
                for (int d = 0; d < 4; ++d)
                    shapeFive = shapeFive || board.ShapeAt(p, side, d) == Shape::Five;
                // Under renju a black six is forbidden above, so every allowed five is exact.
                EXPECT_EQ(shapeFive, five) << "round " << round;
            }
        }
    }
}

TEST(ThreatBoard, ReadsAGamesPositionWithItsSideToMove) {
    GameState s = testing::NewState(10, 1);
    testing::Put(s, Black, {{7, 7}, {7, 8}});
    testing::Put(s, White, {{6, 6}});
    s.SideToMove = White;
    ThreatBoard board = ThreatBoardOf(s);
    EXPECT_EQ(board.Rule(), FiveRule::Renju);
    EXPECT_EQ(board.ToMove(), White);
    EXPECT_EQ(board.At(board.IndexOf(7, 8)), Black);
    EXPECT_EQ(board.At(board.IndexOf(6, 6)), White);
    s.Settings.Rule = 2;
    EXPECT_EQ(ThreatBoardOf(s).Rule(), FiveRule::Exact);
    s.Settings.Rule = RenjuRule;
    EXPECT_EQ(ThreatBoardOf(s).Rule(), FiveRule::International);
}

// The master's board under the international rule: the rules' table of cases, point for point.
TEST(ThreatBoard, JudgesTheRenjuTableAsTheRulesDo) {
    for (const testing::RenjuCase& c : testing::RenjuCases()) {
        const testing::RenjuPosition position = testing::PositionOf(c);
        ThreatBoard board(15, FiveRule::International);
        for (const Point p : position.black)
            board.Put(board.IndexOf(p.X, p.Y), Black);
        for (const Point p : position.white)
            board.Put(board.IndexOf(p.X, p.Y), White);
        const int p = board.IndexOf(position.point.X, position.point.Y);
        EXPECT_EQ(board.Legal(p, Black), !IsForbiddenMove(c.verdict)) << c.name;
        EXPECT_TRUE(board.Legal(p, White)) << c.name;
        EXPECT_EQ(board.ThreatAt(p, Black) == Threat::None, IsForbiddenMove(c.verdict)) << c.name;
    }
}

// Whether a three is a three can hang on a stone off the point's four lines: the board judges
// such a point again after every move and take-back.
TEST(ThreatBoard, JudgesADoubleThreeAgainWhenAStoneFurtherOnChangesIt) {
    const auto& cases = testing::RenjuCases();
    const auto plain = std::find_if(cases.begin(), cases.end(), [](const auto& c) {
        return std::string(c.name).find("four-three-three is no three") != std::string::npos;
    });
    ASSERT_NE(plain, cases.end());
    const testing::RenjuPosition position = testing::PositionOf(*plain);
    ThreatBoard board(15, FiveRule::International);
    for (const Point p : position.black)
        board.Put(board.IndexOf(p.X, p.Y), Black);
    const int p = board.IndexOf(position.point.X, position.point.Y);
    ASSERT_TRUE(board.Legal(p, Black));
    // The nested case's one more stone, at (5, 10): two lines away from p's.
    board.SetToMove(Black);
    board.Play(board.IndexOf(5, 10));
    EXPECT_FALSE(board.Legal(p, Black)) << "now a double three";
    ExpectSameAsFresh(board);
    board.Undo();
    EXPECT_TRUE(board.Legal(p, Black));
    ExpectSameAsFresh(board);
}

}  // namespace
}  // namespace stonemark
