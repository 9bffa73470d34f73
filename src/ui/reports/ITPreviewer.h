#pragma once
// The report preview: the pages a report or a form print run made, to look through, search,
// and choose from (which pages, how many copies) before printing them or leaving. It opens as
// a window of its own inside the main window and hands its outcome back to the run that
// opened it, so several runs may each have a preview open and leaving one never stops another.
#include "render/CupsJob.h"

#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QScrollArea;
class QSpinBox;
class QSplitter;
class QTableView;
class QToolButton;
class QTreeWidget;

namespace nr4::printing {
class PageSpool;
struct Page;
} // namespace nr4::printing

namespace nr4 {

class PageListModel;

// How the page is fitted to the window; any other zoom mode above 0 is a percentage.
inline constexpr int kZoomFitWidth = -1;
inline constexpr int kZoomFitHeight = -2;
inline constexpr int kZoomActualSize = 0;
inline constexpr int kZoomMin = 25;
inline constexpr int kZoomMax = 300;

struct PreviewOptions {
  int zoomMode = kZoomFitHeight;
  bool maximised = true;
  bool showPageList = true;
  QString title; // blank: the window's own title
  // The run's printer, paper source and job title; a blank printer: the run has none, and
  // Print saves the pages as a PDF file. The copies are the preview's own, in its page list.
  render::PrintJob job;
};

// Where Print sends the pages: the run's printer when it is there; a PDF file when the run has
// none, or, once the user is told, when its printer is no longer on this computer.
enum class PrintTarget { Printer, PdfForMissingPrinter, Pdf };
PrintTarget printTarget(const QString& printer);

struct PreviewOutcome {
  // The pages went to the printer or to a PDF file.
  bool print = false;
  // The pages printed (0-based), all of copy 1, then all of copy 2, …; empty when not printing.
  std::vector<int> pages;
  // The user left with Cancel or Esc: the run makes no further copy.
  bool stop = false;
};

class ITPreviewer : public QWidget {
  Q_OBJECT
public:
  using Done = std::function<void(const PreviewOutcome&)>;

  // Shows the preview of `spool` inside the main window that holds `opener` (a window of its
  // own when there is none) and returns at once; `done` hears the outcome when the user
  // leaves. A spool without pages opens nothing: `done` hears "do not print" at once and the
  // result is nullptr.
  static ITPreviewer* open(QWidget* opener, std::shared_ptr<const printing::PageSpool> spool,
                           const PreviewOptions& options, Done done);

  ITPreviewer(std::shared_ptr<const printing::PageSpool> spool, const PreviewOptions& options,
              QWidget* parent = nullptr);
  ~ITPreviewer() override;

  int currentPage() const { return current_; } // 0-based
  int zoomPercent() const { return percent_; }
  const PageListModel& pageList() const { return *model_; }

signals:
  void finished(const nr4::PreviewOutcome& outcome);

protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  enum class Leave { PrintMarked, PrintCurrent, Cancel, Exit };

  void buildControls();
  void connectControls();
  void showPage(int page);
  void showImage();
  void setZoomMode(int mode);
  void zoomBy(int direction);
  int fittedPercent() const;
  void toggleMark();
  void showMark();
  void applySelection();
  void search();
  void tagFound(bool withText);
  void showPageList(bool shown);
  void showSide();
  void showStatus();
  void leave(Leave how);
  bool print(const std::vector<int>& pages);

  std::shared_ptr<const printing::PageSpool> spool_;
  const int language_;
  const render::PrintJob job_;
  PageListModel* model_;
  std::unique_ptr<printing::Page> page_; // the page shown, read when it is shown
  int current_ = 0;
  int zoomMode_;
  int percent_ = 100;
  bool left_ = false;
  std::vector<bool> found_; // pages with a search result

  QScrollArea* area_ = nullptr;
  QLabel* image_ = nullptr;
  QToolButton* toggle_ = nullptr;
  QSpinBox* pageBox_ = nullptr;
  QLabel* of_ = nullptr;
  QCheckBox* showList_ = nullptr;
  QSpinBox* step_ = nullptr;
  QLineEdit* selection_ = nullptr;
  QSpinBox* copies_ = nullptr;
  QLineEdit* searchText_ = nullptr;
  QTreeWidget* foundList_ = nullptr;
  QWidget* foundPanel_ = nullptr;
  QTableView* list_ = nullptr;
  QSplitter* side_ = nullptr;
  QLabel* message_ = nullptr;
  QLabel* pagesZone_ = nullptr;
  QLabel* zoomZone_ = nullptr;
};

} // namespace nr4
