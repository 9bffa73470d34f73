// The payer browse and the payer form, opened for real on the test's files: what the form
// shows and stores, what it refuses, and the current payer that the browse and the form leave.
#include "ScriptedMessages.h"
#include "TestDirs.h"
#include "TestMain.h"
#include "UiHelpers.h"
#include "core/base/Globals.h"
#include "core/data/LookupFiles.h"
#include "core/shell/DataDirectory.h"
#include "core/shell/StartUp.h"
#include "ui/data/LookupField.h"
#include "ui/kit/FormFields.h"
#include "ui/maintenance/BrowsePayers.h"
#include "ui/maintenance/UpdatePayer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <functional>

using namespace nr4;
using namespace nr4test;

namespace {
// The test's directories with the delivered lookup files.
struct Files {
  // Members are built before this body runs, so the test directories exist by the time the lookup
  // files are copied to G.StartPath. A failure ends the program, because a QVERIFY here would
  // leave only the constructor and let the test go on.
  Files() {
    QString error;
    if (!installLookupFiles(G.StartPath, &error))
      qFatal("cannot install the lookup files: %s", qPrintable(error));
  }
  // Declared before msgs, so it is destroyed after it. A test creates Files before any Station or
  // window, since those open tables in these directories and must be gone before the directories
  // are.
  nr4test::TestDirs dirs;
  nr4test::ScriptedMessages msgs;
};

// Tables of the test's own, as another window or another station has them.
struct Station {
  // Opens through a workspace of its own, so what a test reads here comes from the files and not
  // from the record buffer of a window under test.
  Station() {
    if (!payers.open() || !recipients.open()) qFatal("cannot open the payer tables");
  }
  // Starts from a primed record, lets fill set just the fields that matter to the test, and
  // returns the number the insert gave. The tests count on these numbers starting at 1 in an empty
  // table and going up by one.
  std::int32_t addPayer(const std::function<void(Payer&)>& fill) {
    payers.prime();
    fill(payers.rec);
    if (payers.insert() != Status::Ok) qFatal("cannot store a payer");
    return payers.rec.AUTOINC;
  }
  // Stores the recipient alone. The counts kept on the payer, NUMBERONFILE and NUMBERSLIPSNR, are
  // not touched here, so a test that needs them sets them in addPayer.
  void addRecipient(std::int32_t payer, const QString& name) {
    recipients.prime();
    recipients.rec.PAYERAUTOINC = payer;
    recipients.rec.NAME_01 = name;
    if (recipients.insert() != Status::Ok) qFatal("cannot store a recipient");
  }
  // The stored payer, or an empty record when there is none of that number.
  Payer payer(std::int32_t autoInc) {
    // Fetching also leaves the record in payers.rec, where a caller can change fields and call
    // update(). The empty record of a failed fetch has AUTOINC 0, which is how a test sees that a
    // payer is gone.
    payers.clear();
    payers.rec.AUTOINC = autoInc;
    return payers.fetch(Payer::KeyAutoInc) == Status::Ok ? payers.rec : Payer{};
  }
  qint64 recipientsOf(std::int32_t payer) {
    // The payer number must be in the record before the range is counted, as it is what limits the
    // count to that payer's recipients. Clearing first keeps values of an earlier record out of
    // the key.
    recipients.clear();
    recipients.rec.PAYERAUTOINC = payer;
    recipients.setOrder(Recipient::KeyPayer, 1);
    return recipients.countRange();
  }
  // Must stay ahead of the two tables: they are built on it and have to be destroyed before it.
  Workspace ws{currentDirectories()};
  Table<Payer> payers{ws, tables::Payer};
  Table<Recipient> recipients{ws, tables::Recipient};
};

// The name belongs to the line edit inside the lookup field, so the field itself is its parent.
// The result is nullptr when the named widget sits in anything else.
LookupField* lookupOf(QWidget* root, const char* name) {
  return qobject_cast<LookupField*>(child(root, name)->parentWidget());
}

// The browse as the menu opens it: a window of its own that goes away once closed.
QPointer<BrowsePayers> openBrowse() {
  auto* browse = new BrowsePayers;
  // Qt deletes such a window some time after close() returns, not during it. The QPointer turns
  // null at that moment, so tests wait for isNull() instead of checking it straight after closing.
  browse->setAttribute(Qt::WA_DeleteOnClose);
  browse->show();
  return browse;
}

// The browse's open form; one that has closed may wait a moment to be deleted.
UpdatePayer* form(QWidget* browse) {
  // The pointer returned is good only until that form closes. Tests therefore take a new one from
  // openBy for each opening.
  for (UpdatePayer* f : browse->findChildren<UpdatePayer*>())
    if (f->isVisible()) return f;
  return nullptr;
}

// Opens the form by the browse's button; nullptr when none opened.
UpdatePayer* openBy(QWidget* browse, const char* button) {
  // The form is looked for as soon as the click returns, so the button has to show the form and
  // return without waiting for it to be finished.
  click(browse, button);
  return form(browse);
}

// Waits until the browse's form has gone.
bool closed(QWidget* browse) {
  // Runs the event loop while waiting, which lets pending closes and deletions happen. It gives
  // false when the time runs out, so callers wrap it in QVERIFY.
  return QTest::qWaitFor([&] { return !form(browse); });
}

QString highlightedName(BrowsePayers* browse) {
  // The current cell may be in another column, so the name is read from column 0 of the same row.
  // With no current row the result is an empty string.
  const QTableView* list = child<QTableView>(browse, "LIST");
  return list->currentIndex().siblingAtColumn(0).data().toString();
}

void highlightRow(BrowsePayers* browse, int row) {
  auto* list = child<QTableView>(browse, "LIST");
  list->setCurrentIndex(list->model()->index(row, 0));
}

// A drop-list item picked by the user.
void pick(QWidget* root, const char* name, int row) {
  auto* box = child<QComboBox>(root, name);
  // Setting the index in code does not emit activated, which Qt keeps for a choice made by the
  // user. The signal is sent by hand so that whatever the form does on a user's choice happens
  // here too.
  box->setCurrentIndex(row);
  emit box->activated(row);
}
} // namespace

