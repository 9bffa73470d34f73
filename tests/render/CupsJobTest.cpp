// A print job as CUPS is given it: the options stated for each job (no queue exists here to
// receive one), and a printer that is not there refused with the reason and no file left.
#include "render/CupsJob.h"
#include "TestMain.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace nr4;
using render::JobOption;

// Turns print jobs into options and compares them whole, then sends a real one-page spool to a
// queue that does not exist. Rows from the _data slot feed the slot of the same name, and the
// metatype declaration lets a row carry a vector of options. The second slot points TMPDIR at a
// directory of its own, so whatever the attempt leaves behind can be seen there.
Q_DECLARE_METATYPE(std::vector<JobOption>)

class CupsJobTest : public QObject {
  Q_OBJECT

private slots:
  void optionsOfAJob_data() {
    QTest::addColumn<int>("copies");
    QTest::addColumn<int>("paperSource");
    QTest::addColumn<std::vector<JobOption>>("options");
    // A null source leaves media-source out altogether. The vectors are compared element by
    // element, so the order given here is part of what is expected.
    const auto with = [](const char* copies, const char* source) {
      std::vector<JobOption> o{
          {"copies", copies}, {"media", "na_letter_8.5x11in"}, {"sides", "one-sided"}};
      if (source) o.push_back({"media-source", source});
      return o;
    };
    QTest::newRow("one copy, auto select") << 1 << printing::kAutoSelect << with("1", "auto");
    QTest::newRow("three copies, upper tray") << 3 << 1 << with("3", "top");
    QTest::newRow("manual feed") << 1 << 4 << with("1", "manual");
    QTest::newRow("large bin") << 2 << 11 << with("2", "large-capacity");
    QTest::newRow("a source without a name: the printer's own") << 1 << 99 << with("1", nullptr);
    QTest::newRow("no copies asked: one") << 0 << 2 << with("1", "bottom");
  }
  void optionsOfAJob() {
    QFETCH(int, copies);
    QFETCH(int, paperSource);
    QFETCH(std::vector<JobOption>, options);
    const render::PrintJob job{.printer = QStringLiteral("Office"),
                               .copies = copies,
                               .paperSource = paperSource,
                               .title = QStringLiteral("NR4 slips")};
    QCOMPARE(render::jobOptions(job), options);
  }

  void missingPrinterIsRefused() {
    QTemporaryDir tmp;
    // qgetenv returns an empty array for an unset variable as well as for an empty one, so this
    // flag decides between putting the old value back and unsetting it.
    const bool hadTmp = qEnvironmentVariableIsSet("TMPDIR");
    const QByteArray savedTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(tmp.path()));
    printing::PageSpool spool;
    QString error;
    QVERIFY(spool.open(&error));
    QVERIFY(spool.append(printing::Page{}, &error));
    render::PrintJob job;
    job.printer = QStringLiteral("NoSuchQueue-nr4test");
    // The result is kept and checked only once TMPDIR is put back, since a failing QVERIFY returns
    // from the slot at once.
    const bool printed = render::printPages(spool, {0}, job, &error);
    spool.discard();
    hadTmp ? qputenv("TMPDIR", savedTmp) : qunsetenv("TMPDIR");
    QVERIFY(!printed);
    QVERIFY2(error.contains(QLatin1String("NoSuchQueue-nr4test")), qPrintable(error));
    QVERIFY(QDir(tmp.path()).isEmpty()); // the job's PDF went with it
  }
};
NR4_TEST(CupsJobTest)

#include "CupsJobTest.moc"
