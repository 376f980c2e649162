// The Help menu in the real window, offscreen: the help window over the help file the build
// made, the about box, the web banner, and the URLs the shell hands to the desktop.
#include "ui/help_window.h"

#include <QAccessible>
#include <QAction>
#include <QHelpContentModel>
#include <QHelpEngine>
#include <QLabel>
#include <QPushButton>
#include <QtTest>
#include <filesystem>
#include <fstream>

#include "app/window_ports.h"
#include "flow/fake_shell.h"
#include "flow/product.h"
#include "platform/qt_shell.h"
#include "ui/about_dialog.h"
#include "ui/board_view.h"
#include "ui/layout.h"
#include "ui/main_window.h"
#include "window_fakes.h"

using namespace stonemark;

class HelpWindowTest : public QObject {
    Q_OBJECT

    struct World : testing::WindowFakes {
        // Records each request to open a link as a kind and an address, in order, so link clicks
        // can be checked without anything opening on the desktop.
        testing::FakeShell shell;
        // Declared after shell, so the shell already exists when its address goes into
        // PortOverrides. The WindowFakes base is built before both, and members are built in
        // declaration order.
        MainWindow window{state,           form,
                          Folder(),        random,
                          MakeWindowPorts, PortOverrides{&dialogs, &sounds, &clock, &shell}};
        // Copies the help file the build made into the test folder before Start, under the name
        // the window looks for there. Passing false leaves the folder without it; the missing-file
        // and damaged-file tests rely on that.
        World(bool withHelpFile = true) {
            if (withHelpFile) {
                std::filesystem::copy_file(STONEMARK_HELP_FILE, dir / "Stonemark.qch");
            }
            window.Start();
        }
    };

    // Triggering only posts the command; sendPostedEvents runs it before the caller checks
    // anything.
    static void Choose(QAction* action) {
        action->trigger();
        QCoreApplication::sendPostedEvents();
    }

    // Compares only the file name of the browser's source, so the checks hold whatever scheme and
    // path the help engine puts in front of a page.
    static QString PageFile(HelpWindow* help) { return help->Browser()->source().fileName(); }

    // Asks for the accessible interface of the help window at each of its events.
    struct AsksAsTheBridgeDoes : QObject {
        // Counts the events that reached a HelpWindow, so the test can show the filter ran while
        // the window was being built.
        int asked = 0;
        // Installed on the application, this sees every event of every object. Only events for a
        // HelpWindow trigger a query, and returning false passes each event on unchanged.
        bool eventFilter(QObject* object, QEvent*) override {
            if (auto* help = qobject_cast<HelpWindow*>(object)) {
                QAccessible::queryAccessibleInterface(help);
                ++asked;
            }
            return false;
        }
    };

  private slots:
    // Runs first: what is checked is the first help window this process makes.
    void screenReadersSeeTheHelpWindowAsAWindowWithItsTitle() {
        // A screen reader is told what Qt makes of a window the first time it is asked about
        // it, and with one running the desktop's bridge asks as soon as the window changes, its
        // title set while it is being built among the first.  This filter asks at every event the
        // help window receives, as the bridge would.
        AsksAsTheBridgeDoes bridge;
        // Installed before anything is built, so the first event the help window gets, and the
        // first ask about it, go through the filter.
        qApp->installEventFilter(&bridge);
        World w;
        Choose(w.window.Action(mnuHelpHlep));
        qApp->removeEventFilter(&bridge);
        // Null until the help is first opened, as the next test shows.
        HelpWindow* help = w.window.Help().Window();
        QVERIFY(help);
        QVERIFY(bridge.asked > 0);
        // This returns the interface Qt made for the help window on an early ask, so its role and
        // name show what Qt made of the window while it was still being built.
        QAccessibleInterface* seen = QAccessible::queryAccessibleInterface(help);
        QVERIFY(seen);
        QCOMPARE(seen->role(), QAccessible::Window);
        QCOMPARE(seen->text(QAccessible::Name), QStringLiteral("Stonemark Help"));
        // As the main window shows itself.
        QAccessibleInterface* main = QAccessible::queryAccessibleInterface(&w.window);
        QVERIFY(main);
        QCOMPARE(main->role(), QAccessible::Window);
    }

