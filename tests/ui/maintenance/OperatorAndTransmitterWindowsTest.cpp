// The operator browse and form and the transmitter form, opened for real: controls filled by
// their names, buttons pressed, and what was stored and shown checked.
#include "ScriptedMessages.h"
#include "TestDirs.h"
#include "TestMain.h"
#include "UiHelpers.h"
#include "core/base/Globals.h"
#include "core/data/LookupCodes.h"
#include "core/data/LookupFiles.h"
#include "core/shell/DataDirectory.h"
#include "ui/kit/FormFields.h"
#include "ui/maintenance/BrowseOperators.h"
#include "ui/maintenance/UpdateOperator.h"
#include "ui/maintenance/UpdateTransmitter.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <memory>

using namespace nr4;
using namespace nr4test;

namespace {
// setText() replaces the whole content and emits textChanged but not textEdited, so it doesn't act
// as typing. Where a test needs the entry's reaction to keystrokes, it uses QTest::keyClicks()
// instead.
void fill(QObject* root, const char* name, const QString& text) {
  child<QLineEdit>(root, name)->setText(text);
}
// Needs both signs at once: the control is locked and its Base colour is kDisplayOnly. A line edit
// counts as locked when read-only, other widgets such as combo boxes when disabled, so a read-only
// entry with an ordinary background gives false.
bool displayOnly(QWidget* w) {
  const bool locked =
      qobject_cast<QLineEdit*>(w) ? qobject_cast<QLineEdit*>(w)->isReadOnly() : !w->isEnabled();
  return locked && w->palette().color(QPalette::Base) == kDisplayOnly;
}

// The operators' table as another part of the program sees it.
struct Operators {
  // Build this after init() has set up the directories, because ws takes currentDirectories() at
  // construction. A failed open ends the whole test program through qFatal, not just the running
  // test.
  Operators() {
    if (!users.open()) qFatal("cannot open the operators");
  }
  // Gives back the number the insert left in AUTOINC. Tests count on numbers starting at 1 in
  // insertion order, so the second operator added is the one G.User == 2 means.
  std::int32_t add(const QString& name, const QString& given = {}, const QString& surname = {}) {
    users.prime();
    users.rec.USERNAME = name;
    users.rec.CONTACTGIVENNAME = given;
    users.rec.CONTACTSURNAME = surname;
    if (users.insert() != Status::Ok) qFatal("cannot insert an operator");
    return users.rec.AUTOINC;
  }
  // Reads through this struct's own workspace, so it sees what a window really stored. On success
  // the record is left in users.rec for the checks that follow; false after a delete shows that
  // the record is gone.
  bool fetch(std::int32_t number) {
    users.clear();
    users.rec.AUTOINC = number;
    return users.fetch(Users::KeyAutoInc) == Status::Ok;
  }
  // Must stay declared before users, which is constructed from it; members are initialised in
  // declaration order.
  Workspace ws{currentDirectories()};
  Table<Users> users{ws, tables::Users};
};

struct Transmitters {
  Transmitters() {
    if (!tra.open()) qFatal("cannot open the transmitter");
  }
  // The one record, as stored now.
  Transmitter stored() {
    // Starts again from the beginning on each call, so changes saved by a form since the last call
    // are seen. The record is returned by value: a copy taken earlier keeps its old values when
    // this is called again.
    tra.setOrder(Transmitter::KeyAutoInc);
    tra.setStart();
    if (tra.next() != Status::Ok) qFatal("no transmitter stored");
    return tra.rec;
  }
  // Inserts a transmitter without going through the form, so a test can store values the form
  // would refuse or replace. The province and country are filled in before set() runs, which lets
  // set() overwrite them.
  void store(const std::function<void(Transmitter&)>& set) {
    tra.prime();
    tra.rec.PROV = QStringLiteral("BC");
    tra.rec.PDL_PROV = 183;
    tra.rec.PDL_COUNTRY = 4;
    set(tra.rec);
    if (tra.insert() != Status::Ok) qFatal("cannot insert the transmitter");
  }
  Workspace ws{currentDirectories()};
  Table<Transmitter> tra{ws, tables::Transmitter};
};
} // namespace

// Each test puts its records on file through Operators or Transmitters, opens the real window,
// drives it by object names, and reads the result back through a workspace that is not the
// window's. What a window reads on opening, such as G.User, G.Language or the default province, is
// set before it is opened.
class OperatorAndTransmitterWindowsTest : public QObject {
  Q_OBJECT

