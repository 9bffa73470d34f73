#include "core/data/BrowseModel.h"

#include <QElapsedTimer>
#include <algorithm>
#include <limits>

namespace nr4 {
namespace {
// Pages kept at once: enough for smooth scrolling back and forth, bounded for huge lists.
constexpr int kKeptPages = 64;
// A step of the climb while the program waits: short enough that typing never lags.
constexpr int kClimbMilliseconds = 4;
} // namespace

BrowseModel::BrowseModel(TableBase& table, std::vector<Column> columns, QObject* parent)
    : QAbstractTableModel(parent), table_(table), columns_(std::move(columns)) {
  climber_.setSingleShot(true);
  climber_.setInterval(0);
  connect(&climber_, &QTimer::timeout, this, &BrowseModel::climbAWhile);
}

void BrowseModel::setOrder(int key, int fixedComponents) {
  key_ = key;
  table_.setOrder(key, fixedComponents); // another order or range: another ladder
  count_ = 0;                            // and no count to go by
  reload();
}

void BrowseModel::reload() {
  beginResetModel();
  pages_.clear();
  table_.readingTogether([this] {
    keepOrRestartLadder();
    if (ladder_.empty()) climb(kOpeningRungs);
    return true;
  });
  // Until the climb ends, the count before the reload is the best guess of the range's length:
  // the scroll bar stays where it was, and the rows past the rungs are counted into.
  count_ = counted_ ? climbed() : std::max(climbed(), count_);
  endResetModel();
  if (!counted_) climber_.start();
}

void BrowseModel::keepOrRestartLadder() {
  // A change here or at another station may have moved the rungs climbed so far: the climb
  // starts again, and the rows shown stay until a reload reads them anew.
  const TableBase::ReadStamp stamp = table_.readStamp();
  if (stamp == stamp_ && stamp.others >= 0) return;
  ladder_.clear();
  top_ = 0;
  counted_ = false;
  stamp_ = stamp;
}

bool BrowseModel::climb(int rungs) {
  keepOrRestartLadder();
  for (int i = 0; i < rungs && !counted_; ++i) {
    const TableBase::Place* from = ladder_.empty() ? nullptr : &ladder_.back();
    TableBase::Place rung;
    const Status found = table_.placeAfter(from, kPage - 1, &rung);
    if (found == Status::Ok) {
      ladder_.push_back(std::move(rung));
      continue;
    }
    // The range ends within a page of the last rung; a failure (told) ends the climb where it
    // stands.
    top_ =
        found == Status::NotFound ? static_cast<int>(table_.countBetween(from, nullptr, kPage)) : 0;
    counted_ = true;
  }
  return !counted_;
}

int BrowseModel::climbed() const {
  const qint64 n = static_cast<qint64>(ladder_.size()) * kPage + top_;
  return static_cast<int>(std::min<qint64>(n, std::numeric_limits<int>::max()));
}

void BrowseModel::climbAWhile() {
  // The rungs of a step under one lock of the file, let go before the program waits again.
  const bool read = table_.readingTogether([this] {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < kClimbMilliseconds && climb(8)) {
    }
    return true;
  });
  showClimbed();
  if (read && !counted_) climber_.start(); // a file that cannot be read (told) stops the climb
}

void BrowseModel::showClimbed() {
  const int n = climbed();
  if (n > count_) {
    beginInsertRows({}, count_, n - 1);
    count_ = n;
    endInsertRows();
  } else if (counted_ && n < count_) {
    beginRemoveRows({}, n, count_ - 1);
    count_ = n;
    endRemoveRows();
  }
}

int BrowseModel::rowAtBuffer() {
  if (count_ == 0) return -1;
  qint64 rank = 0;
  table_.readingTogether([&] {
    rank = rankOfBuffer();
    return true;
  });
  showClimbed();
  return static_cast<int>(std::min<qint64>(rank, count_ - 1));
}

qint64 BrowseModel::rankOfBuffer() {
  const TableBase::Place at = table_.bufferPlace();
  // Whether a rung's record comes before the key values: just before it, records come.
  const auto below = [&](size_t rung) {
    TableBase::Place from = ladder_[rung];
    --from.rowid;
    return table_.countBetween(&from, &at, 1) > 0;
  };
  keepOrRestartLadder();
  while (!counted_ && (ladder_.empty() || below(ladder_.size() - 1)))
    climb(kOpeningRungs);
  size_t low = 0, high = ladder_.size(); // the first rung not below the key
  while (low < high) {
    const size_t middle = (low + high) / 2;
    if (below(middle))
      low = middle + 1;
    else
      high = middle;
  }
  return static_cast<qint64>(low) * kPage +
         table_.countBetween(low == 0 ? nullptr : &ladder_[low - 1], &at);
}

int BrowseModel::lastRow() {
  table_.readingTogether([this] {
    while (climb(kOpeningRungs)) {
    }
    return true;
  });
  showClimbed();
  return count_ - 1;
}

const BrowseModel::Page& BrowseModel::page(int number) const {
  auto it = pages_.constFind(number);
  if (it != pages_.constEnd()) return *it;
  // A page beside one already read is read on from that one's first or last record, any
  // other from the rung below it, so that a page costs the same anywhere in a list of any
  // length; only a page past the rungs climbed so far counts its way in.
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
  } else if (number > 0 && static_cast<size_t>(number) <= ladder_.size()) {
    table_.readPageFrom(&ladder_[static_cast<size_t>(number - 1)], true, kPage, each);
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