    // WebUrl and MailUrl are static and need no window. An empty encoded result means the address
    // gives no URL.
    void theShellBuildsEncodedUrls() {
        const struct {
            const char* address;
            const char* url;  // "" when the address cannot be opened
        } web[] = {
            {"https://stonemark.example.org", "https://stonemark.example.org"},
            {" http://example.org/a b?q=x y ", "http://example.org/a%20b?q=x%20y"},
            {"file:///etc/passwd", ""},
            {"javascript:alert(1)", ""},
            {"stonemark.example.org", ""},
        };
        // Spaces around the address are trimmed and inner ones are percent-encoded. Of the
        // addresses here, only the two with an http or https scheme give a URL; a file or script
        // scheme, or no scheme at all, gives an empty one.
        for (const auto& c : web) {
            QCOMPARE(QtShell::WebUrl(c.address).toEncoded(), QByteArray(c.url));
        }
        const struct {
            const char* address;
            const char* url;
        } mail[] = {
            {"support@stonemark.example.org", "mailto:support@stonemark.example.org"},
            {"a b@example.org", "mailto:a%20b@example.org"},
            {"x?subject=hi&attach=/etc/passwd@example.org",
             "mailto:x%3Fsubject=hi&attach=/etc/passwd@example.org"},
            {"x#y%z@example.org", "mailto:x%23y%25z@example.org"},
            {"no-at-sign", ""},
        };
        // Before the @, characters such as space, ?, # and % are percent-encoded. So "?subject=hi"
        // stays part of the address and does not become a query. An address with no @ gives an
        // empty URL.
        for (const auto& c : mail) {
            QCOMPARE(QtShell::MailUrl(c.address).toEncoded(), QByteArray(c.url));
        }
    }

    void contentAndRulesOpenOneHelpWindowOnTheirPages() {
        World w;
        // The help window is created lazily, on the first Help command.
        QVERIFY(!w.window.Help().Window());  // made on first use
        Choose(w.window.Action(mnuHelpHlep));
        HelpWindow* help = w.window.Help().Window();
        QVERIFY(help);
        QVERIFY(help->isVisible());
        // Help opens the index page; Rule then goes to rules.html in the same window object rather
        // than opening a second one.
        QCOMPARE(PageFile(help), QStringLiteral("index.html"));
        QCOMPARE(help->Browser()->documentTitle(), QStringLiteral("Stonemark Help"));

        Choose(w.window.Action(mnuHelpRule));
        QCOMPARE(w.window.Help().Window(), help);
        QCOMPARE(PageFile(help), QStringLiteral("rules.html"));
        QVERIFY(help->Browser()->toPlainText().contains(QStringLiteral("double three")));
        // Opening a good help file shows no message box.
        QVERIFY(w.dialogs.shown.empty());

        // Back and forward, and the contents tree of the whole help.
        help->Browser()->backward();
        // Browser history holds both pages, so backward and forward move between index.html and
        // rules.html.
        QCOMPARE(PageFile(help), QStringLiteral("index.html"));
        help->Browser()->forward();
        QCOMPARE(PageFile(help), QStringLiteral("rules.html"));
        QHelpContentModel* model = help->Engine()->contentModel();
        // The engine builds the tree on a thread of its own, and may build it more than once.
        QTRY_COMPARE_WITH_TIMEOUT(model->rowCount(), 1, 10000);
        QCOMPARE(model->data(model->index(0, 0), Qt::DisplayRole).toString(),
                 QStringLiteral("Stonemark Help"));
        // The root, titled like the help itself, holds eight entries.
        QCOMPARE(model->rowCount(model->index(0, 0)), 8);
        // The tree follows the page, down to its sections.
        const auto current = [&] {
            return help->Engine()->contentWidget()->currentIndex().data().toString();
        };
        QCOMPARE(current(), QStringLiteral("The rules"));
        // An anchor inside the rules page moves the selection from the chapter entry down to the
        // section entry for that anchor.
        help->Browser()->setSource(help->PageOf(QStringLiteral("Rule")).resolved(QUrl("#shapes")));
        QCOMPARE(current(), QStringLiteral("Threes and fours"));
    }

