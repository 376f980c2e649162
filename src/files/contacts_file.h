// The e-mail contacts file: the local player on the first line, one remote player a line after
// it, each as name "###" address.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "folder_lock.h"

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

// Adds `added` to the end of the list the file holds and writes it with `you` as the local
// player, under the folder's lock; `written` is then what the file holds.  Contacts another copy
// of the program added since this one read the file stay, and so do the user's own edits.  A
// file that cannot be read is not written over: false, with the system's reason in `why`; nor is
// one whose folder another copy keeps locked for longer than `lockWait` (FolderBusyError).
bool AddContacts(const std::filesystem::path& path, const Contact& you,
                 const std::vector<Contact>& added, Contacts& written, std::error_code& why,
                 std::chrono::milliseconds lockWait = FolderLock::MaxWait);

// Rewrites the file from the local player and the list, whole or not at all.
bool WriteContacts(const std::filesystem::path& path, const Contacts& contacts);
// The same; on failure `why` holds the system's reason.
bool WriteContacts(const std::filesystem::path& path, const Contacts& contacts,
                   std::error_code& why);

}  // namespace stonemark
