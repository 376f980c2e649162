// The board's marks in the real window, offscreen: the crosses on Black's forbidden points and
// the stones' numbers are painted, switch off with their options, and the reason a point is
// forbidden reaches a screen reader.
#include <QAccessible>
#include <QAction>
#include <QImage>
#include <QLabel>
#include <QtTest>
#include <vector>

#include "app/window_ports.h"
#include "ui/board_view.h"
#include "ui/main_window.h"
#include "window_fakes.h"

using namespace stonemark;

class BoardMarksUiTest : public QObject {
    Q_OBJECT

    struct World : testing::WindowFakes {
        World() { window.Start(); }
        MainWindow window{state,           form,
                          Folder(),        random,
                          MakeWindowPorts, PortOverrides{&dialogs, &sounds, &clock}};
    };

    static void Choose(QAction* action) {
        action->trigger();
        QCoreApplication::sendPostedEvents();
    }
    static void Click(World& w, int x, int y) {
        QTest::mouseClick(w.window.Board(), Qt::LeftButton, {},
                          BoardView::PointRect(x * 15 + y).center());
    }
    // A game between two people under the renju rule, played to Black's double three at (6, 7):
    // open threes across and down.
    static void PlayToADoubleThree(World& w) {
        Choose(w.window.Action(mnuOptionsRuleRenju));
        Choose(w.window.Action(mnuOptionsModeUserUser));
        const int moves[][2] = {{5, 7}, {14, 0}, {6, 6}, {14, 2}, {6, 8}, {14, 4}, {7, 7}, {0, 14}};
        for (const auto& m : moves)
            Click(w, m[0], m[1]);
        QCOMPARE(w.state.MoveTop, 7);
        QCOMPARE(w.state.SideToMove, Black);
    }
    // The board as drawn now, a point's picture of it.
    static QImage PointPicture(World& w, int pointIndex) {
        w.window.Render();
        const QImage board = w.window.Board()->grab().toImage();
        const qreal ratio = board.devicePixelRatio();
        const QRect r = BoardView::PointRect(pointIndex);
        return board.copy(QRect(r.topLeft() * ratio, r.size() * ratio));
    }
    static bool Reddish(QColor c) { return c.red() > 150 && c.green() < 90 && c.blue() < 90; }
    static int Count(const QImage& image, bool (*wanted)(QColor)) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                n += wanted(QColor(image.pixel(x, y))) ? 1 : 0;
        }
        return n;
    }

  private slots:
    void aForbiddenPointCarriesACrossWhileTheOptionIsOn() {
        World w;
        PlayToADoubleThree(w);
        const int point = 6 * 15 + 7;
        const QImage crossed = PointPicture(w, point);
        QVERIFY(Reddish(QColor(crossed.pixel(crossed.rect().center()))));
        QVERIFY(Count(crossed, Reddish) > 10);
        const QImage free = PointPicture(w, 3 * 15 + 3);
        QCOMPARE(Count(free, Reddish), 0);

        Choose(w.window.Action(mnuOptionsShowForbidden));
        QVERIFY(!w.window.Action(mnuOptionsShowForbidden)->isChecked());
        const QImage plain = PointPicture(w, point);
        QCOMPARE(Count(plain, Reddish), 0);
        QVERIFY(plain != crossed);

        Choose(w.window.Action(mnuOptionsShowForbidden));
        QCOMPARE(PointPicture(w, point), crossed);
        // White to move: no crosses.
        Click(w, 0, 0);
        QCOMPARE(w.state.SideToMove, White);
        QCOMPARE(Count(PointPicture(w, point), Reddish), 0);
    }

    void theStonesCarryTheirNumbersAndTheLastStaysMarked() {
        World w;
        Choose(w.window.Action(mnuOptionsModeUserUser));
        Click(w, 7, 7);
        Click(w, 6, 8);
        Click(w, 8, 8);
        const auto light = [](QColor c) { return c.lightness() > 200; };
        const auto dark = [](QColor c) { return c.lightness() < 60; };
        const QImage blackPlain = PointPicture(w, 7 * 15 + 7);
        const QImage whitePlain = PointPicture(w, 6 * 15 + 8);
        const QImage lastPlain = PointPicture(w, 8 * 15 + 8);
        QVERIFY(Count(lastPlain, Reddish) > 40);  // the marker

        Choose(w.window.Action(mnuOptionsMoveNumbers));
        QVERIFY(w.window.Action(mnuOptionsMoveNumbers)->isChecked());
        const QImage blackNumbered = PointPicture(w, 7 * 15 + 7);
        const QImage whiteNumbered = PointPicture(w, 6 * 15 + 8);
        const QImage lastNumbered = PointPicture(w, 8 * 15 + 8);
        // Light figures on the black stone, dark ones on the white stone.
        QVERIFY(blackNumbered != blackPlain);
        QVERIFY(Count(blackNumbered, light) > Count(blackPlain, light) + 5);
        QVERIFY(whiteNumbered != whitePlain);
        QVERIFY(Count(whiteNumbered, dark) > Count(whitePlain, dark) + 5);
        // The last stone's number is red, in place of the marker.
        QVERIFY(lastNumbered != lastPlain);
        QVERIFY(Count(lastNumbered, Reddish) > 5);

        Choose(w.window.Action(mnuOptionsMoveNumbers));
        QCOMPARE(PointPicture(w, 7 * 15 + 7), blackPlain);
        QCOMPARE(PointPicture(w, 8 * 15 + 8), lastPlain);
    }

    // The reason is the board's description (Qt tells a listening screen reader when it
    // changes) and the second status line's text.
    void aScreenReaderHearsWhyAPointIsForbidden() {
        World w;
        PlayToADoubleThree(w);
        w.dialogs.shown.clear();
        Click(w, 6, 7);
        QCOMPARE(w.state.Board[6][7], Empty);
        QCOMPARE(w.dialogs.shown.size(), size_t(1));
        const QString why = QStringLiteral("Forbidden: double three at H9");
        QCOMPARE(qobject_cast<QLabel*>(w.window.Widget(lbStatus2))->text(), why);
        QAccessibleInterface* board = QAccessible::queryAccessibleInterface(w.window.Board());
        QVERIFY(board);
        QCOMPARE(board->text(QAccessible::Name), QStringLiteral("Board"));
        QCOMPARE(board->text(QAccessible::Description), why);

        Click(w, 0, 0);  // a stone elsewhere: the reason goes
        QCOMPARE(board->text(QAccessible::Description), QString());
        QVERIFY(qobject_cast<QLabel*>(w.window.Widget(lbStatus2))->text() != why);
    }
};

QTEST_MAIN(BoardMarksUiTest)
#include "board_marks_test.moc"
