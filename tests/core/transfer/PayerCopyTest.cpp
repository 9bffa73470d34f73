// Tagged payers copied whole from one data directory into another: new numbers, every field
// and the counts as they were, the target's files made when missing, the source untouched,
// untagged payers left behind, and into the same directory each tagged payer once more.
#include "core/transfer/PayerCopy.h"
#include "ScriptedMessages.h"
#include "TestDirs.h"
#include "TestMain.h"
#include "core/data/Records.h"
#include "core/data/Table.h"
#include "core/selection/Selection.h"
#include "core/selection/TagStore.h"
#include "core/shell/DataDirectory.h"

#include <QCryptographicHash>
#include <QTest>

using namespace nr4;

namespace {
constexpr std::int32_t kUser = 4;

struct Stored {
  Payer payer;
  QStringList recipients; // names, in number order
  std::vector<std::int32_t> numbers;
};

std::vector<Stored> storedPayers(const QString& dataPath) {
  Directories d = currentDirectories();
  d.dataPath = dataPath;
  Workspace ws{d};
  Table<Payer> payers(ws, tables::Payer);
  Table<Recipient> recipients(ws, tables::Recipient);
  std::vector<Stored> out;
  if (!payers.open() || !recipients.open()) return out;
  payers.setOrder(Payer::KeyAutoInc);
  while (payers.next() == Status::Ok) {
    out.push_back({payers.rec, {}, {}});
    recipients.clear();
    recipients.rec.PAYERAUTOINC = payers.rec.AUTOINC;
    recipients.setOrder(Recipient::KeyPayer, 1);
    while (recipients.next() == Status::Ok) {
      out.back().recipients << recipients.rec.NAME_01;
      out.back().numbers.push_back(recipients.rec.AUTOINC);
    }
  }
  return out;
}

QByteArray digestOf(const QString& dir) {
  QCryptographicHash h(QCryptographicHash::Sha256);
  for (const QString& name : QDir(dir).entryList({QStringLiteral("NR4*")}, QDir::Files)) {
    QFile f(dir + name);
    if (f.open(QIODevice::ReadOnly)) h.addData(name.toUtf8() + f.readAll());
  }
  return h.result();
}

// The data directory in force with three payers; Acme's counts are kept wrong on purpose, as
// the copy takes them over as they are.
struct Source {
  Source() {
    Workspace ws{currentDirectories()};
    Table<Payer> payers(ws, tables::Payer);
    Table<Recipient> recipients(ws, tables::Recipient);
    if (!payers.open() || !recipients.open()) qFatal("cannot open the tables");
    const auto payer = [&](const char* name, std::int32_t onFile) {
      payers.prime();
      payers.rec.SLIPNAME_01 = QLatin1String(name);
      payers.rec.USER_ID = QLatin1String(name).left(4);
      payers.rec.NUMBERONFILE = onFile;
      payers.rec.NUMBERSLIPSNR = 1;
      payers.rec.MEMO = QStringLiteral("kept");
      if (payers.insert() != Status::Ok) qFatal("cannot store a payer");
      return payers.rec.AUTOINC;
    };
    const auto recipient = [&](std::int32_t p, const char* name) {
      recipients.prime();
      recipients.rec.PAYERAUTOINC = p;
      recipients.rec.NAME_01 = QLatin1String(name);
      recipients.rec.BOX16_GROSS = Decimal(31415, 2);
      recipients.rec.PRINT_NR = 1;
      if (recipients.insert() != Status::Ok) qFatal("cannot store a recipient");
    };
    acme = payer("Acme", 7);
    recipient(acme, "Brown");
    recipient(acme, "White");
    beta = payer("Beta", 1);
    recipient(beta, "Grey");
    zeta = payer("Zeta", 0);
  }
  // Tags `payers` for the copy, as the selection does.
  void tag(std::initializer_list<std::int32_t> payers) const {
    Workspace ws{currentDirectories()};
    QVERIFY(selectPayers(ws, tagjob::TransferData, kUser, [&](const Payer& p) {
              return std::find(payers.begin(), payers.end(), p.AUTOINC) != payers.end();
            }) == static_cast<std::int32_t>(payers.size()));
  }
  std::int32_t acme = 0, beta = 0, zeta = 0;
};
} // namespace

class PayerCopyTest : public QObject {
  Q_OBJECT

private slots:
  void sameDirectoryByItsFiles() {
    nr4test::TestDirs dirs;
    const QString data = dirs.dataPath();
    QVERIFY(sameDataDirectory(data, data));
    QVERIFY(sameDataDirectory(data, dirs.root() + "start/../data"));
    QVERIFY(sameDataDirectory(data, dirs.root() + "data"));
    QVERIFY(QFile::link(dirs.root() + "data", dirs.root() + "linked"));
    QVERIFY(sameDataDirectory(data, dirs.root() + "linked/"));
    QVERIFY(!sameDataDirectory(data, dirs.startPath()));
    QVERIFY(!sameDataDirectory(dirs.root() + "none/", dirs.root() + "none/"));
  }

