#include "ui/reports/RunReports.h"

#include "core/base/Globals.h"
#include "core/data/Workspace.h"
#include "core/reports/PayerGroups.h"
#include "core/reports/RptRcptList.h"
#include "core/reports/RptRecon.h"
#include "core/selection/Selection.h"
#include "core/shell/DataDirectory.h"
#include "ui/reports/ReportRunner.h"
#include "ui/selection/TagPayers.h"
#include "ui/shell/AppFrame.h"

#include <QPointer>

namespace nr4 {
namespace {

// What a run prints on every page: the date and time it starts reading, in the language of now.
reports::ReportContext startingNow() {
  return reports::ReportContext::at(QDateTime::currentDateTime(), G.Language, G.GreenBarOnRpt != 0);
}

// The payers the operator tagged for `job`, once the selection confirmed them; nothing when
// the tags cannot be read (the table layer said why).
std::optional<std::vector<std::int32_t>> confirmedPayers(int job) {
  Workspace ws(currentDirectories());
  Table<TagFile> tags(ws, tables::TagFile_);
  if (!tags.open()) return std::nullopt;
  return reports::taggedPayers(tags, job, G.User);
}

} // namespace

ReportRunner* RunReport(AppFrame& frame, MenuReport report, reports::Order order) {
  G.MenuOption = int(order);
  auto* runner = new ReportRunner(G.PreviewReports != 0, frame.settings());
  frame.openChild(runner);
  if (report == MenuReport::PayerStatus) {
    runner->start(reports::RptPayerStatus(currentDirectories(), startingNow(), order));
    return runner;
  }
  const int job =
      report == MenuReport::Reconciliation ? tagjob::Reconciliation : tagjob::RecipientList;
  QPointer<ReportRunner> guarded(runner);
  TagPayers::run(runner, job, true, [guarded, report, order, job](std::int32_t count) {
    if (!guarded) return;
    const auto payers = count > 0 ? confirmedPayers(job) : std::nullopt;
    if (!payers) {
      guarded->abandon(); // nothing selected: the report ends without output
      return;
    }
    const Directories dirs = currentDirectories();
    guarded->start(report == MenuReport::Reconciliation
                       ? reports::RptRecon(dirs, startingNow(), order, *payers)
                       : reports::RptRcptList(dirs, startingNow(), order, *payers));
  });
  return guarded;
}

} // namespace nr4
