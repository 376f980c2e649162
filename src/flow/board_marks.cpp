#include "board_marks.h"

#include <algorithm>

#include "game/rules/renju.h"

namespace stonemark {

namespace {

// The window's board holds 15 x 15 points.
int Lines(const GameState& s) {
    return std::min(BoardSizeOf(s), 15);
}

const char* ReasonWords(ForbiddenKind why) {
    switch (why) {
        case ForbiddenKind::Overline:
            return "overline";
        case ForbiddenKind::DoubleFour:
            return "double four";
        case ForbiddenKind::DoubleThree:
            return "double three";
        case ForbiddenKind::None:
            break;
    }
    return "";
}

}  // namespace

std::string ForbiddenText(ForbiddenKind why, int x, int y, int boardSize) {
    // A point as the move strings name it: its column letter and its row from the bottom.
    std::string point(1, static_cast<char>('A' + y));
    point += std::to_string(boardSize - x);
    return std::string("Forbidden: ") + ReasonWords(why) + " at " + point;
}

bool BoardMarks::CrossesShown() const {
    return s_.Settings.ShowForbidden != 0 && HasForbiddenPoints(s_.Settings.Rule) && !s_.GameOver &&
           s_.SideToMove == Black && s_.Settings.Mode != GameMode::Replay;
}

const std::array<ForbiddenKind, BoardPoints>& BoardMarks::Crosses() const {
    const bool shown = CrossesShown();
    if (shown == judgedShown_ && s_.Settings.Rule == judgedRule_ && s_.Board == judged_)
        return crosses_;
    judged_ = s_.Board;
    judgedRule_ = s_.Settings.Rule;
    judgedShown_ = shown;
    crosses_.fill(ForbiddenKind::None);
    if (!shown) return crosses_;
    // Each point judged with a black stone on it, on a copy of the board.
    BoardGrid board = s_.Board;
    const RuleBoard rules{&board, Lines(s_), s_.Settings.Rule};
    const int n = Lines(s_);
    for (int x = 0; x < n; ++x) {
        for (int y = 0; y < n; ++y) {
            if (board[x][y] != Empty) continue;
            board[x][y] = Black;
            crosses_[x * 15 + y] = WhyForbidden(rules, x, y);
            board[x][y] = Empty;
        }
    }
    return crosses_;
}

std::array<std::int16_t, BoardPoints> BoardMarks::Numbers() const {
    std::array<std::int16_t, BoardPoints> numbers{};
    if (s_.Settings.MoveNumbers == 0) return numbers;
    const int n = Lines(s_);
    for (int i = 0; i <= s_.MoveTop && i < MoveCapacity; ++i) {
        const MoveEntry& m = s_.Moves[i];
        if (m.X < 0 || m.Y < 0 || m.X >= n || m.Y >= n) continue;
        if (m.Side == Empty || s_.Board[m.X][m.Y] != m.Side) continue;
        numbers[m.X * 15 + m.Y] = static_cast<std::int16_t>(i + 1);
    }
    return numbers;
}

void BoardMarks::SayWhy(int x, int y) {
    BoardGrid board = s_.Board;
    board[x][y] = Black;
    const ForbiddenKind why = WhyForbidden(RuleBoard{&board, Lines(s_), s_.Settings.Rule}, x, y);
    if (why == ForbiddenKind::None) return;
    std::string& line = form_[lbStatus2].Caption;
    if (said_.empty() || line != said_) statusBefore_ = line;
    said_ = ForbiddenText(why, x, y, Lines(s_));
    line = said_;
    form_[fraBoard].Caption = said_;
}

void BoardMarks::Unsay() {
    if (said_.empty()) return;
    std::string& line = form_[lbStatus2].Caption;
    if (line == said_) line = statusBefore_;
    form_[fraBoard].Caption.clear();
    said_.clear();
}

}  // namespace stonemark
