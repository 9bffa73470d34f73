// The import window over real files and tables: a clean set is checked, then imported; a set
// with problems lists each one and keeps Import out of reach; a file changed after its check
// calls for another; the preview shows the first rows of a long file.
#include "ui/importing/ImportCsv.h"
#include "ScriptedMessages.h"
#include "TestDirs.h"
#include "TestMain.h"
#include "UiHelpers.h"
#include "core/base/ErrorManager.h"
#include "core/base/Globals.h"
#include "core/data/LookupFiles.h"
#include "core/data/Records.h"
#include "core/data/Table.h"
#include "core/data/Workspace.h"
#include "core/shell/DataDirectory.h"
#include "core/shell/ProfileFile.h"
#include "ui/shell/AppFrame.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

using namespace nr4;
using namespace nr4test;

namespace {
// Drives the CSV import window through its own widgets: paths go into the line edits, the Check
// and Import buttons are clicked, and results are read back from labels, tabs and the problem
// list. Desk supplies the directories, lookup files and input files, and is created before the
// window in every test. Desk::run clicks a button and waits for ImportCsv::ran, so the assertions
// after it see a finished run. A check has to succeed before Import becomes available, and row
// counts come from newly opened tables, not from what the window claims.
const char* const kOperators =
    "USERNAME,CERTIFYTITLE,CONTACTGIVENNAME,CONTACTSURNAME,CONTACTPHONE\n"
    "Ann Lee,Controller,Ann,Lee,6045550199\n";

const char* const kPayers =
    "USER_ID,SLIPNAME_01,SLIPADDR_01,SLIPCITY,SLIPPROV,SLIPPCODE,PERIODENDDATE,INCCODE01,"
    "INCCODE02,CURRENCYCODE01\n"
    "ACME,Acme Royalties,1 Main Street,Vancouver,BC,V6B 1A1,2009-12-31,02,00,CAD\n"
    "BETA,Beta Holdings,2 King Street,Toronto,ON,M5H 2N2,20091231,02,00,CAD\n";

// The column order must match the fields in recipientRow. The preview test also relies on
// positions: PAYER is 0, USER_ID is 1 and BOX16_GROSS is 10 of 12 columns.
const char* const kRecipientsHeader =
    "PAYER,USER_ID,RCPTTYPE,SURNAME_1,GIVEN_1,ADDR_01,CITY,PROV,PCODE,COUNTRY_CODE,BOX16_GROSS,"
    "BOX17_WITHHELD\n";

// The first arg fills %1 and the second fills every %2, so ACME with 1 gives R1, Smith1 and 1 Elm
// Street. The payer must be a USER_ID in the payers file unless the test wants a problem.
QString recipientRow(const char* payer, int n) {
  return QStringLiteral("%1,R%2,1,Smith%2,John,%2 Elm Street,Boston,MA,02101,USA,1250.00,312.50\n")
      .arg(QLatin1String(payer))
      .arg(n);
}

QByteArray recipients(int count) {
  QString text = QString::fromLatin1(kRecipientsHeader);
  for (int n = 1; n <= count; ++n)
    text += recipientRow(n % 2 ? "ACME" : "BETA", n);
  return text.toUtf8();
}

// The test's directories, the delivered codes, a scripted message service and the window.
struct Desk {
  // The members are built before this body runs, so the test directories exist when the lookup
  // files are installed. A failure aborts the program, as no test could give a meaningful result
  // without the codes.
  Desk() {
    QString error;
    if (!installLookupFiles(G.StartPath, &error))
      qFatal("cannot install the lookup files: %s", qPrintable(error));
  }

