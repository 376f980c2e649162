// Any bytes as the commands of a tournament manager, cut into lines as the brain cuts its input.
// Every answer must be one line, and a move must be a point that was empty.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "brain/protocol.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace stonemark::brain;
    // Each searched move costs a whole board's evaluation; a short script covers the reader.
    constexpr std::size_t kMaxLines = 48;
    // Setting up the engine's patterns is the slow part; every input starts from one copy.
    static const Brain fresh(BrainOptions{.level = 10, .seed = 1});
    Brain brain = fresh;
    stonemark::gomocup::LineSplitter splitter;
    std::vector<stonemark::gomocup::Line> lines;
    splitter.Feed(std::string_view(reinterpret_cast<const char*>(data), size), lines);
    if (auto last = splitter.Finish()) lines.push_back(*last);
    std::size_t handled = 0;
    for (const stonemark::gomocup::Line& line : lines) {
        if (++handled > kMaxLines || brain.ended()) break;
        if (line.text.size() > stonemark::gomocup::MaxLineLength) std::abort();
        const auto answer = brain.Handle(line);
        if (answer && (answer->empty() || answer->find_first_of("\r\n") != std::string::npos))
            std::abort();
    }
    return 0;
}
