// The delivered lookup codes and the two lookup files built from them: the record numbers
// the program names, the same entries in both languages, the limits of the fields, the
// content of the topics, and how the files come into the start-up directory.
#include "core/data/LookupFiles.h"
#include "ScriptedMessages.h"
#include "TestDirs.h"
#include "TestMain.h"
#include "core/base/Cp1252.h"
#include "core/data/Database.h"
#include "core/data/Records.h"
#include "core/data/Table.h"
#include "core/shell/DataDirectory.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSet>
#include <QTest>
#include <QThread>
#include <algorithm>
#include <map>
#include <memory>
#include <sqlite3.h>
#include <vector>

using namespace nr4;

namespace {
// One record copied out of the table's buffer, so that it outlives the table and the workspace it
// was read through.
struct Row {
  std::int32_t number;
  std::int32_t topic;
  QString code;
  QString desc;
};

// The entries of one lookup file as the table manager reads them: the whole file in
// record-number order, or one topic in code order as a drop list reads it.
QList<Row> readTable(const QString& file, int topic = 0) {
  // The name must be set before the table is opened, for it decides which file that is. It is not
  // put back afterwards, so each reader sets it anew.
  G.LookupFile = file;
  Workspace ws{currentDirectories()};
  Table<Lookup> loo(ws, tables::Lookup);
  QList<Row> rows;
  // A file that cannot be opened gives an empty list, which the callers notice when they compare
  // its size.
  if (!loo.open()) return rows;
  loo.rec.TOPIC = topic;
  // The last argument is how many leading fields of the key are held to the buffer's values, so
  // TOPIC is filled in first. Topic 0 holds none and reads the whole file; topic 7 reads the
  // entries of topic 7 alone.
  loo.setOrder(topic == 0 ? Lookup::KeyAutoInc : Lookup::Key_Code, topic == 0 ? 0 : 1);
  loo.setStart();
  while (loo.next() == Status::Ok)
    rows.append({loo.rec.AUTOINC, loo.rec.TOPIC, loo.rec.ABBREVIATION, loo.rec.DESC});
  return rows;
}

// A set hides a code that stands twice in its topic; descriptionsAndCodesFitTheirFields looks for
// those.
QSet<QString> codesOf(const QList<LookupEntry>& entries, int topic) {
  QSet<QString> codes;
  for (const LookupEntry& e : entries)
    if (e.topic == topic) codes.insert(e.code);
  return codes;
}

// Splits at every single blank. The first piece of kStates therefore ends in a blank: without it
// "TN" and "IA" would run together into one code "TNIA".
QSet<QString> setOf(const QString& spaced) {
  const QStringList list = spaced.split(u' ');
  return QSet<QString>(list.begin(), list.end());
}

const QString kProvinces = QStringLiteral("AB BC MB NB NL NS NT NU ON PE QC SK YT");
// The state codes of the authority's schema (its stateType, "ZZ" aside).
const QString kStates = QStringLiteral(
    "AL NV AK NH AZ NJ AR NM CA NY CO NC CT ND DE OH DC OK FL OR GA PA HI RI ID SC IL SD IN TN "
    "IA TX KS UT KY VT LA VA ME WA MD WV MA WI MI WY MN MS MO MT NE PR AS FM GU MH MP PW VI");
// The income codes in use in 2009, and "00" for an unused line.
const QString kIncomeCodes =
    QStringLiteral("00 02 03 04 05 06 07 08 09 11 14 26 27 28 29 30 31 32 33 39 40 43 46 49");

// The length is tested first because all_of is true of an empty string.
bool isThreeCapitals(const QString& code) {
  return code.size() == 3 &&
         std::all_of(code.begin(), code.end(), [](QChar c) { return c >= u'A' && c <= u'Z'; });
}
} // namespace

