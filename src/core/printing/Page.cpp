/*
 * Joins a page's text items, passing over other kinds, each ended by a newline.
 */
#include "core/printing/Page.h"

namespace nr4::printing {

QString Page::text() const {
  QString all;
  for (const PageItem& item : items)
    if (const auto* t = std::get_if<TextItem>(&item)) {
      all += t->text;
      all += u'\n';
    }
  return all;
}

} // namespace nr4::printing
