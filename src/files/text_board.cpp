#include "text_board.h"

#include <ctime>

#if !defined(_WIN32)
#include <locale.h>
#endif

#include "atomic_file.h"
#include "game/rules/renju.h"
#include "opening_text.h"
#include "text.h"

namespace stonemark {

namespace {

constexpr std::string_view kEol = "\r\n";

struct Names {
    std::string black;
    std::string white;
};

// Black's and White's names: panel 2's name is Black's when panel 2 plays Black.
Names NamesBySide(const GameState& s) {
    if (s.Player2.Side == Black) return {s.Player2.Name, s.Player1.Name};
    return {s.Player1.Name, s.Player2.Name};
}

std::string ResultLine(const GameState& s, bool position) {
    if (position) return "Game is not over yet.";
    if (s.Winner == s.Player2.Side) return "Game won by " + s.Player2.Name;
    if (s.Winner == s.Player1.Side) return "Game won by " + s.Player1.Name;
    if (s.Winner == Empty) return "Game was a tie.";
    return "";
}

std::string LetterLine(int n) {
    std::string line = "   ";
    for (int y = 0; y < n; ++y) {
        line += ' ';
        line += static_cast<char>('A' + y);
    }
    return line + "    ";
}

// A piece of the file for a problem's text: in double quotes, cut short when long.
std::string Quoted(std::string_view text) {
    constexpr std::size_t kLongest = 60;
    std::string quoted = "\"";
    quoted += text.substr(0, kLongest);
    if (text.size() > kLongest) quoted += "...";
    return quoted + "\"";
}

std::string BoardRow(const GameState& s, int x) {
    const int n = BoardSizeOf(s);
    const std::string label = std::to_string(n - x);
    const std::string pad = x <= n - 10 ? " " : "  ";
    std::string row = pad;
    row += label;
    for (int y = 0; y < n; ++y) {
        row += ' ';
        row += CellChar(s.Board[x][y]);
    }
    row += ' ';
    row += label;
    row += pad;
    return row;
}

// A rule as a sentence names it: "the free rule".
std::string RuleWords(std::int16_t rule) {
    return rule == 0           ? "the free rule"
           : rule == 1         ? "the advanced rule"
           : rule == 2         ? "the exact-five rule"
           : rule == RenjuRule ? "the renju rule"
                               : "rule " + std::to_string(rule);
}

}  // namespace

std::string CellChar(Stone cell) {
    if (cell == Black) return "X";
    if (cell == White) return "O";
    if (cell == Empty) return ".";
    return "";
}

std::string MoveText(const MoveEntry& move, int index) {
    std::string number = std::to_string(index + 1);
    if (number.size() < 3) number.insert(0, 3 - number.size(), ' ');
    std::string text = number + " " + static_cast<char>('A' + move.Y) + std::to_string(15 - move.X);
    if (text.size() == 6) text += ' ';
    return text;
}

std::string FormatTextBoard(const GameState& s, bool isPosition,
                            const std::optional<EmailLines>& email, std::string_view savedAt,
                            const Opening* opening) {
    const std::int16_t flag = email ? email->flag : 0;
    const bool position = isPosition && flag < 3;
    const Names names = NamesBySide(s);
    const int n = BoardSizeOf(s);

    std::string out;
    auto line = [&out](std::string_view text) {
        out += text;
        out += kEol;
    };
    line(names.black + "(Black) vs " + names.white + "(White)");
    if (email) {
        line(email->remoteEmail + " vs " + email->yourEmail);
        line("EmailGameFlag: " + std::to_string(email->flag));
        line("Flag Constant: 1-normal 2-Draw Request 3-Resign 4-Draw 5-Win");
    }
    line("Mode: " + std::to_string(s.Settings.Mode));
    // "Renju" names the international rule and "Exact" exactly five (the command line's); a
    // copy that knows only the first two passes over the line and loads the game under the
    // rule in force there.
    const char* rule = s.Settings.Rule == 0           ? "Free"
                       : s.Settings.Rule == 1         ? "Advanced"
                       : s.Settings.Rule == 2         ? "Exact"
                       : s.Settings.Rule == RenjuRule ? "Renju"
                                                      : "";
    line(std::string("Rule: ") + rule);
    // The opening is written only while its stones are the game's first moves: a file whose
    // opening and moves disagree is refused when it is read.
    std::vector<MoveEntry> moves(s.Moves.begin(), s.Moves.begin() + (s.MoveTop + 1));
    if (opening && opening->Rule() != OpeningRule::None && OpeningFitsMoves(*opening, moves)) {
        line("Opening: " + OpeningRuleText(opening->Rule(), opening->Offers()));
        if (!opening->Answers().empty()) line("Opening moves: " + FormatOpeningAnswers(*opening));
    }
    line("Game saved at: " + std::string(savedAt));
    line("");
    line(ResultLine(s, position));
    line("");
    line("          X=Black   O=White          ");
    line(std::string(37, ' '));
    line(LetterLine(n));
    for (int x = 0; x < n; ++x)
        line(BoardRow(s, x));
    line(LetterLine(n));
    line("");
    line("    ----- Text Board -----");
    line("      Eks      Ohs");
    std::string players = "     " + names.black + " - " + names.white;
    if (!position) {
        players += s.Winner == Black ? " 1-0" : s.Winner == White ? " 0-1" : " 0.5-0.5";
    }
    line(players);
    for (int i = 0; i <= s.MoveTop; i += 2) {
        std::string moves = "    " + MoveText(s.Moves[i], i);
        if (i + 1 <= s.MoveTop) moves += "  " + MoveText(s.Moves[i + 1], i + 1);
        line(moves);
    }
    return out;
}

bool WriteTextBoard(const GameState& s, bool isPosition, const std::filesystem::path& path,
                    bool isEmail, std::int16_t emailFlag, std::string_view savedAt,
                    const Opening* opening) {
    std::error_code why;
    return WriteTextBoard(s, isPosition, path, isEmail, emailFlag, savedAt, why, opening);
}

bool WriteTextBoard(const GameState& s, bool isPosition, const std::filesystem::path& path,
                    bool isEmail, std::int16_t emailFlag, std::string_view savedAt,
                    std::error_code& why, const Opening* opening) {
    std::optional<EmailLines> email;
    if (isEmail) email = EmailLines{s.RemoteEmail, s.YourEmail, emailFlag};
    return WriteFileAtomically(path, FormatTextBoard(s, isPosition, email, savedAt, opening), why);
}

std::string SavedAtNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    char text[128];
#if defined(_WIN32)
    localtime_s(&local, &now);
    const std::size_t length = std::strftime(text, sizeof text, "%x %X", &local);
#else
    localtime_r(&now, &local);
    // The short date and the long time as the user's settings (LC_ALL, LC_TIME, LANG) write
    // them, whatever locale the program itself runs in: the window and the command line write
    // the same line.
    std::size_t length = 0;
    if (const locale_t user = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(nullptr))) {
        length = strftime_l(text, sizeof text, "%x %X", &local, user);
        freelocale(user);
    } else {
        length = std::strftime(text, sizeof text, "%x %X", &local);
    }