  // Opening for writing truncates the file, so a second call with the same name replaces its
  // content. The name is joined directly to the root, which therefore has to end in a separator. A
  // short write aborts just as a failed open does.
  QString write(const QString& name, const QByteArray& content) {
    const QString path = dirs.root() + name;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size())
      qFatal("cannot write %s", qPrintable(path));
    return path;
  }
  // Enters the path without the file dialog. setText emits textChanged but not editingFinished, so
  // the window cannot depend on the latter here.
  void choose(ImportCsv& w, const char* file, const QString& path) {
    child<QLineEdit>(&w, file)->setText(path);
  }
  // Presses a button and waits for the run it starts to end.
  static bool run(ImportCsv& w, const char* button) {
    // The spy is attached before the click, so a run that ends inside click() is still recorded.
    QSignalSpy ran(&w, &ImportCsv::ran);
    auto* b = child<QPushButton>(&w, button);
    // Clicking a disabled button does nothing; returning at once avoids waiting out the full
    // timeout for a signal that cannot come.
    if (!b->isEnabled()) return false;
    b->click();
    // wait only sees signals that arrive while it is waiting. If the run already ended during the
    // click, wait returns false after 30 seconds and the recorded count of 1 still makes this
    // true.
    return ran.wait(30000) || ran.count() == 1;
  }
  // Opens its own workspace for each call, so the count does not come from the window's state. -1
  // marks a table that did not open, which keeps a failed open from passing as an empty table. R
  // must be the record type that belongs to def.
  template <class R> static qint64 count(const TableDef& def) {
    Workspace ws{currentDirectories()};
    Table<R> t(ws, def);
    if (!t.open()) return -1;
    return t.count();
  }

  nr4test::TestDirs dirs;
  nr4test::ScriptedMessages msgs;
};

// Holds the first three columns of the problem list as displayed text, so the line number is a
// string too. The reason, in column 3, is read separately where a test needs it.
struct Problem {
  QString file;
  QString line;
  QString column;
};

// Rows come in the model's current order, so sorting the list changes the result. For a very long
// list the closing line that stands for the rest is included as a row.
QList<Problem> problemsShown(ImportCsv& w) {
  QAbstractItemModel* m = child<QTableView>(&w, "PROBLEMS")->model();
  QList<Problem> shown;
  for (int r = 0; r < m->rowCount(); ++r)
    shown.append({m->index(r, 0).data().toString(), m->index(r, 1).data().toString(),
                  m->index(r, 2).data().toString()});
  return shown;
}
} // namespace

// QTest runs each private slot as a test, once per row where a matching _data slot exists. Every
// test builds its own Desk, and declares the window after it so that the window is destroyed
// before the directories.
class ImportCsvTest : public QObject {
  Q_OBJECT

private slots:
  void cleanSetIsCheckedThenImported() {
    Desk desk;
    ImportCsv w;
    w.show();
    desk.choose(w, "OPERATORSFILE", desk.write("operators.csv", kOperators));
    desk.choose(w, "PAYERSFILE", desk.write("payers.csv", kPayers));
    desk.choose(w, "RECIPIENTSFILE", desk.write("recipients.csv", recipients(3)));
    // Choosing files is not enough; Import stays disabled until a check has passed.
    QVERIFY(!child<QPushButton>(&w, "IMPORT")->isEnabled());

    QVERIFY(Desk::run(w, "CHECK"));
    QCOMPARE(w.lastResult().outcome, ImportResult::Outcome::Checked);
    // value(0) yields an empty Problem when the list is empty, where indexing would be out of
    // range. That matters because the message may be evaluated even when the check passes.
    QVERIFY2(problemsShown(w).isEmpty(), qPrintable(problemsShown(w).value(0).column));
    QVERIFY(child<QPushButton>(&w, "IMPORT")->isEnabled());
    QCOMPARE(child<QLabel>(&w, "PAYERSCOUNT")->text(), QStringLiteral("2 rows to import"));
    // The check writes nothing.
    QCOMPARE(Desk::count<Payer>(tables::Payer), 0);

    QVERIFY(Desk::run(w, "IMPORT"));
    QCOMPARE(w.lastResult().outcome, ImportResult::Outcome::Imported);
    QCOMPARE(child<QLabel>(&w, "RESULT")->text(),
             QStringLiteral("1 operator, 2 payers and 3 recipients imported."));
    QCOMPARE(Desk::count<Users>(tables::Users), 1);
    QCOMPARE(Desk::count<Payer>(tables::Payer), 2);
    QCOMPARE(Desk::count<Recipient>(tables::Recipient), 3);
    {
      // The inner scope closes this workspace before the remaining checks on the window.
      Workspace ws{currentDirectories()};
      Table<Recipient> r(ws, tables::Recipient);
      QVERIFY(r.open());
      r.clear();
      // The tables started empty, so key 1 is the first recipient imported; finding R1 there shows
      // that the rows went in following file order.
      r.rec.AUTOINC = 1;
      QCOMPARE(r.fetch(Recipient::KeyAutoInc), Status::Ok);
      QCOMPARE(r.rec.USER_ID, QStringLiteral("R1"));
      // Money::money takes hundredths here: 1250.00 in the file is 125000.
      QCOMPARE(r.rec.BOX16_GROSS, Money::money(125000));
    }
    // The same rows cannot go in twice from this window, and the window now only closes.
    QVERIFY(!child<QPushButton>(&w, "IMPORT")->isEnabled());
    QCOMPARE(child<QPushButton>(&w, "CLOSE")->text(), QStringLiteral("Close"));
  }

