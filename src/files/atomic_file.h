// Writing a file so that it is either wholly the new contents or still the old file.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace stonemark {

// Writes `bytes` to a temporary file beside `path`, flushes it to the disk and renames it over
// `path`.  On any failure the temporary file is removed, `path` is left as it was and false
// is returned.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// The whole file, or nullopt when it cannot be opened or read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

// Splits text into lines at CR LF, LF or a lone CR.  A last line without an ending counts;
// an ending at the very end of the text starts no further line.
std::vector<std::string> SplitLines(std::string_view text);

}  // namespace stonemark
