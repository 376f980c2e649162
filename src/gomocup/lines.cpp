#include "lines.h"

#include <utility>

namespace stonemark::gomocup {

void LineSplitter::Feed(std::string_view bytes, std::vector<Line>& lines) {
    for (const char ch : bytes) {
        if (ch == '\n' && afterCr_) {
            afterCr_ = false;
            continue;
        }
        afterCr_ = ch == '\r';
        if (ch == '\n' || ch == '\r') {
            if (!dropping_) lines.push_back(std::move(current_));
            current_ = Line{};
            any_ = false;
            dropping_ = false;
            continue;
        }
        if (dropping_) continue;
        any_ = true;
        if (current_.text.size() < MaxLineLength) {
            current_.text += ch;
            continue;
        }
        current_.tooLong = true;
        lines.push_back(std::move(current_));
        current_ = Line{};
        any_ = false;
        dropping_ = true;
    }
}

std::optional<Line> LineSplitter::Finish() {
    if (!any_) return std::nullopt;
    any_ = false;
    Line last = std::move(current_);
    current_ = Line{};
    return last;
}

void LineSplitter::Clear() {
    current_ = Line{};
    afterCr_ = false;
    any_ = false;
    dropping_ = false;
}

}  // namespace stonemark::gomocup
