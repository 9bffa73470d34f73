#include "core/data/Database.h"

#include "core/base/Cp1252.h"
#include "core/base/Text.h"

#include <QFileInfo>
#include <QStringEncoder>
#include <QUrl>
#include <cerrno>
#include <sqlite3.h>

namespace nr4 {
namespace {
int collate(void*, int lengthA, const void* a, int lengthB, const void* b) {
  return cp1252::compareNoCaseUtf8(static_cast<const char*>(a), lengthA,
                                   static_cast<const char*>(b), lengthB);
}
int collateFolded(void*, int lengthA, const void* a, int lengthB, const void* b) {
  return cp1252::compareFoldedUtf8(static_cast<const char*>(a), lengthA,
                                   static_cast<const char*>(b), lengthB);
}

void wrongType(sqlite3_context* context, int argc, sqlite3_value** argv) {
  const auto* kinds = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
  const int given = sqlite3_value_bytes(argv[0]);
  for (int i = 1; i < argc; ++i) {
    const char kind = i <= given ? kinds[i - 1] : '\0';
    const int wanted = kind == 't' ? SQLITE_TEXT : kind == 'i' ? SQLITE_INTEGER : -1;
    if (sqlite3_value_type(argv[i]) != wanted) {
      sqlite3_result_int(context, i);
      return;
    }
  }
  sqlite3_result_int(context, 0);
}

// The copier of the copy running on the function's connection; none (and the function's
// error) outside a copy. Safe without a check of what called: the functions are DIRECTONLY, so
// no trigger or view of a file reaches them; the only SQL text that calls them is the copy's
// own statement, and give checks that each value is asked of the row in hand.
RowCopier* copierOf(sqlite3_context* context) {
  RowCopier* copier = *static_cast<RowCopier**>(sqlite3_user_data(context));
  if (!copier) sqlite3_result_error(context, "no copy is in progress", -1);
  return copier;
}

void copyTake(sqlite3_context* context, int argc, sqlite3_value** argv) {
  if (RowCopier* copier = argc >= 1 ? copierOf(context) : nullptr)
    copier->take(context, sqlite3_value_int64(argv[0]), argc - 1, argv + 1);
}

void copyValue(sqlite3_context* context, int, sqlite3_value** argv) {
  if (RowCopier* copier = copierOf(context)) copier->give(context, sqlite3_value_int(argv[0]));
}

void configure(sqlite3* db, RowCopier** copier) {
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, 10000); // the lock wait the program promises its users
  sqlite3_create_collation_v2(db, kNoCaseCollation, SQLITE_UTF8, nullptr, collate, nullptr);
  sqlite3_create_collation_v2(db, kFoldedCollation, SQLITE_UTF8, nullptr, collateFolded, nullptr);
  sqlite3_create_function_v2(db, kWrongTypeFunction, -1, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                             nullptr, wrongType, nullptr, nullptr, nullptr);
  // A copy's functions depend on the row in hand, so the engine calls them for every row.
  const int copying = SQLITE_UTF8 | SQLITE_DIRECTONLY;
  sqlite3_create_function_v2(db, kCopyTakeFunction, -1, copying, copier, copyTake, nullptr, nullptr,
                             nullptr);
  sqlite3_create_function_v2(db, kCopyValueFunction, 1, copying, copier, copyValue, nullptr,
                             nullptr, nullptr);
}

int pragmas(Connection& c, const QString& schema, bool readOnly) {
  // A rollback journal, never WAL: WAL needs shared memory, which a network directory
  // shared by several computers does not give.
  int rc =
      readOnly ? SQLITE_OK : c.exec(QStringLiteral("PRAGMA %1.journal_mode=DELETE").arg(schema));
  if (rc == SQLITE_OK) rc = c.exec(QStringLiteral("PRAGMA %1.synchronous=FULL").arg(schema));
  // The copies of the pages a statement or a savepoint changes, kept to undo it, stay in
  // memory rather than in a temporary file.
  if (rc == SQLITE_OK) rc = c.exec(QStringLiteral("PRAGMA temp_store=MEMORY"));
  return rc;
}

// Every insert, update and delete opens a (nested) transaction: its statements are prepared
// once and kept like the others instead of being parsed again each time.
int runCached(Connection& c, const QString& sql) {
  int rc = SQLITE_OK;
  Statement& s = c.prepare(sql, &rc);
  if (rc != SQLITE_OK) return rc;
  rc = s.step();
  s.reset();
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}
} // namespace

