// The window's engine port over small scripted engines, for real: answers that come together
// or before the wait starts are all read, and nothing an engine does leaves the window waiting.
#include "platform/qt_engine.h"

#include <sys/stat.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QtTest>
#include <filesystem>
#include <fstream>

#include "platform/qt_ports.h"
#include "support/temp_dir.h"

using namespace stonemark;

namespace {

// A small engine written as a shell script.
std::string WriteEngine(const testing::TempDir& dir, const std::string& name,
                        const std::string& body) {
    const std::filesystem::path path = dir / name;
    std::ofstream script(path);
    script << "#!/bin/sh\n" << body << "\n";
    script.close();
    chmod(path.c_str(), 0755);
    return path.string();
}

// Waits whose repaint runs the window's events for a while, as painting may on some displays:
// what those events bring must still end the wait.
class BusyRepaintWaits final : public QtWaits {
  public:
    BusyRepaintWaits()
        : QtWaits([] {
              QEventLoop loop;
              QTimer::singleShot(50, &loop, &QEventLoop::quit);
              loop.exec();
          }) {}
};

}  // namespace

class QtEngineTest : public QObject {
    Q_OBJECT

  private slots:
    void answersThatComeTogetherAreEachReadAtOnce() {
        testing::TempDir dir;
        // Every answer in one piece, written before the window starts waiting for the first.
        const std::string engine = WriteEngine(dir, "together",
                                               "read -r line\n"
                                               "printf 'OK\\nname=\"Together\"\\n7,7\\n'\n"
                                               "while read -r line; do :; done");
        for (int round = 0; round < 5; ++round) {
            BusyRepaintWaits waits;
            QtEngine port(waits);
            std::string why;
            QVERIFY2(port.Start({engine, {}}, why), why.c_str());
            QVERIFY(port.Send("START 15"));
            QTest::qWait(100);  // the answers are in before the wait starts
            QElapsedTimer elapsed;
            elapsed.start();
            for (const char* expected : {"OK", "name=\"Together\"", "7,7"}) {
                const EngineRead read = port.ReadLine(port.NowMs() + 5000, [] { return true; });
                QCOMPARE(read.status, EngineRead::Status::Line);
                QCOMPARE(QString::fromStdString(read.line), QString::fromLatin1(expected));
            }
            QVERIFY2(elapsed.elapsed() < 2000, qPrintable(QString::number(elapsed.elapsed())));
        }
    }

    void anAnswerThatComesWhileTheRepaintRunsEndsTheWait() {
        testing::TempDir dir;
        const std::string engine =
            WriteEngine(dir, "quick",
                        "while IFS= read -r line; do\n"
                        "  case \"$line\" in START*) echo OK;; TURN*) echo 7,7;; esac\n"
                        "done");
        BusyRepaintWaits waits;
        QtEngine port(waits);
        std::string why;
        QVERIFY2(port.Start({engine, {}}, why), why.c_str());
        for (const char* command : {"START 15", "TURN 1,1", "TURN 2,2", "TURN 3,3"}) {
            QElapsedTimer elapsed;
            elapsed.start();
            QVERIFY(port.Send(command));
            const EngineRead read = port.ReadLine(port.NowMs() + 5000, [] { return true; });
            QCOMPARE(read.status, EngineRead::Status::Line);
            QVERIFY2(elapsed.elapsed() < 2000, qPrintable(QString::number(elapsed.elapsed())));
        }
    }
};

QTEST_MAIN(QtEngineTest)
#include "qt_engine_test.moc"
