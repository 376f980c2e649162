#include "ui/main_window.h"

#include <QtTest>

class MainWindowTest : public QObject {
    Q_OBJECT
  private slots:
    void opensWithItsTitleAndClosesCleanly() {
        stonemark::MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.windowTitle(), QStringLiteral("Stonemark"));
        QVERIFY(window.close());
        QVERIFY(!window.isVisible());
    }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
