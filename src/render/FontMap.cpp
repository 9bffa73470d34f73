/*
 * Chooses the font that prints a layout's family and tells when it is not installed, both through
 * the one table below, so the check and the printing cannot disagree.
 */
#include "render/FontMap.h"

#include "core/base/Say.h"

#include <QFontDatabase>

namespace nr4 {
namespace {

struct Mapping {
  QLatin1String layout;
  QLatin1String printed;
};

constexpr Mapping kMap[] = {
    {QLatin1String("Courier New"), QLatin1String("Liberation Mono")},
    {QLatin1String("Arial"), QLatin1String("Liberation Sans")},
};

// Null for a family without an entry, which then prints under its own name.
const Mapping* mappingOf(const QString& layoutFamily) {
  for (const Mapping& m : kMap)
    if (layoutFamily.compare(m.layout, Qt::CaseInsensitive) == 0) return &m;
  return nullptr;
}

} // namespace

QString printedFamily(const QString& layoutFamily) {
  const Mapping* m = mappingOf(layoutFamily);
  return m ? QString(m->printed) : layoutFamily;
}

QFont printFont(const QString& layoutFamily, qreal pointSize, bool bold) {
  QFont font(printedFamily(layoutFamily));
  font.setPointSizeF(pointSize);
  font.setBold(bold);
  return font;
}

QString fontMissing(const QString& layoutFamily) {
  // The printing family is looked up, not the layout's: with Arial installed but Liberation Sans
  // absent, the font still counts as missing.
  const QString family = printedFamily(layoutFamily);
  if (QFontDatabase::hasFamily(family)) return {};
  // The package is named only for mapped families; it would not supply another one.
  if (mappingOf(layoutFamily))
    return say("The font %1, which prints %2, is not installed. It comes with the Liberation "
               "fonts (the package fonts-liberation2).",
               "La police %1, qui imprime %2, n'est pas installée. Elle vient avec les polices "
               "Liberation (le paquet fonts-liberation2).")
        .arg(family, layoutFamily);
  return say("The font %1 is not installed.", "La police %1 n'est pas installée.").arg(family);
}

} // namespace nr4
