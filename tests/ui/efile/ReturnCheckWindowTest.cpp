// The list of a return's problems: each under its own record, the record's form opened on the
// field to mend, the list following the mending, and the window's answer to the filing.
#include "ui/efile/ReturnCheckWindow.h"
#include "ScriptedMessages.h"
#include "TestDirs.h"
#include "TestMain.h"
#include "UiHelpers.h"
#include "WholeTexts.h"
#include "core/base/Globals.h"
#include "core/efile/ReturnFixture.h"
#include "core/shell/DataDirectory.h"
#include "core/shell/StartUp.h"
#include "ui/maintenance/UpdatePayer.h"
#include "ui/maintenance/UpdateRecipient.h"
#include "ui/maintenance/UpdateTransmitter.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <memory>

using namespace nr4;
using namespace nr4test;

namespace {
constexpr std::int32_t kUser = 1;

// The transmitter without a name; payers 1 and 2 with two recipients each; the first
// recipient (of payer 1) without a surname; payer 2 with an NR account number that is not
// three letters and six digits. Everything tagged for filing.
bool buildProblems(QString* error) {
  // Each step runs only while ok holds, in the && chains and in both loop conditions, so the first
  // failure stops the building and data.error() is read straight after it.
  nr4test::ReturnData data;
  nr4::Transmitter t = nr4test::sampleTransmitter();
  t.NAME01.clear();
  bool ok = data.ok() && data.putTransmitter(t) && data.putOperator(nr4test::sampleOperator(kUser));
  for (int n = 1; ok && n <= 2; ++n) {
    nr4::Payer p = nr4test::samplePayer(n);
    // Two letters and five digits, seven characters in place of nine. This same text is looked for
    // later in the payer form, to show that the form holds payer 2.
    if (n == 2) p.NR_ACCTNUMBER = QStringLiteral("NR12345");
    ok = data.addPayer(p) && data.tag(kUser, p);
    for (int i = 1; ok && i <= 2; ++i) {
      // Numbers the recipients through both payers: payer 1 gets 1 and 2, payer 2 gets 2 * (2 - 1)
      // + 1 = 3 and then 4. The recipient without a surname is therefore number 1, which the tests
      // below rely on when they mend it or name it.
      nr4::Recipient r = nr4test::sampleRecipient(2 * (n - 1) + i);
      if (n == 1 && i == 1) r.SURNAME_1.clear();
      ok = data.addRecipient(p.AUTOINC, r);
    }
  }
  // The text is written on failure alone, and through the pointer without a test for null, so the
  // caller must pass a string.
  if (!ok) *error = data.error();
  return ok;
}

// Changes stored record `autoInc` of `def` through `change`.
template <class R>
void mend(const TableDef& def, int key, std::int32_t autoInc, void (*change)(R&)) {
  // Works through a workspace and table of its own, both closed on return, so an open check window
  // can read the changed record afterwards. The Qt checks in here return from this helper and not
  // from the calling test, which runs on although it is already marked as failed.
  Workspace ws{currentDirectories()};
  Table<R> table(ws, def);
  QVERIFY(table.open());
  table.clear();
  // The number goes in after the clear and before the fetch: it is the value looked up through
  // `key`. The fetch then brings in the whole stored record, so the update writes back the other
  // fields as they were.
  table.rec.AUTOINC = autoInc;
  QCOMPARE(table.fetch(key), Status::Ok);
  change(table.rec);
  QCOMPARE(table.update(), Status::Ok);
}

// Gives the first problem of that field, or null when there is none. The pointer leads into `r`
// itself, so it holds only until that result is assigned anew or destroyed.
const ReturnProblem* problemOf(const ReturnCheckResult& r, const QString& field) {
  for (const ReturnProblem& p : r.problems)
    if (p.field == field) return &p;
  return nullptr;
}

// The item of the list that shows `problem` (its label and reason).
QTreeWidgetItem* itemOf(QTreeWidget* tree, const ReturnProblem& problem) {
  // Items with children are the headings of payers and recipients and are passed over. Label and
  // reason must both match, as two records can have a problem under the same label; if both were
  // equal too, the first in the list would be taken.
  for (QTreeWidgetItemIterator it(tree); *it; ++it)
    if ((*it)->childCount() == 0 && (*it)->text(0) == problem.label &&
        (*it)->text(1) == problem.reason)
      return *it;
  return nullptr;
}

// The names come in the order of the list, so comparing them with a QStringList checks the order
// and the number of the headings as well as their texts.
QStringList topNames(QTreeWidget* tree) {
  QStringList names;
  for (int i = 0; i < tree->topLevelItemCount(); ++i)
    names << tree->topLevelItem(i)->text(0);
  return names;
}

} // namespace

