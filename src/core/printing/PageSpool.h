#pragma once
// The pages of one run, kept as files: each page is written to a file of its own in a temporary
// directory of the run as soon as it is made, and read back one at a time by the preview, the
// PDF writer and the printer, so memory stays flat however many pages a run makes. The
// directory goes when the spool does, also after a Cancel or a failure.
#include "core/printing/Page.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <vector>

namespace nr4::printing {

// A page that holds the text searched for, and the text as it stands on that page.
struct FoundPage {
  int page = 0; // 0-based
  QString text;
  bool operator==(const FoundPage&) const = default;
};

class PageSpool {
public:
  PageSpool();
  ~PageSpool();
  PageSpool(const PageSpool&) = delete;
  PageSpool& operator=(const PageSpool&) = delete;

  // Lays down the run's directory; false with the reason when it cannot.
  bool open(QString* error);
  bool isOpen() const { return dir_ != nullptr; }
  QString directory() const;

  // Writes the page to its file at once; the spool keeps only the file's size.
  bool append(const Page& page, QString* error);
  int count() const { return int(sizes_.size()); }
  qint64 fileSize(int index) const { return sizes_.at(std::size_t(index)); }
  qint64 totalSize() const;

  // Reads page `index` (0-based) back; false with the reason when its file cannot be read.
  bool read(int index, Page* page, QString* error) const;
  // The page's text alone, without reading its drawing items.
  QString text(int index) const;
  // The pages whose whole text holds `needle`, without regard to case: one result a page,
  // however often the page holds it. A blank needle finds nothing.
  std::vector<FoundPage> search(const QString& needle) const;

  // Removes the directory and every page now.
  void discard();

private:
  QString fileName(int index) const;

  std::unique_ptr<QTemporaryDir> dir_;
  std::vector<qint64> sizes_;
};

} // namespace nr4::printing
