/*
 * Gathers the facts for the transmittal page, has transmittalPage build it and appends it to the
 * spool. The summaries are read first, so a run without any ends before the transmitter table is
 * opened. The append is the last step, so a failure at any point leaves no page from here in the
 * spool.
 */
#include "core/printing/RevCanRptTransmittal.h"

#include "core/base/DateText.h"
#include "core/base/Say.h"
#include "core/data/Table.h"
#include "core/data/WorkFiles.h"
#include "core/printing/T619Form.h"

#include <QDir>

namespace nr4::printing {

TransmittalResult RevCanRptTransmittal(const Directories& dirs, const QString& sumsFile,
                                       const QString& fileName, const QDate& today,
                                       const QLocale& locale, PageSpool& spool) {
  const auto failed = [](const QString& why) {
    return TransmittalResult{TransmittalResult::Outcome::Failed, why};
  };
  TransmittalFacts facts;
  FixedFile<RCSumsNR4> sums(sumsFile);
  if (const WorkStatus s = sums.open(); !s) return failed(s.error());
  for (qint64 i = 0; i < sums.recordCount(); ++i) {
    auto record = sums.read(i);
    if (!record) return failed(record.status().error());
    ++facts.summaries;
    // Each record overwrites this, so the page gets the value of the last summary.
    facts.workFile = record.value().CORVANERCTDISKNUMBER;
  }
  if (facts.summaries == 0) return {TransmittalResult::Outcome::NothingToPrint, {}};

  Workspace ws{dirs};
  Table<Transmitter> tra(ws, tables::Transmitter);
  if (!tra.open()) return failed({}); // reported
  tra.clear();
  tra.rec.AUTOINC = 1;
  if (tra.fetch(Transmitter::KeyAutoInc) != Status::Ok)
    return failed(say("There is no transmitter on file.", "Il n'y a aucun transmetteur au "
                                                          "dossier."));
  facts.transmitter = tra.rec;
  facts.taxYear = dirs.taxYear;
  facts.fileName = fileName;
  QString location = dirs.dataPath;
  // One trailing slash is dropped, so "/data/nr4/" is shown as "/data/nr4"; the length test keeps
  // a bare "/" from becoming empty.
  if (location.size() > 1 && location.endsWith(u'/')) location.chop(1);
  facts.location = QDir::toNativeSeparators(location);
  facts.date = reportDateText(today, locale);
  QString error;
  if (!spool.append(transmittalPage(facts), &error)) return failed(error);
  return {TransmittalResult::Outcome::Printed, {}};
}

} // namespace nr4::printing
