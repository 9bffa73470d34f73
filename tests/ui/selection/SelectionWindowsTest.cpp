// The two selection windows, opened for real as a run opens them: the checks before they open,
// their captions and texts in both languages, tagging from the buttons, the menu and the mouse,
// the filter, the searches for tags, Continue and the count the run receives.
#include "PayerDesk.h"
#include "ScriptedMessages.h"
#include "TestDirs.h"
#include "TestMain.h"
#include "UiHelpers.h"
#include "core/base/Globals.h"
#include "core/data/LookupFiles.h"
#include "core/data/Records.h"
#include "core/data/Table.h"
#include "core/selection/TagStore.h"
#include "core/shell/DataDirectory.h"
#include "ui/selection/TagPayers.h"
#include "ui/selection/TagRecipients.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <optional>

using namespace nr4;

namespace {
// The operator that Desk signs on as and that tagged() looks marks up under. Both must use the
// same number, or marks made through the windows would not be found in the store.
constexpr std::int32_t kOperator = 3;
// The buttons that need at least one row to act on. SHOWTAGGED is left out because it must stay
// usable on an empty list, as onlyTaggedShownTagAllChangesNothingAndFlipAllClears checks.
constexpr const char* kTagging[] = {"TAGONE",   "UNTAGONE", "FLIPONE", "TAGALL",
                                    "UNTAGALL", "FLIPALL",  "PREVTAG", "NEXTTAG"};

// A payer desk with an operator signed on and the lookup files in place, so that a window can
// open. Construct it after TestDirs, since the constructor works on G.StartPath.
struct Desk : nr4test::PayerDesk {
  Desk() {
    QString error;
    // QVERIFY would just return from the constructor and let the test run on with a half-made
    // desk, so a failure here ends the program instead.
    if (!installLookupFiles(G.StartPath, &error))
      qFatal("cannot install the lookup files: %s", qPrintable(error));
    G.User = kOperator;
  }
  // Asks the store itself and not the window's mark column, so it also answers for records that
  // have no row and for windows already closed. The tag user is set again before each lookup.
  bool tagged(int job, std::int32_t record) {
    SetTagUser(kOperator);
    return tags.IsTagged(job, record);
  }
  // Built on the workspace of the base class, which is complete before this member is constructed.
  TagStore tags{ws};
};

// The count the run received, once the window closed.
struct Outcome {
  // Empty until the receiver is called, which lets a test tell "not called yet" from "called with
  // 0".
  std::optional<std::int32_t> count;
  // The returned function keeps a pointer to this object, so the Outcome must stay in place for as
  // long as the window may still report.
  std::function<void(std::int32_t)> receiver() {
    return [this](std::int32_t n) { count = n; };
  }
};

// The displayed text of one column, top to bottom, for the rows the list has at this moment.
// Column 0 holds the mark, "X" for payers and "*" for recipients, empty when untagged; column 1
// holds the name.
QStringList column(SelectionWindow* w, int c) {
  QStringList out;
  const BrowseModel* m = w->list()->model();
  for (int r = 0; r < m->rowCount(); ++r)
    out << m->data(m->index(r, c)).toString();
  return out;
}

// Moves the highlight without a mouse event, so the mark is not flipped as a click on column 0
// would do. Rows count from 0 in the order and filter now shown.
void highlight(SelectionWindow* w, int row) {
  w->list()->view()->setCurrentIndex(w->list()->model()->index(row, 1));
}

void press(SelectionWindow* w, const char* name) {
  // click() on a disabled button does nothing, so the state is checked first to make that visible.
  // QVERIFY2 leaves just this helper: the failure is recorded, but the calling test goes on to its
  // next line.
  QPushButton* b = w->button(name);
  QVERIFY2(b && b->isEnabled(), name);
  b->click();
}

void settle() {
  // A window that closes is deleted through a deferred event, which waits for the event loop.
  // Sending those events here destroys it at once, so that a QPointer to it turns null and can be
  // checked.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
} // namespace

// Each test builds TestDirs, ScriptedMessages and Desk in that order, then opens a window through
// run() and works it by its buttons. Windows are held in a QPointer because they destroy
// themselves after closing.
class SelectionWindowsTest : public QObject {
  Q_OBJECT

private slots:
  // In the two operator rows the payer is missing as well, so they also show that the operator is
  // checked first.
  void noOperatorOrNoPayerOpensNoWindow_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<bool>("withOperator");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("text");
    QTest::newRow("operator") << 0 << false << "Operator Required"
                              << "Before you can proceed, you\nmust select an operator name.\nSee "
                                 "menu item  Browse -- Operators.";
    QTest::newRow("opérateur")
        << 1 << false << "Opérateur requis"
        << "Avant de continuer,\nvous devez choisir un nom d'opérateur.\nVoir le point du menu "
           "Parcourir -- Opérateurs.";
    QTest::newRow("payer")
        << 0 << true << "Payer Required"
        << "Before you can proceed,\nyou must select the payer.\nSee menu item  Browse -- Payers.";
    QTest::newRow("payeur")
        << 1 << true << "Payeur requis"
        << "Avant de continuer,\nvous devez choisir un payeur.\nVoir le point du menu Parcourir -- "
           "Payeurs.";
  }
  // A refused opening returns null yet still calls the receiver with 0, so a caller waiting for
  // the count is answered in either case.
  void noOperatorOrNoPayerOpensNoWindow() {
    QFETCH(int, language);
    QFETCH(bool, withOperator);
    QFETCH(QString, caption);
    QFETCH(QString, text);
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    Desk d;
    G.Language = language;
    G.User = withOperator ? kOperator : 0;
    // Cleared for all rows: with an operator signed on, this is what makes the second check fail.
    G.CurrentPayer = 0;
    Outcome outcome;
    QVERIFY(!TagRecipients::run(nullptr, 601, outcome.receiver()));
    // The receiver has run before run() returns; no events are processed in between.
    QCOMPARE(outcome.count, std::optional<std::int32_t>(0));
    // One message even when operator and payer are both missing: the first failed check ends the
    // opening.
    QCOMPARE(msgs.shown().size(), 1);
    QCOMPARE(msgs.lastCaption(), caption);
    QCOMPARE(msgs.lastText(), text);
    QCOMPARE(msgs.last().icon, MessageIcon::Exclamation);
    QVERIFY(msgs.last().beep);
    // The payer window is tried for the missing operator alone. It does not depend on a valid
    // current payer, as the end of aSecondSelectionStartsWithOnlyTheCurrentPayer shows.
    if (!withOperator) {
      // Without the reset, the 0 left by the recipient window would satisfy the next comparison
      // even if TagPayers did not report at all.
      outcome.count.reset();
      QVERIFY(!TagPayers::run(nullptr, 106, true, outcome.receiver()));
      QCOMPARE(outcome.count, std::optional<std::int32_t>(0));
      QCOMPARE(msgs.lastCaption(), caption);
    }
  }

