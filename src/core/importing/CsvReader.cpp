#include "core/importing/CsvReader.h"

#include "core/base/Cp1252.h"
#include "core/base/Say.h"
#include "core/base/Text.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdint>
#include <cstring>

namespace nr4 {
namespace {
// What a byte means to the record scan. Plain and Separator come first so that the scan of a
// quoted field, where a separator is plain text, tests one bound.
enum Kind : unsigned char {
  Plain,
  Separator,
  Quote,
  Cr,
  Lf,
  NotText, // a control character, or a byte Windows-1252 leaves undefined
  C1Lead,  // 0xC2 in UTF-8: its next byte tells whether the character is a control character
};

// What fill() keeps ahead of the reading: a whole record, and the few bytes after it that tell
// how it ends (a CRLF, a doubled quote, the rest of a UTF-8 sequence).
constexpr qsizetype kLookahead = kMaxRecordBytes + 8;

// The length of the valid UTF-8 sequence that begins at `d` (of `size` bytes); 0 when none does.
qsizetype utf8Sequence(const unsigned char* d, qsizetype size) {
  const qsizetype length = d[0] >= 0xF0 ? 4 : d[0] >= 0xE0 ? 3 : d[0] >= 0xC0 ? 2 : 0;
  if (length == 0 || length > size) return 0;
  return QByteArrayView(d, length).isValidUtf8() ? length : 0;
}

// A record's cell buffers are reused while they stay small, so that a long cell seen once is
// not kept for the rest of the file.
constexpr qsizetype kReusedCapacity = 256;

QString tooLarge() {
  return say("The file is larger than 1 GB.", "Le fichier dépasse 1 Go.");
}
QString unreadable() {
  return say("The file cannot be read.", "Le fichier ne peut pas être lu.");
}

QString countText(int fields, qsizetype headerFields) {
  const QString text = fields == 1 ? say("The line has 1 field; the header has %2.",
                                         "La ligne a 1 champ ; l’en-tête en a %2.")
                                   : say("The line has %1 fields; the header has %2.",
                                         "La ligne a %1 champs ; l’en-tête en a %2.");
  return fields == 1 ? text.arg(headerFields) : text.arg(fields).arg(headerFields);
}
} // namespace

CsvReader::CsvReader(qsizetype chunkBytes) : chunkBytes_(std::max<qsizetype>(chunkBytes, 1)) {}

bool CsvReader::open(const QString& path) {
  const QFileInfo info(path);
  if (!info.exists()) return fail(say("The file does not exist.", "Le fichier n’existe pas."));
  // A pipe or a device may never end, and opening a pipe waits for a writer.
  if (!info.isFile())
    return fail(say("This is not a file but a folder, a device or a pipe: choose a CSV file.",
                    "Ce n’est pas un fichier mais un dossier, un périphérique ou un tube : "
                    "choisissez un fichier CSV."));
  auto file = std::make_unique<QFile>(path);
  if (!file->open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return fail(unreadable());
  return start(std::move(file));
}

bool CsvReader::setData(QByteArray bytes) {
  auto buffer = std::make_unique<QBuffer>();
  buffer->setData(bytes);
  buffer->open(QIODevice::ReadOnly);
  return start(std::move(buffer));
}

bool CsvReader::fail(QString problem) {
  finish();
  size_ = 0;
  base_ = 0;
  header_.clear();
  problem_ = std::move(problem);
  return false;
}

void CsvReader::finish() {
  device_.reset();
  base_ = size_;
  pos_ = end_ = 0;
  atEnd_ = true;
  stop_ = Fault::None;
}

bool CsvReader::start(std::unique_ptr<QIODevice> device) {
  finish();
  header_.clear();
  problem_.clear();
  size_ = device->size();
  if (size_ > kMaxFileBytes) return fail(tooLarge());
  device_ = std::move(device);
  base_ = 0;
  atEnd_ = size_ == 0;
  line_ = 1;
  encoding_ = Encoding::Undecided;
  checked_ = 0;
  // Room for a record's worth consumed past the lookahead, however small the chunks, so that the
  // bytes ahead move to the front no more than once a record's worth.
  buffer_ = QByteArray(std::min<qint64>(kLookahead + std::max(chunkBytes_, kLookahead), size_),
                       Qt::Uninitialized);

  kind_.fill(Plain);
  for (int b = 0; b < 0x20; ++b)
    kind_[b] = NotText;
  kind_[0x7F] = NotText;
  kind_['\t'] = Plain;
  kind_['\r'] = Cr;
  kind_['\n'] = Lf;
  kind_['"'] = Quote;
  kind_[0xC2] = C1Lead; // until the file is told to be Windows-1252

  fill();
  if (stop_ == Fault::Unreadable) return fail(unreadable());
  const QByteArrayView head(buffer_.constData(), end_);
  if (head.isEmpty()) return fail(say("The file is empty.", "Le fichier est vide."));
  if (head.startsWith("\xFF\xFE") || head.startsWith("\xFE\xFF") ||
      head.startsWith(QByteArrayView("\0\0\xFE\xFF", 4)))
    return fail(say("The file is in UTF-16 or UTF-32: save it as CSV UTF-8 or as CSV.",
                    "Le fichier est en UTF-16 ou en UTF-32 : enregistrez-le en CSV UTF-8 ou "
                    "en CSV."));
  const bool bom = head.startsWith("\xEF\xBB\xBF");
  // A file that names its encoding and breaks it would be misread in the other one.
  if (bom && stop_ == Fault::NotUtf8 && stopAt_ < kMaxRecordBytes)
    return fail(say("The file is marked as UTF-8 but is not valid UTF-8: save it again as "
                    "CSV UTF-8.",
                    "Le fichier est marqué UTF-8 mais n’est pas en UTF-8 valide : "
                    "enregistrez-le de nouveau en CSV UTF-8."));
  pos_ = bom ? 3 : 0;
  return readHeader();
}

void CsvReader::fill() {
  while (!atEnd_ && end_ - pos_ < kLookahead) {
    if (buffer_.size() - end_ < chunkBytes_ && pos_ > 0) {
      // What was consumed makes room: the bytes ahead move to the front.
      std::memmove(buffer_.data(), buffer_.constData() + pos_, end_ - pos_);
      base_ += pos_;
      end_ -= pos_;
      checked_ = std::max<qsizetype>(checked_ - pos_, 0);
      pos_ = 0;
    }
    const qint64 want =
        std::min<qint64>({chunkBytes_, buffer_.size() - end_, size_ - base_ - end_});
    const qint64 got = device_->read(buffer_.data() + end_, want);
    if (got < 0) {
      atEnd_ = true;
      stop_ = Fault::Unreadable;
      stopAt_ = base_ + end_;
      stopLine_ = lineAt(end_);
      return;
    }
    end_ += got;
    if (got == 0) size_ = base_ + end_; // the file became shorter since it was opened
    atEnd_ = base_ + end_ == size_;
  }
  checkEncoding();
}

void CsvReader::checkEncoding() {
  if (encoding_ == Encoding::Cp1252 || stop_ != Fault::None) return;
  const auto* d = reinterpret_cast<const unsigned char*>(buffer_.constData());
  qsizetype p = checked_;
  while (p < end_) {
    // Nearly every byte is ASCII: eight of them are passed over at a time.
    if (end_ - p >= 8) {
      std::uint64_t eight = 0;
      std::memcpy(&eight, d + p, 8);
      if ((eight & 0x8080808080808080u) == 0) {
        p += 8;
        continue;
      }
    }
    if (d[p] < 0x80) {
      ++p;
      continue;
    }
    if (!atEnd_ && end_ - p < 4) break; // the rest of its sequence is still to be read
    const qsizetype length = utf8Sequence(d + p, end_ - p);
    if (length > 0) {
      encoding_ = Encoding::Utf8;
      p += length;
      continue;
    }
    if (encoding_ == Encoding::Undecided) {
      encoding_ = Encoding::Cp1252;
      kind_[0xC2] = Plain;
      for (const int b : {0x81, 0x8D, 0x8F, 0x90, 0x9D})
        kind_[b] = NotText;
    } else {
      stop_ = Fault::NotUtf8;
      stopAt_ = base_ + p;
      stopLine_ = lineAt(p);
    }
    return;
  }
  checked_ = p;
}

int CsvReader::lineAt(qsizetype at) const {
  const char* d = buffer_.constData();
  int line = line_;
  for (qsizetype p = pos_; p < at; ++p)
    if (d[p] == '\n' || (d[p] == '\r' && (p + 1 == end_ || d[p + 1] != '\n'))) ++line;
  return line;
}

bool CsvReader::atStop() const {
  return stop_ != Fault::None && (position() > stopAt_ || (atEnd_ && pos_ >= end_));
}

bool CsvReader::readHeader() {
  const bool overlong = skipBlankLines();
  if (stop_ == Fault::Unreadable && atStop()) return fail(unreadable());
  if (pos_ >= end_)
    return fail(say("The file has no header line of column names.",
                    "Le fichier n’a pas de ligne d’en-tête avec les noms des colonnes."));
  const auto faultOfHeader = [this](int field, Fault fault) {
    return fail(say("Header line, column %1: %2", "Ligne d’en-tête, colonne %1 : %2")
                    .arg(field)
                    .arg(faultText(fault)));
  };
  if (overlong) return faultOfHeader(1, Fault::TooLong);
  // The separator is whichever of the two the header line holds outside quotes.
  bool comma = false, semicolon = false, quoted = false;
  const char* d = buffer_.constData();
  const qsizetype end = std::min<qsizetype>(end_, pos_ + kMaxRecordBytes);
  for (qsizetype p = pos_; p < end; ++p) {
    const char c = d[p];
    if (c == '"')
      quoted = !quoted;
    else if (!quoted && (c == '\r' || c == '\n'))
      break;
    else if (!quoted) {
      comma = comma || c == ',';
      semicolon = semicolon || c == ';';
    }
  }
  if (comma && semicolon)
    return fail(say("The header line uses both commas and semicolons: only one of them may "
                    "separate the columns.",
                    "La ligne d’en-tête contient des virgules et des points-virgules : un seul "
                    "des deux peut séparer les colonnes."));
  separator_ = semicolon ? u';' : u',';
  kind_[semicolon ? ';' : ','] = Separator;

  int count = 0;
  const Stop stop = readRecord(header_, count);
  if (atStop())
    return stop_ == Fault::Unreadable
               ? fail(unreadable())
               : fail(say("Header line: %1", "Ligne d’en-tête : %1").arg(faultText(stop_)));
  if (stop.fault == Fault::NotText)
    return fail(say("The file is not text: save the spreadsheet as CSV.",
                    "Le fichier n’est pas du texte : enregistrez la feuille de calcul en CSV."));
  if (stop.fault != Fault::None) return faultOfHeader(stop.field, stop.fault);
  for (qsizetype i = 0; i < header_.size(); ++i) {
    header_[i] = header_[i].trimmed();
    if (header_[i].isEmpty())
      return fail(say("Column %1 of the header line has no name.",
                      "La colonne %1 de la ligne d’en-tête n’a pas de nom.")
                      .arg(i + 1));
  }
  return true;
}

bool CsvReader::next(CsvRecord& record) {
  const bool overlong = skipBlankLines();
  const bool more = pos_ < end_;
  if (!more && stop_ == Fault::None) return false;
  record.line = line_;
  record.problem.clear();
  record.problemColumn = 0;
  if (overlong) {
    record.problem = faultText(Fault::TooLong);
    record.problemColumn = 1; // the blanks are all of the first field
    skipLine();
  } else if (more) {
    int count = 0;
    const Stop stop = readRecord(record.cells, count);
    if (stop.fault != Fault::None) {
      record.problem = faultText(stop.fault);
      record.problemColumn = stop.field <= header_.size() ? stop.field : 0;
      skipLine();
    } else if (count != header_.size()) {
      record.problem = countText(count, header_.size());
    }
  }
  if (atStop()) {
    record.line = stopLine_;
    record.problem = faultText(stop_);
    record.problemColumn = 0;
    finish();
  }
  return true;
}

CsvReader::Stop CsvReader::readRecord(QStringList& cells, int& count) {
  // fill() keeps the whole record and the bytes after it in the buffer, so that its end (n) is
  // the file's end wherever the record can reach it.
  const auto* d = reinterpret_cast<const unsigned char*>(buffer_.constData());
  const unsigned char* kind = kind_.data();
  const qsizetype n = end_;
  // The record may reach `cap` only with its line end.
  const qsizetype cap = pos_ + kMaxRecordBytes;
  const qsizetype limit = std::min(n, cap);
  qsizetype p = pos_;
  int decoded = 0;
  const auto stopAt = [&](Fault fault, int field) {
    pos_ = p;
    cells.resize(decoded);
    return Stop{fault, field};
  };
  for (count = 1;; ++count) {
    const bool quoted = p < n && d[p] == '"';
    qsizetype start = p;
    bool doubled = false;
    unsigned char seen = 0; // every byte of the cell or-ed: its top bit tells non-ASCII
    if (quoted) {
      start = ++p;
      for (bool open = true; open;) {
        while (p < limit && kind[d[p]] <= Separator)
          seen |= d[p++];
        if (p >= limit) return stopAt(p >= n ? Fault::Unclosed : Fault::LongInQuote, count);
        switch (kind[d[p]]) {
        case Quote:
          if (p + 1 < n && d[p + 1] == '"') {
            doubled = true;
            p += 2;
          } else {
            open = false;
          }
          break;
        case Cr:
          ++line_;
          p += p + 1 < n && d[p + 1] == '\n' ? 2 : 1;
          break;
        case Lf:
          ++line_;
          ++p;
          break;
        case C1Lead: // a 0xC2 that ends the file breaks its UTF-8, which stops the reading
          if (p + 1 == n || d[p + 1] < 0xA0) return stopAt(Fault::NotText, count);
          seen |= 0x80;
          p += 2;
          break;
        default:
          return stopAt(Fault::NotText, count);
        }
      }
    } else {
      for (;;) {
        while (p < limit && kind[d[p]] == Plain)
          seen |= d[p++];
        if (p >= limit || kind[d[p]] != C1Lead) break;
        if (p + 1 == n || d[p + 1] < 0xA0) return stopAt(Fault::NotText, count);
        seen |= 0x80;
        p += 2;
      }
    }
    const qsizetype cellEnd = p;
    if (quoted) ++p;          // the closing quote
    unsigned char after = Lf; // the end of the file ends the record as a line end does
    if (p < n) after = kind[d[p]];
    const bool lineEnd = p == n || after == Cr || after == Lf;
    if (p > cap || (p == cap && !lineEnd)) return stopAt(Fault::TooLong, count);
    if (!lineEnd && after != Separator) {
      if (after == NotText) return stopAt(Fault::NotText, count);
      return stopAt(quoted ? Fault::AfterQuote : Fault::StrayQuote, count);
    }

    if (decoded == cells.size()) cells.emplace_back();
    const auto* bytes = reinterpret_cast<const char*>(d + start);
    if (doubled) {
      unquoted_.resize(0);
      for (qsizetype i = start; i < cellEnd; ++i) {
        unquoted_.append(static_cast<char>(d[i]));
        if (d[i] == '"') ++i; // the second quote of the pair
      }
      decodeCell(cells[decoded], unquoted_.constData(), unquoted_.size(), seen < 0x80);
    } else {
      decodeCell(cells[decoded], bytes, cellEnd - start, seen < 0x80);
    }
    ++decoded;

    if (!lineEnd) {
      ++p; // the separator
      continue;
    }
    if (p < n) {
      ++line_;
      p += after == Cr && p + 1 < n && d[p + 1] == '\n' ? 2 : 1;
    }
    pos_ = p;
    cells.resize(decoded);
    return {};
  }
}

void CsvReader::decodeCell(QString& cell, const char* bytes, qsizetype size, bool ascii) {
  if (!ascii && encoding_ == Encoding::Cp1252) {
    cell = cp1252::decode(QByteArray::fromRawData(bytes, size));
    return;
  }
  // A cell whose text the last record kept is shared: resizing it would first copy that text.
  if (cell.capacity() > kReusedCapacity || !cell.isDetached()) cell = QString();
  if (ascii) {
    // ASCII is its own Latin-1, which Qt widens many bytes at a time, into the cell's own
    // buffer while it has room.
    cell = QLatin1String(bytes, size);
    return;
  }
  decodeUtf8(cell, bytes, size);
}

bool CsvReader::skipBlankLines() {
  bool overlong = false;
  for (;;) {
    fill();
    const char* d = buffer_.constData();
    const qsizetype pos = pos_;
    qsizetype p = pos;
    while (p < end_ && (d[p] == ' ' || d[p] == '\t'))
      ++p;
    pos_ = p;
    if (p == end_) {
      if (atEnd_) return false;
      // More blanks than a whole record ahead of the line's start: it is blank or too long.
      overlong = true;
      continue;
    }
    if (d[p] != '\r' && d[p] != '\n') {
      if (!overlong) pos_ = pos; // the blanks before the text are the record's
      return overlong;
    }
    overlong = false;
    skipLine();
  }
}

void CsvReader::skipLine() {
  for (;;) {
    fill();
    const char* d = buffer_.constData();
    qsizetype p = pos_;
    while (p < end_ && d[p] != '\r' && d[p] != '\n')
      ++p;
    pos_ = p;
    if (p == end_) {
      if (atEnd_) return;
      continue;
    }
    if (d[p] == '\r' && p + 1 == end_ && !atEnd_) continue; // a LF may follow
    ++line_;
    pos_ += d[p] == '\r' && p + 1 < end_ && d[p + 1] == '\n' ? 2 : 1;
    return;
  }
}

QString CsvReader::faultText(Fault fault) const {
  const QString kb = QString::number(kMaxRecordBytes / 1024);
  switch (fault) {
  case Fault::StrayQuote:
    return say("A field not in quotes holds a quote.", "Un champ sans guillemets contient un "
                                                       "guillemet.");
  case Fault::AfterQuote:
    return say("Text follows the closing quote of the field.",
               "Du texte suit le guillemet fermant du champ.");
  case Fault::Unclosed:
    return say("A quote is opened and never closed.", "Un guillemet est ouvert et jamais fermé.");
  case Fault::LongInQuote:
    return say("A quote is opened and not closed within %1 KB.",
               "Un guillemet est ouvert et n’est pas fermé dans les %1 Ko qui suivent.")
        .arg(kb);
  case Fault::TooLong:
    return say("The line is longer than %1 KB.", "La ligne dépasse %1 Ko.").arg(kb);
  case Fault::NotText:
    return say("The line holds a character that is not text (binary data).",
               "La ligne contient un caractère qui n’est pas du texte (données binaires).");
  case Fault::NotUtf8:
    return say("The line holds a byte that is not UTF-8, while the file is UTF-8 before it: "
               "save the file again as CSV UTF-8.",
               "La ligne contient un octet qui n’est pas de l’UTF-8, alors que le fichier est en "
               "UTF-8 avant elle : enregistrez le fichier de nouveau en CSV UTF-8.");
  case Fault::Unreadable:
    return unreadable();
  case Fault::None:
    break;
  }
  return {};
}

} // namespace nr4
