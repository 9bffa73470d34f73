#pragma once
// The table manager: every keyed table is used through one, per window. It opens and closes
// the table (counted), keeps the record buffer, primes new records, fetches by key, reads in
// key order within a range and filter, inserts with auto-numbering, updates (refusing to
// overwrite another station's change), deletes with the referential actions, counts and
// validates. Failures are reported through the error manager and returned as a status.
#include "core/base/Msg.h"
#include "core/data/Schema.h"
#include "core/data/Workspace.h"

#include <QString>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <vector>

namespace nr4 {

enum class Status {
  Ok,
  NotFound,  // no record with that key / end of the range in the direction read
  Duplicate, // a unique key would repeat (Msg::DuplicateKey)
  Changed,   // another station changed or deleted the record since it was read
  Invalid,   // a field cannot hold its value or fails its rule
  Error,     // the engine failed; reported
  Cancelled, // the user gave up (Msg::AutoNumberFailedTryAgain)
};

class TableBase {
public:
  TableBase(Workspace& ws, const TableDef& def, QString explicitPath);
  virtual ~TableBase();
  TableBase(const TableBase&) = delete;
  TableBase& operator=(const TableBase&) = delete;

  const TableDef& def() const { return def_; }
  bool open();  // counted; false when the failure was reported
  void close(); // the last close releases the file
  bool isOpen() const { return opens_ > 0; }
  bool isReadOnly() const { return file_.readOnly; }
  QString filePath() const { return file_.path; }

  void clear(); // text blank, numbers zero, no date
  void prime(); // clear, then the table's defaults

  // The record whose unique key `key` has the values now in the buffer.
  Status fetch(int key);
  qint64 count();

  // Reading in key order. `fixedComponents` leading components of the key keep the values
  // they have in the buffer now (the range); the filter drops records it refuses.
  void setOrder(int key, int fixedComponents = 0);
  void setStart();    // before the first record of the range
  void setEnd();      // after the last
  void setAtBuffer(); // at the key values in the buffer: next() gives the first at or after
  Status next();
  Status previous();

  // A narrowing of the range that the engine applies, so that the counts, the ranks and the
  // paged reading see it as well as next() and previous() (the filter sees only records
  // already read). Each term holds a field of this table to a value, or asks that another
  // table of the same connection hold (or not hold) a record that matches this one: the
  // payers of one year, the recipients with a slip, the records an operator has tagged.
  // It stays in force through setOrder until it is replaced; an empty one lifts it.
  struct Condition {
    struct Equal {
      int field;
      Value value;
    };
    struct Match {
      const TableDef* table; // of this table's relation group
      std::vector<Equal> equal;
      int field;    // of `table`, equal to
      int ownField; // this record's field
      bool present = true;
    };
    std::vector<Equal> equal;
    std::vector<Match> match;
  };
  void setCondition(Condition condition);

  // Paged reading for the lists of the windows: how many records the range holds, the places
  // of records in the order and the records between them, and the records of one page, each
  // loaded into the buffer in turn. The condition applies to these; the filter does not.
  qint64 countRange();
  // A record's place in the order: its key's components and its row number, which breaks ties.
  struct Place {
    std::vector<Value> key;
    std::int64_t rowid = 0;
  };
  // The place of the record last loaded into the buffer.
  Place currentPlace() const;
  // The place just before every record with the key values in the buffer.
  Place bufferPlace();
  // The records after `after` and before `before` (nullptr: from the range's start / to its
  // end), counted up to `most`: however long the range, a bounded count reads no further.
  qint64 countBetween(const Place* after, const Place* before,
                      qint64 most = std::numeric_limits<qint64>::max());
  // The place of the record `skip` records on from the first after `from` (nullptr: the
  // range's first), stepped to in the key's index alone; NotFound when the range ends first.
  Status placeAfter(const Place* from, qint64 skip, Place* place);
  // The `count` records after `from` (nullptr: from the range's start), or before it, nearest
  // first, when not `forward` (nullptr: from its end). Reading on from a page already read
  // seeks to its place in the key's index, however far into the range it lies.
  Status readPageFrom(const Place* from, bool forward, int count,
                      const std::function<void()>& each);
  // The records from the `offset`th on. Finding that place counts through the key's index
  // alone, never through the records before it.
  Status readPage(qint64 offset, int count, const std::function<void()>& each);
  // The record as read (file row number), and reading one record again by it.
  std::int64_t currentRowid() const { return rowid_; }
  Status fetchRowid(std::int64_t rowid);

