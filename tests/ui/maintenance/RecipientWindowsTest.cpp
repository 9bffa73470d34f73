// The recipient browse and the recipient form, opened for real on the test's files: what the
// form shows, builds, stores and refuses, the payer counts it keeps, and the browse's list and
// panel of the payer it was opened for.
#include "ScriptedMessages.h"
#include "TestDirs.h"
#include "TestMain.h"
#include "UiHelpers.h"
#include "core/base/ErrorManager.h"
#include "core/base/Globals.h"
#include "core/data/LookupFiles.h"
#include "core/maintenance/RecipientRules.h"
#include "core/shell/DataDirectory.h"
#include "ui/data/LookupField.h"
#include "ui/kit/FormFields.h"
#include "ui/maintenance/BrowseRecipients.h"
#include "ui/maintenance/ShowTotals.h"
#include "ui/maintenance/UpdateRecipient.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTableView>
#include <QTest>

using namespace nr4;
using namespace nr4test;

namespace {
// The test's directories and codes, and a payer whose income lines have the codes given.
struct Desk {
  // The default codes give the common case: income 02 on the first line and 00, no income, on the
  // second. qFatal ends the run on a failed setup; a QVERIFY here would only return from the
  // constructor, and the test would go on with a half-built desk.
  explicit Desk(const char* income1 = "02", const char* income2 = "00") {
    QString error;
    // The lookup files are put in place first, because loo is opened two lines further down.
    if (!installLookupFiles(G.StartPath, &error))
      qFatal("cannot install the lookup files: %s", qPrintable(error));
    if (!payers.open() || !recipients.open() || !loo.open()) qFatal("cannot open the tables");
    payer = addPayer(QStringLiteral("Acme Royalties"), income1, income2);
    // BrowseRecipients takes no argument, so the payer reaches it through these globals. They have
    // to be set before openBrowse(); a test that wants another payer overwrites them after
    // building the Desk.
    G.CurrentPayer = payer;
    G.CurrentPayerName = QStringLiteral("Acme Royalties");
  }
  // Stores one more payer and returns its AUTOINC, read from the record after the insert. Neither
  // the payer member nor G.CurrentPayer changes, so a test can add a second payer without leaving
  // the first.
  std::int32_t addPayer(const QString& name, const char* income1, const char* income2) {
    payers.prime();
    payers.rec.SLIPNAME_01 = name;
    payers.rec.INCCODE01 = QString::fromLatin1(income1);
    payers.rec.INCCODE02 = QString::fromLatin1(income2);
    // Only the second currency is set. The form is expected to show CAD for the first line and
    // this USD for the second.
    payers.rec.CURRENCYCODE02 = QStringLiteral("USD");
    if (payers.insert() != Status::Ok) qFatal("cannot store a payer");
    return payers.rec.AUTOINC;
  }
  // A recipient stored as the form stores it.
  std::int64_t addRecipient(std::int32_t of, const QString& name, const QString& id,
                            qint64 grossCents = 0) {
    recipients.prime();
    // The defaults go in before the test's own values, which then replace some of them. What is
    // not replaced, such as the province BC, shows up later in the browse's panel.
    newRecipientDefaults(recipients.rec, of);
    // In the form, type 3 has its name lines typed, while types 1 and 2 have them built from the
    // surname and given name. Here NAME_01 is set directly and the person's fields are left alone.
    recipients.rec.RCPTTYPE = QStringLiteral("3");
    recipients.rec.NAME_01 = name;
    recipients.rec.USER_ID = id;
    // The amount is in cents: 10000 is shown as 100.00. It also decides the slip: with the default
    // of 0 the recipient counts as on file but not as a slip.
    recipients.rec.BOX16_GROSS = Money::money(grossCents);
    prepareRecipientForSave(loo, recipients.rec);
    // Storing goes through the payers table as well, because the same call brings the payer's two
    // counts up to date. Each recipient added here therefore shows in counts().
    if (storeRecipient(ws, recipients, payers, RecipientEdit::Inserted) != Status::Ok)
      qFatal("cannot store a recipient");
    return recipients.currentRowid();
  }
  // Reads the record again from the file, which moves the recipients buffer. A failed fetch gives
  // an empty Recipient instead of whatever the buffer held, so a comparison with an expected text
  // fails.
  Recipient stored(std::int64_t rowid) {
    return recipients.fetchRowid(rowid) == Status::Ok ? recipients.rec : Recipient{};
  }
  // The only recipient of the payer, as stored.
  Recipient onlyRecipient() {
    // The range on the payer's key must hold exactly one record. With none, or with two after a
    // double insert, an empty Recipient comes back and the caller's comparison with a stored text
    // fails.
    recipients.clear();
    recipients.rec.PAYERAUTOINC = payer;
    recipients.setOrder(Recipient::KeyPayer, 1);
    recipients.setStart();
    if (recipients.countRange() != 1 || recipients.next() != Status::Ok) return Recipient{};
    return recipients.rec;
  }
  // Recipients on file first, slips second, fetched anew at each call so that what the windows or
  // another workspace stored is seen. One recipient with 100.00 and one with nothing give {2, 1}.
  // A payer that cannot be fetched gives {-1, -1}, which no test expects.
  std::pair<int, int> counts() {
    payers.clear();
    payers.rec.AUTOINC = payer;
    if (payers.fetch(Payer::KeyAutoInc) != Status::Ok) return {-1, -1};
    return {payers.rec.NUMBERONFILE, payers.rec.NUMBERSLIPSNR};
  }

