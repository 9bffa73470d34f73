/*
 * Walks the payer table in the chosen order and makes one line for each payer, adding up the
 * counts for the closing band. open() sets the order, next() reads a payer at a time, and whatever
 * ends the walk also puts out the totals. The filing method is a text field that methodNumber()
 * turns into a number; filingText() and doneText() both draw their answer from it.
 */
#include "core/reports/RptPayerStatus.h"

#include "core/base/Pictures.h"
#include "core/data/Table.h"
#include "core/data/Workspace.h"
#include "core/reports/ReportLayout.h"

namespace nr4::reports {
namespace {

using printing::Align;

// Spaces around the number do not matter, and text that is not a number counts as 0, as a blank
// does: " 4 " gives 4, "x" gives 0.
int methodNumber(const QString& filingMethod) {
  bool ok = false;
  const int n = filingMethod.trimmed().toInt(&ok);
  return ok ? n : 0;
}

class PayerStatus final : public ReportSource {
public:
  PayerStatus(const Directories& dirs, const ReportContext& context, Order order)
      : context_(context), order_(order), ws_(dirs) {}

  bool open() override {
    if (!pyr_.open()) return false;
    pyr_.clear();
    // The order is set on a cleared record and without fixing any part of the key, so the walk
    // takes in the whole table.
    pyr_.setOrder(order_ == Order::ByName ? Payer::KeySumName : Payer::KeyUser);
    return true;
  }

  qint64 toRead() override { return pyr_.count(); }

  Read next(BandWriter& out) override {
    if (pyr_.next() != Status::Ok) { // the end, or a read error the table layer reported
      totals(out);
      return Read::End;
    }
    const Payer& p = pyr_.rec;
    ++listed_;
    onFile_ += p.NUMBERONFILE;
    slips_ += p.NUMBERSLIPSNR;
    Band line = columns_.band(kLineHeight, onGreenBar(context_, listed_, 4));
    columns_.line(line, 0,
                  {cut(p.USER_ID, 8), cut(p.SLIPNAME_01, 30), cut(p.CONTACTNAME, 22),
                   phoneText(p.CONTACTPHONE), filingText(p.FILINGMETHOD, context_),
                   doneText(p.FILINGMETHOD, context_),
                   picture(u"n6", p.NUMBERONFILE, context_.locale),
                   picture(u"n6", p.NUMBERSLIPSNR, context_.locale)});
    out.add(line);
    return Read::Record;
  }

  Band header(int number) override {
    return pageHeader(
        context_, columns_,
        {.title = context_.say("Payer Status Report - NR4", "Condition des Payeurs - NR4"),
         .columns = {{context_.say("Identity", "Identité"),
                      context_.say("Summary name", "Nom sur la sommaire"),
                      context_.say("Contact name", "Communiquer à"),
                      context_.say("Telephone", "Téléphone"), context_.say("Filing", "Type"),
                      context_.say("Done?", "Fini?"), context_.say("On file", "Bénéf."),
                      context_.say("Slips", "Feuillet")}}},
        number);
  }

  bool endsWithClosingBand() const override { return true; }
  QString jobName() const override { return QStringLiteral("RptPayerStatus"); }

private:
  void totals(BandWriter& out) {
    Band band;
    band.height = 2 * kLineHeight;
    // One rule over both count columns: the first starts at 94, the second at 102 and ends at 102
    // + 8 = 110.
    band.add(printing::LineItem{.x1 = columns_.x(94), .y1 = 50, .x2 = columns_.x(110), .y2 = 50});
    // Cells go to the columns by position, so the empty ones keep the word for totals under the
    // filing column and the sums under their counts. The sums get one digit more than the n6 of
    // the lines.
    columns_.line(band, kLineHeight,
                  {QString::number(listed_),
                   context_.say("Payers", "Payeurs"),
                   {},
                   {},
                   context_.say("Totals", "Totaux"),
                   {},
                   picture(u"n7", onFile_, context_.locale),
                   picture(u"n7", slips_, context_.locale)});
    out.add(band);
  }

  const ReportContext context_;
  const Order order_;
  Workspace ws_;
  // Built from ws_, so it must stay declared after it: members are initialized in the order of
  // their declaration.
  Table<Payer> pyr_{ws_, tables::Payer};
  const Columns columns_{Sheet{}.side,
                         {{0, 8},
                          {9, 30},
                          {40, 22},
                          {63, 14},
                          {78, 9},
                          {88, 5},
                          {94, 7, Align::Right},
                          {102, 8, Align::Right}}};
  qint64 listed_ = 0;
  qint64 onFile_ = 0;
  qint64 slips_ = 0;
};

} // namespace

// Method "3" gives Internet and "2" gives Paper; a blank or unreadable method is 0 and so also
// Paper.
QString filingText(const QString& filingMethod, const ReportContext& context) {
  return methodNumber(filingMethod) > 2 ? QStringLiteral("Internet")
                                        : context.say("Paper", "Papier");
}

QString doneText(const QString& filingMethod, const ReportContext& context) {
  // Compared with 0 and not with 1, because the remainder of a negative odd number is -1 in C++.
  // Methods "1" and "3" give No, "2", "4" and a blank give Yes.
  return methodNumber(filingMethod) % 2 != 0 ? context.say("No", "Non") : context.say("Yes", "Oui");
}

std::unique_ptr<ReportSource> RptPayerStatus(const Directories& dirs, const ReportContext& context,
                                             Order order) {
  return std::make_unique<PayerStatus>(dirs, context, order);
}

} // namespace nr4::reports
