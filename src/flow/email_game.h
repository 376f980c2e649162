// Games by e-mail: two people on two computers play one game by sending the game file back and
// forth.  Each program holds one turn at a time: it loads the file, lets its user make one move
// (or give up, or ask for a draw), writes the file, ends the game on its own board and hands
// the file to the user's mail program, addressed to the other player.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "email_contacts.h"
#include "email_turn.h"
#include "file_dialog_port.h"
#include "files/contacts_file.h"
#include "game/rules/types.h"
#include "mail_port.h"

namespace stonemark {

class DialogPort;
class GameTable;
struct FormModel;
struct GameState;
struct TextBoardHeader;

inline constexpr const char* EmailSubject = "Stonemark Game";

// What the exchange uses of the game files, asked each time it is needed.
struct EmailGameFiles {
    // Where the file dialogs start.
    std::function<std::filesystem::path()> gamesFolder;
    // Loads a received turn's file as a position with its address line; false when it failed
    // (the user was told).
    std::function<bool(const std::filesystem::path&)> loadTurn;
    // The text after "Game saved at: ".
    std::function<std::string()> savedAtText;
};

class EmailGame final : public EmailTurnReceiver {
  public:
    // `ports` may be null: turns are then written but not sent.  Without `fileDialogs` every
    // file dialog counts as cancelled.  `folder` is where the contacts file lives.
    EmailGame(GameTable& main, GameState& state, FormModel& form, DialogPort& dialogs,
              FileDialogPort* fileDialogs, EmailPorts* ports, std::filesystem::path folder,
              EmailGameFiles files);

    // "Start Email Game..." (F7) and "Continue Email Game..." (F8).  F7 asks for the file and
    // the players and changes nothing before the contacts dialog's OK; a cancel at either
    // step leaves the window as it was.
    void mnuOptionsModeStartEmail_Click();
    void mnuOptionsModeLoadEmail_Click();

    // Sending a turn.  Each writes the game file first; a file that cannot be written is not
    // sent: the user is told and the board stays as it was, so the turn can be made again.
    // The board click's e-mail branch, after the local user's stone at (x, y) was placed.
    void SendStone(int x, int y);
    // The local player's steps of the opening are done and the next is the remote player's
    // (or, the opening over, the remote player's move): the file goes to them.  False when it
    // could not be written.
    bool SendOpeningTurn();
    // Panel 1's give-up, once the user has confirmed it.
    void SendGiveUp();
    // Panel 1's draw request.
    void SendDrawRequest();
    // Offers the written file to the mail program (after the attachment warning, if wanted).
    void SendEmailGame();

    // Receiving a turn, as the game file is loaded.
    // A finished game file: asks whether to replay it; true for Yes (draw and give-up are
    // then disabled).
    bool AskReplayFinishedGame(const std::string& playersLine) override;
    // After an unfinished file with an address line was rebuilt as a position, with SideToMove
    // set: the names and addresses by the side to move, then by the flag the draw request's
    // answer, the already-finished message, or the local user's move.
    void ContinueAfterAddresses(const TextBoardHeader& header) override;

    // The contacts dialog's OK with its four texts: the e-mail game begins and its first game
    // starts.  Its CANCEL: the window stays as it was before F7.
    void StartWithPlayers(const std::string& yourName, const std::string& yourEmail,
                          const std::string& remoteName, const std::string& remoteEmail);
    void CancelStart();

    EmailContactsDialog& Contacts() { return contacts_; }
    AttachmentWarning& Warning() { return warning_; }
    MailPort* Mail() { return ports_ ? &ports_->mail : nullptr; }
    void SaveEmailReminder(bool show);
    // The contacts dialog's additions, written to `file` after the contacts it holds; what the
    // file then holds, or nothing when it could not be written (said once).
    std::optional<stonemark::Contacts> SaveContacts(const std::filesystem::path& file,
                                                    const Contact& you,
                                                    const std::vector<Contact>& added);

    std::filesystem::path ContactsPath() const;
    std::filesystem::path GamesFolder() const;

  private:
    // The steps both commands begin with; false when the dialog was cancelled.
    void BeginCommand();
    std::optional<std::string> ChooseFile(FileDialogKind kind, std::string title,
                                          std::vector<FileFilter> filters);
    // Writes the game file with `flag`; on failure tells the user and returns false.
    bool WriteTurn(std::int16_t flag);
    void TakeBackStone(int x, int y, Stone side);

    GameTable& main_;
    GameState& s_;
    FormModel& form_;
    DialogPort& dialogs_;
    FileDialogPort* fileDialogs_;
    EmailPorts* ports_;
    std::filesystem::path folder_;
    EmailGameFiles files_;
    std::string startFile_;  // the file "Start Email Game..." chose, until its OK or cancel
    EmailContactsDialog contacts_;
    AttachmentWarning warning_;
};

}  // namespace stonemark
