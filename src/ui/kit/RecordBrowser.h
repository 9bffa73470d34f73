#pragma once
// The list of a browse window: the records of a table in the order of the chosen tab, read a
// page at a time (BrowseModel), with a step locator (characters typed without a pause, as the
// system's keyboard input interval has it, move the highlight to the first record whose sort
// column begins with them; after a pause a character starts anew) and the list commands of the main
// toolbar. The browse window owns the buttons and the panels; it learns of the highlighted
// record through highlightChanged and fetches it into its own table by rowid.
//
//   auto* list = new RecordBrowser(listTable, columns, this);
//   list->addOrder("&Name", Payer::KeySumName, 0, [&](const QString& typed) {
//     listTable.clear();
//     listTable.rec.SLIPNAME_01 = typed; // the rest of the key stays at its lowest
//   });
//   connect(list, &RecordBrowser::highlightChanged, this, [&](std::int64_t rowid) { ... });
//   connect(list, &RecordBrowser::activated, this, &BrowsePayers::change); // double click, Enter
#include "core/data/BrowseModel.h"
#include "ui/shell/ToolbarTarget.h"

#include <QElapsedTimer>
#include <QWidget>
#include <functional>
#include <vector>

class QTabBar;
class QTableView;

namespace nr4 {

class RecordBrowser : public QWidget {
  Q_OBJECT
public:
  RecordBrowser(TableBase& listTable, std::vector<BrowseModel::Column> columns,
                QWidget* parent = nullptr);

  // A sort order on a tab of its own, captioned `caption` until setTabText gives it the
  // window's text in the window's language. `fixedComponents` leading components of the key
  // keep the values the list table's buffer holds when the order is shown (the range).
  // `setLocator` puts a typed text into the list table's buffer as the sort column's value,
  // with the components after it at their lowest, and the range components as they are.
  void addOrder(const QString& caption, int key, int fixedComponents,
                std::function<void(const QString& typed)> setLocator);
  void setTabText(int order, const QString& text);
  int currentOrder() const;
  void setCurrentOrder(int order);

  // Reads the list anew, keeping the highlight on the record of `rowid` when it is still
  // listed (0: the record now highlighted), else on the row that took its place.
  void reload(std::int64_t rowid = 0);
  // Highlights the record whose key values are in the list table's buffer (or the first one
  // after them): for opening on the current payer.
  void highlightBuffer();
  // Highlights the first record whose sort column begins with `typed` (the step locator).
  void locate(const QString& typed);

  std::int64_t highlightedRowid() const; // 0 when the list is empty
  int highlightedRow() const;
  int rowCount() const;
  // First/prior/next/last page and record of the main toolbar; the window handles the rest.
  bool listCommand(ToolbarCommand command);

  QTableView* view() const { return view_; }
  QSize sizeHint() const override;
  BrowseModel* model() const { return model_; }

signals:
  void highlightChanged(std::int64_t rowid);
  void activated(std::int64_t rowid);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  struct Order {
    int key;
    int fixedComponents;
    std::function<void(const QString&)> setLocator;
  };
  void showOrder(int order);
  void highlight(int row);
  // The columns share the list's width by what they show: each its heading and the widest
  // value of the rows in view, and the room left over in the same proportions.
  void fitColumns();
  int pageRows() const;

  TableBase& table_;
  BrowseModel* model_;
  QTabBar* tabs_;
  QTableView* view_;
  std::vector<Order> orders_;
  int wanted_ = 0;                           // the width the columns want, in pixels
  static constexpr int kWidestOpening = 900; // pixels: a laptop's screen holds the window
  QString typed_;                            // what the locator has been given since the last pause
  QElapsedTimer lastKey_;                    // when it was given its last character
};

} // namespace nr4
