#pragma once
// What the reports' layouts share: the page header every report opens its pages with, the
// heading that names a payer, and the green bar's rule.
#include "core/data/Records.h"
#include "core/reports/ReportRun.h"

#include <QString>
#include <vector>

namespace nr4::reports {

struct PageHeading {
  QString title = {};
  QString subtitle = {}; // the payer's heading or the return's file name; blank for none
  QString taxYear = {};  // blank: the report names no tax year
  // The column headings, one row a line, each row a text a column.
  std::vector<std::vector<QString>> columns = {};
};

// "Date:" with the run's date, the title and "Page" with the number on the first line;
// "Time:" with its start time, the subtitle and "Tax Year" on the second; then the column
// headings over a rule.
Band pageHeader(const ReportContext& context, const Columns& columns, const PageHeading& heading,
                int number);

// The payer as the reports that go payer by payer head its pages: "P1 - Acme Ltd", or the name
// alone when the payer has no identifier; 54 characters.
QString payerHeading(const Payer& payer);

// Whether line `count` (from 1) of a group lies on the green bar: every `every`-th line when
// the run prints it.
inline bool onGreenBar(const ReportContext& context, qint64 count, int every) {
  return context.greenBar && count > 0 && count % every == 0;
}

// An amount or a count through its picture ("n14.2B"), in the run's locale. (The work
// records have a picture type of their own, so the reports that read them format here.)
QString pictured(QStringView picture, const Decimal& value, const QLocale& locale);

// The text a column shows of a stored text: cut to its width.
inline QString cut(const QString& text, int width) {
  return text.left(width);
}

} // namespace nr4::reports
