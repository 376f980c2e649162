// The e-mail game's Qt side: the real mail port against a stand-in xdg-email first on PATH and
// against a caught mailto: address, and the two small windows over their models.
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "flow/fake_ports.h"
#include "flow/main_form.h"
#include "game/rules/random.h"
#include "platform/qt_mail.h"
#include "support/temp_dir.h"
#include "ui/email_dialogs.h"

using namespace stonemark;

// Catches the addresses QDesktopServices is asked to open.
class UrlCatcher : public QObject {
    Q_OBJECT
  public:
    QList<QUrl> urls;
  public slots:
    void open(const QUrl& url) { urls << url; }
};

class EmailUiTest : public QObject {
    Q_OBJECT

    // A game over fake ports, for the dialogs' models.
    struct World : testing::FakePorts {
        testing::TempDir dir;
        GameState s;
        FormModel form;
        SeededRandom random{1};
        testing::FakeEmailWindows& windows = emailWindows;
        testing::FakeFileDialogs& files = fileDialogs;
        MainForm flow{s, form, MakePorts(random, {.fileDialogs = true, .email = true}), dir.path()};
        int commands = 0;
        RunCommand run = [this](const std::function<void()>& command) {
            command();
            ++commands;
        };
        World() { flow.Form_Load(); }
    };

    // A folder holding only a stand-in xdg-email that writes its arguments, one a line, to
    // the file named by STONEMARK_MAIL_LOG.
    struct StandIn {
        testing::TempDir bin;
        QByteArray oldPath = qgetenv("PATH");
        QString log = QString::fromStdString((bin / "arguments.txt").string());
        // `exitStatus`: how the stand-in ends (xdg-email ends with 3 when no mail program is set
        // up).
        explicit StandIn(bool withProgram, int exitStatus = 0) {
            if (withProgram) {
                const auto script = bin / "xdg-email";
                testing::WriteBytes(script,
                                    "#!/bin/sh\n"
                                    "for a in \"$@\"; do printf '%s\\n' \"$a\"; done "
                                    "> \"$STONEMARK_MAIL_LOG.part\"\n"
                                    "mv \"$STONEMARK_MAIL_LOG.part\" \"$STONEMARK_MAIL_LOG\"\n"
                                    "exit " +
                                        std::to_string(exitStatus) + "\n");
                std::filesystem::permissions(script, std::filesystem::perms::owner_all);
            }
            qputenv("STONEMARK_MAIL_LOG", log.toUtf8());
            // Without the stand-in the folder is all of PATH, so no installed xdg-email is found.
            const QByteArray folder = QByteArray::fromStdString(bin.path().string());
            qputenv("PATH", withProgram ? folder + ":/usr/bin:/bin" : folder);
        }
        ~StandIn() { qputenv("PATH", oldPath); }
        QStringList Arguments() const {
            QFile f(log);
            if (!f.open(QIODevice::ReadOnly)) return {};
            QStringList lines = QString::fromUtf8(f.readAll()).split('\n');
            if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
            return lines;
        }
    };

