#pragma once
// The walk of the reports that go payer by payer: the payers chosen, in summary-name order,
// each with its recipients in the report's order; each payer's pages begin on a new page,
// since the page header names the payer and its tax year.
#include "core/data/Directories.h"
#include "core/data/Records.h"
#include "core/data/Table.h"
#include "core/data/Workspace.h"
#include "core/reports/ReportRun.h"
#include "core/reports/RptPayerStatus.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace nr4::reports {

// The payers operator `user` tagged for `job` (PYR:AUTOINC), in the order of the tags' payer
// summary-name key: the order the payer runs visit them in; nothing when the tags cannot be
// read (the table layer said why). `tags` is the caller's, open.
std::optional<std::vector<std::int32_t>> taggedPayers(Table<TagFile>& tags, int job,
                                                      std::int32_t user);

class PayerGroups : public ReportSource {
public:
  bool open() override;
  // These reports show the records read: the payers chosen are known, their recipients not.
  qint64 toRead() override { return -1; }
  Read next(BandWriter& out) override;

protected:
  PayerGroups(const Directories& dirs, const ReportContext& context, Order order,
              std::vector<std::int32_t> payers);

  // A new payer is in pyr_.rec.
  virtual void startPayer() = 0;
  // A recipient of the payer is in rcp_.rec: its bands, if it is listed.
  virtual void recipient(BandWriter& out) = 0;
  // After the payer's last recipient.
  virtual void endPayer(BandWriter& out) = 0;

  const ReportContext context_;
  Workspace ws_;
  Table<Payer> pyr_{ws_, tables::Payer};
  Table<Recipient> rcp_{ws_, tables::Recipient};
  Table<Lookup> loo_{ws_, tables::Lookup};

private:
  const Order order_;
  const std::vector<std::int32_t> payers_;
  std::size_t nextPayer_ = 0;
  bool inPayer_ = false;
};

} // namespace nr4::reports
