// The printers of the system: read from CUPS (none on a machine whose CUPS cannot be reached,
// which is a normal case), or from the source a test installs; names are matched exactly.
#include "render/Printers.h"
#include "ScriptedPrinters.h"
#include "TestMain.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

using namespace nr4::render;

class PrintersTest : public QObject {
  Q_OBJECT

private slots:
  void noPrinterWhereCupsCannotBeReached() {
    // A server socket that does not exist: what a computer without CUPS gives.
    QTemporaryDir dir;
    const QByteArray saved = qgetenv("CUPS_SERVER");
    qputenv("CUPS_SERVER", (dir.path() + QStringLiteral("/no-cups.sock")).toLocal8Bit());
    QElapsedTimer clock;
    clock.start();
    const QStringList names = printerNames();
    const QString byDefault = defaultPrinter();
    const bool exists = printerExists(QStringLiteral("NR4PDF"));
    if (saved.isNull())
      qunsetenv("CUPS_SERVER");
    else
      qputenv("CUPS_SERVER", saved);
    QVERIFY(names.isEmpty());
    QVERIFY(byDefault.isEmpty());
    QVERIFY(!exists);
    QVERIFY2(clock.elapsed() < 5000, "asking an absent CUPS must not hang the setup dialogs");
  }

  void installedSource() {
    nr4test::ScriptedPrinters printers({QStringLiteral("Office"), QStringLiteral("Office/duplex")},
                                       QStringLiteral("Office/duplex"));
    QCOMPARE(printerNames(), (QStringList{"Office", "Office/duplex"}));
    QCOMPARE(defaultPrinter(), QStringLiteral("Office/duplex"));
    QVERIFY(printerExists(QStringLiteral("Office")));
    QVERIFY(printerExists(QStringLiteral("Office/duplex")));
    QVERIFY(!printerExists(QStringLiteral("Office/")));
    QVERIFY(!printerExists(QStringLiteral("Front desk")));
    QVERIFY(!printerExists(QString()));
  }

  void sourcePutBack() {
    {
      nr4test::ScriptedPrinters outer({QStringLiteral("Outer")}, {});
      {
        nr4test::ScriptedPrinters inner({}, {});
        QVERIFY(printerNames().isEmpty());
      }
      QCOMPARE(printerNames(), QStringList{"Outer"});
    }
    QCOMPARE(setPrinterSource(nullptr), nullptr);
  }
};

NR4_TEST(PrintersTest)
#include "PrintersTest.moc"
