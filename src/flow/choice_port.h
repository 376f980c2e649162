// The boxes the opening rules ask their questions in: one choice of several buttons, and a
// number in a range.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace stonemark {

class ChoicePort {
  public:
    virtual ~ChoicePort() = default;
    // Shows `text` with one button per entry of `buttons`, modally; the index of the button
    // pressed, or nullopt when the box was closed without one.
    virtual std::optional<int> Choose(const std::string& title, const std::string& text,
                                      const std::vector<std::string>& buttons) = 0;
    // Asks for a whole number from `least` to `most`, `value` offered first; nullopt when the
    // box was cancelled.
    virtual std::optional<int> AskNumber(const std::string& title, const std::string& text,
                                         int least, int most, int value) = 0;
};

}  // namespace stonemark
