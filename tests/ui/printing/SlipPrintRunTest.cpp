// The slip run of the window, step by step as its user takes it: the payer selection with the
// current payer tagged, the setup, the recipients' own files, then the copies in their order,
// only the first previewed and the switch back as the settings have it after the run; Cancel
// while a copy is made, and Cancel in the preview, print nothing further.
#include "ui/printing/SlipPrintRun.h"
#include "Fixtures.h"
#include "PdfReading.h"
#include "PrintingDesk.h"
#include "TestMain.h"
#include "UiHelpers.h"
#include "core/base/Globals.h"
#include "core/efile/ReturnFixture.h"
#include "ui/kit/ProgressWindow.h"
#include "ui/reports/ITPreviewer.h"
#include "ui/reports/PageListModel.h"

#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace nr4;
using namespace nr4::printing;
using namespace nr4test;

Q_DECLARE_METATYPE(nr4::printing::SlipCopy)

namespace {

struct Sent {
  SlipCopy copy;
  bool previewed;
  bool printed;
  bool operator==(const Sent&) const = default;
};

ITPreviewer* openPreview() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* p = qobject_cast<ITPreviewer*>(w); p && p->isVisible()) return p;
  return nullptr;
}

} // namespace

class SlipPrintRunTest : public QObject {
  Q_OBJECT

  std::unique_ptr<PrintingDesk> desk_;
  std::unique_ptr<QWidget> opener_;
  std::vector<Sent> sent_;
  bool finished_ = false;
  // What the test does when the run makes a copy (the progress window given).
  std::function<void(ProgressWindow*)> onCopy_;

  void writeSettings(const QByteArray& copies) {
    QFile f(desk_->iniPath());
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("[Global]\nPreviewFormsNR4=1\n[NR4 slips]\n" + copies);
  }

  // Starts the run by payer and answers its selection and setup.
  void startRun() {
    auto* run = SlipPrintRun::start(opener_.get(), desk_->settings, SlipPrintRun::Select::Payers);
    connect(run, &SlipPrintRun::stepWindow, this, [this](SlipPrintRun::Step step, QWidget* w) {
      if (step == SlipPrintRun::Step::Copy) {
        if (onCopy_) onCopy_(qobject_cast<ProgressWindow*>(w));
        return;
      }
      // The selection starts with the current payer tagged; the setup as the file has it.
      QTimer::singleShot(0, w, [w] { child<QPushButton>(w, "CONTINUE")->click(); });
    });
    connect(run, &SlipPrintRun::copySent, this, [this](SlipCopy c, bool previewed, bool printed) {
      sent_.push_back({c, previewed, printed});
    });
    connect(run, &SlipPrintRun::finished, this, [this] { finished_ = true; });
  }

private slots:
  void init() {
    desk_ = std::make_unique<PrintingDesk>();
    nr4test::ReturnData data;
    QVERIFY2(data.ok(), qPrintable(data.error()));
    QVERIFY(data.putOperator(nr4test::sampleOperator(1)));
    Payer p = nr4test::samplePayer(1);
    QVERIFY(data.addPayer(p));
    for (int n = 1; n <= 3; ++n)
      QVERIFY(data.addRecipient(p.AUTOINC, nr4test::sampleRecipient(n)));
    G.User = 1;
    G.CurrentPayer = p.AUTOINC;
    opener_ = std::make_unique<QWidget>();
    opener_->show();
    sent_.clear();
    finished_ = false;
    onCopy_ = {};
  }
  void cleanup() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w != opener_.get() && w->isVisible()) w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    opener_.reset();
    desk_.reset();
  }

  // Recipient, government and payer copies with the preview on: the recipient copy is
  // previewed and printed there, the two others go straight to a PDF file (there is no
  // printer), and each recipient's copy is also a file of its own.
  void printsTheCopiesInOrderPreviewingOnlyTheFirst() {
    NR4_REQUIRE_FIXTURE(nr4test::kPdfInfo);
    writeSettings("Rcpt=1\nGovt=1\nPayer=1\n");
    const QString out = desk_->dirs.root();
    desk_->msgs.answer(MessageButton::Yes); // the recipients' own files
    QVERIFY(QDir().mkpath(out + "own"));
    desk_->msgs.answerDirectory(out + "own");
    for (const char* f : {"recipient.pdf", "government.pdf", "payer.pdf"})
      desk_->msgs.answerSaveFile(out + QLatin1String(f));
    startRun();
    QTRY_VERIFY_WITH_TIMEOUT(openPreview() != nullptr, 20000);
    ITPreviewer* preview = openPreview();
    QCOMPARE(preview->pageList().rowCount(), 3);
    QCOMPARE(G.PreviewForms, 0); // for the copies after the first
    child<QToolButton>(preview, "PRINTALLBUTTON")->click();
    QTRY_VERIFY_WITH_TIMEOUT(finished_, 20000);
    QCOMPARE(sent_, (std::vector<Sent>{{SlipCopy::Recipient, true, true},
                                       {SlipCopy::Government, false, true},
                                       {SlipCopy::Payer, false, true}}));
    QCOMPARE(G.PreviewForms, 1);
    QCOMPARE(nr4test::pdfPageSizes(out + "recipient.pdf").size(), 3);
    QCOMPARE(nr4test::pdfPageSizes(out + "government.pdf").size(), 1);
    QCOMPARE(nr4test::pdfPageSizes(out + "payer.pdf").size(), 1);
    QCOMPARE(QDir(out + "own").entryList(QDir::Files).size(), 3);
    QVERIFY(desk_->msgs.shown().first().text.startsWith("Also save each recipient's copy"));
  }

  void cancelInThePreviewPrintsNoFurtherCopy() {
    writeSettings("Govt=1\nPayer=1\nOffice=1\n");
    startRun();
    QTRY_VERIFY_WITH_TIMEOUT(openPreview() != nullptr, 20000);
    child<QToolButton>(openPreview(), "CANCELBUTTON")->click();
    QTRY_VERIFY_WITH_TIMEOUT(finished_, 20000);
    QCOMPARE(sent_, (std::vector<Sent>{{SlipCopy::Government, true, false}}));
    QVERIFY(desk_->msgs.saveFileDialogs().isEmpty());
    QVERIFY(desk_->msgs.shown().isEmpty()); // no recipient copy: no question of files
    QCOMPARE(G.PreviewForms, 1);
  }

  // Cancel while the government copy is made: it prints nothing, nor does any copy after it,
  // and its pages are gone.
  void cancelWhileACopyIsMadePrintsNothingOfIt() {
    writeSettings("Govt=1\nPayer=1\n");
    onCopy_ = [&](ProgressWindow* progress) { press(progress, "CANCEL"); };
    // The run's spool lays its directory down in a temporary directory of the test's own.
    QTemporaryDir temporary;
    const QByteArray savedTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", temporary.path().toLocal8Bit());
    startRun();
    QTRY_VERIFY_WITH_TIMEOUT(finished_, 20000);
    QVERIFY(sent_.empty());
    QVERIFY(openPreview() == nullptr);
    QVERIFY(desk_->msgs.saveFileDialogs().isEmpty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    qputenv("TMPDIR", savedTemp);
    QCOMPARE(QDir(temporary.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
  }
};

NR4_TEST(SlipPrintRunTest)
#include "SlipPrintRunTest.moc"
