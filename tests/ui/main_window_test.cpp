// The real main window, offscreen, over fake message boxes, sounds and a virtual clock.
#include "ui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <QtTest>
#include <memory>

#include "app/window_ports.h"
#include "files/record_file.h"
#include "ui/board_view.h"
#include "window_fakes.h"

using namespace stonemark;

class MainWindowTest : public QObject {
    Q_OBJECT

    struct World : testing::WindowFakes {
        // `realWaits`: the window's own waits instead of the virtual clock.
        explicit World(bool realWaits = false) : realWaits(realWaits) { window.Start(); }

        // Declared before window so it is set when window's initializer reads it. Members are
        // built in declaration order, whatever order the constructor's list names them in.
        bool realWaits;
        // A null clock in PortOverrides leaves the window its own waits; otherwise the virtual
        // clock stands in.
        MainWindow window{
            state,           form,
            Folder(),        random,
            MakeWindowPorts, PortOverrides{&dialogs, &sounds, realWaits ? nullptr : &clock}};
    };

    // Points are indexed x * 15 + y, as the tests' arithmetic shows: Board[7][7] is point 7 * 15 +
    // 7 = 112.
    static QPoint Centre(int pointIndex) { return BoardView::PointRect(pointIndex).center(); }

    // Menu commands run queued, once the event that chose them is handled.
    static void Choose(QAction* action) {
        action->trigger();
        QCoreApplication::sendPostedEvents();
    }

  private slots:
    // A player's name shows whole where the panel has room for it, in a smaller type if need
    // be; only a name too long for the panel is cut short, with "…", and has the whole name as
    // its tool tip.
    void aPlayersNameShowsWholeWhereThePanelHasRoom() {
        World w;
        // The same checks run on both player panels.
        for (const Control c : {lbNamePlayer1, lbNamePlayer2}) {
            auto* label = qobject_cast<QLabel*>(w.window.Widget(c));
            QVERIFY(label);
            for (const char* whole : {"pbrain-rapfi", "Rapfi 240515", "pbrain-embryo21"}) {
                // The form holds the caption; the label changes only when Render copies the form
                // to the widgets.
                w.form[c].Caption = whole;
                w.window.Render();
                QCOMPARE(label->text(), QString::fromLatin1(whole));
                // The measured width of the shown text must fit in the label's contents rect, or
                // the name would be clipped on screen.
                QVERIFY2(QFontMetrics(label->font()).horizontalAdvance(label->text()) <=
                             label->contentsRect().width(),
                         whole);
                QVERIFY(label->toolTip().isEmpty());
            }
            const QString longName = QStringLiteral("An engine with a very long name indeed");
            w.form[c].Caption = longName.toStdString();
            w.window.Render();
            // A name too long for the panel ends in the ellipsis character and still fits the
            // contents rect.
            QVERIFY2(label->text().endsWith(QChar(0x2026)), qPrintable(label->text()));
            QVERIFY(QFontMetrics(label->font()).horizontalAdvance(label->text()) <=
                    label->contentsRect().width());
            QCOMPARE(label->toolTip(), longName);
            // The accessible name keeps the whole name, not the cut text.
            QCOMPARE(label->accessibleName(), longName);
            w.form[c].Caption = "PC1";
            w.window.Render();
            QCOMPARE(label->text(), QStringLiteral("PC1"));
            // A short name goes back to 15-pixel type, so the smaller type chosen for a long name
            // does not stick.
            QCOMPARE(label->font().pixelSize(), 15);
            QVERIFY(label->toolTip().isEmpty());
            // An engine names itself: markup in its name is shown as the text it is.
            const QString marked = QStringLiteral("<img src=x><b>Bold engine with a long name</b>");
            w.form[c].Caption = marked.toStdString();
            w.window.Render();
            // Plain-text format keeps the label from rendering the tags. The tool tip is
            // HTML-escaped, because a tool tip would otherwise take markup as rich text.
            QCOMPARE(label->textFormat(), Qt::PlainText);
            QCOMPARE(label->toolTip(), marked.toHtmlEscaped());
        }
    }

