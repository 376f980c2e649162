// Any bytes as a contacts file.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "files/contacts_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    stonemark::ParseContacts(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
