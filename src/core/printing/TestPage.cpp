/*
 * Builds one page for judging a printer: rulers and a frame to show whether the page is shifted,
 * samples of the layout fonts, fields that align and clip text, shading and a form drawing.
 * testPage sets the rulers and the frame at fixed places and stacks the rest from the top.
 * addFonts and addFields take the current height by pointer and leave it below what they added, so
 * their order is the order on paper.
 */
#include "core/printing/TestPage.h"

#include "core/base/Say.h"

namespace nr4::printing {
namespace {

constexpr qint32 kRulerEdge = 250; // the rulers' base lines, inside most printers' margins
constexpr qint32 kSampleLeft = 1250;

TextItem sans(qint32 x, qint32 y, const QString& text, quint8 size = 9, bool bold = false) {
  return TextItem{.x = x,
                  .y = y,
                  .text = text,
                  .family = QStringLiteral("Arial"),
                  .pointSize = size,
                  .bold = bold};
}

// A mark every 100 mils, longer every 500, numbered every 1000 (in mils from the edge).
void addRulers(Page& page) {
  page.add(LineItem{.x1 = 0, .y1 = kRulerEdge, .x2 = page.width, .y2 = kRulerEdge});
  page.add(LineItem{.x1 = kRulerEdge, .y1 = 0, .x2 = kRulerEdge, .y2 = page.height});
  // The 1000s are tested first because they are multiples of 500 too: 1000 gives 150, 1500 gives
  // 100 and 1600 gives 50.
  const auto length = [](qint32 at) { return at % 1000 == 0 ? 150 : at % 500 == 0 ? 100 : 50; };
  for (qint32 x = 100; x < page.width; x += 100) {
    page.add(
        LineItem{.x1 = x, .y1 = kRulerEdge, .x2 = x, .y2 = kRulerEdge + length(x), .thickness = 5});
    if (x % 1000 == 0) page.add(sans(x + 25, kRulerEdge + 60, QString::number(x), 7));
  }
  for (qint32 y = 100; y < page.height; y += 100) {
    page.add(
        LineItem{.x1 = kRulerEdge, .y1 = y, .x2 = kRulerEdge + length(y), .y2 = y, .thickness = 5});
    if (y % 1000 == 0) page.add(sans(kRulerEdge + 60, y + 25, QString::number(y), 7));
  }
}

// Each family takes 1550 mils: 200 for its heading, 1200 for six samples and 150 of space.
// printedFamily is called once a family and must hold a function, as calling an empty
// std::function throws.
void addFonts(Page& page, const std::function<QString(const QString&)>& printedFamily, qint32* y) {
  const QString sample = QStringLiteral("ABCDEFGHIJ abcdefghij 0123456789 ÀÉÇÔ àéçô");
  for (const QString& family : layoutFamilies()) {
    page.add(sans(kSampleLeft, *y,
                  say("%1, printed in %2", "%1, imprimée en %2").arg(family, printedFamily(family)),
                  9, true));
    *y += 200;
    for (const quint8 size : {8, 10, 12})
      for (const bool bold : {false, true}) {
        page.add(TextItem{.x = kSampleLeft,
                          .y = *y,
                          .text = QStringLiteral("%1 %2 ").arg(size).arg(
                                      bold ? say("bold", "gras") : say("plain", "normal")) +
                                  sample,
                          .family = family,
                          .pointSize = size,
                          .bold = bold});
        *y += size * 20; // a line and a little
      }
    *y += 150;
  }
}

// Fields of a fixed width, each with its box: the text aligned in it, and a row of X's longer
// than its field, which prints only as far as the field goes.
void addFields(Page& page, qint32* y) {
  const qint32 w = 1800;
  const struct {
    Align align;
    const char* english;
    const char* french;
  } fields[] = {{Align::Left, "left", "à gauche"},
                {Align::Center, "centred", "centré"},
                {Align::Right, "right", "à droite"}};
  qint32 x = kSampleLeft;
  for (const auto& f : fields) {
    page.add(BoxItem{.x = x, .y = *y, .width = w, .height = 200, .thickness = 5});
    page.add(TextItem{.x = x,
                      .y = *y + 30,
                      .width = w,
                      .text = say(f.english, f.french) + QStringLiteral(" 1,234.56"),
                      .align = f.align});
    // The three fields start at 1250, 3250 and 5250, with 200 mils between them.
    x += w + 200;
  }
  *y += 350;
  page.add(BoxItem{.x = kSampleLeft, .y = *y, .width = w, .height = 200, .thickness = 5});
  // The text keeps TextItem's default font, and the 21 in the caption beside it depends on that
  // font's character width: at twelve to the inch, 21 take 1750 mils and 22 would need 1833.
  page.add(TextItem{.x = kSampleLeft, .y = *y + 30, .width = w, .text = QString(40, u'X')});
  page.add(sans(kSampleLeft + w + 200, *y + 30,
                say("40 X's clipped to a field of 1800 mils (21 fit)",
                    "40 X coupés à un champ de 1800 mils (21 y tiennent)")));
  *y += 350;
}

} // namespace

// Each family listed here gets its own block of samples on the test page, so a longer list pushes
// the fields, the shading and the drawing down by 1550 mils a family.
QStringList layoutFamilies() {
  return {QStringLiteral("Courier New"), QStringLiteral("Arial")};
}

Page testPage(const std::function<QString(const QString&)>& printedFamily) {
  Page page;
  addRulers(page);
  page.add(BoxItem{.x = 1000, .y = 1000, .width = page.width - 2000, .height = page.height - 2000});
  page.add(
      sans(kSampleLeft, 600, say("NR4 - 2009: test page", "NR4 - 2009 : page d'essai"), 14, true));
  // The height of the next item from here on; with two families the drawing at the end starts at
  // 5700.
  qint32 y = 1150;
  page.add(sans(
      kSampleLeft, y,
      say("The rulers are in mils (thousandths of an inch) from the page's edges, and the frame",
          "Les règles sont en mils (millièmes de pouce) depuis les bords de la page, et le "
          "cadre")));
  y += 150;
  page.add(sans(kSampleLeft, y,
                say("lies 1000 mils inside each edge: where the paper shows them elsewhere, the "
                    "printer moves the page.",
                    "est à 1000 mils de chaque bord : si le papier les montre ailleurs, "
                    "l'imprimante déplace la page.")));
  y += 300;
  addFonts(page, printedFamily, &y);
  addFields(page, &y);
  page.add(ShadeItem{.x = kSampleLeft, .y = y, .width = 6000, .height = 150});
  page.add(sans(kSampleLeft + 50, y, say("Shading", "Ombrage")));
  y += 300;
  // The drawing keeps its proportions of 8500 to 3531. The multiplication must come first, as
  // these are whole numbers: 6000 * 3531 / 8500 gives 2492, while 3531 / 8500 alone would be 0.
  page.add(FormItem{.resource = QString::fromLatin1(kTestFormResource),
                    .x = kSampleLeft,
                    .y = y,
                    .width = 6000,
                    .height = 6000 * 3531 / 8500});
  return page;
}

} // namespace nr4::printing
