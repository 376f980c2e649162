// stonemark-cli's kinds of failure, and the words that tell the user about them.
#pragma once

#include <iosfwd>
#include <stdexcept>
#include <string>
#include <string_view>

namespace stonemark::cli {

// A bad command line: the message is printed on one line and the program exits with 2.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Bad input data (a move, a game file) or a file that cannot be written: exit status 2 too,
// with no pointer to the usage.
struct InputError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// --help where a command's options are: that command's usage is printed, exit status 0.
struct HelpWanted {};

// The standard output could not be written: exit status 2, no pointer to the usage.
struct OutputError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// `text` with every byte that is not printable ASCII written as an escape, so that an error
// line stays one line and sends the terminal nothing but text.
std::string Printable(std::string_view text);

// A piece of the user's input for an error line: quoted, cut short and escaped.
std::string Quote(std::string_view text);

// The error line for `message`: printable, and never longer than a few hundred characters.
std::string ErrorLine(std::string_view message);

// Writes `text` to the output and makes sure it got there (OutputError otherwise).
void Emit(std::ostream& out, std::string_view text);

}  // namespace stonemark::cli