#endif
    return std::string(text, length);
}

std::int16_t ModeFromNames(std::string_view blackName, std::string_view whiteName) {
    const bool blackPc = blackName.substr(0, 2) == "PC";
    const bool whitePc = whiteName.substr(0, 2) == "PC";
    if (blackPc && whitePc) return GameMode::PcVsPc;
    if (blackPc) return GameMode::PcVsUser;
    if (whitePc) return GameMode::UserVsPc;
    return GameMode::UserVsUser;
}

bool TextBoardReader::Open(const std::filesystem::path& path) {
    auto text = ReadWholeFile(path);
    if (!text) return Fail("it cannot be read, or it is not a file of at most 4 MiB");
    OpenText({});
    text_ = std::move(*text);
    return true;
}

void TextBoardReader::OpenText(std::string_view text) {
    text_ = std::string(text);
    next_ = 0;
    header_ = {};
    moves_.clear();
    problem_.clear();
}

bool TextBoardReader::NextLine(std::string_view& line) {
    return stonemark::NextLine(text_, next_, line);
}

bool TextBoardReader::Fail(std::string problem) {
    problem_ = std::move(problem);
    return false;
}

bool TextBoardReader::ReadHeader(bool isEmail) {
    TextBoardHeader& h = header_;
    bool ended = false;
    bool unknownOpening = false;  // a later copy's opening rule: passed over with its moves
    std::string_view line;
    while (!ended && NextLine(line)) {
        if (Has(line, "won") && Has(line, "Game")) {
            h.finished = true;
        } else if (Has(line, "tie") && Has(line, "Game")) {
            h.finished = true;
        } else if (Has(line, "Free") && Has(line, "Rule:")) {
            h.rule = 0;
        } else if (Has(line, "Advanced") && Has(line, "Rule:")) {
            h.rule = 1;
        } else if (Has(line, "Renju") && Has(line, "Rule:")) {
            h.rule = RenjuRule;
        } else if (Has(line, "Exact") && Has(line, "Rule:")) {
            h.rule = 2;
        } else if (line.substr(0, 15) == "Opening moves: ") {
            if (unknownOpening) continue;
            if (!h.openingRule) return Fail("opening moves with no opening rule before them");
            OpeningAnswersResult read =
                ReadOpeningAnswers(line.substr(15), h.openingRule->rule, h.openingRule->offers, 15);
            if (!read.problem.empty()) return Fail("the opening moves: " + read.problem);
            h.opening = std::move(read.opening);
        } else if (line.substr(0, 9) == "Opening: ") {
            // An opening rule this copy does not know is passed over, as older copies pass
            // over the line: the game is read as one without an opening.
            const auto named = ReadOpeningRuleName(TrimSpaces(line.substr(9)));
            unknownOpening = !named;
            if (!named) {
                h.openingRule.reset();
                h.opening.reset();
                continue;
            }
            h.openingRule = named;
            h.opening = Opening(named->rule, named->offers, 15);
        } else if (Has(line, "Mode: ")) {
            const auto mode = ToInt16(LeadingValue(line.substr(line.find(": ") + 2)));
            if (!mode) return Fail("the mode in " + Quoted(line) + " is out of range");
            h.mode = mode;
        } else if (Has(line, "Flag: ")) {
            const auto flag = ToInt16(LeadingValue(line.substr(line.find(": ") + 2)));
            if (!flag) return Fail("the flag in " + Quoted(line) + " is out of range");
            h.emailFlag = *flag;
        } else if (isEmail && Has(line, " vs ") && Has(line, "@")) {
            const std::size_t vs = line.find(" vs ");
            h.addresses = {std::string(line.substr(0, vs)), std::string(line.substr(vs + 4))};
        } else if (Has(line, "- Text Board -")) {
            if (AtEnd()) break;
            NextLine(line);  // the "Eks Ohs" line
            ended = true;
        } else if (Has(line, "Ohs") && Has(line, "Eks")) {
            ended = true;
        }
    }
    if (!ended || !NextLine(line)) return Fail("the file ends before its players line");

    h.playersLine = std::string(TrimSpaces(line));
    const std::string_view players = h.playersLine;
    if (!players.empty() && Has(players, " - ")) {
        const std::size_t dash = players.find(" - ");
        h.blackName = std::string(players.substr(0, dash));
        const std::string_view rest = TrimSpaces(players.substr(dash + 3));
        std::size_t end = rest.find(" 0");
        if (end == std::string_view::npos) end = rest.find(" 1");
        h.whiteName = std::string(rest.substr(0, end));
    } else if (Has(players, " ")) {
        const std::size_t space = players.find(' ');
        h.blackName = std::string(players.substr(0, space));
        h.whiteName = std::string(players.substr(space + 1));
    }
    if (Has(players, " 1-0") || Has(players, " 0-1")) h.finished = true;

    const bool pcAgainstUser = UpperAscii(std::string_view(h.blackName).substr(0, 2)) == "PC" &&
                               UpperAscii(std::string_view(h.whiteName).substr(0, 4)) == "USER";
    PlayerInfo black{Black, h.blackName};
    PlayerInfo white{White, h.whiteName};
    h.player1 = pcAgainstUser ? white : black;
    h.player2 = pcAgainstUser ? black : white;
    return true;
}