  // The order of these members matters, since they are built from top to bottom: dirs exists
  // before currentDirectories() is called for ws, and ws before the tables that use it. They are
  // destroyed in the reverse order, the tables before their workspace.
  nr4test::TestDirs dirs;
  nr4test::ScriptedMessages msgs;
  Workspace ws{currentDirectories()};
  Table<Payer> payers{ws, tables::Payer};
  Table<Recipient> recipients{ws, tables::Recipient};
  Table<Lookup> loo{ws, tables::Lookup};
  std::int32_t payer = 0;
};

// The browse as the menu opens it: a window of its own that goes away once closed.
QPointer<BrowseRecipients> openBrowse() {
  // The window has no parent; WA_DeleteOnClose makes it delete itself. Callers hold a QPointer,
  // which turns null at that moment, so they can tell that it is gone.
  auto* browse = new BrowseRecipients;
  browse->setAttribute(Qt::WA_DeleteOnClose);
  browse->show();
  return browse;
}

// The form is looked up among the browse's children and is null when none is open. Comparing the
// result with an earlier pointer shows that the same form is still there.
UpdateRecipient* form(QWidget* browse) {
  return browse->findChild<UpdateRecipient*>();
}

// A closed form disappears only once the event loop runs, so this keeps processing events until
// the lookup finds nothing. It returns false if the form is still there when qWaitFor's time runs
// out, as when a save was refused.
bool formGone(QWidget* browse) {
  return QTest::qWaitFor([&] { return !form(browse); });
}

// Takes the texts from the view's model, in the order the list has at the moment. Column 0 is the
// name and column 1 the identifier.
QStringList column(BrowseRecipients* browse, int c) {
  QStringList texts;
  const QAbstractItemModel* m = browse->list()->view()->model();
  for (int i = 0; i < m->rowCount(); ++i)
    texts << m->index(i, c).data().toString();
  return texts;
}
} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// one of the same name. Every test builds its own Desk first, so that the payer and the counts
// start afresh.
class RecipientWindowsTest : public QObject {
  Q_OBJECT

private slots:
  void needsACurrentPayerOnFile_data() {
    QTest::addColumn<int>("payer");
    QTest::newRow("no current payer") << 0;
    QTest::newRow("a current payer that was never stored") << 999;
  }
  void needsACurrentPayerOnFile() {
    QFETCH(int, payer);
    Desk desk;
    // This has to follow the Desk, whose constructor sets the current payer to the one it stored.
    G.CurrentPayer = payer;
    QPointer<BrowseRecipients> browse = openBrowse();
    QVERIFY(!browse->isReady());
    QCOMPARE(desk.msgs.shown().size(), 1);
    QCOMPARE(desk.msgs.lastCaption(), QStringLiteral("Payer Required"));
    QCOMPARE(desk.msgs.last().icon, MessageIcon::Exclamation);
    // The test never calls close(). The pointer becomes null only because the browse closes itself
    // after the message, and the wait gives the event loop time to delete it.
    QVERIFY(QTest::qWaitFor([&] { return browse.isNull(); }));
  }

  // Names and identifiers sort in opposite ways: Alpha Ltd has B2 and Zeta Corp has A1, so a list
  // that ignored the chosen tab would be noticed. The other payer's Beta Other would stand second
  // by name and, with A0, first by identifier if it slipped in.
  void listsThePayersRecipientsInBothOrders() {
    Desk desk;
    const std::int32_t other = desk.addPayer(QStringLiteral("Other payer"), "02", "02");
    desk.addRecipient(desk.payer, QStringLiteral("Zeta Corp"), QStringLiteral("A1"), 10000);
    desk.addRecipient(other, QStringLiteral("Beta Other"), QStringLiteral("A0"));
    desk.addRecipient(desk.payer, QStringLiteral("Alpha Ltd"), QStringLiteral("B2"));
    QPointer<BrowseRecipients> browse = openBrowse();
    QVERIFY(browse->isReady());
    QCOMPARE(browse->windowTitle(), QStringLiteral("Browse the Recipient File"));
    QVERIFY(!child<QPushButton>(browse, "SELECT")->isVisible());
    QCOMPARE(column(browse, 0), (QStringList{"Alpha Ltd", "Zeta Corp"}));
    QCOMPARE(column(browse, 1), (QStringList{"B2", "A1"}));
    QCOMPARE(child<QLabel>(browse, "IDENT_1")->text(), QStringLiteral("Alpha Ltd"));
    // The line is made of city, province and postal code with two spaces between them. Only the
    // default province is filled in here, so the separators remain on both sides of it.
    QCOMPARE(child<QLabel>(browse, "IDENT_2")->text(), QStringLiteral("  BC  "));
    QCOMPARE(text(browse, "EMP_BOX16_GROSS"), QStringLiteral("0.00"));
    auto* tabs = browse->list()->findChild<QTabBar*>(QStringLiteral("ORDERS"));
    QCOMPARE(tabs->tabText(1), QStringLiteral("Identifie&r"));
    tabs->setCurrentIndex(1);
    QCOMPARE(column(browse, 0), (QStringList{"Zeta Corp", "Alpha Ltd"}));
    // The step locator on the identifier, within the payer's recipients only.
    // A letter typed in lower case finds the identifiers and names written in capitals.
    QTest::keyClicks(browse->list()->view(), QStringLiteral("b"));
    QCOMPARE(child<QLabel>(browse, "IDENT_1")->text(), QStringLiteral("Alpha Ltd"));
    // The pause keeps the two letters apart, so that the a is looked up by itself and finds A1; no
    // identifier here begins with ba.
    pauseTyping();
    QTest::keyClicks(browse->list()->view(), QStringLiteral("a"));
    QCOMPARE(child<QLabel>(browse, "IDENT_1")->text(), QStringLiteral("Zeta Corp"));
    QCOMPARE(text(browse, "EMP_BOX16_GROSS"), QStringLiteral("100.00"));
    QCOMPARE(background(browse, "EMP_BOX16_GROSS"), kDisplayOnly);

    // Choosing another payer meanwhile leaves the list on the payer it was opened for.
    G.CurrentPayer = other;
    browse->list()->reload();
    QCOMPARE(browse->payer(), desk.payer);
    // The other payer has a single recipient, so a count of 2 after the reload shows that the list
    // did not move to it.
    QCOMPARE(browse->list()->rowCount(), 2);
    browse->close();
  }