  std::unique_ptr<nr4test::TestDirs> dirs_;
  // Stands in for the user at message boxes: an answer is given before the press that raises the
  // question, and the caption and text are checked afterwards.
  std::unique_ptr<nr4test::ScriptedMessages> msgs_;

  // Returns a QPointer because the window deletes itself after closing; the pointer then turns
  // null instead of dangling.
  static QPointer<BrowseOperators> openBrowse() {
    auto* browse = new BrowseOperators;
    // Qt carries out this deletion through deleteLater(), so the object outlives close() until
    // events are processed.
    browse->setAttribute(Qt::WA_DeleteOnClose);
    browse->show();
    return browse;
  }
  // The form the browse's button opened.
  static QPointer<UpdateOperator> pressForForm(BrowseOperators* browse, const char* button) {
    press(browse, button);
    // Finds the form as a child of the browse and takes the first match. A form opened earlier
    // must therefore be gone before the next press, or the old one could be returned.
    auto* form = browse->findChild<UpdateOperator*>();
    if (!form || !form->isVisible()) qFatal("%s opened no form", button);
    return form;
  }
  // Reads the cell the view has as current. With no current cell the index is invalid and the
  // result is an empty string, not a crash.
  static QString highlightedName(BrowseOperators* browse) {
    const QModelIndex i = browse->list()->view()->currentIndex();
    return i.data().toString();
  }

  // The form has no parent and nobody here owns it. Unlike openBrowse(), no delete-on-close
  // attribute is set, yet the tests expect the form to be gone once OK has saved.
  static QPointer<UpdateTransmitter> openTransmitter() {
    auto* form = new UpdateTransmitter;
    form->show();
    return form;
  }
  // Finds the number of a lookup entry from its code, so that tests can compare stored numbers
  // without writing them out. It relies on the lookup files init() installs, and a missing entry
  // ends the program.
  static std::int32_t lookupNumber(std::int32_t topic, const char* code) {
    Workspace ws{currentDirectories()};
    Table<Lookup> loo(ws, tables::Lookup);
    if (!loo.open() || !fetchLookup(loo, topic, QString::fromLatin1(code)))
      qFatal("no lookup entry %s", code);
    return loo.rec.AUTOINC;
  }

private slots:
  // Qt Test runs this before each test function and again before each data row, so records never
  // carry over from one row to the next. The directories come first, since the lookup files are
  // installed under G.StartPath as it stands after that. If the install fails, the test function
  // is not run.
  void init() {
    dirs_ = std::make_unique<nr4test::TestDirs>();
    msgs_ = std::make_unique<nr4test::ScriptedMessages>();
    QString error;
    QVERIFY2(installLookupFiles(G.StartPath, &error), qPrintable(error));
  }
  // Runs after a failed test too. The order is the reverse of init(): the message script goes
  // before the directories.
  void cleanup() {
    msgs_.reset();
    dirs_.reset();
  }

  // --- The operators -----------------------------------------------------------------------

  void theFirstOperatorIsEnteredAndBecomesCurrent() {
    QPointer<BrowseOperators> browse = openBrowse();
    // With no operator on file there is no row to change.
    QVERIFY(!child<QPushButton>(browse, "CHANGE")->isEnabled());
    QPointer<UpdateOperator> form = pressForForm(browse, "INSERT");
    QCOMPARE(form->windowTitle(), QStringLiteral("Adding An Operator"));
    QCOMPARE(child<QLineEdit>(form, "USR_USERNAME")->maxLength(), 22);
    fill(form, "USR_USERNAME", QStringLiteral("Jean Tremblay"));
    fill(form, "USR_CERTIFYTITLE", QStringLiteral("President"));
    fill(form, "USR_CONTACTGIVENNAME", QStringLiteral("Jean"));
    fill(form, "USR_CONTACTSURNAME", QStringLiteral("Tremblay"));
    // Typed as bare digits, stored as the number 6045551234, and shown by the browse as (604)
    // 555-1234.
    fill(form, "USR_CONTACTPHONE", QStringLiteral("6045551234"));
    press(form, "OK");
    QVERIFY(gone(form));

    // A second workspace on the same files: finding number 1 here proves that the form wrote the
    // record, not just that the browse shows it.
    Operators o;
    QVERIFY(o.fetch(1));
    QCOMPARE(o.users.rec.USERNAME, QStringLiteral("Jean Tremblay"));
    QCOMPARE(o.users.rec.CERTIFYTITLE, QStringLiteral("President"));
    QCOMPARE(o.users.rec.CONTACTPHONE, Decimal(6045551234, 0));
    QCOMPARE(browse->list()->rowCount(), 1);
    QCOMPARE(highlightedName(browse), QStringLiteral("Jean Tremblay"));
    // Built from the given name and surname, not from USERNAME. The two read the same here; the
    // test with Bernard Roy tells them apart.
    QCOMPARE(text(browse, "L_SUMCONTACTNAME"), QStringLiteral("Jean Tremblay"));
    QCOMPARE(text(browse, "USR_CONTACTPHONE"), QStringLiteral("(604) 555-1234"));
    QCOMPARE(text(browse, "USR_CERTIFYTITLE"), QStringLiteral("President"));
    QVERIFY(displayOnly(child<QLineEdit>(browse, "L_SUMCONTACTNAME")));

    // Nobody chose the operator; as the only one on file, closing makes him current.
    QCOMPARE(G.User, 0);
    press(browse, "CLOSE");
    QVERIFY(gone(browse));
    QCOMPARE(G.User, 1);
  }

