#include "core/data/Table.h"

#include "core/base/Cp1252.h"
#include "core/base/ErrorManager.h"
#include "core/base/Say.h"
#include "core/base/Text.h"
#include "core/data/Records.h"
#include "core/data/TableSql.h"

#include <QDate>
#include <QStringList>
#include <algorithm>
#include <limits>
#include <sqlite3.h>

namespace nr4 {
namespace {
bool isBusy(int rc) {
  const int primary = rc & 0xFF;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

QString placeholders(int first, int count) {
  QStringList p;
  for (int i = 0; i < count; ++i)
    p << QStringLiteral("?%1").arg(first + i);
  return p.join(u',');
}

} // namespace

TableBase::TableBase(Workspace& ws, const TableDef& def, QString explicitPath)
    : ws_(ws), def_(def), explicitPath_(std::move(explicitPath)),
      columns_(TableSql::columns(def.layout)) {}

TableBase::~TableBase() {
  if (opens_ > 0) ws_.release(def_);
}

bool TableBase::open() {
  if (opens_ == 0) {
    if (!ws_.acquire(def_, explicitPath_, &file_)) return false;
    table_ = TableSql::table(file_.alias, def_.layout);
    sql_.clear();     // the file may sit under another name in this connection
    fetched_.clear(); // and be another file: the lookup file follows the language
  }
  ++opens_;
  return true;
}

const QString& TableBase::statementText(int kind, const std::function<QString()>& build) {
  auto it = sql_.find(kind);
  if (it == sql_.end()) it = sql_.emplace(kind, build()).first;
  return it->second;
}

void TableBase::close() {
  if (opens_ == 0) return;
  if (--opens_ == 0) {
    batch_.clear();
    ws_.release(def_);
    file_ = OpenFile{};
  }
}

void TableBase::clear() {
  resetBuffer();
}

void TableBase::prime() {
  resetBuffer();
  if (def_.prime) def_.prime(buffer());
}

std::vector<Value> TableBase::bufferValues() {
  std::vector<Value> v;
  v.reserve(def_.layout.fields.size());
  for (const FieldDef& f : def_.layout.fields)
    v.push_back(f.get(buffer()));
  return v;
}

void TableBase::load(const Row& row) {
  for (size_t i = 0; i < row.values.size(); ++i)
    def_.layout.fields[i].set(buffer(), row.values[i]);
}

int TableBase::readRow(Statement& s, Row* row) {
  const int rc = s.step();
  if (rc != SQLITE_ROW) return rc;
  row->rowid = s.integer(0);
  row->values.clear();
  row->values.reserve(def_.layout.fields.size());
  for (size_t i = 0; i < def_.layout.fields.size(); ++i)
    row->values.push_back(s.value(static_cast<int>(i) + 1, def_.layout.fields[i].type));
  return rc;
}

Status TableBase::engineFailure(Msg message, int rc, QString error) {
  if (error.isEmpty()) error = file_.connection->errorText();
  if (isDamage(rc)) ws_.repair(def_, file_);
  ErrorManager::instance().throwMessage(
      message, {.file = QString::fromLatin1(def_.name), .errorText = error});
  return Status::Error;
}

Status TableBase::abandon(Transaction& t, Msg message) {
  // The failed statement's code and text, taken before the rollback replaces them.
  Connection& c = *file_.connection;
  const int code = c.extendedError();
  const QString error = c.errorText();
  t.rollback();
  return engineFailure(message, code, error);
}

bool TableBase::writable(Msg message) {
  if (!file_.readOnly) return true;
  ErrorManager::instance().throwMessage(
      message, {.file = QString::fromLatin1(def_.name),
                .errorText = say("the file is open for reading only",
                                 "le fichier est ouvert en lecture seulement")});
  return false;
}

QString TableBase::fieldCheck() {
  for (size_t i = 0; i < def_.layout.fields.size(); ++i)
    if (QString problem = fieldProblem(static_cast<int>(i)); !problem.isEmpty()) return problem;
  return {};
}

QString TableBase::fieldProblem(int field) {
  const FieldDef& f = def_.layout.fields.at(static_cast<size_t>(field));
  Value v = f.get(buffer());
  // Named only when a check fails: the checks run on every insert and update.
  const auto name = [&] {
    return QString::fromLatin1(def_.prefix) + u':' + QString::fromLatin1(f.name);
  };
  if (f.type == FieldType::String) {
    const QString text = trimTrailingBlanks(std::get<QString>(v));
    if (text.size() != std::get<QString>(v).size()) f.set(buffer(), text);
    if (text.size() > f.size)
      return say("%1 holds %2 characters; it can hold %3",
                 "%1 contient %2 caractères; il peut en contenir %3")
          .arg(name())
          .arg(text.size())
          .arg(f.size);
    if (const qsizetype at = cp1252::firstForeign(text); at >= 0)
      return say("%1 holds the character \"%2\", which the Windows-1252 character set cannot store",
                 "%1 contient le caractère « %2 », que le jeu de caractères Windows-1252 ne peut "
                 "enregistrer")
          .arg(name(), text.mid(at, text[at].isHighSurrogate() ? 2 : 1));
    return {};
  }
  const std::int64_t n = std::get<std::int64_t>(v);
  std::int64_t low = std::numeric_limits<std::int32_t>::min(),
               high = std::numeric_limits<std::int32_t>::max();
  switch (f.type) {
  case FieldType::Byte:
    low = 0, high = 255;
    break;
  case FieldType::Short:
    low = -32768, high = 32767;
    break;
  case FieldType::UShort:
    low = 0, high = 65535;
    break;
  case FieldType::Decimal: {
    const Decimal d(n, f.scale);
    if (!d.fits(f.size))
      return say("%1 holds %2, which has more than %3 digits",
                 "%1 contient %2, qui a plus de %3 chiffres")
          .arg(name(), d.toString())
          .arg(f.size);
    return {};
  }
  case FieldType::Date:
    if (n != 0 && !QDate(static_cast<int>(n / 10000), static_cast<int>(n / 100 % 100),
                         static_cast<int>(n % 100))
                       .isValid())
      return say("%1 holds %2, which is not a date", "%1 contient %2, qui n'est pas une date")
          .arg(name())
          .arg(n);
    return {};
  default:
    break;
  }
  if (n < low || n > high)
    return say("%1 holds %2; it must be between %3 and %4",
               "%1 contient %2; il doit se situer entre %3 et %4")
        .arg(name())
        .arg(n)
        .arg(low)
        .arg(high);
  return {};
}

Status TableBase::fetch(int key) {
  if (!isOpen()) return Status::Error;
  const Layout& l = def_.layout;
  const KeyDef& k = l.keys.at(static_cast<size_t>(key));
  const QString& sql = statementText(FetchOfKey + key, [&] {
    QStringList where;
    int n = 0;
    for (int c : k.components)
      where << QStringLiteral("%1=?%2")
                   .arg(TableSql::quoted(l.fields[static_cast<size_t>(c)].name))
                   .arg(++n);
    return QStringLiteral("SELECT %1 FROM %2 WHERE %3 LIMIT 1")
        .arg(columns_, table_, where.join(QStringLiteral(" AND ")));
  });
  std::pair<int, std::vector<Value>> wanted{key, {}};
  for (int c : k.components)
    wanted.second.push_back(l.fields[static_cast<size_t>(c)].get(buffer()));
  const bool constant = def_.home == FileHome::LookupDir;
  if (constant) {
    if (const auto known = fetched_.find(wanted); known != fetched_.end()) {
      if (!known->second) return Status::NotFound;
      load(*known->second);
      rowid_ = known->second->rowid;
      saved_ = known->second->values;
      return Status::Ok;
    }
  }
  int rc = SQLITE_OK;
  Statement& s = file_.connection->prepare(sql, &rc);
  if (rc != SQLITE_OK) return engineFailure(Msg::CannotReadRecord, rc);
  int n = 0;
  for (const Value& v : wanted.second)
    s.bind(++n, v);
  const Status found = readOne(s);
  if (constant && (found == Status::Ok || found == Status::NotFound)) {
    if (fetched_.size() >= kMaxFetched) fetched_.clear();
    fetched_[std::move(wanted)] =
        found == Status::Ok ? std::optional<Row>(Row{rowid_, saved_}) : std::nullopt;
  }
  return found;
}

Status TableBase::readOne(Statement& s) {
  Row row;
  const int rc = readRow(s, &row);
  s.reset();
  if (rc == SQLITE_DONE) return Status::NotFound;
  if (rc != SQLITE_ROW) return engineFailure(Msg::CannotReadRecord, rc);
  load(row);
  rowid_ = row.rowid;
  saved_ = std::move(row.values);
  return Status::Ok;
}

qint64 TableBase::count() {
  if (!isOpen()) return 0;
  int rc = SQLITE_OK;
  Statement& s =
      file_.connection->prepare(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table_), &rc);
  if (rc != SQLITE_OK) {
    engineFailure(Msg::CannotReadRecord, rc);
    return 0;
  }
  rc = s.step();
  const qint64 n = rc == SQLITE_ROW ? s.integer(0) : 0;
  s.reset();
  if (rc != SQLITE_ROW) engineFailure(Msg::CannotReadRecord, rc);
  return n;
}

void TableBase::setOrder(int key, int fixedComponents) {
  key_ = key;
  range_.clear();
  const KeyDef& k = def_.layout.keys.at(static_cast<size_t>(key));
  for (int i = 0; i < fixedComponents && i < static_cast<int>(k.components.size()); ++i)
    range_.push_back(
        def_.layout.fields[static_cast<size_t>(k.components[static_cast<size_t>(i)])].get(
            buffer()));
  batchSize_ = 16;
  setStart();
}

void TableBase::setCondition(Condition condition) {
  condition_ = std::move(condition);
  batch_.clear();
}

QStringList TableBase::rangeConditions() const {
  const Layout& l = def_.layout;
  const QStringList terms = TableSql::orderTerms(l, key_);
  QStringList where;
  int p = 0;
  for (size_t i = 0; i < range_.size(); ++i)
    where << QStringLiteral("%1=?%2").arg(terms[static_cast<qsizetype>(i)]).arg(++p);
  const auto name = [](const Layout& layout, int field) {
    return TableSql::quoted(layout.fields.at(static_cast<size_t>(field)).name);
  };
  for (const Condition::Equal& e : condition_.equal)
    where << QStringLiteral("%1.%2=?%3").arg(table_, name(l, e.field)).arg(++p);
  for (const Condition::Match& m : condition_.match) {
    const OpenFile* other = ws_.sibling(def_, *m.table);
    Q_ASSERT_X(other, "TableBase::setCondition", "the matched table is outside the connection");
    const Layout& ol = m.table->layout;
    const QString otherTable = other ? TableSql::table(other->alias, ol) : table_;
    QStringList inner;
    for (const Condition::Equal& e : m.equal)
      inner << QStringLiteral("%1.%2=?%3").arg(otherTable, name(ol, e.field)).arg(++p);
    inner << QStringLiteral("%1.%2=%3.%4")
                 .arg(otherTable, name(ol, m.field), table_, name(l, m.ownField));
    where << QStringLiteral("%1EXISTS (SELECT 1 FROM %2 WHERE %3)")
                 .arg(m.present ? QString() : QStringLiteral("NOT "), otherTable,
                      inner.join(QStringLiteral(" AND ")));
  }
  return where;
}

int TableBase::rangeParams() const {
  size_t n = range_.size() + condition_.equal.size();
  for (const Condition::Match& m : condition_.match)
    n += m.equal.size();
  return static_cast<int>(n);
}

void TableBase::bindRange(Statement& s) const {
  int p = 0;
  for (const Value& v : range_)
    s.bind(++p, v);
  for (const Condition::Equal& e : condition_.equal)
    s.bind(++p, e.value);
  for (const Condition::Match& m : condition_.match)
    for (const Condition::Equal& e : m.equal)
      s.bind(++p, e.value);
}

qint64 TableBase::countRange() {
  if (!isOpen()) return 0;
  const QStringList where = rangeConditions();
  int rc = SQLITE_OK;
  Statement& s = file_.connection->prepare(
      QStringLiteral("SELECT COUNT(*) FROM %1%2")
          .arg(table_, where.isEmpty()
                           ? QString()
                           : QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "))),
      &rc);
  if (rc != SQLITE_OK) {
    engineFailure(Msg::CannotReadRecord, rc);
    return 0;
  }
  bindRange(s);
  rc = s.step();
  const qint64 n = rc == SQLITE_ROW ? s.integer(0) : 0;
  s.reset();
  if (rc != SQLITE_ROW) engineFailure(Msg::CannotReadRecord, rc);
  return n;
}

qint64 TableBase::rankOfBuffer() {
  if (!isOpen()) return 0;
  const Layout& l = def_.layout;
  const KeyDef& k = l.keys.at(static_cast<size_t>(key_));
  QStringList where = rangeConditions();
  const QStringList compared =
      TableSql::orderTerms(l, key_).mid(static_cast<qsizetype>(range_.size()));
  const int first = rangeParams() + 1;
  where << QStringLiteral("(%1)<(%2)")
               .arg(compared.join(u','), placeholders(first, static_cast<int>(compared.size())));
  int rc = SQLITE_OK;
  Statement& s = file_.connection->prepare(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2")
                                               .arg(table_, where.join(QStringLiteral(" AND "))),
                                           &rc);
  if (rc != SQLITE_OK) {
    engineFailure(Msg::CannotReadRecord, rc);
    return 0;
  }
  bindRange(s);
  int p = first - 1;
  for (size_t i = range_.size(); i < k.components.size(); ++i)
    s.bind(++p, l.fields[static_cast<size_t>(k.components[i])].get(buffer()));
  s.bind(++p, std::numeric_limits<std::int64_t>::min()); // before every record with these values
  rc = s.step();
  const qint64 n = rc == SQLITE_ROW ? s.integer(0) : 0;
  s.reset();
  if (rc != SQLITE_ROW) engineFailure(Msg::CannotReadRecord, rc);
  return n;
}

Status TableBase::readPage(qint64 offset, int count, const std::function<void()>& each) {
  if (!isOpen()) return Status::Error;
  const Layout& l = def_.layout;
  const QStringList where = rangeConditions();
  const int n = rangeParams();
  int rc = SQLITE_OK;
  Statement& s = file_.connection->prepare(
      QStringLiteral("SELECT %1 FROM %2%3 ORDER BY %4 LIMIT ?%5 OFFSET ?%6")
          .arg(columns_, table_,
               where.isEmpty() ? QString()
                               : QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND ")),
               TableSql::orderTerms(l, key_).join(u','))
          .arg(n + 1)
          .arg(n + 2),
      &rc);
  if (rc != SQLITE_OK) return engineFailure(Msg::CannotReadRecord, rc);
  bindRange(s);
  s.bind(n + 1, static_cast<std::int64_t>(count));
  s.bind(n + 2, offset);
  Row row;
  while ((rc = readRow(s, &row)) == SQLITE_ROW) {
    load(row);
    rowid_ = row.rowid;
    saved_ = row.values;
    each();
  }
  s.reset();
  return rc == SQLITE_DONE ? Status::Ok : engineFailure(Msg::CannotReadRecord, rc);
}

Status TableBase::fetchRowid(std::int64_t rowid) {
  if (!isOpen()) return Status::Error;
  int rc = SQLITE_OK;
  Statement& s = file_.connection->prepare(
      QStringLiteral("SELECT %1 FROM %2 WHERE rowid=?1").arg(columns_, table_), &rc);
  if (rc != SQLITE_OK) return engineFailure(Msg::CannotReadRecord, rc);
  s.bind(1, rowid);
  return readOne(s);
}

void TableBase::setStart() {
  anchor_ = Anchor::Start;
  batch_.clear();
}

void TableBase::setEnd() {
  anchor_ = Anchor::End;
  batch_.clear();
}

void TableBase::setAtBuffer() {
  anchorValues_.clear();
  for (int c : def_.layout.keys.at(static_cast<size_t>(key_)).components)
    anchorValues_.push_back(def_.layout.fields[static_cast<size_t>(c)].get(buffer()));
  anchor_ = Anchor::AtValues;
  batch_.clear();
}

Status TableBase::readBatch(bool forward) {
  batch_.clear();
  batchPos_ = 0;
  batchForward_ = forward;
  if ((forward && anchor_ == Anchor::End) || (!forward && anchor_ == Anchor::Start))
    return Status::NotFound;
  const Layout& l = def_.layout;
  const QStringList terms = TableSql::orderTerms(l, key_);
  QStringList where = rangeConditions();
  int param = rangeParams();
  const int rowValueFirst = param + 1;
  const bool anchored = anchor_ == Anchor::AtValues || anchor_ == Anchor::After;
  // The range's components drop out of the comparison where the anchor has the same values:
  // what is left names a place in the key's index the engine seeks to, where the whole key
  // would have it read the range from its start again for every batch.
  size_t fixed = 0;
  while (anchored && fixed < range_.size() && anchorValues_[fixed] == range_[fixed])
    ++fixed;
  if (anchored) {
    const QString op = anchor_ == Anchor::AtValues
                           ? (forward ? QStringLiteral(">=") : QStringLiteral("<="))
                           : (forward ? QStringLiteral(">") : QStringLiteral("<"));
    const QStringList compared = terms.mid(static_cast<qsizetype>(fixed));
    where << QStringLiteral("(%1)%2(%3)")
                 .arg(compared.join(u','), op,
                      placeholders(rowValueFirst, static_cast<int>(compared.size())));
    param += static_cast<int>(compared.size());
  }
  QStringList order;
  for (const QString& t : terms)
    order << t + (forward ? QString() : QStringLiteral(" DESC"));
  const QString sql =
      QStringLiteral("SELECT %1 FROM %2%3 ORDER BY %4 LIMIT ?%5")
          .arg(columns_, table_,
               where.isEmpty() ? QString()
                               : QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND ")),
               order.join(u','))
          .arg(param + 1);
  int rc = SQLITE_OK;
  Statement& s = file_.connection->prepare(sql, &rc);
  if (rc != SQLITE_OK) return engineFailure(Msg::CannotReadRecord, rc);
  bindRange(s);
  int p = rangeParams();
  if (anchored) {
    for (size_t i = fixed; i < anchorValues_.size(); ++i)
      s.bind(++p, anchorValues_[i]);
    const std::int64_t rowid = anchor_ == Anchor::After ? anchorRowid_
                               : forward                ? std::numeric_limits<std::int64_t>::min()
                                                        : std::numeric_limits<std::int64_t>::max();
    s.bind(++p, rowid);
  }
  s.bind(++p, static_cast<std::int64_t>(batchSize_));
  Row row;
  while ((rc = readRow(s, &row)) == SQLITE_ROW)
    batch_.push_back(std::move(row));
  s.reset();
  if (rc != SQLITE_DONE) return engineFailure(Msg::CannotReadRecord, rc);
  // Long reads fetch ever larger batches; a browse that shows one page reads little.
  batchSize_ = std::min(batchSize_ * 2, 1024);
  return batch_.empty() ? Status::NotFound : Status::Ok;
}

Status TableBase::step(bool forward) {
  if (!isOpen()) return Status::Error;
  // Put back when the read ends after the filter refused rows it had loaded; without a filter
  // the buffer is untouched until a row is found.
  const std::vector<Value> kept = filter_ ? bufferValues() : std::vector<Value>{};
  const KeyDef& k = def_.layout.keys.at(static_cast<size_t>(key_));
  for (;;) {
    if (batchPos_ >= batch_.size() || batchForward_ != forward) {
      const Status st = readBatch(forward);
      if (st != Status::Ok) {
        for (size_t i = 0; i < kept.size(); ++i)
          def_.layout.fields[i].set(buffer(), kept[i]);
        if (st == Status::NotFound) anchor_ = forward ? Anchor::End : Anchor::Start;
        return st;
      }
    }
    Row& row = batch_[batchPos_++];
    anchor_ = Anchor::After;
    anchorRowid_ = row.rowid;
    anchorValues_.clear();
    for (int c : k.components)
      anchorValues_.push_back(row.values[static_cast<size_t>(c)]);
    load(row);
    if (filter_ && !filter_(buffer())) continue;
    rowid_ = row.rowid;
    saved_ = std::move(row.values);
    return Status::Ok;
  }
}

Status TableBase::next() {
  return step(true);
}
Status TableBase::previous() {
  return step(false);
}

Status TableBase::findDuplicate(std::int64_t ownRowid) {
  const Layout& l = def_.layout;
  const int autoField = l.autoNumberField();
  for (size_t k = 0; k < l.keys.size(); ++k) {
    const KeyDef& key = l.keys[k];
    if (!key.unique) continue;
    const bool hasAuto =
        std::find(key.components.begin(), key.components.end(), autoField) != key.components.end();
    // A key ending with the record number is unique by construction, and so is the number
    // the insert is about to take.
    if (hasAuto &&
        (key.components.size() > 1 ||
         std::get<std::int64_t>(l.fields[static_cast<size_t>(autoField)].get(buffer())) == 0))
      continue;
    const QString& sql = statementText(DuplicateOfKey + static_cast<int>(k), [&] {
      QStringList where;
      int n = 0;
      for (int c : key.components)
        where << QStringLiteral("%1=?%2")
                     .arg(TableSql::quoted(l.fields[static_cast<size_t>(c)].name))
                     .arg(++n);
      return QStringLiteral("SELECT 1 FROM %1 WHERE %2 AND rowid<>?%3 LIMIT 1")
          .arg(table_, where.join(QStringLiteral(" AND ")))
          .arg(n + 1);
    });
    int rc = SQLITE_OK;
    Statement& s = file_.connection->prepare(sql, &rc);
    if (rc != SQLITE_OK) return Status::Error;
    int n = 0;
    for (int c : key.components)
      s.bind(++n, l.fields[static_cast<size_t>(c)].get(buffer()));
    s.bind(n + 1, ownRowid);
    rc = s.step();
    s.reset();
    if (rc == SQLITE_ROW) {
      ErrorManager::instance().throwMessage(Msg::DuplicateKey,
                                            {.file = QString::fromLatin1(def_.name),
                                             .message = def_.keyDescription(static_cast<int>(k))});
      return Status::Duplicate;
    }
    if (rc != SQLITE_DONE) return Status::Error;
  }
  return Status::Ok;
}

Status TableBase::insert(bool fieldsChecked) {
  if (!isOpen() || !writable(Msg::CannotInsertRecord)) return Status::Error;
  if (const QString problem = fieldsChecked ? QString() : fieldCheck(); !problem.isEmpty()) {
    ErrorManager::instance().throwMessage(
        Msg::CannotInsertRecord, {.file = QString::fromLatin1(def_.name), .errorText = problem});
    return Status::Invalid;
  }
  const Layout& l = def_.layout;
  const int autoKey = l.autoNumberKey();
  const int autoField = l.autoNumberField();
  const bool numbering =
      autoField >= 0 &&
      std::get<std::int64_t>(l.fields[static_cast<size_t>(autoField)].get(buffer())) == 0;
  const QString& sql = statementText(numbering ? InsertNumbered : InsertGiven, [&] {
    QStringList cols, values;
    for (size_t i = 0; i < l.fields.size(); ++i) {
      cols << TableSql::quoted(l.fields[i].name);
      // The number is the row id, which the engine takes inside the insert (one above the
      // largest), under the file's write lock: two programs inserting at once never take the
      // same number.
      values << (numbering && static_cast<int>(i) == autoField ? QStringLiteral("NULL")
                                                               : QStringLiteral("?%1").arg(i + 1));
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(table_, cols.join(u','), values.join(u','));
  });
  for (;;) {
    Connection& c = *file_.connection;
    // Inside a larger transaction the write lock is held already and a failed insert
    // statement changes nothing, so the insert needs no transaction of its own there.
    std::optional<Transaction> own;
    if (c.depth() == 0) own.emplace(c);
    const auto fail = [&] {
      return own ? abandon(*own, Msg::CannotInsertRecord)
                 : engineFailure(Msg::CannotInsertRecord, c.extendedError(), c.errorText());
    };
    int rc = own ? own->started() : SQLITE_OK;
    if (rc == SQLITE_OK) {
      if (const Status dup = findDuplicate(std::numeric_limits<std::int64_t>::min());
          dup != Status::Ok) {
        if (dup != Status::Duplicate) return fail();
        return dup;
      }
      Statement& s = c.prepare(sql, &rc);
      if (rc == SQLITE_OK) {
        std::vector<Value> values = bufferValues();
        for (size_t i = 0; i < l.fields.size(); ++i)
          if (!(numbering && static_cast<int>(i) == autoField))
            s.bind(static_cast<int>(i) + 1, values[i]);
        rc = s.step();
        const std::int64_t rowid = c.lastInsertRowid();
        s.reset();
        if (rc == SQLITE_DONE) rc = own ? own->commit() : SQLITE_OK;
        if (rc == SQLITE_OK) {
          if (autoField >= 0) {
            l.fields[static_cast<size_t>(autoField)].set(buffer(), rowid);
            values[static_cast<size_t>(autoField)] = rowid;
          }
          rowid_ = rowid;
          saved_ = std::move(values);
          return Status::Ok;
        }
      }
      if (!(own && numbering && isBusy(c.extendedError()))) return fail();
    } else if (!(numbering && isBusy(rc))) {
      return engineFailure(Msg::CannotInsertRecord, rc);
    }
    // Another program held the file for the whole lock wait: the number could not be taken.
    const QString error = c.errorText();
    if (own) own->rollback();
    if (ErrorManager::instance().throwMessage(Msg::AutoNumberFailedTryAgain,
                                              {.file = QString::fromLatin1(def_.name),
                                               .key = def_.keyDescription(autoKey),
                                               .errorText = error}) != MessageButton::Yes)
      return Status::Cancelled;
  }
}

Status TableBase::update(bool showStored) {
  if (!isOpen() || !writable(Msg::CannotUpdateRecord)) return Status::Error;
  if (rowid_ == 0 && saved_.empty()) return Status::NotFound;
  if (const QString problem = fieldCheck(); !problem.isEmpty()) {
    ErrorManager::instance().throwMessage(
        Msg::CannotUpdateRecord, {.file = QString::fromLatin1(def_.name), .errorText = problem});
    return Status::Invalid;
  }
  const Layout& l = def_.layout;
  Connection& c = *file_.connection;
  Transaction t(c);
  int rc = t.started();
  if (rc != SQLITE_OK) return engineFailure(Msg::CannotUpdateRecord, rc);
  const auto fail = [&] { return abandon(t, Msg::CannotUpdateRecord); };
  Statement& read =
      c.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE rowid=?1").arg(columns_, table_), &rc);
  if (rc != SQLITE_OK) return fail();
  read.bind(1, rowid_);
  Row stored;
  rc = readRow(read, &stored);
  read.reset();
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) return fail();
  if (rc == SQLITE_DONE) {
    t.rollback();
    ErrorManager::instance().throwMessage(
        Msg::ChangedOrDeletedByAnotherStation,
        {.file = QString::fromLatin1(def_.name),
         .errorText = say("the record no longer exists", "l'enregistrement n'existe plus")});
    return Status::Changed;
  }
  if (stored.values != saved_) {
    t.rollback();
    if (showStored) {
      load(stored);
      saved_ = std::move(stored.values);
    }
    ErrorManager::instance().throwMessage(showStored ? Msg::AnotherStationsChangesShown
                                                     : Msg::ChangedByAnotherStation,
                                          {.file = QString::fromLatin1(def_.name)});
    return Status::Changed;
  }
  if (const Status dup = findDuplicate(rowid_); dup != Status::Ok) {
    if (dup != Status::Duplicate) return fail();
    return dup;
  }
  QStringList sets;
  for (size_t i = 0; i < l.fields.size(); ++i)
    sets << QStringLiteral("%1=?%2").arg(TableSql::quoted(l.fields[i].name)).arg(i + 1);
  Statement& write = c.prepare(QStringLiteral("UPDATE %1 SET %2 WHERE rowid=?%3 RETURNING rowid")
                                   .arg(table_, sets.join(u','))
                                   .arg(l.fields.size() + 1),
                               &rc);
  if (rc != SQLITE_OK) return fail();
  const std::vector<Value> after = bufferValues();
  for (size_t i = 0; i < after.size(); ++i)
    write.bind(static_cast<int>(i) + 1, after[i]);
  write.bind(static_cast<int>(after.size()) + 1, rowid_);
  std::int64_t newRowid = rowid_;
  rc = write.step();
  if (rc == SQLITE_ROW) {
    newRowid = write.integer(0);
    rc = write.step();
  }
  write.reset();
  if (rc != SQLITE_DONE) return fail();
  if (cascadeUpdate(saved_, after) != Status::Ok) return fail();
  if (t.commit() != SQLITE_OK) return fail();
  rowid_ = newRowid;
  saved_ = after;
  return Status::Ok;
}

Status TableBase::cascadeDelete(const std::vector<Value>& parentValues) {
  for (const RelationDef& r : tables::relations()) {
    if (&r.parent != &def_) continue;
    const OpenFile* child = ws_.sibling(def_, r.child);
    if (!child) return Status::Error;
    QStringList where;
    int n = 0;
    for (const auto& [p, ch] : r.link)
      where << QStringLiteral("%1=?%2")
                   .arg(TableSql::quoted(r.child.layout.fields[static_cast<size_t>(ch)].name))
                   .arg(++n);
    int rc = SQLITE_OK;
    Statement& s =
        child->connection->prepare(QStringLiteral("DELETE FROM %1 WHERE %2")
                                       .arg(TableSql::table(child->alias, r.child.layout),
                                            where.join(QStringLiteral(" AND "))),
                                   &rc);
    if (rc != SQLITE_OK) return Status::Error;
    n = 0;
    for (const auto& [p, ch] : r.link)
      s.bind(++n, parentValues[static_cast<size_t>(p)]);
    rc = s.step();
    s.reset();
    if (rc != SQLITE_DONE) return Status::Error;
  }
  return Status::Ok;
}

Status TableBase::cascadeUpdate(const std::vector<Value>& before, const std::vector<Value>& after) {
  for (const RelationDef& r : tables::relations()) {
    if (&r.parent != &def_ || !r.cascadeUpdate) continue;
    bool changed = false;
    for (const auto& [p, ch] : r.link)
      changed = changed || before[static_cast<size_t>(p)] != after[static_cast<size_t>(p)];
    if (!changed) continue;
    const OpenFile* child = ws_.sibling(def_, r.child);
    if (!child) return Status::Error;
    QStringList sets, where;
    const int links = static_cast<int>(r.link.size());
    int n = 0;
    for (const auto& [p, ch] : r.link) {
      const QString col = TableSql::quoted(r.child.layout.fields[static_cast<size_t>(ch)].name);
      ++n;
      sets << QStringLiteral("%1=?%2").arg(col).arg(n);
      where << QStringLiteral("%1=?%2").arg(col).arg(n + links);
    }
    int rc = SQLITE_OK;
    Statement& s =
        child->connection->prepare(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                                       .arg(TableSql::table(child->alias, r.child.layout),
                                            sets.join(u','), where.join(QStringLiteral(" AND "))),
                                   &rc);
    if (rc != SQLITE_OK) return Status::Error;
    n = 0;
    for (const auto& [p, ch] : r.link) {
      ++n;
      s.bind(n, after[static_cast<size_t>(p)]);
      s.bind(n + links, before[static_cast<size_t>(p)]);
    }
    rc = s.step();
    s.reset();
    if (rc != SQLITE_DONE) return Status::Error;
  }
  return Status::Ok;
}

qint64 TableBase::removeRange() {
  if (!isOpen() || !writable(Msg::CannotDeleteRecord)) return -1;
  bool parent = false;
  for (const RelationDef& r : tables::relations())
    parent = parent || &r.parent == &def_;
  if (parent) {
    qint64 n = 0;
    const bool ok = transaction([&] {
      setStart();
      Status st;
      while ((st = next()) == Status::Ok) {
        if (remove() != Status::Ok) return false;
        ++n;
      }
      return st == Status::NotFound;
    });
    return ok ? n : -1;
  }
  const QStringList where = rangeConditions();
  int rc = SQLITE_OK;
  Statement& s = file_.connection->prepare(
      QStringLiteral("DELETE FROM %1%2")
          .arg(table_, where.isEmpty()
                           ? QString()
                           : QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "))),
      &rc);
  if (rc != SQLITE_OK) {
    engineFailure(Msg::CannotDeleteRecord, rc);
    return -1;
  }
  bindRange(s);
  rc = s.step();
  s.reset();
  if (rc != SQLITE_DONE) {
    engineFailure(Msg::CannotDeleteRecord, rc);
    return -1;
  }
  batch_.clear();
  return sqlite3_changes64(file_.connection->handle());
}

Status TableBase::remove() {
  if (!isOpen() || !writable(Msg::CannotDeleteRecord)) return Status::Error;
  if (saved_.empty()) return Status::NotFound;
  Connection& c = *file_.connection;
  Transaction t(c);
  int rc = t.started();
  if (rc != SQLITE_OK) return engineFailure(Msg::CannotDeleteRecord, rc);
  if (cascadeDelete(saved_) == Status::Ok) {
    Statement& s = c.prepare(QStringLiteral("DELETE FROM %1 WHERE rowid=?1").arg(table_), &rc);
    if (rc == SQLITE_OK) {
      s.bind(1, rowid_);
      rc = s.step();
      s.reset();
      if (rc == SQLITE_DONE && t.commit() == SQLITE_OK) {
        rowid_ = 0;
        saved_.clear();
        return Status::Ok;
      }
    }
  }
  // Nothing of a failed cascade stays done: the payer keeps every one of its recipients.
  return abandon(t, Msg::CannotDeleteRecord);
}

bool TableBase::validateField(int field, bool show) {
  for (const FieldRule& r : def_.layout.rules) {
    if (r.field != field) continue;
    const Value v = def_.layout.fields[static_cast<size_t>(field)].get(buffer());
    bool ok = true;
    if (r.kind == FieldRule::List) {
      // A blank value passes: the field was simply not filled in.
      const QString clipped = trimTrailingBlanks(std::get<QString>(v));
      ok = clipped.isEmpty() || QString::fromLatin1(r.list).contains(u']' + clipped + u'[');
    } else {
      const std::int64_t n = std::get<std::int64_t>(v);
      ok = n >= r.low && n <= r.high;
    }
    if (!ok) {
      if (show)
        ErrorManager::instance().throwMessage(r.kind == FieldRule::List ? Msg::ValueNotInList
                                                                        : Msg::ValueOutOfRange,
                                              {.field = QString::fromUtf8(r.fieldDescription),
                                               .message = QString::fromUtf8(r.valueText)});
      return false;
    }
  }
  return true;
}

int TableBase::validateAll(bool show) {
  for (const FieldRule& r : def_.layout.rules)
    if (!validateField(r.field, show)) return r.field;
  return -1;
}

bool TableBase::readingTogether(const std::function<bool()>& work) {
  if (!isOpen()) return false;
  // Nothing is written, so the transaction is never committed: ending the read changes nothing.
  Transaction t(*file_.connection, Transaction::Read);
  if (const int rc = t.started(); rc != SQLITE_OK) {
    engineFailure(Msg::CannotFrameTransaction, rc);
    return false;
  }
  return work();
}

bool TableBase::transaction(const std::function<bool()>& work) {
  if (!isOpen()) return false;
  Transaction t(*file_.connection);
  if (const int rc = t.started(); rc != SQLITE_OK) {
    engineFailure(Msg::CannotFrameTransaction, rc);
    return false;
  }
  if (!work()) return false;
  if (t.commit() != SQLITE_OK) {
    abandon(t, Msg::CannotUpdateRecord);
    return false;
  }
  return true;
}

} // namespace nr4