// Some tests judge the delivered entries in memory, the others install the files into a directory
// of their own and read them back. TestDirs comes first in those, as G.StartPath is read only once
// it exists.
class LookupFilesTest : public QObject {
  Q_OBJECT

private slots:
  void namedEntriesKeepTheirNumbers_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("topic");
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("desc");
    struct Named {
      int topic;
      const char* code;
      int number;
      QString english, french;
    };
    // The numbers are written out here and not taken from deliveredLookupEntries, so that
    // renumbering the data fails the test instead of moving the expectation along with it.
    const Named named[] = {
        {1, "USA", 1, QStringLiteral("United States"), QStringLiteral("États-Unis")},
        {1, "CAN", 4, QStringLiteral("Canada"), QStringLiteral("Canada")},
        {4, "BC", 183, QStringLiteral("British Columbia"), QStringLiteral("Colombie-Britannique")},
        {4, "QC", 190, QStringLiteral("Quebec"), QStringLiteral("Québec")},
        {6, "CAD", 155, QStringLiteral("Canadian Dollar"), QStringLiteral("Dollar canadien")},
        {25, "00", 429, QStringLiteral("No income on this line"),
         QStringLiteral("Aucun revenu sur cette ligne")},
    };
    // Each entry gives two rows, one per file, with the same number in both: six entries make
    // twelve rows.
    for (const Named& n : named) {
      QTest::addRow("English %s", n.code)
          << "English.TPS" << n.topic << n.code << n.number << n.english;
      QTest::addRow("French %s", n.code)
          << "French.TPS" << n.topic << n.code << n.number << n.french;
    }
  }
  // Finds the same record by its code, by its number and by its description; the three keys must
  // lead to one entry.
  void namedEntriesKeepTheirNumbers() {
    QFETCH(QString, file);
    QFETCH(int, topic);
    QFETCH(QString, code);
    QFETCH(int, number);
    QFETCH(QString, desc);
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    QString error;
    QVERIFY2(installLookupFiles(G.StartPath, &error), qPrintable(error));

    G.LookupFile = file;
    Workspace ws{currentDirectories()};
    Table<Lookup> loo(ws, tables::Lookup);
    QVERIFY(loo.open());
    // Shows that the table reads the file just installed and not one of the same name elsewhere.
    QCOMPARE(loo.filePath(), dirs.startPath() + file);
    loo.rec.TOPIC = topic;
    loo.rec.ABBREVIATION = code;
    QCOMPARE(loo.fetch(Lookup::Key_Code), Status::Ok);
    QCOMPARE(loo.rec.AUTOINC, number);
    QCOMPARE(loo.rec.DESC, desc);

    // Without clearing, the topic and code left by the first fetch would satisfy the comparisons
    // below whatever this fetch read.
    loo.clear();
    loo.rec.AUTOINC = number;
    QCOMPARE(loo.fetch(Lookup::KeyAutoInc), Status::Ok);
    QCOMPARE(loo.rec.TOPIC, topic);
    QCOMPARE(loo.rec.ABBREVIATION, code);

    // The description key ignores letter case, accented letters included.
    loo.clear();
    loo.rec.TOPIC = topic;
    // "États-Unis" is sought as "états-unis" and must still lead to number 1.
    loo.rec.DESC = desc.toLower();
    QCOMPARE(loo.fetch(Lookup::Key_Desc), Status::Ok);
    QCOMPARE(loo.rec.AUTOINC, number);
    QVERIFY(msgs.shown().isEmpty());
  }

  // The files are read in record-number order and compared place by place with the delivered list,
  // so that list must itself be in ascending order of number.
  void bothFilesHoldTheSameEntries() {
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    QString error;
    QVERIFY2(installLookupFiles(G.StartPath, &error), qPrintable(error));
    const QList<LookupEntry> delivered = deliveredLookupEntries();
    const QList<Row> english = readTable(QStringLiteral("English.TPS"));
    const QList<Row> french = readTable(QStringLiteral("French.TPS"));
    // A floor, since an empty or cut-off list would agree with equally short files.
    QVERIFY(delivered.size() > 600);
    // Both sizes are settled before the loop, which indexes the two lists by the delivered one's
    // length.
    QCOMPARE(english.size(), delivered.size());
    QCOMPARE(french.size(), delivered.size());
    int translated = 0;
    for (qsizetype i = 0; i < delivered.size(); ++i) {
      const LookupEntry& e = delivered[i];
      QCOMPARE(english[i].number, e.number);
      QCOMPARE(french[i].number, e.number);
      QCOMPARE(english[i].topic, e.topic);
      QCOMPARE(french[i].topic, e.topic);
      QCOMPARE(english[i].code, e.code);
      QCOMPARE(french[i].code, e.code);
      QCOMPARE(english[i].desc, e.english);
      QCOMPARE(french[i].desc, e.french);
      translated += e.english != e.french ? 1 : 0;
    }
    // Some entries rightly read the same in both languages, as "Canada" does, so only more than
    // half must differ. French texts filled in from the English ones would fail here.
    QVERIFY(translated > delivered.size() / 2);
    QVERIFY(msgs.shown().isEmpty());
  }

  // Needs no files: it checks the delivered list itself against what the fields and the unique
  // keys of the table can take.
  void descriptionsAndCodesFitTheirFields() {
    const QList<LookupEntry> delivered = deliveredLookupEntries();
    QVERIFY(!delivered.isEmpty());
    QSet<std::int32_t> numbers;
    std::map<std::pair<int, QString>, int> codes;
    std::map<std::pair<int, bool>, std::vector<QString>> descs;
    for (const LookupEntry& e : delivered) {
      // Names the entry when a check fails. It is UTF-8 because Qt decodes the bytes as UTF-8 when
      // a description is appended below.
      const QByteArray where = QStringLiteral("topic %1 code %2").arg(e.topic).arg(e.code).toUtf8();
      QVERIFY2(e.number > 0 && !numbers.contains(e.number), where);
      numbers.insert(e.number);
      QVERIFY2(!e.code.isEmpty() && e.code.size() <= 4 && e.code.trimmed() == e.code, where);
      // A new key starts at 0, so its first entry counts 1 and a second one 2, which fails. "bc"
      // and "BC" clash within a topic, while the same code may stand in topics 2 and 4.
      QVERIFY2(++codes[std::make_pair(e.topic, e.code.toUpper())] == 1, where);
      for (const QString& desc : {e.english, e.french}) {
        QVERIFY2(!desc.isEmpty() && desc.size() <= 35 && desc.trimmed() == desc,
                 qPrintable(where + ": " + desc));
        // A character of Windows-1252 is one UTF-16 unit and one byte, so for a text that passes
        // here the 35 units counted above are also 35 bytes.
        QVERIFY2(cp1252::holds(desc), qPrintable(where + ": " + desc));
      }
      // The languages are kept apart because they go into separate files: "Canada" in both is no
      // duplicate.
      descs[{e.topic, false}].push_back(e.english);
      descs[{e.topic, true}].push_back(e.french);
    }
    // The description key is unique without regard to letter case.
    const auto noCaseLess = [](const QString& a, const QString& b) {
      return cp1252::compareNoCase(a, b) < 0;
    };
    for (auto& [topicLanguage, list] : descs) {
      // Sorting puts descriptions that differ only in case side by side, which is all
      // adjacent_find can see. Both steps must therefore use the same comparison.
      std::sort(list.begin(), list.end(), noCaseLess);
      const auto twin =
          std::adjacent_find(list.begin(), list.end(), [](const QString& a, const QString& b) {
            return cp1252::compareNoCase(a, b) == 0;
          });
      QVERIFY2(twin == list.end(), qPrintable(QStringLiteral("topic %1: %2 twice")
                                                  .arg(topicLanguage.first)
                                                  .arg(twin == list.end() ? QString() : *twin)));
    }
  }

  void topicsHoldTheirCodes_data() {
    QTest::addColumn<int>("topic");
    QTest::addColumn<QSet<QString>>("expected");
    QTest::newRow("provinces and territories") << 2 << setOf(kProvinces);
    QTest::newRow("states") << 3 << setOf(kStates);
    // The sets are compared exactly, so "ZZ" must be in topic 4 and must not be in topic 3. The
    // union has 13 + 59 + 1 = 73 codes.
    QTest::newRow("provinces and states")
        << 4 << (setOf(kProvinces) | setOf(kStates) | QSet<QString>{QStringLiteral("ZZ")});
    QTest::newRow("income codes") << 25 << setOf(kIncomeCodes);
  }
  void topicsHoldTheirCodes() {
    QFETCH(int, topic);
    QFETCH(QSet<QString>, expected);
    // A QSet gives its values in no fixed order; sorted lists can be compared, and a failure
    // points at the first code that differs.
    QStringList codes = codesOf(deliveredLookupEntries(), topic).values();
    QStringList wanted = expected.values();
    codes.sort();
    wanted.sort();
    QCOMPARE(codes, wanted);
  }

  void countriesAndCurrenciesAreComplete() {
    const QList<LookupEntry> delivered = deliveredLookupEntries();
    const QSet<QString> countries = codesOf(delivered, 1);
    const QSet<QString> currencies = codesOf(delivered, 6);
    // all_of also holds for an empty set, so these two lines prove nothing without the size checks
    // that follow.
    QVERIFY(std::all_of(countries.begin(), countries.end(), isThreeCapitals));
    QVERIFY(std::all_of(currencies.begin(), currencies.end(), isThreeCapitals));
    // Every ISO 3166-1 country, and the Netherlands Antilles of 2009.
    QVERIFY(countries.size() >= 250);
    // Given a set, contains asks whether every one of its codes is present.
    QVERIFY(countries.contains(setOf(QStringLiteral("USA CAN GBR FRA DEU CHN IND MEX ANT"))));
    // The ISO 4217 currencies, those of 2009 since withdrawn, no code that names none.
    QVERIFY(currencies.size() >= 180);
    QVERIFY(currencies.contains(setOf(QStringLiteral("CAD USD EUR GBP JPY CHF EEK LTL LVL VEF"))));
    // Both codes are three capitals and would pass the check of the form, so they are ruled out by
    // name.
    QVERIFY(!currencies.contains(QStringLiteral("XXX")));
    QVERIFY(!currencies.contains(QStringLiteral("XTS")));
  }

  void dropListsReadInDisplayOrder_data() {
    QTest::addColumn<int>("topic");
    QTest::addColumn<QString>("items");
    QTest::newRow("languages") << 7 << "English|French";
    QTest::newRow("report codes") << 8 << "Original|Amended";
    QTest::newRow("summary types") << 9 << "Original|Additional|Amended";
    QTest::newRow("filing methods")
        << 10 << "Paper - not filed yet|Paper - filed|Internet - not filed yet|Internet - filed";
    QTest::newRow("federal data types") << 13 << "Original|Test|Replacement";
    QTest::newRow("Quebec data types") << 14 << "Original|Replacement|Test";
    QTest::newRow("federal transmitter types") << 15 << "Self|Others|Software|Vendor";
    QTest::newRow("Quebec transmitter types") << 16 << "You|Others|Both";
    QTest::newRow("Quebec slip source") << 17 << "RevQue|Third party|Corvane|Combo";
  }
  void dropListsReadInDisplayOrder() {
    QFETCH(int, topic);
    QFETCH(QString, items);
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    QString error;
    QVERIFY2(installLookupFiles(G.StartPath, &error), qPrintable(error));
    // The items are parted by a bar because they hold blanks and hyphens themselves, as "Paper -
    // not filed yet" does.
    const QStringList expected = items.split(u'|');
    for (const QString& file : {QStringLiteral("English.TPS"), QStringLiteral("French.TPS")}) {
      const QList<Row> rows = readTable(file, topic);
      QCOMPARE(rows.size(), expected.size());
      QStringList texts;
      for (qsizetype i = 0; i < rows.size(); ++i) {
        // The stored value of a drop list is the item's position, one digit.
        QCOMPARE(rows[i].code, QString::number(i + 1));
        texts << rows[i].desc;
      }
      // Codes sort as text, so a tenth item "10" would be read between "1" and "2" and no longer
      // stand at its position.
      QVERIFY(texts.size() <= 9);
      // The French texts are not listed here; bothFilesHoldTheSameEntries compares them with the
      // delivered ones.
      if (file == QStringLiteral("English.TPS")) QCOMPARE(texts, expected);
    }
    QVERIFY(msgs.shown().isEmpty());
  }

  // The file in the way is not even a database, yet installing must succeed, keep its bytes and
  // still build the other language.
  void anExistingFileIsLeftAlone() {
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    QFile own(dirs.startPath() + "English.TPS");
    QVERIFY(own.open(QIODevice::WriteOnly));
    own.write("the user's own file");
    // Closing writes the buffered bytes out before the installation looks at the file.
    own.close();

    QString error;
    QVERIFY2(installLookupFiles(G.StartPath, &error), qPrintable(error));
    QVERIFY(own.open(QIODevice::ReadOnly));
    QCOMPARE(own.readAll(), QByteArray("the user's own file"));
    QCOMPARE(readTable(QStringLiteral("French.TPS")).size(), deliveredLookupEntries().size());
    // Nothing of the building is left behind.
    QCOMPARE(QDir(dirs.startPath()).entryList(QDir::Files | QDir::Hidden),
             QStringList({QStringLiteral("English.TPS"), QStringLiteral("French.TPS")}));

    // With both files in place, a further start must succeed as well.
    QVERIFY(installLookupFiles(G.StartPath, &error));
    QVERIFY(msgs.shown().isEmpty());
  }

  // Installs current files, turns the English one into an older one through SQL, and installs
  // again to see the differences merged in.
  void filesOfOlderDataAreBroughtUpToDate() {
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    QString error;
    QVERIFY2(installLookupFiles(G.StartPath, &error), qPrintable(error));
    // Kept in a variable because the three references below point into it.
    const QList<LookupEntry> delivered = deliveredLookupEntries();
    const LookupEntry& usa = delivered.front(); // number 1
    const LookupEntry& dropped = delivered[1];
    const LookupEntry& taken = delivered[2];
    // The English file as older data made it: an entry it did not have, another whose number
    // an entry of its own took, a description since mended, an entry the data no longer has.
    {
      // The connection lives in this block alone, so it is closed before the file is installed
      // again.
      int code = 0;
      auto c = Connection::open(dirs.startPath() + "English.TPS", false, false, &error, &code);
      QVERIFY2(c, qPrintable(error));
      const QString table = QStringLiteral("main.\"Lookup\"");
      // Version 0 marks the file as older than the delivered data; under the current version the
      // changes below would be left as they are.
      QCOMPARE(c->exec(QStringLiteral("PRAGMA user_version=0")), SQLITE_OK);
      // Both numbers become free: the first stays so, the second is taken by the file's own entry
      // next.
      QCOMPARE(c->exec(QStringLiteral("DELETE FROM %1 WHERE AUTOINC IN (%2,%3)")
                           .arg(table)
                           .arg(dropped.number)
                           .arg(taken.number)),
               SQLITE_OK);
      // DESC is a keyword of SQL and has to be quoted as a column name.
      QCOMPARE(c->exec(QStringLiteral("INSERT INTO %1 (AUTOINC,TOPIC,ABBREVIATION,\"DESC\") "
                                      "VALUES (%2,1,'OLD','Old country')")
                           .arg(table)
                           .arg(taken.number)),
               SQLITE_OK);
      // The misspelling is intended: it is the description that the update must mend.
      QCOMPARE(
          c->exec(
              QStringLiteral("UPDATE %1 SET \"DESC\"='Untied States' WHERE AUTOINC=1").arg(table)),
          SQLITE_OK);
    }
    QVERIFY2(installLookupFiles(G.StartPath, &error), qPrintable(error));
    QMap<std::int32_t, Row> byNumber;
    std::int32_t highest = 0;
    for (const Row& r : readTable(QStringLiteral("English.TPS"))) {
      byNumber.insert(r.number, r);
      highest = std::max(highest, r.number);
    }
    // Of N delivered entries two were deleted and one was added, which leaves N - 1. The update
    // adds the two missing ones, making N + 1.
    QCOMPARE(byNumber.size(), delivered.size() + 1);
    QCOMPARE(byNumber[1].desc, usa.english);
    QCOMPARE(byNumber[dropped.number].code, dropped.code);        // back under its own number
    QCOMPARE(byNumber[taken.number].code, QStringLiteral("OLD")); // the file's entry stays
    QCOMPARE(byNumber[highest].code, taken.code);                 // and the new one comes after
    // The entry whose number was taken gets one beyond the delivered range, so it cannot collide
    // with another delivered entry.
    QVERIFY(highest > delivered.back().number);
    // Brought up to date once: the next start reads the version and leaves the file alone.
    const QDateTime written = QFileInfo(dirs.startPath() + "English.TPS").lastModified();
    // Lets the clock move on, so that a rewritten file would show a later time than the one noted.
    QThread::msleep(20);
    QVERIFY(installLookupFiles(G.StartPath, &error));
    QCOMPARE(QFileInfo(dirs.startPath() + "English.TPS").lastModified(), written);
    QCOMPARE(QDir(dirs.startPath()).entryList(QDir::Files | QDir::Hidden).size(), 2);
    QVERIFY(msgs.shown().isEmpty());
  }

  void aFileOfNewerDataIsLeftAlone() {
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    QString error;
    QVERIFY2(installLookupFiles(G.StartPath, &error), qPrintable(error));
    {
      int code = 0;
      auto c = Connection::open(dirs.startPath() + "French.TPS", false, false, &error, &code);
      QVERIFY2(c, qPrintable(error));
      QCOMPARE(c->exec(QStringLiteral("PRAGMA user_version=%1").arg(deliveredLookupVersion() + 1)),
               SQLITE_OK);
      // The missing entry serves as a mark: had the file been brought up to date, number 1 would
      // be back and the count below full.
      QCOMPARE(c->exec(QStringLiteral("DELETE FROM main.\"Lookup\" WHERE AUTOINC=1")), SQLITE_OK);
    }
    QVERIFY2(installLookupFiles(G.StartPath, &error), qPrintable(error));
    QCOMPARE(readTable(QStringLiteral("French.TPS")).size(), deliveredLookupEntries().size() - 1);
  }

  void aDirectoryThatCannotTakeTheFilesIsReported_data() {
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing directory") << false << "the directory does not exist";
    QTest::newRow("read-only directory") << true << "the directory cannot be written";
  }
  void aDirectoryThatCannotTakeTheFilesIsReported() {
    QFETCH(bool, exists);
    QFETCH(QString, reason);
    nr4test::TestDirs dirs;
    // Ends in a slash because file names are appended to it directly. Nothing has made the
    // directory yet, which is the case of the first row.
    const QString dir = dirs.root() + QStringLiteral("shared/");
    if (exists) {
      QVERIFY(QDir().mkpath(dir));
      // The owner may list and enter the directory but create nothing in it.
      QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner);
      // Permission bits do not bind every user, root for one; the refusal cannot be brought about
      // then, so the row is skipped.
      if (QFileInfo(dir).isWritable()) QSKIP("the user may write everywhere");
    }
    QString error;
    QVERIFY(!installLookupFiles(dir, &error));
    QVERIFY2(error.contains(QDir::toNativeSeparators(dir)) && error.endsWith(reason),
             qPrintable(error));
    QVERIFY(!QFile::exists(dir + "English.TPS"));
    // Gives the write permission back so that the directory can be cleared away. For the missing
    // directory the call merely fails, and its result is ignored.
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }

  // Threads play the programs: four installations run at once on one empty directory, and each
  // must report success.
  void programsStartingTogetherEachFindWholeFiles() {
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    // Copied once here, so that the threads do not read the global.
    const QString startDir = G.StartPath;
    constexpr int kStarts = 4;
    // Each thread writes its own element and the array is read after the waits, so no lock is
    // needed. An installation that fails leaves false.
    bool installed[kStarts] = {};
    std::vector<std::unique_ptr<QThread>> starts;
    for (int i = 0; i < kStarts; ++i)
      starts.emplace_back(QThread::create([&installed, i, startDir] {
        // Each thread has its own error text; the results are checked in the test's thread, after
        // the waits.
        QString error;
        installed[i] = installLookupFiles(startDir, &error);
      }));
    // Started in a loop of their own, once every thread exists, so that the starts fall close
    // together.
    for (auto& t : starts)
      t->start();
    // A wait that runs out after 60 seconds returns false, so installations blocking each other
    // fail the test instead of hanging it.
    for (auto& t : starts)
      QVERIFY(t->wait(60000));
    for (bool ok : installed)
      QVERIFY(ok);
    for (const QString& file : {QStringLiteral("English.TPS"), QStringLiteral("French.TPS")})
      QCOMPARE(readTable(file).size(), deliveredLookupEntries().size());
    // The two files alone may remain, with nothing left over from the installations that came
    // second.
    QCOMPARE(QDir(startDir).entryList(QDir::Files | QDir::Hidden).size(), 2);
    QVERIFY(msgs.shown().isEmpty());
  }
};

// Q_OBJECT is used in a source file here, so the output of moc has to be included after the class.
NR4_TEST(LookupFilesTest)
#include "LookupFilesTest.moc"