// Qt Test runs each private slot as a test of its own, and calls a slot ending in _data first to
// get the rows for its namesake. The class holds no fields: every test builds its own Files, and
// with it a fresh set of tables. The interface language is the exception, as it outlasts a test,
// so those that change it set it back to 0.
class PayerWindowsTest : public QObject {
  Q_OBJECT

private slots:
  void newPayerOpensOnTheDefaultsAndIsStored() {
    Files files;
    Station station;
    // A payer that is current beforehand makes the later check for 0 meaningful: the form must
    // have replaced it, not merely found nothing.
    const std::int32_t before = station.addPayer([](Payer& p) { p.SLIPNAME_01 = "Earlier Payer"; });
    SetCurrentPayer(station.payer(before));
    QPointer<BrowsePayers> browse = openBrowse();
    UpdatePayer* f = openBy(browse, "INSERT");
    QVERIFY(f);
    QCOMPARE(f->windowTitle(), QStringLiteral("Adding a Payer"));
    // The new, empty payer is the current one while the form is open.
    QCOMPARE(G.CurrentPayer, 0);
    QCOMPARE(text(f, "L_SLIPPROV"), QStringLiteral("BC"));
    QCOMPARE(text(f, "L_SLIPCOUNTRY"), QStringLiteral("Canada"));
    // With a Canadian province the country follows from it and can't be edited. Typing the
    // province ZZ opens the field, as outsideProvinceWithCanadaIsRefused shows.
    QVERIFY(lookupOf(f, "L_SLIPCOUNTRY")->isReadOnly());
    QVERIFY(!child<QToolButton>(f, "L_SLIPCOUNTRY_LOOKUP")->isEnabled());
    for (const char* n : {"L_INCCODE01", "L_INCCODE02"})
      QCOMPARE(text(f, n), QStringLiteral("00"));
    for (const char* n : {"L_INCDESC01", "L_INCDESC02"}) {
      QCOMPARE(text(f, n), QStringLiteral("No income on this line"));
      QVERIFY(child<QLineEdit>(f, n)->isReadOnly());
      QCOMPARE(child(f, n)->palette().color(QPalette::Base), kDisplayOnly);
    }
    for (const char* n : {"L_CURRENCY01", "L_CURRENCY02"})
      QCOMPARE(text(f, n), QStringLiteral("Canadian Dollar"));
    // Dates are shown and stored as year, month and day run together, here the last day of the tax
    // year 2009.
    QCOMPARE(text(f, "PYR_PERIODENDDATE"), QStringLiteral("20091231"));
    QCOMPARE(child<QComboBox>(f, "L_LANGUAGE")->currentText(), QStringLiteral("English"));
    QCOMPARE(child<QComboBox>(f, "L_REMITTERTYPE")->currentText(), QStringLiteral("Payer"));
    QCOMPARE(child<QComboBox>(f, "L_FILINGMETHOD")->currentText(),
             QStringLiteral("Paper - not filed yet"));
    QCOMPARE(child<QComboBox>(f, "L_SUMTYPE")->currentText(), QStringLiteral("Original"));
    QVERIFY(!child<QComboBox>(f, "L_SUMTYPE")->isEnabled());
    QVERIFY(child<QCheckBox>(f, "PYR_CONTACTDEFAULT")->isChecked());
    QCOMPARE(text(f, "PYR_NUMBERONFILE"), QStringLiteral("0"));
    QCOMPARE(child(f, "PYR_NUMBERONFILE")->palette().color(QPalette::Base), kDisplayOnly);

    typeOver(f, "PYR_SLIPNAME_01", "Northern Royalties");
    typeOver(f, "PYR_CONTACTPHONE", "6045551234");
    // The NR account number takes three letters, made capitals, then six digits.
    typeOver(f, "PYR_NR_ACCTNUMBER", "1nrq0123456789");
    QCOMPARE(text(f, "PYR_NR_ACCTNUMBER"), QStringLiteral("NRQ012345"));
    // The stored value need not equal the row picked: row 1 here is stored as LANGUAGEISFRENCH 1,
    // while row 2 of the filing method is stored as "3".
    pick(f, "L_LANGUAGE", 1);
    pick(f, "L_FILINGMETHOD", 2);
    // Enter in an entry is OK.
    QTest::keyClick(child(f, "PYR_SLIPNAME_01"), Qt::Key_Return);
    QVERIFY(closed(browse));

    // Counted through the station's own table, so the new payer is known to be in the file. The
    // two are the earlier payer and this one.
    QCOMPARE(station.payers.count(), 2);
    // The new payer's number is not returned by the form, so it is worked out as the one after the
    // last number given.
    const Payer stored = station.payer(before + 1);
    QCOMPARE(stored.SLIPNAME_01, QStringLiteral("Northern Royalties"));
    QCOMPARE(stored.SLIPPROV, QStringLiteral("BC"));
    QCOMPARE(stored.SLIPCOUNTRY_CODE, QStringLiteral("CAN"));
    // Next to each code the payer stores the number of its entry in the lookup file: 4 goes with
    // CAN, 429 with income code 00 and 155 with CAD. These numbers depend on the delivered lookup
    // files.
    QCOMPARE(stored.PDL_SLIPCOUNTRY, 4);
    QCOMPARE(stored.INCCODE01, QStringLiteral("00"));
    QCOMPARE(stored.PDL_INCCODE02, 429);
    QCOMPARE(stored.CURRENCYCODE02, QStringLiteral("CAD"));
    QCOMPARE(stored.PDL_CURRENCY01, 155);
    QCOMPARE(stored.PERIODENDDATE, 20091231);
    QCOMPARE(stored.YEAR, QStringLiteral("2009"));
    QCOMPARE(stored.NR_ACCTNUMBER, QStringLiteral("NRQ012345"));
    // The ten digits are kept as one number without decimals. 6045551234 is larger than a 32-bit
    // integer can hold, so the field can't be reduced to one.
    QCOMPARE(stored.CONTACTPHONE, Decimal(6045551234, 0));
    QCOMPARE(stored.LANGUAGEISFRENCH, 1);
    QCOMPARE(stored.FILINGMETHOD, QStringLiteral("3"));
    QCOMPARE(stored.SUMMARYTYPE, QStringLiteral("0"));
    QCOMPARE(stored.T1013_CONSENT, QStringLiteral("2"));
    // The new payer is current, and the list shows it highlighted.
    QCOMPARE(G.CurrentPayer, stored.AUTOINC);
    QCOMPARE(payerStatusText(), QStringLiteral("Payer = Northern Royalties"));
    QCOMPARE(highlightedName(browse), QStringLiteral("Northern Royalties"));
    // An insert without trouble raises no message at all, neither a question nor a notice.
    QVERIFY(files.msgs.shown().isEmpty());
    browse->close();
  }