bool TextBoardReader::ParseMove(std::string_view text, Stone side, int boardSize) {
    if (text.empty()) return Fail("an empty move");
    const int y = static_cast<unsigned char>(text[0]) - 65;
    const auto row = ToInt16(LeadingValue(text.substr(1)));
    if (!row) return Fail("the move " + Quoted(text) + " is off the board");
    const int x = 15 - *row;
    if (x < 0 || x >= boardSize || y < 0 || y >= boardSize) {
        return Fail("the move " + Quoted(text) + " is off the board");
    }
    if (moves_.size() >= static_cast<std::size_t>(MoveCapacity)) {
        return Fail("more moves than a game can hold");
    }
    for (const MoveEntry& m : moves_) {
        if (m.X == x && m.Y == y) return Fail("the point of " + Quoted(text) + " is taken twice");
    }
    moves_.push_back({static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), side});
    return true;
}

bool TextBoardReader::ReadMoves(int boardSize) {
    moves_.clear();
    std::string_view next;
    while (NextLine(next)) {
        const std::string_view line = TrimSpaces(next);
        if (line.empty()) break;
        const std::size_t space = line.find(' ');
        if (space == std::string_view::npos) {
            return Fail("the move line " + Quoted(line) + " has no number");
        }
        const std::string_view rest = TrimSpaces(line.substr(space + 1));
        const std::size_t blackEnd = rest.find(' ');
        if (blackEnd == std::string_view::npos) {
            if (!ParseMove(rest, Black, boardSize)) return false;
            break;  // a single move ends the list
        }
        if (!ParseMove(rest.substr(0, blackEnd), Black, boardSize)) return false;
        const std::string_view white = TrimSpaces(rest.substr(blackEnd + 1));
        if (white.empty()) break;
        const std::size_t whiteSpace = white.find(' ');
        if (whiteSpace == std::string_view::npos) {
            return Fail("White's move in " + Quoted(line) + " has no number");
        }
        if (!ParseMove(TrimSpaces(white.substr(whiteSpace + 1)), White, boardSize)) return false;
    }
    return true;
}

bool TextBoardReader::CheckOpening(std::int16_t rule) {
    const TextBoardHeader& h = header_;
    if (!h.openingRule || h.openingRule->rule == OpeningRule::None) return true;
    const std::string name = OpeningRuleText(h.openingRule->rule, h.openingRule->offers);
    if (!OpeningRuleFits(h.openingRule->rule, rule))
        return Fail("the opening " + name + " is not played under " + RuleWords(rule));
    if (h.opening && !OpeningFitsMoves(*h.opening, moves_))
        return Fail("the moves do not agree with the stones of the opening " + name);
    return true;
}

}  // namespace stonemark
