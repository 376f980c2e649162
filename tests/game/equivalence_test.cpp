// The engine's fast paths against the plain algorithms, on many random lines and boards.
#include <gtest/gtest.h>

#include <random>

#include "game/evaluation.h"
#include "game/random.h"
#include "game/rules.h"
#include "game/search.h"
#include "reference.h"
#include "support/boards.h"

namespace stonemark {
namespace {

// Dense short lines and sparse long ones, where the side's stones stand in groups far apart.
std::string RandomLine(std::mt19937& gen, Stone side) {
    const char border = side == Black ? '0' : '1';
    const bool sparse = gen() % 2 == 0;
    std::uniform_int_distribution<int> length(3, sparse ? 20 : 15);
    std::discrete_distribution<int> cell(sparse ? std::initializer_list<double>{80, 14, 6}
                                                : std::initializer_list<double>{45, 30, 25});
    const char own = side == Black ? '1' : '0';
    std::string text(1, border);
    for (int n = length(gen); n > 0; --n) {
        const int c = cell(gen);
        text += c == 0 ? ' ' : c == 1 ? own : border;
    }
    return text + border;
}

void FillRandomly(GameState& s, std::mt19937& gen, double density) {
    std::bernoulli_distribution stone(density), black(0.5);
    for (int x = 0; x < 15; ++x) {
        for (int y = 0; y < 15; ++y)
            s.Board[x][y] = stone(gen) ? (black(gen) ? Black : White) : Empty;
    }
}

TEST(FastPaths, ScoreLineMatchesThePlainScan) {
    std::mt19937 gen(11);
    for (int level = 1; level <= 10; ++level) {
        const GameState s = testing::NewState(level);
        for (int i = 0; i < 6000; ++i) {
            const Stone side = i % 2 ? Black : White;
            const std::string text = RandomLine(gen, side);
            ASSERT_EQ(ScoreLine(text, side, s.Scorer), reference::ScoreLine(text, side, s.Patterns))
                << "level " << level << " side " << side << " \"" << text << '"';
        }
    }
}

TEST(FastPaths, PointTestsMatchThePlainOnes) {
    std::mt19937 gen(12);
    for (int board = 0; board < 300; ++board) {
        GameState s = testing::NewState(1 + board % 10, 1);
        FillRandomly(s, gen, 0.1 + 0.5 * (board % 7) / 7.0);
        for (int x = 0; x < 15; ++x) {
            for (int y = 0; y < 15; ++y) {
                if (s.Board[x][y] != Empty) continue;
                for (Stone side : {Black, White}) {
                    s.Board[x][y] = side;
                    ASSERT_EQ(EvaluatePoint(s, side, x, y),
                              reference::EvaluatePoint(s, side, x, y));
                    ASSERT_EQ(FormsThreat(s, x, y), reference::FormsThreat(s, x, y));
                    if (side == Black) {
                        ASSERT_EQ(IsForbidden(s, x, y), reference::IsForbidden(s, x, y));
                    }
                    for (int d = 0; d < 5; ++d) {
                        ASSERT_EQ(LineString(s, x, y, 4, d), reference::LineString(s, x, y, 4, d));
                    }
                }
                s.Board[x][y] = Empty;
            }
        }
    }
}

TEST(FastPaths, SearchMatchesThePlainSearch) {
    std::mt19937 gen(13);
    for (int board = 0; board < 120; ++board) {
        GameState fast = testing::NewState(1 + board % 10, board % 2);
        FillRandomly(fast, gen, 0.05 + 0.4 * (board % 5) / 5.0);
        fast.SideToMove = board % 3 ? Black : White;
        fast.PcSide = board % 4 ? fast.SideToMove : static_cast<Stone>(-fast.SideToMove);
        fast.MoveTop = static_cast<std::int16_t>(board % 60);
        GameState plain = testing::NewState(1 + board % 10, board % 2);
        plain.Board = fast.Board;
        plain.SideToMove = fast.SideToMove;
        plain.PcSide = fast.PcSide;
        plain.MoveTop = fast.MoveTop;

        SeededRandom a(board), b(board);
        const SearchResult r = SearchMove(fast, a);
        const SearchResult e = reference::SearchMove(plain, b);
        ASSERT_EQ(r.Chosen, e.Chosen) << "board " << board;
        ASSERT_EQ(r.ChosenScore, e.ChosenScore);
        ASSERT_EQ(r.D, e.D);
        ASSERT_EQ(r.H, e.H);
        ASSERT_EQ(r.BestSum, e.BestSum);
        ASSERT_EQ(r.BestBlack.At, e.BestBlack.At);
        ASSERT_EQ(r.BestWhite.At, e.BestWhite.At);
    }
}

}  // namespace
}  // namespace stonemark
