#include "render/PagePainter.h"

#include "render/FontMap.h"

#include <QFontMetricsF>
#include <QMutex>
#include <QSvgRenderer>
#include <map>
#include <memory>

namespace nr4::render {
namespace {

using namespace printing;

// Mils to device units, for one page on one device.
struct Scale {
  qreal perMil;
  qreal operator()(qreal mils) const { return mils * perMil; }
  QRectF rect(qint32 x, qint32 y, qint32 w, qint32 h) const {
    return {(*this)(x), (*this)(y), (*this)(w), (*this)(h)};
  }
};

// A form drawing is parsed once and kept for the program's life: a run of thousands of slips
// draws the same few drawings on every page. The lock keeps one renderer from being used by
// two threads at once (a preview and a PDF written beside it).
class FormDrawings {
public:
  static FormDrawings& instance() {
    static FormDrawings drawings;
    return drawings;
  }
  void draw(QPainter& painter, const QString& resource, const QRectF& box) {
    const QMutexLocker lock(&mutex_);
    std::unique_ptr<QSvgRenderer>& renderer = renderers_[resource];
    if (!renderer) renderer = std::make_unique<QSvgRenderer>(resource);
    // A drawing that did not load draws nothing: the page's text still prints.
    if (renderer->isValid()) renderer->render(&painter, box);
  }

private:
  QMutex mutex_;
  std::map<QString, std::unique_ptr<QSvgRenderer>> renderers_;
};

// Where a text's characters go is reckoned once, at 7200 pixels an inch, where every whole
// point size is a whole pixel size (the font engine rounds pixel sizes): the preview and the
// PDF keep the same characters of a fixed field and start them at the same mil.
constexpr qreal kLayoutDpi = 7200;
constexpr qreal kMilsPerLayoutPixel = 1000 / kLayoutDpi;

void drawText(QPainter& painter, const TextItem& t, const Scale& s) {
  if (t.pointSize == 0 || t.text.isEmpty()) return;
  QFont font = printFont(t.family, t.pointSize, t.bold);
  font.setPixelSize(t.pointSize * int(kLayoutDpi) / 72);
  const QFontMetricsF layout(font);
  const auto milsOf = [&layout](const QString& text) {
    return layout.horizontalAdvance(text) * kMilsPerLayoutPixel;
  };
  const qreal ascent = layout.ascent() * kMilsPerLayoutPixel;
  qsizetype first = 0;
  qsizetype end = t.text.size();
  qreal start = 0; // mils from x to the first character drawn
  if (t.width > 0) {
    // In a fixed width the characters that do not lie wholly inside are left out, not only
    // hidden, so that the file's text holds what the paper shows; the clip holds any glyph's
    // overhang inside the field.
    const qreal advance = milsOf(t.text);
    const qreal aligned = t.align == Align::Left    ? 0
                          : t.align == Align::Right ? t.width - advance
                                                    : (t.width - advance) / 2;
    // Half a mil over is still inside: Courier New is a hair wider than 12 characters an inch.
    constexpr qreal kSlack = 0.5;
    while (first < end && aligned + milsOf(t.text.left(first)) < -kSlack)
      ++first;
    while (end > first && aligned + milsOf(t.text.left(end)) > t.width + kSlack)
      --end;
    if (end <= first) return;
    start = aligned + milsOf(t.text.left(first));
  }
  // A font's points are reckoned at the device's own resolution: scaled so that a point is
  // 1/72 inch at the page's.
  font.setPointSizeF(t.pointSize * s.perMil * 1000 / painter.device()->logicalDpiY());
  painter.setFont(font);
  const QPointF origin(s(t.x + start), s(t.y + ascent));
  if (t.width <= 0) {
    painter.drawText(origin, t.text);
    return;
  }
  painter.save();
  painter.setClipRect(QRectF(s(t.x), s(t.y), s(t.width), s(layout.height() * kMilsPerLayoutPixel)),
                      Qt::IntersectClip);
  painter.drawText(origin, t.text.mid(first, end - first));
  painter.restore();
}

QPen pen(qint32 thickness, const Scale& s) {
  QPen p(Qt::black, s(thickness));
  p.setCapStyle(Qt::SquareCap);
  p.setJoinStyle(Qt::MiterJoin);
  return p;
}

} // namespace

void paintPage(QPainter& painter, const Page& page, qreal dotsPerInch) {
  const Scale s{dotsPerInch / 1000};
  painter.save();
  painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                         QPainter::SmoothPixmapTransform);
  for (const PageItem& item : page.items) {
    if (const auto* t = std::get_if<TextItem>(&item)) {
      painter.setPen(Qt::black);
      drawText(painter, *t, s);
    } else if (const auto* l = std::get_if<LineItem>(&item)) {
      painter.setPen(pen(l->thickness, s));
      painter.drawLine(QPointF(s(l->x1), s(l->y1)), QPointF(s(l->x2), s(l->y2)));
    } else if (const auto* b = std::get_if<BoxItem>(&item)) {
      painter.setPen(pen(b->thickness, s));
      painter.setBrush(Qt::NoBrush);
      painter.drawRect(s.rect(b->x, b->y, b->width, b->height));
    } else if (const auto* sh = std::get_if<ShadeItem>(&item)) {
      painter.fillRect(s.rect(sh->x, sh->y, sh->width, sh->height),
                       QColor(sh->grey, sh->grey, sh->grey));
    } else if (const auto* f = std::get_if<FormItem>(&item)) {
      FormDrawings::instance().draw(painter, f->resource, s.rect(f->x, f->y, f->width, f->height));
    }
  }
  painter.restore();
}

QImage pageImage(const Page& page, int zoomPercent, qreal screenDpi) {
  const qreal dpi = screenDpi * zoomPercent / 100;
  const QSize size(qMax(1, qRound(page.width * dpi / 1000)),
                   qMax(1, qRound(page.height * dpi / 1000)));
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  paintPage(painter, page, dpi);
  return image;
}

} // namespace nr4::render