  // The third caption is not the first one again: at opening there is a dash before "All", and
  // after the filter has been switched on and off there is none. The two windows also differ in
  // their French filtered captions, where the payers' one adds "Seulement".
  void captionsAndTextsFollowTheLanguage_data() {
    QTest::addColumn<bool>("payers");
    QTest::addColumn<int>("job");
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("captions"); // at open, tagged only, all again
    QTest::addColumn<QStringList>("texts"); // TAGALL, filter while tagged only, first tab, headers
    QTest::newRow("slips, recipients")
        << false << 601 << 0
        << QStringList{"Select for NR4 Slips - All Recipients",
                       "Select for NR4 Slips Tagged Recipients Only",
                       "Select for NR4 Slips All Recipients"}
        << QStringList{"Tag &All", "Sho&w All", "&Name", "Name", "Identifier"};
    QTest::newRow("labels, recipients, French")
        << false << 605 << 1
        << QStringList{"Sélectionner pour Étiquettes d'adresse - Tous Bénéficiaires",
                       "Sélectionner pour Étiquettes d'adresse Bénéficiaires Choisis",
                       "Sélectionner pour Étiquettes d'adresse Tous Bénéficiaires"}
        << QStringList{"Tout C&hoisir", "&Montrer Tous", "&Nom", "Nom", "Code de Tri"};
    QTest::newRow("return, payers")
        << true << 107 << 0
        << QStringList{"Select for Make RevCan Diskette - All Payers",
                       "Select for Make RevCan Diskette Tagged Payers Only",
                       "Select for Make RevCan Diskette All Payers"}
        << QStringList{"Tag &All", "Sho&w All", "&Name", "Payer name", "Identifier"};
    QTest::newRow("summary, payers, French")
        << true << 106 << 1
        << QStringList{"Sélectionner pour Sommaire NR4 - Tous Payeurs",
                       "Sélectionner pour Sommaire NR4 Payeurs Choisis Seulement",
                       "Sélectionner pour Sommaire NR4 Tous Payeurs"}
        << QStringList{"Tout C&hoisir", "&Montrer Tous", "&Nom", "Nom de Sommaire", "Code de Tri"};
  }
  void captionsAndTextsFollowTheLanguage() {
    QFETCH(bool, payers);
    QFETCH(int, job);
    QFETCH(int, language);
    QFETCH(QStringList, captions);
    QFETCH(QStringList, texts);
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    Desk d;
    G.CurrentPayer = d.addPayer(QStringLiteral("Acme"));
    G.Language = language;
    // The two run() functions return unrelated pointer types, so one side is cast to the common
    // base to give the conditional expression a single type.
    QPointer<SelectionWindow> w =
        payers ? static_cast<SelectionWindow*>(TagPayers::run(nullptr, job, false))
               : TagRecipients::run(nullptr, job);
    QVERIFY(w);
    QCOMPARE(w->property("helpTopic").toString(), QStringLiteral("Tagging.htm"));
    QCOMPARE(w->windowTitle(), captions[0]);
    QCOMPARE(w->button("TAGALL")->text(), texts[0]);
    // Expected in English in the French rows too: the language changes the button's text but not
    // its tip.
    QCOMPARE(w->button("TAGALL")->toolTip(), QStringLiteral("Tag all items"));
    QCOMPARE(w->findChild<QTabBar*>(QStringLiteral("ORDERS"))->tabText(0), texts[2]);
    QCOMPARE(w->list()->model()->headerData(1, Qt::Horizontal).toString(), texts[3]);
    QCOMPARE(w->list()->model()->headerData(2, Qt::Horizontal).toString(), texts[4]);
    // Remembered from the window rather than spelled out, since it is needed just to show that two
    // presses bring the same text back.
    const QString filterAtOpen = w->button("SHOWTAGGED")->text();
    press(w, "SHOWTAGGED");
    QVERIFY(w->showsTaggedOnly());
    QCOMPARE(w->windowTitle(), captions[1]);
    QCOMPARE(w->button("SHOWTAGGED")->text(), texts[1]);
    press(w, "SHOWTAGGED");
    QCOMPARE(w->windowTitle(), captions[2]);
    QCOMPARE(w->button("SHOWTAGGED")->text(), filterAtOpen);
    // The right-click menu repeats the buttons, in its own order, with their texts.
    QStringList menu;
    for (QAction* a : w->listMenu()->actions())
      menu << (a->isSeparator() ? QStringLiteral("-") : a->text());
    QStringList buttons;
    // The dash stands for a separator. The expected texts are read from the buttons themselves, so
    // the comparison holds in both languages and fails if a menu entry and its button drift apart.
    for (const char* name : {"TAGONE", "UNTAGONE", "FLIPONE", "-", "TAGALL", "UNTAGALL", "FLIPALL",
                             "-", "PREVTAG", "NEXTTAG"})
      buttons << (name[0] == '-' ? QStringLiteral("-") : w->button(name)->text());
    QCOMPARE(menu, buttons);
    // Closing is enough to destroy the window; once the deferred deletion has been delivered the
    // pointer must be null.
    w->close();
    settle();
    QVERIFY(!w);
  }