  // A caller that has just had every field pass fieldProblem, the buffer unchanged since,
  // says so with `fieldsChecked` and the insert does not check them again.
  Status insert(bool fieldsChecked = false);
  // Inserts, all or none of them, copies under new numbers of the records of `source`'s range
  // and condition (a table of this layout, open, on this connection or another), in its key
  // order. A copy of many thousands of records would spend most of its time making record
  // buffers, so each record goes across as the engine holds it: its texts are checked and bound
  // where they lie, and only its numbers pass through this table's buffer, where `keep` sees
  // them (the texts blank) and may change them, or leave the record behind (false). A record
  // with a text that is not printable Latin-1 within its width, or a number its field cannot
  // hold, is loaded whole and checked as insert checks it. When both tables share a connection,
  // the whole copy is one INSERT … SELECT that hands each record to `keep` on its way.
  struct Copies {
    enum class End {
      Done,
      Refused,     // a field cannot be stored
      ReadFailed,  // reported
      WriteFailed, // reported
    };
    End end = End::Done;
    qint64 count = 0; // inserted, and undone unless Done
  };
  // Refused, or a record that failed to be written: the buffer holds that record whole, as
  // `keep` left it. When the engine fails the one statement for a reason of its own, the copy
  // starts over record by record, which tells the failing read from the write: `startingOver`
  // is called first, for `keep` sees the records again and must forget what it counted.
  Copies insertCopies(TableBase& source, const std::function<bool()>& keep,
                      const std::function<void()>& startingOver = {});
  // Refuses when another station changed the record since it was read: with
  // `showStored` the buffer then holds the stored values (Msg::AnotherStationsChangesShown),
  // else Msg::ChangedByAnotherStation.
  Status update(bool showStored = false);
  Status remove();
  // Deletes every record of the current range and condition in one statement; for tables
  // whose records have children of their own it deletes record by record with their
  // cascades. The count deleted, or -1 when a failure was reported (nothing deleted).
  qint64 removeRange();

  // The rules of one field / of the whole record; the failing field with `show` gets its
  // message. validateAll returns the first failing field, or -1.
  bool validateField(int field, bool show = true);
  int validateAll(bool show = true);
  // Whether the buffer's field can be stored as it is (its width, character set, range or
  // digits, date): empty when it can, else why not. Insert and update check every field so.
  QString fieldProblem(int field);

  // A number that changes whenever another connection (another window, station or program)
  // commits a change to this table's file, read without holding the file; -1 when it cannot
  // be read. A run that keeps its results for later tells by it whether they still hold.
  std::int64_t dataVersion();

  // Where the records of the range stand: the other connections' commits (dataVersion), this
  // connection's own changes, and the order, range and condition set. While the stamp stays
  // the same, what was read of the range holds.
  struct ReadStamp {
    std::int64_t others = -1, own = -1, readings = -1;
    bool operator==(const ReadStamp&) const = default;
  };
  ReadStamp readStamp();