  // The operators are numbered 1 to n, and 0 in current or expected means nobody. Deleting 2 of
  // three leaves 1 and 3, so there is no single candidate and the result is 0; deleting 1 of two
  // leaves 2 alone, and closing makes it current.
  void closingTheBrowse_data() {
    QTest::addColumn<int>("operators");
    QTest::addColumn<int>("current");
    QTest::addColumn<bool>("deleteHighlighted");
    QTest::addColumn<int>("expected");
    QTest::newRow("two, none chosen: none") << 2 << 0 << false << 0;
    QTest::newRow("two, one chosen: it stays") << 2 << 2 << false << 2;
    QTest::newRow("the current one deleted: none") << 3 << 2 << true << 0;
    QTest::newRow("the current one of two deleted: the other") << 2 << 1 << true << 2;
  }
  void closingTheBrowse() {
    QFETCH(int, operators);
    QFETCH(int, current);
    QFETCH(bool, deleteHighlighted);
    QFETCH(int, expected);
    Operators o;
    // Counting from 1 keeps the name in step with the record number: "Operator 2" is number 2,
    // which the check of the highlight and fetch(current) depend on.
    for (int i = 1; i <= operators; ++i)
      o.add(QStringLiteral("Operator %1").arg(i));
    // Set before the browse opens, because the opening highlight is placed on the current
    // operator.
    G.User = current;
    QPointer<BrowseOperators> browse = openBrowse();
    if (current) QCOMPARE(highlightedName(browse), QStringLiteral("Operator %1").arg(current));
    // DELETE acts on the highlighted row, just shown to be the current operator. A row that sets
    // this flag therefore needs a current other than 0.
    if (deleteHighlighted) {
      // The answer has to be ready before the press: by the time press() returns, the question has
      // been asked and the record deleted.
      msgs_->answer(MessageButton::Yes);
      press(browse, "DELETE");
      QCOMPARE(msgs_->lastCaption(), QStringLiteral("Confirm Delete"));
      QVERIFY(!o.fetch(current));
      QCOMPARE(browse->list()->rowCount(), operators - 1);
      QCOMPARE(G.User, current); // until the browse closes
    }
    browse->close();
    // Checked straight after close(), while the window's deletion may still be pending, so the
    // choice must be made during closing and not in a destructor.
    QCOMPARE(G.User, expected);
  }

  void aDeleteAnsweredNoKeepsTheOperator() {
    Operators o;
    o.add(QStringLiteral("Marie"));
    QPointer<BrowseOperators> browse = openBrowse();
    // Answering No must leave both the record on file and the row in the list.
    msgs_->answer(MessageButton::No);
    press(browse, "DELETE");
    QVERIFY(o.fetch(1));
    QCOMPARE(browse->list()->rowCount(), 1);
    browse->close();
  }

