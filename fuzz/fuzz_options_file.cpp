// Any bytes as an options file.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "files/options_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    stonemark::SettingsRecord settings;
    std::int16_t emailReminder = 1;
    stonemark::ReadOptionsText(std::string_view(reinterpret_cast<const char*>(data), size),
                               settings, emailReminder);
    return 0;
}
