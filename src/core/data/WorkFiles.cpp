#include "core/data/WorkFiles.h"

#include "core/base/Platform.h"
#include "core/base/Say.h"
#include "core/base/Text.h"

#include <QDir>
#include <algorithm>
#include <cstring>

namespace nr4 {
namespace {
// The XML return is written in chunks of this size, so that a large return costs few writes.
constexpr qsizetype kXmlChunk = 64 * 1024;
// A return of 100,000 slips is over 100 MB: the disk is given each part of it this long as it
// is written, so that the sync at the end waits for the last part only.
constexpr qint64 kXmlSentEvery = 8 * 1024 * 1024;

QString shownName(const QString& fileName) {
  return QDir::toNativeSeparators(fileName);
}

// Creates the file `name` anew: whatever is at the name (an older file, or a link someone put
// there) is removed, never followed, and the file is created only if nothing is at the name, so
// that a link put there in the meantime is refused instead of written through.
bool createNew(QFile& file, const QString& name, QIODevice::OpenMode mode) {
  QFile::remove(name);
  file.setFileName(name);
  return file.open(mode | QIODevice::NewOnly);
}

// Qt tells of a write that stopped short (the disk filled up inside it) without the system's
// reason; writing what is left makes the system give it, such as "No space left on device".
QString writeError(QFileDevice& file) {
  QString why = file.errorString();
  for (qint64 left = file.bytesToWrite(); left > 0; left = file.bytesToWrite()) {
    file.unsetError();
    const bool flushed = file.flush();
    if (!flushed) why = file.errorString();
    if (flushed || file.bytesToWrite() >= left) break;
  }
  return why;
}
} // namespace

RecordFile::RecordFile(const QString& fileName, int recordLength)
    : name_(fileName), length_(recordLength) {}

RecordFile::~RecordFile() {
  if (file_.isOpen()) (void)close();
}

WorkStatus RecordFile::create() {
  if (file_.isOpen()) (void)close();
  if (!createNew(file_, name_, QIODevice::ReadWrite))
    return WorkStatus::failure(say("The work file %1 cannot be created: %2.",
                                   "Le fichier de travail %1 ne peut pas être créé : %2.")
                                   .arg(shownName(name_), file_.errorString()));
  count_ = 0;
  created_ = true;
  return {};
}

WorkStatus RecordFile::open() {
  if (file_.isOpen()) (void)close();
  created_ = false;
  QString why;
  if (!platform::openExisting(file_, name_, QIODevice::ReadWrite, &why))
    return WorkStatus::failure(say("The work file %1 cannot be opened: %2.",
                                   "Le fichier de travail %1 ne peut pas être ouvert : %2.")
                                   .arg(shownName(name_), why));
  const qint64 size = file_.size();
  if (size % length_ != 0) {
    file_.close();
    return WorkStatus::failure(
        say("The work file %1 is damaged: its %2 bytes are not a whole number of %3-byte "
            "records.",
            "Le fichier de travail %1 est endommagé : ses %2 octets ne forment pas un nombre "
            "entier d'enregistrements de %3 octets.")
            .arg(shownName(name_), QString::number(size), QString::number(length_)));
  }
  count_ = size / length_;
  return {};
}

WorkStatus RecordFile::close() {
  if (!file_.isOpen()) return {};
  file_.unsetError();
  const bool flushed = file_.flush();
  QString why = flushed ? QString() : writeError(file_);
  // A file this run made is moved to its name, or read by the next step, only once it is
  // all on the disk.
  const bool synced = !flushed || !created_ || platform::syncFile(file_, &why);
  file_.close();
  if (flushed && synced && file_.error() == QFileDevice::NoError) return {};
  return WorkStatus::failure(
      say("The work file %1 could not be written completely: %2.",
          "Le fichier de travail %1 n'a pas pu être écrit au complet : %2.")
          .arg(shownName(name_), flushed && synced ? file_.errorString() : why));
}

QString RecordFile::where(qint64 index) const {
  return say("Record %1 of the work file %2", "L'enregistrement %1 du fichier de travail %2")
      .arg(index + 1)
      .arg(shownName(name_));
}

WorkStatus RecordFile::ensureOpen() const {
  if (file_.isOpen()) return {};
  return WorkStatus::failure(
      say("The work file %1 is not open.", "Le fichier de travail %1 n'est pas ouvert.")
          .arg(shownName(name_)));
}

WorkResult<QByteArray> RecordFile::readBytes(qint64 index) {
  if (const WorkStatus s = ensureOpen(); !s) return s;
  if (index < 0 || index >= count_)
    return WorkResult<QByteArray>::failure(
        say("The work file %1 holds %2 records; it has no record %3.",
            "Le fichier de travail %1 contient %2 enregistrements; il n'a pas d'enregistrement %3.")
            .arg(shownName(name_), QString::number(count_), QString::number(index + 1)));
  const qint64 at = index * length_;
  if (file_.pos() != at && !file_.seek(at))
    return WorkResult<QByteArray>::failure(
        where(index) +
        say(" cannot be read: %1.", " ne peut pas être lu : %1.").arg(file_.errorString()));
  QByteArray bytes = file_.read(length_);
  if (bytes.size() != length_)
    return WorkResult<QByteArray>::failure(
        where(index) +
        say(" cannot be read: %1.", " ne peut pas être lu : %1.")
            .arg(bytes.isEmpty() && file_.error() != QFileDevice::NoError
                     ? file_.errorString()
                     : say("the file ends inside it", "le fichier se termine en son milieu")));
  return bytes;
}

WorkStatus RecordFile::appendBytes(QByteArrayView record) {
  const WorkStatus s = writeAt(count_, record);
  if (s) ++count_;
  return s;
}

WorkStatus RecordFile::rewriteBytes(qint64 index, QByteArrayView record) {
  if (const WorkStatus s = ensureOpen(); !s) return s;
  if (index < 0 || index >= count_)
    return WorkStatus::failure(
        say("The work file %1 holds %2 records; it has no record %3 to rewrite.",
            "Le fichier de travail %1 contient %2 enregistrements; il n'a pas "
            "d'enregistrement %3 à réécrire.")
            .arg(shownName(name_), QString::number(count_), QString::number(index + 1)));
  return writeAt(index, record);
}

WorkStatus RecordFile::writeAt(qint64 index, QByteArrayView record) {
  if (const WorkStatus s = ensureOpen(); !s) return s;
  if (record.size() != length_)
    return WorkStatus::failure(
        say("A record of the work file %1 is %2 bytes long, not %3.",
            "Un enregistrement du fichier de travail %1 compte %2 octets, et non %3.")
            .arg(shownName(name_), QString::number(length_), QString::number(record.size())));
  const qint64 at = index * length_;
  if ((file_.pos() != at && !file_.seek(at)) ||
      file_.write(record.data(), record.size()) != record.size())
    return WorkStatus::failure(
        where(index) +
        say(" cannot be written: %1.", " ne peut pas être écrit : %1.").arg(writeError(file_)));
  return {};
}

OutputXML::OutputXML(const QString& fileName) : name_(fileName) {}

OutputXML::~OutputXML() {
  if (file_.isOpen()) (void)close();
}

WorkStatus OutputXML::create() {
  if (file_.isOpen()) (void)close();
  buffer_ = QByteArray(kXmlChunk + kLineWidth + 2, Qt::Uninitialized);
  used_ = 0;
  written_ = sent_ = 0;
  // Unbuffered: the lines are gathered in buffer_, so a failed write shows in flush().
  if (!createNew(file_, name_, QIODevice::WriteOnly | QIODevice::Unbuffered))
    return WorkStatus::failure(say("The return file %1 cannot be created: %2.",
                                   "Le fichier de déclaration %1 ne peut pas être créé : %2.")
                                   .arg(shownName(name_), file_.errorString()));
  return {};
}

WorkStatus OutputXML::add(QStringView line) {
  if (!file_.isOpen())
    return WorkStatus::failure(
        say("The return file %1 is not open.", "Le fichier de déclaration %1 n'est pas ouvert.")
            .arg(shownName(name_)));
  qsizetype end = line.size();
  while (end > 0 && line[end - 1] == u' ')
    --end;
  const QStringView text = line.first(end);
  auto refused = [this](const QString& why) {
    return WorkStatus::failure(
        say("A line cannot be written to the return file %1: %2.",
            "Une ligne ne peut pas être écrite dans le fichier de déclaration %1 : %2.")
            .arg(shownName(name_), why));
  };
  if (text.size() > kLineWidth)
    return refused(
        say("it is %1 characters long, more than %2", "elle compte %1 caractères, plus que %2")
            .arg(text.size())
            .arg(kLineWidth));
  // The buffer keeps a chunk and a line of room; only lines added after a failed flush need more.
  if (buffer_.size() < used_ + text.size() + 2) buffer_.resize(used_ + text.size() + 2);
  char* out = buffer_.data() + used_;
  const bool encoded = encodeWindows1252(text, out);
  // A line break or another control character has a byte below 0x20, which no other character
  // has; a line that cannot be encoded is refused anyway. The lines are indented with blanks, so
  // a tab can only come from a value, and the return's text fields take none. The lowest byte
  // is found without a branch, and the control only looked for when there is one.
  unsigned char lowest = 0xFF;
  for (qsizetype i = 0; i < text.size(); ++i)
    lowest = std::min(lowest, static_cast<unsigned char>(out[i]));
  if (!encoded) return refused(foreignCharacterText(text.toString()));
  if (lowest < 0x20) {
    const char byte = *std::find_if(out, out + text.size(),
                                    [](char b) { return static_cast<unsigned char>(b) < 0x20; });
    if (byte == '\r' || byte == '\n')
      return refused(say("it holds a line break", "elle contient un saut de ligne"));
    return refused(say("it holds a control character (U+%1), which the return cannot hold",
                       "elle contient un caractère de commande (U+%1), que la déclaration ne peut "
                       "pas contenir")
                       .arg(characterCode(static_cast<char16_t>(byte))));
  }
  out[text.size()] = '\r';
  out[text.size() + 1] = '\n';
  used_ += text.size() + 2;
  return used_ >= kXmlChunk ? flush() : WorkStatus();
}

WorkStatus OutputXML::flush() {
  if (used_ == 0 || !file_.isOpen()) return {};
  // A write that stops short (the disk filled up inside it) is followed by one for the rest,
  // which fails with the system's reason.
  qsizetype written = 0;
  for (qint64 n = 0; written < used_; written += n)
    if ((n = file_.write(buffer_.constData() + written, used_ - written)) <= 0) break;
  written_ += written;
  if (written_ - sent_ >= kXmlSentEvery) {
    platform::startWriting(file_, sent_, written_ - sent_);
    sent_ = written_;
  }
  if (written == used_) {
    used_ = 0; // the buffer keeps its room for the next chunk
    return {};
  }
  if (written > 0) { // what reached the file is not written twice by a later flush
    std::memmove(buffer_.data(), buffer_.constData() + written,
                 static_cast<std::size_t>(used_ - written));
    used_ -= written;
  }
  return WorkStatus::failure(
      say("The return file %1 could not be written completely: %2.",
          "Le fichier de déclaration %1 n'a pas pu être écrit au complet : %2.")
          .arg(shownName(name_), file_.errorString()));
}

WorkStatus OutputXML::close() {
  if (!file_.isOpen()) return {};
  WorkStatus flushed = flush();
  buffer_.clear();
  used_ = 0;
  // The return replaces an earlier one only once all of it is on the disk.
  if (QString why; flushed && !platform::syncFile(file_, &why))
    flushed = WorkStatus::failure(
        say("The return file %1 could not be written completely: %2.",
            "Le fichier de déclaration %1 n'a pas pu être écrit au complet : %2.")
            .arg(shownName(name_), why));
  file_.unsetError();
  file_.close();
  if (!flushed) return flushed;
  if (file_.error() != QFileDevice::NoError)
    return WorkStatus::failure(say("The return file %1 could not be closed: %2.",
                                   "Le fichier de déclaration %1 n'a pas pu être fermé : %2.")
                                   .arg(shownName(name_), file_.errorString()));
  return {};
}

} // namespace nr4
