/*
 * Builds each payer's part of the reconciliation: a line for each recipient that has an amount,
 * then the totals and the payer's two currency and income codes with their descriptions.
 * PayerGroups calls the overrides and holds the payer, recipient and lookup records. startPayer()
 * prepares the heading, descriptions and zero totals, recipient() adds to them, and endPayer()
 * prints them, so all three share state that is good for one payer only.
 */
#include "core/reports/RptRecon.h"

#include "core/base/Pictures.h"
#include "core/data/LookupCodes.h"
#include "core/reports/ReportLayout.h"

namespace nr4::reports {
namespace {

using printing::Align;

class Recon final : public PayerGroups {
public:
  // The report's wording is fixed English, so the context goes to the base class through
  // englishOnly().
  Recon(const Directories& dirs, const ReportContext& context, Order order,
        std::vector<std::int32_t> payers)
      : PayerGroups(dirs, context.englishOnly(), order, std::move(payers)) {}

  Band header(int number) override {
    return pageHeader(context_, columns_,
                      {.title = QStringLiteral("NR4 Reconciliation Report"),
                       .subtitle = heading_,
                       .taxYear = year_,
                       .columns = {{{},
                                    QStringLiteral("Gross"),
                                    QStringLiteral("Tax"),
                                    QStringLiteral("Code"),
                                    QStringLiteral("Gross"),
                                    QStringLiteral("Tax"),
                                    QStringLiteral("Code")},
                                   {QStringLiteral("Recipient"), QStringLiteral("Income"),
                                    QStringLiteral("Withheld"), QStringLiteral("Exemption"),
                                    QStringLiteral("Income"), QStringLiteral("Withheld"),
                                    QStringLiteral("Exemption")}}},
                      number);
  }

  QString jobName() const override { return QStringLiteral("RptRecon"); }

private:
  void startPayer() override {
    const Payer& p = pyr_.rec;
    heading_ = payerHeading(p);
    year_ = p.YEAR;
    // The descriptions are looked up once for each payer and kept until endPayer() prints them, so
    // the later lookups of a run cannot change them.
    income_ = {description(PDL_IncomeNR4, p.INCCODE01), description(PDL_IncomeNR4, p.INCCODE02)};
    currency_ = {description(PDL_Currency, p.CURRENCYCODE01),
                 description(PDL_Currency, p.CURRENCYCODE02)};
    // Both resets are needed for each payer: old totals would be added to the next payer's, and an
    // old line count would give a closing band to a payer without lines.
    std::fill(std::begin(totals_), std::end(totals_), kMoney);
    lines_ = 0;
  }

  void recipient(BandWriter& out) override {
    const Recipient& r = rcp_.rec;
    // Box 16, 17, 26, 27: the same order as totals_, whose positions endPayer() prints.
    const Money amounts[4] = {r.BOX16_GROSS, r.BOX17_WITHHELD, r.BOX26_GROSS, r.BOX27_WITHHELD};
    // Each amount is tested by itself, not their sum, so a recipient with 100.00 and -100.00 is
    // still listed. Leaving out one with four zeros does not change the totals.
    if (std::all_of(std::begin(amounts), std::end(amounts),
                    [](const Money& m) { return m.isZero(); }))
      return;
    for (int i = 0; i < 4; ++i)
      totals_[i] += amounts[i];
    Band line = columns_.band(kLineHeight, onGreenBar(context_, ++lines_, 4));
    columns_.line(line, 0,
                  {cut(r.NAME_01, 30), amount(amounts[0]), amount(amounts[1]),
                   cut(r.BOX18_EXEMPTCODE, 1), amount(amounts[2]), amount(amounts[3]),
                   cut(r.BOX28_EXEMPTCODE, 1)});
    out.add(line);
  }

  void endPayer(BandWriter& out) override {
    if (lines_ == 0) return; // a payer without a recipient line prints nothing at all
    Band band;
    qint32 y = 50;
    // The four amount columns; 0 is the name, 3 and 6 are the exemption codes. Each rule is as
    // wide as its column, so the first runs from 31 to 48.
    for (std::size_t c : {1, 2, 4, 5})
      band.add(printing::LineItem{
          .x1 = columns_.x(at(c)), .y1 = y, .x2 = columns_.x(at(c) + 17), .y2 = y});
    y += 50;
    columns_.line(
        band, y,
        {{}, amount(totals_[0]), amount(totals_[1]), {}, amount(totals_[2]), amount(totals_[3])});
    // From here y is the top of a block: the totals stand at 100, the currency codes two lines
    // below them and the income codes three lines below those.
    y += 2 * kLineHeight;
    // A description of 45 characters would run into the second line's column beside its
    // code, so each code stands over its description.
    const Payer& p = pyr_.rec;
    codes(band, y, QStringLiteral("Currency - Code & descrption"), p.CURRENCYCODE01,
          p.CURRENCYCODE02, currency_);
    y += 3 * kLineHeight;
    codes(band, y, QStringLiteral("Income - Code & descrption"), p.INCCODE01, p.INCCODE02, income_);
    // The last block takes two lines, codes and descriptions, and the height has to take in both.
    band.height = y + 2 * kLineHeight;
    out.add(band);
  }

  // The first code and its description start at the first gross column, the second pair at the
  // second gross column.
  void codes(Band& band, qint32 y, const QString& label, const QString& first,
             const QString& second, const std::pair<QString, QString>& descriptions) const {
    band.add(columns_.text(0, y, label));
    band.add(columns_.text(at(1), y, first));
    band.add(columns_.text(at(4), y, second));
    band.add(columns_.text(at(1), y + kLineHeight, descriptions.first));
    band.add(columns_.text(at(4), y + kLineHeight, descriptions.second));
  }

  // The lookup's description of the code in `topic`; "ERROR" when there is none (a blank code
  // included), 45 characters.
  QString description(std::int32_t topic, const QString& code) {
    // The blank test stands first, so a blank code is never looked up.
    if (code.trimmed().isEmpty() || !fetchLookup(loo_, topic, code)) return QStringLiteral("ERROR");
    return cut(loo_.rec.DESC, 45);
  }

  QString amount(const Money& m) const { return picture(u"n17.2", m, context_.locale); }
  static int at(std::size_t column) { return kAt[column]; }

  // Each start is the previous start plus that column's width and one space: 0 + 30 + 1 = 31, 31 +
  // 17 + 1 = 49, 67 + 9 + 1 = 77. endPayer() and codes() place their items by index into this
  // table, so a new column shifts the numbers they use.
  static constexpr int kAt[] = {0, 31, 49, 67, 77, 95, 113};
  const Columns columns_{Sheet{}.side,
                         {{kAt[0], 30},
                          {kAt[1], 17, Align::Right},
                          {kAt[2], 17, Align::Right},
                          {kAt[3], 9, Align::Center},
                          {kAt[4], 17, Align::Right},
                          {kAt[5], 17, Align::Right},
                          {kAt[6], 9, Align::Center}}};
  QString heading_;
  QString year_;
  std::pair<QString, QString> income_, currency_;
  Money totals_[4] = {kMoney, kMoney, kMoney, kMoney};
  qint64 lines_ = 0;
};

} // namespace

std::unique_ptr<ReportSource> RptRecon(const Directories& dirs, const ReportContext& context,
                                       Order order, std::vector<std::int32_t> payers) {
  return std::make_unique<Recon>(dirs, context, order, std::move(payers));
}

} // namespace nr4::reports
