// Writing a file so that it is either wholly the new contents or still the old file, and
// reading one without trusting what stands at its name.
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace stonemark {

// Writes `bytes` to a temporary file beside `path`, flushes it to the disk and renames it over
// `path`.  On any failure the temporary file is removed, `path` is left as it was and false
// is returned.
//
// The target stays what it was: a symbolic link is written through to the file it names (but
// another user's link in a shared folder is refused, see ForeignLinkError), an
// existing file keeps its permissions (and its owner where the system allows), and a file the
// user may not write is refused as a plain open would refuse it.  A file with several hard
// links, or one whose folder the user may not write, is rewritten in place instead (its space
// reserved first), since a rename would split the links or is impossible.  Stale temporary
// files of earlier, interrupted writes in the same folder are removed on the way (at most once
// every StaleTemporaryAge for one folder).
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// The same; on failure `why` holds the system's reason.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         std::error_code& why);

// The same, taking the temporary file's names (bare names, no folder) from `nextName`; a
// name already taken is skipped.  For tests.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         std::error_code& why, const std::function<std::string()>& nextName);

// The failure of a write to another user's link in a folder that anybody may write and whose
// sticky bit is set (a shared folder such as /tmp), unless the folder's owner made the link.
// The kernel refuses to follow such links for the same reason: they could point the writer at
// any file it may write.  Links of the user, and all links in other folders, are followed.
std::error_code ForeignLinkError();

// A fresh name for a temporary file: short, hidden and unguessable, whatever the target's name.
std::string TemporaryFileName();

// Whether `name` is one of our temporary files: ".smk-", 16 lower-case hex digits, ".tmp".
// Nothing else is ever taken for one, so no other program's file is removed.
bool IsTemporaryFileName(std::string_view name);

// A temporary file this old, that no write holds, belongs to a write that was interrupted.
inline constexpr std::chrono::minutes StaleTemporaryAge{10};

// Removes the stale temporary files in `folder`.  Nothing else is touched; failures are
// ignored.
void RemoveStaleTemporaryFiles(const std::filesystem::path& folder);

// The largest file the readers take, far above any file the program writes.
inline constexpr std::size_t MaxReadBytes = std::size_t{4} << 20;

// The whole file, or nullopt when it cannot be opened or read.  Only a regular file (or a link
// to one) of at most MaxReadBytes is read; a folder, a device, a named pipe or a socket is
// refused without being opened.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

// The same with another size limit.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::size_t limit);

// The same; on failure `why` holds the reason: the system's (no such file, permission denied,
// a read error), NotAnOrdinaryFileError(), or std::errc::file_too_large beyond the limit.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::size_t limit,
                                         std::error_code& why);

// The refusal of a folder, a device, a named pipe or a socket by the readers.
std::error_code NotAnOrdinaryFileError();

// Splits text into lines at CR LF, LF CR, LF or a lone CR.  A last line without an ending
// counts; an ending at the very end of the text starts no further line.
std::vector<std::string> SplitLines(std::string_view text);

// The lines of `text` one at a time, as SplitLines cuts them, without copying them.
// `position` is where the next line starts; at text.size() there is none.
bool NextLine(std::string_view text, std::size_t& position, std::string_view& line);

class LineReader {
  public:
    explicit LineReader(std::string_view text) : text_(text) {}
    bool Next(std::string_view& line) { return NextLine(text_, position_, line); }

  private:
    std::string_view text_;
    std::size_t position_ = 0;
};

}  // namespace stonemark
