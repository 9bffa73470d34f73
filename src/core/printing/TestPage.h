#pragma once
// The engine's own test page: rulers in mils along the top and the left edge, a frame an inch
// inside the edges, every font of the font map in its sizes and weights, aligned and clipped
// fields, shading and the test drawing of boxes. Printed, it shows how far a printer moves a
// page; read back from a PDF, it shows that every text lands where the page put it.
#include "core/printing/Page.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace nr4::printing {

// The font families the layouts name, each of which the font map prints in a font of its own.
QStringList layoutFamilies();

// The drawing of boxes that the test page shows, one slip-sized band (8500 × 3531).
inline constexpr const char* kTestFormResource = ":/forms/test-boxes.svg";

// The test page in the interface language; `printedFamily` names the family each layout family
// prints in (the font map's).
Page testPage(const std::function<QString(const QString&)>& printedFamily);

} // namespace nr4::printing
