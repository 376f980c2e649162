// Any bytes as a text board game file, read as a saved game and as an e-mail game.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "files/text_board.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const bool email : {false, true}) {
        stonemark::TextBoardReader reader;
        reader.OpenText(text);
        if (reader.ReadHeader(email)) reader.ReadMoves(15);
    }
    return 0;
}
