#include "email_game.h"

#include <system_error>

#include "files/contacts_file.h"
#include "files/options_file.h"
#include "files/text.h"
#include "files/text_board.h"
#include "form.h"
#include "game/levels/state.h"
#include "game/rules/five.h"
#include "game_table.h"
#include "ports.h"
#include "write_notice.h"

namespace stonemark {

namespace {

bool LocalChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_' || c == '+' || c == '-';
}

bool LabelChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
}

}  // namespace

bool IsPlainAddress(std::string_view address) {
    const std::size_t at = address.find('@');
    if (at == std::string_view::npos || at == 0 || at > 64 || address.size() > 254) return false;
    const std::string_view local = address.substr(0, at);
    const std::string_view domain = address.substr(at + 1);
    if (local.front() == '-' || local.front() == '.' || local.back() == '.') return false;
    for (char c : local)
        if (!LocalChar(c)) return false;
    if (domain.empty()) return false;
    std::size_t start = 0;
    for (;;) {
        const std::size_t dot = domain.find('.', start);
        const std::string_view label = domain.substr(start, dot - start);
        if (label.empty() || label.front() == '-' || label.back() == '-') return false;
        for (char c : label)
            if (!LabelChar(c)) return false;
        if (dot == std::string_view::npos) return true;
        start = dot + 1;
    }
}

EmailGame::EmailGame(GameTable& main, GameState& state, FormModel& form, DialogPort& dialogs,
                     FileDialogPort* fileDialogs, EmailPorts* ports, std::filesystem::path folder,
                     EmailGameFiles files)
    : main_(main),
      s_(state),
      form_(form),
      dialogs_(dialogs),
      fileDialogs_(fileDialogs),
      ports_(ports),
      folder_(std::move(folder)),
      files_(std::move(files)),
      contacts_(*this, dialogs, ContactsPath()),
      warning_(*this) {}

std::filesystem::path EmailGame::ContactsPath() const {
    return folder_.empty() ? std::filesystem::path() : folder_ / ContactsFileName;
}

std::filesystem::path EmailGame::GamesFolder() const {
    return files_.gamesFolder();
}

// ---------------------------------------------------------------------------------------------
// Starting and continuing

void EmailGame::BeginCommand() {
    ResetScores(s_);
    s_.Settings.Mode = GameMode::EmailGame;
    s_.Settings.PcOpponent = false;
    s_.Settings.UndoLimit = 0;
    s_.Settings.HintAllowed = 0;
    for (Control c : {mnuToolsUndo, cmdPlayer1Undo, mnuToolsHint, cmdPlayer2Undo, cmdPlayer2Giveup,
                      cmdPlayer2Draw}) {
        form_[c].Enabled = false;
    }
    form_[cmdPlayer1Giveup].Enabled = true;
    form_[cmdPlayer1Draw].Enabled = true;
    form_[mnuChallengeLevel].Checked = false;
    main_.UpdateNewGameMenu(false);
}

std::optional<std::string> EmailGame::ChooseFile(FileDialogKind kind, std::string title,
                                                 std::vector<FileFilter> filters) {
    if (!fileDialogs_) return std::nullopt;
    std::error_code ec;
    std::filesystem::create_directories(GamesFolder(), ec);  // the dialog starts there
    FileDialogRequest request;
    request.kind = kind;
    request.title = std::move(title);
    request.filters = std::move(filters);
    request.folder = GamesFolder();  // a save takes the name as typed: no extension is added
    return fileDialogs_->Choose(request);
}

void EmailGame::mnuOptionsModeStartEmail_Click() {
    // Nothing changes before the players are known: the mode, the scores and the panels stay as
    // they are until the contacts dialog's OK.  Meanwhile no other game may start.
    main_.UpdateNewGameMenu(false);
    const auto name = ChooseFile(FileDialogKind::Save, "Start Email Game", {{".qem", "*.qem"}});
    if (!name) {
        CancelStart();
        return;
    }
    if (name->empty()) {
        dialogs_.Show({"Error", "Illegal file name.", Buttons::Ok, Icon::Error});
        CancelStart();
        return;
    }
    startFile_ = *name;
    contacts_.Form_Load();
    if (ports_) {
        ports_->windows.ShowContacts(contacts_);
    } else {
        CancelStart();  // no window to ask for the players in
    }
}

