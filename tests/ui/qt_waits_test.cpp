// The window's waits, for real: they are never short, and closing ends them at once.  These
// are the only tests that take real time, as little as the waits themselves need.
#include <QDateTime>
#include <QElapsedTimer>
#include <QTimer>
#include <QtTest>

#include "platform/qt_ports.h"

using namespace stonemark;

namespace {

// Waits whose event loop wakes when nine tenths of the asked time have passed.
class EarlyWaits final : public QtWaits {
  public:
    EarlyWaits() : QtWaits({}) {}
    int wakes = 0;

  protected:
    void RunEventsFor(int ms) override {
        ++wakes;
        QtWaits::RunEventsFor(std::max(1, ms * 9 / 10));
    }
};

}  // namespace

class QtWaitsTest : public QObject {
    Q_OBJECT

  private slots:
    void whatIsLeftOfAWaitForWholeSeconds() {
        const struct {
            qint64 start;
            int seconds;
            qint64 now;
            qint64 left;
        } table[] = {
            {10'250, 1, 10'250, 1'750},  // until the clock reads 12 s: a difference of 2
            {10'999, 1, 11'000, 1'000}, {10'000, 5, 15'999, 1},
            {10'000, 5, 16'000, 0},     {10'000, 5, 17'500, 0},
        };
        for (const auto& row : table)
            QCOMPARE(MsUntilWholeSecondsPassed(row.start, row.seconds, row.now), row.left);
    }

    void sleepIsNeverShortEvenWhenTheLoopWakesEarly() {
        EarlyWaits waits;
        QElapsedTimer elapsed;
        elapsed.start();
        waits.SleepMs(300);
        QVERIFY2(elapsed.nsecsElapsed() >= 300'000'000,
                 qPrintable(QString::number(elapsed.nsecsElapsed())));
        QVERIFY(waits.wakes > 1);
    }

    void waitSecondsEndsOnceTheWholeSecondClockHasMovedOnByMore() {
        EarlyWaits waits;
        QElapsedTimer elapsed;
        elapsed.start();
        const qint64 start = QDateTime::currentSecsSinceEpoch();
        waits.WaitSeconds(1);
        const qint64 end = QDateTime::currentSecsSinceEpoch();
        QVERIFY2(end - start > 1, qPrintable(QString::number(end - start)));
        QVERIFY2(elapsed.elapsed() < 2'500, qPrintable(QString::number(elapsed.elapsed())));
        QVERIFY(waits.wakes > 1);
    }

    void theTimerItselfIsNotEarly() {
        QtWaits waits({});
        for (int i = 0; i < 5; ++i) {  // a coarse timer is early now and then
            QElapsedTimer elapsed;
            elapsed.start();
            waits.SleepMs(60);
            QVERIFY2(elapsed.nsecsElapsed() >= 60'000'000,
                     qPrintable(QString::number(elapsed.nsecsElapsed())));
        }
    }

    void eventsRunDuringAWait() {
        QtWaits waits({});
        bool ran = false;
        QTimer::singleShot(20, [&] { ran = true; });
        waits.SleepMs(100);
        QVERIFY(ran);
    }

    void closingEndsARunningWaitAndEveryLaterOne() {
        QtWaits waits({});
        QElapsedTimer elapsed;
        elapsed.start();
        QTimer::singleShot(50, [&] { waits.StartClosing(); });
        waits.SleepMs(5'000);
        QVERIFY(waits.Closing());
        waits.WaitSeconds(5);
        waits.SleepMs(5'000);
        QVERIFY2(elapsed.elapsed() < 1'000, qPrintable(QString::number(elapsed.elapsed())));
    }
};

QTEST_MAIN(QtWaitsTest)
#include "qt_waits_test.moc"
