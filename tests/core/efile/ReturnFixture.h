#pragma once
// Data for the return run, stored through the tables of the program-wide settings' start-up and
// data directories (a TestDirs, or a benchmark's own directories): the transmitter, an operator,
// payers with their recipients, and the tags of the filing job as the payer selection leaves
// them once confirmed (each tag carries its payer's number and slip name). Needs QtCore, nr4core
// and the tests directory on the include path (for the lookup files), no test framework.
//
//   nr4test::ReturnData data;                       // writes the lookup files when missing
//   nr4::Payer p = nr4test::samplePayer(1);
//   data.addPayer(p);                               // p.AUTOINC is now its number
//   data.addRecipient(p.AUTOINC, nr4test::sampleRecipient(1));
//   data.tag(1, p);
//
// or, for a large set in one go: nr4test::buildReturnData(payers, recipientsPerPayer, user, &error)
#include "LookupFixture.h"
#include "core/base/Globals.h"
#include "core/data/Database.h"
#include "core/data/Records.h"
#include "core/data/Table.h"
#include "core/data/TableSql.h"
#include "core/efile/RevCanMakeFile.h"
#include "core/shell/DataDirectory.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cstdint>
#include <functional>
#include <sqlite3.h>
#include <variant>
#include <vector>

namespace nr4test {

inline constexpr std::int32_t kReturnJob = 107; // the filing command's tag job

// The standard lookup files in `startPath`. Writing them costs a commit a row, so they are
// written once per program and copied from there.
inline bool putLookupFiles(const QString& startPath, QString* error) {
  static QTemporaryDir written;
  static bool ready = false;
  const QString from = written.path() + u'/';
  if (!ready) ready = writeLookupFiles(from, standardLookupRows(), error);
  for (const char* name : {"English.TPS", "French.TPS"})
    if (!ready || !QFile::copy(from + QLatin1String(name), startPath + QLatin1String(name))) {
      if (ready) *error = QStringLiteral("the lookup files cannot be copied");
      return false;
    }
  return true;
}

// The transmitter as its form saves it: record 1, number MM012345, original data, English.
// The payers `user` tagged for the return, read as the check of the return reads them.
inline std::vector<std::int32_t> taggedReturnPayers(std::int32_t user) {
  nr4::Workspace ws{nr4::currentDirectories()};
  nr4::Table<nr4::TagFile> tags(ws, nr4::tables::TagFile_);
  if (!tags.open()) return {};
  auto payers = nr4::readReturnPayers(tags, user);
  return payers ? payers.value() : std::vector<std::int32_t>{};
}

inline nr4::Transmitter sampleTransmitter() {
  nr4::Transmitter t;
  t.AUTOINC = 1;
  t.NAME01 = QStringLiteral("Northern Filing Services");
  t.NAME02 = QStringLiteral("Returns Department");
  t.ADDR01 = QStringLiteral("100 Queen Street");
  t.ADDR02 = QStringLiteral("Suite 400");
  t.CITY = QStringLiteral("Ottawa");
  t.PROV = QStringLiteral("ON");
  t.POSTCODE = QStringLiteral("K1A 0B1");
  t.TECHSEX = QStringLiteral("F");
  t.TECHNAME = QStringLiteral("Claire Martin");
  t.TECHPHONE = nr4::Decimal(6135550100, 0);
  t.LANGUAGEISFRENCH = QStringLiteral("0");
  t.FEDMMNUMBER = 12345;
  t.FEDDATATYPE = QStringLiteral("1");
  t.FEDTRANSMITTERTYPE = QStringLiteral("1");
  t.QUEDATATYPE = t.QUETRANSMITTERTYPE = t.QUERELEVESOURCE = QStringLiteral("1");
  t.PDL_PROV = 187;
  t.PDL_COUNTRY = 4; // CAN
  return t;
}

// Operator `autoInc`, whose default summary contact is Ann Lee, (604) 555-0199.
inline nr4::Users sampleOperator(std::int32_t autoInc) {
  nr4::Users u;
  u.AUTOINC = autoInc;
  u.USERNAME = QStringLiteral("Operator %1").arg(autoInc);
  u.CONTACTGIVENNAME = QStringLiteral("Ann");
  u.CONTACTSURNAME = QStringLiteral("Lee");
  u.CONTACTPHONE = nr4::Decimal(6045550199, 0);
  u.CERTIFYTITLE = QStringLiteral("Controller");
  return u;
}

// Payer n (from 1): "Payer 000001", account NRX000000 + n, income codes 02 and 11 in CAD, its
// own contact.
inline nr4::Payer samplePayer(int n) {
  nr4::Payer p;
  p.USER_ID = QStringLiteral("P%1").arg(n, 6, 10, QChar(u'0'));
  p.SLIPNAME_01 = QStringLiteral("Payer %1").arg(n, 6, 10, QChar(u'0'));
  p.SLIPNAME_02 = QStringLiteral("Investments Inc.");
  p.SLIPADDR_01 = QStringLiteral("%1 Granville Street").arg(n);
  p.SLIPCITY = QStringLiteral("Vancouver");
  p.SLIPPCODE = QStringLiteral("V6C 1T2");
  p.SLIPPROV = QStringLiteral("BC");
  p.SLIPCOUNTRY_CODE = QStringLiteral("CAN");
  p.YEAR = QStringLiteral("2009");
  p.PERIODENDDATE = 20091231;
  p.INCCODE01 = QStringLiteral("02");
  p.INCCODE02 = QStringLiteral("11");
  p.CURRENCYCODE01 = p.CURRENCYCODE02 = QStringLiteral("CAD");
  p.NR_ACCTNUMBER = QStringLiteral("NRX%1").arg(n % 1000000, 6, 10, QChar(u'0'));
  p.FILINGMETHOD = QStringLiteral("3");
  p.SUMMARYTYPE = QStringLiteral("0");
  p.REMITTERTYPE = QStringLiteral("1");
  p.T1013_CONSENT = QStringLiteral("2");
  p.CONTACTDEFAULT = 0;
  p.CONTACTNAME = QStringLiteral("Pat Payer");
  p.CONTACTPHONE = nr4::Decimal(6045550000 + n % 10000, 0);
  p.PDL_SLIPPROV = 183;
  p.PDL_SLIPCOUNTRY = 4;
  p.PDL_CURRENCY01 = p.PDL_CURRENCY02 = 155;
  p.PDL_INCCODE01 = 430;
  p.PDL_INCCODE02 = 431;
  return p;
}

// Recipient n (from 1), with slip amounts (PRINT_NR 1): an individual in the USA, every fifth a
// corporation in the United Kingdom. Its amounts follow from n.
inline nr4::Recipient sampleRecipient(int n) {
  nr4::Recipient r;
  const bool corporation = n % 5 == 0;
  r.USER_ID = QStringLiteral("R%1").arg(n % 100000, 5, 10, QChar(u'0'));
  r.RCPTTYPE = corporation ? QStringLiteral("3") : QStringLiteral("1");
  if (corporation) {
    r.NAME_01 = QStringLiteral("Holding %1 Ltd").arg(n);
    r.ADDR_01 = QStringLiteral("%1 Baker Street").arg(n);
    r.CITY = QStringLiteral("London");
    r.PROV = QStringLiteral("ZZ");
    r.PCODE = QStringLiteral("NW1 6XE");
    r.COUNTRY_CODE = r.TAXCOUNTRYCODE = QStringLiteral("GBR");
    r.PDL_PROV = 199;
    r.PDL_COUNTRY = r.PDL_TAXCOUNTRY = 6;
  } else {
    r.SURNAME_1 = QStringLiteral("Smith%1").arg(n);
    r.GIVEN_1 = QStringLiteral("John");
    r.INITIAL_1 = QStringLiteral("Q");
    r.NAME_01 = r.SURNAME_1 + QStringLiteral(", John");
    r.ADDR_01 = QStringLiteral("%1 Main Street").arg(n);
    r.CITY = QStringLiteral("Boston");
    r.PROV = QStringLiteral("MA");
    r.PCODE = QStringLiteral("02108");
    r.COUNTRY_CODE = r.TAXCOUNTRYCODE = QStringLiteral("USA");
    r.PDL_PROV = 185;
    r.PDL_COUNTRY = r.PDL_TAXCOUNTRY = 1;
  }
  r.FOREIGNSIN = QStringLiteral("TIN%1").arg(n, 9, 10, QChar(u'0'));
  r.PRINT_NR = 1;
  r.REPORTCODE = QStringLiteral("0");
  r.BOX16_GROSS = nr4::Decimal::money(100000 + std::int64_t{n % 1000} * 123);
  r.BOX17_WITHHELD = nr4::Decimal::money(25000 + std::int64_t{n % 1000} * 31);
  if (n % 2 == 0) {
    r.BOX26_GROSS = nr4::Decimal::money(50000 + std::int64_t{n % 100} * 7);
    r.BOX27_WITHHELD = nr4::Decimal::money(12500);
  }
  return r;
}

// The tables the return reads, open in one workspace of their own. Every call returns false
// (and keeps the reason in error()) when the table layer refused it.
class ReturnData {
public:
  ReturnData() {
    if (!QFile::exists(nr4::G.startFile(nr4::G.LookupFile)) &&
        !putLookupFiles(nr4::G.StartPath, &error_))
      return;
    ok_ = pyr_.open() && rcp_.open() && tags_.open() && tra_.open() && usr_.open();
    if (!ok_) error_ = QStringLiteral("the return's tables cannot be opened");
  }