void EmailGame::mnuOptionsModeLoadEmail_Click() {
    BeginCommand();
    const auto name = ChooseFile(FileDialogKind::Open, "Continue Email Game",
                                 {{".qem", "*.qem"}, {".txt", "*.txt"}, {"All files", "*.*"}});
    if (!name) {
        main_.EndGame();
        return;
    }
    std::error_code ec;
    if (name->empty() || !std::filesystem::is_regular_file(*name, ec)) {
        dialogs_.Show({"Error", "File does not exist.", Buttons::Ok, Icon::Error});
        main_.EndGame();
        return;
    }
    s_.EmailGameFile = *name;
    if (!files_.loadTurn(*name)) main_.EndGame();
}

void EmailGame::StartWithPlayers(const std::string& yourName, const std::string& yourEmail,
                                 const std::string& remoteName, const std::string& remoteEmail) {
    BeginCommand();
    s_.EmailGameFile = startFile_;
    s_.YourName = yourName;
    s_.YourEmail = yourEmail;
    s_.RemoteName = remoteName;
    s_.RemoteEmail = remoteEmail;
    s_.Player2.Name = remoteName;
    s_.Player1.Name = yourName;
    s_.Player2.Side = White;
    s_.Player1.Side = Black;
    ResetScores(s_);
    main_.RefreshPlayerPanels();
    s_.SavedRule = s_.Settings.Rule;
    main_.Newgame();
}

void EmailGame::CancelStart() {
    startFile_.clear();
    main_.UpdateNewGameMenu(true);
}

// ---------------------------------------------------------------------------------------------
// Sending a turn

bool EmailGame::WriteTurn(std::int16_t flag) {
    std::error_code why = std::make_error_code(std::errc::invalid_argument);  // no file name
    if (!s_.EmailGameFile.empty() &&
        WriteTextBoard(s_, true, s_.EmailGameFile, true, flag, files_.savedAtText(), why,
                       main_.GameOpening())) {
        return true;
    }
    dialogs_.Show({"Error",
                   "The game file \"" + s_.EmailGameFile + "\" could not be written (" +
                       why.message() +
                       "), so nothing was sent. The game is as it was before; please try again.",
                   Buttons::Ok, Icon::Error});
    return false;
}

void EmailGame::TakeBackStone(int x, int y, Stone side) {
    main_.SetPointImage(x, y, Empty);
    s_.Board[x][y] = Empty;
    s_.Moves[s_.MoveTop].Side = Empty;
    --s_.MoveTop;
    s_.SideToMove = side;
    main_.SwitchClocks();
}

void EmailGame::SendStone(int x, int y) {
    const int n = BoardSizeOf(s_);
    const auto five = FindFive(s_, x, y);
    const bool full = s_.MoveTop + 1 >= n * n;
    const std::int16_t flag = five ? 5 : full ? 4 : 1;
    const Stone winnerBefore = s_.Winner;
    if (five) s_.Winner = five->Winner;  // the file names the winner
    if (!WriteTurn(flag)) {
        s_.Winner = winnerBefore;
        TakeBackStone(x, y, s_.Board[x][y]);
        return;
    }
    if (five) {
        s_.GameOver = true;  // no further stone while the five blinks
        main_.CheckFive(x, y);
        // Closed, or another game begun (after Escape), while it blinked: the turn is written,
        // but no mail program starts and the new game is left alone.
        if (main_.Closing() || !s_.GameOver) return;
    } else if (full) {
        CountOne(s_.Player1.Draws);
        CountOne(s_.Player2.Draws);
    }
    main_.EndGame();
    SendEmailGame();
    main_.RefreshPlayerPanels();
}

bool EmailGame::SendOpeningTurn() {
    if (!WriteTurn(1)) return false;
    main_.EndGame();
    SendEmailGame();
    main_.RefreshPlayerPanels();
    return true;
}

