// File › Print Setup: the program's printer and paper source, chosen from the system's printers
// and the paper-source table; OK writes both keys at once and Cancel nothing; a kept printer
// this computer no longer has is said and kept; a computer without printers is told so.
#include "ui/printing/PrinterSetup.h"
#include "PrintingDesk.h"
#include "ScriptedPrinters.h"
#include "TestMain.h"
#include "UiHelpers.h"
#include "core/base/Globals.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QTest>

using namespace nr4;
using namespace nr4test;

// Each test works on a fresh PrintingDesk with two printers, "Office" being the default, and opens
// the dialog over that desk's settings. It drives the dialog through its named child widgets. What
// OK or Cancel did is judged on the raw bytes or the existence of the desk's ini file, so section
// name, key order and number format are all pinned. Language and printers are global to the
// process, so a test that needs others sets them before it calls open().
class PrinterSetupTest : public QObject {
  Q_OBJECT

  std::unique_ptr<PrintingDesk> desk_;

  // The dialog is made on the heap and handed back as a QPointer, which turns null once the dialog
  // is deleted. The events are processed before it returns, so a test can look at messages and
  // fields straight away.
  QPointer<PrinterSetup> open() {
    auto* d = new PrinterSetup(desk_->settings);
    d->show();
    QCoreApplication::processEvents();
    return d;
  }
  // A file that cannot be opened reads as empty, so a missing file and an empty one look the same
  // here. A test that must tell them apart asks QFile::exists instead.
  QByteArray contents() const {
    QFile f(desk_->iniPath());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

private slots:
  void init() {
    desk_ = std::make_unique<PrintingDesk>(
        QStringList{QStringLiteral("Office"), QStringLiteral("Front desk")},
        QStringLiteral("Office"));
  }
  void cleanup() { desk_.reset(); }

  void startsWithTheSystemDefault_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("source");
    QTest::newRow("English") << 0 << "Print Setup"
                             << "Auto select";
    QTest::newRow("French") << 1 << "Configurer imprimante"
                            << "Choix automatique";
  }
  void startsWithTheSystemDefault() {
    QFETCH(int, language);
    QFETCH(QString, caption);
    QFETCH(QString, source);
    G.Language = language;
    QPointer<PrinterSetup> d = open();
    QCOMPARE(d->windowTitle(), caption);
    auto* printer = child<QComboBox>(d, "PRINTER");
    QCOMPARE(printer->count(), 2);
    QCOMPARE(printer->currentText(), QStringLiteral("Office"));
    QCOMPARE(child<QComboBox>(d, "PAPERTRAY")->currentText(), source);
    QVERIFY(child<QLabel>(d, "NOPRINTER")->isHidden());
    QCOMPARE(d->property("helpTopic").toString(), QStringLiteral("PrintSetup.htm"));
    QVERIFY(desk_->msgs.shown().isEmpty());
  }

  void okKeepsBothKeys() {
    QPointer<PrinterSetup> d = open();
    auto* printer = child<QComboBox>(d, "PRINTER");
    printer->setCurrentIndex(printer->findText(QStringLiteral("Front desk")));
    auto* source = child<QComboBox>(d, "PAPERTRAY");
    source->setCurrentIndex(source->findText(QStringLiteral("Manual feed")));
    press(d, "OK");
    QVERIFY(gone(d));
    // The paper source is kept as its number, not its text: "Manual feed" becomes 4.
    QCOMPARE(contents(), QByteArray("[Print Setup]\nPrinter=Front desk\nPaperTray=4\n"));
  }

  void cancelKeepsNothing() {
    QPointer<PrinterSetup> d = open();
    child<QComboBox>(d, "PRINTER")->setCurrentIndex(1);
    press(d, "CANCEL");
    QVERIFY(gone(d));
    // Neither opening the dialog nor cancelling it may create the ini file.
    QVERIFY(!QFile::exists(desk_->iniPath()));
  }

  void keptPrinterNoLongerThere() {
    // The source 258 shows as "UNKNOWN" below, yet OK must write back the same number and the same
    // printer, byte for byte.
    const QByteArray kept("[Print Setup]\nPrinter=Laptop dock\nPaperTray=258\n");
    QVERIFY(desk_->settings.write(QStringLiteral("Print Setup"),
                                  {{QStringLiteral("Printer"), QStringLiteral("Laptop dock")},
                                   {QStringLiteral("PaperTray"), QStringLiteral("258")}}));
    QPointer<PrinterSetup> d = open();
    QCOMPARE(desk_->msgs.shown().size(), 1);
    QCOMPARE(desk_->msgs.lastCaption(), QStringLiteral("Printer Not Available"));
    QCOMPARE(child<QComboBox>(d, "PRINTER")->currentText(), QStringLiteral("Laptop dock"));
    QCOMPARE(child<QComboBox>(d, "PAPERTRAY")->currentText(), QStringLiteral("UNKNOWN"));
    press(d, "OK");
    QVERIFY(gone(d));
    QCOMPARE(contents(), kept);
  }

  void noPrinterAtAll() {
    // It must exist before open(), because the dialog is to find no printers, and it stays in
    // scope until the test ends.
    const ScriptedPrinters none({}, {}); // this computer has no printer
    QPointer<PrinterSetup> d = open();
    QVERIFY(desk_->msgs.shown().isEmpty());
    QCOMPARE(child<QComboBox>(d, "PRINTER")->count(), 0);
    QVERIFY(!child<QLabel>(d, "NOPRINTER")->isHidden());
    press(d, "OK");
    QVERIFY(gone(d));
    // Both keys are written even with nothing to choose: the printer empty, and 265 for a paper
    // source nobody touched.
    QCOMPARE(contents(), QByteArray("[Print Setup]\nPrinter=\nPaperTray=265\n"));
  }
};

NR4_TEST(PrinterSetupTest)
#include "PrinterSetupTest.moc"
