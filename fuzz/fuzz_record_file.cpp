// Any bytes as a record file.  A file that reads as valid must hold a level from 1 to 10.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "files/record_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    stonemark::Record record;
    const auto result = stonemark::ReadRecordBytes(
        std::string_view(reinterpret_cast<const char*>(data), size), record);
    if (record.level < 1 || record.level > 10) std::abort();
    (void)result;
    return 0;
}