    void everyPageAndPictureIsInTheHelpFile() {
        // Built straight from the build's help file, with no main window, to go through every page
        // it should hold.
        HelpWindow help(QString::fromLatin1(STONEMARK_HELP_FILE));
        const QStringList pages = {"index",  "playing", "rules", "modes", "commands",
                                   "levels", "files",   "email", "menus"};
        for (const QString& page : pages) {
            // Each name is resolved against the Main page's URL, so it lands in the same folder
            // inside the help file.
            const QUrl url = help.PageOf(QStringLiteral("Main")).resolved(QUrl(page + ".html"));
            help.Browser()->setSource(url);
            // An empty title means the page did not load; the page name is the failure message.
            QVERIFY2(!help.Browser()->documentTitle().isEmpty(), qPrintable(page));
            // Every picture the page shows can be read.
            const QString html = QString::fromUtf8(help.Engine()->fileData(url));
            QVERIFY(!html.contains(QLatin1String("@STONEMARK")));
            // Captures the value of each double-quoted src attribute. It is static, so it is
            // compiled only once.
            static const QRegularExpression image(QStringLiteral("src=\"([^\"]+)\""));
            for (auto it = image.globalMatch(html); it.hasNext();) {
                // The picture is resolved against its page's URL. A picture missing from the file
                // yields no bytes, and decoding then fails, naming the picture.
                const QUrl picture = url.resolved(QUrl(it.next().captured(1)));
                QImage decoded;
                QVERIFY2(decoded.loadFromData(help.Engine()->fileData(picture)),
                         qPrintable(picture.toString()));
            }
        }
    }

    void aMissingHelpFileShowsTheMessageWithItsPath() {
        // With no help file in the folder, the Rule command checks for the file just as Help does.
        World w(false);
        Choose(w.window.Action(mnuHelpRule));
        // Exactly one message box, and no help window after it.
        QCOMPARE(w.dialogs.shown.size(), size_t(1));
        QCOMPARE(w.dialogs.shown[0].title, std::string("HTML Help Class"));
        const std::string path = (w.dir / "Stonemark.qch").string();
        QCOMPARE(w.dialogs.shown[0].text,
                 "The file " + path +
                     " does not exist.\nPlease make sure the correct path and file name have "
                     "been specified.");
        QVERIFY(!w.window.Help().Window());
    }