  void cancellingGivesBackThePayerBefore() {
    Files files;
    Station station;
    const std::int32_t before = station.addPayer([](Payer& p) { p.SLIPNAME_01 = "Earlier Payer"; });
    SetCurrentPayer(station.payer(before));
    QPointer<BrowsePayers> browse = openBrowse();

    // Nothing changed: Esc closes without asking.
    UpdatePayer* f = openBy(browse, "INSERT");
    QVERIFY(f);
    // The defaults the form filled in do not count as changes, which is why no question comes up
    // here.
    QTest::keyClick(f, Qt::Key_Escape);
    QVERIFY(closed(browse));
    QVERIFY(files.msgs.shown().isEmpty());
    QCOMPARE(G.CurrentPayer, before);
    QCOMPARE(payerStatusText(), QStringLiteral("Payer = Earlier Payer"));

    // Something typed: Cancel asks, and No keeps the form open.
    f = openBy(browse, "INSERT");
    typeOver(f, "PYR_SLIPCITY", "Kamloops");
    // The answer is set before the click because the question is raised and answered while the
    // click is still being handled.
    files.msgs.answer(MessageButton::No);
    click(f, "CANCEL");
    QCOMPARE(files.msgs.lastCaption(), QStringLiteral("Changes will be lost!"));
    QVERIFY(f->isVisible());
    files.msgs.answer(MessageButton::Yes);
    click(f, "CANCEL");
    QVERIFY(closed(browse));
    // The No and the Yes make two. The earlier Esc added nothing.
    QCOMPARE(files.msgs.shown().size(), 2);
    QCOMPARE(station.payers.count(), 1);
    QCOMPARE(G.CurrentPayer, before);
    QCOMPARE(G.CurrentPayerName, QStringLiteral("Earlier Payer"));

    // Closing the browse (the program ending, say) asks for the form's changes first.
    f = openBy(browse, "INSERT");
    typeOver(f, "PYR_SLIPNAME_01", "Half Typed");
    files.msgs.answer(MessageButton::No);
    // close() returns false when the window refuses to close. Answering No must stop the browse as
    // well as the form, or the typed name would be lost with the parent window.
    QVERIFY(!browse->close());
    QVERIFY(f->isVisible());
    files.msgs.answer(MessageButton::Yes);
    QVERIFY(browse->close());
    QVERIFY(QTest::qWaitFor([&] { return browse.isNull(); }));
    // Two questions from Cancel and two from closing the browse. The payer count of 1 below
    // confirms that the half typed payer was not stored on the way out.
    QCOMPARE(files.msgs.shown().size(), 4);
    QCOMPARE(station.payers.count(), 1);
    QCOMPARE(G.CurrentPayer, before);
  }

