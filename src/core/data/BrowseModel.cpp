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

const BrowseModel::Page& BrowseModel::page(int number) const {
  auto it = pages_.constFind(number);
  if (it != pages_.constEnd()) return *it;
  // A page beside one already read is read on from that one's first or last record, so that
  // scrolling costs the same anywhere in a list of any length; only a jump counts its way in.
  const auto before = pages_.constFind(number - 1);
  const auto after = before == pages_.constEnd() ? pages_.constFind(number + 1) : pages_.constEnd();
  Page p;
  p.rows.reserve(kPage);
  const auto each = [&] {
    Row r;
    r.rowid = table_.currentRowid();
    for (const Column& c : columns_)
      r.texts << c.text();
    if (p.rows.empty()) p.first = table_.currentPlace();
    p.last = table_.currentPlace();
    p.rows.push_back(std::move(r));
  };
  if (before != pages_.constEnd() && !before->rows.empty()) {
    table_.readPageFrom(&before->last, true, kPage, each);
  } else if (after != pages_.constEnd() && !after->rows.empty()) {
    table_.readPageFrom(&after->first, false, kPage, each);
    std::reverse(p.rows.begin(), p.rows.end());
    std::swap(p.first, p.last);
  } else {
    table_.readPage(static_cast<qint64>(number) * kPage, kPage, each);
  }
  if (pages_.size() >= kKeptPages) pages_.clear();
  return *pages_.insert(number, std::move(p));
}

std::int64_t BrowseModel::rowidAt(int row) const {
  if (row < 0 || row >= count_) return 0;
  const std::vector<Row>& rows = page(row / kPage).rows;
  const size_t i = static_cast<size_t>(row % kPage);
  return i < rows.size() ? rows[i].rowid : 0;
}

int BrowseModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : count_;
}

int BrowseModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant BrowseModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid() || index.row() >= count_) return {};
  const std::vector<Row>& rows = page(index.row() / kPage).rows;
  const size_t i = static_cast<size_t>(index.row() % kPage);
  // A page shorter than expected: records went at another station since the count.
  if (i >= rows.size()) return {};
  return rows[i].texts.value(index.column());
}

QVariant BrowseModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 ||
      section >= static_cast<int>(columns_.size()))
    return {};
  return columns_[static_cast<size_t>(section)].header;
}

} // namespace nr4
