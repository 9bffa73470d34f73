// The print setups of the slips, the summary and the labels: what they open with on an empty
// and on a filled settings file, the copies and labels they refuse to continue without, what
// Continue writes and Cancel leaves alone (byte for byte), the printer choice scripted through
// the message service, a kept printer this computer no longer has, and a computer without any.
#include "PrintingDesk.h"
#include "ScriptedPrinters.h"
#include "TestMain.h"
#include "UiHelpers.h"
#include "core/base/Globals.h"
#include "ui/printing/FnSelectPrinter.h"
#include "ui/printing/FnSelectPrinterLabels.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <optional>

using namespace nr4;
using namespace nr4::printing;
using namespace nr4test;

namespace {
// Drives the two print setup dialogs through their widgets and checks what they show, what they
// report and what ends up in the settings file. init() makes a PrintingDesk with two printers; a
// test writes the file it needs, opens a dialog with openSlips() or openLabels(), presses buttons
// by object name, then looks at result_, the recorded messages and the stored keys. The order
// matters: file, language and printers have to be in place before the dialog opens, and a printer
// choice has to be scripted before SELECTPRINTER is pressed.
QByteArray contents(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool checked(QObject* root, const char* name) {
  return child<QCheckBox>(root, name)->isChecked();
}
// No widget type is named, so this serves check boxes such as RCPT as well as fields such as
// EXTRAS.
bool enabled(QObject* root, const char* name) {
  return child(root, name)->isEnabled();
}
} // namespace

// QtTest uses one object of this class for all tests and rows, so whatever a test leaves in the
// members is renewed in init().
class PrintSetupDialogsTest : public QObject {
  Q_OBJECT

  std::unique_ptr<PrintingDesk> desk_;
  // Empty until a dialog calls back, which tells a dialog that is still waiting from one that
  // answered Cancel.
  std::optional<SetupResult> result_;

  // Replaces the whole file. The QFile closes on return, so the text is on disk before the caller
  // opens a dialog.
  void writeIni(const QByteArray& text) {
    QFile f(desk_->iniPath());
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text);
  }

  void record(SetupResult r) { result_ = r; }

  // Opened as a run opens them; the messages said at opening have been said.
  QPointer<QDialog> openSlips(SlipJob job) {
    // The QPointer turns null if the dialog is deleted on closing, so a test can still hold it
    // after Continue or Cancel.
    QPointer<QDialog> d =
        FnSelectPrinter::run(nullptr, desk_->settings, job, [this](SetupResult r) { record(r); });
    QCoreApplication::processEvents();
    return d;
  }
  QPointer<QDialog> openLabels(LabelJob job) {
    QPointer<QDialog> d = FnSelectPrinterLabels::run(nullptr, desk_->settings, job,
                                                     [this](SetupResult r) { record(r); });
    QCoreApplication::processEvents();
    return d;
  }

  // A missing key and an empty one both compare equal to QString(), so a test that expects
  // QString() does not tell them apart.
  QString key(const char* section, const char* name) const {
    return desk_->settings.readString(QString::fromLatin1(section), QString::fromLatin1(name));
  }

private slots:
  // Both names are known to the desk; with no printer on file the setups open on Office. A test
  // that wants to see a stored or chosen printer therefore uses Front desk.
  void init() {
    desk_ = std::make_unique<PrintingDesk>(
        QStringList{QStringLiteral("Office"), QStringLiteral("Front desk")},
        QStringLiteral("Office"));
    result_.reset();
  }
  void cleanup() { desk_.reset(); }