bool isBusy(int rc) {
  const int primary = rc & 0xFF;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

bool isDamage(int rc) {
  const int primary = rc & 0xFF;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

QString fileUri(const QString& path, bool readOnly, bool create) {
  // Only a "file:" URI carries the mode; a relative name would otherwise take "?mode=rwc"
  // into the name of a file made in the working directory.
  const QString uri =
      QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded);
  return uri + (readOnly ? QStringLiteral("?mode=ro")
                : create ? QStringLiteral("?mode=rwc")
                         : QStringLiteral("?mode=rw"));
}

Statement::Statement(sqlite3_stmt* s)
    : stmt_(s), texts_(static_cast<size_t>(sqlite3_bind_parameter_count(s))) {}

void Statement::bind(int index, std::int64_t v) {
  sqlite3_bind_int64(stmt_, index, v);
}

void Statement::bind(int index, const QString& v) {
  if (index < 1 || index > static_cast<int>(texts_.size())) return;
  QByteArray& utf8 = texts_[static_cast<size_t>(index) - 1];
  // The parameter's buffer only grows, to the longest text it has held: sizing it to each
  // text cost as much as writing the text.
  const auto room = [&](qsizetype bytes) {
    if (utf8.size() < bytes) utf8.resize(bytes);
    return utf8.data();
  };
  // Most text is plain ASCII, which is its own UTF-8: one pass without a branch (vectorised)
  // writes it and tells whether that was all.
  char* out = room(v.size());
  const char16_t* chars = QStringView(v).utf16();
  char16_t any = 0;
  for (qsizetype n = 0; n < v.size(); ++n) {
    any |= chars[n];
    out[n] = static_cast<char>(chars[n]);
  }
  qsizetype bytes = v.size();
  if (any >= 0x80) {
    QStringEncoder encoder(QStringEncoder::Utf8);
    out = room(encoder.requiredSpace(v.size()));
    bytes = encoder.appendToBuffer(out, QStringView(v)) - out;
  }
  sqlite3_bind_text(stmt_, index, out, static_cast<int>(bytes), SQLITE_STATIC);
}

void Statement::bind(int index, const Value& v) {
  if (const auto* i = std::get_if<std::int64_t>(&v))
    bind(index, *i);
  else
    bind(index, std::get<QString>(v));
}

int Statement::step() {
  return sqlite3_step(stmt_);
}

void Statement::reset() {
  sqlite3_reset(stmt_);
}

std::int64_t Statement::integer(int column) const {
  return sqlite3_column_int64(stmt_, column);
}

QString Statement::text(int column) const {
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
  return p ? QString::fromUtf8(p, sqlite3_column_bytes(stmt_, column)) : QString();
}

Value Statement::value(int column, FieldType type) const {
  if (type == FieldType::String) return text(column);
  return integer(column);
}

void Statement::readInto(int column, FieldType type, Value& into) const {
  if (type != FieldType::String) {
    into = integer(column);
    return;
  }
  QString* text = std::get_if<QString>(&into);
  if (!text) text = &into.emplace<QString>();
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
  const int n = p ? sqlite3_column_bytes(stmt_, column) : 0;
  if (n == 0) {
    if (!p || !text->isDetached())
      *text = QString();
    else
      text->truncate(0);
    return;
  }
  decodeUtf8(*text, p, n);
}

Connection::~Connection() {
  for (auto& [sql, s] : cache_)
    sqlite3_finalize(s.get());
  sqlite3_close_v2(db_);
}

std::unique_ptr<Connection> Connection::open(const QString& path, bool readOnly, bool create,
                                             QString* error, int* code) {
  if (path.isEmpty()) {
    *error = QStringLiteral("no file name");
    *code = SQLITE_CANTOPEN;
    return nullptr;
  }
  sqlite3* db = nullptr;
  // The connection may do everything; each file's URI says what is done with it, so a
  // read-only first file does not keep the attached ones from being written. A connection
  // belongs to one workspace, which one window or one run uses on its own thread, so the
  // engine need not lock it on every call (reading a row's columns cost a sixth more).
  const int flags =
      SQLITE_OPEN_URI | SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  const int rc =
      sqlite3_open_v2(fileUri(path, readOnly, create).toUtf8().constData(), &db, flags, nullptr);
  if (rc != SQLITE_OK) {
    *error = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    *code = rc;
    sqlite3_close_v2(db);
    return nullptr;
  }
  std::unique_ptr<Connection> c(new Connection(db));
  configure(db, &c->copier_);
  if (const int prc = pragmas(*c, QStringLiteral("main"), readOnly); prc != SQLITE_OK) {
    *error = c->errorText();
    *code = prc;
    return nullptr;
  }
  return c;
}

bool Connection::attach(const QString& path, const QString& alias, bool readOnly, bool create,
                        QString* error, int* code) {
  if (path.isEmpty()) {
    *error = QStringLiteral("no file name");
    *code = SQLITE_CANTOPEN;
    return false;
  }
  int rc = SQLITE_OK;
  Statement& s = prepare(QStringLiteral("ATTACH DATABASE ?1 AS \"%1\"").arg(alias), &rc);
  if (rc == SQLITE_OK) {
    s.bind(1, fileUri(path, readOnly, create));
    rc = s.step();
    s.reset();
    if (rc == SQLITE_DONE) rc = pragmas(*this, alias, readOnly);
  }
  if (rc != SQLITE_OK && rc != SQLITE_DONE) {
    *error = errorText();
    *code = rc;
    return false;
  }
  return true;
}

int Connection::exec(const QString& sql) {
  return sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
}

Statement& Connection::prepare(const QString& sql, int* rc) {
  auto it = cache_.find(sql);
  if (it != cache_.end()) {
    it->second.reset();
    *rc = SQLITE_OK;
    return it->second;
  }
  const QByteArray text = sql.toUtf8();
  sqlite3_stmt* stmt = nullptr;
  *rc = sqlite3_prepare_v3(db_, text.constData(), static_cast<int>(text.size()),
                           SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
  if (*rc != SQLITE_OK) {
    static Statement none;
    return none;
  }
  return cache_.emplace(sql, Statement(stmt)).first->second;
}

QString Connection::errorText() const {
  const QString engine = QString::fromUtf8(sqlite3_errmsg(db_));
  // The engine's words for a read or write the system refused do not say why; the system's
  // do ("No space left on device"). A full disk is all the engine keeps of that refusal.
  const int code = sqlite3_extended_errcode(db_) & 0xff;
  const int system = code == SQLITE_FULL                               ? ENOSPC
                     : code == SQLITE_IOERR || code == SQLITE_CANTOPEN ? sqlite3_system_errno(db_)
                                                                       : 0;
  return system == 0 ? engine : engine + QStringLiteral(": ") + qt_error_string(system);
}

int Connection::extendedError() const {
  return sqlite3_extended_errcode(db_);
}

std::int64_t Connection::lastInsertRowid() const {
  return sqlite3_last_insert_rowid(db_);
}

int Connection::begin(bool write) {
  const int rc = runCached(*this, depth_ > 0 ? QStringLiteral("SAVEPOINT s%1").arg(depth_)
                                  : write    ? QStringLiteral("BEGIN IMMEDIATE")
                                             : QStringLiteral("BEGIN DEFERRED"));
  if (rc == SQLITE_OK) ++depth_;
  return rc;
}

int Connection::commit() {
  const int rc = runCached(*this, depth_ == 1 ? QStringLiteral("COMMIT")
                                              : QStringLiteral("RELEASE s%1").arg(depth_ - 1));
  if (rc == SQLITE_OK) --depth_;
  return rc;
}

void Connection::rollback() {
  if (depth_ == 1)
    exec(QStringLiteral("ROLLBACK"));
  else
    exec(QStringLiteral("ROLLBACK TO s%1; RELEASE s%1").arg(depth_ - 1));
  --depth_;
}

Transaction::Transaction(Connection& c, Kind kind)
    : c_(c), started_(c.begin(kind == Write)), open_(started_ == SQLITE_OK) {}

Transaction::~Transaction() {
  rollback();
}

int Transaction::commit() {
  if (!open_) return started_ == SQLITE_OK ? SQLITE_MISUSE : started_; // ended already
  const int rc = c_.commit();
  if (rc == SQLITE_OK) open_ = false;
  return rc;
}

void Transaction::rollback() {
  if (!open_) return;
  c_.rollback();
  open_ = false;
}

} // namespace nr4