  bool ok() const { return ok_; }
  const QString& error() const { return error_; }

  bool putTransmitter(const nr4::Transmitter& t) { return insert(tra_, t, "transmitter"); }
  bool putOperator(const nr4::Users& u) { return insert(usr_, u, "operator"); }
  // Stores the payer; p.AUTOINC receives its number when it was 0.
  bool addPayer(nr4::Payer& p) {
    if (!insert(pyr_, p, "payer")) return false;
    p.AUTOINC = pyr_.rec.AUTOINC;
    return true;
  }
  bool addRecipient(std::int32_t payer, nr4::Recipient r) {
    r.PAYERAUTOINC = payer;
    return insert(rcp_, r, "recipient");
  }
  // Tags the stored payer for the filing job (or `job`) as a confirmed payer selection leaves
  // the tag.
  bool tag(std::int32_t user, const nr4::Payer& stored, int job = kReturnJob) {
    nr4::TagFile t;
    t.USR = user;
    t.TBL = job;
    t.PTR = stored.AUTOINC;
    t.VAL = QString::number(stored.AUTOINC).rightJustified(10, u' ');
    t.PAYERAUTOINC = stored.AUTOINC;
    t.SUMNAME = stored.SLIPNAME_01;
    return insert(tags_, t, "tag");
  }
  // Runs `work` as one transaction over payers, recipients and tags: fast for large sets.
  bool batch(const std::function<bool()>& work) {
    if (pyr_.transaction(work)) return true;
    if (error_.isEmpty()) error_ = QStringLiteral("the batch was not stored");
    return false;
  }

private:
  template <class R> bool insert(nr4::Table<R>& table, const R& record, const char* what) {
    if (!ok_) return false;
    table.rec = record;
    if (table.insert() == nr4::Status::Ok) return true;
    error_ = QStringLiteral("the %1 was not stored").arg(QLatin1String(what));
    return false;
  }