  void aNewRecipientStartsOnTheDefaults() {
    Desk desk;
    QPointer<BrowseRecipients> browse = openBrowse();
    QCOMPARE(browse->list()->rowCount(), 0);
    QCOMPARE(child<QLabel>(browse, "IDENT_1")->text(), QString());
    // With no recipient to show, the amount is blank; 0.00 is kept for a recipient whose amount is
    // zero.
    QCOMPARE(text(browse, "EMP_BOX16_GROSS"), QString());
    // The click returns while the form is open. The tests therefore work on the form themselves
    // and wait with formGone() after closing it.
    click(browse, "INSERT");
    UpdateRecipient* f = form(browse);
    QVERIFY(f && f->isVisible());
    QCOMPARE(f->windowTitle(), QStringLiteral("Adding a Recipient"));
    QVERIFY(child<QRadioButton>(f, "EMP_RCPTTYPE_RADIO1")->isChecked());
    QVERIFY(!child<QCheckBox>(f, "EMP_LANGUAGEISFRENCH")->isChecked());
    // focusWidget() asks the form for its own focus child, which is known even when the window is
    // not the active one on the desktop.
    QCOMPARE(f->focusWidget(), child(f, "EMP_LANGUAGEISFRENCH"));
    QCOMPARE(child<QComboBox>(f, "L_REPORTCODE")->currentText(), QStringLiteral("Original"));
    QCOMPARE(text(f, "L_PROV"), QStringLiteral("BC"));
    QCOMPARE(text(f, "L_COUNTRY"), QStringLiteral("Canada"));
    // A known province decides the country, so the country cannot be typed. It opens for typing
    // when the province is not recognised, as with ZZ in the test of the mismatched province.
    QVERIFY(child<QLineEdit>(f, "L_COUNTRY")->isReadOnly());
    QCOMPARE(text(f, "L_TAXCOUNTRY"), QStringLiteral("United States"));
    // An individual: the name lines are built, the second person is not asked for.
    QCOMPARE(child<QLabel>(f, "EMP_FOREIGNSIN_PROMPT")->text(), QStringLiteral("SIN"));
    QVERIFY(child(f, "EMP_SURNAME_1")->isVisible());
    QVERIFY(!child(f, "EMP_SURNAME_2")->isVisible());
    // Read in the text's own colour, not greyed out, and never typed into.
    QVERIFY(child<QLineEdit>(f, "EMP_NAME_01")->isReadOnly());
    QVERIFY(child(f, "EMP_NAME_01")->isEnabled());
    QCOMPARE(child(f, "EMP_NAME_01")->focusPolicy(), Qt::NoFocus);
    QCOMPARE(background(f, "EMP_NAME_01"), kDisplayOnly);
    QCOMPARE(child<QLabel>(f, "CURRENCY1")->text(), QStringLiteral("CAD"));
    QCOMPARE(child<QLabel>(f, "CURRENCY2")->text(), QStringLiteral("USD"));

    // Nothing typed: Cancel closes without asking, and nothing is stored.
    click(f, "CANCEL");
    QVERIFY(formGone(browse));
    QVERIFY(desk.msgs.shown().isEmpty());
    QCOMPARE(desk.counts(), std::make_pair(0, 0));
    browse->close();
  }

