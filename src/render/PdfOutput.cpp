#include "render/PdfOutput.h"

#include "core/base/Say.h"
#include "render/PagePainter.h"

#include <QDir>
#include <QPageLayout>
#include <QPdfWriter>
#include <QSaveFile>

namespace nr4::render {
namespace {

using namespace printing;

// The writer's own default is A4 with margins: every page states its size, its orientation,
// no margin and the full page, so that a mil on the page is a mil on the paper.
QPageLayout layoutOf(const Page& page) {
  const QSizeF portrait(qMin(page.width, page.height) / 1000.0,
                        qMax(page.width, page.height) / 1000.0);
  QPageLayout layout(QPageSize(portrait, QPageSize::Inch),
                     page.landscape() ? QPageLayout::Landscape : QPageLayout::Portrait,
                     QMarginsF(0, 0, 0, 0));
  layout.setMode(QPageLayout::FullPageMode);
  return layout;
}

QString shown(const QString& fileName) {
  return QDir::toNativeSeparators(fileName);
}

} // namespace

bool writePdf(const PageSpool& spool, const std::vector<int>& pages, const QString& fileName,
              QString* error) {
  const auto notWritten = [&](const QString& why) {
    *error = say("The PDF file %1 cannot be written: %2.",
                 "Le fichier PDF %1 ne peut pas être écrit : %2.")
                 .arg(shown(fileName), why);
    return false;
  };
  if (pages.empty())
    return notWritten(say("there is no page to print", "il n'y a aucune page à imprimer"));
  // The file keeps its name only once every page is in it; until then it is a temporary of
  // its own beside it, removed when the writing fails.
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly)) return notWritten(file.errorString());
  QPdfWriter writer(&file);
  writer.setCreator(QStringLiteral("NR4 - 2009"));
  // At 7200 units an inch every whole point size is a whole pixel size, which the font engine
  // draws as it is instead of rounding it.
  writer.setResolution(7200);
  QPainter painter;
  Page page;
  bool complete = true;
  for (const int index : pages) {
    if (QString why; !spool.read(index, &page, &why)) {
      if (painter.isActive()) painter.end();
      file.cancelWriting();
      return notWritten(
          say("page %1 cannot be read back: %2", "la page %1 ne peut pas être relue : %2")
              .arg(index + 1)
              .arg(why));
    }
    // A page's layout is set before the page begins.
    writer.setPageLayout(layoutOf(page));
    const bool begun = painter.isActive() ? writer.newPage() : painter.begin(&writer);
    if (!begun) {
      complete = false;
      break;
    }
    paintPage(painter, page, writer.resolution());
  }
  const bool ended = painter.isActive() && painter.end();
  if (!complete || !ended || !file.commit()) {
    file.cancelWriting();
    return notWritten(file.errorString());
  }
  return true;
}

} // namespace nr4::render