  void outsideProvinceWithCanadaIsRefused() {
    Files files;
    Station station;
    QPointer<BrowsePayers> browse = openBrowse();
    UpdatePayer* f = openBy(browse, "INSERT");
    typeOver(f, "PYR_SLIPNAME_01", "Overseas Holdings");
    // ZZ stands for a province outside Canada. It frees the country field but does not empty it,
    // so the form now holds a pair that does not match.
    typeOver(f, "L_SLIPPROV", "ZZ");
    LookupField* country = lookupOf(f, "L_SLIPCOUNTRY");
    QVERIFY(!country->isReadOnly());
    QCOMPARE(country->text(), QStringLiteral("Canada")); // kept until the user picks another
    f->findChild<QTabWidget*>()->setCurrentIndex(2);     // OK pressed on another tab
    click(f, "OK");
    const MessageRequest shown = files.msgs.last();
    QCOMPARE(shown.caption, QStringLiteral("ERROR requiring correction"));
    QCOMPARE(shown.text, QStringLiteral("Mismatched province and country"));
    QCOMPARE(shown.icon, MessageIcon::Stop);
    QCOMPARE(shown.buttons, QList<MessageButton>{MessageButton::Ok});
    QVERIFY(f->isVisible());
    // focusWidget() gives the form's own idea of which child has the focus, so the check holds
    // even if the window is not the active one on the desktop.
    QCOMPARE(f->focusWidget(), child(f, "L_SLIPPROV"));
    QVERIFY(child(f, "L_SLIPPROV")->isVisible()); // its tab is shown
    QVERIFY(lookupOf(f, "L_SLIPPROV")->isFlagged());
    // Both fields are marked, since a mismatch can be put right in either of them. The focus goes
    // to the province only.
    QVERIFY(country->isFlagged());
    QCOMPARE(child(f, "L_SLIPCOUNTRY")->palette().color(QPalette::Base), kRefused);
    QCOMPARE(station.payers.count(), 0);

    // The lookup field completes what is typed to the matching entry, so four letters are enough
    // to reach France and its code FRA.
    typeOver(f, "L_SLIPCOUNTRY", "Fran");
    QCOMPARE(country->text(), QStringLiteral("France"));
    click(f, "OK");
    QVERIFY(closed(browse));
    // The table was empty and the refused OK stored nothing, so this payer gets number 1.
    const Payer stored = station.payer(1);
    QCOMPARE(stored.SLIPPROV, QStringLiteral("ZZ"));
    QCOMPARE(stored.SLIPCOUNTRY_CODE, QStringLiteral("FRA"));
    // Still the one message from the refusal: the second OK went through without another.
    QCOMPARE(files.msgs.shown().size(), 1);
    browse->close();
  }

  void tabGoesThroughTheEntriesInReadingOrder() {
    Files files;
    QPointer<BrowsePayers> browse = openBrowse();
    UpdatePayer* f = openBy(browse, "INSERT");
    QStringList order;
    QWidget* w = child(f, "PYR_USER_ID");
    // The focus chain is a ring, so the walk starts at the first entry and stops on meeting it
    // again. It also passes widgets on hidden tabs. Widgets that Tab skips and those without a
    // name are left out.
    do {
      if ((w->focusPolicy() & Qt::TabFocus) && !w->objectName().isEmpty()) order << w->objectName();
      w = w->nextInFocusChain();
    } while (w != child(f, "PYR_USER_ID"));
    const QStringList expected{"PYR_USER_ID",
                               "PYR_SLIPNAME_01",
                               "PYR_SLIPNAME_02",
                               "PYR_SLIPADDR_01",
                               "PYR_SLIPADDR_02",
                               "PYR_SLIPCITY",
                               "L_SLIPPROV",
                               "PYR_SLIPPCODE",
                               "L_SLIPCOUNTRY",
                               "L_INCCODE01",
                               "L_CURRENCY01",
                               "L_INCCODE02",
                               "L_CURRENCY02",
                               "PYR_ISESTATEORTRUST",
                               "PYR_PERIODENDDATE",
                               "PYR_NR_ACCTNUMBER",
                               "L_LANGUAGE",
                               "L_REMITTERTYPE",
                               "L_FILINGMETHOD",
                               "PYR_TAXREMITTANCES",
                               "PYR_GROSSNR601_602",
                               "PYR_TAXNR601_602",
                               "PYR_MEMO",
                               "PYR_FILERNAME_03",
                               "PYR_CONTACTDEFAULT",
                               "PYR_CONTACTNAME",
                               "PYR_CONTACTPHONE",
                               "PYR_CERTIFYDATE",
                               "PYR_CERTIFYDEFAULT",
                               "PYR_CERTIFYTITLE",
                               "OK",
                               "CANCEL"};
    // Compares only as far as CANCEL. Other named widgets that come later in the ring do not
    // affect the result.
    QCOMPARE(order.mid(0, expected.size()), expected);
    click(f, "CANCEL");
    QVERIFY(closed(browse));
    browse->close();
  }

