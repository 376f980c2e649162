// The opening rules' boxes from a script: each Choose and AskNumber takes the next answer, and
// records what it showed.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "flow/choice_port.h"

namespace stonemark::testing {

class FakeChoices final : public ChoicePort {
  public:
    struct Shown {
        std::string title;
        std::string text;
        std::vector<std::string> buttons;  // none for a number
    };
    std::optional<int> Choose(const std::string& title, const std::string& text,
                              const std::vector<std::string>& buttons) override {
        shown.push_back({title, text, buttons});
        return Next(0);
    }
    std::optional<int> AskNumber(const std::string& title, const std::string& text, int, int,
                                 int value) override {
        shown.push_back({title, text, {}});
        return Next(value);
    }

    std::vector<Shown> shown;
    // Then the first button, or the number offered.  nullopt: the box was closed.
    std::deque<std::optional<int>> answers;

  private:
    std::optional<int> Next(int otherwise) {
        if (answers.empty()) return otherwise;
        const auto a = answers.front();
        answers.pop_front();
        return a;
    }
};

}  // namespace stonemark::testing
