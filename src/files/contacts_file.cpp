#include "contacts_file.h"

#include <optional>
#include <utility>

#include "atomic_file.h"
#include "folder_lock.h"
#include "text.h"

namespace stonemark {

namespace {

constexpr std::string_view kSeparator = "###";

std::optional<Contact> ParseContact(std::string_view line) {
    const std::string_view trimmed = TrimSpaces(line);
    const std::size_t at = trimmed.find(kSeparator);
    if (at == std::string_view::npos) return std::nullopt;
    return Contact{std::string(trimmed.substr(0, at)),
                   std::string(trimmed.substr(at + kSeparator.size()))};
}

}  // namespace

Contacts LoadContacts(const std::filesystem::path& path) {
    const auto text = ReadWholeFile(path);
    return text ? ParseContacts(*text) : Contacts{};
}

Contacts ParseContacts(std::string_view text) {
    Contacts contacts;
    LineReader lines(text);
    std::string_view line;
    for (bool first = true; lines.Next(line); first = false) {
        const auto contact = ParseContact(line);
        if (!contact) continue;
        if (first) {
            contacts.you = *contact;
        } else {
            contacts.list.push_back(*contact);
        }
    }
    return contacts;
}

bool WriteContacts(const std::filesystem::path& path, const Contacts& contacts) {
    std::error_code why;
    return WriteContacts(path, contacts, why);
}

bool WriteContacts(const std::filesystem::path& path, const Contacts& contacts,
                   std::error_code& why) {
    std::string text;
    auto line = [&text](const Contact& c) {
        text += c.name;
        text += kSeparator;
        text += c.email;
        text += "\r\n";
    };
    line(contacts.you);
    for (const Contact& c : contacts.list)
        line(c);
    return WriteFileAtomically(path, text, why);
}

bool AddContacts(const std::filesystem::path& path, const Contact& you,
                 const std::vector<Contact>& added, Contacts& written, std::error_code& why,
                 std::chrono::milliseconds lockWait) {
    const FolderLock lock(FolderOfFile(path), lockWait);
    if (lock.Refuses(why)) return false;
    Contacts contacts;
    const auto text = ReadWholeFile(path, MaxReadBytes, why);
    if (text) {
        contacts = ParseContacts(*text);
    } else if (why != std::errc::no_such_file_or_directory && why != std::errc::not_a_directory &&
               why != NotAnOrdinaryFileError() && why != std::errc::file_too_large) {
        return false;  // perhaps a good list that only this copy cannot read
    }
    contacts.you = you;
    contacts.list.insert(contacts.list.end(), added.begin(), added.end());
    if (!WriteContacts(path, contacts, why)) return false;
    written = std::move(contacts);
    return true;
}

}  // namespace stonemark
