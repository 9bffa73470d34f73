#pragma once
// Table files put in the state other tools, and failing disks, can leave them in: statements run
// on a file through the engine alone, and a page of a file overwritten; and the engine's own
// check of a file, which says whether the damage is there.
#include "core/data/Database.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <QTest>
#include <sqlite3.h>

namespace nr4test {

// Statements on a file through the engine alone, as another tool would run them; the first
// column of the last row.
inline QString sql(const QString& path, const QString& statements) {
  sqlite3* db = nullptr;
  QString last;
  if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) ==
      SQLITE_OK) {
    const QByteArray text = statements.toUtf8();
    const char* rest = text.constData();
    sqlite3_stmt* s = nullptr;
    while (*rest && sqlite3_prepare_v2(db, rest, -1, &s, &rest) == SQLITE_OK && s) {
      while (sqlite3_step(s) == SQLITE_ROW)
        last = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
      sqlite3_finalize(s);
    }
  }
  sqlite3_close(db);
  return last;
}

// Whether the engine's quick check finds the file damaged, what it found said in `found`. It runs
// on a connection of the program's, which knows the collation of the no-case keys: without it
// the engine cannot check such a file at all, and a check that did not run finds nothing.
inline bool damageFound(const QString& path, QString* found) {
  QString error;
  int code = 0;
  const auto c = nr4::Connection::open(path, true, false, &error, &code);
  if (!c) {
    *found = error;
    return nr4::isDamage(code);
  }
  int rc = 0;
  nr4::Statement& check = c->prepare(QStringLiteral("PRAGMA quick_check"), &rc);
  QStringList said;
  if (rc == SQLITE_OK) {
    while ((rc = check.step()) == SQLITE_ROW)
      said << check.text(0);
    check.reset();
  }
  if (rc != SQLITE_DONE) {
    *found = c->errorText();
    return nr4::isDamage(c->extendedError());
  }
  *found = said.join(u' ');
  return said != QStringList{QStringLiteral("ok")};
}

// Bytes written over the cells of page `page` of the file, as a failing disk might.
inline void damagePage(const QString& path, int page) {
  const int pageSize = sql(path, QStringLiteral("PRAGMA page_size")).toInt();
  QFile f(path);
  QVERIFY(f.open(QIODevice::ReadWrite));
  QVERIFY(f.seek(qint64(page - 1) * pageSize + 200));
  f.write(QByteArray(pageSize * 3 / 4, '\xff'));
}

// A leaf page of the first key of table `table` in the file damaged, which rebuilding the keys
// mends.
inline void damageFirstKey(const QString& path, const QString& table) {
  const QString key =
      sql(path, QStringLiteral("SELECT name FROM sqlite_schema WHERE type='index' AND "
                               "tbl_name='%1' ORDER BY rootpage LIMIT 1")
                    .arg(table));
  const int page = sql(path, QStringLiteral("SELECT pageno FROM dbstat WHERE name='%1' AND "
                                            "pagetype='leaf' ORDER BY pageno LIMIT 1")
                                 .arg(key))
                       .toInt();
  QVERIFY2(page > 1, qPrintable(key));
  damagePage(path, page);
  QString found;
  QVERIFY2(damageFound(path, &found), qPrintable(found));
}

} // namespace nr4test
