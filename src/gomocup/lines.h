// The protocol's lines: both sides write one command or answer a line and read the other's
// output cut into lines ended by LF, CR or CR LF, whatever the bytes in between.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace stonemark::gomocup {

// Longer lines are cut there: the reader keeps their start, marked too long, and drops the rest.
inline constexpr std::size_t MaxLineLength = 4096;

struct Line {
    std::string text;
    bool tooLong = false;
};

// Cuts a stream of bytes into lines.  A line that passes MaxLineLength is given at once, cut
// and marked, without waiting for its end (a peer that never ends its line is still heard);
// the rest of it, up to its line end, is dropped.  Memory stays within one line's length.
class LineSplitter {
  public:
    // Appends every line that `bytes` completes to `lines`.
    void Feed(std::string_view bytes, std::vector<Line>& lines);
    // The last line when the input ends without a line end.
    std::optional<Line> Finish();
    // Forgets what was read of the current line.
    void Clear();

  private:
    Line current_;
    bool afterCr_ = false;
    bool any_ = false;       // something of the current line was seen
    bool dropping_ = false;  // the rest of a line too long is being skipped
};

}  // namespace stonemark::gomocup
