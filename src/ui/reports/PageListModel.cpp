/*
 * Feeds a table view one row a page from two sources: the print marks kept here and the file sizes
 * asked of the spool. Rows are counted from marks_, so its length is the page count throughout. A
 * change of marks announces only the mark column, and only its icon and tooltip, so views repaint
 * little.
 */
#include "ui/reports/PageListModel.h"

#include "core/base/Say.h"
#include "core/printing/PageSpool.h"

namespace nr4 {

// The spool is kept by reference, so it must outlive the model.
PageListModel::PageListModel(const printing::PageSpool& spool, int language, QObject* parent)
    : QAbstractTableModel(parent), spool_(spool), marks_(std::size_t(spool.count()), true),
      language_(language) {}

int PageListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(marks_.size());
}

int PageListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : ColumnCount;
}

QIcon PageListModel::markIcon(bool marked) {
  static const QIcon mark(QStringLiteral(":/icons/ITmark.svg"));
  static const QIcon unmark(QStringLiteral(":/icons/ITunmark.svg"));
  return marked ? mark : unmark;
}

QVariant PageListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const int page = index.row();
  switch (index.column()) {
  case MarkColumn:
    if (role == Qt::DecorationRole) return markIcon(marked(page));
    if (role == Qt::ToolTipRole)
      return marked(page) ? sayIn(language_, "To be printed", "À imprimer")
                          : sayIn(language_, "Not to be printed", "À ne pas imprimer");
    break;
  case PageColumn:
    if (role == Qt::DisplayRole) return page + 1;
    break;
  case SizeColumn:
    if (role == Qt::DisplayRole) return spool_.fileSize(page);
    break;
  default:
    break;
  }
  // Reached only when the switch returned nothing: the number and size columns line up on the
  // right.
  if (role == Qt::TextAlignmentRole && index.column() != MarkColumn)
    return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
  return {};
}

QVariant PageListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  switch (section) {
  case PageColumn:
    return QStringLiteral("Page");
  case SizeColumn:
    return sayIn(language_, "Size", "Taille");
  default:
    return {};
  }
}

void PageListModel::setMarked(int page, bool marked) {
  // at() throws on a page outside the run, which covers the plain index below; an unchanged mark
  // emits nothing.
  if (marks_.at(std::size_t(page)) == marked) return;
  marks_[std::size_t(page)] = marked;
  const QModelIndex cell = index(page, MarkColumn);
  emit dataChanged(cell, cell, {Qt::DecorationRole, Qt::ToolTipRole});
}

// Pass one mark a page: another length would change rowCount() without the views being told.
void PageListModel::setMarks(std::vector<bool> marks) {
  marks_ = std::move(marks);
  if (!marks_.empty())
    emit dataChanged(index(0, MarkColumn), index(rowCount() - 1, MarkColumn),
                     {Qt::DecorationRole, Qt::ToolTipRole});
}

} // namespace nr4
