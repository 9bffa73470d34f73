/*
 * Builds the header band that opens a report page and formats texts the layouts share. Positions
 * are relative to the band's top, and the band grows with its heading rows, so the writer can
 * place the first detail band right below it.
 */
#include "core/reports/ReportLayout.h"

#include "core/base/Pictures.h"

namespace nr4::reports {

Band pageHeader(const ReportContext& context, const Columns& columns, const PageHeading& heading,
                int number) {
  Band band;
  const qint32 left = columns.left();
  const qint32 span = columns.span();
  // Centred and right-aligned texts share one box over the columns' span, so they line up with the
  // columns and not with the sheet.
  const auto across = [&](qint32 y, const QString& text, printing::Align align) {
    return printing::TextItem{.x = left, .y = y, .width = span, .text = text, .align = align};
  };
  band.add(columns.text(0, 25, QStringLiteral("Date: ") + context.date));
  printing::TextItem title = across(0, heading.title, printing::Align::Center);
  title.family = QStringLiteral("Arial");
  title.pointSize = 12;
  title.bold = true;
  band.add(title);
  band.add(across(25, QStringLiteral("Page ") + QString::number(number), printing::Align::Right));

  const qint32 second = 225;
  band.add(columns.text(0, second, context.say("Time: ", "Heure: ") + context.time));
  if (!heading.subtitle.isEmpty())
    band.add(across(second, heading.subtitle, printing::Align::Center));
  if (!heading.taxYear.isEmpty())
    band.add(across(second, QStringLiteral("Tax Year ") + heading.taxYear, printing::Align::Right));

  // Headings start at 525. With two rows y ends at 825, the rule lies at 850 and the band is 925
  // high.
  qint32 y = second + 2 * kLineHeight;
  for (const std::vector<QString>& row : heading.columns) {
    columns.line(band, y, row);
    y += kLineHeight;
  }
  band.add(printing::LineItem{.x1 = left, .y1 = y + 25, .x2 = left + span, .y2 = y + 25});
  band.height = y + 100;
  return band;
}

QString pictured(QStringView pictureText, const Decimal& value, const QLocale& locale) {
  return picture(pictureText, value, locale);
}

QString payerHeading(const Payer& payer) {
  // Stored text keeps no trailing blanks, so the identifier stands as it was typed.
  const QString text = payer.USER_ID.trimmed().isEmpty()
                           ? payer.SLIPNAME_01
                           : payer.USER_ID + QStringLiteral(" - ") + payer.SLIPNAME_01;
  // Cuts the joined text, so the name gives way first: an identifier of 10 characters and the
  // separator leave 41 for it.
  return text.left(54);
}

} // namespace nr4::reports
