// The file-name window of the filing command: the name follows the numbers, and OK needs a
// drawn random number and a submission number of at least 1.
#include "ui/efile/RevCanFileName.h"
#include "TestDirs.h"
#include "TestMain.h"
#include "UiHelpers.h"
#include "core/base/Globals.h"
#include "core/efile/ReturnFileName.h"
#include "ui/kit/FormFields.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace nr4;
using namespace nr4test;

namespace {
// Tests the window that builds a return file name from a random number and a submission number,
// along with the naming rule beneath it. The window tests inject a fixed draw, so a whole name can
// be compared. Input goes in through named widgets, and outcomes are read from the widgets, the
// dialog's result and the shared G. Each window test creates its TestDirs before the dialog, so
// the dialog is destroyed first.
std::int32_t fixedDraw() {
  return 48213377;
}

// setText does not emit editingFinished, so the signal is sent by hand; the colour, the padding
// and the file name are checked after it.
void setSubmission(QWidget& w, const QString& value) {
  auto* e = w.findChild<QLineEdit*>("L_SUBMISSIONNUM");
  e->setText(value);
  emit e->editingFinished();
}
} // namespace

class RevCanFileNameTest : public QObject {
  Q_OBJECT

private slots:
  void fileNameRule_data() {
    QTest::addColumn<int>("random");
    QTest::addColumn<int>("submission");
    QTest::addColumn<QString>("name");
    QTest::newRow("first") << 48213377 << 1 << "NR4-2009-48213377-001.xml";
    QTest::newRow("two digits") << 48213377 << 12 << "NR4-2009-48213377-012.xml";
    QTest::newRow("three digits") << 48213377 << 123 << "NR4-2009-48213377-123.xml";
    QTest::newRow("undrawn") << 12345678 << 1 << "NR4-2009-12345678-001.xml";
  }
  void fileNameRule() {
    QFETCH(int, random);
    QFETCH(int, submission);
    QFETCH(QString, name);
    QCOMPARE(returnFileName(QStringLiteral("2009"), random, submission), name);
    // "NR4-2009-" fills indexes 0 to 8, so the eight digits start at index 9.
    QCOMPARE(name.mid(9, 8), QString::number(random)); // characters 10 to 17
  }

  void drawnNumbersHaveEightDigits() {
    // The bounds are the smallest and largest eight-digit numbers, which keeps the number's place
    // in the name a fixed width without padding.
    for (int i = 0; i < 1000; ++i) {
      const std::int32_t n = drawRandomNumber();
      QVERIFY(n >= 10000000 && n <= 99999999);
    }
  }

  void okNeedsADrawnNumberAndASubmission() {
    nr4test::TestDirs dirs;
    RevCanFileName dialog;
    dialog.setDrawer(fixedDraw);
    QSignalSpy done(&dialog, &QDialog::finished);
    dialog.show();
    QCOMPARE(text(&dialog, "G_XMLFILENAMESHORT"), QStringLiteral("NR4-2009-12345678-001.xml"));
    QCOMPARE(text(&dialog, "L_RANDOMNUM"), QStringLiteral("1234 5678"));
    QCOMPARE(background(&dialog, "L_RANDOMNUM"), kDisplayOnly);

    press(&dialog, "OK"); // no number drawn yet
    QCOMPARE(done.count(), 0);
    QCOMPARE(background(&dialog, "L_RANDOMNUM"), kWarning);
    // A widget has focus only in an active window, so the second half lets the check pass where
    // the test window is not activated.
    QVERIFY(dialog.findChild<QLineEdit*>("L_SUBMISSIONNUM")->hasFocus() ||
            !dialog.isActiveWindow());

    press(&dialog, "RANDOMBUTTON");
    QCOMPARE(background(&dialog, "L_RANDOMNUM"), kDisplayOnly);
    QCOMPARE(text(&dialog, "L_RANDOMNUM"), QStringLiteral("4821 3377"));
    // With a number drawn, only the submission number can hold OK back: 0 is padded to 000 but
    // lies below the minimum of 1.
    setSubmission(dialog, QStringLiteral("0"));
    QCOMPARE(background(&dialog, "L_SUBMISSIONNUM"), kWarning);
    QCOMPARE(text(&dialog, "L_SUBMISSIONNUM"), QStringLiteral("000"));
    press(&dialog, "OK");
    QCOMPARE(done.count(), 0);
    // Past 255, as make-return refuses it, whatever put the number in the entry.
    setSubmission(dialog, QStringLiteral("256"));
    QCOMPARE(background(&dialog, "L_SUBMISSIONNUM"), kWarning);
    press(&dialog, "OK");
    QCOMPARE(done.count(), 0);

    // 12 lies between the two refused values, so OK now closes the dialog and stores both the
    // short name and the full path.
    setSubmission(dialog, QStringLiteral("12"));
    QCOMPARE(text(&dialog, "G_XMLFILENAMESHORT"), QStringLiteral("NR4-2009-48213377-012.xml"));
    QCOMPARE(text(&dialog, "L_SUBMISSIONNUM"), QStringLiteral("012"));
    press(&dialog, "OK");
    QCOMPARE(done.count(), 1);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(G.XMLFILENAMESHORT, QStringLiteral("NR4-2009-48213377-012.xml"));
    QCOMPARE(G.XMLFILENAME, dirs.dataPath() + "NR4-2009-48213377-012.xml");
  }

  void cancelSetsNothing() {
    nr4test::TestDirs dirs;
    RevCanFileName dialog;
    dialog.setDrawer(fixedDraw);
    dialog.show();
    // OK comes before Cancel, as in every other form.
    QVERIFY(child(&dialog, "OK")->x() < child(&dialog, "CANCEL")->x());
    // Drawing first gives Cancel a real number to discard.
    press(&dialog, "RANDOMBUTTON");
    press(&dialog, "CANCEL");
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(G.XMLFILENAME.isEmpty());
  }

  void frenchTexts() {
    nr4test::TestDirs dirs;
    // Set before the dialog is constructed, since its texts are read without showing it.
    G.Language = 1;
    RevCanFileName dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Nom du fichier de supports magnétiques"));
    QCOMPARE(dialog.findChild<QPushButton*>("RANDOMBUTTON")->text(), QStringLiteral("Cliquer ici"));
    QCOMPARE(dialog.findChild<QPushButton*>("CANCEL")->text(), QStringLiteral("&Annuler"));
    QCOMPARE(dialog.findChild<QLabel*>("L_SUBMISSIONNUM_PROMPT")->text(),
             QStringLiteral("Numéro de submission"));
  }
};

NR4_TEST(RevCanFileNameTest)
#include "RevCanFileNameTest.moc"