  // Into a directory without data files: made, holding exactly the tagged payers (in tag
  // order, by name) with their recipients under new numbers and the counts as they were.
  void intoADirectoryWithoutFiles() {
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    const Source source;
    source.tag({source.beta, source.acme});
    const QString target = dirs.root() + "other/";
    QVERIFY(QDir().mkpath(target));
    const QByteArray before = digestOf(dirs.dataPath());
    const QString parent = G.FileParent, child = G.FileChild;
    const TransferResult r = TransferWinData(currentDirectories(), target, kUser);
    QCOMPARE(r.outcome, TransferResult::Outcome::Done);
    QCOMPARE(r.payersWritten, 2);
    QCOMPARE(r.recipientsWritten, 3);
    QCOMPARE(msgs.shown().size(), 0);
    QCOMPARE(G.FileParent, parent);
    QCOMPARE(G.FileChild, child);
    QCOMPARE(digestOf(dirs.dataPath()), before);

    const std::vector<Stored> copied = storedPayers(target);
    QCOMPARE(copied.size(), size_t{2});
    QCOMPARE(copied[0].payer.SLIPNAME_01, QStringLiteral("Acme"));
    QCOMPARE(copied[0].recipients, (QStringList{"Brown", "White"}));
    QCOMPARE(copied[0].payer.NUMBERONFILE, 7); // taken over as it is
    QCOMPARE(copied[0].payer.NUMBERSLIPSNR, 1);
    QCOMPARE(copied[0].payer.MEMO, QStringLiteral("kept"));
    QCOMPARE(copied[1].payer.SLIPNAME_01, QStringLiteral("Beta"));
    QCOMPARE(copied[1].recipients, QStringList{"Grey"});
    QCOMPARE(copied[0].payer.AUTOINC, 1);
    QCOMPARE(copied[1].payer.AUTOINC, 2);
    QCOMPARE(copied[0].numbers, (std::vector<std::int32_t>{1, 2}));
  }

  // Nothing checks for payers already present: a second copy gives two of each.
  void copyingTwiceGivesTwoCopies() {
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    const Source source;
    source.tag({source.zeta, source.beta});
    const QString target = dirs.root() + "other/";
    QVERIFY(QDir().mkpath(target));
    QCOMPARE(TransferWinData(currentDirectories(), target, kUser).payersWritten, 2);
    QCOMPARE(TransferWinData(currentDirectories(), target, kUser).payersWritten, 2);
    QStringList names;
    for (const Stored& s : storedPayers(target))
      names << s.payer.SLIPNAME_01 + u':' + s.recipients.join(u',');
    QCOMPARE(names, (QStringList{"Beta:Grey", "Zeta:", "Beta:Grey", "Zeta:"}));
  }

  // Into the same directory (however written): each tagged payer once more, the copies neither
  // tagged nor copied again; the untagged payer is left as it is.
  void intoTheSameDirectory() {
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    const Source source;
    source.tag({source.acme, source.beta});
    const TransferResult r =
        TransferWinData(currentDirectories(), dirs.root() + "start/../data/", kUser);
    QCOMPARE(r.outcome, TransferResult::Outcome::Done);
    QCOMPARE(r.payersWritten, 2);
    QCOMPARE(msgs.shown().size(), 0);
    QStringList names;
    for (const Stored& s : storedPayers(dirs.dataPath()))
      names << s.payer.SLIPNAME_01 + u':' + s.recipients.join(u',');
    QCOMPARE(names, (QStringList{"Acme:Brown,White", "Beta:Grey", "Zeta:", "Acme:Brown,White",
                                 "Beta:Grey"}));
    Workspace ws{currentDirectories()};
    Table<TagFile> tags(ws, tables::TagFile_);
    QVERIFY(tags.open());
    std::vector<std::int32_t> tagged;
    QVERIFY(readTaggedPayers(tags, tagjob::TransferData, kUser, &tagged));
    QCOMPARE(tagged, (std::vector<std::int32_t>{source.acme, source.beta}));
  }

  // A tagged payer another station deleted meanwhile is passed over and said so; a target
  // that does not exist is refused before anything is read.
  void deletedPayerAndMissingTarget() {
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    const Source source;
    source.tag({source.acme, source.zeta});
    {
      Workspace ws{currentDirectories()};
      Table<Payer> payers(ws, tables::Payer);
      QVERIFY(payers.open());
      payers.rec.AUTOINC = source.zeta;
      QCOMPARE(payers.fetch(Payer::KeyAutoInc), Status::Ok);
      QCOMPARE(payers.remove(), Status::Ok);
    }
    TransferResult r = TransferWinData(currentDirectories(), dirs.root() + "none/", kUser);
    QCOMPARE(r.outcome, TransferResult::Outcome::Failed);
    QVERIFY(r.message.contains(QStringLiteral("does not exist")));
    QVERIFY(!QFileInfo::exists(dirs.root() + "none"));
    const QString target = dirs.root() + "other/";
    QVERIFY(QDir().mkpath(target));
    r = TransferWinData(currentDirectories(), target, kUser);
    QCOMPARE(r.payersWritten, 1);
    QCOMPARE(r.payersSkipped, 1);
    QVERIFY(transferSummary(r).join(u'\n').contains(QStringLiteral("1 payer(s) deleted")));
  }
};

NR4_TEST(PayerCopyTest)
#include "PayerCopyTest.moc"