    // The second status line wraps a long step's text onto another line; what still does not
    // fit is whole in the tool tip.
    void aLongStatusLineWrapsAndIsWholeInItsToolTip() {
        World w;
        auto* label = qobject_cast<QLabel*>(w.window.Widget(lbStatus2));
        QVERIFY(label);
        // Long enough to need a second line, short enough to fit in two.
        const std::string wraps =
            "Taraguchi: Black places stone 5 in the central 9 x 9 square, or offers 10 fifth "
            "stones";
        w.form[lbStatus2].Caption = wraps;
        w.window.Render();
        QCOMPARE(label->text(), QString::fromStdString(wraps));
        QVERIFY2(label->toolTip().isEmpty(), "two lines hold it");
        // The step's text twice over, which no longer fits in two lines, so the tool tip takes the
        // whole text.
        const std::string tooLong = wraps + ", of which White chooses one; " + wraps + ".";
        w.form[lbStatus2].Caption = tooLong;
        w.window.Render();
        QCOMPARE(label->toolTip(), QString::fromStdString(tooLong));
        // A short caption clears the tool tip that the long one set.
        w.form[lbStatus2].Caption = "Free Rule";
        w.window.Render();
        QVERIFY(label->toolTip().isEmpty());
    }

    void whatTheStartSaysShowsOverTheWindow() {
        testing::TempDir dir;
        // A plain file where the folder "home" should be, so the data folder below it cannot be
        // made.
        testing::WriteBytes(dir / "home", "a file where the data folder should be");
        const Folders folders{dir.path(), dir / "home" / "Stonemark", dir / "games"};
        GameState state;
        FormModel form;
        testing::FakeSounds sounds;
        testing::VirtualClock clock;
        SeededRandom random{3};
        // The real message boxes: each is looked at and closed as it shows.
        struct Seen {
            QString text;
            bool overTheWindow = false;
        };
        std::vector<Seen> seen;
        MainWindow* shownOver = nullptr;
        QTimer closer;
        // A message box shown by Start runs its own event loop. This 0 ms timer then fires inside
        // that loop and sees the box.
        QObject::connect(&closer, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) return;
            const QWidget* owner = box->parentWidget();
            // Counts as over the window only if the box's parent is this main window, that window
            // is visible, and the box's centre falls inside the window's frame.
            const bool over = owner == shownOver && owner && owner->isVisible() &&
                              owner->frameGeometry().contains(box->frameGeometry().center());
            seen.push_back({box->text(), over});
            // Accepting closes the box and lets Start carry on.
            box->accept();
        });
        closer.start(0);
        MainWindow window{
            state, form, folders, random, MakeWindowPorts, PortOverrides{nullptr, &sounds, &clock}};
        // Set only now, so a box shown while the window was still being constructed would not
        // count as over it.
        shownOver = &window;
        window.Start();
        closer.stop();
        // Exactly one message: the folder that cannot be made, with the reason in brackets.
        QCOMPARE(seen.size(), size_t(1));
        QVERIFY2(seen[0].text.contains(QStringLiteral("cannot be made (")),
                 qPrintable(seen[0].text));
        QVERIFY(seen[0].overTheWindow);
    }

    void hasTheFixedLayout() {
        World w;
        QCOMPARE(w.window.windowTitle(), QStringLiteral("Stonemark"));
        QCOMPARE(w.window.centralWidget()->size(), QSize(682, 500));
        // Equal minimum and maximum sizes plus no maximize button keep the window at one size.
        QCOMPARE(w.window.minimumSize(), w.window.maximumSize());
        QVERIFY(!(w.window.windowFlags() & Qt::WindowMaximizeButtonHint));

        // Each rect is in the coordinates of the widget's parent. That is why the status labels
        // and the replay buttons sit at small offsets inside their frames.
        const struct {
            Control control;
            QRect at;
        } figures[] = {
            {fraStatus1, {5, 5, 672, 25}},          {fraBoard, {139, 32, 405, 405}},
            {fraPlayer2Info, {6, 72, 129, 202}},    {fraPlayer1Info, {547, 72, 129, 202}},
            {fraStatus2, {139, 437, 405, 50}},      {cmdPlayer2Giveup, {6, 285, 43, 43}},
            {cmdPlayer2Draw, {49, 285, 43, 43}},    {cmdPlayer2Undo, {92, 285, 43, 43}},
            {cmdPlayer1Giveup, {547, 285, 43, 43}}, {cmdPlayer1Draw, {590, 285, 43, 43}},
            {cmdPlayer1Undo, {633, 285, 43, 43}},   {lbStatus, {7, 0, 400, 17}},
            {lbStatus2, {7, 14, 400, 34}},          {cmdReplayPause, {276, 14, 26, 26}},
            {cmdReplayCancel, {300, 14, 26, 26}},
        };
        for (const auto& f : figures) {
            QCOMPARE(w.window.Widget(f.control)->geometry(), f.at);
        }
        // Points are 27 pixels apart: point 112 is (7, 7), and 7 * 27 = 189. Its marker starts 9
        // pixels further in, at 198.
        QCOMPARE(BoardView::PointRect(112), QRect(189, 189, 27, 27));
        QCOMPARE(BoardView::MarkerRect(112).topLeft(), QPoint(198, 198));
        QCOMPARE(w.window.Widget(cmdPlayer1Undo)->toolTip(), QStringLiteral("Undo previous stone"));
    }

    void hasTheWholeMenuTree() {
        World w;
        const QList<QAction*> menus = w.window.menuBar()->actions();
        QCOMPARE(menus.size(), 5);
        QCOMPARE(menus[0]->text(), QStringLiteral("Game"));
        // A doubled ampersand shows as one "&" rather than marking a shortcut letter.
        QCOMPARE(w.window.Action(mnuOptionRemember)->text(),
                 QStringLiteral("Remember Last Mode && Options"));
        QCOMPARE(w.window.Action(mnuGameNewGame)->shortcut(), QKeySequence(Qt::Key_F2));
        QCOMPARE(w.window.Action(mnuGameSaveGame)->shortcut(),
                 QKeySequence(QStringLiteral("Ctrl+S")));
        // PC vs User is the mode checked at start. Before any game there is no position to save
        // and no side to swap.
        QVERIFY(w.window.Action(mnuOptionsModePCUser)->isChecked());
        QVERIFY(!w.window.Action(mnuToolsSwapSides)->isEnabled());
        QVERIFY(!w.window.Action(mnuGameSavePosition)->isEnabled());
    }

    // Options > Opening Rule is a menu of its own; a RIF opening between two people is played
    // with the mouse, its central square drawn and its offers marked on the board.
    void playsAnOpeningRuleWithTheMouse() {
        World w;
        QMenu* openings = w.window.Action(mnuOptionsOpening)->menu();
        QVERIFY(openings);
        // Six entries, with RIF second.
        QCOMPARE(openings->actions().size(), 6);
        QCOMPARE(openings->actions()[1], w.window.Action(mnuOpeningRif));
        QVERIFY(w.window.Action(mnuOpeningNone)->isChecked());
        QVERIFY(!w.window.Action(mnuOpeningRif)->isEnabled());  // not under the free rule
        Choose(w.window.Action(mnuOptionsRuleRenju));
        QVERIFY(w.window.Action(mnuOpeningRif)->isEnabled());
        Choose(w.window.Action(mnuOpeningRif));
        QVERIFY(w.window.Action(mnuOpeningRif)->isChecked());
        // Choosing a mode starts a game with no stones.
        Choose(w.window.Action(mnuOptionsModeUserUser));
        QCOMPARE(w.state.MoveTop, -1);

        // The grab is at device pixels, so a point in widget coordinates is scaled by
        // devicePixelRatio before it is read.
        const auto pixel = [&w](QPoint p) {
            const QImage board = w.window.Board()->grab().toImage();
            return QColor(board.pixel(p * board.devicePixelRatio()));
        };
        // The centre point's square: a light outline inside the point.
        const QRect centre = BoardView::PointRect(112);
        // Two pixels in and seven down from the point's corner lies the square's outline, drawn
        // bright green.
        QVERIFY2(pixel(centre.topLeft() + QPoint(2, 7)).green() > 200, "the square's outline");
        QTest::mouseClick(w.window.Board(), Qt::LeftButton, {}, Centre(0));  // off the centre
        QCOMPARE(w.state.MoveTop, -1);
        // A first stone off the centre is refused with the Wrong sound.
        QCOMPARE(w.sounds.Count(Sound::Wrong), 1);
        // Points 112, 113 and 144, that is (7,7), (7,8) and (9,9), are the first three stones. The
        // swap question then comes up.
        for (int point : {112, 7 * 15 + 8, 9 * 15 + 9})  // then the swap: the fake says Yes
            QTest::mouseClick(w.window.Board(), Qt::LeftButton, {}, Centre(point));
        // MoveTop is the index of the last move, so 2 means three stones.
        QCOMPARE(w.state.MoveTop, 2);
        QVERIFY(!w.dialogs.shown.empty());
        QCOMPARE(w.dialogs.shown.back().title, std::string("Swap"));
        QTest::mouseClick(w.window.Board(), Qt::LeftButton, {}, Centre(2 * 15 + 2));  // stone 4
        // The colour at the offer point before it is marked, kept to compare against both after
        // marking and after the offer is dropped.
        const QColor before = pixel(Centre(4 * 15 + 4) + QPoint(-7, 5));
        QTest::mouseClick(w.window.Board(), Qt::LeftButton, {}, Centre(4 * 15 + 4));  // an offer
        // Still 3 after the offer click: stone 4 was placed, and an offer marks the board without
        // adding a move.
        QCOMPARE(w.state.MoveTop, 3);
        QVERIFY2(pixel(Centre(4 * 15 + 4) + QPoint(-7, 5)).lightness() < before.lightness() - 40,
                 "the offer is a dark mark");
        QTest::mouseClick(w.window.Board(), Qt::LeftButton, {}, Centre(10 * 15 + 12));
        QTest::mouseClick(w.window.Board(), Qt::LeftButton, {}, Centre(4 * 15 + 4));  // chosen
        // The second offer is marked, and a click on the first one chooses it as stone 5.
        QCOMPARE(w.state.MoveTop, 4);
        QCOMPARE(w.state.Board[4][4], Black);
        QCOMPARE(pixel(Centre(4 * 15 + 4) + QPoint(-7, 5)), QColor(Qt::black));
        QCOMPARE(pixel(Centre(10 * 15 + 12) + QPoint(-7, 5)), before);  // the other offer goes
    }

    void playsAGameWithTheMouse() {
        World w;
        // During a game, New Game is disabled.
        Choose(w.window.Action(mnuOptionsModeUserPC));
        QVERIFY(!w.window.Action(mnuGameNewGame)->isEnabled());
        QTest::mouseClick(w.window.Board(), Qt::LeftButton, {}, Centre(112));
        // With the virtual clock, the PC's reply is placed before the click returns, so there are
        // two stones.
        QCOMPARE(w.state.MoveTop, 1);
        QCOMPARE(w.state.Board[7][7], Black);
        const MoveEntry reply = w.state.Moves[1];
        QCOMPARE(reply.Side, White);

        const QImage board = w.window.Board()->grab().toImage();
        const qreal ratio = board.devicePixelRatio();
        const auto pixel = [&](QPoint p) { return QColor(board.pixel(p * ratio)); };
        // The same offset in each point samples the stone's body, so each colour stands for what
        // lies there: Black's stone, White's reply, and an empty inner point.
        QCOMPARE(pixel(Centre(112) + QPoint(-7, 5)), QColor(Qt::black));
        QCOMPARE(pixel(Centre(reply.X * 15 + reply.Y) + QPoint(-7, 5)), QColor(192, 192, 192));
        QCOMPARE(pixel(Centre(16) + QPoint(-7, 5)), QColor(255, 128, 64));
        QCOMPARE(pixel(Centre(0) + QPoint(-7, 5)), QColor(128, 64, 0));  // the corner's border band
        QCOMPARE(pixel(QPoint(2, 2)), QColor(192, 192, 192));            // and its margin
        const QRect marker = BoardView::MarkerRect(reply.X * 15 + reply.Y);
        // The last move's marker is red.
        QCOMPARE(pixel(marker.center()), QColor(230, 0, 0));

        // A click on an occupied point adds no move and plays the Wrong sound.
        QTest::mouseClick(w.window.Board(), Qt::LeftButton, {}, Centre(112));
        QCOMPARE(w.state.MoveTop, 1);
        QCOMPARE(w.sounds.Count(Sound::Wrong), 1);
    }

    void playsAGameWithTheKeyboard() {
        World w;
        // F4 starts a User vs PC game with the marker on the centre point, 112.
        QTest::keyClick(w.window.Board(), Qt::Key_F4);
        QCOMPARE(w.state.Settings.Mode, GameMode::UserVsPc);
        QCOMPARE(w.state.MarkedPoint, 112);
        QTest::keyClick(w.window.Board(), Qt::Key_Up);
        QTest::keyClick(w.window.Board(), Qt::Key_Left);
        // Up subtracts 15 and Left subtracts 1: 112 - 15 - 1 = 96, which is point (6, 6).
        QCOMPARE(w.state.MarkedPoint, 96);
        QTest::keyClick(w.window.Board(), Qt::Key_Return);
        QCOMPARE(w.state.Board[6][6], Black);
        QCOMPARE(w.state.MoveTop, 1);
        QTest::keyClick(w.window.Board(), Qt::Key_F3);
        QCOMPARE(w.state.Settings.Mode, GameMode::UserVsPc);  // F3 waits for the end of this game
    }

    void playsAWholeGameWithTheKeyboardAlone() {
        World w;
        QWidget* board = w.window.Board();
        // F5 starts a game between two users, as the mode check after F2 confirms.
        QTest::keyClick(board, Qt::Key_F5);
        QTest::keyClick(board, Qt::Key_Return);  // Black on the centre
        // Down adds 15, and Up followed by Right adds 1 overall. So White plays (8,7) to (8,10)
        // and Black plays (7,8) to (7,11): Black's five in a row on its ninth stone.
        for (int pair = 0; pair < 4; ++pair) {
            QTest::keyClick(board, Qt::Key_Down);  // White below Black's last stone
            QTest::keyClick(board, Qt::Key_Return);
            QTest::keyClick(board, Qt::Key_Up);  // Black one further along the row
            QTest::keyClick(board, Qt::Key_Right);
            QTest::keyClick(board, Qt::Key_Return);
        }
        // MoveTop 8 means nine stones.
        QCOMPARE(w.state.MoveTop, 8);
        QVERIFY(w.state.GameOver);
        QCOMPARE(w.state.Winner, Black);
        QCOMPARE(w.dialogs.shown.back().text, std::string("User2 Wins!"));
        // Focus stays on the board after the win message, so keys keep reaching the game.
        QCOMPARE(w.window.focusWidget(), w.window.Widget(fraBoard));
        QCOMPARE(qobject_cast<QLabel*>(w.window.Widget(lbWinCountPlayer2))->text(),
                 QStringLiteral("Win:  1"));

        QTest::keyClick(board, Qt::Key_F2);  // the next game of the same kind
        QVERIFY(!w.state.GameOver);
        QCOMPARE(w.state.Settings.Mode, GameMode::UserVsUser);
        QCOMPARE(w.state.MoveTop, -1);
    }

    void closingAsksWhileAGameRuns() {
        World w;
        Choose(w.window.Action(mnuOptionsModeUserUser));
        // The fake message boxes give these answers in turn: No refuses the close and keeps the
        // window.
        w.dialogs.answers = {Answer::No};
        QVERIFY(!w.window.close());
        QVERIFY(w.window.isVisible());
        QCOMPARE(w.dialogs.shown.back().text,
                 std::string("Game is not over yet, do you want to terminate it? "));
        w.dialogs.answers = {Answer::Yes};
        // Yes lets the window close.
        QVERIFY(w.window.close());
    }

    void exitAsksLikeTheCloseBox() {
        World w;
        Choose(w.window.Action(mnuOptionsModeUserUser));
        w.dialogs.answers = {Answer::No};
        Choose(w.window.Action(mnuGameExit));
        QVERIFY(w.window.isVisible());
        QCOMPARE(w.dialogs.shown.back().text,
                 std::string("Game is not over yet, do you want to terminate it? "));
        // With no answers queued, the fake answers Yes, and the window hides.
        Choose(w.window.Action(mnuGameExit));  // and Yes
        QVERIFY(!w.window.isVisible());
    }

    void closingDuringARealWaitCountsAndStoresNothing() {
        World w(true);
        Choose(w.window.Action(mnuOptionsModeUserPC));
        // Places Black at (7,3) to (7,6) and White at (0,6) to (0,12) directly in the state, so a
        // click on (7,7) makes Black's five.
        for (int y = 3; y <= 6; ++y) {  // the user's four on row 7
            w.state.Board[7][y] = Black;
            PushMove(w.state, 7, static_cast<std::int16_t>(y), Black);
            w.state.Board[0][2 * y] = White;
            PushMove(w.state, 0, static_cast<std::int16_t>(2 * y), White);
        }
        QElapsedTimer elapsed;
        elapsed.start();
        // Fires during the real waits of the winning five's blink.
        QTimer::singleShot(300, &w.window, [&] { w.window.close(); });  // the five is blinking
        QTest::mouseClick(w.window.Board(), Qt::LeftButton, {}, Centre(7 * 15 + 7));
        // Under 1.5 s shows that closing cut the blink's waits short.
        QVERIFY2(elapsed.elapsed() < 1500, "the blink's waits end at once");
        QVERIFY(!w.window.isVisible());
        // Only the closing question shows, with no win message.
        QCOMPARE(w.dialogs.Texts(),
                 std::vector<std::string>{"Game is not over yet, do you want to terminate it? "});
        QCOMPARE(w.state.UserWinsVsPc, std::int16_t{0});
        // No win is counted and no record file is written.
        QVERIFY(!std::filesystem::exists(w.window.Flow().RecordPath()));
    }

    void aForcedResizeIsUndoneAndTheWindowCentred() {
        World w;
        const QSize fixed = w.window.size();
        const QRect area = w.window.screen()->availableGeometry();
        w.window.move(area.topLeft() + QPoint(3, 4));
        QTRY_COMPARE(w.window.pos(), area.topLeft() + QPoint(3, 4));  // moving alone is kept
        // Resizing the native window bypasses the widget's fixed size.
        w.window.windowHandle()->resize(fixed + QSize(150, 90));      // as a window manager would
        QCoreApplication::processEvents();  // the new size arrives, and the layout pass runs
        // The first pass delivers the new size and the second lets the layout pass run. QTRY then
        // polls until the size is back and the window is centred to within 2 pixels.
        QCoreApplication::processEvents();
        QTRY_COMPARE(w.window.size(), fixed);
        QTRY_VERIFY((w.window.frameGeometry().center() - area.center()).manhattanLength() <= 2);
        QCOMPARE(w.window.centralWidget()->size(), QSize(682, 500));
        QCOMPARE(w.window.Widget(fraBoard)->geometry(), QRect(139, 32, 405, 405));
    }

    void f10OpensTheMenus() {
        World w;
        QTest::keyClick(w.window.Board(), Qt::Key_F10);
        // F10 opens the Game menu as a popup. GameOver stays true, so the key did not start a
        // game.
        QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr);
        QCOMPARE(w.window.menuBar()->activeAction(), w.window.Action(mnuGame));
        QVERIFY(w.state.GameOver);  // and no game key
        // Closes the popup so it does not stay open as active popup.
        QApplication::activePopupWidget()->close();
    }

    void keysOnTheMenuBarAreTheMenusOwn() {
        World w;
        Choose(w.window.Action(mnuOptionsModeUserUser));
        QVERIFY(!w.state.GameOver);
        const std::int16_t marked = w.state.MarkedPoint;
        QTest::keyClick(w.window.Board(), Qt::Key_F10);
        QTRY_VERIFY(QApplication::activePopupWidget() != nullptr);
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
        QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);
        // Back on the bar, Escape leaves it: the two people's game goes on, the marker stays.
        for (Qt::Key key : {Qt::Key_Left, Qt::Key_Escape, Qt::Key_Escape}) {
            QTest::keyClick(w.window.menuBar(), key);
            QCoreApplication::sendPostedEvents();
        }
        QVERIFY(!w.state.GameOver);
        QCOMPARE(w.state.MarkedPoint, marked);
        // Closes a popup left open, if there is one, so the board receives the next key.
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        // On the board Escape still ends the two people's game at once.
        QTest::keyClick(w.window.Board(), Qt::Key_Escape);
        QCoreApplication::sendPostedEvents();
        QVERIFY(w.state.GameOver);
    }

    void pictureButtonsAreNamedByTheirToolTips() {
        World w;
        for (Control c :
             {cmdPlayer1Giveup, cmdPlayer1Draw, cmdPlayer1Undo, cmdPlayer2Giveup, cmdPlayer2Draw,
              cmdPlayer2Undo, cmdSwapSide, cmdReplayPause, cmdReplayCancel}) {
            QWidget* button = w.window.Widget(c);
            QVERIFY(!button->toolTip().isEmpty());
            QCOMPARE(button->accessibleName(), button->toolTip());
        }
        // Pausing changes the button's tool tip. After Render, its accessible name follows the new
        // tip.
        w.window.Flow().cmdReplayPause_Click();
        w.window.Render();
        QCOMPARE(w.window.Widget(cmdReplayPause)->accessibleName(),
                 QStringLiteral("Continue Replaying"));
    }

    void theDemonstrationRunsInsideTheCommand() {
        World w;
        // With the virtual clock, the whole PC vs PC game is played within the Choose call. When
        // it returns, the game is over with more than nine stones and New Game is enabled again.
        Choose(w.window.Action(mnuOptionsModePCPC));
        QVERIFY(w.state.GameOver);
        QVERIFY(w.state.MoveTop > 8);
        QVERIFY(!w.window.Widget(cmdReplayPause)->isVisible());
        QVERIFY(w.window.Action(mnuGameNewGame)->isEnabled());
    }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