  // Both rounds expect the same opening state. The first leaves all three payers tagged in the
  // store, so the second passes only if opening clears the old tags and marks the current payer
  // afresh.
  void aSecondSelectionStartsWithOnlyTheCurrentPayer() {
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    Desk d;
    const std::int32_t a = d.addPayer(QStringLiteral("Alpha"));
    const std::int32_t b = d.addPayer(QStringLiteral("Beta"));
    const std::int32_t c = d.addPayer(QStringLiteral("Gamma"));
    // Beta is in the middle by name, so a window that simply opened on its first or last row would
    // be noticed.
    G.CurrentPayer = b;
    for (int round = 0; round < 2; ++round) {
      Outcome outcome;
      QPointer<TagPayers> w = TagPayers::run(nullptr, 106, true, outcome.receiver());
      QVERIFY(w);
      QCOMPARE(column(w, 0), (QStringList{"", "X", ""}));
      QCOMPARE(w->list()->highlightedRow(), 1); // the window opens on the current payer
      highlight(w, 0);
      press(w, "TAGONE");
      highlight(w, 2);
      // On an untagged row FLIPONE has the same effect as TAGONE, so rows 0 and 2 end up marked by
      // different buttons.
      press(w, "FLIPONE");
      QCOMPARE(column(w, 0), (QStringList{"X", "X", "X"}));
      QCOMPARE(w->list()->highlightedRow(), 2);
      press(w, "CANCEL");
      // Cancel reports 0 although three payers are tagged; the tags themselves are not undone.
      QCOMPARE(outcome.count, std::optional<std::int32_t>(0));
      QVERIFY(d.tagged(106, a) && d.tagged(106, b) && d.tagged(106, c)); // until the next opening
      settle();
      QVERIFY(!w);
    }
    // A current payer deleted meanwhile is forgotten.
    d.payers.clear();
    // remove() acts on the record last fetched, so Beta is first found by its number.
    d.payers.rec.AUTOINC = b;
    QCOMPARE(d.payers.fetch(Payer::KeyAutoInc), Status::Ok);
    QCOMPARE(d.payers.remove(), Status::Ok);
    // G.CurrentPayer still holds the deleted number. The name is filled in by hand so that the
    // check below can see it being emptied.
    G.CurrentPayerName = QStringLiteral("Beta");
    QPointer<TagPayers> w = TagPayers::run(nullptr, 106, true);
    // Alpha and Gamma remain, and neither is marked in place of the missing payer.
    QCOMPARE(column(w, 0), (QStringList{"", ""}));
    QCOMPARE(G.CurrentPayer, 0);
    QCOMPARE(G.CurrentPayerName, QString());
    w->close();
    QVERIFY(msgs.shown().isEmpty());
  }