// Qt Test runs init and cleanup around each test function and each data row, so every row starts
// from a fresh directory with the same three problems and a window that shows them. Tests needing
// another result replace window_, and some the data too. Most then act on the window as a user
// would, through keys, clicks and buttons, and read the answer from its tree, its labels and the
// form announced by its opened signal.
class ReturnCheckWindowTest : public QObject {
  Q_OBJECT

  std::unique_ptr<nr4test::TestDirs> dirs_;
  std::unique_ptr<nr4test::ScriptedMessages> msgs_;
  // The result that item() searches. A test that uses item() needs it to agree with what window_
  // shows; tests that show a handmade result leave it alone and read the tree directly.
  ReturnCheckResult checked_;
  std::unique_ptr<ReturnCheckWindow> window_;

  // Looked up anew at each call, so it follows window_ when a test puts another window there. A
  // tree pointer kept from before would be left dangling.
  QTreeWidget* tree() const { return window_->findChild<QTreeWidget*>("PROBLEMS"); }
  // Goes from the field name to the problem in checked_, then to the line with that label and
  // reason. Null means that the check did not find the problem or that the list no longer shows
  // it, so tests verify the item before using it.
  QTreeWidgetItem* item(const char* field) const {
    const ReturnProblem* p = problemOf(checked_, QString::fromLatin1(field));
    return p ? itemOf(tree(), *p) : nullptr;
  }

private slots:
  // The order matters: the test directories must stand before the data is built in them, and the
  // data before checkReturn reads it. When a check fails in here, Qt Test does not run the test
  // function. The wait at the end gives the tests a window really on screen, which the clicks and
  // the visibility checks need.
  void init() {
    dirs_ = std::make_unique<nr4test::TestDirs>();
    msgs_ = std::make_unique<nr4test::ScriptedMessages>();
    G.User = kUser;
    QString error;
    QVERIFY2(buildProblems(&error), qPrintable(error));
    checked_ = checkReturn(currentDirectories(), kUser);
    QCOMPARE(checked_.outcome, ReturnCheckResult::Outcome::Checked);
    window_ = std::make_unique<ReturnCheckWindow>(checked_);
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
  }
  // Takes things down in the reverse order of init, so that the window goes while its message
  // service and data directory still stand. The language is set back here because a test that
  // fails half-way never reaches its own last lines. Two tests also call this by hand; a second
  // call finds empty pointers and does no harm.
  void cleanup() {
    window_.reset();
    msgs_.reset();
    dirs_.reset();
    setInterfaceLanguage(0);
  }

  void listsEachProblemUnderItsRecord() {
    // One problem each from the transmitter, recipient 1 and payer 2. They fall under three
    // different top lines, since recipient 1 is listed beneath payer 1.
    QCOMPARE(window_->problemCount(), 3);
    QCOMPARE(topNames(tree()),
             QStringList({QStringLiteral("Transmitter"), QStringLiteral("Payer 000001"),
                          QStringLiteral("Payer 000002")}));
    QTreeWidgetItem* name = item("NAME01");
    QVERIFY(name);
    QCOMPARE(name->parent()->text(0), QStringLiteral("Transmitter"));
    // A payer whose only problems are its recipients' still heads them.
    QTreeWidgetItem* surname = item("SURNAME_1");
    QVERIFY(surname);
    // A recipient's problem lies three levels deep: payer, recipient, problem. A payer's own
    // problem lies two deep, directly under the payer, as the account number shows below.
    QCOMPARE(surname->parent()->text(0), problemOf(checked_, "SURNAME_1")->name);
    QCOMPARE(surname->parent()->parent()->text(0), QStringLiteral("Payer 000001"));
    // Payer 1 has two recipients, but the second has no problem and so gets no line.
    QCOMPARE(tree()->topLevelItem(1)->childCount(), 1);
    QTreeWidgetItem* account = item("NR_ACCTNUMBER");
    QVERIFY(account);
    QCOMPARE(account->parent()->text(0), QStringLiteral("Payer 000002"));
    QVERIFY(!account->text(0).isEmpty());
    QVERIFY(window_->findChild<QLabel*>("SUMMARY")->text().contains(u'3'));
    QCOMPARE(window_->property("helpTopic").toString(), QStringLiteral("ReturnCheck.htm"));
  }

