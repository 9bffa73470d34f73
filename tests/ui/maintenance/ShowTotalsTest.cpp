// The payer totals window, opened for real on a payer and its recipients: the figures it
// shows, the counts it stores once the pass is over, and what Cancel and a failed store leave.
#include "ui/maintenance/ShowTotals.h"
#include "ScriptedMessages.h"
#include "TestDirs.h"
#include "TestMain.h"
#include "UiHelpers.h"
#include "core/base/Globals.h"
#include "core/data/LookupFiles.h"
#include "core/shell/DataDirectory.h"
#include "ui/maintenance/BrowseRecipients.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <memory>

using namespace nr4;
using namespace nr4test;

namespace {

struct Slip {
  std::int32_t printNr;
  qint64 box16, box17, box26, box27; // cents
};

// A payer of the test's data directory, its stored counts wrong on purpose.
struct PayerData {
  PayerData() {
    if (!payers.open() || !recipients.open()) qFatal("cannot open the payer files");
    payers.prime();
    payers.rec.SLIPNAME_01 = QStringLiteral("Payer");
    payers.rec.NUMBERONFILE = 7;
    payers.rec.NUMBERSLIPSNR = 0;
    if (payers.insert() != Status::Ok) qFatal("cannot insert the payer");
    payer = payers.rec.AUTOINC;
    G.CurrentPayer = payer;
  }
  void add(const Slip& s) {
    recipients.prime();
    recipients.rec.PAYERAUTOINC = payer;
    recipients.rec.NAME_01 = QStringLiteral("Recipient %1").arg(++named);
    recipients.rec.PRINT_NR = s.printNr;
    recipients.rec.BOX16_GROSS = Money::money(s.box16);
    recipients.rec.BOX17_WITHHELD = Money::money(s.box17);
    recipients.rec.BOX26_GROSS = Money::money(s.box26);
    recipients.rec.BOX27_WITHHELD = Money::money(s.box27);
    if (recipients.insert() != Status::Ok) qFatal("cannot insert a recipient");
  }
  std::pair<std::int32_t, std::int32_t> counts() {
    payers.clear();
    payers.rec.AUTOINC = payer;
    if (payers.fetch(Payer::KeyAutoInc) != Status::Ok) return {-1, -1};
    return {payers.rec.NUMBERONFILE, payers.rec.NUMBERSLIPSNR};
  }
  Workspace ws{currentDirectories()};
  Table<Payer> payers{ws, tables::Payer};
  Table<Recipient> recipients{ws, tables::Recipient};
  std::int32_t payer = 0;
  int named = 0;
};

bool passOver(ShowTotals* window) {
  return QTest::qWaitFor([&] { return child<QPushButton>(window, "CLOSE")->isEnabled(); }, 5000);
}
} // namespace

class ShowTotalsTest : public QObject {
  Q_OBJECT

  std::unique_ptr<nr4test::TestDirs> dirs_;
  std::unique_ptr<nr4test::ScriptedMessages> msgs_;

  static QPointer<ShowTotals> openTotals() {
    auto* window = new ShowTotals(G.CurrentPayer);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    return window;
  }

private slots:
  void init() {
    dirs_ = std::make_unique<nr4test::TestDirs>();
    msgs_ = std::make_unique<nr4test::ScriptedMessages>();
  }
  void cleanup() {
    msgs_.reset();
    dirs_.reset();
  }

  void theRecountShowsTheTotalsAndStoresTheCounts() {
    PayerData d;
    d.add({1, 10000, 1500, 1000, 100});
    d.add({1, 5000, 750, 0, 0});
    // No NR4 data: on file, but its negative amounts are in no total.
    d.add({0, -2000, -300, -500, -50});

    QPointer<ShowTotals> window = openTotals();
    QCOMPARE(child<QLabel>(window, "PCTTEXT")->text(), QStringLiteral("0% Completed"));
    QCOMPARE(child<QLabel>(window, "USERSTRING")->text(), QString());
    QVERIFY(passOver(window));
    QCOMPARE(child<QLabel>(window, "PCTTEXT")->text(), QStringLiteral("100% Complete"));
    QCOMPARE(child<QProgressBar>(window, "THERMOMETER")->value(), 100);
    const std::pair<const char*, const char*> figures[] = {
        {"L_ONFILE", "3"},           {"L_SLIPCOUNT", "2"},
        {"L_BOX16_GROSS", "150.00"}, {"L_BOX17_WITHHELD", "22.50"},
        {"L_BOX26_GROSS", "10.00"},  {"L_BOX27_WITHHELD", "1.00"},
        {"L_TOTGROSS", "160.00"},    {"L_TOTWITHHELD", "23.50"}};
    for (const auto& [name, value] : figures) {
      QCOMPARE(text(window, name), QString::fromLatin1(value));
      QLineEdit* e = child<QLineEdit>(window, name);
      QVERIFY2(e->isReadOnly() && e->palette().color(QPalette::Base) == QColor(225, 255, 255),
               name);
    }
    // Stored at the end of the pass; the window waits for Close.
    QCOMPARE(d.counts(), std::make_pair(3, 2));
    QVERIFY(window->isDone());
    QVERIFY(window->isVisible());
    child<QPushButton>(window, "CLOSE")->click();
    QTRY_VERIFY(window.isNull() || !window->isVisible());
    QCOMPARE(d.counts(), std::make_pair(3, 2));
    QVERIFY(msgs_->shown().isEmpty());
  }

