#pragma once
// Which pages of a run go to the printer: the print marks the preview keeps, one a page, and
// the page selection text a user types to set them ("2-4,7", "-3", "EVEN", "tous"), and the
// list of pages a print is given once the user has chosen how many copies.
#include <QString>
#include <vector>

namespace nr4::printing {

inline constexpr int kSelectionTextLength = 60; // the longest selection text an entry takes
inline constexpr int kMaxCopies = 255;

// Sets `marks` (one a page, page 1 first) from the selection text: ALL, NONE, EVEN, ODD (or
// TOUS, AUCUN, PAIR, IMPAIR) as the whole text, in any case, or a list of page numbers and
// ranges separated by commas, which marks the pages named and unmarks the others. A range may
// leave out its start (page 1) or its end (the last page) and may be given backwards; it stops
// at the last page. Items that are no page number, or longer than 10 characters, name no page.
// A blank text changes nothing and gives false.
bool applyPageSelection(const QString& text, std::vector<bool>& marks);

// The marked pages (0-based) in page order, once for each copy: all of copy 1, then all of
// copy 2. Copies are kept between 1 and kMaxCopies.
std::vector<int> pagesInCopyOrder(const std::vector<bool>& marks, int copies);

} // namespace nr4::printing