  void incomeLinesFollowThePayer_data() {
    QTest::addColumn<QString>("income1");
    QTest::addColumn<QString>("income2");
    QTest::addColumn<QString>("caption1");
    QTest::addColumn<QString>("caption2");
    QTest::addColumn<bool>("locked1");
    QTest::addColumn<bool>("locked2");
    QTest::newRow("second line unused") << "02"
                                        << "00"
                                        << "02 - Other - periodic payments"
                                        << "00 - No income on this line" << false << true;
    QTest::newRow("both lines used") << "09"
                                     << "11"
                                     << "09 - Dividends - other"
                                     << "11 - Estate or trust income" << false << false;
    QTest::newRow("a code the lookup file lacks") << "77"
                                                  << "00"
                                                  << "Line 1"
                                                  << "00 - No income on this line" << false << true;
  }
  void incomeLinesFollowThePayer() {
    QFETCH(QString, income1);
    QFETCH(QString, income2);
    QFETCH(bool, locked1);
    QFETCH(bool, locked2);
    // The text behind qPrintable lasts until the end of this statement. That is enough, because
    // the constructor copies both codes into the payer's record.
    Desk desk(qPrintable(income1), qPrintable(income2));
    desk.addRecipient(desk.payer, QStringLiteral("Zeta Corp"), QStringLiteral("A1"), 10000);
    QPointer<BrowseRecipients> browse = openBrowse();
    click(browse, "CHANGE");
    UpdateRecipient* f = form(browse);
    QVERIFY(f);
    QCOMPARE(f->windowTitle(), QStringLiteral("Changing a Recipient"));
    // QTEST compares with the named column of the current row, which is why the captions are not
    // fetched above.
    QTEST(child<QGroupBox>(f, "GROUP_LINE1")->title(), "caption1");
    QTEST(child<QGroupBox>(f, "GROUP_LINE2")->title(), "caption2");
    const std::pair<const char*, bool> lineFields[] = {
        {"EMP_BOX16_GROSS", locked1},      {"EMP_BOX17_WITHHELD", locked1},
        {"EMP_BOX18_EXEMPTCODE", locked1}, {"EMP_BOX26_GROSS", locked2},
        {"EMP_BOX27_WITHHELD", locked2},   {"EMP_BOX28_EXEMPTCODE", locked2}};
    for (const auto& [name, locked] : lineFields) {
      QCOMPARE(child(f, name)->isEnabled(), !locked);
      // Compared in both directions: a locked field must have the display-only colour, and an open
      // field must not.
      QCOMPARE(background(f, name) == kDisplayOnly, locked);
    }
    click(f, "CANCEL");
    QVERIFY(formGone(browse));
    browse->close();
  }

  void insertChangeAndDeleteKeepThePayerCounts() {
    Desk desk;
    QPointer<BrowseRecipients> browse = openBrowse();
    click(browse, "INSERT");
    UpdateRecipient* f = form(browse);
    typeOver(f, "EMP_SURNAME_1", QStringLiteral("Smith"));
    typeOver(f, "EMP_GIVEN_1", QStringLiteral("Anne"));
    typeOver(f, "EMP_INITIAL_1", QStringLiteral("B"));
    // The name is built while typing: surname, comma, given name, initial. The comma stays when
    // only a surname is given, so the second recipient below is listed as "Jones,".
    QCOMPARE(text(f, "EMP_NAME_01"), QStringLiteral("Smith, Anne B"));
    QCOMPARE(text(f, "EMP_NAME_02"), QString());
    typeOver(f, "EMP_CITY", QStringLiteral("Boston"));
    typeOver(f, "L_PROV", QStringLiteral("MA"));
    // The form opened on BC and Canada; typing MA is enough to switch the country, with nothing
    // typed into it.
    QCOMPARE(text(f, "L_COUNTRY"), QStringLiteral("United States"));
    typeOver(f, "EMP_PCODE", QStringLiteral("02108"));
    typeOver(f, "EMP_BOX16_GROSS", QStringLiteral("1250.5"));
    typeOver(f, "EMP_BOX17_WITHHELD", QStringLiteral("312.63"));
    // One step down moves the report code from Original to Amended, which is stored as "1".
    QTest::keyClick(child(f, "L_REPORTCODE"), Qt::Key_Down);
    click(f, "OK");
    QVERIFY(formGone(browse));
    Recipient r = desk.onlyRecipient();
    QCOMPARE(r.PAYERAUTOINC, desk.payer);
    QCOMPARE(r.NAME_01, QStringLiteral("Smith, Anne B"));
    QCOMPARE(r.SURNAME_1, QStringLiteral("Smith"));
    QCOMPARE(r.PROV, QStringLiteral("MA"));
    QCOMPARE(r.COUNTRY_CODE, QStringLiteral("USA"));
    QCOMPARE(r.TAXCOUNTRYCODE, QStringLiteral("USA"));
    QCOMPARE(r.REPORTCODE, QStringLiteral("1"));
    // The typed 1250.5 is stored as 125050 cents and comes back in the panel as 1,250.50.
    QCOMPARE(r.BOX16_GROSS, Money::money(125050));
    QCOMPARE(r.PRINT_NR, 1);
    QCOMPARE(desk.counts(), std::make_pair(1, 1));
    QCOMPARE(column(browse, 0), QStringList{"Smith, Anne B"});
    QCOMPARE(child<QLabel>(browse, "IDENT_1")->text(), QStringLiteral("Smith, Anne B"));
    QCOMPARE(child<QLabel>(browse, "IDENT_2")->text(), QStringLiteral("Boston  MA  02108"));
    QCOMPARE(text(browse, "EMP_BOX16_GROSS"), QStringLiteral("1,250.50"));

    // The amounts become zero: the recipient stays on file without a slip.
    click(browse, "CHANGE");
    f = form(browse);
    QCOMPARE(child<QComboBox>(f, "L_REPORTCODE")->currentText(), QStringLiteral("Amended"));
    typeOver(f, "EMP_BOX16_GROSS", QStringLiteral("0"));
    // A withheld amount of -5 brings no slip, just as zero does not. PRINT_NR goes from 1 to 0 and
    // the slip count with it, while the number on file stays 1.
    typeOver(f, "EMP_BOX17_WITHHELD", QStringLiteral("-5"));
    click(f, "OK");
    QVERIFY(formGone(browse));
    QCOMPARE(desk.onlyRecipient().PRINT_NR, 0);
    QCOMPARE(desk.counts(), std::make_pair(1, 0));

    // A second recipient: the history puts back what the last one saved had.
    click(browse, "INSERT");
    f = form(browse);
    auto* city = child<QLineEdit>(f, "EMP_CITY");
    QTest::keyClick(city, Qt::Key_Apostrophe, Qt::ControlModifier);
    QCOMPARE(city->text(), QStringLiteral("Boston"));
    typeOver(f, "EMP_SURNAME_1", QStringLiteral("Jones"));
    click(f, "OK");
    QVERIFY(formGone(browse));
    // Jones has no amounts, so only the number on file rises, from 1 to 2.
    QCOMPARE(desk.counts(), std::make_pair(2, 0));
    QCOMPARE(column(browse, 0), (QStringList{"Jones,", "Smith, Anne B"}));

    // Delete asks first; No keeps the recipient.
    QCOMPARE(child<QLabel>(browse, "IDENT_1")->text(), QStringLiteral("Jones,"));
    // The answer has to be lined up before the click, because the question is asked and answered
    // while the click is being handled.
    desk.msgs.answer(MessageButton::No);
    click(browse, "DELETE");
    QCOMPARE(desk.msgs.lastCaption(), QStringLiteral("Confirm Delete"));
    QCOMPARE(browse->list()->rowCount(), 2);
    desk.msgs.answer(MessageButton::Yes);
    click(browse, "DELETE");
    QCOMPARE(browse->list()->rowCount(), 1);
    // The deleted recipient had no slip, so the number on file falls from 2 to 1 and the slip
    // count stays at 0.
    QCOMPARE(desk.counts(), std::make_pair(1, 0));
    QCOMPARE(child<QLabel>(browse, "IDENT_1")->text(), QStringLiteral("Smith, Anne B"));
    browse->close();
  }

