#include "protocol.h"

#include <algorithm>
#include <charconv>
#include <chrono>

#include "game/engine.h"
#include "game/line_shapes.h"
#include "game/rules.h"
#include "game/search.h"

namespace stonemark::brain {

namespace {

constexpr std::string_view kAbout = "name=\"Stonemark\", version=\"" STONEMARK_VERSION
                                    "\", author=\"The Stonemark developers\", "
                                    "country=\"International\"";

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

std::string Upper(std::string_view text) {
    std::string upper(text);
    for (char& ch : upper)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    return upper;
}

// Echoed input is cut short and shows only printable ASCII, so that no byte read can end the
// answer line early or reach the manager's screen as a control character.
std::string Shown(std::string_view text) {
    constexpr std::size_t kMax = 40;
    std::string shown;
    for (char ch : text.substr(0, kMax)) {
        const auto byte = static_cast<unsigned char>(ch);
        shown += byte >= 0x20 && byte < 0x7f ? ch : '?';
    }
    if (text.size() > kMax) shown += "...";
    return "'" + shown + "'";
}

// A whole number with nothing around it but blanks.
std::optional<long long> Number(std::string_view text) {
    text = Trim(text);
    long long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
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

// The point of the protocol's "x,y" (column, row), or nullopt off the board.
std::optional<Point> PointOf(std::string_view xText, std::string_view yText) {
    const auto x = Number(xText);
    const auto y = Number(yText);
    if (!x || !y || *x < 0 || *x >= BoardSize || *y < 0 || *y >= BoardSize) return std::nullopt;
    return Point{static_cast<std::int16_t>(*y), static_cast<std::int16_t>(*x)};
}

constexpr std::string_view kNotStarted = "ERROR no board yet: send START 15 first";

std::string BadPoint(std::string_view text) {
    return "ERROR " + Shown(text) + " is not a point x,y with x and y from 0 to " +
           std::to_string(BoardSize - 1);
}

// INFO's first word, in any case, begins the line: a command that never has an answer.
bool IsInfo(std::string_view line) {
    line = Trim(line);
    return Upper(line.substr(0, 4)) == "INFO" &&
           (line.size() == 4 || line[4] == ' ' || line[4] == '\t');
}

// The master's table when the manager sets no memory limit.
constexpr std::size_t kDefaultTableBytes = std::size_t{64} << 20;
// What the brain needs besides the master's table: the line tables, the solver's tables, the
// program itself.
constexpr std::int64_t kOwnBytes = std::int64_t{24} << 20;

}  // namespace

std::int64_t MoveTimeMs(std::int64_t turnMs, std::int64_t leftMs, std::int64_t matchMs,
                        int stones) {
    constexpr std::int64_t kUnlimited = 2147483647;
    std::int64_t ms = turnMs < 0 ? 1000 : turnMs;  // a second a move when nobody says
    if (ms == 0) return 0;
    // The match's time shared over the moves still likely to come.
    const std::int64_t movesToCome = std::max(12, (60 - stones / 2) / 2);
    if (leftMs >= 0 && leftMs < kUnlimited) {
        ms = std::min(ms, leftMs / movesToCome);
    } else if (matchMs > 0 && matchMs < kUnlimited) {
        ms = std::min(ms, matchMs / (movesToCome * 2));
    }
    // A margin for starting and stopping the search and for the pipes.
    ms -= std::max<std::int64_t>(ms / 8, 40);
    return std::max<std::int64_t>(ms, 0);
}

std::string PointAnswer(Point p) {
    return std::to_string(p.Y) + "," + std::to_string(p.X);
}

void LineSplitter::Feed(std::string_view bytes, std::vector<Line>& lines) {
    for (char ch : bytes) {
        if (ch == '\n' && afterCr_) {
            afterCr_ = false;
            continue;
        }
        afterCr_ = ch == '\r';
        if (ch == '\n' || ch == '\r') {
            lines.push_back(std::move(current_));
            current_ = Line{};
            any_ = false;
            continue;
        }
        any_ = true;
        if (current_.text.size() < MaxLineLength) {
            current_.text += ch;
        } else {
            current_.tooLong = true;
        }
    }
}

std::optional<Line> LineSplitter::Finish() {
    if (!any_) return std::nullopt;
    any_ = false;
    Line last = std::move(current_);
    current_ = Line{};
    return last;
}

Brain::Brain(const BrainOptions& options) : options_(options) {
    SetLevel(options_.level);
}

void Brain::SetLevel(int level) {
    level_ = level < 1 || level > MasterLevel ? MasterLevel : level;
    InitEngine(mind_, std::min(level_, MaxLevel));
}

std::size_t Brain::TableBytes() const {
    if (maxMemory_ <= 0) return kDefaultTableBytes;
    const std::int64_t room = maxMemory_ / 2 - kOwnBytes;
    return static_cast<std::size_t>(std::clamp<std::int64_t>(room, 1 << 20, kDefaultTableBytes));
}

void Brain::Clear() {
    std::fill(cells_.begin(), cells_.end(), Cell::Empty);
    placed_.clear();
}

std::optional<std::string> Brain::Handle(const Line& line) {
    if (ended_) return std::nullopt;
    // A long INFO (a manager's folder, say) is merely cut: its key stays readable.
    if (line.tooLong && !inBoard_ && IsInfo(line.text)) return Info(line.text);
    if (line.tooLong) {
        const std::string problem =
            "ERROR a line is longer than " + std::to_string(MaxLineLength) + " characters";
        if (!inBoard_) return problem;
        if (boardProblem_.empty()) boardProblem_ = problem;
        return std::nullopt;
    }
    const std::string_view text = Trim(line.text);
    if (inBoard_) return BoardLine(text);
    if (text.empty()) return std::nullopt;
    return Command(text);
}

std::optional<std::string> Brain::Command(std::string_view line) {
    const auto space = line.find_first_of(" \t");
    const std::string name = Upper(line.substr(0, space));
    const std::string_view args =
        space == std::string_view::npos ? std::string_view{} : Trim(line.substr(space + 1));

    if (name == "END") {
        ended_ = true;
        return std::nullopt;
    }
    if (name == "ABOUT") return std::string(kAbout);
    if (name == "INFO") return Info(line);
    if (name == "START") return Start(args);
    if (name == "RECTSTART") return RectStart(args);
    if (name == "DONE") return "ERROR DONE without BOARD";
    if (name == "BOARD") {
        // The position follows, one stone a line, until DONE, which has the one answer.
        Clear();
        inBoard_ = true;
        boardProblem_ = started_ ? "" : std::string(kNotStarted);
        return std::nullopt;
    }

    const bool known = name == "RESTART" || name == "BEGIN" || name == "TURN" || name == "TAKEBACK";
    if (!known) return "UNKNOWN command " + Shown(name);
    if (!started_) return std::string(kNotStarted);

    if (name == "RESTART") {
        Clear();
        return "OK";
    }
    if (name == "BEGIN") return Move();
    if (name == "TURN") return Turn(args);
    return TakeBack(args);
}

std::string Brain::Start(std::string_view args) {
    const auto size = Number(args);
    if (!size) return "ERROR START needs the board size, as in START 15, not " + Shown(args);
    if (*size != BoardSize) {
        return "ERROR stonemark-brain plays only on a board of size 15, not " +
               std::to_string(*size);
    }
    Clear();
    started_ = true;
    if (level_ == MasterLevel) LineShapes::Get();  // built now, before any clock runs
    return "OK";
}

std::string Brain::RectStart(std::string_view args) {
    const auto fields = Fields(args);
    const auto width = fields.size() == 2 ? Number(fields[0]) : std::nullopt;
    const auto height = fields.size() == 2 ? Number(fields[1]) : std::nullopt;
    if (!width || !height) {
        return "ERROR RECTSTART needs width,height, as in RECTSTART 15,15, not " + Shown(args);
    }
    if (*width != BoardSize || *height != BoardSize) {
        return "ERROR stonemark-brain plays only on a board of size 15,15";
    }
    Clear();
    started_ = true;
    return "OK";
}

// INFO never has an answer: the manager reads no line after it, so any line written here would
// be taken for the answer to its next command.  A bad value is ignored and changes nothing.
std::optional<std::string> Brain::Info(std::string_view line) {
    const std::string_view args = Trim(Trim(line).substr(4));
    const auto space = args.find_first_of(" \t");
    const std::string key = Upper(args.substr(0, space));
    const std::string_view value =
        space == std::string_view::npos ? std::string_view{} : Trim(args.substr(space + 1));
    const auto number = Number(value);
    const auto cut = [](long long v) { return std::min<long long>(v, 2147483647); };
    if (key == "RULE") {
        // 4 renju (Black's restrictions), 1 exactly five; otherwise five or more.
        if (number && *number >= 0) rule_ = (*number & 4) != 0 ? 1 : (*number & 1) != 0 ? 2 : 0;
    } else if (key == "LEVEL") {
        if (Upper(value) == "MASTER") SetLevel(MasterLevel);
        if (number && *number >= 1 && *number <= MaxLevel) SetLevel(static_cast<int>(*number));
    } else if (key == "TIMEOUT_TURN") {
        if (number && *number >= 0) timeoutTurnMs_ = static_cast<int>(cut(*number));
    } else if (key == "TIMEOUT_MATCH") {
        if (number && *number >= 0) timeoutMatchMs_ = cut(*number);
    } else if (key == "TIME_LEFT") {
        // Negative once the time is over: the brain then plays as fast as it can.
        if (number) timeLeftMs_ = std::max<long long>(cut(*number), 0);
    } else if (key == "MAX_MEMORY") {
        if (number && *number >= 0) maxMemory_ = *number;
    }
    return std::nullopt;  // the other keys do not change how this brain plays
}

std::string Brain::Turn(std::string_view args) {
    const auto fields = Fields(args);
    const auto p = fields.size() == 2 ? PointOf(fields[0], fields[1]) : std::nullopt;
    if (!p) return BadPoint(args);
    if (At(*p) != Cell::Empty) return "ERROR " + PointAnswer(*p) + " is already taken";
    At(*p) = Cell::Opponent;
    placed_.push_back({*p, Cell::Opponent});
    return Move();
}

std::string Brain::TakeBack(std::string_view args) {
    const auto fields = Fields(args);
    const auto p = fields.size() == 2 ? PointOf(fields[0], fields[1]) : std::nullopt;
    if (!p) return BadPoint(args);
    if (At(*p) == Cell::Empty) return "ERROR there is no stone on " + PointAnswer(*p);
    At(*p) = Cell::Empty;
    std::erase_if(placed_, [&](const Placed& s) { return s.at == *p; });
    return "OK";
}

std::optional<std::string> Brain::BoardLine(std::string_view line) {
    if (line.empty()) return std::nullopt;
    const std::string name = Upper(line);
    if (name == "END") {
        ended_ = true;
        return std::nullopt;
    }
    if (name == "DONE") {
        inBoard_ = false;
        return Done();
    }
    if (!boardProblem_.empty()) return std::nullopt;  // only the first bad line is reported
    const auto fields = Fields(line);
    const auto p = fields.size() == 3 ? PointOf(fields[0], fields[1]) : std::nullopt;
    const auto field = fields.size() == 3 ? Number(fields[2]) : std::nullopt;
    if (!p || !field || *field < 1 || *field > 3) {
        boardProblem_ = "ERROR BOARD line " + Shown(line) +
                        " is not x,y,field with x and y from 0 to 14 and field 1, 2 or 3";
    } else if (At(*p) != Cell::Empty) {
        boardProblem_ = "ERROR BOARD gives " + PointAnswer(*p) + " twice";
    } else {
        // Field 3 is a stone of a continuous game's earlier winning line: the point is taken,
        // but the stone belongs to neither player, so it is kept off the engine's board.
        const Cell cell = *field == 1 ? Cell::Own : *field == 2 ? Cell::Opponent : Cell::Blocked;
        At(*p) = cell;
        if (cell != Cell::Blocked) placed_.push_back({*p, cell});
    }
    return std::nullopt;
}

std::string Brain::Done() {
    if (!boardProblem_.empty()) {
        Clear();
        return boardProblem_;
    }
    return Move();
}

Point Brain::MasterMove(Stone side) {
    if (!master_ || masterBytes_ != TableBytes()) {
        masterBytes_ = TableBytes();
        master_ = std::make_shared<MasterPlayer>(masterBytes_);
    }
    master_->SetSeed(options_.seed.value_or(0));
    ThreatBoard board(BoardSize, rule_ == 1 ? FiveRule::Renju
                                 : rule_ == 2 ? FiveRule::Exact
                                              : FiveRule::Free);
    for (const Placed& stone : placed_)
        board.Put(board.IndexOf(stone.at.X, stone.at.Y), stone.owner == Cell::Own ? side : -side);
    // A stone of an earlier game's five belongs to neither side; the master takes it for the
    // opponent's, which blocks its own lines and at worst makes it more careful.
    for (std::int16_t x = 0; x < BoardSize; ++x) {
        for (std::int16_t y = 0; y < BoardSize; ++y) {
            if (At({x, y}) == Cell::Blocked) board.Put(board.IndexOf(x, y), Opposite(side));
        }
    }
    board.SetToMove(side);

    MasterBudget budget;
    const auto now = [this] {
        if (options_.clockMs) return options_.clockMs();
        return static_cast<std::int64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                              std::chrono::steady_clock::now().time_since_epoch())
                                              .count());
    };
    const std::int64_t start = now();
    const std::int64_t ms = MoveTimeMs(timeoutTurnMs_, timeLeftMs_, timeoutMatchMs_,
                                       static_cast<int>(placed_.size()));
    const StopCheck stop = [&] { return now() - start >= ms; };
    // A further depth takes longer than all before it: none is begun past half the time.
    const StopCheck enough = [&] { return now() - start >= ms / 2; };
    if (options_.nodes != 0) {
        budget.nodes = options_.nodes;
    } else if (ms == 0) {
        budget.maxDepth = 1;
    } else {
        budget.stop = &stop;
        budget.enough = &enough;
    }
    return master_->Think(board, budget).move;
}