  void selectMakesTheHighlightedOperatorCurrent() {
    Operators o;
    // Anne gets number 1 and Bernard number 2. With G.User at 0 the highlight opens on the first
    // name in order.
    o.add(QStringLiteral("Anne"));
    o.add(QStringLiteral("Bernard"), QStringLiteral("Bernard"), QStringLiteral("Roy"));
    QPointer<BrowseOperators> browse = openBrowse();
    QCOMPARE(highlightedName(browse), QStringLiteral("Anne"));
    browse->list()->locate(QStringLiteral("B"));
    // The summary follows the highlight, and it joins CONTACTGIVENNAME and CONTACTSURNAME:
    // USERNAME alone would give "Bernard".
    QCOMPARE(text(browse, "L_SUMCONTACTNAME"), QStringLiteral("Bernard Roy"));
    // No phone was stored, and that shows as an empty entry rather than a formatted zero.
    QCOMPARE(text(browse, "USR_CONTACTPHONE"), QString());
    press(browse, "SELECT");
    QVERIFY(gone(browse));
    QCOMPARE(G.User, 2);
  }

  void aSecondOperatorOfTheSameNameIsRefused() {
    Operators o;
    o.add(QStringLiteral("Marie"));
    QPointer<BrowseOperators> browse = openBrowse();
    QPointer<UpdateOperator> form = pressForForm(browse, "INSERT");
    fill(form, "USR_USERNAME", QStringLiteral("Marie"));
    press(form, "OK");
    // The refusal comes on OK, when the record is saved. The form stays open with what was typed,
    // and nothing is added to the file.
    QCOMPARE(msgs_->lastCaption(), QStringLiteral("Duplicate Key Error"));
    QCOMPARE(msgs_->lastText(), QStringLiteral("Adding this record creates a duplicate entry for "
                                               "the key: USR:KeyUserName"));
    QVERIFY(form->isVisible());
    QCOMPARE(o.users.count(), 1);
    // The same form is corrected and saved again, so a refused insert must leave it able to try
    // once more.
    fill(form, "USR_USERNAME", QStringLiteral("Marie Roy"));
    press(form, "OK");
    QVERIFY(gone(form));
    QCOMPARE(o.users.count(), 2);
    // After an insert the highlight moves to the new record, not back to the row that was
    // highlighted before.
    QCOMPARE(highlightedName(browse), QStringLiteral("Marie Roy"));
    browse->close();
  }

  void aChangeIsStoredAndRemembered() {
    Operators o;
    o.add(QStringLiteral("Marie"), QStringLiteral("Marie"), QStringLiteral("Roy"));
    QPointer<BrowseOperators> browse = openBrowse();
    QPointer<UpdateOperator> form = pressForForm(browse, "CHANGE");
    QCOMPARE(form->windowTitle(), QStringLiteral("Changing Operator Data"));
    QCOMPARE(text(form, "USR_CONTACTSURNAME"), QStringLiteral("Roy"));
    fill(form, "USR_CONTACTSURNAME", QStringLiteral("Gagnon"));
    press(form, "OK");
    QVERIFY(gone(form));
    QVERIFY(o.fetch(1));
    QCOMPARE(o.users.rec.CONTACTSURNAME, QStringLiteral("Gagnon"));
    // The summary is refreshed when the form closes, though the highlight stays on the same
    // record.
    QCOMPARE(text(browse, "L_SUMCONTACTNAME"), QStringLiteral("Marie Gagnon"));

    // Ctrl+' in a new operator's entry puts back the value last saved with the form.
    form = pressForForm(browse, "INSERT");
    QLineEdit* surname = child<QLineEdit>(form, "USR_CONTACTSURNAME");
    // Shows that the new operator starts blank, so the "Gagnon" found below can come from the key
    // alone and not from the record changed before.
    QCOMPARE(surname->text(), QString());
    QTest::keyClick(surname, Qt::Key_Apostrophe, Qt::ControlModifier);
    QCOMPARE(surname->text(), QStringLiteral("Gagnon"));
    press(form, "CANCEL");
    QVERIFY(gone(form));
    // CANCEL leaves no trace of the new operator: the one on file is still the only one.
    QCOMPARE(o.users.count(), 1);
    browse->close();
  }

