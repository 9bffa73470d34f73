/*
 * Reads the run's summaries one by one without printing, gathers what the form needs in facts_,
 * and puts out the whole form as a single band once the last record is read. open() reads the
 * transmitter before the first summary, so a missing one stops the report early. The counts are
 * complete only at the end of the file, which is why the page cannot be made sooner.
 */
#include "core/reports/RevCanRptTransmittal.h"

#include "core/base/ErrorManager.h"
#include "core/base/MessageService.h"
#include "core/base/Say.h"
#include "core/data/Table.h"
#include "core/data/WorkFiles.h"
#include "core/printing/T619Form.h"

#include <QDir>
#include <QFile>

namespace nr4::reports {
namespace {

class Transmittal final : public ReportSource {
public:
  Transmittal(const Directories& dirs, const QString& sumsFile, const QString& fileName,
              const ReportContext& context)
      : dirs_(dirs), sums_(sumsFile) {
    facts_.taxYear = dirs.taxYear;
    facts_.fileName = fileName;
    QString location = dirs.dataPath;
    // A closing slash is dropped for print, so "/data/nr4/" becomes "/data/nr4". The size test
    // keeps a lone "/", which would otherwise end up empty.
    if (location.size() > 1 && location.endsWith(u'/')) location.chop(1);
    facts_.location = QDir::toNativeSeparators(location);
    facts_.date = context.date;
  }

  bool open() override {
    // No file of summaries is a run without summaries: nothing to print.
    if (!QFile::exists(sums_.fileName())) return true;
    if (const WorkStatus s = sums_.open(); !s) {
      readError(s);
      return false;
    }
    // The transmitter is needed only when there is a page to fill. An empty file succeeds here
    // without the lookup, so the user gets no message about a missing transmitter for it.
    return sums_.recordCount() == 0 || readTransmitter();
  }

  qint64 toRead() override { return sums_.isOpen() ? sums_.recordCount() : 0; }

  Read next(BandWriter& out) override {
    if (sums_.isOpen() && index_ < sums_.recordCount()) {
      const WorkResult<RCSumsNR4> read = sums_.read(index_++);
      if (read) {
        ++facts_.summaries;
        // Overwritten by each record, so the form shows the value of the last summary read.
        facts_.workFile = read.value().CORVANERCTDISKNUMBER;
        return Read::Record;
      }
      readError(read.status());
      return Read::End; // a page of part of the run would file the wrong counts
    }
    if (facts_.summaries > 0) {
      const printing::Page page = printing::transmittalPage(facts_);
      Band band;
      band.height = page.height;
      band.items = page.items;
      out.add(band);
    }
    return Read::End;
  }

  Band header(int) override { return {}; }
  // A full letter sheet without margins, because the form's items are placed on the page as a
  // whole and header() adds nothing above them.
  Sheet sheet() const override {
    return {.width = printing::kLetterWidth,
            .height = printing::kLetterHeight,
            .top = 0,
            .bottom = 0,
            .side = 0};
  }
  QString jobName() const override { return QStringLiteral("RevCanRptTransmittal"); }

private:
  bool readTransmitter() {
    Workspace ws{dirs_};
    Table<Transmitter> tra(ws, tables::Transmitter);
    if (!tra.open()) return false; // reported
    tra.clear();
    // The key field is set after clear(), since fetch() looks up the value standing in the record.
    tra.rec.AUTOINC = 1;
    if (tra.fetch(Transmitter::KeyAutoInc) != Status::Ok) {
      messageService().show(
          {say("Transmittal Report", "Rapport de transmission"),
           say("There is no transmitter on file.", "Il n'y a aucun transmetteur au dossier."),
           MessageIcon::Exclamation});
      return false;
    }
    // The workspace and the table end with this function, so the record is kept in facts_ for the
    // page made later.
    facts_.transmitter = tra.rec;
    return true;
  }

  static void readError(const WorkStatus& s) {
    ErrorManager::instance().throwMessage(
        Msg::CannotReadRecord, {.file = QStringLiteral("RctSumsNR4"), .errorText = s.error()});
  }

  const Directories dirs_;
  FixedFile<RCSumsNR4> sums_;
  qint64 index_ = 0;
  printing::TransmittalFacts facts_;
};

} // namespace

std::unique_ptr<ReportSource> RevCanRptTransmittal(const Directories& dirs, const QString& sumsFile,
                                                   const QString& fileName,
                                                   const ReportContext& context) {
  return std::make_unique<Transmittal>(dirs, sumsFile, fileName, context);
}

} // namespace nr4::reports