  void anEntryThatCannotBeStoredIsShownOnItsTab() {
    Files files;
    Station station;
    QPointer<BrowsePayers> browse = openBrowse();
    UpdatePayer* f = openBy(browse, "INSERT");
    // Six digits do not make a full date, so the value can't be stored. Tab 0 is then brought up
    // to prove that OK switches back to the tab of the faulty entry.
    typeOver(f, "PYR_PERIODENDDATE", "200913");
    f->findChild<QTabWidget*>()->setCurrentIndex(0);
    click(f, "OK");
    QCOMPARE(files.msgs.lastCaption(), QStringLiteral("Entry Error"));
    QVERIFY(child(f, "PYR_PERIODENDDATE")->isVisible());
    QCOMPARE(f->focusWidget(), child(f, "PYR_PERIODENDDATE"));
    QCOMPARE(station.payers.count(), 0);
    // The refused date still counts as a change, so Cancel asks and needs a Yes.
    files.msgs.answer(MessageButton::Yes);
    click(f, "CANCEL");
    QVERIFY(closed(browse));
    browse->close();
  }

  void changeSavesTheFallbacksAndTheYear() {
    Files files;
    Station station;
    // A payer whose fields disagree: the period ends in 2009 while YEAR says 2008, and the
    // currency's entry number does not exist although its code is EUR. Pressing OK without typing
    // anything must bring these into line.
    const std::int32_t id = station.addPayer([](Payer& p) {
      p.SLIPNAME_01 = "Old Release Payer";
      p.PERIODENDDATE = 20090331;
      p.YEAR = "2008";
      p.PDL_CURRENCY01 = 99999; // names no entry any longer
      p.CURRENCYCODE01 = "EUR";
      p.SUMMARYTYPE = "2";
      p.REMITTERTYPE = "2";
    });
    QPointer<BrowsePayers> browse = openBrowse();
    UpdatePayer* f = openBy(browse, "CHANGE");
    QVERIFY(f);
    QCOMPARE(f->windowTitle(), QStringLiteral("Changing a Payer"));
    QCOMPARE(G.CurrentPayer, id);
    // An entry number that is not in the lookup file shows as an empty field, not as the text of
    // the code stored beside it.
    QCOMPARE(text(f, "L_CURRENCY01"), QString());
    QCOMPARE(child<QComboBox>(f, "L_SUMTYPE")->currentText(), QStringLiteral("Amended"));
    QCOMPARE(child<QComboBox>(f, "L_REMITTERTYPE")->currentText(),
             QStringLiteral("Disbursing agent"));
    click(f, "OK");
    QVERIFY(closed(browse));
    const Payer stored = station.payer(id);
    // The fallback is the default currency, so code and entry number become CAD and 155 together.
    // The stored EUR is not used to find an entry.
    QCOMPARE(stored.CURRENCYCODE01, QStringLiteral("CAD"));
    QCOMPARE(stored.PDL_CURRENCY01, 155);
    // YEAR is taken from the period, 20090331 giving 2009. That date lies within the tax year, so
    // no warning follows.
    QCOMPARE(stored.YEAR, QStringLiteral("2009"));
    QCOMPARE(stored.SUMMARYTYPE, QStringLiteral("2"));
    QVERIFY(files.msgs.shown().isEmpty());
    browse->close();
  }

  void aPeriodOutsideTheYearIsStoredAndTold_data() {
    // The column names must match the QFETCH names in the test below, and the order of values in
    // each row follows the order of the columns.
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("period");
    QTest::addColumn<QString>("caption"); // of the warning; empty for none
    QTest::addColumn<QString>("warning");
    QTest::newRow("next year") << 0 << "20100131"
                               << "Period Ending"
                               << "The period ends on 20100131, outside the tax year 2009: the "
                                  "payer is stored, but the return of 2009 leaves it out.";
    QTest::newRow("last year in French")
        << 1 << "20081231"
        << "Fin de période"
        << "La période se termine le 20081231, hors de l'année d'imposition 2009 : le payeur "
           "est enregistré, mais la déclaration de 2009 le laisse de côté.";
    // The boundary case: 20090101 is the first date that still belongs to 2009, so nothing is
    // told.
    QTest::newRow("first day of the year") << 0 << "20090101"
                                           << ""
                                           << "";
  }

  void aPeriodOutsideTheYearIsStoredAndTold() {
    QFETCH(int, language);
    QFETCH(QString, period);
    QFETCH(QString, caption);
    QFETCH(QString, warning);
    Files files;
    Station station;
    // Starts with period and year in agreement inside 2009, so the date typed in the form is the
    // one cause of any warning.
    const std::int32_t id = station.addPayer([](Payer& p) {
      p.SLIPNAME_01 = "Early Closing Payer";
      p.PERIODENDDATE = 20091231;
      p.YEAR = "2009";
    });
    // Set before the windows are created so that they come up in the row's language.
    setInterfaceLanguage(language);
    QPointer<BrowsePayers> browse = openBrowse();
    UpdatePayer* f = openBy(browse, "CHANGE");
    QVERIFY(f);
    typeOver(f, "PYR_PERIODENDDATE", period);
    click(f, "OK");
    QVERIFY(closed(browse));
    // The language is a setting of the whole program and would carry over to the next row and the
    // next test.
    setInterfaceLanguage(0);
    const Payer stored = station.payer(id);
    QCOMPARE(stored.PERIODENDDATE, period.toInt());
    // YEAR follows the period even when it leaves the tax year: 20100131 is stored with 2010 and
    // 20081231 with 2008.
    QCOMPARE(stored.YEAR, period.left(4));
    if (caption.isEmpty()) {
      QVERIFY(files.msgs.shown().isEmpty());
    } else {
      // A notice and not a question: no answer is prepared, and the form has already stored the
      // payer and closed.
      QCOMPARE(files.msgs.shown().size(), 1);
      QCOMPARE(files.msgs.lastCaption(), caption);
      QCOMPARE(files.msgs.lastText(), warning);
      QCOMPARE(files.msgs.last().icon, MessageIcon::Exclamation);
    }
    browse->close();
  }

