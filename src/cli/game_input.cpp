/*
 * Puts a game on a GameState's board from a list of point names, a move string or a game file.
 * Each path records every move with PushMove and sets its board cell. The two move lists alternate
 * colours from Black, while a text board file gives each move's side. Only the file path returns
 * header data, as a FileHeader. It reads the file once and hands the text to the PSQ parser when
 * the content looks like a record, and to the text board reader otherwise.
 */
#include "game_input.h"

#include <sstream>

#include "errors.h"
#include "files/atomic_file.h"
#include "files/move_string.h"
#include "files/psq.h"
#include "files/text_board.h"
#include "notation.h"

namespace stonemark::cli {

void PlaceMoves(GameState& s, const std::string& moves) {
    const int n = BoardSizeOf(s);
    std::istringstream tokens(moves);
    std::string token;
    Stone side = Black;
    // Tokens are split at whitespace, and each one is checked for range and occupancy before it is
    // recorded.
    while (tokens >> token) {
        const auto p = ParsePointName(token, n);
        if (!p) throw InputError(Quote(token) + " is not a point from A1 to O15");
        if (s.Board[p->X][p->Y] != Empty) throw InputError(Quote(token) + " is already taken");
        // A false from PushMove is reported as too many moves, and the board is set only after it
        // succeeds, so a refused move never reaches the board.
        if (!PushMove(s, p->X, p->Y, side)) throw InputError("too many moves at " + Quote(token));
        s.Board[p->X][p->Y] = side;
        // Negating the stone alternates Black and White.
        side = static_cast<Stone>(-side);
    }
}

FileHeader PlaceFileMoves(GameState& s, const std::string& path) {
    // A file that cannot be read gives no text and goes to the text board reader's Open, so the
    // error carries the reader's reason.
    const auto text = ReadWholeFile(path);
    if (text && LooksLikePsq(*text)) {
        const PsqRead read = ReadPsqText(*text);
        if (!read.ok) {
            throw InputError(std::string(LoadFailedMessage) + " " + Quote(path) + ": " +
                             read.problem);
        }
        // The size is set before any stone is placed, so later BoardSizeOf calls see the record's
        // board.
        s.Settings.BoardSize = static_cast<std::int16_t>(read.game.size);
        Stone side = Black;
        for (const PsqMove& m : read.game.moves) {
            if (!PushMove(s, m.at.X, m.at.Y, side))
                throw InputError("too many moves in " + Quote(path));
            s.Board[m.at.X][m.at.Y] = side;
            side = static_cast<Stone>(-side);
        }
        // A PSQ record gives only the players' names: no rule, mode or opening.
        return {read.game.blackName, read.game.whiteName, {}, {}, {}};
    }
    TextBoardReader reader;
    if (!text) {
        reader.Open(path);  // says why
    } else {
        reader.OpenText(*text);
    }
    // The file's opening is judged as the window judges it: under the file's rule (or, where it
    // names none, the rule in force), and against the file's moves.
    if (!text || !reader.ReadHeader(false) || !reader.ReadMoves(BoardSizeOf(s)) ||
        !reader.CheckOpening(reader.header().rule.value_or(s.Settings.Rule))) {
        throw InputError(std::string(LoadFailedMessage) + " " + Quote(path) + ": " +
                         reader.problem());
    }
    // Each move carries its own side, so the file decides the colours rather than a strict
    // alternation.
    for (const MoveEntry& m : reader.moves()) {
        PushMove(s, m.X, m.Y, m.Side);
        s.Board[m.X][m.Y] = m.Side;
    }
    const TextBoardHeader& h = reader.header();
    return {h.blackName, h.whiteName, h.rule, h.mode, h.opening};
}

std::vector<Point> PlaceMoveString(GameState& s, const std::string& text) {
    const MoveStringResult read = ParseMoveString(text, BoardSizeOf(s));
    if (!read.problem.empty()) throw InputError("bad move string: " + read.problem);
    Stone side = Black;
    for (const Point& p : read.points) {
        PushMove(s, p.X, p.Y, side);
        s.Board[p.X][p.Y] = side;
        side = static_cast<Stone>(-side);
    }
    return read.points;
}

}  // namespace stonemark::cli
