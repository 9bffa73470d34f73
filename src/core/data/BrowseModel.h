#pragma once
// A list of a browse: the records of a table in the order of one key, read a page at a time
// as the view shows them, so that a list of 100,000 recipients opens, and jumps to its middle,
// as fast as one of 100.
//
// No count of the range is taken to open it. The model climbs a ladder instead: the place in
// the order of the last record of each page, found by stepping a page's length through the
// key's index at a time. Opening climbs the first rungs; the rest are climbed in short steps
// while the program waits for the user, the list growing as they are found (or keeping the
// length it had before a reload), until the range's end gives the exact count. A page is read
// from the rung before it, and the row of a key (the locator, the highlight) is the rungs below
// it and a page's length at most counted. Going to the last row climbs what is left at once. A
// change here or at another station starts the climb again; the rows shown stay as they were
// read until a reload.
#include "core/data/Table.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <vector>

namespace nr4 {

class BrowseModel : public QAbstractTableModel {
  Q_OBJECT
public:
  struct Column {
    QString header;
    std::function<QString()> text; // reads the model table's record buffer
  };

  // `table` is the model's own handle: reading pages moves its buffer, never the window's.
  BrowseModel(TableBase& table, std::vector<Column> columns, QObject* parent = nullptr);

  // Shows the records in the order of `key`; the first `fixedComponents` components keep the
  // values the table's buffer holds now (the recipients of one payer, say).
  void setOrder(int key, int fixedComponents = 0);
  int key() const { return key_; }
  // Reads the list anew: after a change here or at another station. The ladder is kept while
  // the range is as it was.
  void reload();

  // The row of the first record whose key is at or after the key values now in the table's
  // buffer, or the last row when none is; -1 for an empty list.
  int rowAtBuffer();
  // The last row, the range counted to its end first; -1 for an empty list.
  int lastRow();
  // Whether rowCount is the range's exact count yet.
  bool isCounted() const { return counted_; }
  // The record number in the file of a row, for the window to fetch; 0 when out of range.
  std::int64_t rowidAt(int row) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;

  // A page holds a screen or two of rows: a jump reads one or two pages, and so does opening.
  static constexpr int kPage = 64;
  // Rungs climbed before a list opens: a short list is counted whole before it shows.
  static constexpr int kOpeningRungs = 32;

private:
  struct Row {
    std::int64_t rowid = 0;
    QStringList texts;
  };
  struct Page {
    std::vector<Row> rows;
    TableBase::Place first, last; // where the next page on either side is read from
  };
  const Page& page(int number) const;
  // Starts the ladder again when the range is no longer as it was climbed.
  void keepOrRestartLadder();
  // Climbs up to `rungs` rungs (the ladder restarted first if need be), or to the range's end;
  // false when the range has been counted.
  bool climb(int rungs);
  // Climbs while the program waits, a few milliseconds at a time.
  void climbAWhile();
  // The rows shown made what the ladder knows: more as it climbs, the exact count at its end.
  void showClimbed();
  int climbed() const;
  // The records before the key values in the buffer, the ladder climbed past them first.
  qint64 rankOfBuffer();

  TableBase& table_;
  std::vector<Column> columns_;
  int key_ = 0;
  int count_ = 0;
  mutable QHash<int, Page> pages_;
  std::vector<TableBase::Place> ladder_; // the place of the last record of page 0, 1, …
  int top_ = 0;                          // the records after the last rung, once counted
  bool counted_ = false;                 // the ladder reaches the range's end
  TableBase::ReadStamp stamp_;           // the range as the ladder was climbed
  QTimer climber_;
};

} // namespace nr4
