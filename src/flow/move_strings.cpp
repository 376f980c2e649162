#include "move_strings.h"

#include <memory>

#include "clipboard_port.h"
#include "files/move_string.h"
#include "files/text_board.h"
#include "game/rules/five.h"
#include "game/rules/sequence.h"
#include "game_files.h"
#include "master_opponent.h"

namespace stonemark {

MoveStrings::MoveStrings(GameTable& main, GameState& state, Ports ports)
    : main_(main), s_(state), ports_(ports) {}

void MoveStrings::mnuToolsCopyMoves_Click() {
    if (!ports_.clipboard) return;
    // The moves whose stones stand on the board: after a cancelled replay the moves still hold
    // the whole file, the board only the stones shown.
    std::vector<Point> points;
    for (int i = 0; i <= s_.MoveTop && i < MoveCapacity; ++i) {
        const MoveEntry& m = s_.Moves[i];
        if (s_.Board[m.X][m.Y] != m.Side) break;
        points.push_back({m.X, m.Y});
    }
    if (points.empty()) return;
    ports_.clipboard->SetText(FormatMoveString(points, BoardSizeOf(s_)));
}

void MoveStrings::mnuToolsPasteMoves_Click() {
    if (!ports_.clipboard) return;
    const int size = BoardSizeOf(s_);
    MoveStringResult read = ParseMoveString(ports_.clipboard->Text(), size);
    // The moves are played one by one under the rule in force, as the board takes clicks: a
    // move the rule forbids Black, or one after the five that ended the game, stops them.
    const SequenceFaults faults = read.problem.empty()
                                      ? FindSequenceFaults(read.points, size, s_.Settings.Rule)
                                      : SequenceFaults{};
    if (faults.forbidden && (!faults.afterFive || *faults.forbidden < *faults.afterFive)) {
        ports_.dialogs.Show(
            {"Error",
             "Illegal position: " +
                 ForbiddenMoveProblem(read.points, *faults.forbidden, size, s_.Settings.Rule) + ".",
             Buttons::Ok});
        return;
    }
    if (faults.afterFive) read.problem = AfterFiveProblem(read.points, *faults.afterFive, size);
    if (!read.problem.empty()) {
        ports_.dialogs.Show(
            {"Error", "The clipboard holds no move string such as h8i9g9: " + read.problem + ".",
             Buttons::Ok});
        return;
    }
    main_.Files().LoadTextBoardText(true, PastedGameFile(read.points), false);
}

std::string MoveStrings::PastedGameFile(const std::vector<Point>& points) {
    auto game = std::make_unique<GameState>();  // a whole game state is large for the stack
    GameState& g = *game;
    g.Settings.BoardSize = s_.Settings.BoardSize;
    g.Settings.Rule = s_.Settings.Rule;
    Stone side = Black;
    for (const Point& p : points) {
        g.Board[p.X][p.Y] = side;
        PushMove(g, p.X, p.Y, side);
        side = static_cast<Stone>(-side);
    }
    const Stone last = static_cast<Stone>(-side);

    // The loader gives the computer the side that moved last and the user the move.  The game
    // is of the kind a new game would be (the mode in force may differ after a cancelled
    // replay or an e-mail game, which leave the last game's mode behind).
    const std::string pc = ComputerName(s_);
    const std::int16_t mode = main_.ModeInForce();
    if (mode == GameMode::PcVsUser || mode == GameMode::UserVsPc) {
        g.Settings.Mode = last == Black ? GameMode::PcVsUser : GameMode::UserVsPc;
        g.Player1 = {static_cast<Stone>(-last), "User"};
        g.Player2 = {last, pc};
    } else {
        g.Settings.Mode = GameMode::UserVsUser;
        g.Player1 = {Black, "User1"};
        g.Player2 = {White, "User2"};
    }

    const MoveEntry& end = g.Moves[g.MoveTop];
    const auto five = FindFive(g, end.X, end.Y);
    g.Winner = five ? five->Winner : Empty;
    return FormatTextBoard(g, !five, std::nullopt, "");
}

}  // namespace stonemark