  void opensTheRecordOnTheField_data() {
    // An empty `field` selects the record's own line instead of a problem, and an empty `focus`
    // leaves the focus unchecked, since a record line points at no field.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("shown"); // an entry of the form: the right record is in it
    QTest::addColumn<QString>("value");
    QTest::newRow("transmitter, button") << "NAME01"
                                         << "button"
                                         << "UpdateTransmitter"
                                         << "TRA_NAME01"
                                         << "TRA_CITY"
                                         << "Ottawa";
    QTest::newRow("payer, Enter, field on another tab") << "NR_ACCTNUMBER"
                                                        << "enter"
                                                        << "UpdatePayer"
                                                        << "PYR_NR_ACCTNUMBER"
                                                        << "PYR_NR_ACCTNUMBER"
                                                        << "NR12345";
    QTest::newRow("recipient, double-click") << "SURNAME_1"
                                             << "double-click"
                                             << "UpdateRecipient"
                                             << "EMP_SURNAME_1"
                                             << "EMP_USER_ID"
                                             << "R00001";
    QTest::newRow("recipient's record line, Enter") << ""
                                                    << "enter"
                                                    << "UpdateRecipient"
                                                    << ""
                                                    << "EMP_USER_ID"
                                                    << "R00001";
  }
  void opensTheRecordOnTheField() {
    QFETCH(QString, field);
    QFETCH(QString, how);
    QFETCH(QString, form);
    QFETCH(QString, focus);
    QFETCH(QString, shown);
    QFETCH(QString, value);
    // The recipient's line is reached through its surname problem, as item() finds problems and
    // not headings. The bytes from qPrintable last until the end of this statement, which is
    // enough because item() makes its own string of them.
    QTreeWidgetItem* target = item(field.isEmpty() ? "SURNAME_1" : qPrintable(field));
    QVERIFY(target);
    if (field.isEmpty()) target = target->parent();
    tree()->setCurrentItem(target);
    // A QPointer turns null when the form is destroyed, so it cannot dangle. The signal is
    // connected before the form is asked for, and `opened` is checked without a wait: the signal
    // has to come within the key press or click itself.
    QPointer<QDialog> opened;
    connect(window_.get(), &ReturnCheckWindow::opened, this,
            [&opened](QWidget* w) { opened = qobject_cast<QDialog*>(w); });
    if (how == "button") {
      press(window_.get(), "OPEN");
    } else if (how == "enter") {
      tree()->setFocus();
      QTest::keyClick(tree(), Qt::Key_Return);
    } else {
      // visualItemRect answers in the coordinates of the viewport, so the clicks go to the
      // viewport and not to the tree, whose origin is shifted by its frame and header.
      const QPoint at = tree()->visualItemRect(target).center();
      // A double-click comes after the click of its first press.
      QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {}, at);
      QTest::mouseDClick(tree()->viewport(), Qt::LeftButton, {}, at);
    }
    QVERIFY(opened);
    QCOMPARE(opened->objectName(), form);
    QVERIFY(opened->isVisible());
    QVERIFY(!window_->isEnabled()); // the form blocks the list while it is open
    QCOMPARE(opened->findChild<QLineEdit*>(shown)->text(), value);
    if (!focus.isEmpty()) {
      QVERIFY(opened->focusWidget());
      QCOMPARE(opened->focusWidget()->objectName(), focus);
      QVERIFY(opened->focusWidget()->isVisible()); // its tab page is the one shown
    }
    QVERIFY(window_->result() != QDialog::Accepted); // Enter pressed no button of the list
    QVERIFY(window_->isVisible());
    press(opened, "CANCEL");
    // The list may come back only after the form's closing has passed through the event loop, so
    // this is waited for and not read at once.
    QTRY_VERIFY(window_->isEnabled());
  }

  // A record whose name line is blank (one of its problems) is still told apart in the list.
  void namesARecordWithoutANameLine_data() {
    // The enum travels through the data table as an int, which needs no registered type, and is
    // cast back in the test.
    QTest::addColumn<int>("record");
    QTest::addColumn<int>("payer");
    QTest::addColumn<bool>("storedNameBlank");
    QTest::addColumn<QString>("shown");
    const int pyr = int(ReturnProblem::Record::Payer);
    const int emp = int(ReturnProblem::Record::Recipient);
    QTest::newRow("payer of a recipient") << emp << 1 << false << "Payer 000001";
    QTest::newRow("payer by its identifier and number") << pyr << 1 << true << "P000001 #1";
    // The fixture holds payers 1 and 2, so number 9 finds no record and the bare number is all the
    // list can show.
    QTest::newRow("payer gone") << pyr << 9 << false << "Payer number 9";
  }
  void namesARecordWithoutANameLine() {
    QFETCH(int, record);
    QFETCH(int, payer);
    QFETCH(bool, storedNameBlank);
    QFETCH(QString, shown);
    // The stored name is blanked before the new window is made below. With no name in the problem
    // and none on file, the line falls back on the identifier and number, "P000001 #1".
    if (storedNameBlank)
      mend<nr4::Payer>(tables::Payer, nr4::Payer::KeyAutoInc, payer,
                       [](nr4::Payer& p) { p.SLIPNAME_01.clear(); });
    ReturnCheckResult one;
    one.outcome = ReturnCheckResult::Outcome::Checked;
    const auto kind = static_cast<ReturnProblem::Record>(record);
    // The result is written by hand, with the record's name left blank (the empty braces). The
    // recipient number is 1 for a recipient's problem and 0 for a payer's, which concerns no
    // recipient.
    one.problems.push_back({kind,
                            payer,
                            kind == ReturnProblem::Record::Recipient ? 1 : 0,
                            {},
                            QStringLiteral("NAME_01"),
                            QStringLiteral("Name"),
                            QStringLiteral("Blank")});
    window_ = std::make_unique<ReturnCheckWindow>(one);
    QCOMPARE(topNames(tree()), QStringList{shown});
    if (kind == ReturnProblem::Record::Recipient)
      QCOMPARE(tree()->topLevelItem(0)->child(0)->text(0), QStringLiteral("Recipient number 1"));
  }

  // The focus goes to the control that shows the field, also where it is not named after it.
  void focusGoesToTheFieldsControl_data() {
    // Where a control is named after its field, its name is the form's prefix and the field, as in
    // PYR_ and CONTACTNAME. The other rows are exceptions that need a mapping: CURRENCYCODE02 is
    // shown by L_CURRENCY02, and YEAR by the period end date. A renamed control or a new exception
    // belongs in this table.
    QTest::addColumn<int>("record");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("control");
    const int tra = int(ReturnProblem::Record::Transmitter);
    const int pyr = int(ReturnProblem::Record::Payer);
    const int emp = int(ReturnProblem::Record::Recipient);
    QTest::newRow("transmitter country") << tra << "PDL_COUNTRY"
                                         << "L_COUNTRY";
    QTest::newRow("transmitter type, filing tab") << tra << "FEDTRANSMITTERTYPE"
                                                  << "L_TRANSMITTERTYPEFED";
    QTest::newRow("payer country") << pyr << "SLIPCOUNTRY_CODE"
                                   << "L_SLIPCOUNTRY";
    QTest::newRow("payer currency 2") << pyr << "CURRENCYCODE02"
                                      << "L_CURRENCY02";
    QTest::newRow("payer tax year") << pyr << "YEAR"
                                    << "PYR_PERIODENDDATE";
    QTest::newRow("payer contact, general tab") << pyr << "CONTACTNAME"
                                                << "PYR_CONTACTNAME";
    QTest::newRow("recipient tax country") << emp << "TAXCOUNTRYCODE"
                                           << "L_TAXCOUNTRY";
    QTest::newRow("recipient type: its button") << emp << "RCPTTYPE"
                                                << "EMP_RCPTTYPE_RADIO1";
    QTest::newRow("recipient exemption 2") << emp << "BOX28_EXEMPTCODE"
                                           << "EMP_BOX28_EXEMPTCODE";
  }
  void focusGoesToTheFieldsControl() {
    QFETCH(int, record);
    QFETCH(QString, field);
    QFETCH(QString, control);
    ReturnCheckResult one;
    one.outcome = ReturnCheckResult::Outcome::Checked;
    const auto kind = static_cast<ReturnProblem::Record>(record);
    // The problem is invented, but the record must exist, because its form is really opened: payer
    // 1 and recipient 1 are in the fixture. The numbers that do not apply are 0, both of them for
    // the transmitter.
    one.problems.push_back({kind, kind == ReturnProblem::Record::Transmitter ? 0 : 1,
                            kind == ReturnProblem::Record::Recipient ? 1 : 0,
                            QStringLiteral("Smith1, John"), field, QStringLiteral("Label"),
                            QStringLiteral("Reason")});
    window_ = std::make_unique<ReturnCheckWindow>(one);
    window_->show();
    QPointer<QDialog> opened;
    connect(window_.get(), &ReturnCheckWindow::opened, this,
            [&opened](QWidget* w) { opened = qobject_cast<QDialog*>(w); });
    press(window_.get(), "OPEN"); // the only problem is the one selected
    QVERIFY(opened);
    QVERIFY(opened->focusWidget());
    QCOMPARE(opened->focusWidget()->objectName(), control);
    QVERIFY(opened->focusWidget()->isVisible());
    press(opened, "CANCEL");
  }

  // Two rounds take the count from 3 to 2 to 0. The first mends through the form, as a user does;
  // the second changes the tables behind the window, which shows that Check Again reads the stored
  // records anew.
  void checkAgainFollowsTheMending() {
    tree()->setCurrentItem(item("NR_ACCTNUMBER"));
    QPointer<QDialog> form;
    connect(window_.get(), &ReturnCheckWindow::opened, this,
            [&form](QWidget* w) { form = qobject_cast<UpdatePayer*>(w); });
    press(window_.get(), "OPEN");
    QVERIFY(form);
    // Three letters and six digits, the shape the check asks for, so this problem is gone in the
    // next check.
    form->findChild<QLineEdit*>("PYR_NR_ACCTNUMBER")->setText(QStringLiteral("NRX000002"));
    press(form, "OK");
    // The pointer clears when the form is destroyed, which may need the event loop, so it is
    // waited for before the next check is asked for.
    QTRY_VERIFY(!form);

    press(window_.get(), "CHECKAGAIN");
    QTRY_COMPARE_WITH_TIMEOUT(window_->problemCount(), 2, 10000);
    // The count and the enabling of the window are waited for separately; a button pressed while
    // the window is still disabled would do nothing.
    QTRY_VERIFY(window_->isEnabled());
    QCOMPARE(topNames(tree()),
             QStringList({QStringLiteral("Transmitter"), QStringLiteral("Payer 000001")}));
    // checked_ still holds the first check here. The lookup works because these two problems were
    // not touched and keep their label and reason.
    QVERIFY(item("NAME01") && item("SURNAME_1"));
    auto* goOn = window_->findChild<QPushButton*>("GOON");
    QCOMPARE(goOn->text(), QStringLiteral("&Go On Anyway"));

    // The record type is written out because a lambda cannot serve to deduce it; once it is known,
    // a lambda without captures converts to the function pointer that mend takes.
    mend<nr4::Transmitter>(tables::Transmitter, nr4::Transmitter::KeyAutoInc, 1,
                           [](nr4::Transmitter& t) { t.NAME01 = QStringLiteral("Filing Co"); });
    mend<nr4::Recipient>(tables::Recipient, nr4::Recipient::KeyAutoInc, 1,
                         [](nr4::Recipient& r) { r.SURNAME_1 = QStringLiteral("Smith1"); });
    press(window_.get(), "CHECKAGAIN");
    QTRY_COMPARE_WITH_TIMEOUT(window_->problemCount(), 0, 10000);
    QTRY_VERIFY(window_->isEnabled());
    QCOMPARE(tree()->topLevelItemCount(), 0);
    QVERIFY(window_->findChild<QLabel*>("SUMMARY")->text().startsWith("No problem"));
    QCOMPARE(goOn->text(), QStringLiteral("&Go On"));
    // With nothing left to mend, Enter goes on with the filing: the key press below must end in
    // Accepted. While problems are listed, Enter in the list opens a record instead.
    QVERIFY(goOn->isDefault());
    QVERIFY(!window_->findChild<QPushButton*>("OPEN")->isEnabled());
    QTest::keyClick(window_.get(), Qt::Key_Return);
    QCOMPARE(window_->result(), int(QDialog::Accepted));
  }

  // The window is not told of the removal, so it still lists payer 2's problem. Asking for the
  // form must then give a message in the summary, send no opened signal, and leave the window
  // usable. The inner block closes the table and workspace before the button is pressed.
  void aRecordGoneSinceTheCheckIsNotOpened() {
    {
      Workspace ws{currentDirectories()};
      Table<nr4::Payer> payers(ws, tables::Payer);
      QVERIFY(payers.open());
      payers.clear();
      payers.rec.AUTOINC = 2;
      QCOMPARE(payers.fetch(nr4::Payer::KeyAutoInc), Status::Ok);
      QCOMPARE(payers.remove(), Status::Ok);
    }
    tree()->setCurrentItem(item("NR_ACCTNUMBER"));
    bool opened = false;
    connect(window_.get(), &ReturnCheckWindow::opened, this, [&opened] { opened = true; });
    press(window_.get(), "OPEN");
    QVERIFY(!opened);
    QVERIFY(window_->findChild<QLabel*>("SUMMARY")->text().contains("no longer on file"));
    QVERIFY(window_->isEnabled());
  }

  void answersTheFiling_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("result");
    QTest::newRow("go on anyway") << "GOON" << int(QDialog::Accepted);
    QTest::newRow("cancel") << "CANCEL" << int(QDialog::Rejected);
    QTest::newRow("Esc") << "" << int(QDialog::Rejected);
  }
  void answersTheFiling() {
    QFETCH(QString, how);
    QFETCH(int, result);
    if (how.isEmpty())
      QTest::keyClick(window_.get(), Qt::Key_Escape);
    else
      press(window_.get(), qPrintable(how));
    // Accepting or rejecting hides the dialog but does not destroy it, since window_ owns it. That
    // is why the result and the number of problems can still be read afterwards.
    QVERIFY(!window_->isVisible());
    QCOMPARE(window_->result(), result);
    QCOMPARE(window_->problemCount(), 3); // the problems gone on with
  }

  // Go On Anyway makes a return with the problems listed, unless one of them is a character
  // the XML return cannot hold: no return can be made with it.
  void goOnAnywayOnlyWhenTheReturnCanHoldIt_data() {
    QTest::addColumn<QString>("surname"); // of recipient 2, put straight into the table
    QTest::addColumn<bool>("goOn");
    QTest::newRow("other problems only") << QString() << true;
    QTest::newRow("control character") << QStringLiteral("Smith\x01") << false;
    QTest::newRow("tab") << QStringLiteral("Smith\tJr") << false;
    // The first and last letters are the ones without a Windows-1252 byte; the ó between them has
    // one and would pass by itself.
    QTest::newRow("character without a Windows-1252 byte") << QStringLiteral("Łódź") << false;
  }
  void goOnAnywayOnlyWhenTheReturnCanHoldIt() {
    QFETCH(QString, surname);
    QFETCH(bool, goOn);
    if (!surname.isEmpty()) {
      // putRaw answers with an error text, which is empty when the record was written.
      const QString raw = nr4test::putRaw(tables::Recipient, 2, "SURNAME_1", surname);
      QVERIFY2(raw.isEmpty(), qPrintable(raw));
      checked_ = checkReturn(currentDirectories(), kUser);
      // The fixture's three problems and the new one of recipient 2's surname. The check is run
      // again and a new window made because those from init know nothing of the change.
      QCOMPARE(checked_.problems.size(), size_t{4});
      window_ = std::make_unique<ReturnCheckWindow>(checked_);
      window_->show();
    }
    QCOMPARE(checked_.unwritable(), !goOn);
    auto* button = window_->findChild<QPushButton*>("GOON");
    QCOMPARE(button->text(), QStringLiteral("&Go On Anyway"));
    QCOMPARE(button->isEnabled(), goOn);
    QCOMPARE(window_->findChild<QLabel*>("SUMMARY")->text().contains("must be mended"), !goOn);
    // Check Again stays open even when going on is barred, for it is the way to lift the bar once
    // the character is mended.
    QVERIFY(window_->findChild<QPushButton*>("CHECKAGAIN")->isEnabled());
  }

  // A reason longer than its column wraps onto as many lines as it takes, at the size the
  // window opens, in both languages; the whole reason is its item's tip too.
  void showsEveryReasonWhole_data() {
    QTest::addColumn<int>("language");
    QTest::newRow("en") << 0;
    QTest::newRow("fr") << 1;
  }
  void showsEveryReasonWhole() {
    QFETCH(int, language);
    cleanup();
    init();
    // Set after init, because cleanup puts the language back to 0, and before the check and the
    // window are made again, so that reasons, headings and buttons are all built in the row's
    // language.
    setInterfaceLanguage(language);
    // A reason of two lines and more: an account number that begins with a blank.
    mend<nr4::Payer>(tables::Payer, nr4::Payer::KeyAutoInc, 2,
                     [](nr4::Payer& p) { p.NR_ACCTNUMBER = QStringLiteral(" NR123456"); });
    checked_ = checkReturn(currentDirectories(), kUser);
    window_ = std::make_unique<ReturnCheckWindow>(checked_);
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    QTest::qWait(0); // laid out
    QTreeWidget* list = tree();
    // The text of an item is drawn inside its column with this margin on both sides. With a style
    // margin of 2 it is 3, so a column of 300 pixels leaves 294 for the words.
    const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
    const int width = list->columnWidth(1) - 2 * margin;
    int wrapped = 0;
    for (QTreeWidgetItemIterator it(list); *it; ++it) {
      const QString reason = (*it)->text(1);
      // The lines of the records themselves carry no reason, so there is nothing to measure.
      if (reason.isEmpty()) continue;
      QCOMPARE((*it)->toolTip(1), reason);
      // The height of 10000 is merely room enough, so that the width alone decides where the text
      // wraps.
      const QRect needs =
          list->fontMetrics().boundingRect(QRect(0, 0, width, 10000), Qt::TextWordWrap, reason);
      // The width fails when a single word is wider than the column and cannot be broken; the
      // height fails when the row is lower than the wrapped lines need.
      QVERIFY2(needs.width() <= width && needs.height() <= list->visualItemRect(*it).height(),
               qPrintable(QStringLiteral("\"%1\": %2x%3 in %4x%5")
                              .arg(reason)
                              .arg(needs.width())
                              .arg(needs.height())
                              .arg(width)
                              .arg(list->visualItemRect(*it).height())));
      // Adds 1 for a reason taller than one line. Without such a reason in the list, the loop
      // would pass without having tested any wrapping.
      wrapped += needs.height() > list->fontMetrics().height();
    }
    QVERIFY(wrapped > 0); // the fixture has reasons longer than a line
    const QStringList cut = cutTexts(window_.get());
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("\n"))));
  }

  // Builds its data without init, which would put the three-problem fixture in place again. One
  // payer with no recipients leaves the tagged selection with nothing to file, and that is a
  // problem of the selection, not of a record with a form.
  void aSelectionWithoutSlipsHasNoRecordToOpen() {
    cleanup();
    dirs_ = std::make_unique<nr4test::TestDirs>();
    msgs_ = std::make_unique<nr4test::ScriptedMessages>();
    QString error;
    QVERIFY2(nr4test::buildReturnData(1, 0, kUser, &error), qPrintable(error));
    const ReturnCheckResult r = checkReturn(currentDirectories(), kUser);
    QCOMPARE(r.problems.size(), size_t{1});
    QCOMPARE(r.problems.front().record, ReturnProblem::Record::Selection);
    window_ = std::make_unique<ReturnCheckWindow>(r);
    window_->show();
    // The selection's problem, then the payer it leaves out, which is no problem.
    QCOMPARE(tree()->topLevelItemCount(), 2);
    QCOMPARE(tree()->topLevelItem(1)->text(0),
             QStringLiteral("Left out of the return (no problem)"));
    QCOMPARE(tree()->topLevelItem(1)->child(0)->text(0), QStringLiteral("Payer 000001"));
    // A line is selected, so Open is disabled because of what the line is and not for want of a
    // selection. Enter in the list is the other way to open a record and must be refused as well.
    QVERIFY(tree()->currentItem());
    QVERIFY(!window_->findChild<QPushButton*>("OPEN")->isEnabled());
    bool opened = false;
    connect(window_.get(), &ReturnCheckWindow::opened, this, [&opened] { opened = true; });
    QTest::keyClick(tree(), Qt::Key_Return);
    QVERIFY(!opened);
  }
};

NR4_TEST(ReturnCheckWindowTest)
#include "ReturnCheckWindowTest.moc"
