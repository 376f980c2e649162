#include "psq.h"

#include <charconv>
#include <set>

#include "atomic_file.h"
#include "text.h"

namespace stonemark {

namespace {

constexpr std::string_view kHeader = "Piskvorky";
constexpr std::string_view kEol = "\r\n";
constexpr int kSmallestBoard = 5;
// A name longer than this is cut: the file is for people and programs, not for essays.
constexpr std::size_t kLongestName = 200;

// A piece of the file for a problem's text: in double quotes, cut short when long.
std::string Quoted(std::string_view text) {
    constexpr std::size_t kLongest = 60;
    std::string quoted = "\"";
    for (const char ch : text.substr(0, kLongest)) {
        const auto byte = static_cast<unsigned char>(ch);
        quoted += byte >= 0x20 && byte < 0x7F ? ch : '?';
    }
    if (text.size() > kLongest) quoted += "...";
    return quoted + "\"";
}

// A whole number with optional blanks around it; nullopt for anything else.
std::optional<std::int64_t> WholeNumber(std::string_view text) {
    text = TrimBlanks(text);
    if (text.empty()) return std::nullopt;
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc{} || stop != end) return std::nullopt;
    return value;
}

// The fields of a line split at its commas.
std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> fields;
    for (;;) {
        const auto comma = line.find(',');
        fields.push_back(line.substr(0, comma));
        if (comma == std::string_view::npos) return fields;
        line.remove_prefix(comma + 1);
    }
}

// Whether the line is meant as a move: it starts with a digit and has a comma.
bool IsMoveLine(std::string_view line) {
    line = TrimBlanks(line);
    return !line.empty() && line.front() >= '0' && line.front() <= '9' &&
           line.find(',') != std::string_view::npos;
}

// The board's size from the header's "WxH" field.
std::optional<int> HeaderSize(std::string_view line, std::string& problem) {
    line.remove_prefix(kHeader.size());
    const std::string_view dims = TrimBlanks(Fields(line)[0]);
    const auto x = dims.find_first_of("xX");
    if (x == std::string_view::npos) {
        problem = "the first line " + Quoted(line) + " gives no board size";
        return std::nullopt;
    }
    const auto width = WholeNumber(dims.substr(0, x));
    const auto height = WholeNumber(dims.substr(x + 1));
    if (!width || !height) {
        problem = "the board size " + Quoted(dims) + " is not two whole numbers";
        return std::nullopt;
    }
    if (*width != *height) {
        problem = "the board " + Quoted(dims) + " is not square";
        return std::nullopt;
    }
    if (*width < kSmallestBoard || *width > MaxBoardSize) {
        problem = "the board " + Quoted(dims) + " is not from 5x5 to 20x20";
        return std::nullopt;
    }
    return static_cast<int>(*width);
}

std::string CleanName(std::string_view name) {
    std::string clean;
    for (const char ch : name.substr(0, kLongestName)) {
        const auto byte = static_cast<unsigned char>(ch);
        if (byte >= 0x20 && byte != 0x7F) clean += ch;
    }
    return std::string(TrimBlanks(clean));
}

}  // namespace

bool LooksLikePsq(std::string_view text) {
    // A byte order mark some editors add is no part of the first line.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    return text.starts_with(kHeader);
}

PsqRead ReadPsqText(std::string_view text) {
    PsqRead read;
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    LineReader lines(text);
    std::string_view line;
    if (!lines.Next(line) || !line.starts_with(kHeader)) {
        read.problem = "the first line is not a Piskvorky header";
        return read;
    }
    const auto size = HeaderSize(line, read.problem);
    if (!size) return read;
    read.game.size = *size;

    std::set<std::pair<int, int>> taken;
    std::vector<std::string> names;
    while (lines.Next(line)) {
        // Blank lines stand anywhere (an editor's, or CR CR LF line ends read as two lines).
        if (TrimBlanks(line).empty()) continue;
        if (IsMoveLine(line)) {
            // The moves end where the names begin: a move after a name is no move of the game,
            // and taking it for a name would hide it.
            if (!names.empty()) {
                read.problem = "the move line " + Quoted(line) + " comes after the name " +
                               Quoted(names.front());
                return read;
            }
            const auto fields = Fields(line);
            // Fields: x, y and the milliseconds, which some records leave out.
            std::int64_t numbers[3] = {0, 0, 0};
            bool good = fields.size() >= 2 && fields.size() <= 3;
            for (std::size_t i = 0; good && i < fields.size(); ++i) {
                const auto value = WholeNumber(fields[i]);
                good = value.has_value() && *value >= 0;
                if (good) numbers[i] = *value;
            }
            if (!good) {
                read.problem = "the move line " + Quoted(line) + " is not x,y,milliseconds";
                return read;
            }
            const std::int64_t x = numbers[0], y = numbers[1];
            if (x < 1 || x > *size || y < 1 || y > *size) {
                read.problem = "the move " + Quoted(line) + " is off the board";
                return read;
            }
            if (!taken.insert({static_cast<int>(x), static_cast<int>(y)}).second) {
                read.problem = "the point of " + Quoted(line) + " is taken twice";
                return read;
            }
            PsqMove move;
            move.at = {static_cast<std::int16_t>(y - 1), static_cast<std::int16_t>(x - 1)};
            move.ms = numbers[2];
            read.game.moves.push_back(move);
            continue;
        }
        const std::string name = CleanName(line);
        if (name.empty()) continue;
        names.push_back(name);
        if (names.size() == 2) break;
    }
    if (!names.empty()) read.game.blackName = names[0];
    if (names.size() > 1) read.game.whiteName = names[1];
    read.ok = true;
    return read;
}

PsqRead ReadPsqFile(const std::filesystem::path& path) {
    const auto text = ReadWholeFile(path);
    if (!text) {
        PsqRead read;
        read.problem = "the file cannot be read";
        return read;
    }
    return ReadPsqText(*text);
}

std::string FormatPsq(const PsqGame& game) {
    std::string text = std::string(kHeader) + " " + std::to_string(game.size) + "x" +
                       std::to_string(game.size) + ", 11:11, 0";
    text += kEol;
    for (const PsqMove& m : game.moves) {
        text += std::to_string(m.at.Y + 1) + "," + std::to_string(m.at.X + 1) + "," +
                std::to_string(m.ms);
        text += kEol;
    }
    // An empty name would end the names early for a reader: a dash stands for it.
    for (const std::string* name : {&game.blackName, &game.whiteName}) {
        const std::string clean = CleanName(*name);
        text += clean.empty() || IsMoveLine(clean) ? "-" : clean;
        text += kEol;
    }
    return text;
}

bool WritePsq(const PsqGame& game, const std::filesystem::path& path, std::error_code& why) {
    return WriteFileAtomically(path, FormatPsq(game), why);
}

PsqGame PsqFromState(const GameState& s, std::string blackName, std::string whiteName) {
    PsqGame game;
    game.size = BoardSizeOf(s);
    for (int i = 0; i <= s.MoveTop; ++i) {
        if (s.Moves[i].Side == Empty) continue;
        game.moves.push_back({{s.Moves[i].X, s.Moves[i].Y}, 0});
    }
    game.blackName = std::move(blackName);
    game.whiteName = std::move(whiteName);
    return game;
}

}  // namespace stonemark
