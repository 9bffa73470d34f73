// The table manager's opening and closing, its record buffer, its reports of failures and its
// transactions. Its reading, paged reading, writing, referential actions and checks each have
// a file of their own beside this one (TableReading, TablePaging, TableWriting, TableRelations,
// TableValidation).
#include "core/data/Table.h"

#include "core/base/ErrorManager.h"
#include "core/base/Say.h"
#include "core/data/TableSql.h"

#include <sqlite3.h>

namespace nr4 {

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
    statements_.clear(); // the file may sit under another name in this connection
    fetched_.clear();    // and be another file: the lookup file follows the language
  }
  ++opens_;
  return true;
}

Statement& TableBase::statement(int kind, const std::function<QString()>& build, int* rc) {
  if (auto it = statements_.find(kind); it != statements_.end()) {
    it->second->reset();
    *rc = SQLITE_OK;
    return *it->second;
  }
  Statement& s = file_.connection->prepare(build(), rc);
  if (*rc == SQLITE_OK) statements_.emplace(kind, &s);
  return s;
}

void TableBase::close() {
  if (opens_ == 0) return;
  if (--opens_ == 0) {
    batch_.clear();
    spare_.clear();
    statements_.clear();
    ws_.release(def_);
    file_ = OpenFile{};
  }
}

void TableBase::clear() {
  resetBuffer();
}

void TableBase::prime() {
  resetBuffer();
  if (def_.prime) def_.prime(buffer(), ws_.directories());
}

std::vector<Value> TableBase::bufferValues() {
  std::vector<Value> v;
  readBuffer(v);
  return v;
}

void TableBase::readBuffer(std::vector<Value>& values) {
  const std::vector<FieldDef>& fields = def_.layout.fields;
  values.resize(fields.size());
  for (size_t i = 0; i < fields.size(); ++i)
    values[i] = fields[i].get(buffer());
}

void TableBase::load(const Row& row) {
  for (size_t i = 0; i < row.values.size(); ++i)
    def_.layout.fields[i].set(buffer(), row.values[i]);
}

int TableBase::readRow(Statement& s, Row* row) {
  const int rc = s.step();
  if (rc != SQLITE_ROW) return rc;
  row->rowid = s.integer(0);
  row->values.resize(def_.layout.fields.size());
  for (size_t i = 0; i < def_.layout.fields.size(); ++i)
    s.readInto(static_cast<int>(i) + 1, def_.layout.fields[i].type, row->values[i]);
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

std::int64_t TableBase::dataVersion() {
  if (!isOpen()) return -1;
  int rc = SQLITE_OK;
  Statement& s =
      file_.connection->prepare(QStringLiteral("PRAGMA %1.data_version").arg(file_.alias), &rc);
  if (rc != SQLITE_OK) return -1;
  const std::int64_t version = s.step() == SQLITE_ROW ? s.integer(0) : -1;
  s.reset();
  return version;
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