  void badRemitterTypeIsRefusedByTheTable() {
    Files files;
    Station station;
    const std::int32_t id = station.addPayer([](Payer& p) {
      p.SLIPNAME_01 = "Imported Payer";
      p.REMITTERTYPE = "3";
    });
    QPointer<BrowsePayers> browse = openBrowse();
    UpdatePayer* f = openBy(browse, "CHANGE");
    auto* remitter = child<QComboBox>(f, "L_REMITTERTYPE");
    // The table's own insert took the 3, but no item of the drop-list stands for it, so nothing is
    // selected.
    QCOMPARE(remitter->currentIndex(), -1);
    click(f, "OK");
    QCOMPARE(files.msgs.lastCaption(), QStringLiteral("Value Error"));
    QVERIFY(f->isVisible());
    QCOMPARE(f->focusWidget(), remitter);
    QVERIFY(remitter->isVisible());
    // Read again from the file to show that the refused OK wrote nothing.
    QCOMPARE(station.payer(id).REMITTERTYPE, QStringLiteral("3"));
    // The first item is stored as "1", which the form accepts.
    pick(f, "L_REMITTERTYPE", 0);
    click(f, "OK");
    QVERIFY(closed(browse));
    QCOMPARE(station.payer(id).REMITTERTYPE, QStringLiteral("1"));
    browse->close();
  }

  void changeByAnotherStationIsNotOverwritten() {
    Files files;
    Station station;
    const std::int32_t id = station.addPayer([](Payer& p) {
      p.SLIPNAME_01 = "Shared Payer";
      p.SLIPCITY = "Regina";
    });
    QPointer<BrowsePayers> browse = openBrowse();
    // The form must be open before the other station writes: it then holds the older values, and
    // that is what makes its OK a conflict.
    UpdatePayer* f = openBy(browse, "CHANGE");
    typeOver(f, "PYR_SLIPNAME_01", "Mine");

    // A second workspace with its own tables, so its update reaches the form only through the
    // files, as one from another station would.
    Station other;
    Payer theirs = other.payer(id);
    // The lookup just above left the payer in other.payers.rec, so only the fields to be changed
    // are set before update().
    other.payers.rec.SLIPNAME_01 = "Theirs";
    other.payers.rec.SLIPCITY = "Saskatoon";
    QCOMPARE(other.payers.update(), Status::Ok);

    click(f, "OK");
    QCOMPARE(files.msgs.lastCaption(), QStringLiteral("Record Was Not Updated"));
    QVERIFY(files.msgs.lastText().contains("Those changes will now be displayed"));
    QVERIFY(f->isVisible());
    // The form drops what was typed and shows the stored record, and the file keeps the other
    // station's values.
    QCOMPARE(text(f, "PYR_SLIPNAME_01"), QStringLiteral("Theirs"));
    QCOMPARE(text(f, "PYR_SLIPCITY"), QStringLiteral("Saskatoon"));
    QCOMPARE(station.payer(id).SLIPNAME_01, QStringLiteral("Theirs"));

    // What was typed here is a Ctrl+' away, and then saved over the values now shown.
    QTest::keyClick(child(f, "PYR_SLIPNAME_01"), Qt::Key_Apostrophe, Qt::ControlModifier);
    QCOMPARE(text(f, "PYR_SLIPNAME_01"), QStringLiteral("Mine"));
    click(f, "OK");
    QVERIFY(closed(browse));
    QCOMPARE(station.payer(id).SLIPNAME_01, QStringLiteral("Mine"));
    // Only the name was recalled. The city shown after the refresh was saved as it stood, so the
    // other station's change to it survives.
    QCOMPARE(station.payer(id).SLIPCITY, QStringLiteral("Saskatoon"));
    QCOMPARE(G.CurrentPayerName, QStringLiteral("Mine"));
    browse->close();
  }

  void recallPutsBackTheLastSavedPayer() {
    Files files;
    QPointer<BrowsePayers> browse = openBrowse();
    UpdatePayer* f = openBy(browse, "INSERT");
    typeOver(f, "PYR_SLIPNAME_01", "Pacific Shipping");
    typeOver(f, "PYR_SLIPCITY", "Nanaimo");
    // Storing the payer is what makes its values available for recall in the next form.
    click(f, "OK");
    QVERIFY(closed(browse));
    f = openBy(browse, "INSERT");
    QCOMPARE(text(f, "PYR_SLIPNAME_01"), QString());
    QTest::keyClick(child(f, "PYR_SLIPNAME_01"), Qt::Key_Apostrophe, Qt::ControlModifier);
    QCOMPARE(text(f, "PYR_SLIPNAME_01"), QStringLiteral("Pacific Shipping"));
    QCOMPARE(text(f, "PYR_SLIPCITY"), QString()); // each entry recalls on its own
    // A recalled value counts as a change just like a typed one, so Cancel asks.
    files.msgs.answer(MessageButton::Yes);
    click(f, "CANCEL");
    QVERIFY(closed(browse));
    browse->close();
  }

