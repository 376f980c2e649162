// The contacts dialog of an e-mail game ("Email Game Settings") as plain data: the local
// player's name and address, the remote player's, and the remembered remote players from the
// contacts file.  The Qt dialog shows these fields and calls the handlers.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace stonemark {

class DialogPort;
class EmailGame;

class EmailContactsDialog {
  public:
    EmailContactsDialog(EmailGame& game, DialogPort& dialogs, std::filesystem::path file);

    // The texts of the four fields.
    std::string yourName;
    std::string yourEmail;
    std::string remoteName;
    std::string remoteEmail;
    // The two combo boxes' lists, in parallel: entry i of each is one contact.
    std::vector<std::string> names;
    std::vector<std::string> emails;

    // Fills the fields and lists from the contacts file (all empty when there is none).
    void Form_Load();
    // Choosing entry i from one list shows the same entry of the other.
    void cbRemoteName_Click(int index);
    void cbRemoteEmail_Click(int index);
    // Adds the remote player when both texts are filled in, then writes the contacts file with
    // the contacts added here after those it holds (another copy of the program may have added
    // some); the lists then show what the file holds.
    void cmdAdd_Click();
    // Opens the contacts file in the desktop's editor, or warns that there is none yet.
    void cmdEdit_Click();
    // Starts the game with these players; false (the dialog stays open) when a field is empty
    // or an address is not a plain name@domain.
    bool cmdOK_Click();
    // Ends the command; the dialog closes.
    void cmdCancel_Click();

    const std::filesystem::path& file() const { return file_; }

  private:
    EmailGame& game_;
    DialogPort& dialogs_;
    std::filesystem::path file_;
    // How many entries of the lists the file held when it was last read or written: the
    // entries after them are the ones added here and not yet written.
    std::size_t inFile_ = 0;
};

// The attachment warning window ("Warning"), shown before the mail program opens.
class AttachmentWarning {
  public:
    static constexpr const char* Title = "Warning";
    static constexpr const char* FirstLine =
        "Please be aware that some email clients can't attach the game position file "
        "automatically. ";
    static constexpr const char* SecondLine =
        "Please remember to attatch it manually in that case.";
    static constexpr const char* HideCaption = "Don't show this window again.";

    explicit AttachmentWarning(EmailGame& game) : game_(game) {}

    // OK: remembers whether to show the window again and writes the options file, whatever
    // the remember option says.
    void cmdOK_Click(bool dontShowAgain);

  private:
    EmailGame& game_;
};

}  // namespace stonemark
