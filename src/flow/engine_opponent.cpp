#include "engine_opponent.h"

namespace stonemark {

std::string EngineOpponent::Name(const GameState& s) const {
    const std::string& path = s.Settings.EnginePath;
    if (const auto it = names_.find(path); it != names_.end()) return it->second;
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

EngineAnswer EngineOpponent::Move(const GameState& s, std::uint32_t game,
                                  const std::function<bool()>& wanted) {
    ++thinking_;
    struct Done {
        int& thinking;
        ~Done() { --thinking; }
    } done{thinking_};
    const int ms = std::max<int>(1, s.Settings.MasterSeconds) * 1000;
    if (!host_ || path_ != s.Settings.EnginePath || ms_ != ms) {
        // Another program or another think time: a new host, and a fresh start.
        if (host_) host_->Stop();
        EngineSettings settings;
        settings.command.program = s.Settings.EnginePath;
        settings.turnMs = ms;
        settings.gameType = 0;  // a person plays against it
        host_ = std::make_unique<EngineHost>(*port_, settings);
        path_ = s.Settings.EnginePath;
        ms_ = ms;
        ready_ = false;
    }
    if (!ready_ || game != game_) {
        game_ = game;
        ready_ = host_->NewGame(BoardSizeOf(s), s.Settings.Rule, wanted);
        if (host_->Told()) names_[path_] = host_->Name();
        if (!ready_) {
            if (!wanted()) return {EngineAnswer::Kind::CalledOff, {}, "", 0};
            return {EngineAnswer::Kind::Fault, {}, host_->Problem(), 0};
        }
    }
    const EngineAnswer answer = host_->Move(s, s.SideToMove, wanted);
    if (answer.kind != EngineAnswer::Kind::Move) ready_ = false;
    return answer;
}

std::string EngineOpponent::CannotRun(const std::string& program) const {
    if (!port_) return "";
    const std::string why = port_->CannotRun(program);
    return why.empty() ? "" : CannotRunSaid(program, why);
}

void EngineOpponent::Stop() {
    if (host_) host_->Stop();
    ready_ = false;
}

}  // namespace stonemark
