// The alignment dialog: its texts in both languages, corrections typed in the language's own
// way and held to one inch, and the nine characters each of its four ways out answers with.
#include "ScriptedMessages.h"
#include "TestDirs.h"
#include "TestMain.h"
#include "UiHelpers.h"
#include "core/base/Globals.h"
#include "ui/printing/FnAlignment.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <optional>

using namespace nr4;
using namespace nr4test;

// Runs the alignment dialog once per data row and compares its texts, or the string it hands back,
// with the row's. open() starts it with a callback that stores the result in answer_,
// typeCorrection() fills a box by key strokes, and the tests find widgets by object name. Language
// and default locale are set before open(), and the locale returns to Canadian English at the end.
// A printing answer is one digit for the way out (1 data, 0 test print), then four digits for X
// and four for Y, each 3000 plus the correction in thousandths of an inch.
class AlignmentDialogTest : public QObject {
  Q_OBJECT

  std::optional<QString> answer_;

  // answer_ is emptied first, so an answer left by an earlier row cannot pass for this one's. The
  // callback captures the test object, so the dialog must not outlive it.
  QPointer<FnAlignment> open() {
    answer_.reset();
    QPointer<FnAlignment> d =
        FnAlignment::run(nullptr, [this](const QString& result) { answer_ = result; });
    QCoreApplication::processEvents();
    return d;
  }

  // Types over the whole correction, as a user does, and leaves the field.
  static void typeCorrection(QObject* d, const char* name, const QString& typed) {
    auto* box = child<CorrectionBox>(d, name);
    box->setFocus();
    box->selectAll();
    // Keys go in one at a time, so the box judges each partial text, such as "-" or "1.", before
    // the next character arrives.
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, typed);
    // Focus stays in the box here, so the typed text has to be turned into the value explicitly.
    box->interpretText();
  }

private slots:
  // texts() ends with its dialog still open, so windows are cleared after each row.
  void cleanup() { deleteWindowsLeft(); }

  void texts_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("texts");
    // The strings stand in the order texts() collects them: title, five labels, four buttons, then
    // the X correction. In a button text & marks the shortcut key and && is a plain ampersand.
    QTest::newRow("English") << 0
                             << QStringList{"Alignment - Change in Inches",
                                            "Left",
                                            "Right (+)",
                                            "Up",
                                            "Down (+)",
                                            "Do not use cumulative values",
                                            "Print &Xs && 9s",
                                            "Print &Data",
                                            "&Cancel",
                                            "Close",
                                            "0.00"};
    QTest::newRow("French") << 1
                            << QStringList{"Alignement - Modification en pouces",
                                           "Gauche",
                                           "Droite (+)",
                                           "En haut",
                                           "En bas (+)",
                                           "Ne pas utiliser des valeurs cumulatives",
                                           "Imprimer des &X et des 9",
                                           "Imprimer &données",
                                           "&Annuler",
                                           "Fermer",
                                           "0,00"};
  }
  void texts() {
    QFETCH(int, language);
    QFETCH(QStringList, texts);
    TestDirs dirs;
    G.Language = language;
    QLocale::setDefault(
        QLocale(language == 1 ? QLocale::French : QLocale::English, QLocale::Canada));
    QPointer<FnAlignment> d = open();
    QStringList got{d->windowTitle()};
    for (const char* l : {"LEFT", "RIGHT", "UP", "DOWN", "WARNING"})
      got << child<QLabel>(d, l)->text();
    for (const char* b : {"PRINTTEST", "PRINTDATA", "CANCEL", "CLOSE"})
      got << child<QPushButton>(d, b)->text();
    got << child<CorrectionBox>(d, "XCHANGE")->text();
    QCOMPARE(got, texts);
    // The box counts in whole hundredths of an inch, so this is the number behind the "0.00" it
    // shows.
    QCOMPARE(child<CorrectionBox>(d, "YCHANGE")->value(), 0);
    QCOMPARE(d->property("helpTopic").toString(), QStringLiteral("Alignment.htm"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::Canada));
  }

  void answers_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("x");
    QTest::addColumn<QString>("y");
    QTest::addColumn<QString>("button"); // "" for Esc
    QTest::addColumn<QString>("result");
    QTest::newRow("data without a change") << 0 << ""
                                           << ""
                                           << "PRINTDATA"
                                           << "130003000";
    // 0.25 gives 3000 + 250 = 3250 and -0.10 gives 3000 - 100 = 2900, hence 1, 3250, 2900.
    // Starting from 3000 keeps both numbers unsigned and four digits wide: -1 inch is 2000, 1 inch
    // is 4000.
    QTest::newRow("data, right and up") << 0 << "0.25"
                                        << "-0.10"
                                        << "PRINTDATA"
                                        << "132502900";
    QTest::newRow("test print") << 0 << "-1"
                                << "1.00"
                                << "PRINTTEST"
                                << "020004000";
    QTest::newRow("French decimal comma") << 1 << "0,05"
                                          << "-0,5"
                                          << "PRINTTEST"
                                          << "030502500";
    // The key that would pass one inch is refused, and the value is not clamped: "1.5" stays at
    // "1." and answers 4000, while "-3" stays at a lone minus, which counts as no correction,
    // 3000.
    QTest::newRow("beyond an inch is not taken") << 0 << "1.5"
                                                 << "-3"
                                                 << "PRINTDATA"
                                                 << "140003000";
    // The word is padded with three spaces to the nine characters; the 0.25 typed before is
    // dropped.
    QTest::newRow("cancel") << 0 << "0.25"
                            << ""
                            << "CANCEL"
                            << "Cancel   ";
    QTest::newRow("close") << 0 << "0.25"
                           << ""
                           << "CLOSE"
                           << "         ";
    // Esc gives the nine blanks of Close, not the answer of Cancel.
    QTest::newRow("Esc closes") << 0 << "0.25"
                                << ""
                                << ""
                                << "         ";
  }
  void answers() {
    QFETCH(int, language);
    QFETCH(QString, x);
    QFETCH(QString, y);
    QFETCH(QString, button);
    QFETCH(QString, result);
    TestDirs dirs;
    G.Language = language;
    QLocale::setDefault(
        QLocale(language == 1 ? QLocale::French : QLocale::English, QLocale::Canada));
    QPointer<FnAlignment> d = open();
    if (!x.isEmpty()) typeCorrection(d, "XCHANGE", x);
    if (!y.isEmpty()) typeCorrection(d, "YCHANGE", y);
    if (button.isEmpty())
      QTest::keyClick(d, Qt::Key_Escape);
    else
      press(d, qPrintable(button));
    // "none" matches no row, so a dialog that closed without calling back fails here.
    QCOMPARE(answer_.value_or(QStringLiteral("none")), result);
    QVERIFY(gone(d));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::Canada));
  }
};

NR4_TEST(AlignmentDialogTest)
#include "AlignmentDialogTest.moc"