  QString error_;
  bool ok_ = false;
  nr4::Workspace ws_{nr4::currentDirectories()};
  nr4::Table<nr4::Payer> pyr_{ws_, nr4::tables::Payer};
  nr4::Table<nr4::Recipient> rcp_{ws_, nr4::tables::Recipient};
  nr4::Table<nr4::TagFile> tags_{ws_, nr4::tables::TagFile_};
  nr4::Table<nr4::Transmitter> tra_{ws_, nr4::tables::Transmitter};
  nr4::Table<nr4::Users> usr_{ws_, nr4::tables::Users};
};

using RawValue = std::variant<std::int64_t, QString>;

// Puts `value` straight into column `column` of the stored record numbered `autoInc` of
// `table`, as a program other than this one could leave it: the tables refuse such values on
// insert. Empty when it was put, else why not.
inline QString putRaw(const nr4::TableDef& table, std::int32_t autoInc, const char* column,
                      const RawValue& value) {
  QString error;
  int code = 0;
  auto c =
      nr4::Connection::open(nr4::currentDirectories().filePath(table), false, false, &error, &code);
  if (!c) return error;
  int rc = 0;
  nr4::Statement& s =
      c->prepare(QStringLiteral("UPDATE %1 SET %2=?1 WHERE AUTOINC=?2")
                     .arg(nr4::TableSql::table(QStringLiteral("main"), table.layout),
                          nr4::TableSql::quoted(column)),
                 &rc);
  if (rc != SQLITE_OK) return c->errorText();
  std::visit([&s](const auto& v) { s.bind(1, v); }, value);
  s.bind(2, std::int64_t{autoInc});
  const bool done = s.step() == SQLITE_DONE && sqlite3_changes(c->handle()) == 1;
  s.reset();
  return done ? QString()
              : QStringLiteral("record %1 was not changed: %2").arg(autoInc).arg(c->errorText());
}

// The sample transmitter, operator `user` and `payers` sample payers of `recipientsPerPayer`
// sample recipients each (numbered on across payers), every payer tagged for the filing job by
// `user`. False with the reason in `error` when something was not stored.
inline bool buildReturnData(int payers, int recipientsPerPayer, std::int32_t user, QString* error) {
  ReturnData data;
  int recipient = 0;
  const bool ok = data.ok() && data.putTransmitter(sampleTransmitter()) &&
                  data.putOperator(sampleOperator(user)) && data.batch([&] {
                    for (int n = 1; n <= payers; ++n) {
                      nr4::Payer p = samplePayer(n);
                      if (!data.addPayer(p) || !data.tag(user, p)) return false;
                      for (int i = 0; i < recipientsPerPayer; ++i)
                        if (!data.addRecipient(p.AUTOINC, sampleRecipient(++recipient)))
                          return false;
                    }
                    return true;
                  });
  if (!ok && error) *error = data.error();
  return ok;
}

} // namespace nr4test