  // The recipient browse's NR4 button recounts the browse's own payer, though another window
  // has made another payer current since the browse opened.
  void theBrowsesPayerIsRecountedWhateverPayerIsCurrent() {
    QString error;
    QVERIFY2(installLookupFiles(G.StartPath, &error), qPrintable(error));
    PayerData d;
    d.add({1, 10000, 1500, 0, 0});
    QPointer<BrowseRecipients> browse = new BrowseRecipients;
    browse->setAttribute(Qt::WA_DeleteOnClose);
    QVERIFY(browse->isReady());
    browse->show();
    G.CurrentPayer = 0; // another window chose another payer, or none
    press(browse, "NR4");
    ShowTotals* window = browse->findChild<ShowTotals*>();
    QVERIFY(window);
    QVERIFY(passOver(window));
    QCOMPARE(text(window, "L_ONFILE"), QStringLiteral("1"));
    press(window, "CLOSE");
    QCOMPARE(d.counts(), std::make_pair(1, 1));
    browse->close();
  }

  void cancelLeavesTheCountsAsTheyWere() {
    PayerData d;
    for (int i = 0; i < 20; ++i)
      d.add({1, 100, 0, 0, 0});
    // Kept after it closes, as an opener that waits on the window keeps it.
    ShowTotals window(G.CurrentPayer);
    window.show();
    child<QPushButton>(&window, "CANCEL")->click();
    QVERIFY(!window.isVisible());
    QCOMPARE(window.result(), int(QDialog::Rejected));
    QTest::qWait(300); // longer than a timer tick: no pass goes on behind the closed window
    QCOMPARE(d.counts(), std::make_pair(7, 0));
    QVERIFY(!window.isDone());
  }

  void aFailedStoreIsTriedAgainOnClose() {
    PayerData d;
    d.add({1, 100, 0, 0, 0});
    QPointer<ShowTotals> window = openTotals();
    // Another station deletes the payer, and its recipients with it, before the pass ends.
    d.payers.rec.AUTOINC = d.payer;
    QCOMPARE(d.payers.fetch(Payer::KeyAutoInc), Status::Ok);
    QCOMPARE(d.payers.remove(), Status::Ok);
    QVERIFY(passOver(window));
    QCOMPARE(msgs_->shown().size(), 1);
    QCOMPARE(msgs_->lastCaption(), QStringLiteral("Record Retrieval Error"));
    QVERIFY(!window->isDone());
    child<QPushButton>(window, "CLOSE")->click();
    QCOMPARE(msgs_->shown().size(), 2);
    QVERIFY(window->isVisible());
    child<QPushButton>(window, "CANCEL")->click();
    QVERIFY(window.isNull() || !window->isVisible());
    QCOMPARE(d.counts(), std::make_pair(-1, -1)); // never stored again
  }

  void theWindowSpeaksFrench() {
    G.Language = 1;
    PayerData d;
    d.add({1, 100, 0, 0, 0});
    QPointer<ShowTotals> window = openTotals();
    QCOMPARE(window->windowTitle(), QStringLiteral("Traitement des enregistrements"));
    QCOMPARE(child<QLabel>(window, "PCTTEXT")->text(), QStringLiteral("0% Completed"));
    const std::pair<const char*, const char*> texts[] = {{"L_SLIPCOUNT_PROMPT", "Feuillets NR4"},
                                                         {"L_ONFILE_PROMPT", "Sur le fichier"},
                                                         {"L_BOX16_GROSS_PROMPT", "Gross"},
                                                         {"L_TOTWITHHELD_PROMPT", "Withheld"}};
    for (const auto& [name, text] : texts)
      QCOMPARE(child<QLabel>(window, name)->text(), QString::fromUtf8(text));
    QCOMPARE(child<QGroupBox>(window, "LINE1")->title(), QStringLiteral("Ligne 1"));
    QCOMPARE(child<QGroupBox>(window, "TOTALS")->title(), QStringLiteral("Totaux"));
    QCOMPARE(child<QPushButton>(window, "CANCEL")->text(), QStringLiteral("&Annuler"));
    QCOMPARE(child<QPushButton>(window, "CLOSE")->text(), QStringLiteral("&Fermer"));
    QVERIFY(passOver(window));
    QCOMPARE(child<QLabel>(window, "PCTTEXT")->text(), QStringLiteral("Fini"));
    child<QPushButton>(window, "CLOSE")->click();
  }
};

NR4_TEST(ShowTotalsTest)
#include "ShowTotalsTest.moc"
