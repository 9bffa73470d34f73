/*
 * Stores each page as one binary file and reads it back by index. append writes a header, the
 * page's text, its size and then the items through put; read takes the header and text through
 * openPage and rebuilds the items with take, while text and search stop after the text. sizes_
 * serves as the index: its length is the page count and gives the next file its name, so an entry
 * is added only once the file is written. open has to come before append, and discard puts the
 * spool back in its unopened state.
 */
#include "core/printing/PageSpool.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <numeric>

namespace nr4::printing {
namespace {

// "NR4P": a page file of this program, then the layout version of what follows. The text comes
// first, so a search reads no drawing items.
constexpr quint32 kMagic = 0x4E523450;
// openPage refuses a file with another version, so a change in the order or type of the fields
// written goes with a new number here.
constexpr quint16 kVersion = 1;
// Set on the writer and the reader alike, because QDataStream encodes some types differently from
// one stream version to another.
constexpr auto kStreamVersion = QDataStream::Qt_6_4;

// These numbers go into the file as the byte before each item. They start at 1, so the 0 that a
// failed read leaves matches no kind.
enum class Kind : quint8 { Text = 1, Line, Box, Shade, Form };

// take reads the fields in exactly this order. Nothing in the file names them, so a swap on one
// side alone would give wrong values without an error.
void put(QDataStream& out, const PageItem& item) {
  std::visit(
      [&out](const auto& i) {
        using T = std::decay_t<decltype(i)>;
        if constexpr (std::is_same_v<T, TextItem>)
          out << quint8(Kind::Text) << i.x << i.y << i.width << i.text << i.family << i.pointSize
              << i.bold << quint8(i.align);
        else if constexpr (std::is_same_v<T, LineItem>)
          out << quint8(Kind::Line) << i.x1 << i.y1 << i.x2 << i.y2 << i.thickness;
        else if constexpr (std::is_same_v<T, BoxItem>)
          out << quint8(Kind::Box) << i.x << i.y << i.width << i.height << i.thickness;
        else if constexpr (std::is_same_v<T, ShadeItem>)
          out << quint8(Kind::Shade) << i.x << i.y << i.width << i.height << i.grey;
        else
          out << quint8(Kind::Form) << i.resource << i.x << i.y << i.width << i.height;
      },
      item);
}

// True means that the kind was known, not that every field was there: a file cut short inside an
// item shows only in the stream's status, which read tests afterwards.
bool take(QDataStream& in, PageItem* item) {
  quint8 kind = 0;
  in >> kind;
  switch (Kind(kind)) {
  case Kind::Text: {
    TextItem t;
    quint8 align = 0;
    in >> t.x >> t.y >> t.width >> t.text >> t.family >> t.pointSize >> t.bold >> align;
    // Checked before the cast, so a byte beyond Align::Right ends the read instead of reaching the
    // item.
    if (align > quint8(Align::Right)) return false;
    t.align = Align(align);
    *item = std::move(t);
    return true;
  }
  case Kind::Line: {
    LineItem l;
    in >> l.x1 >> l.y1 >> l.x2 >> l.y2 >> l.thickness;
    *item = l;
    return true;
  }
  case Kind::Box: {
    BoxItem b;
    in >> b.x >> b.y >> b.width >> b.height >> b.thickness;
    *item = b;
    return true;
  }
  case Kind::Shade: {
    ShadeItem s;
    in >> s.x >> s.y >> s.width >> s.height >> s.grey;
    *item = s;
    return true;
  }
  case Kind::Form: {
    FormItem f;
    in >> f.resource >> f.x >> f.y >> f.width >> f.height;
    *item = std::move(f);
    return true;
  }
  }
  return false;
}

// Opens a page file and reads its header and text; false when it is not a page file of ours.
bool openPage(QFile& file, QDataStream& in, QString* text) {
  if (!file.open(QIODevice::ReadOnly)) return false;
  // The stream keeps only a pointer to the file, so callers declare the file first and it outlives
  // the stream.
  in.setDevice(&file);
  in.setVersion(kStreamVersion);
  quint32 magic = 0;
  quint16 version = 0;
  in >> magic >> version;
  if (magic != kMagic || version != kVersion) return false;
  in >> *text;
  return in.status() == QDataStream::Ok;
}

} // namespace

PageSpool::PageSpool() = default;
PageSpool::~PageSpool() = default; // the temporary directory removes itself

bool PageSpool::open(QString* error) {
  auto dir =
      std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/nr4-pages-XXXXXX"));
  if (!dir->isValid()) {
    *error = dir->errorString();
    return false;
  }
  // Replaced only once the new directory is valid, so a failed open leaves the earlier pages in
  // place. On success a former directory is removed with its files.
  dir_ = std::move(dir);
  sizes_.clear();
  return true;
}

QString PageSpool::directory() const {
  return dir_ ? dir_->path() : QString();
}

// Needs dir_ to be set, which the callers check first. Index 0 gives page-000001.nr4p.
QString PageSpool::fileName(int index) const {
  return dir_->filePath(QStringLiteral("page-%1.nr4p").arg(index + 1, 6, 10, QLatin1Char('0')));
}

bool PageSpool::append(const Page& page, QString* error) {
  if (!dir_) {
    *error = QStringLiteral("the pages have no directory");
    return false;
  }
  QFile file(fileName(count()));
  // A name of our own directory that already exists was never ours to overwrite.
  if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
    *error = file.errorString();
    return false;
  }
  QDataStream out(&file);
  out.setVersion(kStreamVersion);
  out << kMagic << kVersion << page.text() << page.width << page.height
      << quint32(page.items.size());
  for (const PageItem& item : page.items)
    put(out, item);
  // QFile buffers its writes, so a full disk may show only at the flush.
  if (out.status() != QDataStream::Ok || !file.flush()) {
    *error = file.errorString();
    // The partial file has to go: count() has not moved, so the next append uses the same name and
    // NewOnly would refuse it.
    file.close();
    file.remove();
    return false;
  }
  sizes_.push_back(file.size());
  return true;
}