  void theOperatorWindowsSpeakFrench() {
    G.Language = 1;
    Operators o;
    o.add(QStringLiteral("Marie"));
    QPointer<BrowseOperators> browse = openBrowse();
    QCOMPARE(browse->windowTitle(), QStringLiteral("Parcourir les opérateurs"));
    QCOMPARE(child<QGroupBox>(browse, "SUMMARYCONTACT")->title(),
             QStringLiteral("Liaison Sommaire"));
    QCOMPARE(browse->list()->model()->headerData(0, Qt::Horizontal).toString(),
             QStringLiteral("Opérateur"));
    // The expected texts are UTF-8 and keep the & of the access key, so moving the key to another
    // letter fails the test even when the word is unchanged.
    const std::pair<const char*, const char*> buttons[] = {{"INSERT", "&Insérer"},
                                                           {"CHANGE", "&Changer"},
                                                           {"DELETE", "Suppri&mer"},
                                                           {"SELECT", "&Sélectionner"},
                                                           {"CLOSE", "&Fermer"}};
    for (const auto& [name, text] : buttons)
      QCOMPARE(child<QPushButton>(browse, name)->text(), QString::fromUtf8(text));
    QPointer<UpdateOperator> form = pressForForm(browse, "CHANGE");
    QCOMPARE(form->windowTitle(), QStringLiteral("Modification des données d'opérateur"));
    QCOMPARE(child<QLabel>(form, "USR_USERNAME_PROMPT")->text(), QStringLiteral("&Opérateur"));
    QCOMPARE(child<QLabel>(form, "USR_CERTIFYTITLE_PROMPT")->text(),
             QStringLiteral("Titre d'attestation"));
    QCOMPARE(child<QGroupBox>(form, "CONTACT")->title(), QStringLiteral("&Liaison"));
    QCOMPARE(child<QLabel>(form, "USR_CONTACTSURNAME_PROMPT")->text(),
             QStringLiteral("Nom de famille"));
    QCOMPARE(child<QPushButton>(form, "CANCEL")->text(), QStringLiteral("&Annuler"));
    press(form, "CANCEL");
    browse->close();
  }

  // --- The transmitter ---------------------------------------------------------------------

  void theFirstOpeningAddsTheTransmitter() {
    // With no transmitter on file the form opens to add one; once one is stored, the same call
    // opens it for change.
    QPointer<UpdateTransmitter> form = openTransmitter();
    QCOMPARE(form->windowTitle(), QStringLiteral("Adding the Transmitter"));
    QVERIFY(child<QRadioButton>(form, "TRA_TECHSEX_MALE")->isChecked());
    QCOMPARE(child<QComboBox>(form, "L_TRANSMITTERTYPEFED")->currentIndex(), 0);
    QCOMPARE(child<QComboBox>(form, "L_TRANSMITTERTYPEFED")->currentText(), QStringLiteral("Self"));
    QCOMPARE(child<QComboBox>(form, "L_LANGUAGE")->currentText(), QStringLiteral("English"));
    QCOMPARE(text(form, "L_PROV"), QStringLiteral("BC"));
    QCOMPARE(text(form, "L_COUNTRY"), QStringLiteral("Canada"));
    // Locked because the country follows from the province: BC gives Canada.
    QVERIFY(child<QLineEdit>(form, "L_COUNTRY")->isReadOnly());

    fill(form, "TRA_NAME01", QStringLiteral("Services ABC"));
    fill(form, "TRA_TECHNAME", QStringLiteral("Paul Roy"));
    fill(form, "TRA_TECHPHONE", QStringLiteral("(514) 555-0101"));
    fill(form, "TRA_TECHEXTENSION", QStringLiteral("12"));
    fill(form, "TRA_FEDMMNUMBER", QStringLiteral("123456"));
    press(form, "TRA_TECHSEX_FEMALE");
    child<QComboBox>(form, "L_LANGUAGE")->setCurrentIndex(1);
    // List positions count from 0 and the stored codes from 1, so position 3 is stored as "4".
    child<QComboBox>(form, "L_TRANSMITTERTYPEFED")->setCurrentIndex(3);
    press(form, "OK");
    QVERIFY(gone(form));

    Transmitters t;
    QCOMPARE(t.tra.count(), 1);
    const Transmitter stored = t.stored();
    QCOMPARE(stored.NAME01, QStringLiteral("Services ABC"));
    QCOMPARE(stored.TECHNAME, QStringLiteral("Paul Roy"));
    // The punctuation typed in the phone entry is dropped: "(514) 555-0101" becomes 5145550101.
    QCOMPARE(stored.TECHPHONE, Decimal(5145550101, 0));
    QCOMPARE(stored.TECHEXTENSION, Decimal(12, 0));
    QCOMPARE(stored.FEDMMNUMBER, 123456);
    QCOMPARE(stored.TECHSEX, QStringLiteral("F"));
    // Unlike the type lists this is a yes/no flag, so position 1, French, is stored as "1" and not
    // "2".
    QCOMPARE(stored.LANGUAGEISFRENCH, QStringLiteral("1"));
    QCOMPARE(stored.FEDTRANSMITTERTYPE, QStringLiteral("4"));
    QCOMPARE(stored.FEDDATATYPE, QStringLiteral("1"));
    QCOMPARE(stored.PROV, QStringLiteral("BC"));
    QCOMPARE(stored.PDL_PROV, 183);
    QCOMPARE(stored.PDL_COUNTRY, kCanada.autoInc);

    // The second opening changes the record saved, and remembers what was typed.
    form = openTransmitter();
    QCOMPARE(form->windowTitle(), QStringLiteral("Changing the Transmitter"));
    QCOMPARE(text(form, "TRA_NAME01"), QStringLiteral("Services ABC"));
    QCOMPARE(text(form, "TRA_TECHPHONE"), QStringLiteral("(514) 555-0101"));
    QCOMPARE(text(form, "TRA_FEDMMNUMBER"), QStringLiteral("123456"));
    QVERIFY(child<QRadioButton>(form, "TRA_TECHSEX_FEMALE")->isChecked());
    QCOMPARE(child<QComboBox>(form, "L_TRANSMITTERTYPEFED")->currentIndex(), 3);
    QLineEdit* techName = child<QLineEdit>(form, "TRA_TECHNAME");
    // Emptied first, so that the name found after Ctrl+' must come from the remembered values and
    // not from the record loaded.
    techName->clear();
    QTest::keyClick(techName, Qt::Key_Apostrophe, Qt::ControlModifier);
    QCOMPARE(techName->text(), QStringLiteral("Paul Roy"));
    fill(form, "TRA_CITY", QStringLiteral("Montréal"));
    press(form, "OK");
    QVERIFY(gone(form));
    // Still one record after the second OK: the form changed the stored transmitter instead of
    // adding another.
    QCOMPARE(t.tra.count(), 1);
    QCOMPARE(t.stored().CITY, QStringLiteral("Montréal"));
  }

