#include "game/players/master_board.h"

namespace stonemark {

FiveRule FiveRuleOf(const GameState& s) {
    return FiveRuleOf(s.Settings.Rule);
}

FiveRule FiveRuleOf(std::int16_t rule) {
    switch (rule) {
        case 1:
            return FiveRule::Renju;
        case 2:
            return FiveRule::Exact;
        case 3:
            return FiveRule::International;
        default:
            return FiveRule::Free;
    }
}

ThreatBoard ThreatBoardOf(const GameState& s) {
    ThreatBoard board(BoardSizeOf(s), FiveRuleOf(s));
    const int n = board.Size();
    for (int x = 0; x < n; ++x) {
        for (int y = 0; y < n; ++y) {
            if (s.Board[x][y] != Empty) board.Put(board.IndexOf(x, y), s.Board[x][y]);
        }
    }
    board.SetToMove(s.SideToMove == White ? White : Black);
    return board;
}

}  // namespace stonemark