  // For job 601 what counts is the slips to print, not the payers tagged. Two payers are tagged
  // here, but their recipients have no slip, so the total is 0 and the window asks before it
  // closes.
  void slipsWithNothingToPrintAskWhetherToCancel() {
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    Desk d;
    for (const char* name : {"Alpha", "Beta"})
      d.addRecipient(d.addPayer(QString::fromLatin1(name)), QStringLiteral("No slip"), false);
    Outcome outcome;
    QPointer<TagPayers> w = TagPayers::run(nullptr, 601, false, outcome.receiver());
    press(w, "TAGALL");
    // Tagging all goes on after the click returns, and CONTINUE is disabled until it ends, so the
    // test has to wait here.
    QTRY_VERIFY(!w->isBusy());
    // The question is asked inside the click, so its answer must be lined up beforehand.
    msgs.answer(MessageButton::No);
    press(w, "CONTINUE");
    QCOMPARE(msgs.lastCaption(), QStringLiteral("No Records Selected"));
    QCOMPARE(
        msgs.lastText(),
        QStringLiteral("There are no records selected.\nDo you want to cancel this operation?"));
    QCOMPARE(msgs.last().icon, MessageIcon::Question);
    QCOMPARE(msgs.last().buttons, (QList<MessageButton>{MessageButton::Yes, MessageButton::No}));
    QCOMPARE(msgs.last().defaultButton, MessageButton::No);
    // After No the window stays open with its marks, and the receiver has not been called.
    QVERIFY(w->isVisible());
    QVERIFY(!outcome.count);
    QCOMPARE(column(w, 0), (QStringList{"X", "X"}));
    msgs.answer(MessageButton::Yes);
    press(w, "CONTINUE");
    // After Yes the window closes and reports 0, the same as for Cancel.
    QCOMPARE(outcome.count, std::optional<std::int32_t>(0));
    QCOMPARE(msgs.shown().size(), 2);
    settle();
    QVERIFY(!w);
  }

  // Labels for job 605 count recipients whether or not they have a slip: Alpha has one of each
  // kind and Beta has one without, so tagging both payers gives 2 + 1 = 3.
  void recipientLabelsPrintEveryRecipientOfTheTaggedPayers() {
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    Desk d;
    const std::int32_t a = d.addPayer(QStringLiteral("Alpha"));
    const std::int32_t b = d.addPayer(QStringLiteral("Beta"));
    d.addPayer(QStringLiteral("Gamma"));
    d.addRecipient(a, QStringLiteral("One"), false);
    d.addRecipient(a, QStringLiteral("Two"), true);
    d.addRecipient(b, QStringLiteral("Three"), false);
    G.CurrentPayer = a;
    Outcome outcome;
    QPointer<TagPayers> w = TagPayers::run(nullptr, 605, true, outcome.receiver());
    // Row 0, Alpha, is already marked as the current payer. Beta is tagged through the menu, and
    // Gamma stays out.
    highlight(w, 1);
    // The right-click menu's entry acts as its button.
    w->listMenu()->findChild<QAction*>(QStringLiteral("MENU_TAGONE"))->trigger();
    QCOMPARE(column(w, 0), (QStringList{"X", "X", ""}));
    press(w, "CONTINUE");
    QCOMPARE(outcome.count, std::optional<std::int32_t>(3));
    QVERIFY(msgs.shown().isEmpty());
  }