  void slipsFirstUse_data() {
    // The job travels as an int and is cast back to SlipJob in the test.
    QTest::addColumn<int>("job");
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("formType");
    QTest::addColumn<QString>("paperTray");
    QTest::addColumn<QString>("paperUsed");
    QTest::newRow("slips") << int(SlipJob::Slips) << 0 << "Printing NR4 Slips"
                           << "Laser-Plain Paper"
                           << "Auto select"
                           << "Letter - White";
    QTest::newRow("summary") << int(SlipJob::Summary) << 0 << "Printing NR4 Summary Forms"
                             << "Laser-Plain Paper"
                             << "Auto select"
                             << "Letter - White";
    QTest::newRow("slips, French") << int(SlipJob::Slips) << 1 << "Impression feuillets NR4"
                                   << "Papier ordinaire-Laser"
                                   << "Choix automatique"
                                   << "Blanc-Format lettre";
    QTest::newRow("summary, French")
        << int(SlipJob::Summary) << 1 << "Impression formulaires NR4 Sommaire"
        << "Papier ordinaire-Laser"
        << "Choix automatique"
        << "Blanc-Format lettre";
  }
  // No settings file exists here, so everything shown is a default. The rows differ in the texts
  // and in whether the recipient copy can be chosen.
  void slipsFirstUse() {
    QFETCH(int, job);
    QFETCH(int, language);
    QFETCH(QString, caption);
    QFETCH(QString, formType);
    QFETCH(QString, paperTray);
    QFETCH(QString, paperUsed);
    G.Language = language;
    QPointer<QDialog> d = openSlips(SlipJob(job));
    QCOMPARE(d->windowTitle(), caption);
    for (const char* box : {"GOVT", "RCPT", "PAYER", "OFFICE", "EXTRA"})
      QVERIFY2(!checked(d, box), box);
    auto* types = child<QComboBox>(d, "FORMTYPE");
    // With a single form type there is nothing to choose, so the list is shown but disabled.
    QCOMPARE(types->count(), 1);
    QCOMPARE(types->currentText(), formType);
    QVERIFY(!types->isEnabled());
    // The recipient copy is offered for the slips only; the summary row expects the box disabled.
    QCOMPARE(enabled(d, "RCPT"), SlipJob(job) == SlipJob::Slips);
    QCOMPARE(text(d, "PRINTER"), QStringLiteral("Office"));
    QCOMPARE(text(d, "PAPERTRAY"), paperTray);
    QCOMPARE(text(d, "PAPERUSED"), paperUsed);
    QCOMPARE(d->property("helpTopic").toString(), QStringLiteral("SelectPrinter.htm"));
    QVERIFY(desk_->msgs.shown().isEmpty());

    // No copy is checked, so Continue is refused: the window stays, the callback is not run, and
    // not even an empty settings file is created.
    press(d, "CONTINUE");
    QVERIFY(d->isVisible());
    QCOMPARE(result_, std::nullopt);
    QVERIFY(!QFile::exists(desk_->iniPath()));
  }

