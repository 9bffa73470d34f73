#include "core/importing/CsvReader.h"

#include "core/base/Cp1252.h"
#include "core/base/Say.h"

#include <QFile>
#include <QStringDecoder>
#include <algorithm>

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

bool CsvReader::open(const QString& path) {
  QFile file(path);
  if (!file.exists()) return fail(say("The file does not exist.", "Le fichier n’existe pas."));
  if (!file.open(QIODevice::ReadOnly)) return fail(unreadable());
  QByteArray bytes;
  // A device without a size (a pipe) is read in pieces up to the limit, never without end.
  if (!file.isSequential()) {
    if (file.size() > kMaxFileBytes) return fail(tooLarge());
    bytes.reserve(file.size());
  }
  QByteArray piece(qsizetype{1} << 20, Qt::Uninitialized);
  for (;;) {
    const qint64 got = file.read(piece.data(), piece.size());
    if (got < 0) return fail(unreadable());
    if (got == 0) break;
    if (bytes.size() + got > kMaxFileBytes) return fail(tooLarge());
    bytes.append(piece.constData(), got);
  }
  return setData(std::move(bytes));
}

bool CsvReader::fail(QString problem) {
  data_.clear();
  pos_ = 0;
  header_.clear();
  problem_ = std::move(problem);
  return false;
}

bool CsvReader::setData(QByteArray bytes) {
  data_ = std::move(bytes);
  pos_ = 0;
  line_ = 1;
  header_.clear();
  problem_.clear();
  if (data_.isEmpty()) return fail(say("The file is empty.", "Le fichier est vide."));
  if (data_.size() > kMaxFileBytes) return fail(tooLarge());
  if (data_.startsWith("\xFF\xFE") || data_.startsWith("\xFE\xFF") ||
      data_.startsWith(QByteArrayView("\0\0\xFE\xFF", 4)))
    return fail(say("The file is in UTF-16 or UTF-32: save it as CSV UTF-8 or as CSV.",
                    "Le fichier est en UTF-16 ou en UTF-32 : enregistrez-le en CSV UTF-8 ou "
                    "en CSV."));
  const bool bom = data_.startsWith("\xEF\xBB\xBF");
  utf8_ = QByteArrayView(data_).sliced(bom ? 3 : 0).isValidUtf8();
  // A file that names its encoding and breaks it would be misread in the other one.
  if (bom && !utf8_)
    return fail(say("The file is marked as UTF-8 but is not valid UTF-8: save it again as "
                    "CSV UTF-8.",
                    "Le fichier est marqué UTF-8 mais n’est pas en UTF-8 valide : "
                    "enregistrez-le de nouveau en CSV UTF-8."));
  pos_ = bom ? 3 : 0;

  kind_.fill(Plain);
  for (int b = 0; b < 0x20; ++b)
    kind_[b] = NotText;
  kind_[0x7F] = NotText;
  kind_['\t'] = Plain;
  kind_['\r'] = Cr;
  kind_['\n'] = Lf;
  kind_['"'] = Quote;
  if (utf8_)
    kind_[0xC2] = C1Lead;
  else
    for (const int b : {0x81, 0x8D, 0x8F, 0x90, 0x9D})
      kind_[b] = NotText;
  return readHeader();
}

bool CsvReader::readHeader() {
  skipBlankLines();
  if (pos_ >= data_.size())
    return fail(say("The file has no header line of column names.",
                    "Le fichier n’a pas de ligne d’en-tête avec les noms des colonnes."));
  // The separator is whichever of the two the header line holds outside quotes.
  bool comma = false, semicolon = false, quoted = false;
  const char* d = data_.constData();
  const qsizetype end = std::min<qint64>(data_.size(), pos_ + kMaxRecordBytes);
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
  if (stop.fault == Fault::NotText)
    return fail(say("The file is not text: save the spreadsheet as CSV.",
                    "Le fichier n’est pas du texte : enregistrez la feuille de calcul en CSV."));
  if (stop.fault != Fault::None)
    return fail(say("Header line, column %1: %2", "Ligne d’en-tête, colonne %1 : %2")
                    .arg(stop.field)
                    .arg(faultText(stop.fault)));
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
  skipBlankLines();
  if (pos_ >= data_.size()) return false;
  record.line = line_;
  record.problem.clear();
  record.problemColumn = 0;
  int count = 0;
  const Stop stop = readRecord(record.cells, count);
  if (stop.fault != Fault::None) {
    record.problem = faultText(stop.fault);
    record.problemColumn = stop.field <= header_.size() ? stop.field : 0;
    skipLine();
  } else if (count != header_.size()) {
    record.problem = countText(count, header_.size());
  }
  return true;
}

CsvReader::Stop CsvReader::readRecord(QStringList& cells, int& count) {
  const auto* d = reinterpret_cast<const unsigned char*>(data_.constData());
  const unsigned char* kind = kind_.data();
  const qsizetype n = data_.size();
  // The record may reach `cap` only with its line end.
  const qint64 cap = pos_ + kMaxRecordBytes;
  const qsizetype limit = std::min<qint64>(n, cap);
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
        case C1Lead: // valid UTF-8 guarantees the next byte
          if (d[p + 1] < 0xA0) return stopAt(Fault::NotText, count);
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
        if (d[p + 1] < 0xA0) return stopAt(Fault::NotText, count);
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
  if (!ascii && !utf8_) {
    cell = cp1252::decode(QByteArray::fromRawData(bytes, size));
    return;
  }
  if (cell.capacity() > kReusedCapacity) cell = QString();
  if (ascii) {
    cell.resize(size);
    if (size == 0) return;
    QChar* out = cell.data();
    for (qsizetype i = 0; i < size; ++i)
      out[i] = QChar(static_cast<char16_t>(bytes[i]));
    return;
  }
  // QString::fromUtf8 would take a U+FEFF that begins the cell for a byte-order mark and drop it.
  QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom |
                                                  QStringConverter::Flag::Stateless);
  cell.resize(utf8.requiredSpace(size));
  QChar* out = cell.data();
  cell.truncate(utf8.appendToBuffer(out, QByteArrayView(bytes, size)) - out);
}

void CsvReader::skipBlankLines() {
  const char* d = data_.constData();
  const qsizetype n = data_.size();
  while (pos_ < n) {
    qsizetype p = pos_;
    while (p < n && (d[p] == ' ' || d[p] == '\t'))
      ++p;
    if (p < n && d[p] != '\r' && d[p] != '\n') return;
    pos_ = p;
    skipLine();
  }
}

void CsvReader::skipLine() {
  const char* d = data_.constData();
  const qsizetype n = data_.size();
  qsizetype p = pos_;
  while (p < n && d[p] != '\r' && d[p] != '\n')
    ++p;
  if (p < n) {
    ++line_;
    p += d[p] == '\r' && p + 1 < n && d[p + 1] == '\n' ? 2 : 1;
  }
  pos_ = p;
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
  case Fault::None:
    break;
  }
  return {};
}

} // namespace nr4
