#include "protocol.h"

#include <algorithm>
#include <charconv>
#include <chrono>

#include "game/levels/engine.h"
#include "game/levels/search.h"
#include "game/master/line_shapes.h"
#include "game/players/opening_player.h"
#include "game/rules/renju.h"
#include "game/rules/rules.h"
#include "gomocup/protocol.h"

namespace stonemark::brain {

namespace {

constexpr std::string_view kAbout = "name=\"Stonemark\", version=\"" STONEMARK_VERSION
                                    "\", author=\"The Stonemark developers\", "
                                    "country=\"International\", www=\"" STONEMARK_WEB_SITE "\"";

using gomocup::TrimBlanks;
using gomocup::UpperCase;

// Echoed input is cut short and shows only printable ASCII, so that no byte read can end the
// answer line early or reach the manager's screen as a control character.
std::string Shown(std::string_view text) {
    std::string shown = "'";
    shown += gomocup::Printable(text, 40);
    shown += '\'';
    return shown;
}

// A whole number with nothing around it but blanks.
std::optional<long long> Number(std::string_view text) {
    text = TrimBlanks(text);
    long long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

constexpr std::string_view kNotStarted = "ERROR no board: send START with a size from 5 to 20";

// How many nodes the master looks at to judge a swap2 position, and each position it compares,
// when the command line names no budget.
constexpr std::uint64_t kJudgeNodes = 20000;
constexpr std::uint64_t kOpeningNodes = 1500;
// The table of the master that judges the swap2 opening's first stones (it searches little).
constexpr std::size_t kOpenerBytes = std::size_t{1} << 20;

// The master's table when the manager sets no memory limit.
constexpr std::size_t kDefaultTableBytes = std::size_t{64} << 20;
// What the brain needs besides the master's table: the line tables, the solver's tables, the
// program itself.
constexpr std::int64_t kOwnBytes = std::int64_t{24} << 20;

}  // namespace

MoveTime MoveTimeFor(std::int64_t turnMs, std::int64_t leftMs, std::int64_t matchMs, int stones) {
    constexpr std::int64_t kUnlimited = 2147483647;
    MoveTime time;
    time.ms = turnMs < 0 ? 1000 : turnMs;  // a second a move when nobody says
    if (time.ms == 0) return time;
    // The match's time shared over the moves still likely to come.
    const std::int64_t movesToCome = std::max(12, (60 - stones / 2) / 2);
    std::int64_t share = time.ms;
    if (leftMs >= 0 && leftMs < kUnlimited) {
        share = leftMs / movesToCome;
    } else if (matchMs > 0 && matchMs < kUnlimited) {
        share = matchMs / (movesToCome * 2);
    }
    if (share < time.ms) {
        time.ms = share;
        time.fromMatch = true;
    }
    // A margin for starting and stopping the search and for the pipes.
    time.ms -= std::max<std::int64_t>(time.ms / 8, 40);
    time.ms = std::max<std::int64_t>(time.ms, 0);
    return time;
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

// The point of the protocol's "x,y" (column, row), or nullopt off the board.
std::optional<Point> Brain::PointOf(std::string_view text) const {
    return OnBoard(gomocup::ReadPoint(text));
}

std::optional<Point> Brain::OnBoard(std::optional<Point> p) const {
    if (!p || p->X < 0 || p->X >= size_ || p->Y < 0 || p->Y >= size_) return std::nullopt;
    return p;
}

std::string Brain::BadPoint(std::string_view text) const {
    return "ERROR " + Shown(text) + " is not a point x,y with x and y from 0 to " +
           std::to_string(size_ - 1);
}

std::string Brain::CannotPlay() const {
    if (rule_ != RenjuRule || size_ == RenjuBoardSize) return {};
    return "ERROR the renju rule (INFO rule 4) is played on a 15 x 15 board only, not on " +
           std::to_string(size_) + " x " + std::to_string(size_);
}

std::optional<std::string> Brain::Handle(const gomocup::Line& line) {
    if (ended_) return std::nullopt;
    const bool inBlock = inBoard_ || inSwap2_;
    // A long INFO (a manager's folder, say) is merely cut: its key stays readable.
    if (line.tooLong && !inBlock) {
        if (const auto command = gomocup::ReadCommand(line.text);
            command.name == gomocup::CommandName::Info)
            return Info(command.args);
    }
    if (line.tooLong) {
        const std::string problem =
            "ERROR a line is longer than " + std::to_string(gomocup::MaxLineLength) + " characters";
        if (!inBlock) return problem;
        if (boardProblem_.empty()) boardProblem_ = problem;
        return std::nullopt;
    }
    const std::string_view text = TrimBlanks(line.text);
    if (inBlock) return BlockLine(text);
    if (text.empty()) return std::nullopt;
    if (skippingBlock_) {
        // The rest of a block whose command was answered UNKNOWN.
        if (gomocup::IsStoneLine(text)) return std::nullopt;
        skippingBlock_ = false;
        if (UpperCase(text) == "DONE") return std::nullopt;
    }
    return Command(text);
}

std::optional<std::string> Brain::Command(std::string_view line) {
    using gomocup::CommandName;
    const gomocup::Command command = gomocup::ReadCommand(line);
    const std::string_view args = command.args;
    switch (command.name) {
        case CommandName::End:
            ended_ = true;
            return std::nullopt;
        case CommandName::About:
            return std::string(kAbout) + ", level=\"" +
                   (level_ == MasterLevel ? std::string("master") : std::to_string(level_)) + "\"";
        case CommandName::Info:
            return Info(args);
        case CommandName::Start:
            return Start(args);
        case CommandName::RectStart:
            return RectStart(args);
        case CommandName::Done:
            return "ERROR DONE without BOARD";
        case CommandName::Board:
            // The position follows, one stone a line, until DONE, which has the one answer.
            Clear();
            inBoard_ = true;
            boardProblem_ = size_ != 0 ? "" : std::string(kNotStarted);
            return std::nullopt;
        case CommandName::Swap2Board:
            // The stones so far, one a line, until DONE, which has the one answer.
            inSwap2_ = true;
            swap2Stones_.clear();
            boardProblem_ = size_ != 0 ? "" : std::string(kNotStarted);
            return std::nullopt;
        case CommandName::Unknown:
            skippingBlock_ = true;
            return "UNKNOWN command " + Shown(command.word);
        case CommandName::Restart:
        case CommandName::Begin:
        case CommandName::Turn:
        case CommandName::TakeBack:
            break;
    }
    if (size_ == 0) return std::string(kNotStarted);
    switch (command.name) {
        case CommandName::Restart:
            Clear();
            return "OK";
        case CommandName::Begin:
            if (const std::string why = CannotPlay(); !why.empty()) return why;
            return Move();
        case CommandName::Turn:
            return Turn(args);
        default:
            return TakeBack(args);
    }
}

// Every START or RECTSTART: a good one makes a new empty board, any other leaves none.
std::string Brain::NewBoard(long long size) {
    size_ = 0;
    cells_.clear();
    placed_.clear();
    if (!options_.setupProblem.empty()) return "ERROR " + options_.setupProblem;
    if (size < MinBoardSize || size > LargestBoard) {
        return "ERROR stonemark-brain plays on boards of size 5 to 20, not " + std::to_string(size);
    }
    size_ = static_cast<int>(size);
    cells_.assign(static_cast<std::size_t>(size_ * size_), Cell::Empty);
    PrepareMaster();
    return "OK";
}

std::string Brain::Start(std::string_view args) {
    const auto size = Number(args);
    if (!size) {
        NewBoard(0);
        return "ERROR START needs the board size, as in START 20, not " + Shown(args);
    }
    return NewBoard(*size);
}

std::string Brain::RectStart(std::string_view args) {
    const auto comma = args.find(',');
    const auto width =
        comma != std::string_view::npos ? Number(args.substr(0, comma)) : std::nullopt;
    const auto height =
        comma != std::string_view::npos ? Number(args.substr(comma + 1)) : std::nullopt;
    if (!width || !height) {
        NewBoard(0);
        return "ERROR RECTSTART needs width,height, as in RECTSTART 20,20, not " + Shown(args);
    }
    if (*width != *height) {
        NewBoard(0);
        return "ERROR stonemark-brain plays on square boards only, not " + std::to_string(*width) +
               "," + std::to_string(*height);
    }
    return NewBoard(*width);
}

// INFO never has an answer: the manager reads no line after it, so any line written here would
// be taken for the answer to its next command.  A bad value is ignored and changes nothing.
std::optional<std::string> Brain::Info(std::string_view args) {
    const auto space = args.find_first_of(" \t");
    const std::string key = UpperCase(args.substr(0, space));
    const std::string_view value =
        space == std::string_view::npos ? std::string_view{} : TrimBlanks(args.substr(space + 1));
    const auto number = Number(value);
    const auto cut = [](long long v) { return std::min<long long>(v, 2147483647); };
    if (key == "RULE") {
        // 4 renju (the international rule's restrictions on Black), 1 exactly five; otherwise
        // five or more.
        if (number && *number >= 0)
            rule_ = (*number & 4) != 0 ? RenjuRule : (*number & 1) != 0 ? 2 : 0;
    } else if (key == "LEVEL") {
        if (UpperCase(value) == "MASTER") SetLevel(MasterLevel);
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
    // The master's table follows the memory and the level at once, outside any move's time.
    if (key == "MAX_MEMORY" || key == "LEVEL") PrepareMaster();
    return std::nullopt;  // the other keys do not change how this brain plays
}

std::string Brain::Turn(std::string_view args) {
    const auto p = PointOf(args);
    if (!p) return BadPoint(args);
    if (At(*p) != Cell::Empty) return "ERROR " + gomocup::PointText(*p) + " is already taken";
    if (const std::string why = CannotPlay(); !why.empty()) return why;
    At(*p) = Cell::Opponent;
    placed_.push_back({*p, Cell::Opponent});
    return Move();
}

std::string Brain::TakeBack(std::string_view args) {
    const auto p = PointOf(args);
    if (!p) return BadPoint(args);
    if (At(*p) == Cell::Empty) return "ERROR there is no stone on " + gomocup::PointText(*p);
    At(*p) = Cell::Empty;
    std::erase_if(placed_, [&](const Placed& s) { return s.at == *p; });
    return "OK";
}

// A line of a BOARD or SWAP2BOARD block: a stone, END, or DONE, which has the block's one
// answer.
std::optional<std::string> Brain::BlockLine(std::string_view line) {
    if (line.empty()) return std::nullopt;
    const std::string name = UpperCase(line);
    if (name == "END") {
        ended_ = true;
        return std::nullopt;
    }
    if (name == "DONE") {
        const bool board = inBoard_;
        inBoard_ = inSwap2_ = false;
        return board ? Done() : Swap2();
    }
    if (!boardProblem_.empty()) return std::nullopt;  // only the first bad line is reported
    if (inBoard_) {
        BoardLine(line);
    } else {
        Swap2Line(line);
    }
    return std::nullopt;
}

void Brain::BoardLine(std::string_view line) {
    const auto stone = gomocup::ReadBoardStone(line);
    if (!stone || !OnBoard(stone->at)) {
        boardProblem_ = "ERROR BOARD line " + Shown(line) +
                        " is not x,y,field with x and y from 0 to " + std::to_string(size_ - 1) +
                        " and field 1, 2 or 3";
    } else if (At(stone->at) != Cell::Empty) {
        boardProblem_ = "ERROR BOARD gives " + gomocup::PointText(stone->at) + " twice";
    } else {
        // A blocked stone is of a continuous game's earlier winning line: the point is taken,
        // but the stone belongs to neither player, so it is kept off the engine's board.
        const Cell cell = stone->field == gomocup::Field::Own        ? Cell::Own
                          : stone->field == gomocup::Field::Opponent ? Cell::Opponent
                                                                     : Cell::Blocked;
        At(stone->at) = cell;
        if (cell != Cell::Blocked) placed_.push_back({stone->at, cell});
    }
}

std::string Brain::Done() {
    if (!boardProblem_.empty()) {
        Clear();
        return boardProblem_;
    }
    if (const std::string why = CannotPlay(); !why.empty()) return why;
    return Move();
}

void Brain::Swap2Line(std::string_view line) {
    // "x,y,y", in the order the stones were placed, Black first; a third field is not needed.
    const auto p = OnBoard(gomocup::ReadSwap2Stone(line));
    if (!p) {
        boardProblem_ = "ERROR SWAP2BOARD line " + Shown(line) +
                        " is not x,y with x and y from 0 to " + std::to_string(size_ - 1);
    } else if (std::find(swap2Stones_.begin(), swap2Stones_.end(), *p) != swap2Stones_.end()) {
        boardProblem_ = "ERROR SWAP2BOARD gives " + gomocup::PointText(*p) + " twice";
    } else {
        swap2Stones_.push_back(*p);
    }
}

MasterPlayer& Brain::Master() {
    if (!master_ || masterBytes_ != TableBytes()) {
        masterBytes_ = TableBytes();
        master_.reset();  // the old table goes before the new one is made
        master_ = std::make_shared<MasterPlayer>(masterBytes_);
    }
    return *master_;
}

void Brain::PrepareMaster() {
    if (size_ == 0 || level_ != MasterLevel) return;
    LineShapes::Get();
    Master();
}

// The swap2 opening.  The first player places three stones (Black, White, Black); the second
// takes Black ("SWAP"), or plays White's fourth stone, or places a fourth and a fifth and hands
// the choice of colour back; the first then takes Black ("SWAP") or plays White's sixth stone.
// The brain chooses as the master does in every swap2 game (JudgeSwap2,
// game/players/opening_player.h), with its own master, seed and nodes.
std::string Brain::Swap2() {
    if (!boardProblem_.empty()) {
        Clear();
        return boardProblem_;
    }
    if (const std::string why = CannotPlay(); !why.empty()) return why;
    const std::size_t count = swap2Stones_.size();
    if (count != 0 && count != 3 && count != 5) {
        return "ERROR SWAP2BOARD holds 0, 3 or 5 stones, not " + std::to_string(count);
    }
    if (size_ < 7) return "ERROR swap2 needs a board of at least 7 x 7";
    // The stones on the brain's board, as they will stand for the colour it plays.
    const auto lay = [&](const std::vector<Point>& stones, Stone own) {
        Clear();
        for (std::size_t i = 0; i < stones.size(); ++i) {
            const Stone colour = i % 2 == 0 ? Black : White;
            const Cell cell = colour == own ? Cell::Own : Cell::Opponent;
            At(stones[i]) = cell;
            placed_.push_back({stones[i], cell});
        }
    };
    const OpeningJudge judge = [this](const std::vector<Point>& stones, int parts, int maxDepth) {
        MasterPlayer& master = Master();
        master.SetSeed(options_.seed.value_or(0));
        MasterBudget budget;
        if (parts == 0) {
            budget.nodes = 0;  // the depth alone
        } else if (parts > 1) {
            budget.nodes = options_.nodes != 0 ? std::max<std::uint64_t>(options_.nodes / 8, 200)
                                               : kOpeningNodes;
        } else {
            budget.nodes = options_.nodes != 0 ? options_.nodes : kJudgeNodes;
        }
        budget.maxDepth = maxDepth;
        ThreatBoard board = OpeningBoard(stones, size_, rule_);
        return master.Think(board, budget);
    };
    // The three stones are drawn among those the master judges near to even: with a seed the
    // same every time, as every answer is.
    if (!opener_)
        opener_ = std::make_shared<ComputerPlayer>(MasterLevel, MoveBudget{}, kOpenerBytes);
    const SettledJudge settled = SettledJudgeWith(*opener_, size_, rule_);
    std::optional<SeededRandom> seeded;
    if (options_.seed) seeded.emplace(*options_.seed);
    Random& rng = seeded ? static_cast<Random&>(*seeded) : random_;
    const Swap2Decision decision = JudgeSwap2(swap2Stones_, size_, judge, settled, rng);
    switch (decision.kind) {
        case Swap2Decision::Kind::Stones:
            lay(decision.points, Black);  // the brain is Black unless the opponent takes Black
            return gomocup::PointsAnswer(decision.points);
        case Swap2Decision::Kind::TakeBlack:
            lay(swap2Stones_, Black);
            return std::string(gomocup::SwapAnswer);
        case Swap2Decision::Kind::StayWhite:
            lay(swap2Stones_, White);
            if (decision.points.empty()) return std::string(gomocup::SwapAnswer);
            At(decision.points[0]) = Cell::Own;
            placed_.push_back({decision.points[0], Cell::Own});
            return gomocup::PointText(decision.points[0]);
        case Swap2Decision::Kind::PlaceTwo: {
            std::vector<Point> five = swap2Stones_;
            five.insert(five.end(), decision.points.begin(), decision.points.end());
            lay(five, Black);  // the brain is Black unless the opponent takes Black
            return gomocup::PointsAnswer(decision.points);
        }
    }
    return std::string(gomocup::SwapAnswer);
}

ThreatBoard Brain::BoardOf(Stone side) {
    ThreatBoard board(size_, rule_ == RenjuRule ? FiveRule::International
                             : rule_ == 2       ? FiveRule::Exact
                                                : FiveRule::Free);
    for (const Placed& stone : placed_)
        board.Put(board.IndexOf(stone.at.X, stone.at.Y), stone.owner == Cell::Own ? side : -side);
    // A stone of an earlier game's five belongs to neither side; the master takes it for the
    // opponent's, which blocks its own lines and at worst makes it more careful.
    for (std::int16_t x = 0; x < size_; ++x) {
        for (std::int16_t y = 0; y < size_; ++y) {
            if (At({x, y}) == Cell::Blocked) board.Put(board.IndexOf(x, y), Opposite(side));
        }
    }
    board.SetToMove(side);
    return board;
}

Point Brain::MasterMove(Stone side) {
    const auto now = [this] {
        if (options_.clockMs) return options_.clockMs();
        return static_cast<std::int64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                             std::chrono::steady_clock::now().time_since_epoch())
                                             .count());
    };
    // The move's time runs from here: whatever is still to be made counts in it.
    const std::int64_t start = now();
    MasterPlayer& master = Master();
    master.SetSeed(options_.seed.value_or(0));
    ThreatBoard board = BoardOf(side);

    MasterBudget budget;
    const MoveTime time =
        MoveTimeFor(timeoutTurnMs_, timeLeftMs_, timeoutMatchMs_, static_cast<int>(placed_.size()));
    const std::int64_t ms = time.ms;
    const StopCheck stop = [&] { return now() - start >= ms; };
    // On the match's clock a further depth, which takes longer than all before it, is begun
    // only in about the first half of the time, less when the choice is settled, more when it
    // is not; a turn's time that would be lost is spent whole.
    const std::function<double()> spent = [&] {
        return static_cast<double>(now() - start) / static_cast<double>(ms);
    };
    if (options_.nodes != 0) {
        budget.nodes = options_.nodes;
    } else if (ms == 0) {
        budget.maxDepth = 1;
    } else {
        budget.stop = &stop;
        budget.spent = &spent;
        budget.spendAll = !time.fromMatch;
    }
    return master.Think(board, budget).move;
}

bool Brain::Acceptable(Point p, Stone own) {
    if (At(p) != Cell::Empty) return false;
    if (own != Black || !HasForbiddenPoints(mind_.Settings.Rule)) return true;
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
    s.Settings.BoardSize = static_cast<std::int16_t>(size_);
    s.SideToMove = side;
    s.PcSide = side;

    // On an empty board the computer opens at the centre, as it does in the window (unless a
    // manager blocked that point).
    if (const auto centre = EmptyBoardOpening(s); centre && At(*centre) == Cell::Empty) {
        At(*centre) = Cell::Own;
        placed_.push_back({*centre, Cell::Own});
        return gomocup::PointText(*centre);
    }

    std::optional<SeededRandom> seeded;
    if (options_.seed) seeded.emplace(*options_.seed);
    Random& rng = seeded ? static_cast<Random&>(*seeded) : random_;

    Point chosen = level_ == MasterLevel ? MasterMove(side) : SearchMove(s, rng).Chosen;
    if (!Acceptable(chosen, side)) {
        // The search found nothing it may play; any allowed point will do, and when even
        // that fails, any empty one.
        std::vector<Point> allowed, empty;
        for (std::int16_t x = 0; x < size_; ++x) {
            for (std::int16_t y = 0; y < size_; ++y) {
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
    return gomocup::PointText(chosen);
}

}  // namespace stonemark::brain
