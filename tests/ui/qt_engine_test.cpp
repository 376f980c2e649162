// The window's engine port over small scripted engines, for real: answers that come together
// or before the wait starts are all read, and nothing an engine does leaves the window waiting.
#include "platform/qt_engine.h"

#include <signal.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QtTest>
#include <filesystem>
#include <fstream>

#include "platform/qt_ports.h"
#include "support/process_gone.h"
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

    // An engine that answers its move and then writes on and on while the user thinks: what it
    // writes is not piled up without end; it is ended, and its next turn says why.
    void anEngineThatWritesOnBetweenMovesIsEnded() {
        testing::TempDir dir;
        const std::string pidFile = (dir / "pid").string();
        const std::string engine =
            WriteEngine(dir, "flood",
                        "echo $$ > '" + pidFile +
                            "'\n"
                            "while IFS= read -r line; do\n"
                            "  case \"$line\" in\n"
                            "    START*) echo OK;;\n"
                            "    TURN*) echo 7,7; while :; do echo 'MESSAGE still here'; done;;\n"
                            "  esac\n"
                            "done");
        QtWaits waits({});
        QtEngine port(waits);
        std::string why;
        QVERIFY2(port.Start({engine, {}}, why), why.c_str());
        QVERIFY(port.Send("START 15"));
        QCOMPARE(port.ReadLine(port.NowMs() + 5000, [] { return true; }).line, std::string("OK"));
        QVERIFY(port.Send("TURN 1,1"));
        QCOMPARE(port.ReadLine(port.NowMs() + 5000, [] { return true; }).line, std::string("7,7"));
        pid_t pid = 0;
        std::ifstream(pidFile) >> pid;
        QVERIFY(pid > 0);
        // The user thinks: the window runs its events and reads nothing.
        QElapsedTimer elapsed;
        elapsed.start();
        while (kill(pid, 0) == 0 && elapsed.elapsed() < 5000)
            QTest::qWait(20);
        QVERIFY2(kill(pid, 0) != 0, "the engine writes on");
        const EngineRead next = port.ReadLine(port.NowMs() + 1000, [] { return true; });
        QCOMPARE(next.status, EngineRead::Status::TooMuch);
    }

    // A move called off (Undo, Escape) ends an engine deep in thought at once: the window does
    // not give it the moment to go by itself that an engine at rest gets.
    void aThinkingEngineCalledOffEndsAtOnce() {
        testing::TempDir dir;
        const std::string engine = WriteEngine(dir, "thinker",
                                               "read -r line\n"
                                               "echo OK\n"
                                               "read -r line\n"
                                               "sleep 30\n");
        QtWaits waits({});
        QtEngine port(waits);
        std::string why;
        QVERIFY2(port.Start({engine, {}}, why), why.c_str());
        QVERIFY(port.Send("START 15"));
        QCOMPARE(port.ReadLine(port.NowMs() + 5000, [] { return true; }).line, std::string("OK"));
        QVERIFY(port.Send("BEGIN"));
        QElapsedTimer elapsed;
        elapsed.start();
        port.StopNow();
        QVERIFY2(elapsed.elapsed() < 400, qPrintable(QString::number(elapsed.elapsed())));
        QVERIFY(!port.Running());
    }

    // What an engine starts ends with it: when the engine exits (which is seen at once, though
    // what it started holds its output open) and when the window ends an engine that plays on,
    // also when what it started left the engine's group and session (setsid).
    void whatAnEngineStartsEndsWithIt() {
        testing::TempDir dir;
        const struct {
            const char* name;
            bool escapes;  // the process it starts leaves its group
            bool exits;    // it exits at TURN, else it answers
        } cases[] = {{"leaves", false, true},
                     {"stays", false, false},
                     {"escapes", true, false},
                     {"escapes-and-leaves", true, true}};
        for (const auto& c : cases) {
            const std::string childFile = (dir / (std::string(c.name) + ".child")).string();
            // The engine answers once what it started has written its number.
            const std::string starts =
                c.escapes ? "setsid sh -c 'echo $$ > \"$1\"; exec sleep 300' sh '" + childFile +
                                "' & while [ ! -s '" + childFile + "' ]; do sleep 0.01; done"
                          : "sleep 300 & echo $! > '" + childFile + "'";
            const std::string engine =
                WriteEngine(dir, c.name,
                            "while IFS= read -r line; do\n"
                            "  case \"$line\" in\n"
                            "    START*) " +
                                starts + "; echo OK;;\n" +
                                (c.exits ? "    TURN*) exit 0;;\n" : "    TURN*) echo 7,7;;\n") +
                                "  esac\n"
                                "done");
            QtWaits waits({});
            QtEngine port(waits);
            std::string why;
            QVERIFY2(port.Start({engine, {}}, why), why.c_str());
            QVERIFY(port.Send("START 15"));
            QCOMPARE(port.ReadLine(port.NowMs() + 5000, [] { return true; }).line,
                     std::string("OK"));
            QVERIFY(port.Send("TURN 1,1"));
            QElapsedTimer elapsed;
            elapsed.start();
            const EngineRead read = port.ReadLine(port.NowMs() + 5000, [] { return true; });
            QCOMPARE(read.status, c.exits ? EngineRead::Status::Ended : EngineRead::Status::Line);
            QVERIFY2(elapsed.elapsed() < 3000, qPrintable(QString::number(elapsed.elapsed())));
            port.Stop();
            const pid_t child = testing::PidFromFile(childFile);
            QVERIFY2(child > 0, c.name);
            const bool gone = testing::ProcessGoneWithin(child, 1000);
            if (!gone) kill(child, SIGKILL);
            QVERIFY2(gone, c.name);
        }
    }
};

QTEST_MAIN(QtEngineTest)
#include "qt_engine_test.moc"