  void theReturnListsAndTagsOnlyThisYearsPayers() {
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    Desk d;
    // Alpha would sort first, so if it were listed by mistake the row checks below would shift by
    // one.
    const std::int32_t old = d.addPayer(QStringLiteral("Alpha"), "2008");
    const std::int32_t b = d.addPayer(QStringLiteral("Beta"));
    d.addPayer(QStringLiteral("Gamma"));
    G.CurrentPayer = old; // not listed, so not tagged unseen
    Outcome outcome;
    QPointer<TagPayers> w = TagPayers::run(nullptr, 107, true, outcome.receiver());
    QCOMPARE(column(w, 1), (QStringList{"Beta", "Gamma"}));
    QCOMPARE(column(w, 0), (QStringList{"", ""}));
    press(w, "TAGALL");
    // The click returns while the tagging is still going on. CONTINUE is disabled meanwhile, so no
    // count can be taken from a half-tagged list.
    QVERIFY(w->isBusy());
    QVERIFY(!w->button("CONTINUE")->isEnabled());
    // QTRY_VERIFY runs the event loop while it waits, and the tagging needs that loop to get on.
    QTRY_VERIFY(!w->isBusy());
    QCOMPARE(column(w, 0), (QStringList{"X", "X"}));
    // Alpha has no row to look at, so the store is asked: tagging all must not reach payers the
    // list leaves out.
    QVERIFY(!d.tagged(107, old));
    QVERIFY(d.tagged(107, b));
    press(w, "CONTINUE");
    QCOMPARE(outcome.count, std::optional<std::int32_t>(2));
  }

  // With the filter on, the "all" buttons act on the rows shown and not on the payer's whole list.
  // The four names sort in the order they are added, so row numbers and places in r agree.
  void onlyTaggedShownTagAllChangesNothingAndFlipAllClears() {
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    Desk d;
    G.CurrentPayer = d.addPayer(QStringLiteral("Acme"));
    std::vector<std::int32_t> r;
    for (const char* name : {"Ann", "Bob", "Cy", "Dee"})
      r.push_back(d.addRecipient(G.CurrentPayer, QString::fromLatin1(name)));
    QPointer<TagRecipients> w = TagRecipients::run(nullptr, 605);
    for (int row : {1, 3}) {
      highlight(w, row);
      press(w, "TAGONE");
    }
    QCOMPARE(column(w, 0), (QStringList{"", "*", "", "*"}));
    press(w, "SHOWTAGGED");
    QCOMPARE(column(w, 1), (QStringList{"Bob", "Dee"}));
    // Bob and Dee are the rows shown and are tagged already, so nothing changes; Ann and Cy,
    // hidden by the filter, must stay untagged.
    press(w, "TAGALL");
    QTRY_VERIFY(!w->isBusy());
    QCOMPARE(column(w, 1), (QStringList{"Bob", "Dee"}));
    QVERIFY(!d.tagged(605, r[0]) && !d.tagged(605, r[2]));
    // Flipping Bob and Dee untags them, which also takes them out of the filtered list and leaves
    // it empty.
    press(w, "FLIPALL");
    QTRY_VERIFY(!w->isBusy());
    QCOMPARE(w->list()->rowCount(), 0);
    // With no row left there is nothing to tag or search, so these buttons and their menu entries
    // are disabled.
    for (const char* name : kTagging)
      QVERIFY2(!w->button(name)->isEnabled(), name);
    for (QAction* a : w->listMenu()->actions())
      QVERIFY(a->isSeparator() || !a->isEnabled());
    // This button must stay enabled, as it is the way back from an empty filtered list.
    QVERIFY(w->button("SHOWTAGGED")->isEnabled());
    press(w, "SHOWTAGGED");
    QCOMPARE(column(w, 0), (QStringList{"", "", "", ""}));
    for (const char* name : kTagging)
      QVERIFY2(w->button(name)->isEnabled(), name);
    // Now without the filter: all four rows are untagged, so one flip tags all four.
    press(w, "FLIPALL");
    QTRY_VERIFY(!w->isBusy());
    QCOMPARE(column(w, 0), (QStringList{"*", "*", "*", "*"}));
    press(w, "UNTAGALL");
    // Checked with no wait, unlike after TAGALL and FLIPALL: untagging all is complete when the
    // click returns.
    QCOMPARE(column(w, 0), (QStringList{"", "", "", ""}));
    QVERIFY(msgs.shown().isEmpty());
    w->close();
  }