  void requiredInformationMissing_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<bool>("labels");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("text");
    // Slips and labels share this wording, so the label rows expect "copy" too.
    const QString en = QStringLiteral("In order to print forms, you must\n"
                                      "choose at least one copy to print.");
    const QString fr = QStringLiteral("Vous devez choisir au moins une\n"
                                      "copie afin d'imprimer des formulaires.");
    QTest::newRow("slips") << 0 << false << "Required Information Missing" << en;
    QTest::newRow("labels") << 0 << true << "Required Information Missing" << en;
    QTest::newRow("slips, French") << 1 << false << "Renseignements requis manquants" << fr;
    QTest::newRow("labels, French") << 1 << true << "Renseignements requis manquants" << fr;
  }
  // Nothing is on file, so neither setup has a box checked, and the payer labels have 0 extras as
  // well. Continue has to say so once and keep the window open.
  void requiredInformationMissing() {
    QFETCH(int, language);
    QFETCH(bool, labels);
    QFETCH(QString, caption);
    QFETCH(QString, text);
    G.Language = language;
    QPointer<QDialog> d = labels ? openLabels(LabelJob::Payer) : openSlips(SlipJob::Slips);
    press(d, "CONTINUE");
    QCOMPARE(desk_->msgs.shown().size(), 1);
    const MessageRequest shown = desk_->msgs.last();
    QCOMPARE(shown.caption, caption);
    QCOMPARE(shown.text, text);
    QCOMPARE(shown.icon, MessageIcon::Exclamation);
    QCOMPARE(shown.buttons, QList<MessageButton>{MessageButton::Ok});
    QVERIFY(shown.beep);
    QVERIFY(d->isVisible());
  }

  // [NR4 slips] names no printer of its own, so the setup falls back on the one under [Print
  // Setup]. That is Front desk and not Office, which shows the value came from the file and not
  // from the default.
  void slipsOpenOnTheFile() {
    writeIni("[Print Setup]\nPrinter=Front desk\n[NR4 slips]\nGovt=1\nRcpt=1\nPayer=0\n"
             "Office=1\nExtra=0\nPaperTray=2\n");
    QPointer<QDialog> d = openSlips(SlipJob::Slips);
    QVERIFY(checked(d, "GOVT") && checked(d, "RCPT") && checked(d, "OFFICE"));
    QVERIFY(!checked(d, "PAYER") && !checked(d, "EXTRA"));
    QCOMPARE(text(d, "PRINTER"), QStringLiteral("Front desk")); // the program's printer
    QCOMPARE(text(d, "PAPERTRAY"), QStringLiteral("Lower tray"));

    // One more copy is checked so that Continue has a change to store beside the values it read.
    child<QCheckBox>(d, "EXTRA")->setChecked(true);
    press(d, "CONTINUE");
    QVERIFY(gone(d));
    QCOMPARE(result_, SetupResult::Continue);
    QCOMPARE(key("NR4 slips", "Extra"), QStringLiteral("1"));
    // FormType was not in the file; Continue stores the only type, counted from 1.
    QCOMPARE(key("NR4 slips", "FormType"), QStringLiteral("1"));
    QCOMPARE(key("NR4 slips", "Printer"), QStringLiteral("Front desk"));
    QCOMPARE(key("NR4 slips", "PaperTray"), QStringLiteral("2"));
    // Choosing for the slips never changes the program's printer.
    QCOMPARE(key("Print Setup", "Printer"), QStringLiteral("Front desk"));
  }

  // The file asks for a recipient copy, which the summary does not have. The box opens unchecked
  // and disabled, and Continue overwrites the stored 1 with 0. Payer=1 is there because Continue
  // needs at least one copy.
  void summaryKeepsNoRecipientCopy() {
    writeIni("[NR4 summary]\nGovt=0\nRcpt=1\nPayer=1\n");
    QPointer<QDialog> d = openSlips(SlipJob::Summary);
    QVERIFY(!checked(d, "RCPT"));
    QVERIFY(!enabled(d, "RCPT"));
    press(d, "CONTINUE");
    QVERIFY(gone(d));
    QCOMPARE(result_, SetupResult::Continue);
    QCOMPARE(key("NR4 summary", "Rcpt"), QStringLiteral("0"));
    QCOMPARE(key("NR4 summary", "Payer"), QStringLiteral("1"));
  }

  void cancelWritesNothing_data() {
    QTest::addColumn<bool>("labels");
    QTest::addColumn<QByteArray>("file");
    // The comment line and the spaces around one "=" are deliberate: a file read and written back
    // with the same values would probably lose them, and the byte comparison would notice.
    const QByteArray filled("; kept as it is\n[NR4 slips]\nGovt = 1\nPayer=0\n"
                            "[Labels]\nPayerAll=1\nPayerQty=2\nSkipQty=1\n");
    QTest::newRow("slips, empty file") << false << QByteArray();
    QTest::newRow("slips, filled file") << false << filled;
    QTest::newRow("labels, empty file") << true << QByteArray();
    QTest::newRow("labels, filled file") << true << filled;
  }
  void cancelWritesNothing() {
    QFETCH(bool, labels);
    QFETCH(QByteArray, file);
    // An empty row means no file at all, not a file of zero bytes.
    if (!file.isEmpty()) writeIni(file);
    QPointer<QDialog> d = labels ? openLabels(LabelJob::Payer) : openSlips(SlipJob::Slips);
    // Something is changed in each setup first, so there is an edit that Cancel has to drop. On
    // the filled file PAYER and GOVT are turned against their stored values, and the extras go
    // from 2 to 9.
    if (labels) {
      child<QCheckBox>(d, "NR4SLIPS")->setChecked(true);
      typeOver(d, "EXTRAS", QStringLiteral("9"));
    } else {
      child<QCheckBox>(d, "PAYER")->setChecked(true);
      child<QCheckBox>(d, "GOVT")->setChecked(false);
    }
    // The answer is queued before the button is pressed. The check after it proves that the choice
    // reached the window, so the unchanged file below is due to Cancel.
    desk_->msgs.answerPrinter(PrinterChoice{QStringLiteral("Front desk"), 4});
    press(d, "SELECTPRINTER");
    QCOMPARE(text(d, "PRINTER"), QStringLiteral("Front desk"));
    press(d, "CANCEL");
    QVERIFY(gone(d));
    QCOMPARE(result_, SetupResult::Cancel);
    // contents() returns an empty array for a missing file too, so existence is checked
    // separately; otherwise a newly created empty file would pass.
    QCOMPARE(QFile::exists(desk_->iniPath()), !file.isEmpty());
    QCOMPARE(contents(desk_->iniPath()), file);
  }

  // Esc must report Cancel through the callback rather than close in silence, since the opener
  // waits for an answer.
  void closingIsCancel() {
    QPointer<QDialog> d = openSlips(SlipJob::Slips);
    child<QCheckBox>(d, "GOVT")->setChecked(true);
    QTest::keyClick(d, Qt::Key_Escape);
    QVERIFY(gone(d));
    QCOMPARE(result_, SetupResult::Cancel);
    QVERIFY(!QFile::exists(desk_->iniPath()));
  }

  void labelsFirstUse_data() {
    QTest::addColumn<int>("job");
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("paperUsed");
    QTest::newRow("payer") << int(LabelJob::Payer) << 0 << "Mailing Labels - Payer"
                           << "Labels";
    QTest::newRow("recipient") << int(LabelJob::Recipient) << 0 << "Mailing Labels - Recipient"
                               << "Labels";
    QTest::newRow("payer, French") << int(LabelJob::Payer) << 1 << "Étiquettes d'Adresse - Payeur"
                                   << "Étiquettes d'adresse";
    QTest::newRow("recipient, French")
        << int(LabelJob::Recipient) << 1 << "Étiquettes d'Adresse - Bénéficiaire"
        << "Étiquettes d'adresse";
  }
  void labelsFirstUse() {
    QFETCH(int, job);
    QFETCH(int, language);
    QFETCH(QString, caption);
    QFETCH(QString, paperUsed);
    G.Language = language;
    QPointer<QDialog> d = openLabels(LabelJob(job));
    QCOMPARE(d->windowTitle(), caption);
    QVERIFY(!checked(d, "ONFILE") && !checked(d, "NR4SLIPS"));
    QCOMPARE(text(d, "EXTRAS"), QStringLiteral("0"));
    QCOMPARE(text(d, "SKIP"), QStringLiteral("0"));
    // Extra labels belong to the payer job; for recipients the field is disabled.
    QCOMPARE(enabled(d, "EXTRAS"), LabelJob(job) == LabelJob::Payer);
    auto* stocks = child<QComboBox>(d, "FORMTYPE");
    // Two label stocks are offered, and without a stored FormType the first is current.
    QCOMPARE(stocks->count(), 2);
    QCOMPARE(stocks->currentText(), QStringLiteral("Avery 05261 - 4\" x 1\""));
    QCOMPARE(text(d, "PRINTER"), QStringLiteral("Office"));
    QCOMPARE(text(d, "PAPERUSED"), paperUsed);
    QCOMPARE(d->property("helpTopic").toString(), QStringLiteral("Mailing_Labels.htm"));
  }

  // Both jobs share the [Labels] section. PayerQty=3 would be enough for the payer labels, but
  // here it neither shows nor counts, so Continue is refused until a box is checked.
  void recipientLabelsNeedABox() {
    writeIni("[Labels]\nRcptAll=0\nRcptNR4=0\nPayerQty=3\n");
    QPointer<QDialog> d = openLabels(LabelJob::Recipient);
    QCOMPARE(text(d, "EXTRAS"), QStringLiteral("0")); // the payers' extras are not theirs
    press(d, "CONTINUE");
    QCOMPARE(desk_->msgs.shown().size(), 1);
    QVERIFY(d->isVisible());
    child<QCheckBox>(d, "ONFILE")->setChecked(true);
    press(d, "CONTINUE");
    QVERIFY(gone(d));
    QCOMPARE(result_, SetupResult::Continue);
    QCOMPARE(key("Labels", "RcptAll"), QStringLiteral("1"));
    QCOMPARE(key("Labels", "RcptNR4"), QStringLiteral("0"));
    // The field showed 0, yet the payers' 3 must survive: this job stores its own Rcpt keys and
    // leaves PayerQty alone.
    QCOMPARE(key("Labels", "PayerQty"), QStringLiteral("3"));
  }

  // With both boxes off, three extras are enough to print, so Continue goes through without a
  // message. This is the counterpart of the refusal at 0 extras.
  void payerExtrasAloneContinue() {
    writeIni("[Labels]\nPayerAll=0\nPayerNR4=0\nPayerQty=3\nSkipQty=2\nFormType=2\n");
    QPointer<QDialog> d = openLabels(LabelJob::Payer);
    QCOMPARE(text(d, "EXTRAS"), QStringLiteral("3"));
    QCOMPARE(text(d, "SKIP"), QStringLiteral("2"));
    // The file counts form types from 1 and the list from 0, so FormType=2 selects index 1 and is
    // stored as 2 again.
    QCOMPARE(child<QComboBox>(d, "FORMTYPE")->currentIndex(), 1);
    typeOver(d, "SKIP", QStringLiteral("11"));
    press(d, "CONTINUE");
    QVERIFY(gone(d));
    QVERIFY(desk_->msgs.shown().isEmpty());
    QCOMPARE(result_, SetupResult::Continue);
    QCOMPARE(key("Labels", "PayerQty"), QStringLiteral("3"));
    QCOMPARE(key("Labels", "SkipQty"), QStringLiteral("11"));
    QCOMPARE(key("Labels", "FormType"), QStringLiteral("2"));
    // Neither printer nor tray was in the file; Continue stores the ones the setup opened with.
    QCOMPARE(key("Labels", "Printer"), QStringLiteral("Office"));
    QCOMPARE(key("Labels", "PaperTray"), QStringLiteral("265"));
  }

  void selectADifferentOne_data() {
    QTest::addColumn<bool>("confirm");
    QTest::newRow("confirmed") << true;
    QTest::newRow("cancelled") << false;
  }
  void selectADifferentOne() {
    QFETCH(bool, confirm);
    writeIni("[NR4 slips]\nGovt=1\nPrinter=Office\nPaperTray=1\n");
    QPointer<QDialog> d = openSlips(SlipJob::Slips);
    // std::nullopt stands for a printer dialog that was cancelled. The other branch is wrapped in
    // std::optional so that both have a common type.
    desk_->msgs.answerPrinter(
        confirm ? std::optional(PrinterChoice{QStringLiteral("Front desk"), 11}) : std::nullopt);
    press(d, "SELECTPRINTER");
    QCOMPARE(desk_->msgs.printerDialogs().size(), 1);
    const PrinterRequest asked = desk_->msgs.printerDialogs().last();
    // The printer dialog has to open under the setup's own caption and on its current printer and
    // tray, here Office and 1 from the file.
    QCOMPARE(asked.caption, QStringLiteral("Printing NR4 Slips"));
    QCOMPARE(asked.printer, QStringLiteral("Office"));
    QCOMPARE(asked.paperSource, 1);
    QCOMPARE(text(d, "PRINTER"), confirm ? QStringLiteral("Front desk") : QStringLiteral("Office"));
    QCOMPARE(text(d, "PAPERTRAY"),
             confirm ? QStringLiteral("Large bin") : QStringLiteral("Upper tray"));
    // Continue stores whatever the window shows: Front desk and 11 after a confirmed choice, the
    // old Office and 1 after a cancelled one.
    press(d, "CONTINUE");
    QVERIFY(gone(d));
    QCOMPARE(key("NR4 slips", "Printer"),
             confirm ? QStringLiteral("Front desk") : QStringLiteral("Office"));
    QCOMPARE(key("NR4 slips", "PaperTray"), confirm ? QStringLiteral("11") : QStringLiteral("1"));
  }

  void unnamedPaperSourceKept_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("shown");
    QTest::newRow("English") << 0 << "UNKNOWN";
    QTest::newRow("French") << 1 << "INCONNU";
  }
  // Tray 258 has no name to show, so the window gives the word for unknown in its language.
  // Continue must store the number it read, not the word or a default tray.
  void unnamedPaperSourceKept() {
    QFETCH(int, language);
    QFETCH(QString, shown);
    G.Language = language;
    writeIni("[Labels]\nPayerAll=1\nPaperTray=258\n");
    QPointer<QDialog> d = openLabels(LabelJob::Payer);
    QCOMPARE(text(d, "PAPERTRAY"), shown);
    press(d, "CONTINUE");
    QVERIFY(gone(d));
    QCOMPARE(key("Labels", "PaperTray"), QStringLiteral("258"));
  }

  void printerNoLongerThere_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("text");
    QTest::newRow("English") << 0 << "Printer Not Available"
                             << "The printer \"Laptop dock\" is not available on this computer.\n"
                                "Choose another printer, or print to a PDF file instead.";
    QTest::newRow("French") << 1 << "Imprimante non disponible"
                            << "L'imprimante « Laptop dock » n'est pas disponible sur cet "
                               "ordinateur.\nChoisissez une autre imprimante, ou imprimez plutôt "
                               "dans un fichier PDF.";
  }
  void printerNoLongerThere() {
    QFETCH(int, language);
    QFETCH(QString, caption);
    // This column hides the helper text(), which is why the call further down is written
    // nr4test::text().
    QFETCH(QString, text);
    G.Language = language;
    // Laptop dock is not among the two printers init() sets up. Govt=1 supplies the copy Continue
    // asks for.
    writeIni("[NR4 summary]\nGovt=1\nPrinter=Laptop dock\n");
    QPointer<QDialog> d = openSlips(SlipJob::Summary);
    // The warning comes on opening, before a button is pressed.
    QCOMPARE(desk_->msgs.shown().size(), 1);
    QCOMPARE(desk_->msgs.lastCaption(), caption);
    QCOMPARE(desk_->msgs.lastText(), text);
    QCOMPARE(desk_->msgs.last().icon, MessageIcon::Exclamation);
    // Kept, not replaced behind the user's back: the run offers the PDF file.
    QCOMPARE(nr4test::text(d, "PRINTER"), QStringLiteral("Laptop dock"));
    press(d, "CONTINUE");
    QVERIFY(gone(d));
    QCOMPARE(key("NR4 summary", "Printer"), QStringLiteral("Laptop dock"));
  }

  void noPrinterAtAll() {
    // Made before the dialog and kept to the end of the test, so opening, selecting and continuing
    // all meet an empty printer list.
    const ScriptedPrinters none({}, {}); // this computer has no printer
    writeIni("[Labels]\nRcptNR4=1\n");
    QPointer<QDialog> d = openLabels(LabelJob::Recipient);
    QVERIFY(desk_->msgs.shown().isEmpty()); // a normal case: nothing to warn of on opening
    auto* shown = child<QLineEdit>(d, "PRINTER");
    QVERIFY(shown->text().isEmpty());
    QCOMPARE(shown->placeholderText(), QStringLiteral("None: the forms go to a PDF file"));
    // With nothing to choose from, no printer dialog is opened; an information message takes its
    // place.
    press(d, "SELECTPRINTER");
    QVERIFY(desk_->msgs.printerDialogs().isEmpty());
    QCOMPARE(desk_->msgs.lastCaption(), QStringLiteral("No Printer"));
    QCOMPARE(desk_->msgs.lastText(),
             QStringLiteral("No printer is set up on this computer.\n"
                            "Forms and reports can be printed to a PDF file "
                            "instead."));
    QCOMPARE(desk_->msgs.last().icon, MessageIcon::Information);
    // A missing printer does not block Continue. RcptNR4=1 satisfies the need for a box, and the
    // printer stays empty in the file.
    press(d, "CONTINUE");
    QVERIFY(gone(d));
    QCOMPARE(result_, SetupResult::Continue);
    QCOMPARE(key("Labels", "Printer"), QString());
  }
};

NR4_TEST(PrintSetupDialogsTest)
#include "PrintSetupDialogsTest.moc"
