// A scripted file dialog and a fixed local time for flow tests.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "flow/file_dialog_port.h"
#include "flow/local_time_port.h"

namespace stonemark::testing {

class FakeFileDialogs final : public FileDialogPort {
  public:
    std::optional<std::string> Choose(const FileDialogRequest& request) override {
        requests.push_back(request);
        if (answers.empty()) return std::nullopt;
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::vector<FileDialogRequest> requests;
    std::deque<std::optional<std::string>> answers;  // nullopt cancels; cancel once they run out
};

class FakeLocalTime final : public LocalTimePort {
  public:
    std::string DateTimeText() override { return text; }
    std::string text = "12/11/2026 8:41:07 PM";
};

}  // namespace stonemark::testing
