// The real main window, offscreen, choosing stonemark-brain as its engine in the Level menu and
// playing a whole game against it: the engine runs as a process through the window's own port.
#include <sys/stat.h>

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QtTest>
#include <filesystem>
#include <fstream>

#include "app/window_ports.h"
#include "flow/fake_file_dialog.h"
#include "ui/main_window.h"
#include "window_fakes.h"

using namespace stonemark;

class EngineWindowTest : public QObject {
    Q_OBJECT

    struct World : testing::WindowFakes {
        World() { window.Start(); }
        testing::FakeFileDialogs fileDialogs;
        MainWindow window{state,
                          form,
                          Folder(),
                          random,
                          MakeWindowPorts,
                          PortOverrides{.dialogs = &dialogs,
                                        .sounds = &sounds,
                                        .waits = &clock,
                                        .fileDialogs = &fileDialogs}};
    };

    static void Choose(QAction* action) {
        action->trigger();
        QCoreApplication::sendPostedEvents();
    }

  private slots:
    void playsAWholeGameAgainstTheChosenEngine() {
        World w;
        // The brain at a fixed level and seed, started by a script as a user's engine may be.
        const std::filesystem::path engine = w.dir / "pbrain-stonemark";
        {
            std::ofstream script(engine);
            script << "#!/bin/sh\nexec '" << STONEMARK_BRAIN_PATH << "' --level 10 --seed 1\n";
        }
        chmod(engine.c_str(), 0755);

        QVERIFY(w.window.Action(mnuLevelEngine)->isEnabled());
        w.fileDialogs.answers = {engine.string()};
        Choose(w.window.Action(mnuLevelEngine));
        QVERIFY(w.window.Action(mnuLevelEngine)->isChecked());
        QVERIFY(!w.window.Action(mnuLevel1)->isChecked());

        Choose(w.window.Action(mnuOptionsModeUserPC));  // the user plays Black
        QElapsedTimer timer;
        timer.start();
        int clicks = 0;
        for (int index = 0; index < 225 && !w.state.GameOver; ++index) {
            if (w.state.Board[index / 15][index % 15] != Empty) continue;
            w.window.Flow().picArray_MouseDown(index, LeftButton);
            ++clicks;
            QVERIFY2(timer.elapsed() < 60000, "the game takes too long");
        }
        QVERIFY(w.state.GameOver);
        QVERIFY(w.state.Winner != Empty);
        QVERIFY(clicks >= 5);
        const PlayerInfo& engineSide =
            w.state.Player1.Side == White ? w.state.Player1 : w.state.Player2;
        QCOMPARE(QString::fromStdString(engineSide.Name), QStringLiteral("Stonemark"));
        QCOMPARE(w.state.UserWinsVsPc + w.state.UserLossesVsPc, 0);
        // Every white stone is the engine's, on a point that was free.
        int white = 0;
        for (int i = 0; i <= w.state.MoveTop; ++i)
            white += w.state.Moves[i].Side == White;
        QVERIFY(white >= 4);
    }
};

QTEST_MAIN(EngineWindowTest)
#include "engine_window_test.moc"
