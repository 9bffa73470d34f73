// The report preview as its user drives it: the pages marked and the copies asked come back to
// the run in copy order, the ways of leaving and the stop flag each gives, printing to the run's
// printer or to a PDF file and what is said when neither can be done, the search and its tags,
// the zoom and its bounds, and a long run that opens without reading its pages.
#include "ui/reports/ITPreviewer.h"
#include "Fixtures.h"
#include "PdfReading.h"
#include "ScriptedMessages.h"
#include "ScriptedPrinters.h"
#include "TestDirs.h"
#include "TestMain.h"
#include "UiHelpers.h"
#include "core/base/Globals.h"
#include "core/printing/PageSpool.h"
#include "core/shell/ProfileFile.h"
#include "ui/reports/PageListModel.h"
#include "ui/shell/AppFrame.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <optional>

#ifdef Q_OS_LINUX
#include <sys/inotify.h>
#include <unistd.h>
#endif

using namespace nr4;
using namespace nr4test;
using nr4::printing::Page;
using nr4::printing::PageSpool;
using nr4::printing::TextItem;

// Each test fills a spool with numbered pages, opens a window on it through the Preview helper,
// drives the window's named widgets, and reads the outcome its callback left in the helper. Page
// numbers come in two forms: marks, texts and search results count from 1, while outcome pages,
// currentPage() and list rows count from 0. Message, file and printer answers are scripted by
// objects that a test creates before it triggers the printing that uses them. The declared
// metatypes let the data tables carry these types as columns.
Q_DECLARE_METATYPE(std::vector<int>)
Q_DECLARE_METATYPE(nr4::PrintTarget)
Q_DECLARE_METATYPE(nr4::MessageButton)

namespace {

// A run's pages: page n holds "Page n" and the words given for it.
std::shared_ptr<PageSpool> spoolOf(int count, const QMap<int, QString>& words = {}) {
  auto spool = std::make_shared<PageSpool>();
  QString error;
  // The helper returns only a spool, so a failure ends the whole test program with the reason
  // instead of letting a test go on with too few pages.
  if (!spool->open(&error)) qFatal("no spool: %s", qPrintable(error));
  for (int n = 1; n <= count; ++n) {
    Page page;
    page.add(TextItem{.x = 500, .y = 500, .text = QStringLiteral("Page %1").arg(n)});
    if (words.contains(n)) page.add(TextItem{.x = 500, .y = 700, .text = words[n]});
    if (!spool->append(page, &error)) qFatal("no page: %s", qPrintable(error));
  }
  return spool;
}

// A preview opened as a run opens it, and what it handed back.
struct Preview {
  // Empty until the window hands something back, so read it only after a count or an action shows
  // that it has.
  std::optional<PreviewOutcome> outcome;
  // Counts the calls, which lets a test tell an outcome given once from one given twice or not at
  // all.
  int outcomes = 0;
  // Turns null when the window is deleted, and stays null when no window was opened, as for an
  // empty run.
  QPointer<ITPreviewer> window;

