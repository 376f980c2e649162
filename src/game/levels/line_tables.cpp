#include "game/levels/line_tables.h"

#include <bit>
#include <cstring>

#include "game/levels/line_scorer.h"
#include "game/levels/state.h"
#include "game/rules/board_lines.h"
#include "game/rules/exact_five.h"

namespace stonemark {

void LineTables::Sync(const GameState& s) {
    const int n = BoardSizeOf(s);
    if (!built_ || n != n_ || s.Scorer.Id() != scorerId_ || (s.Settings.Rule == 2) != exact_) {
        Rebuild(s);
        return;
    }
    // The lines through every cell that changed since the tables were last brought up to date.
    std::array<std::uint64_t, (LineCount + 63) / 64> dirty{};
    for (int x = 0; x < n; ++x) {
        if (std::memcmp(board_[x].data(), s.Board[x].data(), n * sizeof(Stone)) == 0) continue;
        for (int y = 0; y < n; ++y) {
            if (board_[x][y] == s.Board[x][y]) continue;
            board_[x][y] = s.Board[x][y];
            for (const std::uint16_t cell : slots_[x][y]) {
                const int line = cell / MaxBoardSize;
                dirty[line / 64] |= std::uint64_t{1} << (line % 64);
            }
        }
    }
    for (std::size_t word = 0; word < dirty.size(); ++word) {
        for (std::uint64_t bits = dirty[word]; bits != 0; bits &= bits - 1)
            Recompute(s, static_cast<int>(word * 64) + std::countr_zero(bits));
    }
}

void LineTables::Rebuild(const GameState& s) {
    const int n = BoardSizeOf(s);
    scorerId_ = s.Scorer.Id();
    exact_ = s.Settings.Rule == 2;
    board_ = s.Board;
    keys_ = {};
    // Where the lines run depends on the board size only.
    if (n != n_ || !laidOut_) LayOut(n);
    for (int line = 0; line < LineCount; ++line) {
        if (runs_[line].length > 0) Recompute(s, line);
    }
    built_ = true;
}

void LineTables::LayOut(int n) {
    n_ = n;
    runs_ = {};
    for (int x = 0; x < n_; ++x) {
        for (int y = 0; y < n_; ++y) {
            for (int d = 0; d < Directions; ++d) {
                const Walk w = WalkThrough(n_, d, x, y);
                const int line = d * LinesPerDirection + w.index;
                slots_[x][y][d] = static_cast<std::uint16_t>(line * MaxBoardSize + w.position);
                runs_[line] = {static_cast<std::int8_t>(w.x0), static_cast<std::int8_t>(w.y0),
                               static_cast<std::int8_t>(w.dx), static_cast<std::int8_t>(w.dy),
                               static_cast<std::int8_t>(w.length)};
            }
        }
    }
    laidOut_ = true;
}

void LineTables::Recompute(const GameState& s, int line) {
    const Run& run = runs_[line];
    BitText text;
    text.length = run.length;
    for (int k = 0; k < run.length; ++k)
        text.Set(k, SymbolOf(board_[run.x0 + k * run.dx][run.y0 + k * run.dy]));
    // A cell changed back since the last look leaves the line as it was.
    if (built_ && text.masks == keys_[line].masks && text.length == keys_[line].length) return;
    keys_[line] = text;
    const int at = line * MaxBoardSize;
    for (const Stone side : {Black, White}) {
        std::int32_t* out = side == Black ? &black_[at] : &white_[at];
        if (!exact_ || !MayOverline(text, side)) {
            s.Scorer.ScoreTrials(text, side, out);
            continue;
        }
        // Where a stone of the side may make or meet an overline, every trial is scored
        // on its own line without overlines.
        for (int i = 0; i < text.length; ++i) {
            const bool empty = text.masks[SymbolOf(Empty)] >> i & 1;
            out[i] = empty ? s.Scorer.Score(Bordered(ExactTrial(text, i, side), side), side) : 0;
        }
    }
    ClassifyBlackTrials(text, &classes_[at]);
}

}  // namespace stonemark
