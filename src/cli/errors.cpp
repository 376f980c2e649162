/*
 * Turns input and messages into error text that stays on one printable line, and writes command
 * output with a check that it arrived. Quote and ErrorLine both rest on Printable, each with its
 * own length cap, and Emit turns a failed stream into an OutputError that carries the system's
 * reason.
 */
#include "errors.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ostream>

namespace stonemark::cli {

namespace {

// How much of a piece of input an error line repeats, and how long the line may get.
constexpr std::size_t kLongestEcho = 60;
constexpr std::size_t kLongestLine = 400;

// A zero errno means the stream failed with no system error to report, so the plain words "write
// error" are used.
std::string Reason(int error) {
    return error != 0 ? std::string(std::strerror(error)) : std::string("write error");
}

}  // namespace

std::string Printable(std::string_view text) {
    std::string out;
    for (const char ch : text) {
        const auto byte = static_cast<unsigned char>(ch);
        // Only the bytes 0x20 to 0x7E pass as they are; DEL, the other control bytes and every
        // byte of 0x80 or above become "\xNN", so each byte of a UTF-8 character is escaped, for
        // example 0xC3 as "\xc3".
        if (byte >= 0x20 && byte < 0x7F) {
            out += ch;
        } else if (ch == '\n') {
            out += "\\n";
        } else if (ch == '\r') {
            out += "\\r";
        } else if (ch == '\t') {
            out += "\\t";
        } else {
            // "\xNN" and its terminating null take five bytes, within the eight here.
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            out += escaped;
        }
    }
    return out;
}

std::string Quote(std::string_view text) {
    std::string quoted = "'";
    // The cut comes before escaping, so the limit counts input bytes, and the quoted text can grow
    // to four times that when every byte is escaped.
    quoted += Printable(text.substr(0, kLongestEcho));
    if (text.size() > kLongestEcho) quoted += "...";
    return quoted + "'";
}

std::string ErrorLine(std::string_view message) {
    std::string line = Printable(message);
    if (line.size() > kLongestLine) line = line.substr(0, kLongestLine) + "...";
    return line;
}

void Emit(std::ostream& out, std::string_view text) {
    // errno is cleared first so that whatever value it holds after a failed write or flush belongs
    // to this output.
    errno = 0;
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.flush();
    if (!out) {
        const int error = errno;
        throw OutputError("cannot write the output: " + Reason(error));
    }
}

}  // namespace stonemark::cli
