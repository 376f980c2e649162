// The engine's fast paths against the plain algorithms, on many random lines and boards.
#include <gtest/gtest.h>

#include <random>

#include "game/levels/evaluation.h"
#include "game/levels/line_tables.h"
#include "game/levels/patterns.h"
#include "game/levels/reference.h"
#include "game/levels/search.h"
#include "game/rules/board_lines.h"
#include "game/rules/random.h"
#include "game/rules/rules.h"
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

// A board line of random content with groups of stones near and far apart.
BitText RandomBoardLine(std::mt19937& gen) {
    std::uniform_int_distribution<int> length(1, 20);
    std::discrete_distribution<int> cell(gen() % 2 ? std::initializer_list<double>{70, 15, 15}
                                                   : std::initializer_list<double>{40, 30, 30});
    BitText line;
    line.length = length(gen);
    for (int i = 0; i < line.length; ++i) {
        const int c = cell(gen);
        line.Set(i, c == 0 ? EmptySymbol : c == 1 ? BlackSymbol : WhiteSymbol);
    }
    return line;
}

// The evaluation's text of a board line with a stone of `side` at `at`, edges included.
std::string TrialText(const BitText& line, int at, Stone side) {
    const char own = side == Black ? '1' : '0';
    const char other = side == Black ? '0' : '1';
    std::string text(1, other);
    for (int i = 0; i < line.length; ++i) {
        text += i == at                            ? own
                : line.masks[BlackSymbol] >> i & 1 ? '1'
                : line.masks[WhiteSymbol] >> i & 1 ? '0'
                                                   : ' ';
    }
    return text + other;
}

TEST(FastPaths, TrialScoresOfALineMatchThePlainScan) {
    std::mt19937 gen(14);
    for (int level = 1; level <= 10; ++level) {
        const GameState s = testing::NewState(level);
        for (int i = 0; i < 1500; ++i) {
            const BitText line = RandomBoardLine(gen);
            for (Stone side : {Black, White}) {
                std::array<std::int32_t, MaxBoardSize> out;
                out.fill(-1);
                s.Scorer.ScoreTrials(line, side, out.data());
                for (int at = 0; at < line.length; ++at) {
                    const bool empty = line.masks[EmptySymbol] >> at & 1;
                    const std::string text = TrialText(line, at, side);
                    ASSERT_EQ(out[at], empty ? reference::ScoreLine(text, side, s.Patterns) : 0)
                        << "level " << level << " side " << side << " \"" << text << '"';
                }
            }
        }
    }
}

// Every empty point of the tables against the plain evaluation and forbidden test, with the
// trial stone put on the board.
void ExpectTablesMatchTheBoard(GameState& s, const std::string& when) {
    s.SearchTables.Sync(s);
    const int n = BoardSizeOf(s);
    for (int x = 0; x < n; ++x) {
        for (int y = 0; y < n; ++y) {
            if (s.Board[x][y] != Empty) continue;
            for (Stone side : {Black, White}) {
                s.Board[x][y] = side;
                const std::int32_t plain = reference::EvaluatePoint(s, side, x, y);
                GameState advanced = s;
                advanced.Settings.Rule = 1;
                const bool forbidden = side == Black && reference::IsForbidden(advanced, x, y);
                s.Board[x][y] = Empty;
                ASSERT_EQ(s.SearchTables.Score(side, x, y), plain)
                    << when << ": point " << x << "," << y << " side " << side;
                if (side == Black) {
                    ASSERT_EQ(s.SearchTables.Forbidden(x, y), forbidden)
                        << when << ": point " << x << "," << y;
                }
            }
        }
    }
}

