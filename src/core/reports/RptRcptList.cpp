/*
 * Supplies the recipient list's own part of a report grouped by payer: the headings, a band of two
 * lines for each recipient and a count after each payer. PayerGroups calls these overrides and
 * holds the tables they read. startPayer() must run before a payer's headings and recipients,
 * because it stores the heading and the year that header() prints and sets the count back to zero.
 */
#include "core/reports/RptRcptList.h"

#include "core/data/LookupCodes.h"
#include "core/reports/ReportLayout.h"

namespace nr4::reports {
namespace {

class RcptList final : public PayerGroups {
public:
  RcptList(const Directories& dirs, const ReportContext& context, Order order,
           std::vector<std::int32_t> payers)
      : PayerGroups(dirs, context, order, std::move(payers)) {}

  Band header(int number) override {
    // Two heading lines to match the two lines of a recipient: country stands under city and
    // postal code under province, as recipient() prints them.
    return pageHeader(context_, columns_,
                      {.title = context_.say("NR4 Recipient List", "Liste des Bénéficiaires"),
                       .subtitle = heading_,
                       .taxYear = year_,
                       .columns = {{context_.say("Identifier", "Identité"),
                                    context_.say("Recipient & SIN", "Bénéficiaire et NAS"),
                                    context_.say("Address", "Adresse"),
                                    context_.say("City", "Ville"), QStringLiteral("Province")},
                                   {{},
                                    {},
                                    {},
                                    context_.say("Country", "Pays"),
                                    context_.say("Postal Code", "Code Postal")}}},
                      number);
  }

  QString jobName() const override { return QStringLiteral("RptRcptList"); }

private:
  void startPayer() override {
    heading_ = payerHeading(pyr_.rec);
    year_ = pyr_.rec.YEAR;
    // The count belongs to one payer. Without this reset the next payer would go on from the last
    // one's number, and endPayer() could not tell that it had no recipients.
    listed_ = 0;
  }

  void recipient(BandWriter& out) override {
    const Recipient& r = rcp_.rec;
    // A joint recipient's second name stands under the first; anyone else's foreign tax
    // identifier does.
    const QString second = r.RCPTTYPE.trimmed().toInt() == 2 ? r.NAME_02 : r.FOREIGNSIN;
    // Country 0 means none was chosen and skips the lookup. A number that the lookup does not find
    // also leaves the cell empty, and the recipient is still printed.
    const QString country =
        r.PDL_COUNTRY != 0 && fetchLookup(loo_, r.PDL_COUNTRY) ? cut(loo_.rec.DESC, 30) : QString();
    // The band is one unit of two lines, so both lines of a recipient share a background. The
    // count goes up first, which makes the first recipient number 1.
    Band band = columns_.band(2 * kLineHeight, onGreenBar(context_, ++listed_, 2));
    columns_.line(band, 0,
                  {cut(r.USER_ID, 6), cut(r.NAME_01, 30), r.ADDR_01, cut(r.CITY, 26), r.PROV});
    columns_.line(band, kLineHeight, {{}, cut(second, 30), r.ADDR_02, country, r.PCODE});
    out.add(band);
  }

  void endPayer(BandWriter& out) override {
    if (listed_ == 0) return; // a payer without recipients prints nothing
    Band band;
    band.height = 3 * kLineHeight;
    band.add(printing::LineItem{
        .x1 = columns_.left(), .y1 = 50, .x2 = columns_.left() + columns_.span(), .y2 = 50});
    // Column 11 is where the names start, so the count stands under them.
    band.add(columns_.text(
        11, 100,
        context_.say("Recipients listed: %1", "Bénéficiaires inscrits : %1").arg(listed_)));
    out.add(band);
  }

  const Columns columns_{Sheet{}.side, {{0, 10}, {11, 30}, {42, 30}, {73, 30}, {104, 11}}};
  QString heading_;
  QString year_;
  qint64 listed_ = 0;
};

} // namespace

std::unique_ptr<ReportSource> RptRcptList(const Directories& dirs, const ReportContext& context,
                                          Order order, std::vector<std::int32_t> payers) {
  return std::make_unique<RcptList>(dirs, context, order, std::move(payers));
}

} // namespace nr4::reports
