// The e-mail contacts file: the local player on the first line, one remote player a line after
// it, each as name "###" address.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace stonemark {

inline constexpr std::string_view ContactsFileName = "emaillist.txt";

struct Contact {
    std::string name;
    std::string email;
    friend bool operator==(const Contact&, const Contact&) = default;
};

struct Contacts {
    Contact you;  // empty when the file or its first line gives none
    std::vector<Contact> list;
};

// Reads what it can: lines are trimmed, lines without "###" skipped (a first line without it
// gives no local player).  A missing or unreadable file gives nothing.
Contacts LoadContacts(const std::filesystem::path& path);

// The same, from the file's text.
Contacts ParseContacts(std::string_view text);

// Rewrites the file from the local player and the list, whole or not at all.
bool WriteContacts(const std::filesystem::path& path, const Contacts& contacts);
// The same; on failure `why` holds the system's reason.
bool WriteContacts(const std::filesystem::path& path, const Contacts& contacts,
                   std::error_code& why);

}  // namespace stonemark