  void problemsAreListedAndNothingIsImported_data() {
    QTest::addColumn<QByteArray>("payers");
    QTest::addColumn<QByteArray>("recipients");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("column");
    // Copied into a QByteArray so that + can append rows; two plain char pointers cannot be added.
    const QByteArray payers = kPayers;
    QTest::newRow("unknown column")
        << QByteArray("USER_ID,SLIPNAME_01,COLOUR\nACME,Acme Royalties,blue\n") << QByteArray()
        << "payers.csv"
        << "1"
        << "COLOUR";
    // Month 13 and day 45 cannot exist. The two recipients belong to ACME and BETA, which are both
    // present, so the date remains the only problem.
    QTest::newRow("date not a date")
        << QByteArray(payers + "GAMMA,Gamma Trust,3 Bay Street,Toronto,ON,M5J 2N8,2009-13-45,"
                               "02,00,CAD\n")
        << recipients(2) << "payers.csv"
        << "4"
        << "PERIODENDDATE";
    QTest::newRow("recipient of no payer")
        << payers << QByteArray(kRecipientsHeader + recipientRow("NOSUCH", 1).toUtf8())
        << "recipients.csv"
        << "2"
        << "PAYER";
    // 10.005 has one decimal more than the cents that an amount can hold.
    QTest::newRow("three decimals")
        << payers
        << QByteArray(QByteArray(kRecipientsHeader) +
                      "ACME,R1,1,Smith,John,1 Elm Street,Boston,MA,02101,USA,10.005,0\n")
        << "recipients.csv"
        << "2"
        << "BOX16_GROSS";
  }
  void problemsAreListedAndNothingIsImported() {
    QFETCH(QByteArray, payers);
    QFETCH(QByteArray, recipients);
    QFETCH(QString, file);
    QFETCH(QString, line);
    QFETCH(QString, column);
    Desk desk;
    ImportCsv w;
    w.show();
    desk.choose(w, "PAYERSFILE", desk.write("payers.csv", payers));
    // An empty array leaves the entry blank, which is not the same as choosing an empty file.
    if (!recipients.isEmpty())
      desk.choose(w, "RECIPIENTSFILE", desk.write("recipients.csv", recipients));

    QVERIFY(Desk::run(w, "CHECK"));
    const QList<Problem> shown = problemsShown(w);
    // Each data row carries exactly one fault, so a second entry would mean that one mistake is
    // reported twice or that good data is refused.
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].file, file);
    QCOMPARE(shown[0].line, line);
    QCOMPARE(shown[0].column, column);
    QVERIFY(!child<QPushButton>(&w, "IMPORT")->isEnabled());
    // Tab 0 holds the problem list, and it must be in front once a check has found something.
    QCOMPARE(child<QTabWidget>(&w, "RESULTTABS")->currentIndex(), 0);
    QVERIFY(
        child<QLabel>(&w, "RESULT")->text().startsWith(QStringLiteral("The files have problems")));

    // Ctrl+C gives the selected rows as the table shows them.
    auto* view = child<QTableView>(&w, "PROBLEMS");
    view->setFocus();
    view->selectAll();
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    // The single selected row arrives as file, line, column and reason, separated by tabs. mid and
    // value tolerate a short list, so a missing field fails the comparison instead of reading past
    // the end.
    const QStringList copied = QGuiApplication::clipboard()->text().split(u'\t');
    QCOMPARE(copied.mid(0, 3), (QStringList{file, line, column}));
    QVERIFY(!copied.value(3).trimmed().isEmpty()); // the reason
    QCOMPARE(Desk::count<Payer>(tables::Payer), 0);
  }

  // The list keeps the first 10,000 problems and a line for the rest; its tab says how many
  // there are.
  void manyProblemsAreCountedTrue() {
    Desk desk;
    QByteArray rows = kRecipientsHeader;
    // Every row names an unknown payer and so gives one problem, five more than the list keeps.
    for (int n = 1; n <= 10005; ++n)
      rows += recipientRow("NOSUCH", n).toUtf8();
    ImportCsv w;
    w.show();
    desk.choose(w, "PAYERSFILE", desk.write("payers.csv", kPayers));
    desk.choose(w, "RECIPIENTSFILE", desk.write("recipients.csv", rows));
    QVERIFY(Desk::run(w, "CHECK"));
    // 10,000 problems plus the closing line make 10,001 rows, while the tab still shows the full
    // 10,005.
    QCOMPARE(problemsShown(w).size(), 10001);
    QCOMPARE(child<QTabWidget>(&w, "RESULTTABS")->tabText(0), QStringLiteral("Problems (10005)"));
  }

  // The list starts in the import's order; a heading sorts it, lines by number, and ties keep
  // the lines of a column in order.
  void problemsSortByHeading() {
    Desk desk;
    ImportCsv w;
    w.show();
    QByteArray payers = "USER_ID,SLIPNAME_01,PERIODENDDATE,ISESTATEORTRUST\n";
    for (int n = 0; n < 11; ++n)
      payers += "P" + QByteArray::number(n) + (n % 2 ? ",Payer,2009-02-30,0\n" : ",Payer,,7\n");
    desk.choose(w, "PAYERSFILE", desk.write("payers.csv", payers));
    QVERIFY(Desk::run(w, "CHECK"));
    auto* view = child<QTableView>(&w, "PROBLEMS");
    QAbstractItemModel* m = view->model();
    QCOMPARE(m->rowCount(), 11);
    // Reads the model afresh on each call, so the same lambda shows the order after every sort.
    const auto lines = [m] {
      QStringList shown;
      for (int r = 0; r < m->rowCount(); ++r)
        shown << m->index(r, 1).data().toString();
      return shown.join(u' ');
    };
    QCOMPARE(lines(), QStringLiteral("2 3 4 5 6 7 8 9 10 11 12"));
    view->sortByColumn(1, Qt::DescendingOrder);
    // Sorted as text, the descending order would begin with 9 and leave 12, 11 and 10 at the end.
    QCOMPARE(lines(), QStringLiteral("12 11 10 9 8 7 6 5 4 3 2"));
    view->sortByColumn(2, Qt::AscendingOrder);
    QCOMPARE(m->index(0, 2).data().toString(), QStringLiteral("ISESTATEORTRUST"));
    // ISESTATEORTRUST comes before PERIODENDDATE, so the even lines lead. Within each column the
    // lines rise again although the previous sort was descending, so ties must not inherit the
    // order last shown.
    QCOMPARE(lines(), QStringLiteral("2 4 6 8 10 12 3 5 7 9 11"));
  }

  void aChangeAfterTheCheckCallsForAnother_data() {
    QTest::addColumn<bool>("rewriteFile");
    QTest::newRow("another file chosen") << false;
    QTest::newRow("file rewritten") << true;
  }
  void aChangeAfterTheCheckCallsForAnother() {
    QFETCH(bool, rewriteFile);
    Desk desk;
    ImportCsv w;
    w.show();
    const QString path = desk.write("payers.csv", kPayers);
    desk.choose(w, "PAYERSFILE", path);
    QVERIFY(Desk::run(w, "CHECK"));
    QVERIFY(child<QPushButton>(&w, "IMPORT")->isEnabled());
    // Rewriting leaves the path in the entry unchanged, so the window has to notice the file
    // itself. The other case changes the choice by clearing the entry.
    if (rewriteFile)
      desk.write("payers.csv", QByteArray(kPayers) + "GAMMA,Gamma Trust\n");
    else
      child<QPushButton>(&w, "PAYERSCLEAR")->click();
    // Polled, because news of a changed file may only arrive once the event loop has run.
    QTRY_VERIFY(!child<QPushButton>(&w, "IMPORT")->isEnabled());
    QVERIFY(child<QLabel>(&w, "RESULT")->text().contains(QStringLiteral("press Check again")));
    QCOMPARE(Desk::count<Payer>(tables::Payer), 0);
  }

  void previewShowsTheFirstRowsAndCountsTheRest() {
    Desk desk;
    ImportCsv w;
    w.show();
    desk.choose(w, "PAYERSFILE", desk.write("payers.csv", kPayers));
    desk.choose(w, "RECIPIENTSFILE", desk.write("recipients.csv", recipients(450)));
    QVERIFY(Desk::run(w, "CHECK"));
    QVERIFY(problemsShown(w).isEmpty());
    auto* tabs = child<QTabWidget>(&w, "RESULTTABS");
    // No operators file was chosen, so its preview page is hidden, whereas the recipients page is
    // visible.
    QVERIFY(!tabs->isTabVisible(tabs->indexOf(child(&w, "OPERATORSPAGE"))));
    QVERIFY(tabs->isTabVisible(tabs->indexOf(child(&w, "RECIPIENTSPAGE"))));

    auto* rows = child<QTableWidget>(&w, "RECIPIENTSROWS");
    QCOMPARE(rows->columnCount(), 12);
    QCOMPARE(rows->horizontalHeaderItem(0)->text(), QStringLiteral("PAYER"));
    QCOMPARE(rows->horizontalHeaderItem(10)->text(), QStringLiteral("BOX16_GROSS"));
    // Only the bounds are fixed, so the size of the preview can change without breaking the test.
    // The text for the rest is worked out from the actual count: with 200 rows shown it would be
    // "and 250 more rows".
    QVERIFY(rows->rowCount() > 0 && rows->rowCount() < 450);
    // Each row is under the number of its line in the file.
    QCOMPARE(rows->verticalHeaderItem(0)->text(), QStringLiteral("2"));
    QCOMPARE(rows->item(0, 1)->text(), QStringLiteral("R1"));
    QCOMPARE(rows->item(0, 10)->text(), QStringLiteral("1250.00"));
    // The second row has n = 2, which recipients() gives to BETA.
    QCOMPARE(rows->item(1, 0)->text(), QStringLiteral("BETA"));
    QCOMPARE(child<QLabel>(&w, "RECIPIENTSCOUNT")->text(), QStringLiteral("450 rows to import"));
    QCOMPARE(child<QLabel>(&w, "RECIPIENTSMORE")->text(),
             QStringLiteral("and %1 more rows").arg(450 - rows->rowCount()));
    // Both payers fit in the preview, so there is no remainder to announce.
    QCOMPARE(child<QLabel>(&w, "PAYERSMORE")->text(), QString());
  }

  // "..." chooses the file of its line, blocking the import window only while it is open.
  void browseChoosesTheFileOfItsLine() {
    Desk desk;
    ImportCsv w;
    w.show();
    const QString path = desk.write("payers.csv", kPayers);
    child<QPushButton>(&w, "PAYERSBROWSE")->click();
    // The click has already returned while the dialog is open, so the window must open it without
    // blocking; a nested exec() would hold the test inside click().
    auto* dialog = w.findChild<QFileDialog*>(QStringLiteral("CHOOSEFILE"));
    QVERIFY(dialog && dialog->isVisible());
    QVERIFY(!w.isEnabled());
    dialog->selectFile(path);
    // accept is protected in QFileDialog but public in QDialog. The call is virtual, so the cast
    // still reaches the file dialog's own version.
    static_cast<QDialog*>(dialog)->accept();
    // The entry shows native separators, so on Windows the path differs from the one that write
    // returned.
    QCOMPARE(child<QLineEdit>(&w, "PAYERSFILE")->text(), QDir::toNativeSeparators(path));
    QVERIFY(child<QLineEdit>(&w, "RECIPIENTSFILE")->text().isEmpty());
    QVERIFY(w.isEnabled());
  }

  // A notice keeps Import within reach and is listed, saying what it is, in either language.
  void noticesAreListedAndTheImportGoesOn_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("tab");
    QTest::addColumn<QString>("reasonStart");
    QTest::addColumn<QString>("summaryEnd");
    QTest::newRow("English") << 0 << "Notices (1)"
                             << "Notice: The period ends on 20100630"
                             << "See the notices in the list.";
    QTest::newRow("French") << 1 << "Avis (1)"
                            << "Avis : La période se termine le 20100630"
                            << "Voyez les avis dans la liste.";
  }

  void noticesAreListedAndTheImportGoesOn() {
    QFETCH(int, language);
    QFETCH(QString, tab);
    QFETCH(QString, reasonStart);
    QFETCH(QString, summaryEnd);
    Desk desk;
    // Set before the window is built, so that its texts and those of the check follow the language
    // of the row.
    G.Language = language;
    ImportCsv w;
    w.show();
    desk.choose(w, "PAYERSFILE",
                desk.write("payers.csv", QByteArray(kPayers) + "GAMMA,Gamma Trust,1 Rue,Laval,QC,"
                                                               "H7N 1A1,20100630,02,00,CAD\n"));
    QVERIFY(Desk::run(w, "CHECK"));
    // Restored as soon as the check has ended, yet the French row still expects French text below:
    // later reads must show the language of the check.
    G.Language = 0;
    QCOMPARE(w.lastResult().outcome, ImportResult::Outcome::Checked);
    QVERIFY(child<QPushButton>(&w, "IMPORT")->isEnabled());
    const auto* tabs = child<QTabWidget>(&w, "RESULTTABS");
    // With notices alone the first tab is titled for them instead of for problems, and it still
    // comes to the front.
    QCOMPARE(tabs->tabText(0), tab);
    QCOMPARE(tabs->currentIndex(), 0);
    QCOMPARE(problemsShown(w).size(), 1);
    QCOMPARE(problemsShown(w)[0].line, QStringLiteral("4"));
    QCOMPARE(problemsShown(w)[0].column, QStringLiteral("PERIODENDDATE"));
    const QString reason =
        child<QTableView>(&w, "PROBLEMS")->model()->index(0, 3).data().toString();
    QVERIFY2(reason.startsWith(reasonStart), qPrintable(reason));
    QVERIFY2(child<QLabel>(&w, "RESULT")->text().endsWith(summaryEnd),
             qPrintable(child<QLabel>(&w, "RESULT")->text()));
    QVERIFY(Desk::run(w, "IMPORT"));
    QCOMPARE(w.lastResult().outcome, ImportResult::Outcome::Imported);
    // All three payers are stored, including the one that drew the notice.
    QCOMPARE(Desk::count<Payer>(tables::Payer), 3);
  }

  void frenchTexts() {
    Desk desk;
    G.Language = 1;
    // The error manager keeps a language of its own beside G.Language, so both are set before the
    // window exists.
    ErrorManager::instance().setLanguage(1);
    ImportCsv w;
    w.show();
    QCOMPARE(w.windowTitle(), QStringLiteral("Importer d'un fichier CSV"));
    QCOMPARE(child<QPushButton>(&w, "CHECK")->text(), QStringLiteral("&Vérifier"));
    QCOMPARE(child<QLabel>(&w, "RECIPIENTSFILE_PROMPT")->text(), QStringLiteral("&Bénéficiaires"));
    auto* view = child<QTableView>(&w, "PROBLEMS");
    QCOMPARE(view->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Raison"));

    desk.choose(w, "PAYERSFILE", desk.write("payers.csv", kPayers));
    QVERIFY(Desk::run(w, "CHECK"));
    QVERIFY(child<QLabel>(&w, "RESULT")->text().startsWith(QStringLiteral("Aucun problème")));
    QVERIFY(Desk::run(w, "IMPORT"));
    // Only the payers file was chosen, and the summary leaves out the kinds that were not
    // imported.
    QCOMPARE(child<QLabel>(&w, "RESULT")->text(), QStringLiteral("2 payeurs importés."));
    QCOMPARE(child<QPushButton>(&w, "CLOSE")->text(), QStringLiteral("&Fermer"));
  }

  // The menu opens the window inside the main window; an import under an open browse window
  // leaves that window working.
  void menuOpensTheWindowBesideTheBrowse() {
    Desk desk;
    // Declared before the frame that is given it, so it is destroyed after the frame.
    ProfileFile settings(desk.dirs.root() + "nr4.ini");
    AppFrame frame(settings);
    frame.show();
    QAction* item = frame.findChild<QAction*>(QStringLiteral("FILEIMPORTCSV"));
    QVERIFY(item && item->isEnabled());
    QCOMPARE(item->text(), QStringLiteral("Import from C&SV..."));
    // The browse is opened first, so it is already there when the import writes to the payers.
    frame.findChild<QAction*>(QStringLiteral("BROWSEPAYERS"))->trigger();
    item->trigger();
    ImportCsv* w = nullptr;
    // The window is created by the menu action, so the test has to find it among the subwindows;
    // the cast gives null for the browse.
    for (QMdiSubWindow* sub : frame.mdiArea()->subWindowList())
      if (auto* found = qobject_cast<ImportCsv*>(sub->widget())) w = found;
    QVERIFY(w);
    QCOMPARE(w->property("helpTopic").toString(), QStringLiteral("ImportCsv.htm"));
    desk.choose(*w, "PAYERSFILE", desk.write("payers.csv", kPayers));
    QVERIFY(Desk::run(*w, "CHECK"));
    QVERIFY(Desk::run(*w, "IMPORT"));
    QCOMPARE(Desk::count<Payer>(tables::Payer), 2);
    // repaint paints at once instead of queueing the work, so each window, the browse included,
    // has to draw itself over the changed table here.
    for (QMdiSubWindow* sub : frame.mdiArea()->subWindowList()) {
      frame.mdiArea()->setActiveSubWindow(sub);
      sub->widget()->repaint();
    }
    frame.mdiArea()->closeAllSubWindows();
    // Subwindows may leave the list only after pending events are handled, hence the polling.
    QTRY_VERIFY(frame.mdiArea()->subWindowList().isEmpty());
  }
};

NR4_TEST(ImportCsvTest)
#include "ImportCsvTest.moc"