qint64 PageSpool::totalSize() const {
  return std::accumulate(sizes_.begin(), sizes_.end(), qint64(0));
}

bool PageSpool::read(int index, Page* page, QString* error) const {
  if (!dir_ || index < 0 || index >= count()) {
    *error = QStringLiteral("there is no page %1").arg(index + 1);
    return false;
  }
  QFile file(fileName(index));
  QDataStream in;
  QString text;
  quint32 items = 0;
  // Built aside and moved to the caller at the very end, so a read that returns false leaves *page
  // untouched.
  Page p;
  if (openPage(file, in, &text)) {
    in >> p.width >> p.height >> items;
    for (quint32 i = 0; i < items && in.status() == QDataStream::Ok; ++i) {
      PageItem item;
      // An unknown kind ends the loop with fewer items than the file announced, which the count
      // test below reports as damage.
      if (!take(in, &item)) break;
      p.items.push_back(std::move(item));
    }
  }
  if (in.status() != QDataStream::Ok || p.items.size() != items || !in.atEnd()) {
    *error = file.error() != QFileDevice::NoError
                 ? file.errorString()
                 : QStringLiteral("page %1 is damaged").arg(index + 1);
    return false;
  }
  *page = std::move(p);
  return true;
}

QString PageSpool::text(int index) const {
  if (!dir_ || index < 0 || index >= count()) return {};
  QFile file(fileName(index));
  QDataStream in;
  QString text;
  return openPage(file, in, &text) ? text : QString();
}

std::vector<FoundPage> PageSpool::search(const QString& needle) const {
  std::vector<FoundPage> found;
  if (needle.trimmed().isEmpty()) return found;
  for (int i = 0; i < count(); ++i) {
    const QString t = text(i);
    // The first match on a page is enough, and the result is cut from the page itself: a search
    // for "total" may give back "TOTAL".
    const qsizetype at = t.indexOf(needle, 0, Qt::CaseInsensitive);
    if (at >= 0) found.push_back({i, t.mid(at, needle.size())});
  }
  return found;
}

void PageSpool::discard() {
  dir_.reset();
  sizes_.clear();
}

} // namespace nr4::printing
