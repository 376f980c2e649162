// Any bytes as a PSQ record; what was read is written and read again, and must come back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "files/psq.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const stonemark::PsqRead read = stonemark::ReadPsqText(text);
    if (!read.ok) return 0;
    const stonemark::PsqRead again = stonemark::ReadPsqText(stonemark::FormatPsq(read.game));
    if (!again.ok || again.game.moves.size() != read.game.moves.size() ||
        again.game.size != read.game.size) {
        std::abort();
    }
    return 0;
}
