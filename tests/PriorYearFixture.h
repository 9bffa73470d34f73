#pragma once
// Last year's files for the tests of the import: a directory of the test's own in which the
// test writes payers and recipients through the table layer, then laid down as last year's
// "NR4P080.TPS" and "NR4C080.TPS" (this year's layout under last year's names, as last year's
// edition of the program keeps them).
#include "core/base/TaxYear.h"
#include "core/data/Records.h"
#include "core/data/Table.h"
#include "core/shell/DataDirectory.h"

#include <QDir>
#include <QFile>
#include <memory>

namespace nr4test {

class PriorYearFiles {
public:
  // `dir` ends with "/"; it is made when missing.
  explicit PriorYearFiles(const QString& dir) : dir_(dir) {
    QDir().mkpath(dir);
    nr4::Directories d = nr4::currentDirectories();
    d.dataPath = dir;
    ws_ = std::make_unique<nr4::Workspace>(d);
    payers_ = std::make_unique<nr4::Table<nr4::Payer>>(*ws_, nr4::tables::Payer);
    recipients_ = std::make_unique<nr4::Table<nr4::Recipient>>(*ws_, nr4::tables::Recipient);
    if (!payers_->open() || !recipients_->open()) qFatal("cannot open last year's tables");
  }

  // A payer of `year` whose period ends on `periodEnd` (yyyymmdd, 0 for none).
  std::int32_t addPayer(const QString& name, const char* year, std::int32_t periodEnd = 0,
                        const char* filingMethod = "1") {
    payers_->prime();
    payers_->rec.SLIPNAME_01 = name;
    payers_->rec.USER_ID = name.left(8);
    payers_->rec.YEAR = QLatin1String(year);
    payers_->rec.PERIODENDDATE = periodEnd;
    payers_->rec.FILINGMETHOD = QLatin1String(filingMethod);
    payers_->rec.SUMMARYTYPE = QStringLiteral("1");
    payers_->rec.TAXREMITTANCES = nr4::Decimal(12345, 2);
    payers_->rec.GROSSNR601_602 = nr4::Decimal(50000, 2);
    payers_->rec.TAXNR601_602 = nr4::Decimal(7500, 2);
    payers_->rec.NUMBERONFILE = 99; // last year's counts, never taken over
    payers_->rec.NUMBERSLIPSNR = 98;
    payers_->rec.MEMO = QStringLiteral("memo of ") + name;
    if (payers_->insert() != nr4::Status::Ok) qFatal("cannot store last year's payer");
    return payers_->rec.AUTOINC;
  }

  // A recipient with a slip (amounts and PRINT_NR 1) or without (all zero, PRINT_NR 0).
  std::int32_t addRecipient(std::int32_t payer, const QString& name, bool withData) {
    recipients_->prime();
    recipients_->rec.PAYERAUTOINC = payer;
    recipients_->rec.NAME_01 = name;
    recipients_->rec.USER_ID = name.left(6);
    recipients_->rec.PRINT_NR = withData ? 1 : 0;
    recipients_->rec.BOX18_EXEMPTCODE = QStringLiteral("A");
    if (withData) {
      recipients_->rec.BOX16_GROSS = nr4::Decimal(100000, 2);
      recipients_->rec.BOX17_WITHHELD = nr4::Decimal(25000, 2);
      recipients_->rec.BOX26_GROSS = nr4::Decimal(2000, 2);
      recipients_->rec.BOX27_WITHHELD = nr4::Decimal(500, 2);
    }
    if (recipients_->insert() != nr4::Status::Ok) qFatal("cannot store last year's recipient");
    return recipients_->rec.AUTOINC;
  }

  // Closes the tables and gives the files last year's names; returns the directory.
  QString layDown() {
    recipients_.reset();
    payers_.reset();
    ws_.reset();
    rename(nr4::TaxYear::kPayerFile, nr4::TaxYear::kPriorPayerFile);
    rename(nr4::TaxYear::kRecipientFile, nr4::TaxYear::kPriorRecipientFile);
    return dir_;
  }

private:
  void rename(const char* from, const char* to) const {
    QFile::remove(dir_ + QLatin1String(to));
    if (!QFile::rename(dir_ + QLatin1String(from), dir_ + QLatin1String(to)))
      qFatal("cannot lay down last year's file");
  }

  QString dir_;
  std::unique_ptr<nr4::Workspace> ws_;
  std::unique_ptr<nr4::Table<nr4::Payer>> payers_;
  std::unique_ptr<nr4::Table<nr4::Recipient>> recipients_;
};

} // namespace nr4test
