#pragma once
// The one painter of the program's pages: the preview's image, the PDF file and (through that
// file) the printer all come from paintPage, so what the preview shows is what is printed.
#include "core/printing/Page.h"

#include <QImage>
#include <QPainter>

namespace nr4::render {

// Draws `page` with its top-left corner at the painter's origin at `dotsPerInch` device units
// per inch; mils become device units here and nowhere else.
void paintPage(QPainter& painter, const printing::Page& page, qreal dotsPerInch);

// The page as an image at `zoomPercent` of its actual size on a screen of `screenDpi`.
QImage pageImage(const printing::Page& page, int zoomPercent, qreal screenDpi = 96);

} // namespace nr4::render
