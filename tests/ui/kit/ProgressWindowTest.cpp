// The progress window of long runs: the run goes on its own thread, its result comes back on
// the GUI thread, and Cancel (or closing the window) stops it.
#include "ui/kit/ProgressWindow.h"
#include "TestMain.h"

#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

using namespace nr4;

class ProgressWindowTest : public QObject {
  Q_OBJECT

private slots:
  void runsOffTheGuiThreadAndGivesItsResult() {
    ProgressWindow window(QStringLiteral("Counting"));
    window.show();
    QSignalSpy done(&window, &ProgressWindow::done);
    QThread* gui = QThread::currentThread();
    QThread* ranOn = nullptr;
    window.run([&](const Progress& report) {
      ranOn = QThread::currentThread();
      qint64 n = 0;
      for (; n < 1000 && report(n, 1000); ++n) {
      }
      return QVariant(n);
    });
    QTRY_COMPARE(done.count(), 1);
    QCOMPARE(done.at(0).at(0).toLongLong(), 1000);
    QVERIFY(ranOn && ranOn != gui);
    QTRY_VERIFY(!window.isVisible());
  }

  void cancelStopsTheRun() {
    ProgressWindow window(QStringLiteral("Waiting"));
    window.show();
    QSignalSpy done(&window, &ProgressWindow::done);
    window.run([](const Progress& report) {
      qint64 n = 0;
      while (report(n, 0)) { // runs until told to stop
        ++n;
        QThread::msleep(1);
      }
      return QVariant(QStringLiteral("stopped"));
    });
    QTest::qWait(50);
    window.reject(); // Esc or the close box: asks the run to stop, the window waits for it
    QVERIFY(window.isVisible() || done.count() == 1);
    QTRY_COMPARE(done.count(), 1);
    QCOMPARE(done.at(0).at(0).toString(), QStringLiteral("stopped"));
    QVERIFY(window.cancelRequested());
  }
};

NR4_TEST(ProgressWindowTest)
#include "ProgressWindowTest.moc"