  // The callback holds this object's address, so a Preview has to stay where it was built while
  // its window lives. With an empty spool the callback has already run when the constructor ends;
  // it touches only the two members declared before the window.
  explicit Preview(std::shared_ptr<const PageSpool> spool, PreviewOptions options = {},
                   QWidget* opener = nullptr) {
    window = ITPreviewer::open(opener, std::move(spool), options, [this](const PreviewOutcome& o) {
      outcome = o;
      ++outcomes;
    });
  }
  // Removes a window that the test left open. If the window is already gone the pointer is null
  // and the delete does nothing.
  ~Preview() { delete window.data(); }
  QToolButton* button(const char* name) const { return child<QToolButton>(window, name); }
  QString status(const char* zone) const { return child<QLabel>(window, zone)->text(); }
  // Turns the list's flags into page numbers from 1: flags true, false, true give 1 and 3.
  QList<int> marked() const {
    QList<int> pages;
    const std::vector<bool>& marks = window->pageList().marks();
    for (std::size_t i = 0; i < marks.size(); ++i)
      if (marks[i]) pages << int(i + 1);
    return pages;
  }
};

// The words of each page of a PDF the preview wrote: "Page n" names the spool's page n.
QStringList pageTexts(const std::vector<int>& pages) {
  // Takes pages counted from 0, as an outcome gives them, and names them as spoolOf wrote them:
  // {0, 2} gives "Page 1" and "Page 3".
  QStringList texts;
  for (int page : pages)
    texts << QStringLiteral("Page %1").arg(page + 1);
  return texts;
}

// Print asked for, with the file-save dialog answered by a file of the test's own.
struct PdfChoice {
  ScriptedMessages msgs;
  QTemporaryDir dir;
  // Built from dir, so it must stay declared after it: members are initialised in the order of
  // their declaration.
  QString file = dir.filePath(QStringLiteral("run.pdf"));
  PdfChoice() { msgs.answerSaveFile(file); }
  bool written() const { return QFileInfo::exists(file); }
  // Lists whatever files are there, not just the chosen one, so output under another name is
  // noticed too.
  QStringList leftInDir() const { return QDir(dir.path()).entryList(QDir::Files); }
};

PreviewOptions withPrinter(const QString& printer) {
  PreviewOptions options;
  options.job.printer = printer;
  return options;
}

// The mode is either a plain percentage, such as 100, or one of the fitting constants, such as
// kZoomFitHeight. The window is not maximised.
PreviewOptions windowed(int zoomMode) {
  PreviewOptions options;
  options.zoomMode = zoomMode;
  options.maximised = false;
  return options;
}

#ifdef Q_OS_LINUX
// The page files opened in a directory from now on, by name, as the system tells of them.
class FileOpens {
public:
  // Non-blocking, so that take() ends when no event is waiting instead of hanging in read. If
  // inotify cannot start, fd_ is -1 and watching() says so.
  explicit FileOpens(const QString& dir) : fd_(inotify_init1(IN_NONBLOCK)) {
    if (fd_ >= 0) inotify_add_watch(fd_, QFile::encodeName(dir).constData(), IN_OPEN);
  }
  // Closing the descriptor also drops its watch on the directory.
  ~FileOpens() {
    if (fd_ >= 0) close(fd_);
  }
  bool watching() const { return fd_ >= 0; }
  // The files opened since the last call; "OVERFLOW" when more were opened than the system
  // could tell.
  QStringList take() {
    QStringList names;
    // The buffer is read through inotify_event pointers, so it needs that type's alignment; a
    // plain char array does not promise it.
    alignas(inotify_event) char buffer[64 * 1024];
    // The outer loop reads until the queue is empty, when read returns -1; the inner one walks
    // through the events that a single read brought.
    for (ssize_t n; (n = read(fd_, buffer, sizeof buffer)) > 0;)
      for (ssize_t at = 0; at < n;) {
        const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
        // An overflow event carries no name. Putting a marker in the list makes an exact
        // comparison fail, where a silently shortened list could have passed.
        if (e->mask & IN_Q_OVERFLOW) names << QStringLiteral("OVERFLOW");
        // The length is 0 for an event on the directory itself, so such events add no name.
        if (e->len > 0) names << QString::fromLocal8Bit(e->name);
        // Events vary in size: a fixed 16-byte header, then len bytes that hold the name and its
        // padding. With a len of 32 the next event starts 48 bytes further on.
        at += ssize_t(sizeof(inotify_event)) + e->len;
      }
    return names;
  }

private:
  // Holds -1 when inotify could not be started; the constructor and the destructor both check for
  // that.
  int fd_;
};
#endif

} // namespace

// A slot with a matching _data slot runs once for each row of its table, and init() runs before
// every one of those rows.
class ITPreviewerTest : public QObject {
  Q_OBJECT

private slots:
  // Some tests switch to French and do not switch back, so the language is reset here before each
  // test and each row.
  void init() { G.Language = 0; }

  void emptyRunReturnsAtOnce() {
    // Without pages no window opens and the outcome is there as soon as the helper is built. Its
    // stop flag is false: an empty run is not a cancelled one.
    auto spool = spoolOf(0);
    Preview preview(spool);
    QVERIFY(preview.window.isNull());
    QCOMPARE(preview.outcomes, 1);
    QVERIFY(!preview.outcome->print);
    QVERIFY(!preview.outcome->stop);
    QVERIFY(preview.outcome->pages.empty());
  }

