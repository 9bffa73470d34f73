// The transaction guard on a real file: what a guard leaves behind is read back through a
// second connection of the engine's own, as another program on the same file would see it.
#include "TestMain.h"
#include "core/data/Database.h"

#include <QTemporaryDir>
#include <QTest>
#include <sqlite3.h>

using namespace nr4;

namespace {
// A second connection to the file, with no lock wait: a lock still held shows at once.
class Other {
public:
  explicit Other(const QString& path) {
    sqlite3_open_v2(path.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE, nullptr);
  }
  ~Other() { sqlite3_close(db_); }
  Other(const Other&) = delete;
  Other& operator=(const Other&) = delete;

  QList<int> values() const {
    QList<int> out;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT n FROM t ORDER BY n", -1, &s, nullptr) != SQLITE_OK)
      return {-1};
    while (sqlite3_step(s) == SQLITE_ROW)
      out << sqlite3_column_int(s, 0);
    sqlite3_finalize(s);
    return out;
  }
  int exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }

private:
  sqlite3* db_ = nullptr;
};

// Stores `n` in a transaction of its own (nested in any that is open), and leaves before the
// commit unless told to commit.
bool store(Connection& c, int n, bool commit) {
  Transaction t(c);
  if (t.started() != SQLITE_OK) return false;
  if (c.exec(QStringLiteral("INSERT INTO t VALUES (%1)").arg(n)) != SQLITE_OK) return false;
  if (!commit) return true;
  return t.commit() == SQLITE_OK;
}
} // namespace

class TransactionTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  QString path_;
  std::unique_ptr<Connection> c_;

private slots:
  void init() {
    path_ = dir_.filePath(QStringLiteral("%1 %2.db")
                              .arg(QLatin1String(QTest::currentTestFunction()),
                                   QLatin1String(QTest::currentDataTag())));
    QString error;
    int code = SQLITE_OK;
    c_ = Connection::open(path_, false, true, &error, &code);
    QVERIFY2(c_, qPrintable(error));
    QCOMPARE(c_->exec(QStringLiteral("CREATE TABLE t (n INTEGER)")), SQLITE_OK);
  }
  void cleanup() { c_.reset(); }

  void endsAsTold_data() {
    QTest::addColumn<bool>("commit");
    QTest::addColumn<QList<int>>("stored");
    QTest::newRow("early return rolls back") << false << QList<int>{};
    QTest::newRow("commit keeps") << true << QList<int>{1};
  }
  void endsAsTold() {
    QFETCH(bool, commit);
    QFETCH(QList<int>, stored);
    QVERIFY(store(*c_, 1, commit));
    QCOMPARE(c_->depth(), 0);
    Other other(path_);
    QCOMPARE(other.values(), stored);
    // Either way the file is let go: another program can write at once.
    QCOMPARE(other.exec("INSERT INTO t VALUES (9)"), SQLITE_OK);
  }

  // An inner guard is a savepoint: undoing it keeps the outer work, and only the outermost
  // commit makes anything lasting.
  void nested_data() {
    QTest::addColumn<bool>("outerCommits");
    QTest::addColumn<bool>("innerCommits");
    QTest::addColumn<QList<int>>("stored");
    QTest::newRow("both commit") << true << true << QList<int>{1, 2};
    QTest::newRow("inner returns early") << true << false << QList<int>{1};
    QTest::newRow("outer returns early") << false << true << QList<int>{};
    QTest::newRow("both return early") << false << false << QList<int>{};
  }
  void nested() {
    QFETCH(bool, outerCommits);
    QFETCH(bool, innerCommits);
    QFETCH(QList<int>, stored);
    {
      Transaction outer(*c_);
      QCOMPARE(outer.started(), SQLITE_OK);
      QCOMPARE(c_->exec(QStringLiteral("INSERT INTO t VALUES (1)")), SQLITE_OK);
      QVERIFY(store(*c_, 2, innerCommits));
      QCOMPARE(c_->depth(), 1);
      // Nothing is visible to another program before the outermost commit.
      QCOMPARE(Other(path_).values(), QList<int>{});
      if (outerCommits) QCOMPARE(outer.commit(), SQLITE_OK);
    }
    QCOMPARE(c_->depth(), 0);
    QCOMPARE(Other(path_).values(), stored);
  }

  // A guard that could not start (another program holds the file) undoes nothing of its own
  // and leaves the connection as it was, so the next transaction works as usual.
  void refusedStartUndoesNothing() {
    Other other(path_);
    QCOMPARE(other.exec("BEGIN IMMEDIATE"), SQLITE_OK);
    sqlite3_busy_timeout(c_->handle(), 0);
    {
      Transaction t(*c_);
      QCOMPARE(t.started() & 0xFF, SQLITE_BUSY);
      QVERIFY(t.commit() != SQLITE_OK);
    }
    QCOMPARE(c_->depth(), 0);
    QCOMPARE(other.exec("ROLLBACK"), SQLITE_OK);
    QVERIFY(store(*c_, 3, true));
    QCOMPARE(other.values(), QList<int>{3});
  }

  // A read guard holds the read lock from its first read to its end, which keeps another
  // program from committing a write meanwhile, and changes nothing when it ends.
  void readingHoldsTheReadLock() {
    QVERIFY(store(*c_, 1, true));
    Other other(path_);
    {
      Transaction t(*c_, Transaction::Read);
      QCOMPARE(t.started(), SQLITE_OK);
      QCOMPARE(c_->exec(QStringLiteral("SELECT COUNT(*) FROM t")), SQLITE_OK);
      QCOMPARE(other.exec("BEGIN IMMEDIATE"), SQLITE_OK);
      QCOMPARE(other.exec("INSERT INTO t VALUES (2)"), SQLITE_OK);
      QCOMPARE(other.exec("COMMIT") & 0xFF, SQLITE_BUSY);
    }
    QCOMPARE(c_->depth(), 0);
    QCOMPARE(other.exec("COMMIT"), SQLITE_OK);
    QCOMPARE(other.values(), (QList<int>{1, 2}));
  }
};

NR4_TEST(TransactionTest)
#include "TransactionTest.moc"
