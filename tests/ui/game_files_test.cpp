// Saving, loading and replaying through the real file dialog, offscreen, over fake message
// boxes, sounds and a virtual clock.
#include <QAction>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "app/window_ports.h"
#include "files/text_board.h"
#include "ui/board_view.h"
#include "ui/main_window.h"
#include "window_fakes.h"

using namespace stonemark;

class GameFilesWindowTest : public QObject {
    Q_OBJECT

    struct World : testing::WindowFakes {
        MainWindow window{state,           form,
                          Folder(),        random,
                          MakeWindowPorts, PortOverrides{&dialogs, &sounds, &clock}};
        World() { window.Start(); }
        QString Games() const { return QString::fromStdString((dir / "games").string()); }
    };

    // What the next file dialog showed, once it was answered.
    struct Seen {
        QString folder;
        QStringList filters;
        bool answered = false;
    };

    // Answers the next file dialog with `name` (typed into it) as soon as it shows, again while
    // it stays open (the dialog may still be reading its folder), and no other dialog.
    static void Answer(const QString& name, Seen& seen) {
        // Owned by the application, so that a timer whose deleteLater never ran (the last
        // test's) still goes with it.
        auto* poll = new QTimer(QCoreApplication::instance());
        auto answered = std::make_shared<QPointer<QFileDialog>>();
        QObject::connect(poll, &QTimer::timeout, poll, [poll, name, answered, &seen] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (seen.answered && (answered->isNull() || dialog != answered->data())) {
                poll->stop();  // it is deleted only once an outer event loop runs
                poll->deleteLater();
                return;
            }
            if (!dialog) return;
            *answered = dialog;
            seen.folder = dialog->directory().absolutePath();
            seen.filters = dialog->nameFilters();
            auto* typed = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (!typed) return;
            typed->setText(name);
            QMetaObject::invokeMethod(dialog, "accept");  // as the Save or Open button does
            seen.answered = true;
        });
        poll->start(10);
    }

    // Menu commands run queued, once the event that chose them is handled.
    static void Choose(QAction* action) {
        action->trigger();
        QCoreApplication::sendPostedEvents();
    }

    static void Click(World& w, int pointIndex) {
        QTest::mouseClick(w.window.Board(), Qt::LeftButton, {},
                          BoardView::PointRect(pointIndex).center());
    }

  private slots:
    void savesAPositionAndLoadsItBack() {
        World w;
        Choose(w.window.Action(mnuOptionsModeUserUser));
        for (int p : {112, 113, 97})
            Click(w, p);
        QCOMPARE(w.state.MoveTop, 2);

        Seen saved;
        Answer(QStringLiteral("position"), saved);
        const std::string before = SavedAtNow();
        Choose(w.window.Action(mnuGameSavePosition));
        const std::string after = SavedAtNow();
        QVERIFY(saved.answered);
        QCOMPARE(saved.folder, w.Games());
        QCOMPARE(saved.filters, QStringList{QStringLiteral(".txt (*.txt)")});
        const auto file = w.dir / "games" / "position.txt";
        QVERIFY(std::filesystem::is_regular_file(file));
        const std::string text = testing::ReadBytes(file);
        // The date as the command line writes it too.
        QVERIFY(text.find("\r\nGame saved at: " + before + "\r\n") != std::string::npos ||
                text.find("\r\nGame saved at: " + after + "\r\n") != std::string::npos);
        QVERIFY(text.find("\r\nGame is not over yet.\r\n") != std::string::npos);
        QVERIFY(w.dialogs.shown.empty());

        QTest::keyClick(w.window.Board(), Qt::Key_Escape);  // ends a game between two users
        QVERIFY(w.state.GameOver);
        Choose(w.window.Action(mnuOptionsModeUserUser));
        QCOMPARE(w.state.MoveTop, -1);
        QTest::keyClick(w.window.Board(), Qt::Key_Escape);

        Seen loaded;
        Answer(QString::fromStdString(file.string()), loaded);
        Choose(w.window.Action(mnuGameLoadPosition));
        QVERIFY(loaded.answered);
        QCOMPARE(loaded.filters.size(), 3);
        QCOMPARE(loaded.filters[2], QStringLiteral("All files (*)"));
        QVERIFY(w.dialogs.shown.empty());
        QVERIFY(!w.state.GameOver);
        QCOMPARE(w.state.MoveTop, 2);
        QCOMPARE(w.state.Board[7][7], Black);
        QCOMPARE(w.state.Board[7][8], White);
        QCOMPARE(w.state.Board[6][7], Black);
        QCOMPARE(w.state.Settings.Mode, GameMode::UserVsUser);
        QVERIFY(!w.window.Action(mnuGameNewGame)->isEnabled());
        // Black's name goes to the first panel: User2, who played Black.
        QCOMPARE(qobject_cast<QLabel*>(w.window.Widget(lbNamePlayer1))->text(),
                 QStringLiteral("User2"));

        Click(w, 0);  // White plays on
        QCOMPARE(w.state.Board[0][0], White);
    }

    void replaysASavedGame() {
        World w;
        Choose(w.window.Action(mnuOptionsModeUserUser));
        for (int p : {112, 113, 97, 98})
            Click(w, p);
        // The game is ended first: a game saved while it runs is a position, not a game.
        QTest::keyClick(w.window.Board(), Qt::Key_Escape);
        Seen saved;
        Answer(QStringLiteral("game"), saved);
        Choose(w.window.Action(mnuGameSaveGame));
        QVERIFY(saved.answered);

        int narrowedTo = 0;
        bool panelsHidden = false;
        w.clock.At(1000, [&] {
            w.window.Render();
            narrowedTo = w.window.Widget(lbStatus2)->width();
            panelsHidden = !w.window.Widget(fraPlayer1Info)->isVisible();
        });
        Seen opened;
        Answer(w.Games() + QStringLiteral("/game.txt"), opened);
        Choose(w.window.Action(mnuGameReplayGame));
        QVERIFY(opened.answered);
        QCOMPARE(narrowedTo, 150);
        QVERIFY(panelsHidden);
        QCOMPARE(w.sounds.Count(Sound::Stone), 4 + 4);
        QCOMPARE(w.dialogs.shown.back().title, std::string("Done"));
        QCOMPARE(w.dialogs.shown.back().text,
                 std::string("Finished replaying. User2 - User1 0.5-0.5"));
        QCOMPARE(w.window.Widget(lbStatus2)->width(), 400);
        QCOMPARE(qobject_cast<QLabel*>(w.window.Widget(lbStatus2))->text(),
                 QStringLiteral("Result: User2 - User1 0.5-0.5"));
        QVERIFY(!w.window.Widget(cmdReplayCancel)->isVisible());
    }

    void aFileNamedAtStartIsLoaded() {
        World w;
        const auto file = w.dir / "named.txt";
        testing::WriteBytes(file,
                            "    ----- Text Board -----\r\n      Eks      Ohs\r\n     Ann - "
                            "Bob\r\n      1 H8     2 I9 \r\n");
        w.window.OpenGameFile(QString::fromStdString(file.string()));
        QVERIFY(!w.state.GameOver);
        QCOMPARE(w.state.MoveTop, 1);
        QCOMPARE(qobject_cast<QLabel*>(w.window.Widget(lbNamePlayer2))->text(),
                 QStringLiteral("Bob"));
    }
};

QTEST_MAIN(GameFilesWindowTest)
#include "game_files_test.moc"