  // The search starts from the row next to the highlighted one, in either direction. When it finds
  // nothing it leaves the highlight where it is and shows a message; it does not wrap round to the
  // other end.
  void theSearchForTagsStopsAtTheEnds() {
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    Desk d;
    G.CurrentPayer = d.addPayer(QStringLiteral("Acme"));
    for (int i = 0; i < 6; ++i)
      d.addRecipient(G.CurrentPayer, QStringLiteral("R%1").arg(i),
                     i != 4); // R4: no slip, not listed
    G.Language = 1;
    QPointer<TagRecipients> w = TagRecipients::run(nullptr, 601);
    // R0, R1, R2, R3 and R5 are listed, so rows 1 and 3, tagged below, are R1 and R3.
    QCOMPARE(w->list()->rowCount(), 5);
    for (int row : {1, 3}) {
      highlight(w, row);
      press(w, "FLIPONE");
    }
    highlight(w, 0);
    press(w, "NEXTTAG");
    QCOMPARE(w->list()->highlightedRow(), 1);
    press(w, "NEXTTAG");
    QCOMPARE(w->list()->highlightedRow(), 3);
    QVERIFY(msgs.shown().isEmpty());
    // No tagged row follows row 3, so this third press brings the first message.
    press(w, "NEXTTAG");
    QCOMPARE(w->list()->highlightedRow(), 3);
    QCOMPARE(msgs.lastText(), QStringLiteral("Plus d'enregistrements choisis"));
    QCOMPARE(msgs.lastCaption(), QString());
    QCOMPARE(msgs.last().icon, MessageIcon::Exclamation);
    press(w, "PREVTAG");
    QCOMPARE(w->list()->highlightedRow(), 1);
    // Row 1 is the first tagged row, so going back from it brings the second message, which makes
    // two in all.
    press(w, "PREVTAG");
    QCOMPARE(w->list()->highlightedRow(), 1);
    QCOMPARE(msgs.shown().size(), 2);
    // By the other order the search follows the list's order.
    w->findChild<QTabBar*>(QStringLiteral("ORDERS"))->setCurrentIndex(1);
    // The highlight is set again because the tab has changed the order of the rows.
    highlight(w, 0);
    press(w, "NEXTTAG");
    // The test reads the mark of the row it landed on instead of expecting a fixed row number,
    // since the place of R1 and R3 depends on the second order.
    QCOMPARE(w->list()
                 ->model()
                 ->data(w->list()->model()->index(w->list()->highlightedRow(), 0))
                 .toString(),
             QStringLiteral("*"));
    w->close();
  }