void EmailGame::SendGiveUp() {
    const Stone winnerBefore = s_.Winner;
    s_.Winner = s_.Player2.Side;
    if (!WriteTurn(3)) {
        s_.Winner = winnerBefore;
        return;
    }
    CountOne(s_.Player1.Losses);
    CountOne(s_.Player2.Wins);
    main_.EndGame();
    SendEmailGame();
}

void EmailGame::SendDrawRequest() {
    if (!WriteTurn(2)) return;
    main_.EndGame();
    SendEmailGame();
}

void EmailGame::SendEmailGame() {
    if (!ports_) return;
    if (!IsPlainAddress(s_.RemoteEmail)) {
        dialogs_.Show({"Error",
                       "The game file was saved, but it is not sent: \"" + s_.RemoteEmail +
                           "\" is not a plain e-mail address such as name@example.com.",
                       Buttons::Ok, Icon::Error});
        return;
    }
    if (s_.EmailReminder > 0) ports_->windows.ShowAttachmentWarning(warning_);
    // The window's events go on while the mail program starts: what is said afterwards names the
    // file and address of this turn, whatever happened meanwhile.
    const std::string file = s_.EmailGameFile;
    const std::string address = s_.RemoteEmail;
    if (!ports_->mail.Compose(address, EmailSubject, file)) {
        dialogs_.Show({"Warning",
                       "The game file was saved, but no mail program could be opened to send it. "
                       "Please send \"" +
                           file + "\" to " + address + " by hand.",
                       Buttons::Ok, Icon::Warning});
    }
}

std::optional<stonemark::Contacts> EmailGame::SaveContacts(const std::filesystem::path& file,
                                                           const Contact& you,
                                                           const std::vector<Contact>& added) {
    if (file.empty()) return std::nullopt;  // no folder to keep them in
    stonemark::Contacts written;
    std::error_code why;
    const bool ok = AddContacts(file, you, added, written, why);  // a failure leaves the old file
    main_.Writes().Written(file, ok, why);
    if (!ok) return std::nullopt;
    return written;
}

void EmailGame::SaveEmailReminder(bool show) {
    s_.EmailReminder = show ? 1 : 0;
    main_.SaveEmailReminder();
}

// ---------------------------------------------------------------------------------------------
// Receiving a turn

bool EmailGame::AskReplayFinishedGame(const std::string& playersLine) {
    const std::string text = "This game is finished. " + std::string(TrimSpaces(playersLine)) +
                             "\n\rDo you want to replay it?";
    if (dialogs_.Show({"Email Game Finished", text, Buttons::YesNo, Icon::Question}) !=
        Answer::Yes) {
        return false;
    }
    form_[cmdPlayer1Giveup].Enabled = false;
    form_[cmdPlayer1Draw].Enabled = false;
    return true;
}

void EmailGame::ContinueAfterAddresses(const TextBoardHeader& header) {
    if (!header.addresses) return;
    const auto& [first, second] = *header.addresses;
    for (const std::string* address : {&first, &second}) {
        if (!IsPlainAddress(*address)) {
            dialogs_.Show({"Error",
                           "This game file names \"" + *address +
                               "\", which is not a plain e-mail address such as "
                               "name@example.com, so the game cannot go on by e-mail.",
                           Buttons::Ok, Icon::Error});
            main_.EndGame();
            return;
        }
    }
    // An address line makes it an e-mail game whatever its mode line says, so the computer
    // never plays in it.
    s_.Settings.Mode = GameMode::EmailGame;
    s_.Settings.PcOpponent = false;
    const Stone toMove = s_.SideToMove;
    s_.YourName = toMove == Black ? header.blackName : header.whiteName;
    s_.RemoteName = toMove == Black ? header.whiteName : header.blackName;
    s_.YourEmail = first;
    s_.RemoteEmail = second;
    s_.Player1.Name = s_.YourName;
    s_.Player1.Side = toMove;
    s_.Player2.Name = s_.RemoteName;
    s_.Player2.Side = static_cast<Stone>(-toMove);
    ResetScores(s_);
    main_.AssignPlayers();
    main_.RefreshPlayerPanels();
    main_.UpdateStatus();

    switch (header.emailFlag) {
        case 2: {
            const bool agreed =
                dialogs_.Show({"Draw Request", s_.RemoteName + " wants a draw. Do you agree?",
                               Buttons::YesNo, Icon::Question}) == Answer::Yes;
            const bool written = WriteTurn(agreed ? 4 : 1);
            main_.EndGame();
            if (written) SendEmailGame();
            break;
        }
        case 3:
        case 4:
        case 5:
            dialogs_.Show({"Game already finished", std::string(TrimSpaces(header.playersLine)),
                           Buttons::Ok});
            main_.EndGame();
            break;
        default:  // the local user now makes one move, on the local clock
            main_.SwitchClocks();
            // or answers the opening's next step, and the steps after it that are theirs
            if (header.opening && !header.opening->Done()) main_.TakeOpening(header.opening, true);
            break;
    }
}