  void aNewTransmitterTakesTheDefaultProvince() {
    G.DefaultProv = QStringLiteral("NY");
    // The code and its lookup number are set as a pair, since both end up in the new record as
    // PROV and PDL_PROV.
    G.DefaultProvPDL = lookupNumber(PDL_ProvState, "NY");
    QPointer<UpdateTransmitter> form = openTransmitter();
    QCOMPARE(text(form, "L_PROV"), QStringLiteral("NY"));
    // The country is taken from the default province, not fixed: NY brings up United States where
    // BC gives Canada.
    QCOMPARE(text(form, "L_COUNTRY"), QStringLiteral("United States"));
    press(form, "OK");
    QVERIFY(gone(form));
    Transmitters t;
    QCOMPARE(t.stored().PROV, QStringLiteral("NY"));
    QCOMPARE(t.stored().PDL_PROV, G.DefaultProvPDL);
    QCOMPARE(t.stored().PDL_COUNTRY, kUsa.autoInc);
  }

  void theFederalDataTypeIsAlwaysOriginal() {
    Transmitters t;
    // The two fields are treated differently. Data type "2" is not honoured: the form shows the
    // first entry and OK stores "1". Transmitter type "3" is shown at its own entry and stored
    // unchanged.
    t.store([](Transmitter& r) {
      r.FEDDATATYPE = QStringLiteral("2");
      r.FEDTRANSMITTERTYPE = QStringLiteral("3");
    });
    QPointer<UpdateTransmitter> form = openTransmitter();
    QComboBox* dataType = child<QComboBox>(form, "L_DATATYPEFED");
    QCOMPARE(dataType->currentIndex(), 0);
    QCOMPARE(dataType->currentText(), QStringLiteral("Original"));
    QVERIFY(displayOnly(dataType));
    QCOMPARE(child<QComboBox>(form, "L_TRANSMITTERTYPEFED")->currentText(),
             QStringLiteral("Software"));
    press(form, "OK");
    QVERIFY(gone(form));
    QCOMPARE(t.stored().FEDDATATYPE, QStringLiteral("1"));
    QCOMPARE(t.stored().FEDTRANSMITTERTYPE, QStringLiteral("3"));
  }

