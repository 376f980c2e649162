// The user's own files in the data folder: the record of results against the computer and the
// options.  Two copies of the program may run on the same files, so each change is made to
// what the file holds at that moment and nothing either copy wrote is lost.  A file that
// cannot be written is said once (WriteNotice) and play goes on with what is in memory.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "files/options_file.h"
#include "files/record_file.h"
#include "write_notice.h"

namespace stonemark {

class DialogPort;
class Random;

class UserFiles {
  public:
    // `folder` empty: no home folder is known, and nothing is read or kept.
    UserFiles(std::filesystem::path folder, DialogPort& dialogs, Random& random);

    // Whether there is a folder to keep the user's files in.
    bool Kept() const { return !folder_.empty(); }
    std::filesystem::path OptionsPath() const { return folder_ / OptionsFileName; }
    std::filesystem::path RecordPath() const { return folder_ / RecordFileName; }
    WriteNotice& Writes() { return writes_; }

    // Start-up: makes the folder.  No folder, or one that cannot be made, is said once, here;
    // the writes of the user's files (`contacts` too) that then fail say nothing more.
    void MakeFolder(const std::filesystem::path& contacts);

    // The record at start-up, with what is wrong with the file said: a missing or bad file is a
    // fresh record, and a file that cannot be read is left as it is for good.
    Record ReadRecordAtStart();
    // The record as the file holds it now, with the changes this copy could not yet write;
    // nothing when the file holds no good record.
    std::optional<Record> ReadRecordNow() const;
    // Makes `change` to the record the file holds (`mine`, this copy's own record with the change
    // made, where the file holds none): the record as written, or nothing when the write failed,
    // and the change is then made again with the next one.
    std::optional<Record> SaveRecord(const RecordChange& change, const Record& mine);

    // Reads the options file over `options` (defaults in), saying what is wrong with it; false
    // when the options are not remembered: there is no options file, or it keeps only the
    // attachment reminder's choice (which is then read, and nothing else).
    bool ReadOptions(KeptOptions& options);
    // From here on the options file is taken to hold `options`.
    void OptionsKeptAre(const KeptOptions& options) { keptOptions_ = options; }
    // Writes the options this copy changed since it last read or wrote the file, the other keys
    // staying as the file has them; `whole` writes every key of `now`.
    void SaveOptions(const KeptOptions& now, bool whole);
    // The options are no longer remembered; an attachment reminder turned off stays off.
    void ForgetOptions(std::int16_t emailReminder);
    // Keeps the attachment reminder's choice while the options are not remembered.
    void SaveReminderOnly(std::int16_t emailReminder, bool forgetOthers = false);

  private:
    void Say(const char* title, const std::string& text);

    std::filesystem::path folder_;
    DialogPort& dialogs_;
    Random& random_;
    WriteNotice writes_;
    RecordChange unsaved_;  // record changes a failed write has not yet made to the file
    // The options as this copy last read or wrote them.
    std::optional<KeptOptions> keptOptions_;
};

}  // namespace stonemark