  void aClickOnTheMarkFlipsTheRowAndTypingLocates() {
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    Desk d;
    // Abe and, further down, Cyd belong to other payers but begin with the letters typed later, so
    // a locator that strayed beyond the current payer could be drawn to them.
    d.addRecipient(d.addPayer(QStringLiteral("Before")), QStringLiteral("Abe"));
    G.CurrentPayer = d.addPayer(QStringLiteral("Acme"));
    for (const char* name : {"Ann", "Bob", "Cy"})
      d.addRecipient(G.CurrentPayer, QString::fromLatin1(name));
    d.addRecipient(d.addPayer(QStringLiteral("After")), QStringLiteral("Cyd"));
    QPointer<TagRecipients> w = TagRecipients::run(nullptr, 605);
    // The rows must be laid out on screen before visualRect() can give a place to click.
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QTableView* view = w->list()->view();
    // visualRect() answers in the viewport's coordinates, so the click goes to the viewport and
    // not to the view around it.
    const auto click = [&](int row, int col) {
      QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                        view->visualRect(w->list()->model()->index(row, col)).center());
    };
    click(2, 0);
    QCOMPARE(column(w, 0), (QStringList{"", "", "*"}));
    click(1, 1); // a click on the name only highlights
    QCOMPARE(column(w, 0), (QStringList{"", "", "*"}));
    QCOMPARE(w->list()->highlightedRow(), 1);
    // A second click on the same mark takes the tag off again.
    click(2, 0);
    QCOMPARE(column(w, 0), (QStringList{"", "", ""}));
    // The locator stays within the payer's recipients.
    QTest::keyClick(view, 'C');
    QCOMPARE(w->list()->highlightedRow(), 2);
    // The pause ends the first search. Without it the A could be taken as the letter after C, and
    // no name here begins with "CA".
    nr4test::pauseTyping();
    QTest::keyClick(view, 'A');
    QCOMPARE(w->list()->highlightedRow(), 0);
    w->close();
  }

  // The recipients are added as Zoe, Al, Bo but listed as Al, Bo, Zoe. The order in which they are
  // printed at the end therefore shows which of the two the window follows.
  void continueRunsWhenPressedNotWhenFocused() {
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    Desk d;
    G.CurrentPayer = d.addPayer(QStringLiteral("Acme"));
    const std::int32_t zoe = d.addRecipient(G.CurrentPayer, QStringLiteral("Zoe"));
    const std::int32_t al = d.addRecipient(G.CurrentPayer, QStringLiteral("Al"));
    d.addRecipient(G.CurrentPayer, QStringLiteral("Bo"));
    Outcome outcome;
    QPointer<TagRecipients> w = TagRecipients::run(nullptr, 601, outcome.receiver());
    w->activateWindow();
    for (int row : {0, 2}) { // Al and Zoe
      highlight(w, row);
      press(w, "TAGONE");
    }
    QPushButton* proceed = w->button("CONTINUE");
    proceed->setFocus(Qt::TabFocusReason);
    // Lets pending focus events arrive, so that anything wrongly started by the focus would have
    // happened before the checks.
    QApplication::processEvents();
    QVERIFY(w->isVisible());
    QVERIFY(!outcome.count);
    QTest::keyClick(w->list()->view(), Qt::Key_Return); // Enter in the list starts nothing
    QVERIFY(w->isVisible());
    QVERIFY(!outcome.count);
    // The same key that did nothing in the list starts the run when the button itself has the
    // focus.
    QTest::keyClick(proceed, Qt::Key_Return);
    QCOMPARE(outcome.count, std::optional<std::int32_t>(2));
    // The receiver gets just the number; the recipients chosen are left as records in this table,
    // which the test reads through a handle of its own.
    Table<PrintOne> one(d.ws, tables::PrintOne);
    QVERIFY(one.open());
    one.clear();
    // Operator and job are filled in after clear() and before setOrder(), so that next() walks the
    // records of this selection in print sequence.
    one.rec.USER = kOperator;
    one.rec.TAGNUMBER = 601;
    one.setOrder(PrintOne::KeyPrintSeq, 2);
    QList<std::int32_t> printed;
    while (one.next() == Status::Ok)
      printed << one.rec.RCPTAUTOINC;
    // Al comes before Zoe although Zoe was added first: the sequence follows the name order of the
    // list.
    QCOMPARE(printed, (QList<std::int32_t>{al, zoe}));
  }

  void thePanelsShowTheHighlightedRecord() {
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    Desk d;
    d.payers.prime();
    d.payers.rec.SLIPNAME_01 = QStringLiteral("Acme Royalties");
    d.payers.rec.SLIPADDR_01 = QStringLiteral("1 Main St");
    d.payers.rec.SLIPCITY = QStringLiteral("Victoria");
    d.payers.rec.SLIPPCODE = QStringLiteral("V8W 1A1");
    // No recipient has been added yet, so the 12 and 7 expected below can come only from the
    // payer's stored fields and not from a count.
    d.payers.rec.NUMBERONFILE = 12;
    d.payers.rec.NUMBERSLIPSNR = 7;
    d.payers.rec.MEMO = QStringLiteral("Call in March");
    QCOMPARE(d.payers.insert(), Status::Ok);
    G.CurrentPayer = d.payers.rec.AUTOINC;
    QPointer<TagPayers> w = TagPayers::run(nullptr, 104, false);
    const auto text = [&](const char* name) {
      return w->findChild<QLabel*>(QString::fromLatin1(name))->text();
    };
    QCOMPARE(text("NAMEADDR_1"), QStringLiteral("Acme Royalties"));
    QCOMPARE(text("NAMEADDR_2"), QStringLiteral("1 Main St"));
    // City, province and postal code share one line, two spaces apart. The province is not among
    // the fields set above; BC is there without the test asking for it.
    QCOMPARE(text("NAMEADDR_3"), QStringLiteral("Victoria  BC  V8W 1A1"));
    QCOMPARE(text("PYR_NUMBERONFILE"), QStringLiteral("12"));
    QCOMPARE(text("PYR_NUMBERSLIPSNR"), QStringLiteral("7"));
    QCOMPARE(text("PYR_MEMO"), QStringLiteral("Call in March"));
    QCOMPARE(text("PYR_NUMBERONFILE_PROMPT"), QStringLiteral("Recipients on file"));
    w->close();

    d.recipients.prime();
    d.recipients.rec.PAYERAUTOINC = G.CurrentPayer;
    d.recipients.rec.NAME_01 = QStringLiteral("Jones, Ann");
    d.recipients.rec.CITY = QStringLiteral("Boston");
    d.recipients.rec.PROV = QStringLiteral("MA");
    d.recipients.rec.PCODE = QStringLiteral("02108");
    // The amount is given in hundredths: 123456 is shown as 1,234.56 in an English locale.
    d.recipients.rec.BOX16_GROSS = Money::money(123456);
    d.recipients.rec.BOX18_EXEMPTCODE = QStringLiteral("A");
    QCOMPARE(d.recipients.insert(), Status::Ok);
    QPointer<TagRecipients> r = TagRecipients::run(nullptr, 605);
    // This recipient has no street address, so the city line moves up to the second place; for the
    // payer above, with an address, it was the third.
    QCOMPARE(r->findChild<QLabel*>(QStringLiteral("NAMEADDR_2"))->text(),
             QStringLiteral("Boston  MA  02108"));
    // Put together from the locale's own separators, so the test passes whatever the machine's
    // regional settings are.
    QCOMPARE(r->findChild<QLineEdit*>(QStringLiteral("EMP_BOX16_GROSS"))->text(),
             QStringLiteral("1") + QLocale().groupSeparator() + QStringLiteral("234") +
                 QLocale().decimalPoint() + QStringLiteral("56"));
    QCOMPARE(r->findChild<QLineEdit*>(QStringLiteral("EMP_BOX18_EXEMPTCODE"))->text(),
             QStringLiteral("A"));
    QVERIFY(r->findChild<QLineEdit*>(QStringLiteral("EMP_BOX16_GROSS"))->isReadOnly());
    r->close();
    QVERIFY(msgs.shown().isEmpty());
  }

  // Enough rows that tagging them all cannot end within one turn of the event loop, which shows
  // whether the window stays responsive meanwhile.
  void aLongTagAllLeavesTheWindowAnswering() {
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    Desk d;
    G.CurrentPayer = d.addPayer(QStringLiteral("Acme"));
    constexpr int kRecipients = 20000;
    // QVERIFY cannot be used inside this function because it returns without a value, so a failed
    // insert is passed on as false.
    QVERIFY(d.recipients.transaction([&] {
      for (int i = 0; i < kRecipients; ++i) {
        d.recipients.prime();
        d.recipients.rec.PAYERAUTOINC = G.CurrentPayer;
        // Padded to five digits so that name order equals number order; without the zeros R10
        // would sort before R2.
        d.recipients.rec.NAME_01 = QStringLiteral("R%1").arg(i, 5, 10, QChar(u'0'));
        if (d.recipients.insert() != Status::Ok) return false;
      }
      return true;
    }));
    Outcome outcome;
    QPointer<TagRecipients> w = TagRecipients::run(nullptr, 605, outcome.receiver());
    press(w, "TAGALL");
    // The press returned at once; the window handles events between the slices of the walk.
    bool answeredDuringWalk = false;
    // The timer fires once the event loop runs again. If the walk held the loop until it was done,
    // isBusy() would already be false by then and the flag would stay false.
    QTimer::singleShot(0, w, [&] { answeredDuringWalk = w->isBusy(); });
    QTRY_VERIFY_WITH_TIMEOUT(!w->isBusy(), 60000);
    QVERIFY(answeredDuringWalk);
    QCOMPARE(column(w, 0).mid(0, 3), (QStringList{"*", "*", "*"}));
    QTest::keyClick(w->list()->view(), Qt::Key_End); // however far the list has counted itself
    QCOMPARE(w->list()->highlightedRow(), kRecipients - 1);
    // The highlight is on the last row, 19999, so this takes one tag away and CONTINUE must report
    // 20000 - 1.
    press(w, "UNTAGONE");
    highlight(w, 0);
    press(w, "NEXTTAG");
    // All rows but the last are tagged, so the search stops at the very next one.
    QCOMPARE(w->list()->highlightedRow(), 1);
    press(w, "CONTINUE");
    QCOMPARE(outcome.count, std::optional<std::int32_t>(kRecipients - 1));
    QVERIFY(msgs.shown().isEmpty());
  }
};

NR4_TEST(SelectionWindowsTest)
#include "SelectionWindowsTest.moc"