    void aDamagedHelpFileShowsTheMessageWithItsPathAndNoWindow() {
        std::string real;
        {
            std::ifstream in(STONEMARK_HELP_FILE, std::ios::binary);
            real.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        // Over 8192 bytes, so the 4096-byte prefix below is cut short at less than half the file.
        QVERIFY(real.size() > 8192);
        const std::string damaged[] = {
            "",                              // empty
            "this is not a help file\n",     // text
            real.substr(0, 4096),            // cut short
            std::string(real.size(), '\0'),  // wiped
        };
        // Each case gets a fresh World, so the message list starts empty and no earlier help
        // window exists.
        for (const std::string& bytes : damaged) {
            World w(false);
            const std::filesystem::path file = w.dir / "Stonemark.qch";
            {
                std::ofstream out(file, std::ios::binary);
                out << bytes;
            }
            // Each form of damage, including an empty file, gets the "damaged" message rather than
            // the "does not exist" one.
            Choose(w.window.Action(mnuHelpHlep));
            QCOMPARE(w.dialogs.shown.size(), size_t(1));
            QCOMPARE(w.dialogs.shown[0].title, std::string("HTML Help Class"));
            QCOMPARE(w.dialogs.shown[0].text,
                     "The file " + file.string() +
                         " is damaged or is not a help file.\nPlease make sure the correct path "
                         "and file name have been specified.");
            QVERIFY(!w.window.Help().Window());

            // A good file in its place opens.
            std::filesystem::copy_file(STONEMARK_HELP_FILE, file,
                                       std::filesystem::copy_options::overwrite_existing);
            Choose(w.window.Action(mnuHelpRule));
            // Still one message: the file is read again on the next command, and the good file now
            // opens a visible window.
            QCOMPARE(w.dialogs.shown.size(), size_t(1));
            QVERIFY(w.window.Help().Window());
            QVERIFY(w.window.Help().Window()->isVisible());
        }
    }

    void theAboutBoxHasItsControlsInPlaceAndItsLinksWork() {
        World w;
        Choose(w.window.Action(mnuHelpAbout));
        AboutDialog* box = w.window.About().Dialog();
        QVERIFY(box);
        QVERIFY(box->isVisible());
        // The box is not modal, so the main window's menu can still reach it while it shows.
        QVERIFY(!box->isModal());
        QCOMPARE(box->windowTitle(), QStringLiteral("About Stonemark V1.01"));
        QCOMPARE(box->size(), QSize(324, 217));
        // Equal minimum and maximum sizes fix the box at 324 by 217.
        QCOMPARE(box->minimumSize(), box->maximumSize());
        QCOMPARE(box->palette().color(QPalette::Window), QColor(Qt::white));
        const struct {
            const char* name;
            QRect at;
            QString text;
        } controls[] = {
            {"Image1", {14, 10, 72, 72}, {}},
            {"lbTitle", {106, 12, 185, 33}, "Stonemark"},
            {"lbVersion", {106, 43, 129, 17}, "V1.01"},
            {"lbCopyright", {19, 125, 289, 17}, QString::fromUtf8(CopyrightLine.data())},
            {"fraMenu", {8, 144, 301, 2}, {}},
            {"Label1", {16, 152, 97, 17}, "Contact Info:"},
            {"Label4", {30, 176, 49, 17}, "Email:"},
            {"lbEmail", {86, 176, 146, 17}, QString::fromUtf8(SupportEmailAddress.data())},
            {"Label3", {30, 192, 49, 17}, "Website:"},
            {"lbWebsite",
             {86, 192, 146, 17},
             QString::fromUtf8(WebSiteText.data(), WebSiteText.size())},
            {"cmdClose", {235, 176, 81, 33}, "OK"},
        };
        // Each rect is in the box's own coordinates. Controls with no text in the table, such as
        // the image and the rule line, are checked only for place and size.
        for (const auto& c : controls) {
            auto* control = box->findChild<QWidget*>(QString::fromLatin1(c.name));
            QVERIFY2(control, c.name);
            QCOMPARE(control->geometry(), c.at);
            if (c.text.isEmpty()) continue;
            // The text is compared through whichever of QLabel or QPushButton the control turns
            // out to be.
            if (auto* label = qobject_cast<QLabel*>(control)) QCOMPARE(label->text(), c.text);
            if (auto* button = qobject_cast<QPushButton*>(control))
                QCOMPARE(button->text(), c.text);
        }
        auto* email = box->findChild<QLabel*>(QStringLiteral("lbEmail"));
        // The email label is drawn as a link: underlined and pure blue.
        QVERIFY(email->font().underline());
        QCOMPARE(email->palette().color(QPalette::WindowText), QColor(0, 0, 255));

        QTest::mouseClick(email, Qt::LeftButton);
        QTest::mouseClick(box->findChild<QLabel*>(QStringLiteral("lbWebsite")), Qt::LeftButton);
        const std::vector<testing::FakeShell::Opened> opened = {
            {"mail", std::string(SupportEmailAddress)}, {"web", std::string(WebSiteAddress)}};
        // The shell records requests in click order: mail first, then web.
        QCOMPARE(w.shell.opened, opened);

        Choose(w.window.Action(mnuHelpAbout));  // the same box, brought to the front
        QCOMPARE(w.window.About().Dialog(), box);

        QTest::mouseClick(box->findChild<QPushButton*>(QStringLiteral("cmdClose")), Qt::LeftButton);
        // The box goes away through deleteLater. Running the pending DeferredDelete events removes
        // it without an event loop; only after that does Dialog() read null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!w.window.About().Dialog());
        Choose(w.window.Action(mnuHelpAbout));  // a fresh box after closing
        QVERIFY(w.window.About().Dialog());
        // Closing the box another way also frees it, so the next About command makes a new one.
        w.window.About().Dialog()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!w.window.About().Dialog());
    }

    void theWebBannerOpensTheWebSite() {
        World w;
        QVERIFY(w.form[imgWebLink].Visible);
        // Beside the board, not on it: no stone is hidden under it.
        const QRect banner = ToRect(ComputeLayout(15).webLink);
        QVERIFY(!banner.intersects(w.window.Board()->geometry()));
        // childAt finds the widget actually under the banner's centre, so the click lands where a
        // user's would.
        QWidget* link = w.window.centralWidget()->childAt(banner.center());
        QVERIFY(link);
        // mapFrom turns the centre into the link widget's own coordinates, which mouseClick
        // expects.
        QTest::mouseClick(link, Qt::LeftButton, {},
                          link->mapFrom(w.window.centralWidget(), banner.center()));
        const std::vector<testing::FakeShell::Opened> opened = {
            {"web", std::string(WebSiteAddress)}};
        QCOMPARE(w.shell.opened, opened);
        // -1 is the empty move stack: the banner click did not reach the board.
        QCOMPARE(w.state.MoveTop, -1);  // and places no stone
    }
};

QTEST_MAIN(HelpWindowTest)
#include "help_window_test.moc"
