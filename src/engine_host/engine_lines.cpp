#include <unistd.h>

#include <filesystem>

#include "engine_host/engine_port.h"

namespace stonemark {

std::string ProgramCannotRun(const std::string& program) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::file_status status = fs::status(program, error);
    if (status.type() == fs::file_type::not_found) return "there is no such file";
    if (error) return error.message();
    if (status.type() == fs::file_type::directory) return "it is a folder";
    if (status.type() != fs::file_type::regular) return "it is not a file";
    if (access(program.c_str(), X_OK) != 0) return "it is not marked as a program";
    return "";
}

void EngineLineCutter::Feed(std::string_view bytes) {
    fed_ += bytes.size();
    std::vector<gomocup::Line> lines;
    splitter_.Feed(bytes, lines);
    for (gomocup::Line& line : lines) {
        if (line.text.empty()) continue;  // the LF of a CR LF that came in two pieces, or nothing
        held_ += line.text.size() + 1;
        lines_.push_back(std::move(line));
    }
}

void EngineLineCutter::Clear() {
    splitter_.Clear();
    lines_.clear();
    held_ = 0;
    fed_ = 0;
}

bool EngineLineCutter::Next(EngineRead& read) {
    if (lines_.empty()) return false;
    gomocup::Line& line = lines_.front();
    held_ -= line.text.size() + 1;
    read.status = EngineRead::Status::Line;
    read.tooLong = line.tooLong;
    read.bytes = TakeFed();
    read.line = std::move(line.text);
    lines_.pop_front();
    return true;
}

}  // namespace stonemark
