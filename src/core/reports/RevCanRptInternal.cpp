/*
 * Turns the run's file of summaries into report bands, one record for each call of next(), adding
 * up slips and amounts on the way. open() has to come first; next() is then called until it gives
 * Read::End, and that last call also puts out the totals. A missing file leaves sums_ closed,
 * which toRead() and next() take as zero records, so the totals still go out, with zeros. Lines
 * and headings have separate column layouts built on the same starting positions.
 */
#include "core/reports/RevCanRptInternal.h"

#include "core/base/ErrorManager.h"
#include "core/data/WorkFiles.h"
#include "core/reports/ReportLayout.h"

namespace nr4::reports {
namespace {

using printing::Align;

// Where the columns start, in characters.
enum At : int {
  Identifier = 0,
  PayerName = 11,
  Slips = 42,
  Box16 = 50,
  Box17 = 65,
  Codes1 = 80,
  Box26 = 87,
  Box27 = 102,
  Codes2 = 117,
  // One past the last column: the second currency code starts at 117 + 3 = 120 and is 3 wide. End
  // - Codes2 = 6 is therefore the width of a heading that stands over an income code and its
  // currency code together.
  End = 123,
};

class Internal final : public ReportSource {
public:
  // The titles and headings below are fixed English text, so the context goes through
  // englishOnly() before the layout and the amounts use it.
  Internal(const QString& sumsFile, const QString& xmlFileName, const ReportContext& context)
      : context_(context.englishOnly()), xmlFileName_(xmlFileName), sums_(sumsFile) {}

  bool open() override {
    // No file of summaries is a run without summaries: the report still gives its page.
    if (!QFile::exists(sums_.fileName())) return true;
    // A file that exists but does not open is a failure, unlike a missing one: it is reported and
    // the report does not start.
    if (const WorkStatus s = sums_.open(); !s) {
      readError(s);
      return false;
    }
    return true;
  }

  qint64 toRead() override { return sums_.isOpen() ? sums_.recordCount() : 0; }

  Read next(BandWriter& out) override {
    if (!sums_.isOpen() || index_ >= sums_.recordCount()) {
      totals(out);
      return Read::End;
    }
    // The index moves on with the read itself. After a failed read the report ends there, and its
    // totals cover the records read up to that point.
    const WorkResult<RCSumsNR4> read = sums_.read(index_++);
    if (!read) {
      readError(read.status());
      totals(out);
      return Read::End;
    }
    const RCSumsNR4& s = read.value();
    // Counted before the band is made, so the first line has number 1 for the green bar, and the
    // same counter gives the number of summaries in the totals.
    ++summaries_;
    slips_ += s.NUMBERSLIPS;
    // The order box 16, 17, 26, 27 is also the order of totals_, and totals() picks its cells by
    // these positions. Change both together.
    const Decimal amounts[4] = {s.BOX16_GROSS, s.BOX17_WITHHELD, s.BOX26_GROSS, s.BOX27_WITHHELD};
    for (int i = 0; i < 4; ++i)
      totals_[i] += amounts[i];
    Band line = detail_.band(kLineHeight, onGreenBar(context_, summaries_, 4));
    // Eleven cells for the eleven columns of detail_, matched by position: each income code is
    // followed by its currency code, three characters further on.
    detail_.line(line, 0,
                 {cut(s.CORVANEPAYERUSER_ID, 8), cut(s.SLIPNAME_01, 30), count(s.NUMBERSLIPS),
                  amount(amounts[0], u"n14.2B"), amount(amounts[1], u"n14.2B"), cut(s.INCCODE01, 2),
                  cut(s.CURRENCYCODE01, 3), amount(amounts[2], u"n14.2B"),
                  amount(amounts[3], u"n14.2B"), cut(s.INCCODE02, 2), cut(s.CURRENCYCODE02, 3)});
    out.add(line);
    return Read::Record;
  }

