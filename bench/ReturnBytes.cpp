// Not timed: the digests of what the return run writes from generated data sets, one line per
// set, so that two builds of the program can be shown to write the same bytes (run each, and
// compare their output; bench/compare-return-bytes.sh does both). For each set: the check's
// problems, word for word, and every work file, the summaries file and the XML return, or the
// reason the run gave for writing none. The sets are the check tests' seeded random ones (every
// other one with half of its values awkward, the rest with few), a return shaped like real ones
// across several work files, and the tax authority's test transmitter's return in files of 20
// records.
#include "TestDirs.h"
#include "core/base/MessageService.h"
#include "core/efile/RealisticReturn.h"
#include "core/efile/ReturnCheck.h"
#include "core/efile/ReturnSets.h"
#include "core/efile/RevCanMakeXML.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

using namespace nr4;

namespace {

// A message box is part of what a set gives: it is written into the set's line and answered
// as a person giving up would.
class RecordedMessages final : public MessageService {
public:
  RecordedMessages() { setMessageService(this); }
  ~RecordedMessages() override { setMessageService(nullptr); }
  RecordedMessages(const RecordedMessages&) = delete;
  RecordedMessages& operator=(const RecordedMessages&) = delete;

  MessageButton show(const MessageRequest& r) override {
    shown << r.caption + QStringLiteral(": ") + r.text;
    return r.buttons.contains(MessageButton::Cancel) ? MessageButton::Cancel
           : r.buttons.isEmpty()                     ? MessageButton::Ok
                                                     : r.buttons.front();
  }
  void endProgram(int code) override { shown << QStringLiteral("end %1").arg(code); }

  QStringList shown;
};

QString digest(const QByteArray& bytes) {
  return QString::fromLatin1(
      QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().left(16));
}

QString fileDigest(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? digest(f.readAll()) : QStringLiteral("unreadable");
}

// The set now stored, checked and written: its line of digests.
QString written(const QString& name) {
  QStringList line{name};
  const ReturnCheckResult check = checkReturn(currentDirectories(), nr4test::kUser);
  QStringList problems;
  for (const ReturnProblem& p : check.problems)
    problems << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8")
                    .arg(int(p.record))
                    .arg(p.payer)
                    .arg(p.recipient)
                    .arg(p.name, p.field, p.label, p.reason)
                    .arg(p.unwritable);
  line << QStringLiteral("check %1 %2 problems %3")
              .arg(int(check.outcome))
              .arg(check.problems.size())
              .arg(digest(problems.join(u'\n').toUtf8()));
  const RevCanMakeFileResult work =
      RevCanMakeFile(currentDirectories(), nr4test::kUser,
                     nr4test::taggedReturnPayers(nr4test::kUser), G.StartPath);
  if (!work.done()) return (line << QStringLiteral("refused: ") + work.message).join(u' ');
  for (const QString& file : work.workFiles + QStringList{work.sumsFile})
    line << QFileInfo(file).fileName() + u'=' + fileDigest(file);
  const QString xmlName = G.DataPath + QStringLiteral("NR4-2009-48213377-001.xml");
  const XmlReturnResult xml = RevCanMakeXML(work.workFiles, xmlName);
  line << (xml.written() ? QStringLiteral("xml=") + fileDigest(xmlName)
                         : QStringLiteral("xml refused: ") + xml.message);
  return line.join(u' ');
}

void print(const QString& line) {
  std::printf("%s\n", qUtf8Printable(line));
}

} // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  RecordedMessages messages;
  for (quint32 seed = 1; seed <= 300; ++seed) {
    nr4test::TestDirs dirs;
    QString error;
    if (!nr4test::store(nr4test::randomSet(seed, seed % 2 == 0 ? 0.5 : 0.02), &error)) {
      print(QStringLiteral("seed %1 not stored: %2").arg(seed).arg(error));
      continue;
    }
    print(written(QStringLiteral("seed %1").arg(seed)) + messages.shown.join(u' '));
    messages.shown.clear();
  }
  {
    nr4test::TestDirs dirs;
    QString error;
    if (!nr4test::buildRealisticReturn(7, 1000, nr4test::kUser, &error)) return 1;
    print(written(QStringLiteral("realistic 7x1000")));
  }
  {
    nr4test::TestDirs dirs;
    nr4test::ReturnData data;
    Transmitter t = nr4test::sampleTransmitter();
    t.FEDMMNUMBER = kTestTransmitterNumber;
    t.FEDDATATYPE = QStringLiteral("2");
    bool ok = data.putTransmitter(t) && data.putOperator(nr4test::sampleOperator(nr4test::kUser));
    for (int n = 1; ok && n <= 3; ++n) {
      Payer p = nr4test::realisticPayer(n);
      ok = data.addPayer(p) && data.tag(nr4test::kUser, p);
      for (int i = 1; ok && i <= 25; ++i)
        ok = data.addRecipient(p.AUTOINC, nr4test::realisticRecipient(n * 100 + i));
    }
    if (!ok) return 1;
    print(written(QStringLiteral("test transmitter 3x25")));
  }
  return 0;
}
