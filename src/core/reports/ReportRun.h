#pragma once
// The report runner's core: what every report run shares, whether a window shows its progress
// or a command runs it to its end. A report is a ReportSource (its record walk and its bands);
// the run reads it a few records at a time into a spool of pages, through the band writer,
// and says how far it is in the runner's own texts.
#include "core/reports/BandWriter.h"

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <memory>

namespace nr4 {
class ProfileFile;
}
namespace nr4::printing {
class PageSpool;
}

namespace nr4::reports {

// The runner's texts, read at the start of every run from section "DISPLAY STRINGS 2.0" of the
// system settings file, each with its default; the same in both languages. A "|" breaks a
// message's line and separates the captions of a button text.
struct RunnerTexts {
  QString ProgWinTitlePrvw;
  QString ProgWinTitlePrnt;
  QString ProgWinPctText;
  QString ProgWinRecText;
  QString ProgWinUsrText;
  QString CancelAreYouSureTitle;
  QString CancelAreYouSureText;
  QString CancelPrvwPartialTitle;
  QString CancelPrvwPartialText;
  QString NothingToPrvwTitle;
  QString NothingToPrvwText;
  QString NothingToPrntTitle;
  QString NothingToPrntText;
  QString ButtonYesNo;
  QString ButtonYesNoIgnore;
  QString ButtonOk;
};
RunnerTexts readRunnerTexts(const ProfileFile& systemSettings);
// A runner message as a message box shows it: each "|" a line break.
QString runnerMessage(const QString& text);
// The captions of a button text, in order.
QStringList runnerButtons(const QString& text);

// What a report prints the same on every page of a run: the date and time it started, in the
// language and locale it started in, and whether it prints the green bar.
struct ReportContext {
  QString date; // "21 Feb 2010"
  QString time; // "09:05:07"
  int language = 0;
  QLocale locale;
  bool greenBar = true;

  // The context of a run that starts at `now`; French when `language` is 1.
  static ReportContext at(const QDateTime& now, int language, bool greenBar);
  // The same run for a report that exists in English only: its texts and amounts in English,
  // its date as the run gives it.
  ReportContext englishOnly() const;
  QString say(const char* english, const char* french) const;
};

// One report: the records it reads, in its order, and the bands it prints of them.
class ReportSource {
public:
  virtual ~ReportSource() = default;

  // Opens the report's tables; false once the failure was reported.
  virtual bool open() = 0;
  // The records the run will read (the size of the table read first), or -1 when the run
  // shows the records read instead of a percentage.
  virtual qint64 toRead() = 0;
  // Reads the next record and writes its bands; at the end of the records (or after a read
  // error, which the table layer has reported) writes the report's last bands instead and
  // gives End. A band the writer could not place ends the run through the writer's error.
  enum class Read { Record, End };
  virtual Read next(BandWriter& out) = 0;
  // The page header of page `number`: the writer asks for it as it opens each page.
  virtual Band header(int number) = 0;
  // True for the reports that always give a page: they end with the invisible closing band.
  virtual bool endsWithClosingBand() const { return false; }
  // The print job's name when the report has none of its own.
  virtual QString jobName() const = 0;
  // The sheet the bands fill: landscape Letter inside the reports' margins unless the report
  // is a page of its own.
  virtual Sheet sheet() const { return {}; }
};

// The invisible band the reports with a closing band end with, so that they always give a
// page: 10 mils high, the text "X" at size 0.
Band closingBand();

class ReportRun {
public:
  explicit ReportRun(std::unique_ptr<ReportSource> source);
  ~ReportRun();

  // Opens the spool and the report's tables; false with the reason (blank when the table
  // layer already reported it).
  bool start(QString* error);
  // Reads up to `records` records; false once the records are at their end (or the run failed).
  bool read(int records);
  bool ended() const { return ended_; }
  // Writes the closing band (for the reports that have one) and the last page. False with
  // the reason when a page could not be written.
  bool close(QString* error);

  qint64 recordsRead() const { return read_; }
  qint64 recordsToRead() const { return toRead_; }
  // Pages begun so far.
  int pages() const { return writer_ ? writer_->pages() : 0; }
  // The progress value shown: the percentage (0-100) read, or the records read when the
  // number to read is unknown.
  qint64 progressValue() const;
  // " 45% Completed", or "120  Records Read".
  QString progressText(const RunnerTexts& texts) const;
  // The percentage the thermometer shows; 0 while the records to read are unknown.
  int percent() const;

  std::shared_ptr<printing::PageSpool> spool() const { return spool_; }
  const ReportSource& source() const { return *source_; }
  // A write error that ended the run, or blank.
  QString error() const;

private:
  std::unique_ptr<ReportSource> source_;
  std::shared_ptr<printing::PageSpool> spool_;
  std::unique_ptr<BandWriter> writer_;
  qint64 read_ = 0;
  qint64 toRead_ = -1;
  bool ended_ = false;
  bool failed_ = false;
};

// Runs the report to its end without a window (the commands and the filing command's
// printing): true with the pages in run.spool(), false with the reason in `error`.
bool runToEnd(ReportRun& run, QString* error);

} // namespace nr4::reports
