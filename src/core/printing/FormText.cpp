/*
 * Adds drawings and text to a page at positions counted from a band's top-left corner. Text goes
 * through data or caption, which both leave out blank text; captions and lines build on caption
 * and return the next free y, so that blocks can be stacked by passing it on. The band holds a
 * reference to its page, which must outlive it.
 */
#include "core/printing/FormText.h"

namespace nr4::printing {

void FormBand::drawing(const QString& resource, qint32 width, qint32 height) {
  page_.add(
      FormItem{.resource = resource, .x = left_, .y = top_, .width = width, .height = height});
}

void FormBand::data(qint32 x, qint32 y, const QString& text, qint32 width, Align align,
                    quint8 points, bool bold) {
  if (text.trimmed().isEmpty()) return;
  page_.add(TextItem{.x = left_ + x,
                     .y = top_ + y,
                     .width = width,
                     .text = text,
                     .family = QStringLiteral("Courier New"),
                     .pointSize = points,
                     .bold = bold,
                     .align = align});
}

void FormBand::caption(qint32 x, qint32 y, const QString& text, quint8 points, bool bold,
                       qint32 width, Align align) {
  if (text.trimmed().isEmpty()) return;
  page_.add(TextItem{.x = left_ + x,
                     .y = top_ + y,
                     .width = width,
                     .text = text,
                     .family = QStringLiteral("Arial"),
                     .pointSize = points,
                     .bold = bold,
                     .align = align});
}

qint32 FormBand::captions(qint32 x, qint32 y, const Bilingual& text, quint8 points, bool bold,
                          qint32 width, Align align) {
  caption(x, y, QString::fromUtf8(text.english), points, bold, width, align);
  // At 6 points a step is 96 mils: from y = 100 the French line is at 196 and the result is 292.
  caption(x, y + lineStep(points), QString::fromUtf8(text.french), points, bold, width, align);
  return y + 2 * lineStep(points);
}

qint32 FormBand::lines(qint32 x, qint32 y, const QStringList& text, quint8 points, bool bold) {
  for (const QString& line : text) {
    caption(x, y, line, points, bold);
    // A blank line adds no text but still takes its step, so the lines below it keep their places.
    y += lineStep(points);
  }
  return y;
}

} // namespace nr4::printing
