// The lookup field on a small form with a payer's province and country, and the two lookup
// windows it opens.
#include "ui/data/LookupField.h"
#include "LookupFixture.h"
#include "ScriptedMessages.h"
#include "TestDirs.h"
#include "TestMain.h"
#include "UiHelpers.h"
#include "core/base/Globals.h"
#include "core/shell/DataDirectory.h"
#include "ui/data/PDL_BrowseByCode.h"
#include "ui/data/PDL_BrowseByDesc.h"
#include "ui/kit/FormFields.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

using namespace nr4;

namespace {
// The test's directories and lookup files, and a Lookup table opened in `language`.
struct Codes {
  // Writes the lookup files first, since the table opened by useLanguage reads them. A failure
  // ends the process through qFatal, because a constructor has no result to hand back and a test
  // must not run on a half-built set of codes.
  explicit Codes(int language = 0) {
    QString error;
    if (!nr4test::writeLookupFiles(dirs.startPath(), nr4test::standardLookupRows(), &error))
      qFatal("cannot write the lookup files: %s", qPrintable(error));
    useLanguage(language);
  }
  // A table opened after the language switch reads the other language's file.
  void useLanguage(int language) {
    // These globals outlive a test, so they are set for English too: a test that ran in French
    // leaves Language at 1 until the next Codes is built.
    G.Language = language;
    G.LookupFile = language == 1 ? QStringLiteral("French.TPS") : QStringLiteral("English.TPS");
    // The table was built on the workspace, so it goes before the workspace is replaced. A form
    // made on the old table refers to a table that no longer exists after this line, so destroy
    // such a form before switching.
    loo.reset();
    ws = std::make_unique<Workspace>(currentDirectories());
    loo = std::make_unique<Table<Lookup>>(*ws, tables::Lookup);
    if (!loo->open()) qFatal("cannot open the lookup file");
  }
  // Members are destroyed in reverse order: the table, its workspace, the messages and last the
  // directories that hold the files. Keep this order when adding members.
  nr4test::TestDirs dirs;
  nr4test::ScriptedMessages msgs;
  std::unique_ptr<Workspace> ws;
  std::unique_ptr<Table<Lookup>> loo;
};

// A payer's province and country, tied as the payer form ties them.
class Form : public QWidget {
public:
  // The province shows its code and the country its description, so the entry may read "Canada"
  // while the record gets "CAN". Both fields are children of the form, which deletes them.
  explicit Form(Table<Lookup>& loo)
      : prov(new LookupField(QStringLiteral("L_SLIPPROV"), loo, PDL_ProvState, LookupColumn::Code,
                             this)),
        country(new LookupField(QStringLiteral("L_SLIPCOUNTRY"), loo, PDL_Country,
                                LookupColumn::Description, this)) {
    // The field keeps the address of the number in rec: taking an entry writes it there, and
    // reset() shows the entry that the number names.
    prov->setRecordNumber(&rec.PDL_SLIPPROV);
    prov->addCopy(LookupColumn::Code, &rec.SLIPPROV);
    // Only the province has this hook. Taking a province can change or lock the country, while
    // taking a country leaves the province as it is.
    prov->setAfterTake([this](const Lookup&) { applyProvinceCountry(*prov, *country); });
    country->setRecordNumber(&rec.PDL_SLIPCOUNTRY);
    country->addCopy(LookupColumn::Code, &rec.SLIPCOUNTRY_CODE);
    // Counts the beeps instead of sounding them, so that a test can check for exactly one or for
    // none.
    for (LookupField* f : {prov, country})
      f->setBeep([this] { ++beeps; });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prov);
    layout->addWidget(country);
  }
  // The form opening on a stored record.
  void open(std::int32_t provNumber, std::int32_t countryNumber) {
    // The numbers go in before the resets, which look them up to fill the entries. The province
    // rule does not run here but when the form is shown, so a stored country that contradicts its
    // province is still visible after open().
    rec.PDL_SLIPPROV = provNumber;
    rec.PDL_SLIPCOUNTRY = countryNumber;
    prov->reset();
    country->reset();
  }
  // The entry typed over, as a user does after selecting all of it.
  static void typeOver(LookupField* f, const QString& text) {
    // With everything selected, the first key replaces the old text; otherwise the keys would be
    // added to the entry already there.
    f->entry()->selectAll();
    QTest::keyClicks(f->entry(), text);
  }
  // Null while no lookup is open. The lookup window is found as a child of the form, and the tests
  // take null to mean that it has closed.
  LookupBrowse* lookup() const { return findChild<LookupBrowse*>(); }