  void deletingAnyPayerClearsTheCurrentPayer() {
    Files files;
    Station station;
    // Listed by name, Alpha Mining is row 0 and Bravo Foods row 1. The test deletes row 1 while
    // row 0 is the current payer.
    const std::int32_t kept = station.addPayer([](Payer& p) { p.SLIPNAME_01 = "Alpha Mining"; });
    const std::int32_t gone = station.addPayer([](Payer& p) {
      p.SLIPNAME_01 = "Bravo Foods";
      // The confirmation is expected to say 2 recipients and 1 slip, the very numbers set here.
      p.NUMBERONFILE = 2; // as the recipient forms keep them
      p.NUMBERSLIPSNR = 1;
    });
    station.addRecipient(kept, "Ann Archer");
    station.addRecipient(gone, "Bob Baker");
    station.addRecipient(gone, "Cy Carter");
    SetCurrentPayer(station.payer(kept));
    QPointer<BrowsePayers> browse = openBrowse();
    QCOMPARE(highlightedName(browse), QStringLiteral("Alpha Mining"));
    highlightRow(browse, 1);

    files.msgs.answer(MessageButton::No);
    click(browse, "DELETE");
    QCOMPARE(files.msgs.lastCaption(), QStringLiteral("Confirm Delete"));
    // What goes with the payer is said, and Enter keeps it.
    QCOMPARE(files.msgs.lastText(),
             QStringLiteral("Are you sure you want to delete the highlighted record?\n2 recipients "
                            "and 1 slip are deleted with it."));
    QCOMPARE(files.msgs.last().defaultButton, MessageButton::No);
    QCOMPARE(station.payers.count(), 2);
    QCOMPARE(G.CurrentPayer, kept);

    files.msgs.answer(MessageButton::Yes);
    click(browse, "DELETE");
    // The empty record returned for a missing payer has number 0. Bravo's two recipients must go
    // with it, while Alpha's one stays.
    QCOMPARE(station.payer(gone).AUTOINC, 0);
    QCOMPARE(station.recipientsOf(gone), 0);
    QCOMPARE(station.recipientsOf(kept), 1);
    // The current payer is cleared even though the deleted one was another, so no payer is current
    // until one is selected again.
    QCOMPARE(G.CurrentPayer, 0);
    QCOMPARE(payerStatusText(), QStringLiteral("Payer = "));
    QCOMPARE(child<QTableView>(browse, "LIST")->model()->rowCount(), 1);
    browse->close();
  }

