// The current local date and time as the user's own settings write them, for the line
// "Game saved at: " of a game file.  Formatting by locale is the platform's business, so the
// game flow asks for the finished text.
#pragma once

#include <string>

namespace stonemark {

class LocalTimePort {
  public:
    virtual ~LocalTimePort() = default;
    // The short date and the long time, on one line.
    virtual std::string DateTimeText() = 0;
};

}  // namespace stonemark
