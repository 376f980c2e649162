#include "engine_host.h"

#include <charconv>

#include "files/text.h"
#include "game/rules/renju.h"
#include "game/rules/rules.h"

namespace stonemark {

namespace {

// A piece of an engine's output for a message: printable, cut short.
std::string Shown(std::string_view text) {
    constexpr std::size_t kLongest = 60;
    std::string shown;
    for (const char ch : text.substr(0, kLongest)) {
        const auto byte = static_cast<unsigned char>(ch);
        shown += byte >= 0x20 && byte < 0x7F ? ch : '?';
    }
    if (text.size() > kLongest) shown += "...";
    return shown;
}

// The first word of a line, which says what kind of line it is.
std::string_view FirstWord(std::string_view line) {
    line = TrimBlanks(line);
    return line.substr(0, line.find_first_of(" \t"));
}

// Lines an engine may send at any time, which are kept for the log and never taken as an
// answer.
bool IsInformational(std::string_view line) {
    const std::string_view word = FirstWord(line);
    return word == "MESSAGE" || word == "DEBUG" || word == "SUGGEST" || TrimBlanks(line).empty();
}

std::string ProgramName(const std::string& program) {
    const auto slash = program.find_last_of('/');
    return slash == std::string::npos ? program : program.substr(slash + 1);
}

}  // namespace

std::string EnginePointText(Point p) {
    return std::to_string(p.Y) + "," + std::to_string(p.X);
}

std::optional<Point> ParseEnginePoint(std::string_view text) {
    const auto comma = text.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    const auto number = [](std::string_view part) -> std::optional<int> {
        part = TrimBlanks(part);
        int value = 0;
        if (part.empty() || part.size() > 4) return std::nullopt;
        const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
        if (ec != std::errc{} || end != part.data() + part.size()) return std::nullopt;
        return value;
    };
    const auto x = number(text.substr(0, comma));
    const auto y = number(text.substr(comma + 1));
    if (!x || !y) return std::nullopt;
    return Point{static_cast<std::int16_t>(*y), static_cast<std::int16_t>(*x)};
}

std::string AboutName(std::string_view about) {
    const auto at = about.find("name=\"");
    if (at == std::string_view::npos) return "";
    const std::string_view rest = about.substr(at + 6);
    const auto end = rest.find('"');
    if (end == std::string_view::npos) return "";
    std::string name = Shown(rest.substr(0, std::min<std::size_t>(end, 40)));
    return std::string(TrimBlanks(name));
}

EngineHost::EngineHost(EnginePort& port, EngineSettings settings)
    : port_(port), settings_(std::move(settings)), name_(ProgramName(settings_.command.program)) {}

EngineHost::~EngineHost() {
    Stop();
}

void EngineHost::Note(std::string line) {
    if (line.size() > MaxEngineLineLength) line.resize(MaxEngineLineLength);
    log_.push_back(std::move(line));
    while (log_.size() > EngineLogLines)
        log_.pop_front();
}

bool EngineHost::Send(const std::string& line) {
    return port_.Send(line);
}

std::optional<std::string> EngineHost::Answer(std::int64_t deadline,
                                              const std::function<bool()>& wanted, std::string& why,
                                              bool& calledOff) {
    calledOff = false;
    for (;;) {
        const EngineRead read = port_.ReadLine(deadline, wanted);
        switch (read.status) {
            case EngineRead::Status::Line:
                if (read.tooLong) {
                    Note("(a line too long, cut) " + read.line);
                    why = "sent a line longer than " + std::to_string(MaxEngineLineLength) +
                          " characters";
                    return std::nullopt;
                }
                if (IsInformational(read.line)) {
                    Note(read.line);
                    continue;
                }
                return read.line;
            case EngineRead::Status::TimedOut:
                why = "did not answer in its time";
                return std::nullopt;
            case EngineRead::Status::Ended:
                why = "stopped running";
                return std::nullopt;
            case EngineRead::Status::CalledOff:
                calledOff = true;
                why = "was called off";
                return std::nullopt;
        }
    }
}

bool EngineHost::Launch(const std::function<bool()>& wanted) {
    Stop();
    known_.clear();
    takesBack_ = true;
    std::string why;
    if (!port_.Start(settings_.command, why)) {
        problem_ =
            "The engine " + Shown(settings_.command.program) + " could not be started: " + why;
        return false;
    }
    const auto refuse = [&](const std::string& what) {
        problem_ = "The engine " + name_ + " " + what + ".";
        Note("(" + problem_ + ")");
        port_.Stop();
        return false;
    };
    if (!Send("START " + std::to_string(boardSize_))) return refuse("stopped running");
    bool calledOff = false;
    const auto ok = Answer(port_.NowMs() + settings_.startMs, wanted, why, calledOff);
    if (!ok) return refuse(why);
    if (TrimBlanks(*ok) != "OK") {
        return refuse("refused the " + std::to_string(boardSize_) + "x" +
                      std::to_string(boardSize_) + " board (" + Shown(*ok) + ")");
    }
    const std::int64_t matchMs = settings_.matchMs;
    const bool infoSent =
        Send("INFO timeout_turn " + std::to_string(settings_.turnMs)) &&
        Send("INFO timeout_match " + std::to_string(matchMs)) &&
        Send("INFO time_left " + std::to_string(matchMs > 0 ? matchMs : 2147483647)) &&
        Send("INFO max_memory " + std::to_string(settings_.maxMemory)) &&
        Send("INFO game_type " + std::to_string(settings_.gameType)) &&
        Send(std::string("INFO rule ") + (HasForbiddenPoints(rule_) ? "4" : "0")) && Send("ABOUT");
    if (!infoSent) return refuse("stopped running");
    const auto about = Answer(port_.NowMs() + settings_.startMs, wanted, why, calledOff);
    if (!about) return refuse(why);
    const std::string name = AboutName(*about);
    if (!name.empty()) name_ = name;
    return true;
}

bool EngineHost::NewGame(int boardSize, std::int16_t rule, const std::function<bool()>& wanted) {
    problem_.clear();
    if (port_.Running() && boardSize == boardSize_ && rule == rule_) {
        if (Send("RESTART")) {
            std::string why;
            bool calledOff = false;
            const auto ok = Answer(port_.NowMs() + settings_.startMs, wanted, why, calledOff);
            if (ok && TrimBlanks(*ok) == "OK") {
                known_.clear();
                takesBack_ = true;
                return true;
            }
            if (ok) Note(*ok);
            Note("(no RESTART: started afresh)");
        }
    }
    boardSize_ = boardSize;
    rule_ = rule;
    return Launch(wanted);
}

void EngineHost::Stop() {
    if (port_.Running()) {
        Send("END");
        port_.Stop();
    }
    known_.clear();
}

EngineAnswer EngineHost::Fault(std::string what, std::int64_t ms) {
    EngineAnswer answer;
    answer.kind = EngineAnswer::Kind::Fault;
    answer.fault = name_ + " " + what + ".";
    answer.ms = ms;
    problem_ = answer.fault;
    Note("(" + answer.fault + ")");
    port_.Stop();
    known_.clear();
    return answer;
}

// The commands that bring the engine from what it knows to `s`, with the engine playing `side`:
// TAKEBACK for stones it knows that are gone, then BEGIN, TURN or a whole BOARD.
std::vector<std::string> EngineHost::Catchup(const GameState& s, Stone side) {
    std::vector<Known> now;
    for (int i = 0; i <= s.MoveTop; ++i) {
        if (s.Moves[i].Side == Empty) continue;
        now.push_back({{s.Moves[i].X, s.Moves[i].Y}, s.Moves[i].Side == side});
    }
    std::size_t same = 0;
    while (same < known_.size() && same < now.size() && known_[same].at == now[same].at &&
           known_[same].own == now[same].own) {
        ++same;
    }
    std::vector<std::string> commands;
    bool whole = !takesBack_ && same < known_.size();
    if (!whole) {
        for (std::size_t i = known_.size(); i > same; --i) {
            commands.push_back("TAKEBACK " + EnginePointText(known_[i - 1].at));
        }
        if (now.size() == same && same == 0) {
            commands.push_back("BEGIN");
        } else if (now.size() == same + 1 && !now.back().own) {
            commands.push_back("TURN " + EnginePointText(now.back().at));
        } else {
            whole = true;
        }
    }
    if (whole) {
        commands.clear();
        commands.push_back("BOARD");
        for (const Known& k : now) {
            commands.push_back(EnginePointText(k.at) + (k.own ? ",1" : ",2"));
        }
        commands.push_back("DONE");
    }
    known_ = now;
    return commands;
}

EngineAnswer EngineHost::Move(const GameState& s, Stone side, const std::function<bool()>& wanted) {
    if (!port_.Running()) return Fault("is not running", 0);
    std::vector<std::string> commands = Catchup(s, side);
    const std::int64_t started = port_.NowMs();
    // A TAKEBACK is answered OK; one the engine does not take means the whole board instead.
    while (!commands.empty() && commands.front().starts_with("TAKEBACK ")) {
        if (!Send(commands.front())) return Fault("stopped running", 0);
        std::string why;
        bool calledOff = false;
        const auto ok = Answer(port_.NowMs() + settings_.startMs, wanted, why, calledOff);
        if (calledOff) {
            port_.Stop();
            known_.clear();
            return {EngineAnswer::Kind::CalledOff, {}, "", 0};
        }
        if (!ok) return Fault(why, port_.NowMs() - started);
        commands.erase(commands.begin());
        if (TrimBlanks(*ok) != "OK") {
            Note("(TAKEBACK answered " + Shown(*ok) + ": the whole board instead)");
            takesBack_ = false;
            known_.clear();
            commands = Catchup(s, side);
            std::erase_if(commands, [](const std::string& c) { return c.starts_with("TAKEBACK"); });
            break;
        }
    }
    for (const std::string& command : commands) {
        if (!Send(command)) return Fault("stopped running", port_.NowMs() - started);
    }
    return ReadMove(s, side, port_.NowMs(), wanted);
}

EngineAnswer EngineHost::ReadMove(const GameState& s, Stone side, std::int64_t started,
                                  const std::function<bool()>& wanted) {
    std::string why;
    bool calledOff = false;
    const auto line =
        Answer(started + settings_.turnMs + settings_.graceMs, wanted, why, calledOff);
    const std::int64_t ms = port_.NowMs() - started;
    if (calledOff) {
        // The engine is still thinking about a position nobody wants: it is started afresh.
        port_.Stop();
        known_.clear();
        return {EngineAnswer::Kind::CalledOff, {}, "", ms};
    }
    if (!line) return Fault(why, ms);
    if (FirstWord(*line) == "ERROR") return Fault("answered " + Shown(*line), ms);
    const auto p = ParseEnginePoint(*line);
    if (!p) return Fault("answered \"" + Shown(*line) + "\", which is not a move", ms);
    const int n = BoardSizeOf(s);
    const std::string text = Shown(TrimBlanks(*line));
    if (p->X < 0 || p->Y < 0 || p->X >= n || p->Y >= n) {
        return Fault("answered " + text + ", a point off the board", ms);
    }
    if (s.Board[p->X][p->Y] != Empty) return Fault("answered " + text + ", a taken point", ms);
    if (side == Black && HasForbiddenPoints(s.Settings.Rule)) {
        GameState trial = s;
        trial.Board[p->X][p->Y] = Black;
        if (IsForbidden(trial, p->X, p->Y)) {
            return Fault("answered " + text + ", a point forbidden to Black", ms);
        }
    }
    known_.push_back({*p, true});
    EngineAnswer answer;
    answer.kind = EngineAnswer::Kind::Move;
    answer.at = *p;
    answer.ms = ms;
    return answer;
}

}  // namespace stonemark