  Payer rec;
  LookupField* prov;
  LookupField* country;
  int beeps = 0;
};

// Finds the list by its object name, which the lookups by code and by description share.
QTableView* listOf(LookupBrowse* w) {
  return w->findChild<QTableView*>(QStringLiteral("LIST"));
}

QString header(LookupBrowse* w, int c) {
  return listOf(w)->model()->headerData(c, Qt::Horizontal).toString();
}

// Returns the texts in the order the list shows them, so one comparison checks both which entries
// are listed and how they are sorted.
QStringList column(LookupBrowse* w, int c) {
  QStringList texts;
  const QAbstractItemModel* m = listOf(w)->model();
  for (int i = 0; i < m->rowCount(); ++i)
    texts << m->index(i, c).data().toString();
  return texts;
}

// Takes the row of the current index but the column asked for, so the code can be read while the
// list is sorted by description. Empty when nothing is highlighted.
QString highlighted(LookupBrowse* w, int c) {
  const QModelIndex i = listOf(w)->currentIndex();
  return i.isValid() ? i.sibling(i.row(), c).data().toString() : QString();
}

QPushButton* button(LookupBrowse* w, const char* name) {
  return w->findChild<QPushButton*>(QString::fromLatin1(name));
}

// Closes the window the way the row says and waits until it is gone.
bool dismiss(Form& form, const QString& how) {
  // Any word other than "Esc" clicks the Close button. The wait runs the event loop until the
  // window is no longer found under the form, and gives false if that does not happen in time.
  LookupBrowse* w = form.lookup();
  if (how == "Esc")
    QTest::keyClick(listOf(w), Qt::Key_Escape);
  else
    QTest::mouseClick(button(w, "CLOSE"), Qt::LeftButton);
  return QTest::qWaitFor([&] { return !form.lookup(); });
}
} // namespace

// The tests build Codes before the Form, so the form is destroyed first and its fields never
// outlive the table they read.
class LookupFieldTest : public QObject {
  Q_OBJECT

private slots:
  void typeAheadTakesTheFirstCodeThenBeepsIntoTheLookup() {
    Codes codes;
    Form form(*codes.loo);
    form.show();
    // One key is enough to take an entry: "B" is completed to "BC" and the record is written at
    // once, without leaving the field. The added "C" stays selected so that the next key replaces
    // it.
    QTest::keyClicks(form.prov->entry(), "B");
    QCOMPARE(form.prov->text(), QStringLiteral("BC"));
    QCOMPARE(form.prov->entry()->selectedText(), QStringLiteral("C"));
    QCOMPARE(form.rec.PDL_SLIPPROV, 183);
    QCOMPARE(form.rec.SLIPPROV, QStringLiteral("BC"));
    // Nobody typed a country: number 4 and "CAN" come from the province's after-take hook, which
    // also locks the field.
    QCOMPARE(form.country->text(), QStringLiteral("Canada"));
    QCOMPARE(form.rec.PDL_SLIPCOUNTRY, 4);
    QCOMPARE(form.rec.SLIPCOUNTRY_CODE, QStringLiteral("CAN"));
    QVERIFY(form.country->isReadOnly());
    QCOMPARE(form.beeps, 0);
    QVERIFY(!form.lookup());

    // No code of the topic begins with "BQ".
    QTest::keyClicks(form.prov->entry(), "Q");
    // "Q" replaces the selected "C", giving "BQ". The field beeps once, goes back to "BC" and
    // opens the lookup with BC highlighted.
    QCOMPARE(form.beeps, 1);
    auto* byCode = qobject_cast<PDL_BrowseByCode*>(form.lookup());
    QVERIFY(byCode && byCode->isVisible());
    QVERIFY(!form.prov->window()->isEnabled() && byCode->isEnabled()); // blocks its form only
    QCOMPARE(byCode->topic(), PDL_ProvState);
    QCOMPARE(LookupTopic, PDL_ProvState);
    QCOMPARE(highlighted(byCode, 0), QStringLiteral("BC"));
    QCOMPARE(form.prov->text(), QStringLiteral("BC"));
    // Leaving with Esc keeps the entry taken before the refused key.
    QVERIFY(dismiss(form, "Esc"));
    QCOMPARE(form.rec.PDL_SLIPPROV, 183);
    QCOMPARE(form.rec.SLIPPROV, QStringLiteral("BC"));
    QVERIFY(codes.msgs.shown().isEmpty());
  }