  // Follows one recipient from type 2, where two persons' names build the two name lines, to type
  // 3, where the lines are typed and the persons' fields are dropped.
  void aJointAccountChangedToACorporation() {
    Desk desk;
    QPointer<BrowseRecipients> browse = openBrowse();
    click(browse, "INSERT");
    UpdateRecipient* f = form(browse);
    click(f, "EMP_RCPTTYPE_RADIO2");
    QVERIFY(child(f, "EMP_SURNAME_2")->isVisible());
    typeOver(f, "EMP_SURNAME_1", QStringLiteral("Smith"));
    typeOver(f, "EMP_GIVEN_1", QStringLiteral("Anne"));
    typeOver(f, "EMP_SURNAME_2", QStringLiteral("Jones"));
    typeOver(f, "EMP_GIVEN_2", QStringLiteral("Carl"));
    typeOver(f, "EMP_INITIAL_2", QStringLiteral("D"));
    // Without an initial the built name ends at the given name, with no space left behind.
    QCOMPARE(text(f, "EMP_NAME_01"), QStringLiteral("Smith, Anne"));
    QCOMPARE(text(f, "EMP_NAME_02"), QStringLiteral("Jones, Carl D"));
    typeOver(f, "EMP_BOX16_GROSS", QStringLiteral("10"));
    click(f, "OK");
    QVERIFY(formGone(browse));
    QCOMPARE(desk.onlyRecipient().SURNAME_2, QStringLiteral("Jones"));
    QCOMPARE(desk.counts(), std::make_pair(1, 1));

    click(browse, "CHANGE");
    f = form(browse);
    QVERIFY(child<QRadioButton>(f, "EMP_RCPTTYPE_RADIO2")->isChecked());
    // The form keeps its size and its columns whatever the type.
    const QSize opened = f->size();
    // Positions are taken relative to the form, whatever containers lie between, and before the
    // type changes, so that they can be compared afterwards.
    const QPoint sinAt = child(f, "EMP_FOREIGNSIN")->mapTo(f, QPoint());
    const QPoint nameAt = child(f, "EMP_NAME_01")->mapTo(f, QPoint());
    click(f, "EMP_RCPTTYPE_RADIO3");
    QCOMPARE(child<QLabel>(f, "EMP_FOREIGNSIN_PROMPT")->text(), QStringLiteral("Business number"));
    QVERIFY(!child(f, "EMP_SURNAME_1")->isVisible());
    QVERIFY(!child(f, "EMP_SURNAME_2")->isVisible());
    // Hiding the person's fields only asks for a new layout. Without these two steps the sizes and
    // positions compared below could still be the old ones, and the checks would prove nothing.
    QCoreApplication::sendPostedEvents(); // the layout as it would be redone
    f->layout()->activate();
    QCOMPARE(f->size(), opened);
    QCOMPARE(child(f, "EMP_FOREIGNSIN")->mapTo(f, QPoint()), sinAt);
    QCOMPARE(child(f, "EMP_NAME_01")->mapTo(f, QPoint()), nameAt);
    // The name lines can be typed now, and keep the text last built.
    QVERIFY(!child<QLineEdit>(f, "EMP_NAME_01")->isReadOnly());
    QVERIFY(child(f, "EMP_NAME_01")->isEnabled());
    QCOMPARE(background(f, "EMP_NAME_01"), QPalette().color(QPalette::Base));
    QCOMPARE(text(f, "EMP_NAME_02"), QStringLiteral("Jones, Carl D"));
    typeOver(f, "EMP_NAME_02", QStringLiteral("Smith & Jones Inc."));
    click(f, "OK");
    QVERIFY(formGone(browse));
    const Recipient r = desk.onlyRecipient();
    QCOMPARE(r.RCPTTYPE, QStringLiteral("3"));
    QCOMPARE(r.NAME_01, QStringLiteral("Smith, Anne"));
    QCOMPARE(r.NAME_02, QStringLiteral("Smith & Jones Inc."));
    // The persons' fields are hidden for type 3 and stored empty. What was built from them
    // survives only as text in NAME_01.
    for (const QString& person :
         {r.SURNAME_1, r.GIVEN_1, r.INITIAL_1, r.SURNAME_2, r.GIVEN_2, r.INITIAL_2})
      QCOMPARE(person, QString());
    // The recipient had a slip before the change and has one after it, so saving again must not
    // count it twice.
    QCOMPARE(desk.counts(), std::make_pair(1, 1));
    browse->close();
  }

