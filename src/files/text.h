// Small text helpers shared by the file readers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace stonemark {

// Drops spaces (only spaces) at both ends.
std::string_view TrimSpaces(std::string_view text);
// Drops spaces and tabs at both ends.
std::string_view TrimBlanks(std::string_view text);

inline bool Has(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// The value of the number `text` starts with: leading blanks skipped, an optional sign, digits
// and an optional decimal fraction; anything after it is ignored; no number gives 0.
double LeadingValue(std::string_view text);

// Rounds to the nearest whole number (halves to even); nullopt beyond 16 bits.
std::optional<std::int16_t> ToInt16(double value);

std::string UpperAscii(std::string_view text);

}  // namespace stonemark