bool Brain::Acceptable(Point p, Stone own) {
    if (At(p) != Cell::Empty) return false;
    if (own != Black || mind_.Settings.Rule == 0) return true;
    Stone& cell = mind_.Board[p.X][p.Y];
    cell = Black;
    const bool forbidden = IsForbidden(mind_, p.X, p.Y);
    cell = Empty;
    return !forbidden;
}

std::string Brain::Move() {
    int own = 0, opponent = 0;
    for (const Placed& s : placed_)
        (s.owner == Cell::Own ? own : opponent) += 1;
    // Black moves first: the brain is White when the opponent is a stone ahead.
    const Stone side = opponent > own ? White : Black;

    GameState& s = mind_;
    for (auto& row : s.Board)
        row.fill(Empty);
    ResetMoves(s);
    s.MoveTop = -1;
    for (const Placed& stone : placed_) {
        const Stone stoneSide = stone.owner == Cell::Own ? side : static_cast<Stone>(-side);
        s.Board[stone.at.X][stone.at.Y] = stoneSide;
        PushMove(s, stone.at.X, stone.at.Y, stoneSide);
    }
    s.Settings.Rule = rule_;
    s.SideToMove = side;
    s.PcSide = side;

    // On an empty board every point scores 0; the computer opens at the centre, as it does in
    // the window.
    const Point centre{BoardSize / 2, BoardSize / 2};
    if (placed_.empty() && At(centre) == Cell::Empty) {
        At(centre) = Cell::Own;
        placed_.push_back({centre, Cell::Own});
        return PointAnswer(centre);
    }

    std::optional<SeededRandom> seeded;
    if (options_.seed) seeded.emplace(*options_.seed);
    Random& rng = seeded ? static_cast<Random&>(*seeded) : random_;

    // The pattern levels know only five or more; exactly five is the master's.
    if (s.Settings.Rule == 2) s.Settings.Rule = 0;
    Point chosen = level_ == MasterLevel ? MasterMove(side) : SearchMove(s, rng).Chosen;
    if (!Acceptable(chosen, side)) {
        // The search found nothing it may play; any allowed point will do, and when even
        // that fails, any empty one.
        std::vector<Point> allowed, empty;
        for (std::int16_t x = 0; x < BoardSize; ++x) {
            for (std::int16_t y = 0; y < BoardSize; ++y) {
                const Point p{x, y};
                if (At(p) != Cell::Empty) continue;
                empty.push_back(p);
                if (Acceptable(p, side)) allowed.push_back(p);
            }
        }
        if (empty.empty()) return "ERROR the board is full";
        const auto& from = allowed.empty() ? empty : allowed;
        chosen = from[static_cast<std::size_t>(rng.Below(static_cast<int>(from.size())))];
    }
    At(chosen) = Cell::Own;
    placed_.push_back({chosen, Cell::Own});
    return PointAnswer(chosen);
}

}  // namespace stonemark::brain