// ---------------------------------------------------------------------------------------------
// The contacts dialog and the attachment warning

EmailContactsDialog::EmailContactsDialog(EmailGame& game, DialogPort& dialogs,
                                         std::filesystem::path file)
    : game_(game), dialogs_(dialogs), file_(std::move(file)) {}

void EmailContactsDialog::Form_Load() {
    yourName.clear();
    yourEmail.clear();
    remoteName.clear();
    remoteEmail.clear();
    names.clear();
    emails.clear();
    inFile_ = 0;
    std::error_code ec;
    if (file_.empty() || !std::filesystem::exists(file_, ec)) return;
    const stonemark::Contacts contacts = LoadContacts(file_);
    yourName = contacts.you.name;
    yourEmail = contacts.you.email;
    for (const Contact& c : contacts.list) {
        names.push_back(c.name);
        emails.push_back(c.email);
    }
    inFile_ = names.size();
}

void EmailContactsDialog::cbRemoteName_Click(int index) {
    if (index < 0 || index >= static_cast<int>(names.size())) return;
    remoteName = names[index];
    remoteEmail = emails[index];
}

void EmailContactsDialog::cbRemoteEmail_Click(int index) {
    if (index < 0 || index >= static_cast<int>(emails.size())) return;
    remoteEmail = emails[index];
    remoteName = names[index];
}

void EmailContactsDialog::cmdAdd_Click() {
    if (!remoteName.empty() && !remoteEmail.empty()) {
        names.push_back(remoteName);
        emails.push_back(remoteEmail);
    }
    std::vector<Contact> added;
    for (std::size_t i = inFile_; i < names.size() && i < emails.size(); ++i)
        added.push_back({names[i], emails[i]});
    const auto written = game_.SaveContacts(file_, {yourName, yourEmail}, added);
    if (!written) return;  // the additions wait for the next write
    names.clear();
    emails.clear();
    for (const Contact& c : written->list) {
        names.push_back(c.name);
        emails.push_back(c.email);
    }
    inFile_ = names.size();
}

void EmailContactsDialog::cmdEdit_Click() {
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) {
        dialogs_.Show({"Warning", "File doesn't exit yet.", Buttons::Ok, Icon::Warning});
        return;
    }
    if (MailPort* mail = game_.Mail()) mail->OpenFile(file_);
}

bool EmailContactsDialog::cmdOK_Click() {
    if (yourName.empty() || yourEmail.empty() || remoteName.empty() || remoteEmail.empty()) {
        dialogs_.Show({"Error", "You haven't filled all the info.", Buttons::Ok, Icon::Error});
        return false;
    }
    for (const std::string* address : {&yourEmail, &remoteEmail}) {
        if (!IsPlainAddress(*address)) {
            dialogs_.Show({"Error",
                           "\"" + *address +
                               "\" is not a plain e-mail address. Please write it as "
                               "name@example.com.",
                           Buttons::Ok, Icon::Error});
            return false;
        }
    }
    game_.StartWithPlayers(yourName, yourEmail, remoteName, remoteEmail);
    return true;
}

void EmailContactsDialog::cmdCancel_Click() {
    game_.CancelStart();
}

void AttachmentWarning::cmdOK_Click(bool dontShowAgain) {
    game_.SaveEmailReminder(!dontShowAgain);
}

}  // namespace stonemark
