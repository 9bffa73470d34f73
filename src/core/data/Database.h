#pragma once
// A small RAII layer over SQLite: one connection with the files of a relation group attached,
// the program's own collation, cached statements and nested transactions, each held by a
// Transaction.
#include "core/data/Schema.h"

#include <QByteArray>
#include <QHashFunctions>
#include <QString>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_context;
struct sqlite3_stmt;
struct sqlite3_value;

namespace nr4 {

// The collation of no-case keys: base letters first, then letter case folded over the whole
// Windows-1252 repertoire (cp1252::compareNoCase).
inline constexpr const char* kNoCaseCollation = "NOCASE1252BASE";
// The collation of no-case keys in files made before it, folded letters alone: still known to
// every connection, so such a file reads in the order its keys were built in until it is
// opened for writing and its keys are built anew.
inline constexpr const char* kFoldedCollation = "NOCASE1252";
// nr4_wrong_type('ti…', a, b, …): the place (from 1) of the first value whose storage class
// is not the one its letter names ('t' text, 'i' integer), or 0 when each has its own. Known
// to every connection: the check of a file tests every value of every record, and one call a
// record costs a fraction of a typeof() and a comparison of strings for each column.
inline constexpr const char* kWrongTypeFunction = "nr4_wrong_type";

// A copy of many rows made by one INSERT … SELECT hands each row to the copier that its
// connection holds while the copy runs (Connection::CopyingRows). The functions find it through
// their connection, never through an argument: no SQL text can name a copier, and outside a
// copy there is none to reach. A file's own triggers and views cannot call them.
// nr4_copy_take(rowid, value, …) is 1 when the statement stores the row's copy, else 0 (left
// behind, or held back by the copier); nr4_copy_value(field), the number the copy of the row
// last taken stores in the field.
inline constexpr const char* kCopyTakeFunction = "nr4_copy_take";
inline constexpr const char* kCopyValueFunction = "nr4_copy_value";
class RowCopier {
public:
  // Each sets the function's result, or its error to stop the copy.
  virtual void take(sqlite3_context* c, std::int64_t rowid, int count, sqlite3_value** values) = 0;
  virtual void give(sqlite3_context* c, int field) = 0;

protected:
  ~RowCopier() = default;
};

class Statement {
public:
  Statement() = default;
  explicit Statement(sqlite3_stmt* s);
  sqlite3_stmt* get() const { return stmt_; }

  // Every parameter is bound anew before each step: a statement keeps its bindings when reset.
  void bind(int index, const Value& v);
  void bind(int index, std::int64_t v);
  void bind(int index, const QString& v);
  int step(); // SQLITE_ROW, SQLITE_DONE or an error code
  void reset();
  std::int64_t integer(int column) const;
  QString text(int column) const;
  Value value(int column, FieldType type) const;
  // The column into `into`, whose room is used again when no one else shares it: a long read
  // then allocates only for a text longer than the one it had before.
  void readInto(int column, FieldType type, Value& into) const;

private:
  sqlite3_stmt* stmt_ = nullptr;
  // The UTF-8 of each text parameter, which the engine reads in place until it is bound again:
  // neither it nor this layer allocates for a text once its buffer is large enough.
  std::vector<QByteArray> texts_;
};

class Connection {
public:
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Opens the first file of a group as schema "main"; nullptr and an error text on failure.
  static std::unique_ptr<Connection> open(const QString& path, bool readOnly, bool create,
                                          QString* error, int* code);
  // Attaches another file under `alias`; false and the error text on failure.
  bool attach(const QString& path, const QString& alias, bool readOnly, bool create, QString* error,
              int* code);

  // Runs statements without results; returns the SQLite result code.
  int exec(const QString& sql);
  // A prepared statement, cached by its text for the connection's life; reset before use.
  Statement& prepare(const QString& sql, int* rc);

  QString errorText() const;
  int extendedError() const;
  // The row id the latest insert of this connection gave its row.
  std::int64_t lastInsertRowid() const;
  sqlite3* handle() const { return db_; }

  // How many transactions are open on the connection, the outermost counted.
  int depth() const { return depth_; }

  // The copier that the copy functions of this connection hand rows to, from now to the end of
  // this scope, which gives back the one before (a copy that `keep` starts inside another).
  class CopyingRows {
  public:
    CopyingRows(Connection& c, RowCopier* copier)
        : slot_(c.copier_), before_(std::exchange(c.copier_, copier)) {}
    ~CopyingRows() { slot_ = before_; }
    CopyingRows(const CopyingRows&) = delete;
    CopyingRows& operator=(const CopyingRows&) = delete;

  private:
    RowCopier*& slot_;
    RowCopier* before_;
  };

private:
  friend class Transaction;
  explicit Connection(sqlite3* db) : db_(db) {}
  int begin(bool write);
  int commit();
  void rollback();
  sqlite3* db_ = nullptr;
  int depth_ = 0;
  RowCopier* copier_ = nullptr; // the copy functions' user data points here
  // By the statement's text as given: looking it up costs no conversion.
  struct TextHash {
    size_t operator()(const QString& s) const { return qHash(s); }
  };
  std::unordered_map<QString, Statement, TextHash> cache_;
};

// One transaction of a connection, undone when it ends without a commit: no path out of a
// write can leave it half done or leave the file locked. Transactions nest: the outermost takes
// the write lock at once (BEGIN IMMEDIATE), or for reading only the read lock at its first
// read; the inner ones are savepoints, so a cascade inside a larger run is still all or
// nothing.
class Transaction {
public:
  enum Kind { Write, Read };
  explicit Transaction(Connection& c, Kind kind = Write);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  // The engine's code for the start: SQLITE_OK when the transaction is open.
  int started() const { return started_; }
  // Makes the work lasting (or, inside another, part of that one's work). On failure the
  // transaction stays open, to be undone; the engine's code either way.
  int commit();
  // Undoes the work now rather than at the end of the scope, so that a failure is reported
  // with the lock already let go.
  void rollback();

private:
  Connection& c_;
  int started_;
  bool open_;
};

// True for the engine's codes of a file another connection keeps locked past the wait.
bool isBusy(int rc);
// True for the engine's codes of a damaged file, or of a file that is no table file at all.
bool isDamage(int rc);

// The file of `path` as an SQLite URI, with the characters URIs reserve escaped.
QString fileUri(const QString& path, bool readOnly, bool create);

} // namespace nr4