  void anUnknownExemptionCodeIsMarkedAndSaved() {
    Desk desk;
    QPointer<BrowseRecipients> browse = openBrowse();
    click(browse, "INSERT");
    UpdateRecipient* f = form(browse);
    typeOver(f, "EMP_BOX18_EXEMPTCODE", QStringLiteral("x"));
    // The code is turned into a capital as it is typed, so x is looked up as X.
    QCOMPARE(text(f, "EMP_BOX18_EXEMPTCODE"), QStringLiteral("X"));
    QCOMPARE(child<QLabel>(f, "BOX18_DESC")->text(), QStringLiteral("Error"));
    QCOMPARE(background(f, "EMP_BOX18_EXEMPTCODE"), kWarning);
    typeOver(f, "EMP_BOX17_WITHHELD", QStringLiteral("1"));
    typeOver(f, "EMP_BOX18_EXEMPTCODE", QStringLiteral("G"));
    QCOMPARE(child<QLabel>(f, "BOX18_DESC")->text(), QStringLiteral("Artistic royalty"));
    QCOMPARE(background(f, "EMP_BOX18_EXEMPTCODE"), QPalette().color(QPalette::Base));
    typeOver(f, "EMP_BOX17_WITHHELD", QStringLiteral("2"));
    typeOver(f, "EMP_BOX18_EXEMPTCODE", QStringLiteral("X"));
    // The focus is still in the code field, so OK follows the unknown code directly, with no other
    // field entered in between.
    QCOMPARE(f->focusWidget(), child(f, "EMP_BOX18_EXEMPTCODE"));
    click(f, "OK");
    QVERIFY(formGone(browse));
    QVERIFY(desk.msgs.shown().isEmpty());
    QCOMPARE(desk.onlyRecipient().BOX18_EXEMPTCODE, QStringLiteral("X"));
    // No gross was typed: the withheld 2.00 alone is enough for a slip, and the unknown code does
    // not stop the count.
    QCOMPARE(desk.counts(), std::make_pair(1, 1));
    // Opened again, the code is marked at once.
    click(browse, "CHANGE");
    f = form(browse);
    QCOMPARE(child<QLabel>(f, "BOX18_DESC")->text(), QStringLiteral("Error"));
    QCOMPARE(background(f, "EMP_BOX18_EXEMPTCODE"), kWarning);
    click(f, "CANCEL");
    QVERIFY(formGone(browse));
    browse->close();
  }

  void aProvinceOutsideCanadaInCanadaIsRefused() {
    Desk desk;
    QPointer<BrowseRecipients> browse = openBrowse();
    click(browse, "INSERT");
    UpdateRecipient* f = form(browse);
    typeOver(f, "EMP_BOX16_GROSS", QStringLiteral("10"));
    typeOver(f, "L_PROV", QStringLiteral("ZZ"));
    // ZZ matches no province, so the country keeps the Canada it had and only becomes open for
    // typing. That leaves the pair which OK refuses.
    QCOMPARE(text(f, "L_COUNTRY"), QStringLiteral("Canada"));
    QVERIFY(!child<QLineEdit>(f, "L_COUNTRY")->isReadOnly());
    click(f, "OK");
    QCOMPARE(desk.msgs.shown().size(), 1);
    QCOMPARE(desk.msgs.lastCaption(), QStringLiteral("ERROR requiring correction"));
    QCOMPARE(desk.msgs.lastText(), QStringLiteral("Mismatched province and country"));
    QCOMPARE(desk.msgs.last().icon, MessageIcon::Stop);
    QCOMPARE(f->focusWidget(), child(f, "L_PROV"));
    QCOMPARE(background(f, "L_PROV"), kRefused);
    QCOMPARE(background(f, "L_COUNTRY"), kRefused);
    // The same form is still open, with nothing stored and nothing counted, so the entry can be
    // corrected in place.
    QCOMPARE(form(browse), f);
    QCOMPARE(browse->list()->rowCount(), 0);
    QCOMPARE(desk.counts(), std::make_pair(0, 0));
    // Another country, and the recipient is stored.
    typeOver(f, "L_COUNTRY", QStringLiteral("Germ"));
    click(f, "OK");
    QVERIFY(formGone(browse));
    QCOMPARE(desk.onlyRecipient().COUNTRY_CODE, QStringLiteral("DEU"));
    QCOMPARE(desk.counts(), std::make_pair(1, 1));
    browse->close();
  }

