#pragma once
// What a form layout (slips, summary, transmittal) puts on its pages besides its drawing: data in
// the forms' monospaced face, captions, titles and notes in their sans-serif one, each placed
// from the top-left corner of the band it belongs to, so that one slip's positions serve every
// band of a page.
#include "core/printing/Page.h"

#include <QStringList>

namespace nr4::printing {

inline constexpr quint8 kDataPoints = 10; // the 150-mil line step and the field widths fit it
inline constexpr quint8 kCaptionPoints = 6;

// A caption in both languages: the English line, the French one below it.
struct Bilingual {
  const char* english;
  const char* french;
};

// The height of a line of text of `points` in a form, in mils.
constexpr qint32 lineStep(quint8 points) {
  return qint32(points) * 16;
}

class FormBand {
public:
  FormBand(Page& page, qint32 left, qint32 top) : page_(page), left_(left), top_(top) {}

  qint32 left() const { return left_; }
  qint32 top() const { return top_; }

  // The band's drawing, `width` by `height` from its corner.
  void drawing(const QString& resource, qint32 width, qint32 height);
  // A data field in 10-point "Courier New" (or `points`, bold where the form wants it); a blank
  // text adds nothing, so a hidden or empty field is absent from the page and from its text.
  void data(qint32 x, qint32 y, const QString& text, qint32 width = 0, Align align = Align::Left,
            quint8 points = kDataPoints, bool bold = false);
  // A caption, title or note line in "Arial"; blank adds nothing, as for data.
  void caption(qint32 x, qint32 y, const QString& text, quint8 points = kCaptionPoints,
               bool bold = false, qint32 width = 0, Align align = Align::Left);
  // The English caption with the French one below it; returns the y below both.
  qint32 captions(qint32 x, qint32 y, const Bilingual& text, quint8 points = kCaptionPoints,
                  bool bold = false, qint32 width = 0, Align align = Align::Left);
  // Lines of text one below the other; returns the y below the last.
  qint32 lines(qint32 x, qint32 y, const QStringList& text, quint8 points = kCaptionPoints,
               bool bold = false);

private:
  Page& page_;
  qint32 left_;
  qint32 top_;
};

} // namespace nr4::printing