  private slots:
    void runsXdgEmailWithTheFileAttached() {
        StandIn standIn(true);
        testing::TempDir games;
        const auto file = games / "it's a \"game\" $(x).qem";
        testing::WriteBytes(file, "game");
        QtMail mail;
        QVERIFY(mail.Compose("ben@example.com", "Stonemark Game", file));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(standIn.log), 20000);
        QCOMPARE(standIn.Arguments(),
                 (QStringList{"--subject", "Stonemark Game", "--attach",
                              QString::fromStdString(file.string()), "ben@example.com"}));
    }

    void anXdgEmailThatFindsNoMailProgramIsAFailure() {
        StandIn standIn(true, 3);
        testing::TempDir games;
        const auto file = games / "m.qem";
        testing::WriteBytes(file, "game");
        QtMail mail;
        QVERIFY(!mail.Compose("ben@example.com", "Stonemark Game", file));
        QVERIFY2(QFile::exists(standIn.log), "it was run");
    }

    void refusesAnAddressThatIsNotPlain() {
        StandIn standIn(true);
        UrlCatcher catcher;
        QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &catcher, "open");
        QtMail mail;
        for (const char* address :
             {"--attach=/etc/passwd", "-x@example.com", "ben@example.com --attach /etc/passwd",
              "ben@example.com?cc=a@b"}) {
            QVERIFY2(!mail.Compose(address, "Stonemark Game", "/tmp/x.qem"), address);
        }
        QCoreApplication::processEvents();
        QVERIFY(!QFile::exists(standIn.log) && !QFile::exists(standIn.log + ".part"));
        QVERIFY(catcher.urls.isEmpty());
        QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
    }

    void withoutXdgEmailOpensAnEncodedMailtoAddress() {
        StandIn standIn(false);
        UrlCatcher catcher;
        QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &catcher, "open");
        QtMail mail;
        QVERIFY(mail.Compose("ben+go@example.com", "Stonemark Game", "/tmp/x.qem"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
        QCOMPARE(catcher.urls.size(), 1);
        QCOMPARE(catcher.urls[0].toEncoded(),
                 QByteArray("mailto:ben+go@example.com?subject=Stonemark%20Game"));
    }

    void opensTheContactsFileByItsUrl() {
        UrlCatcher catcher;
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
        QtMail mail;
        QVERIFY(mail.OpenFile("/tmp/some folder/emaillist.txt"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        QCOMPARE(catcher.urls.size(), 1);
        QCOMPARE(catcher.urls[0],
                 QUrl::fromLocalFile(QStringLiteral("/tmp/some folder/emaillist.txt")));
    }

    void theContactsDialogShowsItsModelAndStartsTheGame() {
        World w;
        testing::WriteBytes(w.dir / "emaillist.txt",
                            "Anna###anna@example.com\r\nBen###ben@example.com\r\n"
                            "Cleo###cleo@example.com\r\n");
        w.files.answers.push_back((w.dir / "games" / "m.qem").string());
        w.flow.RunMenuCommand(mnuOptionsModeStartEmail);
        auto* d = new ContactsDialog(w.flow.Email().Contacts(), w.run, nullptr);
        QCOMPARE(d->windowTitle(), QStringLiteral("Email Game Settings"));
        QStringList labels;
        for (auto* l : d->findChildren<QLabel*>())
            labels << l->text();
        QCOMPARE(labels, (QStringList{"Your Name:", "Your Email:", "Remote Player Name:",
                                      "Remote Player Email:"}));
        QStringList buttons;
        for (auto* b : d->findChildren<QPushButton*>())
            buttons << b->text();
        QCOMPARE(buttons, (QStringList{"Add to List", "Edit   List", "OK", "CANCEL"}));
        QCOMPARE(d->YourName()->text(), QStringLiteral("Anna"));
        QCOMPARE(d->RemoteName()->count(), 2);
        QCOMPARE(d->RemoteEmail()->itemText(1), QStringLiteral("cleo@example.com"));

        // Choosing a name shows its address.
        d->RemoteName()->setCurrentIndex(1);
        emit d->RemoteName()->activated(1);
        QCOMPARE(d->RemoteEmail()->currentText(), QStringLiteral("cleo@example.com"));

        // A new contact typed in and added goes to both lists and the file.
        d->RemoteName()->setEditText(QStringLiteral("Dan"));
        d->RemoteEmail()->setEditText(QStringLiteral("dan@example.com"));
        d->findChild<QPushButton*>(QStringLiteral("cmdAdd"))->click();
        QCOMPARE(d->RemoteName()->count(), 3);
        QCOMPARE(d->RemoteName()->currentText(), QStringLiteral("Dan"));
        QVERIFY(testing::ReadBytes(w.dir / "emaillist.txt").ends_with("Dan###dan@example.com\r\n"));

        d->findChild<QPushButton*>(QStringLiteral("cmdEdit"))->click();
        QCOMPARE(w.mail.opened.size(), 1u);

        QPointer<ContactsDialog> alive(d);
        d->show();
        d->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        QVERIFY(!w.s.GameOver);
        QCOMPARE(w.s.RemoteName, std::string("Dan"));
        QCOMPARE(w.s.RemoteEmail, std::string("dan@example.com"));
        QCOMPARE(w.s.YourName, std::string("Anna"));
        QTRY_VERIFY(alive.isNull());  // closed and deleted
    }

    void theContactsDialogStaysOpenOnAMissingFieldAndCancelEndsTheCommand() {
        World w;
        w.files.answers.push_back((w.dir / "games" / "m.qem").string());
        w.flow.RunMenuCommand(mnuOptionsModeStartEmail);
        auto* d = new ContactsDialog(w.flow.Email().Contacts(), w.run, nullptr);
        QPointer<ContactsDialog> alive(d);
        d->show();
        d->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        QCOMPARE(w.dialogs.Texts().back(), std::string("You haven't filled all the info."));
        QVERIFY(d->isVisible());
        QVERIFY(w.s.GameOver);
        QVERIFY(!w.form[mnuGameNewGame].Enabled);
        d->close();  // the close box is CANCEL
        QVERIFY(w.form[mnuGameNewGame].Enabled);
        QTRY_VERIFY(alive.isNull());
    }

    void theWarningWindowSaysItsTwoSentencesAndWritesTheOptions() {
        World w;
        auto* d = new AttachmentWarningDialog(w.flow.Email().Warning(), w.run, nullptr);
        QCOMPARE(d->windowTitle(), QStringLiteral("Warning"));
        QVERIFY(!d->isModal());
        const QString text = d->findChild<QLabel*>()->text();
        QCOMPARE(text, QStringLiteral("Please be aware that some email clients can't attach the "
                                      "game position file automatically. \nPlease remember to "
                                      "attatch it manually in that case."));
        QCOMPARE(d->Hide()->text(), QStringLiteral("Don't show this window again."));
        d->Hide()->setChecked(true);
        d->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        QCOMPARE(w.s.EmailReminder, std::int16_t(0));
        QVERIFY(testing::ReadBytes(w.dir / "default.qop").find("EmailReminder=0") !=
                std::string::npos);
        QCOMPARE(w.commands, 1);
    }
};

QTEST_MAIN(EmailUiTest)
#include "email_test.moc"
