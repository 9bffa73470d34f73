#pragma once
// The reader of the spreadsheet files the import takes: a header line of column names, then one
// record per line, separated by commas or by semicolons (whichever the header uses), quoted as
// RFC 4180 (a field in double quotes may hold separators, line breaks and doubled quotes).
// A malformed record (a stray quote, a quote left open, a wrong number of fields, binary data, a
// record longer than kMaxRecordBytes) is a problem of that record, never a crash; the reader goes
// on with the next line.
//
// The file is read in chunks, so that the memory the reading takes stays the same however long
// the file; only regular files are read (a pipe or a device may never end). The text is UTF-8 (a
// byte-order mark is allowed) or Windows-1252, told at the first byte that is not ASCII: UTF-8
// when a valid UTF-8 sequence begins there, Windows-1252 otherwise. A byte further on that breaks
// the UTF-8 of a UTF-8 file would be misread in either encoding: the record that holds it is a
// problem at that byte's line, and the reading ends there, so that nothing of such a file is
// imported. A file marked as UTF-8 that breaks it within its first kMaxRecordBytes is refused at
// open.
#include <QByteArray>
#include <QChar>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>

namespace nr4 {

// Longer records are refused: no spreadsheet row of the import comes near it.
inline constexpr qsizetype kMaxRecordBytes = 64 * 1024;
// Larger files are refused before they are read.
inline constexpr qint64 kMaxFileBytes = qint64{1} << 30;
// How much of the file one read takes.
inline constexpr qsizetype kChunkBytes = 256 * 1024;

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
  // Tests choose a small `chunkBytes` to put the chunks' boundaries everywhere in a record.
  explicit CsvReader(qsizetype chunkBytes = kChunkBytes);

  // Opens the file and reads its header; false when it cannot be read, is not a regular file,
  // is empty, too large or has no usable header (problem() then says why).
  bool open(const QString& path);
  // The same over bytes already in memory (the file's whole content).
  bool setData(QByteArray bytes);

  QString problem() const { return problem_; }
  QChar separator() const { return separator_; }
  // True until a byte that is not ASCII tells Windows-1252.
  bool isUtf8() const { return encoding_ != Encoding::Cp1252; }
  const QStringList& header() const { return header_; }

  // The next record after the header; false at the end of the file. Blank lines are skipped.
  bool next(CsvRecord& record);
  // Where the reading is, for progress: bytes consumed of size().
  qint64 position() const { return base_ + pos_; }
  qint64 size() const { return size_; }
  // The bytes the reader holds of the file at a time: at most a chunk and a record.
  qsizetype bufferBytes() const { return buffer_.size(); }

private:
  // What stopped the reading of a record before its end; the last two end the whole reading.
  enum class Fault {
    None,
    StrayQuote,
    AfterQuote,
    Unclosed,
    LongInQuote,
    TooLong,
    NotText,
    NotUtf8,
    Unreadable
  };
  struct Stop {
    Fault fault = Fault::None;
    int field = 0;
  };
  enum class Encoding { Undecided, Utf8, Cp1252 };

  bool fail(QString problem);
  bool start(std::unique_ptr<QIODevice> device);
  // Reads on until a whole record and the bytes that tell how it ends lie ahead of pos_, or to
  // the end of the file; pos_ and line_ must agree.
  void fill();
  // Tells the encoding at the first byte that is not ASCII, then watches for a byte that breaks
  // UTF-8 in what fill() has read.
  void checkEncoding();
  // The line of buffer_[at], counted on from pos_.
  int lineAt(qsizetype at) const;
  // Whether the reading has come to the fault that ends it.
  bool atStop() const;
  // Ends the reading: nothing more is read, and position() is size().
  void finish();
  bool readHeader();
  // Reads the record at pos_ into `cells` (their number in `count`); on a fault pos_ is where
  // the reading stopped.
  Stop readRecord(QStringList& cells, int& count);
  void decodeCell(QString& cell, const char* bytes, qsizetype size, bool ascii);
  // True when the line at pos_ is not blank but begins with more blanks than a record may hold:
  // the blanks are then consumed and the line is too long.
  bool skipBlankLines();
  // Moves past the next line end (lone CR, LF or CRLF) at or after pos_, ignoring quotes.
  void skipLine();
  QString faultText(Fault fault) const;

  const qsizetype chunkBytes_;
  std::unique_ptr<QIODevice> device_;
  QByteArray buffer_; // of the file, from its offset base_; bytes [0, end_) are read
  qint64 base_ = 0;
  qsizetype end_ = 0;
  qint64 size_ = 0;
  bool atEnd_ = true; // buffer_ holds the file to its end
  qsizetype pos_ = 0; // in buffer_
  int line_ = 1;      // the physical line pos_ is on
  Encoding encoding_ = Encoding::Undecided;
  qsizetype checked_ = 0; // in buffer_: the encoding is checked before it
  // The fault that ends the reading (NotUtf8 or Unreadable), at file offset stopAt_ and its line.
  Fault stop_ = Fault::None;
  qint64 stopAt_ = 0;
  int stopLine_ = 0;
  QChar separator_ = u',';
  QStringList header_;
  QString problem_;
  // What each byte means to the record scan, for this file's separator and encoding.
  std::array<unsigned char, 256> kind_{};
  QByteArray unquoted_; // a quoted cell with its doubled quotes made single
};

} // namespace nr4
