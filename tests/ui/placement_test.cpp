// The game's boxes open beside the board, and the game's end's signs stand beside it too: none
// hides a stone.
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "flow/form.h"
#include "platform/qt_placement.h"
#include "ui/board_view.h"
#include "ui/layout.h"

namespace stonemark {

class PlacementTest : public QObject {
    Q_OBJECT
  private slots:
    // The rows pass a 300 by 150 box and a 405 pixel board at (400, 300), whose right edge is 804
    // and bottom 704. On the full screen every side has room and right is expected. On a screen
    // 1000 wide only 195 pixels lie to the right, so the box goes left. On the narrow screen right
    // and left leave about 100 pixels while below leaves 695. A flat board ending 15 pixels above
    // the screen's bottom leaves room only above. A screen 10 pixels wider than the board on each
    // side fits nothing.
    void aBoxStandsBesideTheBoardOnTheFirstSideWithRoom_data() {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QRect>("board");
        QTest::addColumn<QString>("side");
        const QRect board(400, 300, 405, 405);
        QTest::newRow("room on the right") << QRect(0, 0, 1920, 1080) << board << "right";
        QTest::newRow("the board at the screen's right edge")
            << QRect(0, 0, 1000, 1080) << board << "left";
        QTest::newRow("a narrow screen, room below")
            << QRect(300, 0, 610, 1400) << board << "below";
        QTest::newRow("a narrow screen, room above only")
            << QRect(300, 0, 610, 720) << QRect(400, 600, 405, 105) << "above";
        QTest::newRow("no room anywhere") << QRect(390, 290, 430, 430) << board << "none";
    }
    // An empty result must mean no side has room. Otherwise the placed box must miss the board,
    // lie on the screen and sit wholly on the named side. Boxes placed left or right must also
    // share the board's centre height to within one pixel, since QRect centres are whole numbers.
    void aBoxStandsBesideTheBoardOnTheFirstSideWithRoom() {
        QFETCH(QRect, screen);
        QFETCH(QRect, board);
        QFETCH(QString, side);
        const QSize box(300, 150);
        const auto at = PlaceBeside(box, board, screen);
        if (side == "none") {
            QVERIFY(!at);
            return;
        }
        QVERIFY(at);
        const QRect placed(*at, box);
        QVERIFY2(!placed.intersects(board), "the board stays in sight");
        QVERIFY2(screen.contains(placed), "the box is on the screen");
        if (side == "right") QVERIFY(placed.left() > board.right());
        if (side == "left") QVERIFY(placed.right() < board.left());
        if (side == "below") QVERIFY(placed.top() > board.bottom());
        if (side == "above") QVERIFY(placed.bottom() < board.top());
        if (side == "right" || side == "left")
            QVERIFY(qAbs(placed.center().y() - board.center().y()) <= 1);
    }

    // The layout for a board of 15 must keep the game-over and link signs inside a 682 by 500
    // client area, clear of the board and of each panel's first button.
    void theGameEndsSignsStandBesideTheBoard() {
        const WindowLayout l = ComputeLayout(15);
        const QRect board = ToRect(l.board);
        const QRect client(0, 0, 682, 500);
        for (const Box& sign : {l.gameOver, l.webLink}) {
            const QRect r = ToRect(sign);
            QVERIFY(!r.intersects(board));
            QVERIFY(client.contains(r));
            for (const QRect& button : {ToRect(l.panel1Buttons[0]), ToRect(l.panel2Buttons[0])})
                QVERIFY(!r.intersects(button));
        }
    }

    // A real box, moved before it is shown, opens where it was put and not over the board.
    void aMessageBoxOpensBesideTheBoard() {
        // The window is shown so that mapToGlobal yields screen coordinates for the board's square
        // at (139, 32).
        QWidget window;
        window.setGeometry(100, 100, 682, 500);
        window.show();
        const QRect board(window.mapToGlobal(QPoint(139, 32)), QSize(405, 405));
        QMessageBox box(QMessageBox::Question, QStringLiteral("Swap"),
                        QStringLiteral("Do you want to take Black?"),
                        QMessageBox::Yes | QMessageBox::No, &window);
        // MoveBeside is given a function that returns the board's rectangle, not the rectangle
        // itself.
        MoveBeside(box, [board] { return board; });
        QRect shown;
        // A zero timer fires only once exec's loop runs, with the box already shown; it records
        // where the box opened and closes it with No, which lets exec return.
        QTimer::singleShot(0, &box, [&] {
            shown = box.frameGeometry();
            box.done(QMessageBox::No);
        });
        box.exec();
        // An empty rectangle would mean the timer never ran and the later check proved nothing.
        QVERIFY(!shown.isEmpty());
        QVERIFY2(!shown.intersects(board), "the board stays in sight");
    }
};

}  // namespace stonemark

QTEST_MAIN(stonemark::PlacementTest)
#include "placement_test.moc"