// The search of a state whose tables carry over from its earlier searches, against the plain
// search of a fresh copy.
void ExpectSearchMatches(GameState& s, std::uint64_t seed, const std::string& when) {
    GameState plain = testing::NewState(s.PcLevel, s.Settings.Rule);
    plain.Settings.BoardSize = s.Settings.BoardSize;
    plain.Board = s.Board;
    plain.SideToMove = s.SideToMove;
    plain.PcSide = s.PcSide;
    plain.MoveTop = s.MoveTop;
    plain.Settings.LevelWeight = s.Settings.LevelWeight;
    SeededRandom a(seed), b(seed);
    const SearchResult r = SearchMove(s, a);
    const SearchResult e = reference::SearchMove(plain, b);
    ASSERT_EQ(r.Chosen, e.Chosen) << when;
    ASSERT_EQ(r.ChosenScore, e.ChosenScore) << when;
    ASSERT_EQ(r.BestBlack.At, e.BestBlack.At) << when;
    ASSERT_EQ(r.BestBlack.B, e.BestBlack.B) << when;
    ASSERT_EQ(r.BestWhite.At, e.BestWhite.At) << when;
    ASSERT_EQ(r.BestWhite.W, e.BestWhite.W) << when;
    ASSERT_EQ(r.BestSum, e.BestSum) << when;
}

// One state through a whole session: moves, undos, a hint, a loaded position, swapped colours,
// a rule and a level change, a new game and a smaller board, checked after every step.
TEST(FastPaths, TablesFollowEveryChangeOfTheBoard) {
    std::mt19937 gen(15);
    GameState s = testing::NewState(10, 1);
    s.PcSide = White;
    std::uint64_t seed = 0;
    const auto check = [&](const std::string& when) {
        ExpectTablesMatchTheBoard(s, when);
        ExpectSearchMatches(s, ++seed, when);
    };
    const auto play = [&](int moves) {
        std::uniform_int_distribution<int> cell(0, BoardSizeOf(s) - 1);
        for (int i = 0; i < moves; ++i) {
            int x = 0, y = 0;
            do {
                x = cell(gen);
                y = cell(gen);
            } while (s.Board[x][y] != Empty);
            s.Board[x][y] = s.SideToMove;
            PushMove(s, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), s.SideToMove);
            s.SideToMove = static_cast<Stone>(-s.SideToMove);
        }
    };
    const auto undo = [&](int moves) {
        for (int i = 0; i < moves && s.MoveTop >= 0; ++i) {
            const MoveEntry m = s.Moves[s.MoveTop--];
            s.Board[m.X][m.Y] = Empty;
            s.SideToMove = m.Side;
        }
    };

    for (int step = 0; step < 12; ++step) {
        play(1 + step % 3);
        check("move " + std::to_string(step));
    }
    undo(2);
    check("undo");
    undo(1);
    play(1);
    check("undo and another move");

    SeededRandom hintRng(5);
    ASSERT_TRUE(ChooseHint(s, hintRng));
    s.Board[s.HintX][s.HintY] = s.SideToMove;  // the hint shown on the board, then taken off
    s.Board[s.HintX][s.HintY] = Empty;
    check("hint");

    // A position loaded from a file: a different board in one go.
    GameState loaded = testing::NewState(10, 1);
    FillRandomly(loaded, gen, 0.3);
    s.Board = loaded.Board;
    check("load");

    for (int x = 0; x < 15; ++x) {
        for (int y = 0; y < 15; ++y)
            s.Board[x][y] = static_cast<Stone>(-s.Board[x][y]);
    }
    s.PcSide = static_cast<Stone>(-s.PcSide);
    check("swapped colours");

    s.Settings.Rule = 0;
    check("free rule");
    s.Settings.Rule = 1;
    s.SideToMove = Black;
    check("advanced rule, Black to move");

    s.PcLevel = 3;
    LoadLevelPatterns(s);
    check("level 3");

    GameState copy = s;
    play(2);
    check("two moves after a copy");
    std::swap(copy.Scorer, s.Scorer);
    check("scorer of the copy");

    s.Board = BoardGrid{};
    ResetMoves(s);
    s.MoveTop = -1;
    s.SideToMove = Black;
    check("new game");
    play(6);
    check("new game, six moves");

    s.Settings.BoardSize = 9;
    s.Board = BoardGrid{};
    play(10);
    check("9 x 9 board");
}

}  // namespace
}  // namespace stonemark