  void provinceDecidesTheCountry_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("province");
    QTest::addColumn<QString>("country");
    QTest::addColumn<int>("countryNumber");
    QTest::addColumn<QString>("countryCode");
    QTest::addColumn<bool>("readOnly");
    QTest::newRow("Canadian province") << "ON"
                                       << "ON"
                                       << "Canada" << 4 << "CAN" << true;
    QTest::newRow("US state") << "NY"
                              << "NY"
                              << "United States" << 1 << "USA" << true;
    QTest::newRow("state typed in lower case") << "ma"
                                               << "MA"
                                               << "United States" << 1 << "USA" << true;
    // The country BC gave stays until the user picks another.
    QTest::newRow("outside Canada and the USA") << "ZZ"
                                                << "ZZ"
                                                << "Canada" << 4 << "CAN" << false;
  }
  void provinceDecidesTheCountry() {
    QFETCH(QString, typed);
    QFETCH(QString, province);
    QFETCH(QString, country);
    QFETCH(int, countryNumber);
    QFETCH(QString, countryCode);
    QFETCH(bool, readOnly);
    Codes codes;
    Form form(*codes.loo);
    // Starts from British Columbia and Canada, so the US rows must change the country, while the
    // ZZ row shows that Canada stays but is unlocked.
    form.open(183, 4);
    form.show();
    // A save refused the record and coloured both fields red.
    form.prov->setFlagged(true);
    // The country is flagged too, although only the province is typed over: the check below
    // expects taking a province to clear the colour of both, even in the ZZ row, where the country
    // stays the same.
    form.country->setFlagged(true);
    Form::typeOver(form.prov, typed);
    QCOMPARE(form.prov->text(), province);
    QCOMPARE(form.rec.SLIPPROV, province);
    QCOMPARE(form.country->text(), country);
    QCOMPARE(form.rec.PDL_SLIPCOUNTRY, countryNumber);
    QCOMPARE(form.rec.SLIPCOUNTRY_CODE, countryCode);
    QCOMPARE(form.country->isReadOnly(), readOnly);
    for (LookupField* f : {form.prov, form.country})
      QVERIFY(f->entry()->palette().color(QPalette::Base) != kRefused);
    // A locked country also loses its lookup button, so it can be changed neither by typing nor by
    // picking.
    QCOMPARE(form.country->lookupButton()->isEnabled(), !readOnly);
    if (!readOnly) {
      // An unlocked country is completed by description, while its code is what goes into the
      // record: "Ge" gives Germany, number 5 and "DEU".
      Form::typeOver(form.country, QStringLiteral("Ge"));
      QCOMPARE(form.country->text(), QStringLiteral("Germany"));
      QCOMPARE(form.rec.PDL_SLIPCOUNTRY, 5);
      QCOMPARE(form.rec.SLIPCOUNTRY_CODE, QStringLiteral("DEU"));
    }
    QCOMPARE(form.beeps, 0);
  }

  void storedRecordShowsOnOpeningAndFollowsTheRuleWhenShown_data() {
    QTest::addColumn<int>("provNumber");
    QTest::addColumn<int>("countryNumber");
    QTest::addColumn<QString>("province");
    QTest::addColumn<QString>("countryOnOpening");
    QTest::addColumn<QString>("countryShown");
    QTest::addColumn<bool>("readOnly");
    // 190 is Quebec and 2 is France. Opening shows the pair as stored, and showing the form
    // corrects the country to Canada.
    QTest::newRow("province with a stale country") << 190 << 2 << "QC"
                                                   << "France"
                                                   << "Canada" << true;
    QTest::newRow("outside keeps its country") << 199 << 2 << "ZZ"
                                               << "France"
                                               << "France" << false;
    // A province number that names nothing, a country number that names a province.
    QTest::newRow("numbers naming no entry") << 9999 << 183 << ""
                                             << ""
                                             << "" << false;
  }
  void storedRecordShowsOnOpeningAndFollowsTheRuleWhenShown() {
    QFETCH(int, provNumber);
    QFETCH(int, countryNumber);
    QFETCH(QString, province);
    QFETCH(QString, countryOnOpening);
    QFETCH(QString, countryShown);
    QFETCH(bool, readOnly);
    Codes codes;
    Form form(*codes.loo);
    // A marker that shows whether the code was copied: a number that names a province overwrites
    // "XX", while 9999 finds nothing and leaves it.
    form.rec.SLIPPROV = QStringLiteral("XX");
    form.open(provNumber, countryNumber);
    QCOMPARE(form.prov->text(), province);
    QCOMPARE(form.rec.SLIPPROV, province.isEmpty() ? QStringLiteral("XX") : province);
    QCOMPARE(form.country->text(), countryOnOpening);
    // Still unlocked in all rows, because the province rule has not run yet; show() on the next
    // line triggers it.
    QVERIFY(!form.country->isReadOnly());
    form.show();
    QCOMPARE(form.country->text(), countryShown);
    QCOMPARE(form.country->isReadOnly(), readOnly);
    // A number that names no entry stays in the record: 9999 is not cleared by opening or showing
    // the form.
    QCOMPARE(form.rec.PDL_SLIPPROV, provNumber);
  }

  void countryLookupListsOnlyCountriesByName() {
    Codes codes;
    Form form(*codes.loo);
    form.show();
    // The country field shows descriptions, so its button opens the window by description; the
    // province field opens the one by code.
    QTest::mouseClick(form.country->lookupButton(), Qt::LeftButton);
    auto* byDesc = qobject_cast<PDL_BrowseByDesc*>(form.lookup());
    QVERIFY(byDesc);
    QCOMPARE(LookupTopic, PDL_Country);
    QCOMPARE(byDesc->windowTitle(), QStringLiteral("Look Up by Description"));
    QCOMPARE(listOf(byDesc)->model()->columnCount(), 1);
    QCOMPARE(header(byDesc, 0), QStringLiteral("Description"));
    QCOMPARE(column(byDesc, 0), (QStringList{"Canada", "France", "Germany", "Mexico",
                                             "United Kingdom", "United States"}));
    QCOMPARE(button(byDesc, "SELECT")->text(), QStringLiteral("&Select"));
    QCOMPARE(button(byDesc, "CLOSE")->text(), QStringLiteral("Close"));
    // The step locator: a character typed after a pause moves to the first entry that begins
    // with it.
    QTest::keyClick(listOf(byDesc), 'u');
    QCOMPARE(highlighted(byDesc, 0), QStringLiteral("United Kingdom"));
    // Without the pause, "M" could count as the second letter after "u" instead of starting a new
    // search.
    nr4test::pauseTyping();
    QTest::keyClick(listOf(byDesc), 'M');
    QCOMPARE(highlighted(byDesc, 0), QStringLiteral("Mexico"));
    // Select closes the window through the event loop, so the test waits for it to go before
    // reading the field and the record.
    QTest::mouseClick(button(byDesc, "SELECT"), Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([&] { return !form.lookup(); }));
    QCOMPARE(form.country->text(), QStringLiteral("Mexico"));
    QCOMPARE(form.rec.PDL_SLIPCOUNTRY, 3);
    QCOMPARE(form.rec.SLIPCOUNTRY_CODE, QStringLiteral("MEX"));
  }

  void codeLookupSortsByEitherTab() {
    Codes codes;
    Form form(*codes.loo);
    form.show();
    // Alt+Down in the entry opens the lookup just as the button does.
    QTest::keyClick(form.prov->entry(), Qt::Key_Down, Qt::AltModifier);
    auto* byCode = qobject_cast<PDL_BrowseByCode*>(form.lookup());
    QVERIFY(byCode);
    auto* tabs = byCode->findChild<QTabBar*>(QStringLiteral("ORDERS"));
    QCOMPARE(tabs->currentIndex(), 0);
    QCOMPARE(tabs->tabText(0), QStringLiteral("&Abbreviation"));
    QCOMPARE(tabs->tabText(1), QStringLiteral("&Description"));
    QCOMPARE(header(byCode, 0), QStringLiteral("Abbreviation"));
    QCOMPARE(button(byCode, "CLOSE")->text(), QStringLiteral("&Close"));
    // Only the provinces and states, though other topics hold some of the same codes.
    QCOMPARE(column(byCode, 0), (QStringList{"AB", "AK", "BC", "MA", "NY", "ON", "QC", "ZZ"}));
    QTest::keyClick(listOf(byCode), 'o');
    QCOMPARE(highlighted(byCode, 0), QStringLiteral("ON"));

    // The second tab sorts by description. Alaska (AK) now comes before Alberta (AB), and ZZ,
    // called "Other", moves from the end to a place before Quebec.
    tabs->setCurrentIndex(1);
    QCOMPARE(column(byCode, 1),
             (QStringList{"Alaska", "Alberta", "British Columbia", "Massachusetts", "New York",
                          "Ontario", "Other", "Quebec"}));
    QCOMPARE(highlighted(byCode, 1),
             QStringLiteral("Ontario")); // the highlight moved with the order
    // Typing now searches the descriptions: "Q" finds Quebec, whose code is read from column 0.
    // Return then takes the highlighted entry as Select would.
    QTest::keyClick(listOf(byCode), 'Q');
    QCOMPARE(highlighted(byCode, 0), QStringLiteral("QC"));
    QTest::keyClick(listOf(byCode), Qt::Key_Return);
    QVERIFY(QTest::qWaitFor([&] { return !form.lookup(); }));
    QCOMPARE(form.prov->text(), QStringLiteral("QC"));
    QCOMPARE(form.rec.PDL_SLIPPROV, 190);
    QCOMPARE(form.country->text(), QStringLiteral("Canada"));
  }

  void closingTheLookupChangesNothing_data() {
    QTest::addColumn<bool>("byCode");
    QTest::addColumn<QString>("how");
    QTest::newRow("by code, Esc") << true << "Esc";
    QTest::newRow("by code, Close") << true << "Close";
    QTest::newRow("by description, Esc") << false << "Esc";
    QTest::newRow("by description, Close") << false << "Close";
  }
  void closingTheLookupChangesNothing() {
    QFETCH(bool, byCode);
    QFETCH(QString, how);
    Codes codes;
    Form form(*codes.loo);
    form.open(199, 2); // outside Canada and the USA, so the country can be picked
    form.show();
    // A copy of the whole record, against which both numbers and both codes are compared after
    // closing.
    const Payer before = form.rec;
    LookupField* field = byCode ? form.prov : form.country;
    const QString shown = field->text();
    field->pressLookup();
    QVERIFY(form.lookup());
    // In the code list "N" leads to NY, so the window closes with an entry highlighted other than
    // the ZZ on record, and that entry must not be taken.
    QTest::keyClick(listOf(form.lookup()), 'N');
    QVERIFY(dismiss(form, how));
    QCOMPARE(field->text(), shown);
    QCOMPARE(form.rec.PDL_SLIPPROV, before.PDL_SLIPPROV);
    QCOMPARE(form.rec.PDL_SLIPCOUNTRY, before.PDL_SLIPCOUNTRY);
    QCOMPARE(form.rec.SLIPPROV, before.SLIPPROV);
    QCOMPARE(form.rec.SLIPCOUNTRY_CODE, before.SLIPCOUNTRY_CODE);
  }

  void leavingTheFieldKeepsTheEntryTaken() {
    Codes codes;
    Form form(*codes.loo);
    form.show();
    QTest::keyClicks(form.prov->entry(), "B");
    // Backspace takes the completed rest away with the character typed.
    QTest::keyClick(form.prov->entry(), Qt::Key_Backspace);
    QCOMPARE(form.prov->text(), QString());
    // Emptying the entry does not clear the record: 183 stays, and leaving the field brings its
    // text back.
    QCOMPARE(form.rec.PDL_SLIPPROV, 183);
    // The event is sent straight to the entry, so the test does not depend on which window has the
    // focus. sendEvent handles it before returning and does not take ownership, so it can live on
    // the stack.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(form.prov->entry(), &out);
    QCOMPARE(form.prov->text(), QStringLiteral("BC"));
    QCOMPARE(form.rec.PDL_SLIPPROV, 183);
    QCOMPARE(form.beeps, 0);
    QVERIFY(!form.lookup());
  }

  void viewModeOpensNoLookup() {
    Codes codes;
    Form form(*codes.loo);
    form.open(183, 4);
    form.show();
    form.prov->setViewOnly(true);
    // Tries the button's action, the F4 key and a typed letter in turn. View mode ignores all
    // three without a beep.
    form.prov->pressLookup();
    QTest::keyClick(form.prov->entry(), Qt::Key_F4);
    QTest::keyClicks(form.prov->entry(), "Q");
    QVERIFY(!form.lookup());
    QCOMPARE(form.prov->text(), QStringLiteral("BC"));
    QCOMPARE(form.beeps, 0);
    // The province rule's unlocking of a country does not undo the view mode.
    form.country->setViewOnly(true);
    // Checks the line edit itself: it stays read-only as long as view mode is on, whatever
    // setReadOnly says.
    form.country->setReadOnly(false);
    QVERIFY(form.country->entry()->isReadOnly());
  }

  // An accented name sorts with its base letter, and type-ahead finds it typed with the
  // accent or without.
  void accentedNamesSortAndAreFoundByTheirBaseLetters_data() {
    QTest::addColumn<QString>("typed");
    QTest::newRow("without the accent") << "Etats";
    QTest::newRow("with the accent") << "États";
    QTest::newRow("in small letters") << "etats";
  }
  void accentedNamesSortAndAreFoundByTheirBaseLetters() {
    QFETCH(QString, typed);
    // Opens the French file from the start, so no switch of language is needed.
    Codes codes(1);
    Form french(*codes.loo);
    french.show();
    Form::typeOver(french.prov, QStringLiteral("ZZ")); // the country is typed
    Form::typeOver(french.country, typed);
    // The completed text is the stored name, accent and capital included, whichever way the user
    // typed the beginning.
    QCOMPARE(french.country->text(), QStringLiteral("États-Unis"));
    QCOMPARE(french.rec.SLIPCOUNTRY_CODE, QStringLiteral("USA"));
    QCOMPARE(french.beeps, 0);
    french.country->pressLookup();
    LookupBrowse* byDesc = french.lookup();
    QVERIFY(byDesc);
    // États-Unis stands between Canada and France. Sorting by character code would put "É" after
    // "Z", and so at the end of the list.
    QCOMPARE(column(byDesc, 0), (QStringList{"Allemagne", "Canada", "États-Unis", "France",
                                             "Mexique", "Royaume-Uni"}));
    QVERIFY(dismiss(french, "Esc"));
  }

  void frenchShowsTheSameEntriesInFrench() {
    Codes codes;
    auto english = std::make_unique<Form>(*codes.loo);
    english->open(186, 1);
    QCOMPARE(english->country->text(), QStringLiteral("United States"));
    // The English form refers to the table that useLanguage is about to destroy, so it has to go
    // first.
    english.reset();

    codes.useLanguage(1);
    Form french(*codes.loo);
    // The record stores numbers, not names: 186 and 1 name New York and the United States in both
    // files, so a record saved in one language opens in the other.
    french.open(186, 1);
    french.show();
    QCOMPARE(french.prov->text(), QStringLiteral("NY"));
    QCOMPARE(french.country->text(), QStringLiteral("États-Unis"));
    QCOMPARE(french.rec.SLIPCOUNTRY_CODE, QStringLiteral("USA"));
    // Outside Canada and the USA, so the country's lookup opens.
    Form::typeOver(french.prov, QStringLiteral("ZZ"));
    french.country->pressLookup();
    LookupBrowse* byDesc = french.lookup();
    QVERIFY(byDesc);
    QCOMPARE(byDesc->windowTitle(), QStringLiteral("Recherche par description"));
    QCOMPARE(button(byDesc, "SELECT")->text(), QStringLiteral("&Sélectionner"));
    QVERIFY(column(byDesc, 0).contains(QStringLiteral("Royaume-Uni")));
    // The lookup opens with the field's present entry highlighted.
    QCOMPARE(highlighted(byDesc, 0), QStringLiteral("États-Unis"));
    QTest::keyClick(listOf(byDesc), 'A');
    QTest::mouseClick(button(byDesc, "SELECT"), Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([&] { return !french.lookup(); }));
    QCOMPARE(french.country->text(), QStringLiteral("Allemagne"));
    QCOMPARE(french.rec.PDL_SLIPCOUNTRY, 5); // the same entry as "Germany"
  }
};

NR4_TEST(LookupFieldTest)
#include "LookupFieldTest.moc"
