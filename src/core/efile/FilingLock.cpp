#include "core/efile/FilingLock.h"

#include "core/base/Say.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSysInfo>
#include <QThread>
#include <QUuid>
#include <sqlite3.h>

namespace nr4 {
namespace {
// The time a reader of the holder's row, or the writer of it, waits for the other.
constexpr int kRowWaitMs = 5000;
constexpr unsigned long kRetryMs = 250;

bool ok(int rc) {
  return rc == SQLITE_OK || rc == SQLITE_DONE || rc == SQLITE_ROW;
}
} // namespace

FilingLock::FilingLock(QString startPath)
    : path_(std::move(startPath) + QLatin1String(kFileName)) {}

FilingLock::~FilingLock() {
  release();
}

void FilingLock::release() {
  if (c_ && held_) c_->exec(QStringLiteral("ROLLBACK"));
  held_ = false;
  c_.reset();
}

FilingLock::Taken FilingLock::failed(const QString& why) {
  release();
  error_ = say("The filing lock %1 cannot be taken: %2.",
               "Le verrou de production %1 ne peut pas être pris : %2.")
               .arg(QDir::toNativeSeparators(path_), why);
  return Taken::Failed;
}

bool FilingLock::readHolder(QString* token) {
  int rc = SQLITE_OK;
  Statement& s = c_->prepare(
      QStringLiteral("SELECT Operator, Host, Process, Since, Token FROM FilingLock WHERE Id = 1"),
      &rc);
  if (rc != SQLITE_OK) return false;
  rc = s.step();
  if (rc == SQLITE_ROW) {
    holder_ = {s.text(0), s.text(1), s.integer(2), QDateTime::fromString(s.text(3), Qt::ISODate)};
    if (token) *token = s.text(4);
  }
  s.reset();
  return rc == SQLITE_ROW || rc == SQLITE_DONE;
}

FilingLock::Taken FilingLock::busy() {
  // The holder wrote its row before it took the lock for good; a table not made yet means
  // the holder is just making it.
  sqlite3_busy_timeout(c_->handle(), kRowWaitMs);
  holder_ = {};
  (void)readHolder(nullptr);
  c_.reset();
  return Taken::Busy;
}

FilingLock::Taken FilingLock::tryTake(const QString& operatorName) {
  if (held_) return Taken::Held;
  error_.clear();
  QString why;
  int code = SQLITE_OK;
  c_ = Connection::open(path_, false, true, &why, &code);
  if (!c_) return failed(why);
  // Taking the lock never waits: a run that holds it holds it for minutes.
  sqlite3_busy_timeout(c_->handle(), 0);
  int rc = c_->exec(QStringLiteral("BEGIN IMMEDIATE"));
  if (isBusy(rc)) return busy();
  if (!ok(rc)) return failed(c_->errorText());

  // The row is written and committed first, so that a run refused can read it; the lock is
  // taken for good by the next write transaction, and is this run's only if the row still
  // names it then (a run that came in between has written its own).
  const QString token = QUuid::createUuid().toString(QUuid::WithoutBraces);
  sqlite3_busy_timeout(c_->handle(), kRowWaitMs);
  rc = c_->exec(QStringLiteral("CREATE TABLE IF NOT EXISTS FilingLock (Id INTEGER PRIMARY KEY, "
                               "Operator TEXT, Host TEXT, Process INTEGER, Since TEXT, Token "
                               "TEXT)"));
  if (ok(rc)) {
    Statement& s = c_->prepare(QStringLiteral("INSERT OR REPLACE INTO FilingLock VALUES "
                                              "(1, ?1, ?2, ?3, ?4, ?5)"),
                               &rc);
    if (rc == SQLITE_OK) {
      s.bind(1, operatorName);
      s.bind(2, QSysInfo::machineHostName());
      s.bind(3, static_cast<std::int64_t>(QCoreApplication::applicationPid()));
      s.bind(4, QDateTime::currentDateTime().toString(Qt::ISODate));
      s.bind(5, token);
      rc = s.step();
      s.reset();
    }
  }
  if (ok(rc)) rc = c_->exec(QStringLiteral("COMMIT"));
  if (!ok(rc)) {
    const QString error = c_->errorText();
    c_->exec(QStringLiteral("ROLLBACK"));
    return failed(error);
  }

  sqlite3_busy_timeout(c_->handle(), 0);
  rc = c_->exec(QStringLiteral("BEGIN IMMEDIATE"));
  if (isBusy(rc)) return busy();
  if (!ok(rc)) return failed(c_->errorText());
  QString holding;
  if (!readHolder(&holding)) {
    const QString error = c_->errorText();
    c_->exec(QStringLiteral("ROLLBACK"));
    return failed(error);
  }
  if (holding != token) {
    c_->exec(QStringLiteral("ROLLBACK"));
    return busy();
  }
  held_ = true;
  return Taken::Held;
}

FilingLock::Taken FilingLock::take(const QString& operatorName, const std::function<bool()>& goOn) {
  for (;;) {
    const Taken taken = tryTake(operatorName);
    if (taken != Taken::Busy || !goOn()) return taken;
    QThread::msleep(kRetryMs);
    if (!goOn()) return Taken::Busy;
  }
}

QString FilingLock::message() const {
  if (!error_.isEmpty()) return error_;
  return say("A return of this start-up directory is being made by operator %1 on %2 "
             "(process %3) since %4.",
             "Une déclaration de ce répertoire de démarrage est en cours par l'opérateur %1 "
             "sur %2 (processus %3) depuis %4.")
      .arg(holder_.operatorName, holder_.host, QString::number(holder_.process),
           QLocale::system().toString(holder_.since, QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

void removeInterruptedReturns(const FilingLock& held, const QString& directory) {
  if (!held.held()) return;
  const QDir dir(directory);
  for (const QString& name :
       dir.entryList({QStringLiteral("NR4-*.xml.part")}, QDir::Files | QDir::System | QDir::Hidden))
    QFile::remove(dir.filePath(name));
}

} // namespace nr4
