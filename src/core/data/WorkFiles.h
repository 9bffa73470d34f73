#pragma once
// The files of the electronic return: the fixed-length work files (records back to back, no
// separator or line end) and the text-line file into which the XML return is written.
#include "core/data/WorkRecord.h"

#include <QByteArray>
#include <QFile>
#include <QString>

namespace nr4 {

// A file of fixed-length records. Each run creates its files anew, appends to them, reads them
// back in order and may rewrite a record in place; nothing ever changes a record's length.
class RecordFile {
public:
  RecordFile(const QString& fileName, int recordLength);
  ~RecordFile(); // closes; call close() to learn whether the last writes reached the disk
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  QString fileName() const { return name_; }
  int recordLength() const { return length_; }
  bool isOpen() const { return file_.isOpen(); }

  // Creates the file anew and keeps it open. Whatever was at its name, an older file or a link,
  // is removed and never written through. Its close makes all of it reach the disk.
  WorkStatus create();
  // Opens the existing file for reading and writing; a missing file, or a link at its name, is
  // not opened. A file whose size is not a whole number of records is damaged and is not
  // opened.
  WorkStatus open();
  // Writes out what is still buffered and closes; reports a write that failed (disk full).
  WorkStatus close();

  qint64 recordCount() const { return count_; }
  // Record `index` (from 0) as stored.
  WorkResult<QByteArray> readBytes(qint64 index);
  // Adds a record of exactly recordLength() bytes at the end.
  WorkStatus appendBytes(QByteArrayView record);
  // Replaces record `index` (from 0), which must exist, by recordLength() bytes.
  WorkStatus rewriteBytes(qint64 index, QByteArrayView record);

protected:
  QString where(qint64 index) const;

private:
  WorkStatus writeAt(qint64 index, QByteArrayView record);
  WorkStatus ensureOpen() const;

  QString name_;
  QFile file_;
  int length_;
  qint64 count_ = 0;
  bool created_ = false;
};

// A record file laid out as R. The return's work file is a FixedFile<RctDataNR4> that also
// holds slip and summary records: a record of another kind S is stored as its leading bytes
// (a summary loses its bookkeeping group) and reads back through S's layout with the bytes the
// file lacks taken as blanks.
template <WorkRecord R> class FixedFile : public RecordFile {
public:
  explicit FixedFile(const QString& fileName) : RecordFile(fileName, WorkLayout<R>::length) {}

  template <WorkRecord S = R> WorkStatus append(const S& record) {
    const auto bytes = fitted(encodeRecord(record));
    return bytes ? appendBytes(bytes.value()) : bytes.status();
  }
  template <WorkRecord S = R> WorkStatus rewrite(qint64 index, const S& record) {
    const auto bytes = fitted(encodeRecord(record));
    return bytes ? rewriteBytes(index, bytes.value()) : bytes.status();
  }
  template <WorkRecord S = R> WorkResult<S> read(qint64 index) {
    auto bytes = readBytes(index);
    if (!bytes) return bytes.status();
    S record;
    if (const WorkStatus s = decoded(index, std::move(bytes.value()), record); !s) return s;
    return record;
  }
  // Record `index` from its `bytes` as readBytes gave them, into `record` (see decodeRecord): a
  // reader of many records that looks at their bytes first, for the kind of record, reads each
  // once and decodes it without allocating.
  template <WorkRecord S> WorkStatus decoded(qint64 index, QByteArray bytes, S& record) const {
    bytes.resize(WorkLayout<S>::length, ' ');
    if (const WorkStatus s = decodeRecord(QByteArrayView(bytes), record); !s)
      return WorkStatus::failure(where(index) + QStringLiteral(": ") + s.error());
    return {};
  }

private:
  WorkResult<QByteArray> fitted(WorkResult<QByteArray> bytes) const {
    if (bytes) bytes.value().resize(recordLength(), ' ');
    return bytes;
  }
};

// The XML return: a Windows text file of lines, each one record of up to 250 characters of
// Windows-1252 (trailing blanks are not kept), ended by carriage return and line feed.
class OutputXML {
public:
  static constexpr int kLineWidth = 250;

  explicit OutputXML(const QString& fileName);
  ~OutputXML(); // writes out the buffer; call close() to learn whether that worked
  OutputXML(const OutputXML&) = delete;
  OutputXML& operator=(const OutputXML&) = delete;

  // Creates the file anew, as RecordFile::create does.
  WorkStatus create();
  // Adds one line. A line longer than 250 characters, holding a line break, another control
  // character (the tab too) or a character Windows-1252 cannot hold is refused and nothing is
  // written.
  WorkStatus add(QStringView line);
  // Writes out the buffered lines; reports a failed write (disk full).
  WorkStatus flush();
  // Flushes, makes all of the file reach the disk, and closes.
  WorkStatus close();

private:
  QString name_;
  QFile file_;
  QByteArray buffer_; // lines [0, used_) wait to be written
  qsizetype used_ = 0;
  // The bytes written to the file, and those of them the disk was asked to take already.
  qint64 written_ = 0, sent_ = 0;
};

} // namespace nr4
