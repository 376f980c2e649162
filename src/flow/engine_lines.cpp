#include <unistd.h>

#include <filesystem>

#include "engine_port.h"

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
    buffer_.append(bytes);
}

void EngineLineCutter::Clear() {
    buffer_.clear();
    dropping_ = false;
}

bool EngineLineCutter::Next(EngineRead& read) {
    for (;;) {
        const auto end = buffer_.find_first_of("\r\n");
        if (end == std::string::npos) {
            if (buffer_.size() <= MaxEngineLineLength) return false;
            const bool first = !dropping_;
            dropping_ = true;
            read.line = buffer_.substr(0, MaxEngineLineLength);
            buffer_.clear();
            if (!first) continue;
            read.status = EngineRead::Status::Line;
            read.tooLong = true;
            return true;
        }
        std::string line = buffer_.substr(0, end);
        std::size_t skip = end + 1;
        if (buffer_[end] == '\r' && end + 1 < buffer_.size() && buffer_[end + 1] == '\n') ++skip;
        buffer_.erase(0, skip);
        if (dropping_) {
            dropping_ = false;
            continue;
        }
        if (line.empty()) continue;  // the LF of a CR LF that came in two pieces, or nothing
        read.status = EngineRead::Status::Line;
        read.tooLong = line.size() > MaxEngineLineLength;
        if (read.tooLong) line.resize(MaxEngineLineLength);
        read.line = std::move(line);
        return true;
    }
}

}  // namespace stonemark