  void theQuebecDataIsShownAndKept() {
    Transmitters t;
    t.store([](Transmitter& r) {
      r.QUENPNUMBER = 4321;
      r.QUEENTERPRISENUM = QStringLiteral("1143567890");
      // Shown in three parts: 12345678900001 gives the first ten digits, 1234567890, then RS, then
      // the last four, 0001.
      r.QUEIDENTIFIER = Decimal(12345678900001, 0);
      r.QUEDATATYPE = QStringLiteral("2");
      r.QUETRANSMITTERTYPE = QStringLiteral("3");
      r.QUERELEVESOURCE = QStringLiteral("4");
      r.SERIAL_R3_LASER = 55;
    });
    QPointer<UpdateTransmitter> form = openTransmitter();
    // The last entry was not given a value above and is expected blank, not "0".
    const std::pair<const char*, const char*> values[] = {
        {"TRA_QUENPNUMBER", "4321"},
        {"TRA_QUEENTERPRISENUM", "1143567890"},
        {"TRA_QUEIDENTIFIER", "1234567890 RS 0001"},
        {"TRA_SERIAL_R3_LASER", "55"},
        {"TRA_SERIAL_R3_MFILE", ""}};
    for (const auto& [name, value] : values) {
      QCOMPARE(text(form, name), QString::fromLatin1(value));
      QVERIFY2(displayOnly(child<QLineEdit>(form, name)), name);
    }
    // The codes stored above pick the entries: "2" is Replacement, "3" is Both and "4" is Combo.
    // Here a data type of "2" is shown as it is, unlike the federal one.
    const std::pair<const char*, const char*> lists[] = {{"L_DATATYPEQUE", "Replacement"},
                                                         {"L_TRANSMITTERTYPEQUE", "Both"},
                                                         {"L_SLIPSOURCEQUE", "Combo"}};
    for (const auto& [name, text] : lists) {
      QCOMPARE(child<QComboBox>(form, name)->currentText(), QString::fromLatin1(text));
      QVERIFY2(displayOnly(child<QComboBox>(form, name)), name);
    }
    // Saving writes the whole record, so values the user can't edit must come through the form
    // unharmed, including the identifier that is shown in a different shape.
    press(form, "OK");
    QVERIFY(gone(form));
    const Transmitter stored = t.stored();
    QCOMPARE(stored.QUENPNUMBER, 4321);
    QCOMPARE(stored.QUEIDENTIFIER, Decimal(12345678900001, 0));
    QCOMPARE(stored.QUEDATATYPE, QStringLiteral("2"));
    QCOMPARE(stored.QUETRANSMITTERTYPE, QStringLiteral("3"));
    QCOMPARE(stored.QUERELEVESOURCE, QStringLiteral("4"));
  }

  void provinceOutsideLetsTheCountryBeChosen() {
    QPointer<UpdateTransmitter> form = openTransmitter();
    QLineEdit* province = child<QLineEdit>(form, "L_PROV");
    // Selecting everything first makes the typed letters replace the province already there
    // instead of adding to it.
    province->selectAll();
    QTest::keyClicks(province, QStringLiteral("ZZ"));
    QCOMPARE(province->text(), QStringLiteral("ZZ"));
    QLineEdit* country = child<QLineEdit>(form, "L_COUNTRY");
    // ZZ settles no country, so the entry is unlocked for typing.
    QVERIFY(!country->isReadOnly());
    country->selectAll();
    // Four letters are enough: the entry completes them to "France", and the number stored below
    // is that of the country's entry.
    QTest::keyClicks(country, QStringLiteral("Fran"));
    QCOMPARE(country->text(), QStringLiteral("France"));
    press(form, "OK");
    QVERIFY(gone(form));
    Transmitters t;
    QCOMPARE(t.stored().PROV, QStringLiteral("ZZ"));
    QCOMPARE(t.stored().PDL_COUNTRY, lookupNumber(PDL_Country, "FRA"));

    // A province again puts the country back under the rule.
    form = openTransmitter();
    // The lock is worked out again from the stored province, so reopening a record with ZZ leaves
    // the country open and keeps France.
    QVERIFY(!child<QLineEdit>(form, "L_COUNTRY")->isReadOnly());
    QCOMPARE(text(form, "L_COUNTRY"), QStringLiteral("France"));
    province = child<QLineEdit>(form, "L_PROV");
    province->selectAll();
    QTest::keyClicks(province, QStringLiteral("ON"));
    QCOMPARE(text(form, "L_COUNTRY"), QStringLiteral("Canada"));
    QVERIFY(child<QLineEdit>(form, "L_COUNTRY")->isReadOnly());
    press(form, "CANCEL");
  }