  void selectMakesThePayerCurrentAndTheBrowseReopensOnIt() {
    Files files;
    Station station;
    // Names and identifiers sort differently on purpose. By name the order is Alpha, Bravo,
    // Charlie; by identifier it is Charlie with none, Bravo with A7, Alpha with Z1.
    station.addPayer([](Payer& p) {
      p.SLIPNAME_01 = "Alpha Mining";
      p.USER_ID = "Z1";
    });
    const std::int32_t bravo = station.addPayer([](Payer& p) {
      p.SLIPNAME_01 = "Bravo Trust";
      p.SLIPNAME_02 = "Investments";
      p.SLIPADDR_01 = "1 Beacon St";
      p.SLIPADDR_02 = "Suite 4";
      p.SLIPCITY = "Boston";
      p.SLIPPROV = "MA";
      p.SLIPPCODE = "02108";
      p.USER_ID = "A7";
      p.NUMBERONFILE = 12;
      p.NUMBERSLIPSNR = 9;
      p.MEMO = "Call before filing";
    });
    station.addPayer([](Payer& p) { p.SLIPNAME_01 = "Charlie Oil"; });
    QPointer<BrowsePayers> browse = openBrowse();
    QCOMPARE(browse->windowTitle(), QStringLiteral("Browse the Payers"));
    auto* list = child<QTableView>(browse, "LIST");
    QCOMPARE(list->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Payer name"));
    QCOMPARE(list->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Identifier"));
    auto* orders = child<QTabBar>(browse, "ORDERS");
    QCOMPARE(orders->tabText(1), QStringLiteral("Identifie&r"));
    QCOMPARE(highlightedName(browse), QStringLiteral("Alpha Mining")); // no current payer yet

    // The step locator on the name.
    QTest::keyClicks(list, "b");
    QCOMPARE(highlightedName(browse), QStringLiteral("Bravo Trust"));
    QCOMPARE(child<QLabel>(browse, "NAMEADDR_1")->text(), QStringLiteral("Bravo Trust"));
    // City, province and postal code are joined into one line with two spaces between them.
    QCOMPARE(child<QLabel>(browse, "NAMEADDR_5")->text(), QStringLiteral("Boston  MA  02108"));
    QCOMPARE(child<QLabel>(browse, "PYR_NUMBERONFILE")->text(), QStringLiteral("12"));
    QCOMPARE(child<QLabel>(browse, "PYR_NUMBERSLIPSNR")->text(), QStringLiteral("9"));
    QCOMPARE(child<QLabel>(browse, "PYR_MEMO")->text(), QStringLiteral("Call before filing"));
    // By identifier, the payer keeps the highlight and leads the list.
    orders->setCurrentIndex(1);
    QCOMPARE(highlightedName(browse), QStringLiteral("Bravo Trust"));
    QCOMPARE(list->currentIndex().row(), 1); // "" (Charlie), "A7", "Z1"

    click(browse, "SELECT");
    // Selecting also closes the browse. The wait lets it be deleted before a new one is opened.
    QVERIFY(QTest::qWaitFor([&] { return browse.isNull(); }));
    QCOMPARE(G.CurrentPayer, bravo);
    QCOMPARE(payerStatusText(), QStringLiteral("Payer = Bravo Trust"));

    browse = openBrowse();
    // The new browse takes its first highlight from the current payer, not from the first row as
    // it did when none was current.
    QCOMPARE(highlightedName(browse), QStringLiteral("Bravo Trust"));
    QCOMPARE(child<QLabel>(browse, "NAMEADDR_2")->text(), QStringLiteral("Investments"));
    browse->close();
  }

  void viewShowsEverythingReadOnly() {
    Files files;
    Station station;
    station.addPayer([](Payer& p) { p.SLIPNAME_01 = "Viewed Payer"; });
    // The form is built directly here, without a browse, so the test itself must supply an open
    // lookup table and a payer table.
    Table<Lookup> loo(station.ws, tables::Lookup);
    QVERIFY(loo.open());
    // The form works on the record in the table's buffer, so the payer has to be fetched before
    // the form is created.
    QVERIFY(station.payers.fetchRowid(1) == Status::Ok);
    // Kept on the stack so that its response can still be read after it has closed.
    UpdatePayer f(Request::View, station.payers, loo);
    f.show();
    QCOMPARE(f.windowTitle(), QStringLiteral("View Record"));
    QVERIFY(child<QLineEdit>(&f, "PYR_SLIPNAME_01")->isReadOnly());
    QVERIFY(child<QLineEdit>(&f, "L_SLIPPROV")->isReadOnly());
    QVERIFY(!child<QCheckBox>(&f, "PYR_CERTIFYDATE")->isEnabled());
    QVERIFY(!child<QComboBox>(&f, "L_LANGUAGE")->isEnabled());
    // Asks for the lookup's selection window by code, which gets past any disabled button. On a
    // form that only shows the record, no dialog may open.
    lookupOf(&f, "L_SLIPPROV")->pressLookup();
    QVERIFY(!f.findChild<QDialog*>());
    click(&f, "CANCEL");
    QVERIFY(files.msgs.shown().isEmpty());
    QCOMPARE(f.response(), Response::Cancelled);
  }

  void frenchWindowsShowFrenchTexts() {
    Files files;
    // Comes before the browse is opened, because its title and prompts are already checked in
    // French right after.
    setInterfaceLanguage(1);
    QPointer<BrowsePayers> browse = openBrowse();
    QCOMPARE(browse->windowTitle(), QStringLiteral("Parcourez les Payeurs"));
    QCOMPARE(child<QPushButton>(browse, "DELETE")->text(), QStringLiteral("Suppri&mer"));
    QCOMPARE(child<QLabel>(browse, "PYR_NUMBERSLIPSNR_PROMPT")->text(),
             QStringLiteral("Bénéficiaires avec données NR4"));
    QCOMPARE(child<QTableView>(browse, "LIST")->model()->headerData(0, Qt::Horizontal).toString(),
             QStringLiteral("Nom - Sommaire"));
    UpdatePayer* f = openBy(browse, "INSERT");
    QCOMPARE(f->windowTitle(), QStringLiteral("Ajouter un payeur"));
    QCOMPARE(child<QLabel>(f, "PYR_NR_ACCTNUMBER_PROMPT")->text(),
             QStringLiteral("Numéro de compte NR"));
    QCOMPARE(child<QPushButton>(f, "CANCEL")->text(), QStringLiteral("Annuler"));
    QCOMPARE(text(f, "L_INCDESC01"), QStringLiteral("Aucun revenu sur cette ligne"));
    QCOMPARE(text(f, "L_CURRENCY02"), QStringLiteral("Dollar canadien"));
    // The drop-lists are translated as well: the default is still English, now shown under its
    // French name.
    QCOMPARE(child<QComboBox>(f, "L_LANGUAGE")->currentText(), QStringLiteral("Anglais"));
    typeOver(f, "L_SLIPPROV", "ZZ");
    click(f, "OK");
    QCOMPARE(files.msgs.lastCaption(), QStringLiteral("ERREUR - Correction requise"));
    QCOMPARE(files.msgs.lastText(), QStringLiteral("Le province n'existe pas dans ce pays."));
    // The province typed above is a change, so leaving the form asks first.
    files.msgs.answer(MessageButton::Yes);
    click(f, "CANCEL");
    QVERIFY(closed(browse));
    // No payer was selected or stored, so only the French label remains in the status text.
    QCOMPARE(payerStatusText(), QStringLiteral("Payeur = "));
    browse->close();
    setInterfaceLanguage(0);
  }
};

// The .moc include that follows is needed because the Q_OBJECT class is defined in a .cpp file,
// and it has to come after the class.
NR4_TEST(PayerWindowsTest)
#include "PayerWindowsTest.moc"