  Band header(int number) override {
    return pageHeader(
        context_, headings_,
        {.title = QStringLiteral("Internet File Report - NR4"),
         .subtitle = xmlFileName_,
         .columns =
             {{{},
               {},
               QStringLiteral("NR4"),
               QStringLiteral("Box 16"),
               QStringLiteral("Box 17"),
               QStringLiteral("Codes"),
               QStringLiteral("Box 26"),
               QStringLiteral("Box 27"),
               QStringLiteral("Codes")},
              {QStringLiteral("Identifier"), QStringLiteral("Payer"), QStringLiteral("Slips"),
               QStringLiteral("Gross"), QStringLiteral("Withheld"), QStringLiteral("Income"),
               QStringLiteral("Gross"), QStringLiteral("Withheld"), QStringLiteral("Income")},
              {{}, {}, {}, {}, {}, QStringLiteral("Money"), {}, {}, QStringLiteral("Money")}}},
        number);
  }

  bool endsWithClosingBand() const override { return true; }
  QString jobName() const override { return QStringLiteral("RevCanRptInternal"); }

private:
  void totals(BandWriter& out) {
    // The closing band: a rule over the summed columns, then the sums below it.
    Band band;
    band.height = 2 * kLineHeight + 50;
    // Each rule is as wide as its column: the slips rule runs from 42 to 49, the one for box 16
    // from 50 to 64.
    for (int at : {Slips, Box16, Box17, Box26, Box27})
      band.add(printing::LineItem{.x1 = detail_.x(at),
                                  .y1 = 50,
                                  .x2 = detail_.x(at == Slips ? at + 7 : at + 14),
                                  .y2 = 50});
    // The two empty cells pass over the first income and currency code, so that the third total
    // lands under box 26. The last two columns need no cells, as nothing follows box 27.
    detail_.line(band, 100,
                 {QString::number(summaries_),
                  QStringLiteral("Summaries"),
                  count(slips_),
                  amount(totals_[0], u"n14.2"),
                  amount(totals_[1], u"n14.2"),
                  {},
                  {},
                  amount(totals_[2], u"n14.2"),
                  amount(totals_[3], u"n14.2")});
    out.add(band);
  }

  void readError(const WorkStatus& s) {
    ErrorManager::instance().throwMessage(
        Msg::CannotReadRecord, {.file = QStringLiteral("RctSumsNR4"), .errorText = s.error()});
  }

  QString amount(const Decimal& value, QStringView pictureText) const {
    return pictured(pictureText, value, context_.locale);
  }
  // Whole numbers without leading zeros, up to 7 digits.
  static QString count(qint64 n) { return QString::number(n); }

  const ReportContext context_;
  const QString xmlFileName_;
  FixedFile<RCSumsNR4> sums_;
  qint64 index_ = 0;
  qint64 summaries_ = 0;
  qint64 slips_ = 0;
  Decimal totals_[4] = {kZero, kZero, kZero, kZero};
  static constexpr Decimal kZero = Decimal::money(0);

  const Columns detail_{Sheet{}.side,
                        {{Identifier, 10},
                         {PayerName, 30},
                         {Slips, 7, Align::Right},
                         {Box16, 14, Align::Right},
                         {Box17, 14, Align::Right},
                         {Codes1, 2},
                         {Codes1 + 3, 3},
                         {Box26, 14, Align::Right},
                         {Box27, 14, Align::Right},
                         {Codes2, 2},
                         {Codes2 + 3, 3}}};
  // Nine columns against the eleven of detail_, because one heading of 6 characters covers an
  // income code and its currency code. A column moved in one layout has to move in the other.
  const Columns headings_{Sheet{}.side,
                          {{Identifier, 10},
                           {PayerName, 30},
                           {Slips, 7, Align::Right},
                           {Box16, 14, Align::Right},
                           {Box17, 14, Align::Right},
                           {Codes1, End - Codes2},
                           {Box26, 14, Align::Right},
                           {Box27, 14, Align::Right},
                           {Codes2, End - Codes2}}};
};

} // namespace

std::unique_ptr<ReportSource> RevCanRptInternal(const QString& sumsFile, const QString& xmlFileName,
                                                const ReportContext& context) {
  return std::make_unique<Internal>(sumsFile, xmlFileName, context);
}

} // namespace nr4::reports