  void aChangeFromAnotherStationIsNotOverwritten() {
    Desk desk;
    const std::int64_t zeta =
        desk.addRecipient(desk.payer, QStringLiteral("Zeta Corp"), QStringLiteral("A1"), 10000);
    QPointer<BrowseRecipients> browse = openBrowse();
    click(browse, "CHANGE");
    UpdateRecipient* f = form(browse);
    // Meanwhile another station moves the recipient and takes its amounts away.
    Workspace other{currentDirectories()};
    // A second workspace with tables of its own stands for the other station. Its record buffers
    // are separate, so the open form keeps the values it read at first, among them the gross of
    // 100.00.
    Table<Recipient> theirs(other, tables::Recipient);
    Table<Payer> theirPayers(other, tables::Payer);
    Table<Lookup> theirCodes(other, tables::Lookup);
    QVERIFY(theirs.open() && theirPayers.open() && theirCodes.open());
    QCOMPARE(theirs.fetchRowid(zeta), Status::Ok);
    theirs.rec.CITY = QStringLiteral("Toronto");
    theirs.rec.BOX16_GROSS = Money::money(0);
    prepareRecipientForSave(theirCodes, theirs.rec);
    QCOMPARE(storeRecipient(other, theirs, theirPayers, RecipientEdit::Changed), Status::Ok);
    QCOMPARE(desk.counts(), std::make_pair(1, 0));

    typeOver(f, "EMP_CITY", QStringLiteral("Boston"));
    click(f, "OK");
    // OK finds that the stored record is no longer the one the form read. It writes nothing, says
    // so once, and fills the form with the stored values instead of closing.
    QCOMPARE(desk.msgs.shown().size(), 1);
    QCOMPARE(desk.msgs.lastCaption(), QStringLiteral("Record Was Not Updated"));
    QVERIFY(desk.msgs.lastText().contains(QStringLiteral("Those changes will now be displayed")));
    QCOMPARE(form(browse), f);
    QCOMPARE(text(f, "EMP_CITY"), QStringLiteral("Toronto"));
    QCOMPARE(text(f, "EMP_BOX16_GROSS"), QStringLiteral("0.00"));
    QCOMPARE(desk.stored(zeta).CITY, QStringLiteral("Toronto"));
    QCOMPARE(desk.counts(), std::make_pair(1, 0));
    // What was typed is a Ctrl+' away; saving it now counts from the stored values.
    auto* city = child<QLineEdit>(f, "EMP_CITY");
    QTest::keyClick(city, Qt::Key_Apostrophe, Qt::ControlModifier);
    QCOMPARE(city->text(), QStringLiteral("Boston"));
    typeOver(f, "EMP_BOX17_WITHHELD", QStringLiteral("3"));
    click(f, "OK");
    QVERIFY(formGone(browse));
    QCOMPARE(desk.stored(zeta).CITY, QStringLiteral("Boston"));
    QCOMPARE(desk.stored(zeta).PRINT_NR, 1);
    // The slip count depends on the values the form starts from. The stored record had no slip and
    // the withheld 3.00 gives it one, so the count goes from 0 to 1. Had the form still started
    // from its first reading, which had a slip, it would have seen no difference and left the
    // count at 0.
    QCOMPARE(desk.counts(), std::make_pair(1, 1));
    browse->close();
  }

  void cancelAsksOnlyWhenSomethingChanged() {
    Desk desk;
    const std::int64_t zeta =
        desk.addRecipient(desk.payer, QStringLiteral("Zeta Corp"), QStringLiteral("A1"));
    QPointer<BrowseRecipients> browse = openBrowse();
    click(browse, "CHANGE");
    UpdateRecipient* f = form(browse);
    typeOver(f, "EMP_ADDR_01", QStringLiteral("1 Main St"));
    desk.msgs.answer(MessageButton::No);
    // Escape asks the same question as Cancel, and the answer No leaves the form open.
    QTest::keyClick(f, Qt::Key_Escape);
    QCOMPARE(desk.msgs.shown().size(), 1);
    QCOMPARE(desk.msgs.lastCaption(), QStringLiteral("Changes will be lost!"));
    QCOMPARE(form(browse), f);
    // A type picked is a change too.
    typeOver(f, "EMP_ADDR_01", QString());
    click(f, "EMP_RCPTTYPE_RADIO4");
    desk.msgs.answer(MessageButton::Yes);
    click(f, "CANCEL");
    QCOMPARE(desk.msgs.shown().size(), 2);
    QVERIFY(formGone(browse));
    QCOMPARE(desk.stored(zeta).RCPTTYPE, QStringLiteral("3"));
    QCOMPARE(desk.stored(zeta).ADDR_01, QString());
    // The panel shows the recipient as stored, not as the form left it.
    QCOMPARE(child<QLabel>(browse, "IDENT_1")->text(), QStringLiteral("Zeta Corp"));
    browse->close();
  }