  // Runs `work` as one transaction on this table's connection: all or nothing.
  bool transaction(const std::function<bool()>& work);
  // Runs `work` holding this table's file open for reading throughout, so that its many reads
  // take the file's lock once instead of once each; other programs may read meanwhile, and
  // write once it ends. The result of `work`.
  bool readingTogether(const std::function<bool()>& work);

protected:
  virtual void* buffer() = 0;
  virtual void resetBuffer() = 0;
  void setFilterRaw(std::function<bool(const void*)> filter) { filter_ = std::move(filter); }

private:
  struct Row {
    std::int64_t rowid;
    std::vector<Value> values;
  };
  std::vector<Value> bufferValues();
  // Every field of the buffer into `values`, whose texts and room are reused.
  void readBuffer(std::vector<Value>& values);
  // The range's and the condition's terms, numbered ?1 to ?rangeParams().
  QStringList rangeConditions() const;
  int rangeParams() const;
  void bindRange(Statement& s) const;
  // "(terms)<op>(?…)", the records on one side of a place, its parameters numbered on from
  // `*param`, which it advances; bindPlace binds them from there.
  QString sideOf(const char* op, int* param) const;
  int bindPlace(Statement& s, int param, const Place& place) const;
  // The statements of the paged reading: what each selects of the range's records between
  // two places.
  enum class Paged { Count, CountUpTo, PlaceAfter, PageForward, PageBackward };
  // The statement of `form` over the range's records after `after` and before `before` (each
  // left out when nullptr), its last parameter, `last`, when given; prepared once per shape and
  // bound, or nullptr when the engine failed (told). A list's climb and its jumps run the same
  // few statements again and again: their texts are built only the first time.
  Statement* prepareBetween(Paged form, const Place* after, const Place* before,
                            std::optional<std::int64_t> last);
  void load(const Row& row);
  struct CopyRun;       // one insertCopies (TableCopying.cpp)
  QString fieldCheck(); // empty when every field can hold its value; else the first problem
  // Whether a number field can hold `n` (its range, its digits, a date), told without building
  // the reason, which fieldProblem builds for a number that does not fit.
  static bool numberFits(const FieldDef& f, std::int64_t n);
  Status readBatch(bool forward);
  void dropBatch(); // its rows become spare_
  Status step(bool forward);
  int readRow(Statement& s, Row* row);
  // The one record a statement selects, made the current record.
  Status readOne(Statement& s);
  Status findDuplicate(std::int64_t ownRowid);
  // The insert of every field, the number left to the engine when `numbering`.
  QString insertSql(bool numbering) const;
  // Reports a failure of the engine (the connection's latest error text unless given).
  Status engineFailure(Msg message, int rc, QString error = {});
  // A failure inside the transaction `t` of this table: undone first, then reported.
  Status abandon(Transaction& t, Msg message);
  Status cascadeDelete(const std::vector<Value>& parentValues);
  Status cascadeUpdate(const std::vector<Value>& before, const std::vector<Value>& after);
  bool writable(Msg message);
  // A statement built from the layout alone, prepared once per open and found again by its
  // kind: building its text anew, or finding it by its text, on every insert cost more than
  // running it. The key's number is added to the kinds that name a key. On failure the
  // engine's code is in `rc`.
  enum SqlKind {
    InsertGiven,
    InsertNumbered,
    ByRowid,
    UpdateAll,
    DuplicateOfKey,
    FetchOfKey = DuplicateOfKey + 100,
    // The reads in key order, by the shape of their text (readBatch), and the paged reading's
    // (prepareBetween) after them; made again when the condition changes.
    ReadInOrder = FetchOfKey + 100,
    PagedRead = ReadInOrder + (1 << 20)
  };
  Statement& statement(int kind, const std::function<QString()>& build, int* rc);

  Workspace& ws_;
  const TableDef& def_;
  QString explicitPath_;
  OpenFile file_;
  int opens_ = 0;
  QString table_; // alias."Store"
  // The rowid and every field, as each read selects them: made once, as a long read makes
  // many statements that select them.
  const QString columns_;
  std::map<int, Statement*> statements_;

  // The record as last read or written, to tell another station's change from ours.
  std::int64_t rowid_ = 0;
  std::vector<Value> saved_;
  // The values an insert binds, which become saved_ once stored; the vectors trade places, so
  // that an insert allocates no vector of its own.
  std::vector<Value> inserted_;

  int key_ = 0;
  std::int64_t readings_ = 0; // orders and conditions set, for readStamp
  std::vector<Value> range_;
  Condition condition_;
  std::function<bool(const void*)> filter_;
  enum class Anchor { Start, End, AtValues, After };
  Anchor anchor_ = Anchor::Start;
  std::vector<Value> anchorValues_; // key components at the anchor
  std::int64_t anchorRowid_ = 0;
  bool batchForward_ = true;
  std::vector<Row> batch_;
  // Rows of batches already read, whose texts the next batch reads into (readInto).
  std::vector<Row> spare_;
  size_t batchPos_ = 0;
  int batchSize_ = 16;
  // The lookup files are delivered with the program and never written while it runs: a
  // record fetched from one is kept, by key and values, and not read again (a run that
  // resolves the codes of every record of a large file asks for the same few again and again).
  static constexpr size_t kMaxFetched = 4096;
  std::map<std::pair<int, std::vector<Value>>, std::optional<Row>> fetched_;
};

template <class R> class Table : public TableBase {
public:
  Table(Workspace& ws, const TableDef& def, QString explicitPath = {})
      : TableBase(ws, def, std::move(explicitPath)) {}
  ~Table() override {
    while (isOpen())
      close();
  }

  R rec; // the record buffer

  void setFilter(std::function<bool(const R&)> filter) {
    if (!filter)
      setFilterRaw(nullptr);
    else
      setFilterRaw([f = std::move(filter)](const void* r) { return f(*static_cast<const R*>(r)); });
  }

protected:
  void* buffer() override { return &rec; }
  void resetBuffer() override { rec = R{}; }
};

} // namespace nr4
