#pragma once
// The reader of the spreadsheet files the import takes: a header line of column names, then one
// record per line, separated by commas or by semicolons (whichever the header uses), quoted as
// RFC 4180 (a field in double quotes may hold separators, line breaks and doubled quotes).
// The text is UTF-8 (a byte-order mark is allowed), or Windows-1252 when the file is not valid
// UTF-8. A malformed record (a stray quote, a quote left open, a wrong number of fields, binary
// data, a record longer than kMaxRecordBytes) is a problem of that record, never a crash; the
// reader goes on with the next line.
//
// The whole file is read into memory once (to tell its encoding); records are then decoded one
// at a time, so the cost per record does not grow with the file.
#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>
#include <array>

namespace nr4 {

// Longer records are refused: no spreadsheet row of the import comes near it.
inline constexpr qsizetype kMaxRecordBytes = 64 * 1024;
// Larger files are refused before they are read.
inline constexpr qint64 kMaxFileBytes = qint64{1} << 30;

struct CsvRecord {
  int line = 0;      // the line where the record begins, the header being line 1
  QStringList cells; // as decoded, quotes removed; complete only when `problem` is empty
  // Why the record cannot be used, in the program's words and language; empty when it can.
  QString problem;
  // The 1-based field the problem lies in, at most the header's size; 0 for the record as a
  // whole (a wrong number of fields, or a fault in a field the header has no column for).
  int problemColumn = 0;
};

class CsvReader {
public:
  // Reads the file; false when it cannot be read, is empty, too large or has no usable header
  // (problem() then says why).
  bool open(const QString& path);
  // The same over bytes already in memory (the file's whole content).
  bool setData(QByteArray bytes);

  QString problem() const { return problem_; }
  QChar separator() const { return separator_; }
  bool isUtf8() const { return utf8_; }
  const QStringList& header() const { return header_; }

  // The next record after the header; false at the end of the file. Blank lines are skipped.
  bool next(CsvRecord& record);
  // Where the reading is, for progress: bytes consumed of size().
  qint64 position() const { return pos_; }
  qint64 size() const { return data_.size(); }

private:
  // What stopped the reading of a record before its end.
  enum class Fault { None, StrayQuote, AfterQuote, Unclosed, LongInQuote, TooLong, NotText };
  struct Stop {
    Fault fault = Fault::None;
    int field = 0;
  };

  bool fail(QString problem);
  bool readHeader();
  // Reads the record at pos_ into `cells` (their number in `count`); on a fault pos_ is where
  // the reading stopped.
  Stop readRecord(QStringList& cells, int& count);
  void decodeCell(QString& cell, const char* bytes, qsizetype size, bool ascii);
  void skipBlankLines();
  // Moves past the next line end (lone CR, LF or CRLF) at or after pos_, ignoring quotes.
  void skipLine();
  QString faultText(Fault fault) const;

  QByteArray data_;
  qint64 pos_ = 0;
  int line_ = 1; // the physical line pos_ is on
  bool utf8_ = true;
  QChar separator_ = u',';
  QStringList header_;
  QString problem_;
  // What each byte means to the record scan, for this file's separator and encoding.
  std::array<unsigned char, 256> kind_{};
  QByteArray unquoted_; // a quoted cell with its doubled quotes made single
};

} // namespace nr4