  void aSalutationOutsideTheListIsRefused() {
    Transmitters t;
    // Put on file directly, because the form offers just the two buttons. Neither is checked on
    // opening, and the form does not quietly pick one.
    t.store([](Transmitter& r) { r.TECHSEX = QStringLiteral("X"); });
    QPointer<UpdateTransmitter> form = openTransmitter();
    QVERIFY(!child<QRadioButton>(form, "TRA_TECHSEX_MALE")->isChecked());
    QVERIFY(!child<QRadioButton>(form, "TRA_TECHSEX_FEMALE")->isChecked());
    press(form, "OK");
    QCOMPARE(msgs_->lastCaption(), QStringLiteral("Value Error"));
    QCOMPARE(msgs_->lastText(),
             QStringLiteral("The value of TRA:TechSex must be in the list : 'Male','Female'."));
    QVERIFY(form->isVisible());
    // The refused OK must leave the stored value as it was; choosing a button then lets the same
    // form save "M".
    QCOMPARE(t.stored().TECHSEX, QStringLiteral("X"));
    press(form, "TRA_TECHSEX_MALE");
    press(form, "OK");
    QVERIFY(gone(form));
    QCOMPARE(t.stored().TECHSEX, QStringLiteral("M"));
  }

  void theTransmitterFormSpeaksFrench() {
    G.Language = 1;
    QPointer<UpdateTransmitter> form = openTransmitter();
    QCOMPARE(form->windowTitle(), QStringLiteral("Ajouter un transmetteur"));
    QTabWidget* tabs = child<QTabWidget>(form, "TABS");
    // The leading spaces and the & belong to the tab's text and are compared too.
    QCOMPARE(tabs->tabText(0), QStringLiteral("  &General"));
    QCOMPARE(tabs->tabText(1), QStringLiteral("   &Données de remise"));
    const std::pair<const char*, const char*> groups[] = {
        {"ORGANIZATION", "Société"}, {"CONTACTS", "Liaisons"},
        {"FEDERAL", "Fédéral"},      {"RL3SERIALS", "Numéro de Série RL3"},
        {"QUEBEC", "Québec"},        {"TRA_TECHSEX", "Salutation"}};
    // The name text in this loop hides the helper text(), so the titles are read from the widgets
    // themselves.
    for (const auto& [name, text] : groups)
      QCOMPARE(child<QGroupBox>(form, name)->title(), QString::fromUtf8(text));
    const std::pair<const char*, const char*> prompts[] = {
        {"TRA_NAME01_PROMPT", "Nom"},
        {"TRA_POSTCODE_PROMPT", "Code postal"},
        {"L_LANGUAGE_PROMPT", "Langues"},
        {"TRA_TECHFAX_PROMPT", "Télécopieur"},
        {"TRA_ACCTGNAME_PROMPT", "Comptabilité"},
        {"TRA_ACCTGEXTENSION_PROMPT", "Poste"},
        {"TRA_QUEENTERPRISENUM_PROMPT", "Numéro d'entreprise du Québec"},
        {"TRA_QUEIDENTIFIER_PROMPT", "Numéro d'identification"},
        {"L_SLIPSOURCEQUE_PROMPT", "Provenance du relevé"},
        {"MM", "MM"}};
    for (const auto& [name, text] : prompts)
      QCOMPARE(child<QLabel>(form, name)->text(), QString::fromUtf8(text));
    // This caption is expected in English even in the French window.
    QCOMPARE(child<QRadioButton>(form, "TRA_TECHSEX_MALE")->text(), QStringLiteral("Male"));
    QCOMPARE(child<QPushButton>(form, "CANCEL")->text(), QStringLiteral("&Annuler"));
    press(form, "CANCEL");
    QVERIFY(gone(form));
    Transmitters t;
    // Opening the form to add a transmitter stores nothing by itself; after CANCEL the file is
    // still empty.
    QCOMPARE(t.tra.count(), 0);
  }
};

NR4_TEST(OperatorAndTransmitterWindowsTest)
#include "OperatorAndTransmitterWindowsTest.moc"
