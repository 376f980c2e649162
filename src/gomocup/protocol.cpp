#include "protocol.h"

#include <algorithm>
#include <charconv>

namespace stonemark::gomocup {

namespace {

// A coordinate or a field: a whole number of at most four digits with blanks around it only.
std::optional<int> Number(std::string_view text) {
    text = TrimBlanks(text);
    int value = 0;
    if (text.empty() || text.size() > 4) return std::nullopt;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Splits "a,b,c" at its commas.
std::vector<std::string_view> Fields(std::string_view text) {
    std::vector<std::string_view> fields;
    for (;;) {
        const auto comma = text.find(',');
        fields.push_back(text.substr(0, comma));
        if (comma == std::string_view::npos) return fields;
        text.remove_prefix(comma + 1);
    }
}

std::optional<Point> PointOf(std::string_view xText, std::string_view yText) {
    const auto x = Number(xText);
    const auto y = Number(yText);
    if (!x || !y) return std::nullopt;
    return Point{static_cast<std::int16_t>(*y), static_cast<std::int16_t>(*x)};
}

std::string_view FirstWord(std::string_view line) {
    line = TrimBlanks(line);
    return line.substr(0, line.find_first_of(" \t"));
}

}  // namespace

std::string UpperCase(std::string_view text) {
    std::string upper(text);
    for (char& ch : upper)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    return upper;
}

std::string PointText(Point p) {
    return std::to_string(p.Y) + "," + std::to_string(p.X);
}

std::optional<Point> ReadPoint(std::string_view text) {
    const auto fields = Fields(text);
    if (fields.size() != 2) return std::nullopt;
    return PointOf(fields[0], fields[1]);
}

Command ReadCommand(std::string_view line) {
    line = TrimBlanks(line);
    const auto space = line.find_first_of(" \t");
    Command command;
    command.word = UpperCase(line.substr(0, space));
    command.args =
        space == std::string_view::npos ? std::string_view{} : TrimBlanks(line.substr(space));
    static constexpr std::pair<std::string_view, CommandName> kNames[] = {
        {"START", CommandName::Start},
        {"RECTSTART", CommandName::RectStart},
        {"RESTART", CommandName::Restart},
        {"BEGIN", CommandName::Begin},
        {"TURN", CommandName::Turn},
        {"BOARD", CommandName::Board},
        {"SWAP2BOARD", CommandName::Swap2Board},
        {"TAKEBACK", CommandName::TakeBack},
        {"INFO", CommandName::Info},
        {"ABOUT", CommandName::About},
        {"END", CommandName::End},
        {"DONE", CommandName::Done},
    };
    for (const auto& [word, name] : kNames)
        if (command.word == word) command.name = name;
    return command;
}

std::string StartCommand(int size) {
    return "START " + std::to_string(size);
}

std::string TurnCommand(Point p) {
    return "TURN " + PointText(p);
}

std::string TakeBackCommand(Point p) {
    return "TAKEBACK " + PointText(p);
}

std::string InfoCommand(std::string_view key, std::string_view value) {
    return "INFO " + std::string(key) + " " + std::string(value);
}

std::string InfoCommand(std::string_view key, std::int64_t value) {
    return InfoCommand(key, std::to_string(value));
}

std::vector<std::string> BoardBlock(const std::vector<BoardStone>& stones) {
    std::vector<std::string> lines{"BOARD"};
    for (const BoardStone& stone : stones)
        lines.push_back(PointText(stone.at) + "," + std::to_string(static_cast<int>(stone.field)));
    lines.emplace_back("DONE");
    return lines;
}

std::vector<std::string> Swap2Block(const std::vector<Point>& stones) {
    std::vector<std::string> lines{"SWAP2BOARD"};
    for (const Point& stone : stones)
        lines.push_back(PointText(stone));
    lines.emplace_back("DONE");
    return lines;
}

std::optional<BoardStone> ReadBoardStone(std::string_view line) {
    const auto fields = Fields(line);
    if (fields.size() != 3) return std::nullopt;
    const auto at = PointOf(fields[0], fields[1]);
    const auto field = Number(fields[2]);
    if (!at || !field || *field < 1 || *field > 3) return std::nullopt;
    return BoardStone{*at, static_cast<Field>(*field)};
}

std::optional<Point> ReadSwap2Stone(std::string_view line) {
    const auto fields = Fields(line);
    if (fields.size() != 2 && fields.size() != 3) return std::nullopt;
    return PointOf(fields[0], fields[1]);
}

bool IsStoneLine(std::string_view line) {
    return !line.empty() && line.find_first_not_of("0123456789,-+ \t") == std::string_view::npos;
}

AnswerKind ReadAnswerKind(std::string_view line) {
    const std::string_view word = FirstWord(line);
    if (word.empty()) return AnswerKind::Blank;
    if (word == "OK") return AnswerKind::Ok;
    if (word == "ERROR") return AnswerKind::Error;
    if (word == "UNKNOWN") return AnswerKind::Unknown;
    if (word == "MESSAGE") return AnswerKind::Message;
    if (word == "DEBUG") return AnswerKind::Debug;
    if (word == "SUGGEST") return AnswerKind::Suggest;
    if (ReadPoint(line)) return AnswerKind::Move;
    if (line.find("=\"") != std::string_view::npos) return AnswerKind::About;
    return AnswerKind::Other;
}

bool IsSideTalk(AnswerKind kind) {
    return kind == AnswerKind::Message || kind == AnswerKind::Debug ||
           kind == AnswerKind::Suggest || kind == AnswerKind::Blank;
}

std::string PointsAnswer(const std::vector<Point>& stones) {
    std::string answer;
    for (const Point& p : stones) {
        if (!answer.empty()) answer += ' ';
        answer += PointText(p);
    }
    return answer;
}

std::string AboutName(std::string_view about) {
    const auto at = about.find("name=\"");
    if (at == std::string_view::npos) return "";
    const std::string_view rest = about.substr(at + 6);
    const auto end = rest.find('"');
    if (end == std::string_view::npos) return "";
    return std::string(TrimBlanks(Printable(rest.substr(0, std::min<std::size_t>(end, 40)), 40)));
}

std::string Printable(std::string_view text, std::size_t longest) {
    std::string shown;
    for (const char ch : text.substr(0, longest)) {
        const auto byte = static_cast<unsigned char>(ch);
        shown += byte >= 0x20 && byte < 0x7F ? ch : '?';
    }
    if (text.size() > longest) shown += "...";
    return shown;
}

}  // namespace stonemark::gomocup
