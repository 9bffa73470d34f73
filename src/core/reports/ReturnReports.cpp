/*
 * Creates the reports that go with a return, names their PDF files and words their outcomes as one
 * line of text. Each step tests for Internal and treats any other value as the transmittal, so a
 * further kind of report would need a branch in all three functions.
 */
#include "core/reports/ReturnReports.h"

#include "core/base/Say.h"
#include "core/reports/RevCanRptInternal.h"
#include "core/reports/RevCanRptTransmittal.h"

#include <QDir>
#include <QFileInfo>

namespace nr4::reports {

std::unique_ptr<ReportSource> returnReport(ReturnReport report, const Directories& dirs,
                                           const QString& sumsFile, const QString& xmlFile,
                                           const ReportContext& context) {
  // Drops the directory but keeps the extension; both reports are given this name, not the path.
  const QString shortName = QFileInfo(xmlFile).fileName();
  if (report == ReturnReport::Internal) return RevCanRptInternal(sumsFile, shortName, context);
  return RevCanRptTransmittal(dirs, sumsFile, shortName, context);
}

QString returnReportPdf(ReturnReport report, const QString& directory, const QString& xmlFile) {
  const QString suffix = report == ReturnReport::Internal ? QStringLiteral("-internal.pdf")
                                                          : QStringLiteral("-transmittal.pdf");
  // Only the last extension is dropped: "a.b.xml" gives "a.b-internal.pdf" or
  // "a.b-transmittal.pdf".
  return QDir(directory).filePath(QFileInfo(xmlFile).completeBaseName() + suffix);
}

QString returnReportsText(const std::array<ReturnReportOutcome, 2>& outcomes) {
  QStringList parts;
  for (std::size_t i = 0; i < outcomes.size(); ++i) {
    // Outcomes carry no report of their own here: entry i belongs to kReturnReports[i], so the
    // caller must fill the array in that order.
    const ReturnReportOutcome& o = outcomes[i];
    const QString where = QDir::toNativeSeparators(o.where);
    QString state;
    switch (o.kind) {
    case ReturnReportOutcome::Kind::Written:
      state = say("written in %1", "écrit dans %1").arg(where);
      break;
    case ReturnReportOutcome::Kind::Printed:
      state = say("printed on %1", "imprimé sur %1").arg(where);
      break;
    case ReturnReportOutcome::Kind::Nothing:
      state = say("nothing to print", "rien à imprimer");
      break;
    case ReturnReportOutcome::Kind::Cancelled:
      state = say("cancelled", "annulé");
      break;
    case ReturnReportOutcome::Kind::Failed:
      state = say("not printed", "non imprimé");
      break;
    }
    // The state, already complete with its place, goes into the report's sentence: an internal
    // report written to x.pdf reads "Internal report: written in x.pdf." in English.
    parts << (kReturnReports[i] == ReturnReport::Internal
                  ? say("Internal report: %1.", "Rapport interne : %1.")
                  : say("T619 transmittal: %1.", "Bordereau T619 : %1."))
                 .arg(state);
  }
  return parts.join(u' ');
}

} // namespace nr4::reports