  void aViewedRecipientCannotBeChanged() {
    Desk desk;
    const std::int64_t zeta =
        desk.addRecipient(desk.payer, QStringLiteral("Zeta Corp"), QStringLiteral("A1"), 500);
    // The form shows the record that is in the recipients buffer, so the fetch has to come before
    // the form is built.
    QCOMPARE(desk.recipients.fetchRowid(zeta), Status::Ok);
    // Built directly on the desk's workspace and tables, without a browse. It is declared after
    // the desk and so destroyed before the tables it uses.
    UpdateRecipient f(Request::View, desk.ws, desk.recipients, desk.payers, desk.loo, desk.payer);
    f.show();
    QCOMPARE(f.windowTitle(), QStringLiteral("View Record"));
    QCOMPARE(text(&f, "EMP_NAME_01"), QStringLiteral("Zeta Corp"));
    QVERIFY(child<QLineEdit>(&f, "EMP_NAME_01")->isReadOnly());
    QVERIFY(child<QLineEdit>(&f, "EMP_BOX16_GROSS")->isReadOnly());
    QVERIFY(child<QLineEdit>(&f, "L_PROV")->isReadOnly());
    // Radio buttons and combo boxes have no read-only state in Qt, so they are disabled, while the
    // line edits stay enabled and merely refuse typing.
    QVERIFY(!child(&f, "EMP_RCPTTYPE_RADIO1")->isEnabled());
    QVERIFY(!child(&f, "L_REPORTCODE")->isEnabled());
    click(&f, "OK");
    QCOMPARE(f.response(), Response::Completed);
    QVERIFY(desk.msgs.shown().isEmpty());
    QCOMPARE(desk.counts(), std::make_pair(1, 1));
  }

  void nr4RecountsThePayer() {
    Desk desk;
    desk.addRecipient(desk.payer, QStringLiteral("Zeta Corp"), QStringLiteral("A1"), 10000);
    desk.addRecipient(desk.payer, QStringLiteral("Alpha Ltd"), QStringLiteral("B2"));
    // Counts gone wrong, as after a program stopped in the middle of a save.
    desk.payers.clear();
    desk.payers.rec.AUTOINC = desk.payer;
    QCOMPARE(desk.payers.fetch(Payer::KeyAutoInc), Status::Ok);
    desk.payers.rec.NUMBERONFILE = 7;
    QCOMPARE(desk.payers.update(), Status::Ok);
    QPointer<BrowseRecipients> browse = openBrowse();
    click(browse, "NR4");
    auto* totals = browse->findChild<ShowTotals*>();
    QVERIFY(totals && totals->isVisible());
    // The recount may still be running when its window appears, so the counts are read only after
    // it reports that it is done.
    QVERIFY(QTest::qWaitFor([&] { return totals->isDone(); }));
    // The wrong 7 is replaced by the 2 recipients found. Only Zeta Corp has an amount, which gives
    // the one slip.
    QCOMPARE(desk.counts(), std::make_pair(2, 1));
    click(totals, "CLOSE");
    QVERIFY(QTest::qWaitFor([&] { return !browse->findChild<ShowTotals*>(); }));
    QCOMPARE(browse->list()->rowCount(), 2);
    QCOMPARE(child<QLabel>(browse, "IDENT_1")->text(), QStringLiteral("Alpha Ltd"));
    browse->close();
  }

  void frenchTexts() {
    Desk desk;
    // The language is set in three places: the global, the lookup file's name and the error
    // manager. All three come before the browse is opened, so that the windows are built with
    // French texts.
    G.Language = 1;
    G.LookupFile = QStringLiteral("French.TPS");
    ErrorManager::instance().setLanguage(1);
    QPointer<BrowseRecipients> browse = openBrowse();
    QCOMPARE(browse->windowTitle(), QStringLiteral("Parcourez les Bénéficiaires"));
    QCOMPARE(child<QPushButton>(browse, "DELETE")->text(), QStringLiteral("Suppri&mer"));
    QCOMPARE(child<QGroupBox>(browse, "GROUP_FACTS")->title(), QStringLiteral("Les données"));
    QCOMPARE(browse->list()->view()->model()->headerData(1, Qt::Horizontal).toString(),
             QStringLiteral("Code de tri"));
    click(browse, "INSERT");
    UpdateRecipient* f = form(browse);
    QCOMPARE(f->windowTitle(), QStringLiteral("Ajouter un bénéficiaire"));
    QCOMPARE(child<QLabel>(f, "EMP_FOREIGNSIN_PROMPT")->text(), QStringLiteral("NAS"));
    QCOMPARE(child<QRadioButton>(f, "EMP_RCPTTYPE_RADIO1")->text(), QStringLiteral("Particulier"));
    QCOMPARE(child<QComboBox>(f, "L_REPORTCODE")->itemText(1), QStringLiteral("Modifié"));
    QCOMPARE(child<QPushButton>(f, "CANCEL")->text(), QStringLiteral("&Annuler"));
    QCOMPARE(text(f, "L_TAXCOUNTRY"), QStringLiteral("États-Unis"));
    click(f, "EMP_RCPTTYPE_RADIO5");
    QCOMPARE(child<QLabel>(f, "EMP_FOREIGNSIN_PROMPT")->text(),
             QStringLiteral("Numéro d'entreprise"));
    // The type picked just before is the only change in the form, and it is enough to bring up the
    // question, now in French.
    desk.msgs.answer(MessageButton::Yes);
    click(f, "CANCEL");
    QCOMPARE(desk.msgs.lastCaption(), QStringLiteral("Modifications seront perdues!"));
    QVERIFY(formGone(browse));
    browse->close();
  }
};

// The class has Q_OBJECT in a .cpp file, so the moc file has to be included here, after the class
// it describes.
NR4_TEST(RecipientWindowsTest)
#include "RecipientWindowsTest.moc"
