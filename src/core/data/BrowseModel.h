#pragma once
// A list of a browse: the records of a table in the order of one key, read a page at a time
// as the view shows them, so a list of 100,000 recipients opens as fast as one of 100.
#include "core/data/Table.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QStringList>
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
  // Reads the list anew: after a change here or at another station.
  void reload();

  // The row of the first record whose key is at or after the key values now in the table's
  // buffer, or the last row when none is; -1 for an empty list.
  int rowAtBuffer();
  // The record number in the file of a row, for the window to fetch; 0 when out of range.
  std::int64_t rowidAt(int row) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;

  static constexpr int kPage = 128;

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

  TableBase& table_;
  std::vector<Column> columns_;
  int key_ = 0;
  int count_ = 0;
  mutable QHash<int, Page> pages_;
};

} // namespace nr4
