#pragma once
// The font map of the printed pages. The layouts name "Courier New" and "Arial", as the forms
// do; the pages print them in their metric equivalents from the Liberation fonts, so a page
// prints the same on every machine and the monospaced pictures keep their widths.
#include <QFont>
#include <QString>

namespace nr4 {

// The family that prints a layout's family: "Courier New" gives "Liberation Mono", "Arial"
// gives "Liberation Sans" (letter case aside); any other family prints as itself.
QString printedFamily(const QString& layoutFamily);

// The font that prints `layoutFamily` at `pointSize`. With its family missing the system would
// print another in its place: a run checks fontMissing() before it prints.
QFont printFont(const QString& layoutFamily, qreal pointSize, bool bold = false);

// Empty when the family that prints `layoutFamily` is installed; else what is missing and how
// to get it, to be said before anything prints. Needs a QGuiApplication.
QString fontMissing(const QString& layoutFamily);

} // namespace nr4
