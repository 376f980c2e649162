// The master thinking in the real window, offscreen, with the window's own waits and thread:
// the window stays live meanwhile, and Escape, a new game or closing the window call the
// thinking off at once, with nothing played or counted afterwards.
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>
#include <QtTest>

#include "app/window_ports.h"
#include "ui/board_view.h"
#include "ui/main_window.h"
#include "window_fakes.h"

using namespace stonemark;

class MasterThinkingTest : public QObject {
    Q_OBJECT

    struct World : testing::WindowFakes {
        World() {
            window.Start();
            Choose(mnuLevelMaster);
            Choose(mnuOptionsThink10);  // long enough that only calling it off ends it soon
            Choose(mnuOptionsModeUserPC);
        }
        void Choose(Control item) {
            window.Action(item)->trigger();
            QCoreApplication::sendPostedEvents();
        }
        int Stones() const { return state.MoveTop + 1; }
        // Plays the centre, which the master answers, and runs `meanwhile` a moment into its
        // thinking.  Returns how long the click took.
        qint64 OpenAndMeanwhile(const std::function<void()>& meanwhile) {
            QTimer::singleShot(300, &window, meanwhile);
            QElapsedTimer timer;
            timer.start();
            QTest::mouseClick(window.Board(), Qt::LeftButton, {},
                              BoardView::PointRect(112).center());
            return timer.elapsed();
        }

        MainWindow window{state,           form,
                          Folder(),        random,
                          MakeWindowPorts, PortOverrides{&dialogs, &sounds, nullptr}};
    };

  private slots:
    void escapeGivesUpAndTheMasterPlaysNothing() {
        World w;
        int ticksBefore = -1;
        const qint64 took = w.OpenAndMeanwhile([&] {
            ticksBefore = w.state.Player2.Seconds;
            QTest::keyClick(w.window.Board(), Qt::Key_Escape);  // the give-up; the fake says Yes
        });
        QVERIFY2(took < 5000, "called off, not thought out for its ten seconds");
        QVERIFY(ticksBefore >= 0);  // the window ran its events while the master thought
        QVERIFY(w.state.GameOver);
        QCOMPARE(w.Stones(), 1);
        QCOMPARE(int{w.state.UserLossesVsPc}, 1);
        // Nothing arrives later either: the search's thread is over.
        QCoreApplication::processEvents();
        QCOMPARE(w.Stones(), 1);
    }

    void aNewGameGetsNothingFromTheOldSearch() {
        World w;
        const qint64 took = w.OpenAndMeanwhile([&] {
            QTest::keyClick(w.window.Board(), Qt::Key_Escape);
            QTest::keyClick(w.window.Board(), Qt::Key_F2);
        });
        QVERIFY(took < 5000);
        QVERIFY(!w.state.GameOver);
        QCOMPARE(w.Stones(), 0);
        QCOMPARE(int{w.state.SideToMove}, int{Black});
        QCOMPARE(int{w.state.UserLossesVsPc}, 1);
        QCoreApplication::processEvents();
        QCOMPARE(w.Stones(), 0);
    }

    void closingTheWindowStopsIt() {
        World w;
        w.window.show();
        const qint64 took = w.OpenAndMeanwhile([&] { w.window.close(); });
        QVERIFY(took < 5000);
        QCOMPARE(w.Stones(), 1);
        QCOMPARE(int{w.state.UserLossesVsPc + w.state.UserWinsVsPc}, 0);
    }

    // A hint of ten seconds shows the busy pointer and says so below the board; a stone played
    // meanwhile ends it at once and is played and answered.
    void aHintShowsItIsThinkingAndAStoneEndsIt() {
        World w;
        w.Choose(mnuOptionsThink1);
        QTest::mouseClick(w.window.Board(), Qt::LeftButton, {}, BoardView::PointRect(112).center());
        QCOMPARE(w.Stones(), 2);
        auto* status = qobject_cast<QLabel*>(w.window.Widget(lbStatus2));
        QVERIFY(status);
        const QString line = status->text();
        w.Choose(mnuOptionsThink10);
        Qt::CursorShape pointer = Qt::ArrowCursor;
        QString said;
        QTimer::singleShot(300, &w.window, [&] {
            pointer = w.window.cursor().shape();
            said = status->text();
            w.Choose(mnuOptionsThink1);  // its answer comes sooner
            QTest::mouseClick(w.window.Board(), Qt::LeftButton, {},
                              BoardView::PointRect(0).center());
        });
        QElapsedTimer timer;
        timer.start();
        w.Choose(mnuToolsHint);
        QVERIFY2(timer.elapsed() < 5000, "the hint stopped at the stone");
        QCOMPARE(pointer, Qt::BusyCursor);
        QCOMPARE(said, QStringLiteral("Hint: the master is thinking... or play your stone"));
        QCOMPARE(w.window.cursor().shape(), Qt::ArrowCursor);
        QCOMPARE(status->text(), line);
        QCOMPARE(w.Stones(), 4);
        QCOMPARE(int{w.state.Board[0][0]}, int{Black});
        QVERIFY(!w.state.HintBusy);
    }

    void aShortThinkPlaysItsMove() {
        World w;
        w.Choose(mnuOptionsThink1);
        QTest::mouseClick(w.window.Board(), Qt::LeftButton, {}, BoardView::PointRect(112).center());
        QCOMPARE(w.Stones(), 2);
        QCOMPARE(int{w.state.Moves[1].Side}, int{White});
        QCOMPARE(int{w.state.SideToMove}, int{Black});
    }
};

QTEST_MAIN(MasterThinkingTest)
#include "master_thinking_test.moc"
