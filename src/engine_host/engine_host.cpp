#include "engine_host/engine_host.h"

#include <algorithm>

#include "files/text.h"
#include "game/rules/renju.h"
#include "game/rules/rules.h"
#include "gomocup/protocol.h"

namespace stonemark {

namespace {

// A piece of an engine's output for a message: printable, cut short.
std::string Shown(std::string_view text) {
    return gomocup::Printable(text, 60);
}

// Whether an engine's UNKNOWN names the ABOUT command, in any case.
bool NamesAbout(std::string_view line) {
    return gomocup::UpperCase(line).find("ABOUT") != std::string::npos;
}

// Whether `line` can be the answer to a command that expects `expect`.
bool Answers(EngineHost::Expect expect, gomocup::AnswerKind kind, std::string_view line) {
    using gomocup::AnswerKind;
    switch (expect) {
        case EngineHost::Expect::Ok:
            return kind == AnswerKind::Ok || kind == AnswerKind::Error ||
                   kind == AnswerKind::Unknown;
        case EngineHost::Expect::About:
            // key="value" as the protocol asks; a plain line, or an UNKNOWN that names ABOUT, is
            // an answer without a name.  An OK, ERROR or UNKNOWN of another command is a reply to
            // INFO, never ABOUT's.
            return kind == AnswerKind::About || kind == AnswerKind::Other ||
                   (kind == AnswerKind::Unknown && NamesAbout(line));
        case EngineHost::Expect::Move:
            return true;
    }
    return false;
}

bool IsTakeBack(const std::string& command) {
    return gomocup::ReadCommand(command).name == gomocup::CommandName::TakeBack;
}

std::string TooLongSaid() {
    return "sent a line longer than " + std::to_string(gomocup::MaxLineLength) + " characters";
}

std::string TooMuchSaid() {
    return "wrote more than " + std::to_string(MaxEngineQuietBytes >> 10) +
           " KB while no answer was due";
}

// The value of INFO rule for our rule: 1 exactly five; 4 the renju rule, which is also the
// nearest an engine knows to the advanced rule (Black's forbidden points); 0 five or more.
const char* GomocupRule(std::int16_t rule) {
    if (rule == 2) return "1";
    return HasForbiddenPoints(rule) ? "4" : "0";
}

std::string ProgramName(const std::string& program) {
    const auto slash = program.find_last_of('/');
    return slash == std::string::npos ? program : program.substr(slash + 1);
}

}  // namespace

std::string CannotRunSaid(const std::string& program, const std::string& why) {
    return Shown(program) + " is not a program that can be run (" + why + ").";
}

EngineHost::EngineHost(EnginePort& port, EngineSettings settings)
    : port_(port), settings_(std::move(settings)), name_(ProgramName(settings_.command.program)) {}

EngineHost::~EngineHost() {
    // No moment here: the wait for it runs the window's events, and the window may be half gone.
    // An engine that misses this END is ended by the port all the same.
    End(false);
}

void EngineHost::Note(std::string line) {
    if (line.size() > gomocup::MaxLineLength) line.resize(gomocup::MaxLineLength);
    log_.push_back(std::move(line));
    while (log_.size() > EngineLogLines)
        log_.pop_front();
}

bool EngineHost::Send(const std::string& line) {
    return port_.Send(line);
}

bool EngineHost::Settle(const std::function<bool()>& wanted, std::string& why, bool& calledOff) {
    if (!movedAt_) return true;
    const std::int64_t until = *movedAt_ + EngineSettleMs;
    movedAt_.reset();
    return Drain(wanted, why, calledOff, until);
}

bool EngineHost::Drain(const std::function<bool()>& wanted, std::string& why, bool& calledOff,
                       std::optional<std::int64_t> until) {
    calledOff = false;
    std::size_t bytes = 0;
    for (;;) {
        const EngineRead read = port_.ReadLine(std::max(port_.NowMs(), until.value_or(0)), wanted);
        // Every byte counts, blank lines too: an engine that writes nothing but line ends is
        // cut off as one that writes words.
        bytes += read.bytes;
        if (read.status == EngineRead::Status::TooMuch || bytes > MaxEngineQuietBytes) {
            why = TooMuchSaid();
            return false;
        }
        if (read.status == EngineRead::Status::CalledOff) {
            calledOff = true;
            why = "was called off";
            return false;
        }
        if (read.status != EngineRead::Status::Line) return true;
        if (read.tooLong) {
            Note("(a line too long, cut) " + read.line);
            why = TooLongSaid();
            return false;
        }
        Note(read.line);
    }
}

bool EngineHost::Ask(const std::string& line, const std::function<bool()>& wanted, std::string& why,
                     bool& calledOff) {
    if (!Drain(wanted, why, calledOff)) return false;
    if (Send(line)) return true;
    why = "stopped running";
    return false;
}

std::optional<std::string> EngineHost::Answer(Expect expect, std::int64_t deadline,
                                              const std::function<bool()>& wanted, std::string& why,
                                              bool& calledOff) {
    calledOff = false;
    // What the engine wrote in its time may still be read once the time is up, but no more
    // than MaxEngineQuietBytes of it: one that writes without end has not answered.
    std::size_t late = 0;
    for (;;) {
        const EngineRead read = port_.ReadLine(deadline, wanted);
        switch (read.status) {
            case EngineRead::Status::Line:
                if (read.tooLong) {
                    Note("(a line too long, cut) " + read.line);
                    why = TooLongSaid();
                    return std::nullopt;
                }
                if (const auto kind = gomocup::ReadAnswerKind(read.line);
                    gomocup::IsSideTalk(kind) || !Answers(expect, kind, read.line)) {
                    Note(read.line);
                    if (port_.NowMs() >= deadline) late += read.bytes;
                    if (late > MaxEngineQuietBytes) {
                        why = "did not answer in its time";
                        return std::nullopt;
                    }
                    continue;
                }
                return read.line;
            case EngineRead::Status::TimedOut:
                why = "did not answer in its time";
                return std::nullopt;
            case EngineRead::Status::Ended:
                why = "stopped running";
                return std::nullopt;
            case EngineRead::Status::TooMuch:
                why = TooMuchSaid();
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
    movedAt_.reset();
    takesBack_ = true;
    std::string why = port_.CannotRun(settings_.command.program);
    if (!why.empty()) {
        problem_ = CannotRunSaid(settings_.command.program, why);
        return false;
    }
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
    bool calledOff = false;
    if (!Ask(gomocup::StartCommand(boardSize_), wanted, why, calledOff)) return refuse(why);
    const auto ok = Answer(Expect::Ok, port_.NowMs() + settings_.startMs, wanted, why, calledOff);
    if (!ok) return refuse(why);
    if (TrimBlanks(*ok) != "OK") {
        return refuse("refused the " + std::to_string(boardSize_) + "x" +
                      std::to_string(boardSize_) + " board (" + Shown(*ok) + ")");
    }
    const std::int64_t matchMs = settings_.matchMs;
    const bool infoSent =
        Send(gomocup::InfoCommand("timeout_turn", settings_.turnMs)) &&
        Send(gomocup::InfoCommand("timeout_match", matchMs)) &&
        Send(gomocup::InfoCommand("time_left", matchMs > 0 ? matchMs : 2147483647)) &&
        Send(gomocup::InfoCommand("max_memory", settings_.maxMemory)) &&
        Send(gomocup::InfoCommand("game_type", settings_.gameType)) &&
        Send(gomocup::InfoCommand("rule", GomocupRule(rule_)));
    if (!infoSent) return refuse("stopped running");
    // INFO is answered by nothing, but some engines say something to it (an ERROR when a
    // value does not suit them): all that comes before ABOUT's answer and goes to the log.
    if (!Ask("ABOUT", wanted, why, calledOff)) return refuse(why);
    const auto about =
        Answer(Expect::About, port_.NowMs() + settings_.startMs, wanted, why, calledOff);
    if (!about) return refuse(why);
    const std::string name = gomocup::AboutName(*about);
    if (!name.empty()) {
        name_ = name;
        told_ = true;
    }
    return true;
}

bool EngineHost::NewGame(int boardSize, std::int16_t rule, const std::function<bool()>& wanted) {
    problem_.clear();
    if (port_.Running() && boardSize == boardSize_ && rule == rule_) {
        std::string why;
        bool calledOff = false;
        if (Settle(wanted, why, calledOff) && Ask("RESTART", wanted, why, calledOff)) {
            const auto ok =
                Answer(Expect::Ok, port_.NowMs() + settings_.startMs, wanted, why, calledOff);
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
    End(true);
}

void EngineHost::End(bool settle) {
    if (port_.Running()) {
        if (settle) {
            // END said while the engine winds its search down could be taken for the search's
            // input and never seen: it would then have to be killed.
            std::string why;
            bool calledOff = false;
            Settle([] { return true; }, why, calledOff);
        }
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

EngineAnswer EngineHost::CalledOff(std::int64_t ms) {
    port_.StopNow();
    known_.clear();
    return {EngineAnswer::Kind::CalledOff, {}, "", ms};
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
            commands.push_back(gomocup::TakeBackCommand(known_[i - 1].at));
        }
        if (now.size() == same && same == 0) {
            commands.push_back("BEGIN");
        } else if (now.size() == same + 1 && !now.back().own) {
            commands.push_back(gomocup::TurnCommand(now.back().at));
        } else {
            whole = true;
        }
    }
    if (whole) {
        std::vector<gomocup::BoardStone> stones;
        for (const Known& k : now)
            stones.push_back({k.at, k.own ? gomocup::Field::Own : gomocup::Field::Opponent});
        commands = gomocup::BoardBlock(stones);
    }
    known_ = now;
    return commands;
}

EngineAnswer EngineHost::Move(const GameState& s, Stone side, const std::function<bool()>& wanted) {
    if (!port_.Running()) return Fault("is not running", 0);
    bool calledOff = false;
    if (std::string why; !Settle(wanted, why, calledOff))
        return calledOff ? CalledOff(0) : Fault(why, 0);
    std::vector<std::string> commands = Catchup(s, side);
    const std::int64_t started = port_.NowMs();
    // A TAKEBACK is answered OK; one the engine does not take means the whole board instead.
    while (!commands.empty() && IsTakeBack(commands.front())) {
        std::string why;
        if (!Ask(commands.front(), wanted, why, calledOff)) {
            return calledOff ? CalledOff(0) : Fault(why, port_.NowMs() - started);
        }
        const auto ok =
            Answer(Expect::Ok, port_.NowMs() + settings_.startMs, wanted, why, calledOff);
        if (calledOff) return CalledOff(0);
        if (!ok) return Fault(why, port_.NowMs() - started);
        commands.erase(commands.begin());
        if (TrimBlanks(*ok) != "OK") {
            Note("(TAKEBACK answered " + Shown(*ok) + ": the whole board instead)");
            takesBack_ = false;
            known_.clear();
            commands = Catchup(s, side);
            std::erase_if(commands, IsTakeBack);
            break;
        }
    }
    for (std::size_t i = 0; i < commands.size(); ++i) {
        std::string why = "stopped running";
        if (!(i == 0 ? Ask(commands[i], wanted, why, calledOff) : Send(commands[i]))) {
            return calledOff ? CalledOff(0) : Fault(why, port_.NowMs() - started);
        }
    }
    return ReadMove(s, side, port_.NowMs(), wanted);
}

EngineAnswer EngineHost::ReadMove(const GameState& s, Stone side, std::int64_t started,
                                  const std::function<bool()>& wanted) {
    std::string why;
    bool calledOff = false;
    const auto line = Answer(Expect::Move, started + settings_.turnMs + settings_.graceMs, wanted,
                             why, calledOff);
    const std::int64_t ms = port_.NowMs() - started;
    if (calledOff) return CalledOff(ms);
    if (!line) return Fault(why, ms);
    if (gomocup::ReadAnswerKind(*line) == gomocup::AnswerKind::Error)
        return Fault("answered " + Shown(*line), ms);
    const auto p = gomocup::ReadPoint(*line);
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
    movedAt_ = port_.NowMs();
    EngineAnswer answer;
    answer.kind = EngineAnswer::Kind::Move;
    answer.at = *p;
    answer.ms = ms;
    return answer;
}

}  // namespace stonemark
