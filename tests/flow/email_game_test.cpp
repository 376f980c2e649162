// Games by e-mail: starting one, the contacts dialog, every turn written and read, the
// questions, the attachment warning, and two programs in two folders passing the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "fake_ports.h"
#include "files/atomic_file.h"
#include "files/contacts_file.h"
#include "flow/main_form.h"
#include "game/rules/random.h"
#include "support/temp_dir.h"

namespace stonemark {
namespace {

using namespace stonemark::testing;

// One program in a folder of its own, over fake ports.
struct Program : FakePorts {
    // Each Program has its own temporary folder, so two Programs in one test keep separate games
    // folders, contacts files and options files.
    TempDir dir;
    GameState s;
    FormModel form;
    // A fixed seed, so any random choice the flow makes repeats from run to run.
    SeededRandom random{1};
    // These two references bind to members of the FakePorts base, which is built before any field
    // here, so they are valid from the start; they only shorten the names the tests use.
    FakeEmailWindows& windows = emailWindows;
    FakeFileDialogs& files = fileDialogs;
    // Members are built in declaration order, and the flow is handed dir, s, form and random, so
    // this line must stay after them or it would receive unbuilt objects. MakePorts is asked for
    // the file dialog and e-mail ports this suite drives.
    MainForm flow{s, form, MakePorts(random, {.fileDialogs = true, .email = true}), dir.path()};

    // Form_Load runs once per Program, so every test begins from a loaded window. The contacts
    // tests call the dialog's own Form_Load separately.
    Program() { flow.Form_Load(); }

    std::filesystem::path Games() const { return dir / "games"; }
    // Board points are numbered x * 15 + y on the 15 by 15 board, so Click(7, 7) presses point
    // 112, the centre. The same index is read back from form.points and form.openingOffers.
    void Click(int x, int y) { flow.picArray_MouseDown(x * 15 + y, LeftButton); }

    // "Start Email Game..." to `file`, with the contacts dialog filled in and OK pressed.
    void Start(const std::string& file, const std::string& you, const std::string& yourEmail,
               const std::string& remote, const std::string& remoteEmail) {
        // The file dialog fake answers from this queue, so the name is pushed before the command
        // that opens the Save dialog. With the queue empty the dialog counts as cancelled, which
        // the cancel tests rely on.
        files.answers.push_back((Games() / file).string());
        flow.RunMenuCommand(mnuOptionsModeStartEmail);
        EmailContactsDialog& c = flow.Email().Contacts();
        c.yourName = you;
        c.yourEmail = yourEmail;
        c.remoteName = remote;
        c.remoteEmail = remoteEmail;
        // A fatal assertion here returns only from Start, not from the calling test, so the test
        // goes on even if OK refused the fields.
        ASSERT_TRUE(c.cmdOK_Click());
    }

    // Saves the last mail's attachment in this program's games folder and continues it.
    void Receive(const FakeMail::Message& message, const std::string& file = "received.qem") {
        // The receiving Program may never have started a game, so its games folder may not exist
        // yet.
        std::filesystem::create_directories(Games());
        // The bytes written are those FakeMail read when the mail was composed, so a later turn
        // that rewrites the sender's file does not change what the receiver gets.
        WriteBytes(Games() / file, message.contents);
        // The name is queued for the Open dialog that Continue Email Game shows, and the command
        // then loads the file as the receiver.
        files.answers.push_back((Games() / file).string());
        flow.RunMenuCommand(mnuOptionsModeLoadEmail);
    }

