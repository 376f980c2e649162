#include "game/levels/evaluation.h"

#include <stdexcept>

#include "game/levels/state.h"
#include "game/rules/board_lines.h"
#include "game/rules/exact_five.h"

namespace stonemark {

char PointChar(Stone cell) {
    if (cell == Black) return '1';
    if (cell == White) return '0';
    return ' ';
}

std::int32_t ScoreLine(std::string_view text, Stone side, const LineScorer& scorer) {
    if (text.size() > BitText::MaxLength) throw std::length_error("line text too long to score");
    return scorer.Score(EncodeText(text, EvaluationAlphabet), side);
}

std::array<std::string, 4> PointLineTexts(const GameState& s, Stone side, int x, int y) {
    const char border = PointChar(static_cast<Stone>(-side));
    std::array<std::string, 4> texts;
    for (int d = 0; d < Directions; ++d) {
        const BitText line = ReadLine(s, d, x, y).line;
        std::string& t = texts[d];
        t += border;
        for (int i = 0; i < line.length; ++i) {
            for (int c = 0; c < 3; ++c) {
                if (line.masks[c] >> i & 1) t += EvaluationAlphabet[c];
            }
        }
        t += border;
    }
    return texts;
}

std::int32_t EvaluatePoint(const GameState& s, Stone side, int x, int y) {
    std::int32_t total = 0;
    if (s.Settings.Rule == 2) {
        // Scored as the search's tables score the stone tried on the empty point.
        for (int d = 0; d < Directions; ++d) {
            LineAt at = ReadLine(s, d, x, y);
            at.line.Block(std::uint64_t{1} << at.position);
            at.line.Set(at.position, SymbolOf(Empty));
            total += s.Scorer.Score(Bordered(ExactTrial(at.line, at.position, side), side), side);
        }
        return total;
    }
    for (int d = 0; d < Directions; ++d) {
        total += s.Scorer.Score(BorderedWith(ReadLine(s, d, x, y), side), side);
    }
    return total;
}

}  // namespace stonemark
