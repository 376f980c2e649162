// The statistics window over the real main window, offscreen, with fake message boxes.
#include "ui/statistics_dialog.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include "app/window_ports.h"
#include "files/record_file.h"
#include "ui/main_window.h"
#include "window_fakes.h"

using namespace stonemark;

// The record file is written into the fakes' folder before Start, so the counts come from it, and
// the fake clock is passed to the window's ports.
class StatisticsDialogTest : public QObject {
    Q_OBJECT

    struct World : testing::WindowFakes {
        MainWindow window{state,           form,
                          Folder(),        random,
                          MakeWindowPorts, PortOverrides{&dialogs, &sounds, &clock}};
        explicit World(Record record) {
            WriteRecordFile(dir / RecordFileName, record, random);
            window.Start();
        }
        StatisticsDialog* Open() {
            window.Action(mnuToolsStatistics)->trigger();
            QCoreApplication::sendPostedEvents();
            return window.Statistics().Dialog();
        }
    };

    // A shown value is looked up by its label's object name.
    static QString Text(StatisticsDialog* d, const char* name) {
        return d->Value(QString::fromLatin1(name))->text();
    }

  private slots:
    void opensBesideTheMainWindowWithTheRecord() {
        // The record gives level 5, 1 win, no draws and 7 losses, 8 games in all. A win rate of
        // 12.5 is expected as 12% and a loss rate of 87.5 as 88%, so halves must round to the even
        // neighbour.
        World w({5, 1, 0, 7});
        StatisticsDialog* d = w.Open();
        QVERIFY(d);
        QVERIFY(d->isVisible());
        QVERIFY(!d->isModal());
        QCOMPARE(d->windowTitle(), QStringLiteral("Statistics"));
        // The dialog opens 133 pixels right of and below the main window's frame corner.
        QCOMPARE(d->pos(), w.window.frameGeometry().topLeft() + QPoint(133, 133));
        QCOMPARE(Text(d, "lblUserLevel"), QStringLiteral("5"));
        QCOMPARE(Text(d, "lblOverallGames"), QStringLiteral("8"));
        QCOMPARE(Text(d, "lblWinGames"), QStringLiteral("1"));
        QCOMPARE(Text(d, "lblWinPercent"), QStringLiteral("12%"));
        QCOMPARE(Text(d, "lblDrawPercent"), QStringLiteral("0%"));
        QCOMPARE(Text(d, "lblLoseGames"), QStringLiteral("7"));
        QCOMPARE(Text(d, "lblLosePercent"), QStringLiteral("88%"));
        QCOMPARE(d->OkButton()->text(), QStringLiteral("OK"));
        QCOMPARE(d->ResetButton()->text(), QStringLiteral("RESET"));

        QCOMPARE(w.Open(), d);  // a second opening shows the same window
    }

    void resetClearsTheCountsAndOkCloses() {
        // Reset, answered Yes by the fake box, must keep the level and zero every count and
        // percentage, along with the game state's wins.
        World w({4, 3, 2, 1});
        // A QPointer turns null once the dialog is deleted, which is how the closing is seen.
        QPointer<StatisticsDialog> d = w.Open();
        w.dialogs.answers = {Answer::Yes};
        QTest::mouseClick(d->ResetButton(), Qt::LeftButton);
        QCOMPARE(w.dialogs.shown.back().text,
                 std::string("Are you sure you want to delete all statistic data?"));
        QCOMPARE(Text(d, "lblUserLevel"), QStringLiteral("4"));
        for (const char* name : {"lblOverallGames", "lblWinGames", "lblWinPercent", "lblDrawGames",
                                 "lblDrawPercent", "lblLoseGames", "lblLosePercent"}) {
            QCOMPARE(Text(d, name), QStringLiteral("0"));
        }
        QCOMPARE(w.state.UserWinsVsPc, std::int16_t{0});

        QTest::mouseClick(d->OkButton(), Qt::LeftButton);
        // OK deletes the dialog later, and sending the deferred deletes lets it go now. Reopening
        // then builds a new dialog that still reads zero games.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(d.isNull());
        StatisticsDialog* again = w.Open();
        QCOMPARE(Text(again, "lblOverallGames"), QStringLiteral("0"));
    }
};

QTEST_MAIN(StatisticsDialogTest)
#include "statistics_dialog_test.moc"