  // "how" is either one of the words "esc" and "close" or the object name of an action or button.
  // Only the Cancel button and Esc set the stop flag; closing the window or leaving by the menu
  // prints nothing but does not stop the run.
  void leaving_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("print");
    QTest::addColumn<bool>("stop");
    QTest::addColumn<std::vector<int>>("pages");
    QTest::newRow("cancel button") << "CANCELBUTTON" << false << true << std::vector<int>{};
    QTest::newRow("esc") << "esc" << false << true << std::vector<int>{};
    QTest::newRow("file exit") << "EXIT" << false << false << std::vector<int>{};
    QTest::newRow("close box") << "close" << false << false << std::vector<int>{};
    QTest::newRow("print button") << "PRINTALLBUTTON" << true << false
                                  << std::vector<int>{0, 1, 2, 3};
    QTest::newRow("file print") << "FILEPRINT" << true << false << std::vector<int>{0, 1, 2, 3};
    QTest::newRow("print this page") << "PRINTONEBUTTON" << true << false << std::vector<int>{2};
  }
  void leaving() {
    QFETCH(QString, how);
    QFETCH(bool, print);
    QFETCH(bool, stop);
    QFETCH(std::vector<int>, pages);
    PdfChoice pdf;
    Preview preview(spoolOf(4));
    QVERIFY(QTest::qWaitForWindowExposed(preview.window));
    // Two steps from the first page lead to index 2, which is the single page that the "print this
    // page" row expects.
    preview.button("JUMPNEXTBUTTON")->click();
    preview.button("JUMPNEXTBUTTON")->click();
    // The two special words are tried first. After that a name that belongs to a QAction is
    // triggered, and since findChild gives null for the others, they are clicked as tool buttons.
    if (how == QLatin1String("esc"))
      QTest::keyClick(child(preview.window, "ITP_SEARCHSTRING"), Qt::Key_Escape);
    else if (how == QLatin1String("close"))
      preview.window->close();
    else if (auto* action = preview.window->findChild<QAction*>(how))
      action->trigger();
    else
      preview.button(qPrintable(how))->click();
    QVERIFY(gone(preview.window));
    QCOMPARE(preview.outcomes, 1);
    QCOMPARE(preview.outcome->print, print);
    QCOMPARE(preview.outcome->stop, stop);
    QCOMPARE(preview.outcome->pages, pages);
    // The run has no printer: printing saved the pages in the file chosen, and only then.
    QCOMPARE(pdf.msgs.saveFileDialogs().size(), print ? 1 : 0);
    QCOMPARE(pdf.written(), print);
    if (print) {
      // Asked for only inside this branch, so rows that print nothing do not depend on the
      // fixture.
      NR4_REQUIRE_FIXTURE(kPdfToText);
      QCOMPARE(pdfText(pdf.file), pageTexts(pages));
    }
  }

  void marksAndCopiesComeBackInCopyOrder() {
    PdfChoice pdf;
    Preview preview(spoolOf(4));
    // A range and a single page in one text: "1-2,3" marks pages 1, 2 and 3 and leaves page 4 out.
    typeOver(preview.window, "ITP_PAGESTOPRINT", QStringLiteral("1-2,3"));
    QCOMPARE(preview.marked(), (QList<int>{1, 2, 3}));
    // The page's own button turns the mark of the page shown over: page 2 is left out.
    preview.button("JUMPNEXTBUTTON")->click();
    QVERIFY(preview.button("TOGGLEPRINTBUTTON")->isChecked());
    preview.button("TOGGLEPRINTBUTTON")->click();
    QVERIFY(!preview.button("TOGGLEPRINTBUTTON")->isChecked());
    // Row 1 is page 2, whose mark the button has just taken away.
    const QModelIndex mark = preview.window->pageList().index(1, PageListModel::MarkColumn);
    // Copies of one QIcon share a cache key, so equal keys show that the list uses the very icon
    // markIcon(false) returns.
    QCOMPARE(mark.data(Qt::DecorationRole).value<QIcon>().cacheKey(),
             PageListModel::markIcon(false).cacheKey());
    QCOMPARE(preview.marked(), (QList<int>{1, 3}));
    // Equal keys say nothing about the picture, so each icon must also give a real pixmap at 16
    // pixels.
    for (bool marked : {true, false})
      QVERIFY(!PageListModel::markIcon(marked).pixmap(16).isNull());
    child<QSpinBox>(preview.window, "ITP_COPIESTOPRINT")->setValue(2);
    preview.button("PRINTALLBUTTON")->click();
    // Pages 1 and 3 in two copies come as a whole set after a whole set, {0, 2, 0, 2}, and not
    // page by page as {0, 0, 2, 2}.
    QCOMPARE(preview.outcome->pages, (std::vector<int>{0, 2, 0, 2}));
    // The copies are pages of the file, in copy order.
    NR4_REQUIRE_FIXTURE(kPdfInfo);
    NR4_REQUIRE_FIXTURE(kPdfToText);
    QCOMPARE(pdfPageSizes(pdf.file).size(), 4);
    QCOMPARE(pdfText(pdf.file), pageTexts({0, 2, 0, 2}));
    // value(0) gives a default request if no dialog was asked for, so the comparisons below fail
    // cleanly instead of reading past the list.
    const SaveFileRequest asked = pdf.msgs.saveFileDialogs().value(0);
    QCOMPARE(asked.caption, QStringLiteral("Save as PDF"));
    QCOMPARE(asked.suffix, QStringLiteral("pdf"));
    QCOMPARE(asked.fileName, QDir::home().filePath(QStringLiteral("Report Previewer.pdf")));
  }

  // The expected text is only the beginning of the message. The row without a text is the
  // cancelled choice, where nothing may be said at all.
  void pdfNotWrittenKeepsTheWindowOpen_data() {
    QTest::addColumn<bool>("cancelled");
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("said");
    QTest::newRow("file choice cancelled") << true << 0 << QString();
    QTest::newRow("folder that is not there")
        << false << 0 << "The pages were not printed.\n\nThe PDF file";
    QTest::newRow("folder that is not there, in French")
        << false << 1 << "Les pages n'ont pas été imprimées.\n\nLe fichier PDF";
  }
  void pdfNotWrittenKeepsTheWindowOpen() {
    QFETCH(bool, cancelled);
    QFETCH(int, language);
    QFETCH(QString, said);
    G.Language = language;
    ScriptedMessages msgs;
    QTemporaryDir dir;
    // No value stands for a user who cancels the file dialog. The other rows choose a file in a
    // folder "none" that was never made, so the PDF cannot be written.
    msgs.answerSaveFile(cancelled ? std::nullopt
                                  : std::optional(dir.filePath(QStringLiteral("none/run.pdf"))));
    Preview preview(spoolOf(2));
    preview.button("PRINTALLBUTTON")->click();
    QVERIFY(preview.window && preview.window->isVisible());
    // No outcome yet: the run goes on waiting while the user still has the window and can try
    // again.
    QCOMPARE(preview.outcomes, 0);
    QCOMPARE(msgs.saveFileDialogs().size(), 1);
    QCOMPARE(msgs.shown().size(), cancelled ? 0 : 1);
    if (!cancelled) {
      QVERIFY2(msgs.lastText().startsWith(said), qPrintable(msgs.lastText()));
      QCOMPARE(msgs.last().icon, MessageIcon::Exclamation);
    }
    // Neither part of a file nor the missing folder may be left behind.
    QVERIFY(QDir(dir.path()).isEmpty());
    // The window is still the user's: leaving it now hands the run its outcome once.
    preview.button("CANCELBUTTON")->click();
    QCOMPARE(preview.outcomes, 1);
    QVERIFY(preview.outcome->stop);
  }

  // A run without a printer goes to a PDF at once, while a printer that is named but absent has a
  // target of its own, because there the user has to be asked first.
  void printTargetFollowsTheRunsPrinter_data() {
    QTest::addColumn<QString>("printer");
    QTest::addColumn<PrintTarget>("target");
    QTest::newRow("run without a printer") << "" << PrintTarget::Pdf;
    QTest::newRow("printer on this computer") << "Office" << PrintTarget::Printer;
    QTest::newRow("queue instance") << "Office/draft" << PrintTarget::Printer;
    QTest::newRow("printer gone") << "Front desk" << PrintTarget::PdfForMissingPrinter;
  }
  void printTargetFollowsTheRunsPrinter() {
    QFETCH(QString, printer);
    QFETCH(PrintTarget, target);
    // "Office/draft" is listed as a name of its own beside "Office"; "Front desk" is in neither
    // place.
    ScriptedPrinters printers({"Office", "Office/draft"}, "Office");
    QCOMPARE(printTarget(printer), target);
  }

  void missingPrinterIsSaidWithPdfOffered_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<MessageButton>("answer");
    QTest::addColumn<QString>("said");
    QTest::newRow("PDF taken") << 0 << MessageButton::Yes
                               << "The printer \"Front desk\" is no longer on this computer."
                                  "\n\nSave the pages as a PDF file instead?";
    QTest::newRow("PDF refused, in French")
        << 1 << MessageButton::No
        << "L'imprimante « Front desk » n'est plus sur cet ordinateur.\n\n"
           "Enregistrer plutôt les pages dans un fichier PDF ?";
  }
  void missingPrinterIsSaidWithPdfOffered() {
    QFETCH(int, language);
    QFETCH(MessageButton, answer);
    QFETCH(QString, said);
    G.Language = language;
    ScriptedPrinters printers({"Office"}, "Office");
    PdfChoice pdf;
    // Answers the question about the missing printer. The file choice was already scripted by
    // PdfChoice and stays unused when the answer is No.
    pdf.msgs.answer(answer);
    Preview preview(spoolOf(3), withPrinter(QStringLiteral("Front desk")));
    preview.button("PRINTONEBUTTON")->click();
    QCOMPARE(pdf.msgs.shown().size(), 1);
    QCOMPARE(pdf.msgs.lastText(), said);
    QCOMPARE(pdf.msgs.last().icon, MessageIcon::Question);
    // Never another printer in its place: the pages go to the file or nowhere.
    const bool taken = answer == MessageButton::Yes;
    QCOMPARE(pdf.msgs.saveFileDialogs().size(), taken ? 1 : 0);
    QCOMPARE(pdf.written(), taken);
    // Refusing the PDF is not leaving the preview: no outcome is given and the window stays.
    QCOMPARE(preview.outcomes, taken ? 1 : 0);
    if (taken) {
      QCOMPARE(preview.outcome->pages, std::vector<int>{0});
      NR4_REQUIRE_FIXTURE(kPdfToText);
      QCOMPARE(pdfText(pdf.file), pageTexts({0}));
    } else {
      QVERIFY(preview.window && preview.window->isVisible());
    }
  }

  void runPrinterGetsThePagesWithoutAFileChoice() {
    // The test's printer is one the system's print service does not have, so the job is
    // refused there: the reason is said and the window stays open, with no file asked for.
    ScriptedPrinters printers({"NR4-no-such-queue"}, {});
    // A file answer is ready although none should be asked for, so a wrong turn to PDF would show
    // up in the dialog list or in the directory.
    PdfChoice pdf;
    Preview preview(spoolOf(2), withPrinter(QStringLiteral("NR4-no-such-queue")));
    preview.button("PRINTALLBUTTON")->click();
    QVERIFY(pdf.msgs.saveFileDialogs().isEmpty());
    QCOMPARE(pdf.msgs.shown().size(), 1);
    QVERIFY2(pdf.msgs.lastText().startsWith(
                 QStringLiteral("The pages were not printed.\n\nThere is no printer "
                                "\"NR4-no-such-queue\"")),
             qPrintable(pdf.msgs.lastText()));
    QVERIFY(preview.window && preview.window->isVisible());
    QCOMPARE(preview.outcomes, 0);
    QVERIFY(pdf.leftInDir().isEmpty());
  }

  // The numbers follow the ten pages of the spool: "8-15" is cut to 8, 9 and 10. The word "pair"
  // marks the even pages even though the language is English here, and a blank text leaves all
  // pages marked, as they are when the window opens.
  void selectionTextOnThePageList_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("marked");
    QTest::newRow("range past the last page") << "8-15" << QList<int>{8, 9, 10};
    QTest::newRow("pair") << "pair" << QList<int>{2, 4, 6, 8, 10};
    QTest::newRow("blank keeps the marks") << "  " << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  }
  void selectionTextOnThePageList() {
    QFETCH(QString, text);
    QFETCH(QList<int>, marked);
    Preview preview(spoolOf(10));
    typeOver(preview.window, "ITP_PAGESTOPRINT", text);
    QCOMPARE(preview.marked(), marked);
  }

  // A result gives the text as it stands on the page, not as it was typed, and its page counted
  // from 1: searching "x" finds "X" on page 2 and "x" on page 4.
  void search_data() {
    QTest::addColumn<QString>("needle");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QStringList>("results"); // "text found|page"
    QTest::newRow("small letters find capitals")
        << "x"
        << "Found 2 pages containing \"x\"" << QStringList{"X|2", "x|4"};
    QTest::newRow("twice on a page gives one result")
        << "royalty"
        << "Found 1 pages containing \"royalty\"" << QStringList{"Royalty|3"};
    QTest::newRow("not found") << "pension"
                               << "\"pension\" was not found" << QStringList{};
  }
  void search() {
    QFETCH(QString, needle);
    QFETCH(QString, status);
    QFETCH(QStringList, results);
    Preview preview(spoolOf(5, {{2, "TAX X"}, {3, "Royalty and royalty"}, {4, "tax x"}}));
    // isVisible() is true only when the window itself is shown, so the visibility checks at the
    // end need this wait.
    QVERIFY(QTest::qWaitForWindowExposed(preview.window));
    typeOver(preview.window, "ITP_SEARCHSTRING", needle);
    preview.button("SEARCHBUTTON")->click();
    QCOMPARE(preview.status("STATUS_MESSAGE"), status);
    auto* list = child<QTreeWidget>(preview.window, "ITP_FOUNDPAGE");
    QStringList shown;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
      shown << list->topLevelItem(i)->text(0) + u'|' + list->topLevelItem(i)->text(1);
    QCOMPARE(shown, results);
    // The result list and both tag buttons appear only when something was found.
    QCOMPARE(list->isVisible(), !results.isEmpty());
    QCOMPARE(preview.button("TAGALLFOUND")->isVisible(), !results.isEmpty());
    QCOMPARE(preview.button("UNTAGALLFOUND")->isVisible(), !results.isEmpty());
  }

  void searchResultsTagAndGoToTheirPages() {
    Preview preview(spoolOf(5, {{2, "X"}, {4, "x"}}));
    QVERIFY(QTest::qWaitForWindowExposed(preview.window));
    // Marks page 1 alone, a page the search will not find, so that the tagging below shows what
    // happens to earlier marks.
    typeOver(preview.window, "ITP_PAGESTOPRINT", QStringLiteral("1"));
    typeOver(preview.window, "ITP_SEARCHSTRING", QStringLiteral("X"));
    // Return in the search field starts the search just as the button does.
    QTest::keyClick(child(preview.window, "ITP_SEARCHSTRING"), Qt::Key_Return);
    auto* list = child<QTreeWidget>(preview.window, "ITP_FOUNDPAGE");
    // The focus should move to the results; no focus at all is accepted too, as when the test's
    // window is not the active one.
    QVERIFY(list->hasFocus() || !QApplication::focusWidget());
    // The second result is page 4, so the window goes to index 3.
    list->setCurrentItem(list->topLevelItem(1));
    QCOMPARE(preview.window->currentPage(), 3);
    preview.button("TAGALLFOUND")->click();
    // Tagging replaces the marks and does not add to them: page 1 is no longer marked.
    QCOMPARE(preview.marked(), (QList<int>{2, 4}));
    // The typed selection no longer describes the marks, so its field is emptied.
    QCOMPARE(text(preview.window, "ITP_PAGESTOPRINT"), QString());
    preview.button("UNTAGALLFOUND")->click();
    // Untagging marks every page except those found. Merely taking pages 2 and 4 away would have
    // left nothing marked.
    QCOMPARE(preview.marked(), (QList<int>{1, 3, 5}));
  }

  void navigation() {
    Preview preview(spoolOf(6));
    ITPreviewer* w = preview.window;
    QVERIFY(QTest::qWaitForWindowExposed(w));
    auto* spin = child<QSpinBox>(w, "ITP_CURRENTPAGE");
    QCOMPARE(child<QLabel>(w, "OFSTRING")->text(), QStringLiteral("of 6"));
    QVERIFY(!preview.button("JUMPPREVBUTTON")->isEnabled());
    preview.button("JUMPLASTBUTTON")->click();
    QCOMPARE(w->currentPage(), 5);
    QVERIFY(!preview.button("JUMPNEXTBUTTON")->isEnabled());
    // Page Up goes back one page, from index 5 to 4. A plain spin box would raise its value by ten
    // steps instead.
    QTest::keyClick(spin, Qt::Key_PageUp);
    QCOMPARE(w->currentPage(), 4);
    // The spin box counts from 1 while currentPage() counts from 0.
    QCOMPARE(spin->value(), 5);
    preview.button("JUMPFIRSTBUTTON")->click();
    QTest::keyClick(spin, Qt::Key_PageDown);
    QCOMPARE(w->currentPage(), 1);
    spin->setValue(4);
    QCOMPARE(w->currentPage(), 3);
    auto* list = child<QTableView>(w, "LIST2");
    // Choosing a row turns the page too. Spin box, list and buttons all move one current page, and
    // the checks after this show that the list follows the buttons.
    list->setCurrentIndex(list->model()->index(2 - 1, PageListModel::PageColumn));
    QCOMPARE(w->currentPage(), 1);
    QCOMPARE(list->currentIndex().row(), 1);
    preview.button("JUMPPREVBUTTON")->click();
    QCOMPARE(list->currentIndex().row(), 0);
  }

  // The step is added or taken away in percentage points and the result kept within 25 and 300:
  // 290 + 20 stops at 300 and 35 - 20 at 25.
  void zoomSteps_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("percent");
    QTest::newRow("in by the step") << 100 << 20 << "ZOOMINBUTTON" << 120;
    QTest::newRow("out by the step") << 100 << 30 << "ZOOMOUTBUTTON" << 70;
    QTest::newRow("in stops at 300") << 290 << 20 << "ZOOMINBUTTON" << 300;
    QTest::newRow("out stops at 25") << 35 << 20 << "ZOOMOUTBUTTON" << 25;
    QTest::newRow("left click on the page zooms in") << 100 << 20 << "left" << 120;
    QTest::newRow("right click on the page zooms out") << 100 << 20 << "right" << 80;
    QTest::newRow("click on the page list does not zoom") << 100 << 20 << "list" << 100;
    QTest::newRow("actual size") << 250 << 20 << "ZOOM100PERCENT" << 100;
  }
  void zoomSteps() {
    QFETCH(int, start);
    QFETCH(int, step);
    QFETCH(QString, action);
    QFETCH(int, percent);
    Preview preview(spoolOf(2), windowed(start));
    ITPreviewer* w = preview.window;
    // A plain number given as zoom mode is the opening percentage, taken as it is.
    QCOMPARE(w->zoomPercent(), start);
    child<QSpinBox>(w, "ITP_ZOOMSTEPVALUE")->setValue(step);
    if (action == QLatin1String("left") || action == QLatin1String("right"))
      QTest::mouseClick(child(w, "PAGEIMAGE"),
                        action == QLatin1String("left") ? Qt::LeftButton : Qt::RightButton);
    else if (action == QLatin1String("list"))
      QTest::mouseClick(child<QTableView>(w, "LIST2")->viewport(), Qt::LeftButton);
    else
      preview.button(qPrintable(action))->click();
    QCOMPARE(w->zoomPercent(), percent);
    QCOMPARE(preview.status("STATUS_ZOOM"), QStringLiteral("Zoom: %1%").arg(percent));
  }

  void fittedZoomFollowsTheSpace() {
    Preview preview(spoolOf(1), windowed(kZoomFitHeight));
    ITPreviewer* w = preview.window;
    QVERIFY(QTest::qWaitForWindowExposed(w));
    auto* area = child<QScrollArea>(w, "PAGEAREA");
    auto* image = child<QLabel>(w, "PAGEIMAGE");
    // The page fills the space to within one percent of its size (8.5 and 11 pixels).
    const int height = area->maximumViewportSize().height();
    // The zoom moves in whole percents, so the page may fall short by less than one step of 11
    // pixels but may not exceed the space. In a space 700 high, 63 percent gives 693 and fits,
    // while 64 gives 704 and does not.
    QVERIFY(image->height() <= height && image->height() > height - 11);
    preview.button("ZOOMTOPAGEWIDTH")->click();
    // Fitted to the width, the page is taller than its space and brings up the vertical scroll
    // bar. The bar takes some of the width, so the width is measured only once it is there.
    QTRY_VERIFY(area->verticalScrollBar()->isVisible());
    const int width = area->viewport()->width();
    QVERIFY(image->width() <= width && image->width() > width - 9);
    // A narrower space without the page list gives the page more room.
    const int withList = w->zoomPercent();
    // Hiding the list widens the page's space, and the fitted zoom has to grow by itself with no
    // zoom button pressed.
    child<QCheckBox>(w, "ITP_SHOWPAGELIST")->setChecked(false);
    QTRY_VERIFY(w->zoomPercent() > withList);
  }

  void statusShowsPagesAndSize() {
    auto spool = spoolOf(3);
    Preview preview(spool);
    // The size is the spool's total in units of 1024 bytes with one decimal, so 2560 bytes would
    // read "2.5Kb". The conversion to double keeps the fraction that integer division would drop.
    QCOMPARE(preview.status("STATUS_PAGES"),
             QStringLiteral("3 pages, %1Kb").arg(double(spool->totalSize()) / 1024, 0, 'f', 1));
  }

  void textsInFrench() {
    // Set before the window is built, since its title and labels are checked as they are on
    // opening.
    G.Language = 1;
    Preview preview(spoolOf(3));
    ITPreviewer* w = preview.window;
    QCOMPARE(w->windowTitle(), QStringLiteral("Visualisation du rapport"));
    QCOMPARE(child<QLabel>(w, "OFSTRING")->text(), QStringLiteral("de 3"));
    QCOMPARE(preview.button("CANCELBUTTON")->toolTip(), QStringLiteral("Quitter sans imprimer"));
    QCOMPARE(w->findChild<QAction*>("EXIT")->text(), QStringLiteral("Quitter"));
    typeOver(w, "ITP_SEARCHSTRING", QStringLiteral("nulle part"));
    preview.button("SEARCHBUTTON")->click();
    QCOMPARE(preview.status("STATUS_MESSAGE"), QStringLiteral("\"nulle part\" est introuvable"));
  }

  void helpPageInBothLanguages() {
    Preview preview(spoolOf(1));
    // One topic name serves both languages, so a page of that name must be among the program's
    // resources in each language's folder.
    const QString topic = preview.window->property("helpTopic").toString();
    for (const char* folder : {"NR4Help08", "NR4Aide08"})
      QVERIFY2(QFile::exists(QStringLiteral(":/help/%1/").arg(QLatin1String(folder)) + topic),
               folder);
  }

  void opensInsideTheMainWindow() {
    // The order of these locals matters: they are destroyed in reverse, so the preview goes before
    // the frame that holds it, and the frame before its settings.
    TestDirs dirs;
    ProfileFile settings(dirs.root() + "Corvane.ini");
    AppFrame frame(settings);
    frame.show();
    Preview preview(spoolOf(2), {}, frame.mdiArea());
    QVERIFY(preview.window);
    auto* sub = qobject_cast<QMdiSubWindow*>(preview.window->parentWidget());
    QVERIFY(sub);
    QVERIFY(sub->isMaximized());
    QCOMPARE(frame.mdiArea()->subWindowList().size(), 1);
    // Closing the subwindow counts as the close box: the preview goes with it and gives one
    // outcome, with the stop flag off.
    sub->close();
    QVERIFY(gone(preview.window));
    QCOMPARE(preview.outcomes, 1);
    QVERIFY(!preview.outcome->stop);
  }

  void twoPreviewsLeaveEachOnItsOwn() {
    // One scripted file is enough for two previews, because the second is cancelled and asks for
    // none.
    PdfChoice pdf;
    Preview first(spoolOf(2));
    Preview second(spoolOf(3));
    second.button("CANCELBUTTON")->click();
    QVERIFY(gone(second.window));
    QVERIFY(second.outcome->stop);
    // Cancelling the second preview must not reach the first, which still prints its own two pages
    // afterwards.
    QCOMPARE(first.outcomes, 0);
    first.button("PRINTALLBUTTON")->click();
    QVERIFY(!first.outcome->stop);
    QCOMPARE(first.outcome->pages, (std::vector<int>{0, 1}));
  }

  void longRunOpensWithoutReadingItsPages() {
#ifndef Q_OS_LINUX
    NR4_SKIP_UNLESS_CI("inotify, which counts the file opens");
#else
    // The spool is complete before the watch begins, so the files opened while writing it are not
    // counted.
    auto spool = spoolOf(30000);
    FileOpens opens(spool->directory());
    QVERIFY(opens.watching());
    Preview preview(spool);
    QVERIFY(QTest::qWaitForWindowExposed(preview.window));
    auto* list = child<QTableView>(preview.window, "LIST2");
    QCOMPARE(list->model()->rowCount(), 30000);
    // Scrolling to the end and processing the events makes the list show its last rows; even that
    // must not open their page files.
    list->scrollToBottom();
    QCoreApplication::processEvents();
    // Only the page shown was read.
    QCOMPARE(opens.take(), QStringList{"page-000001.nr4p"});
    preview.button("JUMPLASTBUTTON")->click();
    // The earlier call emptied the queue, so this holds only what the jump opened: the last page
    // and none of those between.
    QCOMPARE(opens.take(), QStringList{"page-030000.nr4p"});
#endif
  }
};

NR4_TEST(ITPreviewerTest)
#include "ITPreviewerTest.moc"