    // Needs at least one mail sent, because back() on an empty vector is undefined; this is why
    // callers assert on the count first.
    const FakeMail::Message& LastMail() const { return mail.sent.back(); }
};

std::vector<std::string> Lines(const std::string& text) {
    return SplitLines(text);
}

// Substring test, used where a key must be absent anywhere in the text, such as no "Mode=" in the
// options file.
bool Has(const std::string& text, std::string_view part) {
    return text.find(part) != std::string::npos;
}

// Whole-line match, so "EmailGameFlag: 1" does not also match a longer line that merely contains
// it.
bool HasLine(const std::string& text, std::string_view line) {
    for (const auto& l : Lines(text))
        if (l == line) return true;
    return false;
}

// ---------------------------------------------------------------------------------------------
// Addresses

TEST(PlainAddress, AcceptsOnlyLocalAtDomain) {
    // As the cases show, letters, digits, dot, plus, underscore and hyphen pass on both sides of a
    // single @, and a domain without a dot passes. Refused are a leading hyphen or dot, empty
    // parts, a doubled @ or dot, a label starting with a hyphen, spaces, quotes, a trailing
    // newline, query text, and characters such as %, ; and $.
    const struct {
        const char* address;
        bool plain;
    } cases[] = {
        {"anna@example.com", true},
        {"a.b+games_1-y@mail.example-host.org", true},
        {"a%b@example.com", false},
        {"me@localhost", true},
        {"", false},
        {"anna", false},
        {"@example.com", false},
        {"anna@", false},
        {"anna@@example.com", false},
        {"an na@example.com", false},
        {"-attach@example.com", false},
        {".anna@example.com", false},
        {"anna@example..com", false},
        {"anna@-example.com", false},
        {"anna@example.com?cc=x@y.z", false},
        {"anna@example.com\n", false},
        {"\"anna\"@example.com", false},
        {"anna;rm -rf@example.com", false},
        {"anna@exa$mple.com", false},
    };
    // Streaming the address names the failing case in the output; without it the loop would report
    // only the line.
    for (const auto& c : cases)
        EXPECT_EQ(IsPlainAddress(c.address), c.plain) << c.address;
}

// ---------------------------------------------------------------------------------------------
// Start Email Game

TEST(StartEmailGame, AsksForAFileInTheGamesFolderThenForThePlayers) {
    // F7 is expected to act as Start Email Game, as the dialog title checked below shows.
    Program a;
    a.files.answers.push_back((a.Games() / "match").string());
    a.flow.Form_KeyDown(Key::F7, 0);

    ASSERT_EQ(a.files.requests.size(), 1u);
    EXPECT_EQ(a.files.requests[0].kind, FileDialogKind::Save);
    EXPECT_EQ(a.files.requests[0].title, "Start Email Game");
    ASSERT_EQ(a.files.requests[0].filters.size(), 1u);
    EXPECT_EQ(a.files.requests[0].filters[0].name, ".qem");
    EXPECT_EQ(a.files.requests[0].filters[0].pattern, "*.qem");
    // The dialog opens in the games folder inside the Program's folder, and that folder is created
    // if it is missing.
    EXPECT_EQ(a.files.requests[0].folder, a.Games());
    EXPECT_TRUE(std::filesystem::is_directory(a.Games()));
    EXPECT_EQ(a.windows.contactsShown, &a.flow.Email().Contacts());
    // While the contacts dialog is open the command is still running, so New Game stays disabled
    // until OK or Cancel.
    EXPECT_FALSE(a.form[mnuGameNewGame].Enabled) << "no other game starts meanwhile";

    EmailContactsDialog& c = a.flow.Email().Contacts();
    c.yourName = "Anna";
    c.yourEmail = "anna@example.com";
    c.remoteName = "Ben";
    c.remoteEmail = "ben@example.com";
    ASSERT_TRUE(c.cmdOK_Click());
    EXPECT_EQ(a.s.EmailGameFile, (a.Games() / "match").string()) << "no extension is added";
    EXPECT_EQ(a.s.Settings.Mode, GameMode::EmailGame);
    EXPECT_FALSE(a.s.Settings.PcOpponent);
    // Once the game starts, undo and hint are off, and so are the second panel's draw and give-up,
    // since that panel is the remote player. Only the local player's draw and give-up stay on.
    for (Control c : {mnuToolsUndo, mnuToolsHint, cmdPlayer1Undo, cmdPlayer2Undo, cmdPlayer2Draw,
                      cmdPlayer2Giveup, mnuGameNewGame, mnuOptionsModeStartEmail}) {
        EXPECT_FALSE(a.form[c].Enabled) << ControlName(c);
    }
    EXPECT_TRUE(a.form[cmdPlayer1Draw].Enabled);
    EXPECT_TRUE(a.form[cmdPlayer1Giveup].Enabled);
}

TEST(StartEmailGame, NothingChangesBeforeOk) {
    // There are three ways to leave Start Email Game before OK: no file answer, an empty file
    // name, or Cancel in the contacts dialog. Each must leave the game state and every control as
    // they were.
    enum class Way { FileDialogCancelled, EmptyName, SettingsCancelled };
    for (const Way way : {Way::FileDialogCancelled, Way::EmptyName, Way::SettingsCancelled}) {
        // The trace prints the way as 0, 1 or 2, in enum order, naming which pass of the loop
        // failed.
        SCOPED_TRACE(static_cast<int>(way));
        Program a;
        // The window between two games against the computer, with the scores of the first.
        a.flow.RunMenuCommand(mnuOptionsModeUserPC);
        // A finished game with a win on record, so the test can see that scores and GameOver
        // survive the aborted command.
        a.s.Player1.Wins = 1;
        a.flow.EndGame();
        // A remembered file name, which must not be replaced by the one picked in the dialog.
        a.s.EmailGameFile = "earlier.qem";
        // Both snapshots are taken after setup, so only changes made by the command itself are
        // compared.
        const GameState before = a.s;
        const FormModel shown = a.form;
        a.dialogs.shown.clear();

        // An empty string answer counts as an empty name. FileDialogCancelled queues nothing,
        // which the fake treats as cancel.
        if (way == Way::EmptyName) a.files.answers.push_back(std::string());
        if (way == Way::SettingsCancelled)
            a.files.answers.push_back((a.Games() / "m.qem").string());
        a.flow.Form_KeyDown(Key::F7, 0);
        if (way == Way::SettingsCancelled) {
            ASSERT_EQ(a.windows.contactsShown, &a.flow.Email().Contacts());
            a.flow.Email().Contacts().cmdCancel_Click();
        }

        EXPECT_EQ(a.s.Settings, before.Settings);
        EXPECT_EQ(a.s.Player1.Name, before.Player1.Name);
        EXPECT_EQ(a.s.Player2.Name, before.Player2.Name);
        EXPECT_EQ(a.s.Player1.Wins, 1) << "the scores stay";
        EXPECT_EQ(a.s.EmailGameFile, "earlier.qem");
        EXPECT_TRUE(a.s.GameOver);
        // Every control is compared on caption, enabled, visible and checked, so any menu or
        // button the command touched is reported by name.
        for (int c = 0; c < ControlCount; ++c) {
            const Control control = static_cast<Control>(c);
            EXPECT_EQ(a.form[control].Caption, shown[control].Caption) << ControlName(control);
            EXPECT_EQ(a.form[control].Enabled, shown[control].Enabled) << ControlName(control);
            EXPECT_EQ(a.form[control].Visible, shown[control].Visible) << ControlName(control);
            EXPECT_EQ(a.form[control].Checked, shown[control].Checked) << ControlName(control);
        }
    }
}

TEST(StartEmailGame, OkStartsAGameWithTheLocalPlayerAsBlack) {
    Program a;
    // Set before Start so the test can see Start record the user's rule in SavedRule. The
    // rule-travel test shows the rule is put back from there when a turn ends.
    a.s.Settings.Rule = 1;
    a.Start("m.qem", "Anna", "anna@example.com", "Ben", "ben@example.com");
    EXPECT_FALSE(a.s.GameOver);
    EXPECT_EQ(a.s.Player1.Name, "Anna");
    EXPECT_EQ(a.s.Player1.Side, Black);
    EXPECT_EQ(a.s.Player2.Name, "Ben");
    EXPECT_EQ(a.s.Player2.Side, White);
    EXPECT_EQ(a.s.YourEmail, "anna@example.com");
    EXPECT_EQ(a.s.RemoteEmail, "ben@example.com");
    EXPECT_EQ(a.s.SavedRule, 1);
    EXPECT_EQ(a.s.SideToMove, Black);
    // PcSide Empty means no side is barred from the board at the start. A receiver, by contrast,
    // gets the remote player's colour here.
    EXPECT_EQ(a.s.PcSide, Empty);
    // MoveTop is the index of the last move, so -1 is an empty move list and 0 is one stone.
    EXPECT_EQ(a.s.MoveTop, -1);
    EXPECT_EQ(a.form[lbNamePlayer1].Caption, "Anna");
    EXPECT_TRUE(a.form[cmdPlayer1Draw].Enabled);
    EXPECT_FALSE(a.form[mnuToolsUndo].Enabled);
    EXPECT_FALSE(a.form[mnuToolsHint].Enabled);
    // Only Add in the contacts dialog writes emaillist.txt; OK just takes the fields.
    EXPECT_FALSE(std::filesystem::exists(a.dir / "emaillist.txt")) << "OK writes no contacts";
}

TEST(StartEmailGame, CancelOrAnEmptyNameEndsTheCommand) {
    // True runs the command with no queued answer, which the fake treats as cancel; false queues
    // an empty name.
    for (bool cancelled : {true, false}) {
        Program a;
        if (!cancelled) a.files.answers.push_back(std::string());
        a.flow.RunMenuCommand(mnuOptionsModeStartEmail);
        EXPECT_TRUE(a.s.GameOver);
        EXPECT_TRUE(a.form[mnuGameNewGame].Enabled) << "EndGame makes the window idle";
        EXPECT_EQ(a.windows.contactsShown, nullptr);
        if (cancelled) {
            EXPECT_TRUE(a.dialogs.shown.empty());
        } else {
            ASSERT_EQ(a.dialogs.shown.size(), 1u);
            EXPECT_EQ(a.dialogs.shown[0].title, "Error");
            EXPECT_EQ(a.dialogs.shown[0].text, "Illegal file name.");
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The contacts dialog

struct ContactsTest : ::testing::Test {
    Program a;
    // Declared after the Program because fields are built in order and this reference is taken
    // from its flow. The contacts file lives in the Program's folder, not in games.
    EmailContactsDialog& c = a.flow.Email().Contacts();
    std::filesystem::path file = a.dir / "emaillist.txt";
};

TEST_F(ContactsTest, WithoutAFileOpensEmptyAndEditWarns) {
    c.yourName = "left over";
    // Without emaillist.txt the dialog clears its own fields and lists, so the leftover name is
    // gone.
    c.Form_Load();
    EXPECT_EQ(c.yourName, "");
    EXPECT_TRUE(c.names.empty());
    // Edit hands the file to the mail port only when it exists. Here it warns instead, and
    // OpenFile is never called.
    c.cmdEdit_Click();
    ASSERT_EQ(a.dialogs.shown.size(), 1u);
    EXPECT_EQ(a.dialogs.shown[0].title, "Warning");
    EXPECT_EQ(a.dialogs.shown[0].text, "File doesn't exit yet.");
    EXPECT_TRUE(a.mail.opened.empty());
}

TEST_F(ContactsTest, LoadsTrimmedLinesAndKeepsSpacesBesideTheSeparator) {
    WriteBytes(file,
               "  Anna ### anna@example.com  \r\nBen###ben@example.com\r\nno separator\r\n"
               " Cleo###cleo@example.com\r\n");
    c.Form_Load();
    EXPECT_EQ(c.yourName, "Anna ");
    EXPECT_EQ(c.yourEmail, " anna@example.com");
    EXPECT_EQ(c.names, (std::vector<std::string>{"Ben", "Cleo"}));
    EXPECT_EQ(c.emails, (std::vector<std::string>{"ben@example.com", "cleo@example.com"}));
    // Picking from either list fills both remote fields from the same index: name index 1 gives
    // Cleo, then e-mail index 0 gives Ben.
    c.cbRemoteName_Click(1);
    EXPECT_EQ(c.remoteName, "Cleo");
    EXPECT_EQ(c.remoteEmail, "cleo@example.com");
    c.cbRemoteEmail_Click(0);
    EXPECT_EQ(c.remoteName, "Ben");
    EXPECT_EQ(c.remoteEmail, "ben@example.com");
}

TEST_F(ContactsTest, AddRewritesTheFileAndListsTwiceWhatIsAddedTwice) {
    c.Form_Load();
    c.yourName = "Anna";
    c.yourEmail = "anna@example.com";
    c.remoteName = "Ben";
    c.remoteEmail = "ben@example.com";
    // Add writes the own line first and then every listed contact. It appends the remote pair each
    // time without a duplicate check, so two clicks list Ben twice.
    c.cmdAdd_Click();
    c.cmdAdd_Click();
    EXPECT_EQ(c.names.size(), 2u);
    EXPECT_EQ(ReadBytes(file),
              "Anna###anna@example.com\r\nBen###ben@example.com\r\n"
              "Ben###ben@example.com\r\n");

    c.remoteName.clear();  // nothing to add, but the file is still rewritten
    c.yourName = "Anna B";
    // With the remote name empty nothing is appended, but the own line is rewritten with the new
    // name. The file therefore shows "Anna B" and still both Ben lines.
    c.cmdAdd_Click();
    EXPECT_EQ(c.names.size(), 2u);
    EXPECT_EQ(ReadBytes(file),
              "Anna B###anna@example.com\r\nBen###ben@example.com\r\n"
              "Ben###ben@example.com\r\n");

    // Now that the file exists, Edit passes its path to the mail port's OpenFile and shows no
    // message.
    c.cmdEdit_Click();
    EXPECT_EQ(a.mail.opened, std::vector<std::filesystem::path>{file});
    EXPECT_TRUE(a.dialogs.shown.empty());
}

TEST_F(ContactsTest, AFirstLineWithoutTheSeparatorIsLostAtTheNextAdd) {
    WriteBytes(file, "just a name\r\nBen###ben@example.com\r\n");
    c.Form_Load();
    EXPECT_EQ(c.yourName, "");
    // The first line had no ###, so loading left the own fields empty. This Add writes those empty
    // fields as "###", so "just a name" is lost; nothing is appended because the remote name is
    // empty.
    c.cmdAdd_Click();
    EXPECT_EQ(ReadBytes(file), "###\r\nBen###ben@example.com\r\n");
}

TEST_F(ContactsTest, OkWantsEveryFieldAndPlainAddresses) {
    // The dialog is opened through the real command so that OK has a game to start. The same
    // dialog object is reused for every case below.
    a.files.answers.push_back((a.Games() / "m.qem").string());
    a.flow.RunMenuCommand(mnuOptionsModeStartEmail);
    const struct {
        const char* yourEmail;
        const char* remoteName;
        const char* remoteEmail;
        const char* message;
    } cases[] = {
        {"anna@example.com", "", "ben@example.com", "You haven't filled all the info."},
        {"", "Ben", "ben@example.com", "You haven't filled all the info."},
        {"anna@example.com", "Ben", "ben at example.com",
         "\"ben at example.com\" is not a plain e-mail address. Please write it as "
         "name@example.com."},
        {"-x@example.com", "Ben", "ben@example.com",
         "\"-x@example.com\" is not a plain e-mail address. Please write it as "
         "name@example.com."},
    };
    // An empty field gives the fill-in message before any address check. A non-plain address on
    // either side is quoted in the message.
    for (const auto& k : cases) {
        // Cleared for each case so exactly one message is counted per case.
        a.dialogs.shown.clear();
        c.yourName = "Anna";
        c.yourEmail = k.yourEmail;
        c.remoteName = k.remoteName;
        c.remoteEmail = k.remoteEmail;
        // OK returns false while a field is wrong, which keeps the dialog open; the game stays
        // over meanwhile.
        EXPECT_FALSE(c.cmdOK_Click()) << "the dialog stays open";
        ASSERT_EQ(a.dialogs.shown.size(), 1u);
        EXPECT_EQ(a.dialogs.shown[0].title, "Error");
        EXPECT_EQ(a.dialogs.shown[0].text, k.message);
        EXPECT_TRUE(a.s.GameOver) << "no game has started";
    }
}

TEST_F(ContactsTest, CancelEndsTheCommand) {
    a.files.answers.push_back((a.Games() / "m.qem").string());
    a.flow.RunMenuCommand(mnuOptionsModeStartEmail);
    // The command is still running while the dialog is open. Cancel ends it through EndGame, which
    // turns New Game back on.
    EXPECT_FALSE(a.form[mnuGameNewGame].Enabled);
    c.cmdCancel_Click();
    EXPECT_TRUE(a.s.GameOver);
    EXPECT_TRUE(a.form[mnuGameNewGame].Enabled);
}

// ---------------------------------------------------------------------------------------------
// Sending a turn

struct SendTest : ::testing::Test {
    void SetUp() override {
        a.Start("m.qem", "Anna", "anna@example.com", "Ben", "ben@example.com");
    }
    Program a;
};

TEST_F(SendTest, AStoneWritesFlagOneEndsTheGameAndMailsTheFile) {
    // In an e-mail game one stone is a whole turn. It is written to the file, the local game ends
    // until the reply comes, and Continue Email Game is offered.
    a.Click(7, 7);
    EXPECT_TRUE(a.s.GameOver);
    EXPECT_TRUE(a.form[mnuOptionsModeLoadEmail].Enabled);
    ASSERT_EQ(a.mail.sent.size(), 1u);
    const auto& m = a.LastMail();
    EXPECT_EQ(m.address, "ben@example.com");
    EXPECT_EQ(m.subject, "Stonemark Game");
    EXPECT_EQ(m.attachment, a.Games() / "m.qem");
    // The header lines, in order: the players with their sides; the address line with the
    // recipient first; the flag and its legend; the mode. The move list is the last line.
    const auto lines = Lines(m.contents);
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[0], "Anna(Black) vs Ben(White)");
    EXPECT_EQ(lines[1], "ben@example.com vs anna@example.com");
    EXPECT_EQ(lines[2], "EmailGameFlag: 1");
    EXPECT_EQ(lines[3], "Flag Constant: 1-normal 2-Draw Request 3-Resign 4-Draw 5-Win");
    EXPECT_EQ(lines[4], "Mode: 5");
    EXPECT_TRUE(HasLine(m.contents, "Game is not over yet."));
    // The leading and trailing spaces belong to the move-list format, so the line is compared
    // whole.
    EXPECT_EQ(lines.back(), "      1 H8 ");
    EXPECT_EQ(a.windows.warningsShown, 1) << "the attachment warning comes first";
}

TEST_F(SendTest, TheStoneThatFillsTheBoardWritesADraw) {
    // Pairs of stones in every row, shifted by two from row to row: no line holds five.
    auto colour = [](int x, int y) { return (y + 2 * x) % 4 < 2 ? Black : White; };
    // Worked colours: row 0 reads B B W W B B and so on, and row 1 starts two later with W W B B.
    // colour(14, 14) = (14 + 28) % 4 = 2, so the last point is White. Point (14, 14) is left empty
    // for the click.
    for (int x = 0; x < 15; ++x) {
        for (int y = 0; y < 15; ++y) {
            if (x == 14 && y == 14) continue;
            // Each stone goes both on the board and into the move list, so the board and MoveTop
            // agree as after real play; 224 moves are recorded this way.
            a.s.Board[x][y] = colour(x, y);
            PushMove(a.s, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), colour(x, y));
        }
    }
    // The side to move is set to the colour the pattern wants at the last point, so the final
    // click keeps the pattern and makes no five.
    a.s.SideToMove = colour(14, 14);
    a.Click(14, 14);
    // A full board without a five is a tie: both players get a draw, and the file carries flag 4
    // with the tie line.
    EXPECT_TRUE(a.s.GameOver);
    EXPECT_EQ(a.s.Player1.Draws, 1);
    EXPECT_EQ(a.s.Player2.Draws, 1);
    ASSERT_EQ(a.mail.sent.size(), 1u);
    EXPECT_TRUE(HasLine(a.LastMail().contents, "EmailGameFlag: 4"));
    EXPECT_TRUE(HasLine(a.LastMail().contents, "Game was a tie."));
}

TEST_F(SendTest, DrawAndGiveUpDoNothingBeforeTheFirstStone) {
    // Before any stone both buttons do nothing at all: no question, no file and no mail.
    a.flow.cmdPlayer1Draw_Click();
    a.flow.cmdPlayer1Giveup_Click();
    EXPECT_FALSE(a.s.GameOver);
    EXPECT_TRUE(a.mail.sent.empty());
    EXPECT_TRUE(a.dialogs.shown.empty());
}

TEST_F(SendTest, ATurnThatCannotBeWrittenIsNotSentAndTheBoardStaysAsItWas) {
    // A file inside a folder that does not exist cannot be written, which is how this test makes
    // the write fail.
    a.s.EmailGameFile = (a.dir / "no such folder" / "m.qem").string();
    a.Click(7, 7);
    EXPECT_TRUE(a.mail.sent.empty());
    ASSERT_EQ(a.dialogs.shown.size(), 1u);
    EXPECT_EQ(a.dialogs.shown[0].title, "Error");
    // The expected text is built from the system's message for a missing directory, so the check
    // holds whatever words the platform uses.
    EXPECT_NE(a.dialogs.shown[0].text.find(
                  "could not be written (" +
                  std::make_error_code(std::errc::no_such_file_or_directory).message() +
                  "), so nothing was sent"),
              std::string::npos)
        << a.dialogs.shown[0].text;
    // After the failed write the stone is taken back in both the state and the drawn board, and
    // Black is still to move, so the turn is as it was before the click.
    EXPECT_FALSE(a.s.GameOver);
    EXPECT_EQ(a.s.MoveTop, -1);
    EXPECT_EQ(a.s.Board[7][7], Empty);
    EXPECT_EQ(a.form.points[7 * 15 + 7], Empty);
    EXPECT_EQ(a.s.SideToMove, Black);

    a.s.EmailGameFile = (a.Games() / "m.qem").string();
    // With a writable path the same point can be pressed again, and this time a mail goes out.
    a.Click(7, 7);
    EXPECT_EQ(a.mail.sent.size(), 1u) << "the same move can be made again";
}

TEST_F(SendTest, AGiveUpThatCannotBeWrittenCountsNothing) {
    a.s.MoveTop = 0;  // one stone is on the board as far as the guard is concerned
    // A missing folder makes the write fail, and the give-up must then leave the winner, the loss
    // count and the game state untouched.
    a.s.EmailGameFile = (a.dir / "missing" / "m.qem").string();
    a.flow.cmdPlayer1Giveup_Click();  // the question is answered Yes
    EXPECT_EQ(a.s.Winner, Empty);
    EXPECT_EQ(a.s.Player1.Losses, 0);
    EXPECT_FALSE(a.s.GameOver);
    EXPECT_TRUE(a.mail.sent.empty());
}

TEST_F(SendTest, ClosingWhileTheWinningFiveBlinksStartsNothingMore) {
    // Black already has four stones at x 7, y 3 to 6, so the click at (7, 7) makes five and starts
    // the blink of the winning line.
    for (int y = 3; y < 7; ++y) {
        a.s.Board[7][y] = Black;
        PushMove(a.s, 7, static_cast<std::int16_t>(y), Black);
    }
    // The game is over as the five starts to blink, so the window closes without a question.
    a.clock.After(750, [&] {
        // The fake clock runs this callback when it reaches 750, during the blink. Since the game
        // is already over, Form_QueryUnload lets the window close.
        if (a.flow.Form_QueryUnload()) a.clock.closing = true;
    });
    // The turn file is written before the blink. The attachment warning, the mail program and the
    // win count come after it, and all are skipped once the window is closing.
    a.Click(7, 7);
    ASSERT_TRUE(a.clock.closing);
    EXPECT_TRUE(HasLine(ReadBytes(a.Games() / "m.qem"), "EmailGameFlag: 5"))
        << "the turn was written before the blink";
    EXPECT_TRUE(a.mail.sent.empty()) << "the mail program was started after the close";
    EXPECT_EQ(a.windows.warningsShown, 0);
    EXPECT_TRUE(a.dialogs.shown.empty());
    EXPECT_EQ(a.s.Player1.Wins, 0);
}

TEST_F(SendTest, AGameBegunWhileTheWinningFiveBlinksIsLeftAlone) {
    for (int y = 3; y < 7; ++y) {
        a.s.Board[7][y] = Black;
        PushMove(a.s, 7, static_cast<std::int16_t>(y), Black);
    }
    // During the blink the user leaves the e-mail game and then starts a new one. The rest of the
    // old turn must then neither mail nor touch the new game.
    a.clock.After(750, [&] { a.flow.Form_KeyDown(Key::Escape, 0); });
    a.clock.After(800, [&] { a.flow.Form_KeyDown(Key::F5, 0); });  // two people
    a.Click(7, 7);
    // The new two-person game is running with no stone on it.
    EXPECT_EQ(a.s.Settings.Mode, GameMode::UserVsUser);
    EXPECT_FALSE(a.s.GameOver) << "the new game was ended";
    EXPECT_EQ(a.s.MoveTop, -1);
    EXPECT_TRUE(a.mail.sent.empty());
    EXPECT_TRUE(HasLine(ReadBytes(a.Games() / "m.qem"), "EmailGameFlag: 5"));
}

TEST_F(SendTest, TheAttachmentWarningsOkWritesTheOptionsFileAndCanHideItself) {
    a.Click(7, 7);
    ASSERT_NE(a.windows.warning, nullptr);
    EXPECT_FALSE(a.form[mnuOptionRemember].Checked);
    // Passing true hides the reminder: EmailReminder becomes 0 and is written to default.qop at
    // once, even though Remember is not ticked.
    a.windows.warning->cmdOK_Click(true);
    EXPECT_EQ(a.s.EmailReminder, 0);
    const std::string options = ReadBytes(a.dir / "default.qop");
    EXPECT_TRUE(HasLine(options, "EmailReminder=0")) << options;

    // The same warning object can be pressed again; false brings the reminder back and rewrites
    // the file.
    a.windows.warning->cmdOK_Click(false);
    EXPECT_EQ(a.s.EmailReminder, 1);
    EXPECT_TRUE(HasLine(ReadBytes(a.dir / "default.qop"), "EmailReminder=1"));

    // With the reminder at 0 a send goes straight to the mail program, so the warning count stays
    // at 1 while two mails go out.
    a.s.EmailReminder = 0;
    a.flow.Email().SendEmailGame();
    EXPECT_EQ(a.windows.warningsShown, 1);
    EXPECT_EQ(a.mail.sent.size(), 2u);
}

// The reminder's choice is kept without turning on "Remember Last Mode && Options", and the
// next start is not an e-mail game with no file or players.
TEST_F(SendTest, TheReminderKeepsItsChoiceAloneWhereTheOptionsAreNotRemembered) {
    a.Click(7, 7);
    ASSERT_NE(a.windows.warning, nullptr);
    ASSERT_FALSE(a.form[mnuOptionRemember].Checked);
    a.windows.warning->cmdOK_Click(true);
    // With Remember unticked, the options file holds the reminder but no mode, so it cannot
    // restart the e-mail game.
    const std::string options = ReadBytes(a.dir / "default.qop");
    EXPECT_FALSE(Has(options, "Mode=")) << options;

    // A fresh Program with its own folder, given a copy of the options file, stands for the next
    // start.
    Program next;
    WriteBytes(next.dir / "default.qop", options);
    next.flow.LoadOptions(false);
    EXPECT_FALSE(next.form[mnuOptionRemember].Checked) << "the user never chose it";
    EXPECT_EQ(next.s.EmailReminder, 0) << "the reminder's choice is kept";
    // With no mode in the file, the game is in PcVsUser after loading.
    EXPECT_EQ(next.s.Settings.Mode, GameMode::PcVsUser);

    // Ticking Remember keeps every option, the reminder's among them; unticking it keeps the
    // reminder's choice still.
    next.flow.RunMenuCommand(mnuOptionRemember);
    // Ticking Remember writes the menus' mode line, Mode=0, beside the reminder's 0.
    EXPECT_TRUE(HasLine(ReadBytes(next.dir / "default.qop"), "Mode=0"));
    EXPECT_TRUE(HasLine(ReadBytes(next.dir / "default.qop"), "EmailReminder=0"));
    // Unticking and loading again leaves Remember off but keeps the reminder at 0.
    next.flow.RunMenuCommand(mnuOptionRemember);
    next.flow.LoadOptions(false);
    EXPECT_FALSE(next.form[mnuOptionRemember].Checked);
    EXPECT_EQ(next.s.EmailReminder, 0);
}

TEST_F(SendTest, RememberedOptionsNeverStartInAnEmailGame) {
    // Remember is ticked before the turn, so the warning's OK writes every option. The mode
    // written must still not be the e-mail game's.
    a.flow.RunMenuCommand(mnuOptionRemember);
    ASSERT_TRUE(a.form[mnuOptionRemember].Checked);
    a.Click(7, 7);
    a.windows.warning->cmdOK_Click(true);
    const std::string options = ReadBytes(a.dir / "default.qop");
    EXPECT_TRUE(HasLine(options, "Mode=0")) << "the menus' mode, not the e-mail game's\n"
                                            << options;

    // A file that says Mode=5 all the same (an older copy wrote it) starts in the default mode.
    Program next;
    // Loading is expected to tick Remember from the file, put the mode back to PcVsUser with its
    // menu checked, and still take Rule=1.
    WriteBytes(next.dir / "default.qop", "Mode=5\r\nRule=1\r\n");
    next.flow.LoadOptions(false);
    EXPECT_TRUE(next.form[mnuOptionRemember].Checked);
    EXPECT_EQ(next.s.Settings.Mode, GameMode::PcVsUser);
    EXPECT_TRUE(next.form[mnuOptionsModePCUser].Checked);
    EXPECT_EQ(next.s.Settings.Rule, 1) << "the other options are read";
}

TEST_F(SendTest, AMailProgramThatCannotBeOpenedIsSaidWithTheFilesPath) {
    // Compose still records the mail but returns false, as when no mail program could be started.
    a.mail.opens = false;
    a.Click(7, 7);
    ASSERT_EQ(a.mail.sent.size(), 1u) << "it was asked";
    ASSERT_EQ(a.dialogs.shown.size(), 1u);
    EXPECT_EQ(a.dialogs.shown[0].title, "Warning");
    EXPECT_EQ(a.dialogs.shown[0].text,
              "The game file was saved, but no mail program could be opened to send it. Please "
              "send \"" +
                  (a.Games() / "m.qem").string() + "\" to ben@example.com by hand.");
    // The warning sends the user to the file, so the file must already hold the turn.
    EXPECT_TRUE(HasLine(ReadBytes(a.Games() / "m.qem"), "      1 H8 ")) << "the turn is in it";

    a.mail.opens = true;
    a.dialogs.shown.clear();
    // Resending through the Email object with a working mail program shows no message.
    a.flow.Email().SendEmailGame();
    EXPECT_TRUE(a.dialogs.shown.empty()) << "nothing said when the mail program opens";
}

TEST_F(SendTest, AnAddressThatIsNotPlainIsNeverHandedToTheMailProgram) {
    // This address has spaces and a leading hyphen, so it fails the plain-address test. The send
    // stops before the warning and before Compose.
    a.s.RemoteEmail = "--attach=/etc/passwd x@y.z";
    a.flow.Email().SendEmailGame();
    EXPECT_TRUE(a.mail.sent.empty());
    EXPECT_EQ(a.windows.warningsShown, 0);
    ASSERT_EQ(a.dialogs.shown.size(), 1u);
    EXPECT_EQ(a.dialogs.shown[0].title, "Error");
}

// ---------------------------------------------------------------------------------------------
// Continue Email Game

TEST(ContinueEmailGame, CancelAndAMissingFileEndTheCommand) {
    Program b;
    // F8 is expected to act as Continue Email Game. With no queued answer the Open dialog counts
    // as cancelled, and nothing is said.
    b.flow.Form_KeyDown(Key::F8, 0);
    ASSERT_EQ(b.files.requests.size(), 1u);
    EXPECT_EQ(b.files.requests[0].kind, FileDialogKind::Open);
    std::vector<std::string> filters;
    for (const auto& f : b.files.requests[0].filters)
        filters.push_back(f.name + "|" + f.pattern);
    // Filters are compared as name|pattern pairs, in order: .qem, .txt, then all files.
    EXPECT_EQ(filters, (std::vector<std::string>{".qem|*.qem", ".txt|*.txt", "All files|*.*"}));
    EXPECT_EQ(b.files.requests[0].folder, b.Games());
    EXPECT_TRUE(b.s.GameOver);
    EXPECT_TRUE(b.dialogs.shown.empty());

    // A name in the games folder that was never written: the command reports it and ends with the
    // window idle.
    b.files.answers.push_back((b.Games() / "gone.qem").string());
    b.flow.RunMenuCommand(mnuOptionsModeLoadEmail);
    ASSERT_EQ(b.dialogs.shown.size(), 1u);
    EXPECT_EQ(b.dialogs.shown[0].title, "Error");
    EXPECT_EQ(b.dialogs.shown[0].text, "File does not exist.");
    EXPECT_TRUE(b.s.GameOver);
    EXPECT_TRUE(b.form[mnuGameNewGame].Enabled);
}

TEST(ContinueEmailGame, AFileThatFailsToLoadEndsTheCommand) {
    Program b;
    std::filesystem::create_directories(b.Games());
    // A single line with no players line makes the loader fail, and the reason follows the general
    // message.
    WriteBytes(b.Games() / "broken.qem", "not a game file\r\n");
    b.files.answers.push_back((b.Games() / "broken.qem").string());
    b.flow.RunMenuCommand(mnuOptionsModeLoadEmail);
    ASSERT_EQ(b.dialogs.shown.size(), 1u);
    EXPECT_EQ(b.dialogs.shown[0].title, "Error");
    EXPECT_EQ(b.dialogs.shown[0].text,
              "Fail to load game / position.\r\nThe file ends before its players line.");
    EXPECT_TRUE(b.s.GameOver);
    EXPECT_TRUE(b.form[mnuGameNewGame].Enabled) << "the window is idle again";
    EXPECT_TRUE(b.form[mnuOptionsModeLoadEmail].Enabled) << "another file can be chosen";
    // Draw and give-up are off because no game is running.
    EXPECT_FALSE(b.form[cmdPlayer1Draw].Enabled);
    EXPECT_FALSE(b.form[cmdPlayer1Giveup].Enabled);
}

TEST(ContinueEmailGame, AFileWithAStrangeAddressIsRefused) {
    Program a;
    a.Start("m.qem", "Anna", "anna@example.com", "Ben", "ben@example.com");
    a.Click(7, 7);
    FakeMail::Message m = a.LastMail();
    const std::string line = "ben@example.com vs anna@example.com";
    m.contents.replace(m.contents.find(line), line.size(), "ben@example.com vs -x@example.com");
    Program b;
    b.Receive(m);
    ASSERT_EQ(b.dialogs.shown.size(), 1u);
    EXPECT_EQ(b.dialogs.shown[0].title, "Error");
    EXPECT_NE(b.dialogs.shown[0].text.find("\"-x@example.com\""), std::string::npos);
    EXPECT_TRUE(b.s.GameOver);
    EXPECT_TRUE(b.mail.sent.empty());
}

TEST(ContinueEmailGame, AFinishedFlagWithoutFinishedMarkersSaysTheGameIsOver) {
    // Each finishing flag is written into a file whose text still says the game is not over. The
    // receiver reports a finished game with the two names and mails nothing.
    for (const char* flag : {"3", "4", "5"}) {
        Program a;
        a.Start("m.qem", "Anna", "anna@example.com", "Ben", "ben@example.com");
        a.Click(7, 7);
        FakeMail::Message m = a.LastMail();
        const std::string line = "EmailGameFlag: 1";
        m.contents.replace(m.contents.find(line), line.size(),
                           std::string("EmailGameFlag: ") + flag);
        Program b;
        b.Receive(m);
        ASSERT_EQ(b.dialogs.shown.size(), 1u) << flag;
        EXPECT_EQ(b.dialogs.shown[0].title, "Game already finished");
        EXPECT_EQ(b.dialogs.shown[0].text, "Anna - Ben");
        EXPECT_TRUE(b.s.GameOver);
        EXPECT_TRUE(b.mail.sent.empty());
    }
}

// ---------------------------------------------------------------------------------------------
// Two programs in two folders play whole games by passing the file

struct ExchangeTest : ::testing::Test {
    void SetUp() override {
        // Only Anna's program starts the game; Ben's Program b first sees it through Receive.
        a.Start("anna-ben.qem", "Anna", "anna@example.com", "Ben", "ben@example.com");
    }
    // One turn each way: `from` plays (x, y), `to` receives the file.
    void Turn(Program& from, Program& to, int x, int y) {
        // Turn plays one stone on the sender, which mails the file, and loads that mail in the
        // receiver. If no mail was sent, the assertion stops the helper before LastMail reads an
        // empty list.
        from.Click(x, y);
        ASSERT_FALSE(from.mail.sent.empty());
        to.Receive(from.LastMail());
    }
    Program a;
    Program b;
};

TEST_F(ExchangeTest, TheReceiverMovesNextAndTheAddressLineSwapsAtEveryTurn) {
    a.Click(7, 7);
    // Anna's file goes to Ben, so Ben's address comes first.
    EXPECT_EQ(Lines(a.LastMail().contents)[1], "ben@example.com vs anna@example.com");
    b.Receive(a.LastMail());
    EXPECT_TRUE(b.dialogs.shown.empty());
    EXPECT_FALSE(b.s.GameOver);
    EXPECT_EQ(b.s.Settings.Mode, GameMode::EmailGame);
    // On load, the receiver's own player is Player1 with the receiver's addresses, and White is to
    // move. PcSide marks Black, the remote player's colour, as not playable here.
    EXPECT_EQ(b.s.SideToMove, White);
    EXPECT_EQ(b.s.PcSide, Black) << "the remote player's stones cannot be played";
    EXPECT_EQ(b.s.Player1.Name, "Ben");
    EXPECT_EQ(b.s.Player1.Side, White);
    EXPECT_EQ(b.s.Player2.Name, "Anna");
    EXPECT_EQ(b.s.YourEmail, "ben@example.com");
    EXPECT_EQ(b.s.RemoteEmail, "anna@example.com");
    EXPECT_EQ(b.s.Board[7][7], Black);
    EXPECT_FALSE(b.form[mnuToolsUndo].Enabled);
    EXPECT_FALSE(b.form[cmdPlayer1Undo].Enabled);
    EXPECT_TRUE(b.form[cmdPlayer1Draw].Enabled);
    EXPECT_EQ(b.form[lbNamePlayer1].Caption, "Ben");
    // Only Player1's timer is on.
    EXPECT_TRUE(b.form[TimerPlayer1].Enabled);
    EXPECT_FALSE(b.form[TimerPlayer2].Enabled);

    b.Click(7, 7);  // Anna's stone: refused
    EXPECT_TRUE(b.mail.sent.empty());
    // A stone on an empty point sends the turn back to Anna. The address line is swapped, and the
    // first line still names Anna as Black.
    b.Click(6, 6);
    ASSERT_EQ(b.mail.sent.size(), 1u);
    EXPECT_EQ(b.LastMail().address, "anna@example.com");
    const auto lines = Lines(b.LastMail().contents);
    EXPECT_EQ(lines[0], "Anna(Black) vs Ben(White)");
    EXPECT_EQ(lines[1], "anna@example.com vs ben@example.com");
    EXPECT_EQ(lines.back(), "      1 H8     2 G9 ");

    // Back in Anna's program the roles swap again: she is Player1 and Black is to move.
    a.Receive(b.LastMail());
    EXPECT_EQ(a.s.SideToMove, Black);
    EXPECT_EQ(a.s.Player1.Name, "Anna");
    EXPECT_EQ(a.s.YourEmail, "anna@example.com");
    EXPECT_EQ(a.s.RemoteEmail, "ben@example.com");
    // Each turn writes the recipient first on the address line, so the line flips with every file.
    Turn(a, b, 7, 8);
    EXPECT_EQ(Lines(a.LastMail().contents)[1], "ben@example.com vs anna@example.com");
}

TEST_F(ExchangeTest, AFiveWinsAndTheReceiverMayReplayTheFinishedGame) {
    a.Click(7, 7);
    b.Receive(a.LastMail());
    // Anna plays x 7 from y 7 to y 11 while Ben plays along x 0. Anna's fifth stone, the ninth of
    // the game, makes five.
    Turn(b, a, 0, 0);
    Turn(a, b, 7, 8);
    Turn(b, a, 0, 1);
    Turn(a, b, 7, 9);
    Turn(b, a, 0, 2);
    Turn(a, b, 7, 10);
    Turn(b, a, 0, 3);
    a.Click(7, 11);  // five
    EXPECT_EQ(a.s.Winner, Black);
    EXPECT_EQ(a.s.Player1.Wins, 1);
    EXPECT_EQ(a.dialogs.Texts().back(), "Anna Wins!");
    const std::string file = a.LastMail().contents;
    EXPECT_TRUE(HasLine(file, "EmailGameFlag: 5"));
    EXPECT_TRUE(HasLine(file, "Game won by Anna"));
    EXPECT_TRUE(HasLine(file, "     Anna - Ben 1-0"));

    // A third Program loads the finished file once for each answer to the replay question. Rule is
    // set to 1 first so the No case can show the rule being restored.
    for (Answer answer : {Answer::No, Answer::Yes}) {
        Program c;
        c.dialogs.answers.push_back(answer);
        c.s.Settings.Rule = 1;
        c.Receive(a.LastMail());
        ASSERT_FALSE(c.dialogs.shown.empty());
        EXPECT_EQ(c.dialogs.shown[0].title, "Email Game Finished");
        EXPECT_EQ(c.dialogs.shown[0].text,
                  "This game is finished. Anna - Ben 1-0\n\rDo you want to replay it?");
        EXPECT_TRUE(c.s.GameOver);
        EXPECT_FALSE(c.form[cmdPlayer1Giveup].Enabled);
        EXPECT_FALSE(c.form[cmdPlayer1Draw].Enabled);
        EXPECT_TRUE(c.mail.sent.empty());
        if (answer == Answer::No) {
            EXPECT_EQ(c.s.Settings.Rule, 1) << "the rule is put back";
            EXPECT_EQ(c.s.Board[7][11], Empty);
        } else {
            EXPECT_EQ(c.s.Board[7][11], Black) << "the game was replayed to its five";
            // Replaying the nine moves plays nine stone sounds, ending on the winning stone at (7,
            // 11).
            EXPECT_EQ(c.sounds.Count(Sound::Stone), 9);
        }
    }
}

TEST_F(ExchangeTest, AGiveUpIsWrittenAsAWinForTheReceiver) {
    a.Click(7, 7);
    b.Receive(a.LastMail());
    // Ben is White, so his give-up makes Black the winner. Ben gets the loss and Anna the win, and
    // the file carries flag 3 with Anna as winner.
    b.flow.cmdPlayer1Giveup_Click();  // Yes
    EXPECT_EQ(b.dialogs.shown.back().text,
              "You are going to give up the game, you'll be counted as losing the game, are you "
              "sure?");
    EXPECT_TRUE(b.s.GameOver);
    EXPECT_EQ(b.s.Winner, Black);
    EXPECT_EQ(b.s.Player1.Losses, 1);
    EXPECT_EQ(b.s.Player2.Wins, 1);
    ASSERT_EQ(b.mail.sent.size(), 1u);
    const std::string file = b.LastMail().contents;
    EXPECT_TRUE(HasLine(file, "EmailGameFlag: 3"));
    EXPECT_TRUE(HasLine(file, "Game won by Anna"));
    EXPECT_TRUE(HasLine(file, "     Anna - Ben 1-0"));

    // Anna declines the replay, so only the finished dialog is checked.
    a.dialogs.answers.push_back(Answer::No);
    a.Receive(b.LastMail());
    EXPECT_EQ(a.dialogs.shown.back().title, "Email Game Finished");
}

TEST_F(ExchangeTest, AGiveUpAnsweredNoChangesNothing) {
    a.Click(7, 7);
    b.Receive(a.LastMail());
    // No to the give-up question leaves the game running and sends nothing.
    b.dialogs.answers.push_back(Answer::No);
    b.flow.cmdPlayer1Giveup_Click();
    EXPECT_FALSE(b.s.GameOver);
    EXPECT_EQ(b.s.Winner, Empty);
    EXPECT_TRUE(b.mail.sent.empty());
}

TEST_F(ExchangeTest, ADrawRefusedGoesBackUnchangedAndTheRequesterMovesAgain) {
    a.Click(7, 7);
    b.Receive(a.LastMail());
    b.Click(6, 6);
    a.Receive(b.LastMail());
    // Anna asks for a draw on her turn. The file gets flag 2 with the game still not over, and her
    // program waits.
    a.flow.cmdPlayer1Draw_Click();
    EXPECT_TRUE(a.s.GameOver);
    const std::string request = a.LastMail().contents;
    EXPECT_TRUE(HasLine(request, "EmailGameFlag: 2"));
    EXPECT_TRUE(HasLine(request, "Game is not over yet."));
    EXPECT_EQ(Lines(request)[1], "ben@example.com vs anna@example.com");

    // Ben refuses. His program shows the draw question, then mails the file back to Anna with flag
    // 1 and the same two moves.
    b.dialogs.answers.push_back(Answer::No);
    b.Receive(a.LastMail());
    ASSERT_EQ(b.dialogs.shown.size(), 1u);
    EXPECT_EQ(b.dialogs.shown[0].title, "Draw Request");
    EXPECT_EQ(b.dialogs.shown[0].text, "Anna wants a draw. Do you agree?");
    EXPECT_EQ(b.s.Player1.Name, "Ben") << "the last stone was Ben's own";
    EXPECT_TRUE(b.s.GameOver);
    const std::string answer = b.LastMail().contents;
    EXPECT_EQ(b.LastMail().address, "anna@example.com");
    EXPECT_TRUE(HasLine(answer, "EmailGameFlag: 1"));
    EXPECT_EQ(Lines(answer)[1], "anna@example.com vs ben@example.com");
    EXPECT_EQ(Lines(answer).back(), "      1 H8     2 G9 ") << "the board is unchanged";

    // Anna receives the refusal with Black to move again, and her next stone is recorded at move
    // index 2 as Black.
    a.Receive(b.LastMail());
    EXPECT_FALSE(a.s.GameOver);
    EXPECT_EQ(a.s.SideToMove, Black);
    EXPECT_EQ(a.s.Player1.Name, "Anna");
    a.Click(7, 8);
    EXPECT_EQ(a.s.Moves[2].Side, Black);
}

TEST_F(ExchangeTest, ADrawAcceptedEndsTheGameAsATieForBoth) {
    a.Click(7, 7);
    b.Receive(a.LastMail());
    // Here Ben asks and Anna accepts. Her program answers at once with flag 4, the tie line and
    // 0.5-0.5.
    b.flow.cmdPlayer1Draw_Click();
    a.dialogs.answers.push_back(Answer::Yes);
    a.Receive(b.LastMail());
    EXPECT_EQ(a.dialogs.shown[0].text, "Ben wants a draw. Do you agree?");
    const std::string answer = a.LastMail().contents;
    EXPECT_TRUE(HasLine(answer, "EmailGameFlag: 4"));
    EXPECT_TRUE(HasLine(answer, "Game was a tie."));
    EXPECT_TRUE(HasLine(answer, "     Anna - Ben 0.5-0.5"));

    // Ben's program then sees a finished game and offers a replay; No skips it.
    b.dialogs.answers.push_back(Answer::No);
    b.Receive(a.LastMail());
    EXPECT_EQ(b.dialogs.shown.back().title, "Email Game Finished");
    EXPECT_EQ(b.dialogs.shown.back().text,
              "This game is finished. Anna - Ben 0.5-0.5\n\rDo you want to replay it?");
}

TEST_F(ExchangeTest, LoadPositionIgnoresTheAddressLineAndADrawRequestKeepsItsSideToMove) {
    a.Click(7, 7);
    b.Receive(a.LastMail());
    b.Click(6, 6);
    a.Receive(b.LastMail());
    a.flow.cmdPlayer1Draw_Click();

    // A third Program opens the draw request through Load Position, not Continue Email Game. The
    // address line is ignored, no draw question is asked and nothing is mailed.
    Program c;
    std::filesystem::create_directories(c.Games());
    WriteBytes(c.Games() / "request.qem", a.LastMail().contents);
    c.files.answers.push_back((c.Games() / "request.qem").string());
    c.flow.RunMenuCommand(mnuGameLoadPosition);
    EXPECT_TRUE(c.dialogs.shown.empty()) << "no draw question";
    EXPECT_FALSE(c.s.GameOver);
    EXPECT_EQ(c.s.SideToMove, White) << "the side that moved last is to move";
    EXPECT_EQ(c.s.Player1.Name, "Anna") << "the panels as the file names them";
    EXPECT_EQ(c.s.YourEmail, "");
    EXPECT_TRUE(c.s.RuleFromFile);
    // A stone by White, who is to move, is kept as the third move, index 2, in a two-person game.
    c.Click(8, 8);
    EXPECT_TRUE(c.mail.sent.empty());
    EXPECT_TRUE(c.dialogs.shown.empty());
    EXPECT_EQ(c.s.Settings.Mode, GameMode::UserVsUser) << "two people, as the names say";
    EXPECT_EQ(c.s.Board[8][8], White) << "the stone stays";
    EXPECT_EQ(c.s.MoveTop, 2);
    EXPECT_FALSE(c.s.GameOver);
}

TEST_F(ExchangeTest, LoadPositionOfAnEmailFileNeverWritesOrMailsTheLastEmailGame) {
    a.Click(7, 7);
    b.Receive(a.LastMail());
    b.Click(6, 6);
    // Anna, whose own e-mail game is still remembered, opens Ben's file as a plain position.
    std::filesystem::create_directories(a.Games());
    // Ben's reply is saved in Anna's games folder under another name. Her own game file is read
    // first so the test can check that it stays unchanged.
    WriteBytes(a.Games() / "position.qem", b.LastMail().contents);
    const std::string before = ReadBytes(a.Games() / "anna-ben.qem");
    a.files.answers.push_back((a.Games() / "position.qem").string());
    a.flow.RunMenuCommand(mnuGameLoadPosition);
    ASSERT_FALSE(a.s.GameOver);
    // Two stones in the loaded position are neither written to anna-ben.qem nor mailed. MoveTop
    // goes from 1 to 3.
    a.Click(8, 8);
    a.Click(9, 9);
    EXPECT_EQ(a.mail.sent.size(), 1u) << "only the first turn was mailed";
    EXPECT_EQ(ReadBytes(a.Games() / "anna-ben.qem"), before);
    EXPECT_EQ(a.s.MoveTop, 3);
    EXPECT_TRUE(a.dialogs.shown.empty());
}

TEST_F(ExchangeTest, AnAddressLineMakesItAnEmailGameWhateverTheModeLineSays) {
    a.Click(7, 7);
    FakeMail::Message m = a.LastMail();
    // The replacement has 7 characters, the length of "Mode: 5", so only that line's value
    // changes.
    m.contents.replace(m.contents.find("Mode: 5"), 7, "Mode: 1");
    b.Receive(m);
    EXPECT_EQ(b.s.Settings.Mode, GameMode::EmailGame);
    EXPECT_FALSE(b.s.Settings.PcOpponent);
    b.Click(6, 6);
    // MoveTop 1 means Ben's stone is the last one: with PcOpponent off no computer move follows,
    // and the turn is mailed.
    EXPECT_EQ(b.s.MoveTop, 1) << "the computer does not answer";
    EXPECT_EQ(b.mail.sent.size(), 1u);
}

TEST_F(ExchangeTest, TheRuleTravelsInTheFileAndReturnsWhenTheTurnEnds) {
    Program c;
    // The rule is set before Start so it goes into Cleo's file, which names this rule Advanced.
    c.s.Settings.Rule = 1;
    c.Start("adv.qem", "Cleo", "cleo@example.com", "Ben", "ben@example.com");
    c.Click(7, 7);
    EXPECT_TRUE(HasLine(c.LastMail().contents, "Rule: Advanced"));
    // Ben's own rule is 0, and the status line is refreshed to show it before the file arrives.
    b.s.Settings.Rule = 0;
    b.flow.UpdateSettingsStatus();
    b.Receive(c.LastMail());
    // Loading takes the rule from the file, keeps Ben's 0 in SavedRule and shows the file's rule
    // in the status line.
    EXPECT_EQ(b.s.Settings.Rule, 1);
    EXPECT_EQ(b.s.SavedRule, 0);
    EXPECT_TRUE(Has(b.form[lbStatus3].Caption, "RULE: Advanced")) << b.form[lbStatus3].Caption;
    // Ben's turn is written with the file's rule; EndGame then restores his own rule, and the
    // status line shows it.
    b.Click(6, 6);
    EXPECT_TRUE(HasLine(b.LastMail().contents, "Rule: Advanced"));
    EXPECT_EQ(b.s.Settings.Rule, 0) << "EndGame puts the user's rule back";
    EXPECT_TRUE(Has(b.form[lbStatus3].Caption, "RULE: Free")) << b.form[lbStatus3].Caption;
}

// An opening rule travels in the file: each program plays its player's steps, and the file
// goes to the other player whenever the next step is theirs.
TEST_F(ExchangeTest, AnOpeningRuleIsPlayedStepByStepAcrossTheFiles) {
    Program c;
    // The renju rule and the RIF opening are both set before Start, so they go into Cleo's file.
    c.s.Settings.Rule = RenjuRule;
    c.s.Settings.OpeningRule = static_cast<std::int16_t>(OpeningRule::Rif);
    c.Start("rif.qem", "Cleo", "cleo@example.com", "Ben", "ben@example.com");
    ASSERT_TRUE(c.flow.OpeningSteps().Running());
    // On the Opening moves line a click (x, y) is written as the letter of y and the number 15 -
    // x. So Click(7, 7) is h8, Click(6, 7) is h9 and Click(9, 7) is h6.
    c.Click(7, 7);
    c.Click(6, 7);
    EXPECT_TRUE(c.mail.sent.empty()) << "stones 1 to 3 are all Cleo's";
    c.Click(9, 7);  // then Ben may swap: the file goes to him
    ASSERT_EQ(c.mail.sent.size(), 1u);
    EXPECT_TRUE(c.s.GameOver);
    EXPECT_TRUE(HasLine(c.LastMail().contents, "Opening: RIF")) << c.LastMail().contents;
    EXPECT_TRUE(HasLine(c.LastMail().contents, "Opening moves: h8 h9 h6")) << c.LastMail().contents;

    // Yes to Swap makes Ben Black. Stone 4 is then White's, now Cleo's, so his program mails the
    // file at once without a stone from him.
    b.dialogs.answers = {Answer::Yes};  // Ben takes Black
    b.Receive(c.LastMail());
    ASSERT_EQ(b.dialogs.shown.size(), 1u);
    EXPECT_EQ(b.dialogs.shown[0].title, "Swap");
    EXPECT_EQ(b.s.Player1.Name, "Ben");
    EXPECT_EQ(b.s.Player1.Side, Black);
    EXPECT_EQ(b.s.Board[6][7], White);
    ASSERT_EQ(b.mail.sent.size(), 1u) << "stone 4 is White's, Cleo's now";
    EXPECT_TRUE(HasLine(b.LastMail().contents, "Opening moves: h8 h9 h6 swap"))
        << b.LastMail().contents;

    c.Receive(b.LastMail());
    EXPECT_EQ(c.s.Player1.Name, "Cleo");
    EXPECT_EQ(c.s.Player1.Side, White);
    EXPECT_EQ(c.s.SideToMove, White);
    // Cleo plays stone 4 at (3, 7), written h12.
    c.Click(3, 7);
    ASSERT_EQ(c.mail.sent.size(), 2u);

    b.Receive(c.LastMail());
    EXPECT_EQ(b.s.Board[3][7], White);
    // Ben offers fifth stones. (5, 5) comes first; (5, 9), the mirror of (5, 5) across y 7 where
    // stones 1 to 4 stand, is refused; (10, 10) completes the offer and the file goes to Cleo.
    b.Click(5, 5);
    b.Click(5, 9);  // symmetric to the first offer: refused, nothing sent
    EXPECT_EQ(b.mail.sent.size(), 1u);
    b.Click(10, 10);
    ASSERT_EQ(b.mail.sent.size(), 2u);

    c.Receive(b.LastMail());
    // The offers are listed by point index: 5 * 15 + 5 = 80 and 10 * 15 + 10 = 160.
    EXPECT_EQ(c.form.openingOffers, (std::vector<int>{5 * 15 + 5, 10 * 15 + 10}));
    c.Click(10, 10);  // the opening is done; stone 6 is Cleo's too
    EXPECT_EQ(c.mail.sent.size(), 2u);
    EXPECT_FALSE(c.flow.OpeningSteps().Running());
    EXPECT_EQ(c.s.Board[10][10], Black);
    // Cleo's stone at (0, 0) is stone 6 and ends her turn. The opening line records both offers
    // and her choice, k5 twice.
    c.Click(0, 0);
    ASSERT_EQ(c.mail.sent.size(), 3u);
    EXPECT_TRUE(HasLine(c.LastMail().contents, "Opening moves: h8 h9 h6 swap h12 f10 k5 k5"))
        << c.LastMail().contents;

    b.Receive(c.LastMail());
    EXPECT_FALSE(b.flow.OpeningSteps().Running());
    // Six stones stand, so MoveTop is 5, and Black, Ben, is to move.
    EXPECT_EQ(b.s.MoveTop, 5);
    EXPECT_EQ(b.s.SideToMove, Black);
    EXPECT_EQ(b.s.Player1.Side, Black);
    b.Click(1, 1);
    EXPECT_EQ(b.mail.sent.size(), 3u);
}

// The opening's last answer leaves the remote player to move: a file that cannot be written
// then takes the answer back, as at any other step, so that the turn can be played again.
TEST_F(ExchangeTest, AnOpeningsEndThatCannotBeSentIsTakenBack) {
    Program c;
    c.s.Settings.Rule = 0;
    c.s.Settings.OpeningRule = static_cast<std::int16_t>(OpeningRule::Swap);
    c.Start("swap.qem", "Cleo", "cleo@example.com", "Ben", "ben@example.com");
    // Swap opening: Cleo places three stones at x 1, written b14, c14 and d14.
    c.Click(1, 1);
    c.Click(1, 2);
    c.Click(1, 3);  // then Ben may swap: the file goes to him
    ASSERT_EQ(c.mail.sent.size(), 1u);

    // Ben takes Black, so Cleo plays stone 4; his file cannot be written then.
    std::string kept;
    // The hook runs as each message box is shown. On the first Swap box only, it saves Ben's file
    // name and points it at a missing folder, so the write after his answer fails.
    b.dialogs.onShow = [this, &kept](const MessageBox& box) {
        if (box.title == "Swap" && kept.empty()) {
            kept = b.s.EmailGameFile;
            b.s.EmailGameFile = (b.dir / "no such folder" / "m.qem").string();
        }
    };
    // Answers are used in order: Yes to the first swap, Ok to the write error, and No when the
    // swap is asked again.
    b.dialogs.answers = {Answer::Yes, Answer::Ok, Answer::No};
    b.Receive(c.LastMail());
    ASSERT_EQ(b.dialogs.shown.size(), 3u);
    EXPECT_EQ(b.dialogs.shown[0].title, "Swap");
    EXPECT_EQ(b.dialogs.shown[1].title, "Error");
    EXPECT_EQ(b.dialogs.shown[2].title, "Swap") << "the swap is asked again";
    EXPECT_TRUE(b.mail.sent.empty());
    EXPECT_FALSE(b.s.GameOver);
    // The second answer keeps White: stone 4 is Ben's, played here.
    EXPECT_EQ(b.s.Player1.Name, "Ben");
    EXPECT_EQ(b.s.Player1.Side, White);
    EXPECT_EQ(b.s.Player2.Side, Black);
    EXPECT_EQ(b.s.SideToMove, White);
    // The three opening stones remain, and the opening counts as done, with its black seat
    // reported as First.
    EXPECT_EQ(b.s.MoveTop, 2);
    ASSERT_NE(b.flow.GameOpening(), nullptr);
    EXPECT_TRUE(b.flow.GameOpening()->Done());
    EXPECT_EQ(b.flow.GameOpening()->BlackSeat(), Seat::First);
    // With the saved file name back, Ben's stone at (2, 2) is written and mailed, and the opening
    // line ends in keep.
    b.s.EmailGameFile = kept;
    b.Click(2, 2);
    ASSERT_EQ(b.mail.sent.size(), 1u);
    EXPECT_TRUE(HasLine(b.LastMail().contents, "Opening moves: b14 c14 d14 keep"))
        << b.LastMail().contents;
}

}  // namespace
}  // namespace stonemark
