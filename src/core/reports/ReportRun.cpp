/*
 * Drives one report from its opening to a finished spool. start opens the spool and the source and
 * builds the writer, read lets the source write its bands through it, and close adds the closing
 * band and writes the last page. That order matters, because read and close rely on the writer
 * start made. ended_ stops the reading, and failed_ also keeps close from writing anything more.
 */
#include "core/reports/ReportRun.h"

#include "core/base/DateText.h"
#include "core/base/Say.h"
#include "core/printing/PageSpool.h"
#include "core/shell/ProfileFile.h"

namespace nr4::reports {

RunnerTexts readRunnerTexts(const ProfileFile& systemSettings) {
  const QString section = QStringLiteral("DISPLAY STRINGS 2.0");
  const auto read = [&](const char* key, const char* defaultValue) {
    return systemSettings.readString(section, QLatin1String(key), QString::fromUtf8(defaultValue));
  };
  return RunnerTexts{
      .ProgWinTitlePrvw = read("ProgWinTitlePrvw", "Generating Report"),
      .ProgWinTitlePrnt = read("ProgWinTitlePrnt", "Printing Report"),
      .ProgWinPctText = read("ProgWinPctText", "% Completed"),
      .ProgWinRecText = read("ProgWinRecText", "Records Read"),
      .ProgWinUsrText = read("ProgWinUsrText", ""),
      .CancelAreYouSureTitle = read("CancelAreYouSureTitle", "Question"),
      .CancelAreYouSureText =
          read("CancelAreYouSureText", "Are you sure you want to CANCEL this Report?"),
      .CancelPrvwPartialTitle = read("CancelPrvwPartialTitle", "Question"),
      .CancelPrvwPartialText =
          read("CancelPrvwPartialText", "Report Cancellation Requested!||Preview Report generated "
                                        "so far?"),
      .NothingToPrvwTitle = read("NothingToPrvwTitle", "NOTE..."),
      .NothingToPrvwText = read("NothingToPrvwText", "Nothing to Preview."),
      .NothingToPrntTitle = read("NothingToPrntTitle", "NOTE..."),
      .NothingToPrntText = read("NothingToPrntText", "Nothing to Print."),
      .ButtonYesNo = read("ButtonYesNo", "&Yes|&No"),
      .ButtonYesNoIgnore = read("ButtonYesNoIgnore", "&Yes|&No|&Ignore"),
      .ButtonOk = read("ButtonOk", "&Ok"),
  };
}

QString runnerMessage(const QString& text) {
  QString shown = text;
  return shown.replace(u'|', u'\n');
}

QStringList runnerButtons(const QString& text) {
  return text.split(u'|');
}

ReportContext ReportContext::at(const QDateTime& now, int language, bool greenBar) {
  ReportContext c;
  // Any value but 1 becomes 0, so the language and the locale chosen from it always agree.
  c.language = language == 1 ? 1 : 0;
  c.locale = QLocale(c.language == 1 ? QLocale::French : QLocale::English, QLocale::Canada);
  c.date = reportDateText(now.date(), c.locale);
  c.time = reportTimeText(now.time());
  c.greenBar = greenBar;
  return c;
}

ReportContext ReportContext::englishOnly() const {
  ReportContext c = *this;
  c.language = 0;
  c.locale = QLocale(QLocale::English, QLocale::Canada);
  return c;
}

QString ReportContext::say(const char* english, const char* french) const {
  return sayIn(language, english, french);
}

Band closingBand() {
  Band band;
  band.height = 10;
  band.add(printing::TextItem{.text = QStringLiteral("X"), .pointSize = 0});
  return band;
}

ReportRun::ReportRun(std::unique_ptr<ReportSource> source) : source_(std::move(source)) {}

ReportRun::~ReportRun() = default;

bool ReportRun::start(QString* error) {
  spool_ = std::make_shared<printing::PageSpool>();
  if (!spool_->open(error)) {
    failed_ = ended_ = true;
    return false;
  }
  if (!source_->open()) {
    error->clear();
    failed_ = ended_ = true;
    return false;
  }
  toRead_ = source_->toRead();
  // The header callback keeps a bare pointer. source_ and spool_ are declared before writer_, so
  // they are destroyed after the writer that uses them.
  ReportSource* source = source_.get();
  writer_ = std::make_unique<BandWriter>(*spool_, source_->sheet(),
                                         [source](int number) { return source->header(number); });
  return true;
}

bool ReportRun::read(int records) {
  for (int i = 0; i < records && !ended_; ++i) {
    const ReportSource::Read r = source_->next(*writer_);
    // Checked before the result, because next can return Record although a band could not be
    // placed. Such a record is not counted.
    if (!writer_->error().isEmpty())
      failed_ = ended_ = true;
    else if (r == ReportSource::Read::End)
      ended_ = true;
    else
      ++read_;
  }
  // With 30 records read 25 at a time, the first call gives true; the second reads 5, meets End
  // and gives false.
  return !ended_;
}

bool ReportRun::close(QString* error) {
  // Adding a band opens a page if none is open, so a report without records still has one to
  // write. A failure here needs no check of its own: finish returns false once the writer has an
  // error.
  if (!failed_ && source_->endsWithClosingBand()) writer_->add(closingBand());
  if (!failed_ && !writer_->finish()) failed_ = true;
  ended_ = true;
  if (failed_) *error = this->error();
  return !failed_;
}

QString ReportRun::error() const {
  return writer_ ? writer_->error() : QString();
}

qint64 ReportRun::progressValue() const {
  if (toRead_ < 0) return read_;
  return percent();
}

int ReportRun::percent() const {
  if (toRead_ < 0) return 0;
  // Keeps the division below from dividing by zero; an empty table jumps from 0 to 100 when the
  // run ends.
  if (toRead_ == 0) return ended_ ? 100 : 0;
  // Multiplies first, since read_ / toRead_ in whole numbers would stay 0 until the end: 3 of 8
  // gives 37. The cap holds the value at 100 when more records are read than toRead_ announced.
  return int(std::min<qint64>(100, read_ * 100 / toRead_));
}

QString ReportRun::progressText(const RunnerTexts& texts) const {
  if (toRead_ < 0) return QStringLiteral("%1  %2").arg(read_).arg(texts.ProgWinRecText);
  return QStringLiteral("%1%2").arg(percent(), 3).arg(texts.ProgWinPctText);
}

bool runToEnd(ReportRun& run, QString* error) {
  // Returns without calling close, which would replace the reason start gave with the writer's
  // error, blank when there is no writer.
  if (!run.start(error)) return false;
  while (run.read(25)) {
  }
  return run.close(error);
}

} // namespace nr4::reports
