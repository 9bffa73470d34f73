#include "core/data/BrowseModel.h"

#include <algorithm>
#include <limits>

namespace nr4 {
namespace {
// Pages kept at once: enough for smooth scrolling back and forth, bounded for huge lists.
constexpr int kKeptPages = 64;
} // namespace

BrowseModel::BrowseModel(TableBase& table, std::vector<Column> columns, QObject* parent)
    : QAbstractTableModel(parent), table_(table), columns_(std::move(columns)) {}

void BrowseModel::setOrder(int key, int fixedComponents) {
  key_ = key;
  table_.setOrder(key, fixedComponents);
  reload();
}

void BrowseModel::reload() {
  beginResetModel();
  pages_.clear();
  const qint64 n = table_.countRange();
  count_ = static_cast<int>(std::min<qint64>(n, std::numeric_limits<int>::max()));
  endResetModel();
}

int BrowseModel::rowAtBuffer() {
  if (count_ == 0) return -1;
  const qint64 rank = table_.rankOfBuffer();
  return static_cast<int>(std::min<qint64>(rank, count_ - 1));
}

const std::vector<BrowseModel::Row>* BrowseModel::page(int number) const {
  auto it = pages_.constFind(number);
  if (it != pages_.constEnd()) return &*it;
  if (pages_.size() >= kKeptPages) pages_.clear();
  std::vector<Row> rows;
  rows.reserve(kPage);
  table_.readPage(static_cast<qint64>(number) * kPage, kPage, [&] {
    Row r;
    r.rowid = table_.currentRowid();
    for (const Column& c : columns_)
      r.texts << c.text();
    rows.push_back(std::move(r));
  });
  return &*pages_.insert(number, std::move(rows));
}

std::int64_t BrowseModel::rowidAt(int row) const {
  if (row < 0 || row >= count_) return 0;
  const std::vector<Row>* p = page(row / kPage);
  const size_t i = static_cast<size_t>(row % kPage);
  return i < p->size() ? (*p)[i].rowid : 0;
}

int BrowseModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : count_;
}

int BrowseModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant BrowseModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid() || index.row() >= count_) return {};
  const std::vector<Row>* p = page(index.row() / kPage);
  const size_t i = static_cast<size_t>(index.row() % kPage);
  // A page shorter than expected: records went at another station since the count.
  if (i >= p->size()) return {};
  return (*p)[i].texts.value(index.column());
}

QVariant BrowseModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 ||
      section >= static_cast<int>(columns_.size()))
    return {};
  return columns_[static_cast<size_t>(section)].header;
}

} // namespace nr4
