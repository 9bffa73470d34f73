// The return's work records and files: pictures, text fields, layouts, the fixed-length files
// and the XML line file, down to their bytes, and the ways writing them fails or is misled.
#include "core/data/WorkFiles.h"
#include "Fixtures.h"
#include "TestMain.h"
#include "core/base/Cp1252.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <sys/resource.h>
#endif

using namespace nr4;

namespace {

// Test rows name a field as the layout's prefix, a colon and the field's name, such as
// "SLIP:CITY". The loop takes each entry by reference because the address of the match is
// returned: it points into the layout's static table and stays valid. An unknown name gives null,
// which the callers check.
template <WorkRecord R> const WorkField<R>* findField(const QString& name) {
  for (const auto& f : WorkLayout<R>::fields)
    if (QLatin1String(WorkLayout<R>::prefix) + u':' + QLatin1String(f.name) == name) return &f;
  return nullptr;
}

// Sets a field from text: amounts keep the decimals the text shows, so "1.005" stays exact.
template <WorkRecord R> void setField(R& record, const WorkField<R>& f, const QString& value) {
  // The field's member is a variant of pointers to members, so the lambda is compiled once for
  // each kind of member and the type of the target picks the branch: text, whole number, or amount
  // for what is left. A new kind of member would fall into the amount branch.
  std::visit(
      [&](auto member) {
        auto& target = record.*member;
        using V = std::remove_cvref_t<decltype(target)>;
        if constexpr (std::is_same_v<V, QString>) {
          target = value;
        } else if constexpr (std::is_same_v<V, std::int64_t>) {
          // Text that is no number becomes 0 here without any failure, so a mistyped value in a
          // row would be tested as zero.
          target = value.toLongLong();
        } else {
          // The scale is the count of characters after the point: for "1.005" the size is 5 and
          // the point is at 1, so 5 - 1 - 1 = 3 decimals. Without a point it is 2, so "0" is
          // parsed as an amount in cents.
          const qsizetype dot = value.indexOf(u'.');
          target = Decimal::parse(value, dot < 0 ? 2 : int(value.size() - dot - 1)).value();
        }
      },
      f.member);
}

// The way back from a record to text, for comparing with a row. Every branch must yield a QString,
// since std::visit needs one return type for all kinds of member.
template <WorkRecord R> QString getField(const R& record, const WorkField<R>& f) {
  return std::visit(
      [&](auto member) {
        const auto& value = record.*member;
        using V = std::remove_cvref_t<decltype(value)>;
        if constexpr (std::is_same_v<V, QString>)
          return value;
        else if constexpr (std::is_same_v<V, std::int64_t>)
          return QString::number(value);
        else
          return value.toString();
      },
      f.member);
}

// The bytes of one field, from the whole encoded record; or the failure.
template <WorkRecord R>
WorkResult<QByteArray> encodeOne(const QString& name, const QString& value) {
  const WorkField<R>* f = findField<R>(name);
  if (!f) return WorkResult<QByteArray>::failure(QStringLiteral("no field ") + name);
  // All other fields keep the values of a cleared record, which encodes without failure, so a
  // refusal can only come from the field under test.
  R record;
  setField(record, *f, value);
  const auto bytes = encodeRecord(record);
  // The encoder's own failure is passed on unchanged, because encodeField checks that its message
  // starts with the field's name.
  if (!bytes) return bytes;
  return bytes->mid(f->offset, f->width);
}

// The field's value after decoding a blank record that holds `bytes` in that field.
template <WorkRecord R>
WorkResult<QString> decodeOne(const QString& name, const QByteArray& bytes) {
  const WorkField<R>* f = findField<R>(name);
  if (!f) return WorkResult<QString>::failure(QStringLiteral("no field ") + name);
  // Blanks decode as empty text and as zero, so the rest of the record cannot fail and hide the
  // outcome of the one field under test.
  QByteArray raw(WorkLayout<R>::length, ' ');
  // The padding makes the replacement exactly as wide as the field, which keeps the record at its
  // full length. Bytes wider than the field would not be cut by leftJustified: they would push the
  // later fields along and lengthen the record.
  raw.replace(f->offset, f->width, bytes.leftJustified(f->width, ' '));
  const auto record = decodeRecord<R>(raw);
  if (!record) return record.status();
  return getField(record.value(), *f);
}

// Turns the prefix of a name, known only at run time, into a record type: the function gets an
// empty record just for its type, which the callers take with decltype. Any prefix other than the
// first two goes to the summary, where a misspelt name is then not found.
template <class Result, class Fn> Result byPrefix(const QString& name, Fn&& fn) {
  if (name.startsWith(QLatin1String("RCT:"))) return fn(RctDataNR4{});
  if (name.startsWith(QLatin1String("SLIP:"))) return fn(RCSlipNR4{});
  return fn(RCSumsNR4{});
}

// The offset and width the layout gives a field. The pair -1, -1 for an unknown name matches no
// row of layout_data, so a wrong name fails the test.
template <WorkRecord R> std::pair<int, int> placeOf(const QString& name) {
  const WorkField<R>* f = findField<R>(name);
  return f ? std::pair{f->offset, f->width} : std::pair{-1, -1};
}

// The marker for a file that cannot be opened keeps it apart from an empty file, so a comparison
// shows what went wrong.
QByteArray fileBytes(const QString& name) {
  QFile f(name);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// A slip with most kinds of field filled, including accented text. Surname and amount are left to
// the caller so that several slips in one file can be told apart. The account number is shorter
// than its six-digit field's limit allows only by value, not by digits.
RCSlipNR4 sampleSlip(const QString& surname, std::int64_t cents) {
  RCSlipNR4 s;
  s.RCTTYPE = 220;
  s.SURNAME_1 = surname;
  s.GIVEN_1 = QStringLiteral("Zoë");
  s.CITY = QStringLiteral("Montréal");
  s.STATE = QStringLiteral("ZZ");
  s.COUNTRY_CODE = QStringLiteral("FRA");
  s.FOREIGNSIN = QStringLiteral("00000000000000000000");
  s.PAYERNR_ACCTNUMBERALPHA = QStringLiteral("NRX");
  s.PAYERNR_ACCTNUMBERNUM = 123456;
  s.RCPTTYPE = QStringLiteral("1");
  s.INCCODE01 = 11;
  s.COUNTRYCODE01 = QStringLiteral("CAD");
  s.BOX16_GROSS = Decimal::money(cents);
  // Whole-number division: 123456 cents give 30864, and 1 cent gives 0.
  s.BOX17_WITHHELD = Decimal::money(cents / 4);
  s.BOX18_EXEMPTCODE = QStringLiteral("A");
  // Eleven nines, the largest amount that fits the eleven digits of a slip amount.
  s.BOX27_WITHHELD = Decimal::money(99999999999);
  return s;
}

// A summary that also fills the bookkeeping group behind the first 452 bytes (income code,
// currency, user and disk number), so that workFileHoldsEveryKind can show that the group is lost
// in a file of shorter records.
RCSumsNR4 sampleSummary() {
  RCSumsNR4 s;
  s.RCTTYPE = 421;
  s.NR_ACCTNUMBERALPHA = QStringLiteral("NRX");
  s.NR_ACCTNUMBERNUM = 123456;
  s.SLIPNAME_01 = QStringLiteral("Société Générale du Nord");
  s.SLIPPCODE = QStringLiteral("K1A0B1");
  s.CONTACTNAME = QStringLiteral("Ann Lee");
  s.CONTACTPHONE = 6135550123;
  s.YEAR = 2009;
  s.NUMBERSLIPS = 2;
  s.REMITTERTYPE = 1;
  s.BOX16_GROSS = Decimal::money(246912);
  s.TAXNR601_602 = Decimal::money(9999999999999);
  s.INCCODE01 = QStringLiteral("11");
  s.CURRENCYCODE01 = QStringLiteral("CAD");
  s.CORVANEPAYERUSER_ID = QStringLiteral("ACME");
  s.CORVANERCTDISKNUMBER = 2;
  return s;
}

} // namespace

// Qt Test runs each private slot as a test and fills its rows from the slot of the same name
// ending in _data. The class has no members, and the tests that create files do so in a temporary
// directory of their own, so no test depends on another having run.
class WorkFilesTest : public QObject {
  Q_OBJECT

private slots:
  void encodeField_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("expected"); // empty: refused
    auto text = [](const char* s, int width) { return QByteArray(s).leftJustified(width, ' '); };

    QTest::newRow("slip amount") << "SLIP:BOX16_GROSS"
                                 << "1234.50" << QByteArray("00000123450");
    QTest::newRow("slip amount zero") << "SLIP:BOX17_WITHHELD"
                                      << "0" << QByteArray("00000000000");
    QTest::newRow("slip amount largest") << "SLIP:BOX26_GROSS"
                                         << "999999999.99" << QByteArray("99999999999");
    // In cents this is 100000000000, twelve digits for a field of eleven. A number that does not
    // fit is refused, never cut.
    QTest::newRow("slip amount too wide") << "SLIP:BOX26_GROSS"
                                          << "1000000000.00" << QByteArray();
    QTest::newRow("slip amount negative") << "SLIP:BOX16_GROSS"
                                          << "-0.01" << QByteArray();
    // Half a cent cannot be stored, so the amount is refused rather than rounded. The next row
    // shows that the value decides and not the number of decimals: 1.250 is exactly 125 cents.
    QTest::newRow("slip amount of mills") << "SLIP:BOX16_GROSS"
                                          << "1.005" << QByteArray();
    QTest::newRow("slip amount trailing zero mill") << "SLIP:BOX16_GROSS"
                                                    << "1.250" << QByteArray("00000000125");
    QTest::newRow("summary amount") << "SUMS:BOX16_GROSS"
                                    << "2469.12" << QByteArray("0000000246912");
    QTest::newRow("summary amount largest") << "SUMS:TAXNR601_602"
                                            << "99999999999.99" << QByteArray("9999999999999");
    QTest::newRow("summary amount too wide") << "SUMS:TAXNR601_602"
                                             << "100000000000" << QByteArray();
    QTest::newRow("type 905 in @N03") << "RCT:RCTTYPE"
                                      << "905" << QByteArray("905");
    QTest::newRow("type in @n03") << "SUMS:RCTTYPE"
                                  << "421" << QByteArray("421");
    QTest::newRow("42 in @N06") << "RCT:TRANSMITTERNUMERIC"
                                << "42" << QByteArray("000042");
    QTest::newRow("zero in @N06") << "RCT:SUMMARYCOUNT"
                                  << "0" << QByteArray("000000");
    QTest::newRow("largest in @N07") << "SUMS:NUMBERSLIPS"
                                     << "9999999" << QByteArray("9999999");
    QTest::newRow("telephone in @N010") << "RCT:TECHPHONE"
                                        << "6135550123" << QByteArray("6135550123");
    QTest::newRow("too wide for @N03") << "RCT:RCTTYPE"
                                       << "1000" << QByteArray();
    QTest::newRow("too wide for @N010") << "SUMS:CONTACTPHONE"
                                        << "16135550123" << QByteArray();
    QTest::newRow("negative whole number") << "RCT:SUMMARYCOUNT"
                                           << "-1" << QByteArray();
    QTest::newRow("text padded") << "SLIP:CITY"
                                 << "Ottawa" << text("Ottawa", 28);
    // The expected bytes are two blanks, not an empty array, so the row is not taken for a
    // refusal.
    QTest::newRow("text empty") << "RCT:PROV"
                                << "" << text("", 2);
    QTest::newRow("text exactly full") << "SLIP:STATE"
                                       << "NY" << QByteArray("NY");
    // Unlike numbers, text that is too long is cut on the right without a failure: the field is
    // one byte wide and keeps the "A".
    QTest::newRow("text cut") << "SLIP:INITIAL_1"
                              << "AB" << QByteArray("A");
    // The expected literal is split after \xE9 because a hexadecimal escape takes in every hex
    // digit that follows, and the "a" of "al" is one.
    QTest::newRow("text accented") << "SUMS:SLIPCITY"
                                   << "Montréal"
                                   << text("Montr\xE9"
                                           "al",
                                           28);
    QTest::newRow("text euro sign") << "SLIP:NAME_01"
                                    << "€" << text("\x80", 30);
    QTest::newRow("text foreign") << "SLIP:SURNAME_1"
                                  << "Łukasz" << QByteArray();
    // The cut comes before the check of the characters: the letter that windows-1252 lacks lies
    // beyond the one-byte field and no longer matters, while the row before is refused for the
    // same letter inside the width.
    QTest::newRow("text foreign beyond width is cut") << "SLIP:INITIAL_2"
                                                      << "AŁ" << QByteArray("A");
    QTest::newRow("bookkeeping group") << "SUMS:CORVANEPAYERUSER_ID"
                                       << "ACME" << text("ACME", 8);
  }
  void encodeField() {
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QByteArray, expected);
    const auto bytes = byPrefix<WorkResult<QByteArray>>(
        field, [&](auto r) { return encodeOne<decltype(r)>(field, value); });
    // A refusal must name the field at the start of its message. That also catches a wrong field
    // name in a row, since the helper's "no field" message starts differently and cannot pass for
    // the refusal expected.
    if (expected.isEmpty()) {
      QVERIFY(!bytes);
      QVERIFY2(bytes.error().startsWith(field + u':'), qPrintable(bytes.error()));
    } else {
      QVERIFY2(bytes.ok(), qPrintable(bytes.error()));
      QCOMPARE(bytes.value(), expected);
    }
  }

  void decodeField_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected"); // null: refused

    QTest::newRow("slip amount") << "SLIP:BOX16_GROSS" << QByteArray("00000123450") << "1234.50";
    QTest::newRow("blank amount reads 0") << "SUMS:BOX17_WITHHELD" << QByteArray("") << "0.00";
    QTest::newRow("amount with a letter")
        << "SLIP:BOX16_GROSS" << QByteArray("0000012345A") << QString();
    // The bytes have the right width of eleven, but the decimal point is implied in the file, so a
    // written one is refused like a letter.
    QTest::newRow("amount with a point")
        << "SLIP:BOX16_GROSS" << QByteArray("00001234.50") << QString();
    QTest::newRow("whole number") << "RCT:SUMMARYCOUNT" << QByteArray("000042") << "42";
    QTest::newRow("blank whole number") << "SUMS:CORVANERCTDISKNUMBER" << QByteArray("") << "0";
    QTest::newRow("signed whole number") << "RCT:SUMMARYCOUNT" << QByteArray("-00042") << QString();
    QTest::newRow("text loses trailing blanks") << "SLIP:CITY"
                                                << QByteArray("Montr\xE9"
                                                              "al  ")
                                                << "Montréal";
    QTest::newRow("text keeps leading blanks") << "SLIP:NAME_01" << QByteArray("  A") << "  A";
    // The byte 0x81 stands for no character in windows-1252, so the text is refused instead of
    // being read with a substitute.
    QTest::newRow("text with an undefined byte") << "SLIP:CITY" << QByteArray("A\x81") << QString();
  }
  void decodeField() {
    QFETCH(QString, field);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    const auto value = byPrefix<WorkResult<QString>>(
        field, [&](auto r) { return decodeOne<decltype(r)>(field, bytes); });
    // Null and not merely empty marks a refusal, so that a row could still expect an empty text as
    // a good value.
    if (expected.isNull()) {
      QVERIFY(!value);
      QVERIFY2(value.error().startsWith(field + u':'), qPrintable(value.error()));
    } else {
      QVERIFY2(value.ok(), qPrintable(value.error()));
      QCOMPARE(value.value(), expected);
    }
  }

  // Places are counted from 0 and fixed here as numbers, so that a changed width earlier in a
  // layout shows up as a shift. The last fields tie in with the record lengths: 352 + 100 = 452
  // for the slip and 549 + 3 = 552 for the summary, whose extra group begins at 452.
  void layout_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("width");
    QTest::newRow("RCT:TRANSMITTERNUMERIC") << "RCT:TRANSMITTERNUMERIC" << 6 << 6;
    QTest::newRow("RCT:TECHPHONE") << "RCT:TECHPHONE" << 204 << 10;
    QTest::newRow("RCT:LANGCODE") << "RCT:LANGCODE" << 214 << 1;
    QTest::newRow("RCT:FILLER02") << "RCT:FILLER02" << 352 << 100;
    QTest::newRow("SLIP:FOREIGNSIN") << "SLIP:FOREIGNSIN" << 235 << 20;
    QTest::newRow("SLIP:PAYERNR_ACCTNUMBERNUM") << "SLIP:PAYERNR_ACCTNUMBERNUM" << 258 << 6;
    QTest::newRow("SLIP:BOX16_GROSS") << "SLIP:BOX16_GROSS" << 296 << 11;
    QTest::newRow("SLIP:BOX28_EXEMPTCODE") << "SLIP:BOX28_EXEMPTCODE" << 346 << 1;
    QTest::newRow("SLIP:FILLER02") << "SLIP:FILLER02" << 352 << 100;
    QTest::newRow("SUMS:CONTACTPHONE") << "SUMS:CONTACTPHONE" << 233 << 10;
    QTest::newRow("SUMS:BOX16_GROSS") << "SUMS:BOX16_GROSS" << 255 << 13;
    QTest::newRow("SUMS:TAXNR601_602") << "SUMS:TAXNR601_602" << 320 << 13;
    QTest::newRow("SUMS:CORVANEFILLER") << "SUMS:CORVANEFILLER" << 452 << 79;
    QTest::newRow("SUMS:CORVANERCTDISKNUMBER") << "SUMS:CORVANERCTDISKNUMBER" << 549 << 3;
  }
  void layout() {
    QFETCH(QString, field);
    QFETCH(int, offset);
    QFETCH(int, width);
    const auto place =
        byPrefix<std::pair<int, int>>(field, [&](auto r) { return placeOf<decltype(r)>(field); });
    QCOMPARE(place, std::pair(offset, width));
  }

  void recordLengths() {
    QCOMPARE(encodeRecord(RctDataNR4{})->size(), 452);
    QCOMPARE(encodeRecord(RCSlipNR4{})->size(), 452);
    QCOMPARE(encodeRecord(RCSumsNR4{})->size(), 552);
  }

  void newRecords() {
    const QByteArray transmitter = encodeRecord(RctDataNR4::primed()).value();
    // The first 19 bytes are the type 905, a "1", two blanks, six zeros for the transmitter number
    // at offset 6, a "3", and six zeros for the summary count at offset 13.
    QCOMPARE(transmitter.left(19), QByteArray("9051  0000003000000"));
    QCOMPARE(transmitter.mid(19, 185), QByteArray(185, ' '));
    // From 204 come the ten digits of the telephone number, then the language code "E" at 214, and
    // blanks to the end: 452 - 204 = 248 bytes.
    QCOMPARE(transmitter.mid(204), QByteArray("0000000000E").leftJustified(248, ' '));

    // Cleared records: text blank, numbers and amounts zero.
    const QByteArray slip = encodeRecord(RCSlipNR4{}).value();
    QCOMPARE(slip.left(4), QByteArray("000 "));
    QCOMPARE(slip.mid(291, 2), QByteArray("00"));
    QCOMPARE(slip.mid(296, 11), QByteArray("00000000000"));
    const QByteArray summary = encodeRecord(RCSumsNR4{}).value();
    QCOMPARE(summary.mid(549), QByteArray("000"));
  }

  // Equality holds because the sample texts fit their fields and have no trailing blanks; cut text
  // or blanks at the end would not come back from the bytes.
  void roundTrip() {
    const RCSlipNR4 slip = sampleSlip(QStringLiteral("Lefèvre"), 123456);
    QCOMPARE(decodeRecord<RCSlipNR4>(encodeRecord(slip).value()).value(), slip);
    const RCSumsNR4 summary = sampleSummary();
    QCOMPARE(decodeRecord<RCSumsNR4>(encodeRecord(summary).value()).value(), summary);
    RctDataNR4 transmitter = RctDataNR4::primed();
    transmitter.RCTTYPE = 916;
    transmitter.TRANSMITTERALPHA = QStringLiteral("MM");
    transmitter.TRANSMITTERNUMERIC = 5839;
    transmitter.NAME01 = QStringLiteral("Cabinet Hébert");
    transmitter.TECHPHONE = 4165550199;
    QCOMPARE(decodeRecord<RctDataNR4>(encodeRecord(transmitter).value()).value(), transmitter);

    // One byte short of a slip. The length is checked before any field is accepted, and the
    // message gives the length that was expected.
    const auto shortRecord = decodeRecord<RCSlipNR4>(QByteArray(451, ' '));
    QVERIFY(!shortRecord);
    QVERIFY2(shortRecord.error().contains(QLatin1String("452")), qPrintable(shortRecord.error()));
  }

  void fileRewrittenInPlace() {
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("RCSlipNR4"));
    QFile old(name);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(452 * 2, 'x')); // a previous run's records
    old.close();

    const RCSlipNR4 a = sampleSlip(QStringLiteral("Aubé"), 100);
    const RCSlipNR4 b = sampleSlip(QStringLiteral("Brun"), 200);
    const RCSlipNR4 c = sampleSlip(QStringLiteral("Côté"), 300);
    {
      FixedFile<RCSlipNR4> file(name);
      QVERIFY(file.create());
      QCOMPARE(file.recordCount(), 0);
      QVERIFY(file.append(a));
      QVERIFY(file.append(b));
      QVERIFY(file.append(c));
      QCOMPARE(file.recordCount(), 3);
      QCOMPARE(file.read(1).value(), b); // reading while writing sees what was appended
      QVERIFY(file.close());
    }
    const QByteArray before = fileBytes(name);
    QCOMPARE(before.size(), 3 * 452);
    QCOMPARE(before.left(452), encodeRecord(a).value()); // no separator between records
    QCOMPARE(before.mid(452, 452), encodeRecord(b).value());

    FixedFile<RCSlipNR4> file(name);
    QVERIFY(file.open());
    QCOMPARE(file.recordCount(), 3);
    QCOMPARE(file.read(0).value(), a);
    QCOMPARE(file.read(2).value(), c);
    const RCSlipNR4 changed = sampleSlip(QStringLiteral("Brunet"), 987654);
    // Records are numbered from 0, so this replaces bytes 452 to 903. The checks below compare the
    // parts before and after with the earlier bytes to show that the neighbours are untouched.
    QVERIFY(file.rewrite(1, changed));
    QCOMPARE(file.recordCount(), 3);
    QVERIFY(file.close());

    const QByteArray after = fileBytes(name);
    QCOMPARE(after.size(), before.size());
    QCOMPARE(after.left(452), before.left(452));
    QCOMPARE(after.mid(452, 452), encodeRecord(changed).value());
    QCOMPARE(after.mid(904), before.mid(904));
  }

  void workFileHoldsEveryKind() {
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("NR4RCTTAX.001"));
    const RCSlipNR4 slip = sampleSlip(QStringLiteral("Dupré"), 123456);
    const RCSumsNR4 summary = sampleSummary();
    {
      // The file's own record type sets the length of every record in it, 452 bytes, whatever kind
      // is appended. The slip fits exactly; the summary of 552 bytes loses its last 100.
      FixedFile<RctDataNR4> work(name);
      QVERIFY(work.create());
      QVERIFY(work.append(RctDataNR4::primed()));
      QVERIFY(work.append(slip));
      QVERIFY(work.append(summary));
      QVERIFY(work.close());
    }
    const QByteArray bytes = fileBytes(name);
    QCOMPARE(bytes.size(), 3 * 452);
    QCOMPARE(bytes.mid(904), encodeRecord(summary)->left(452));

    FixedFile<RctDataNR4> work(name);
    QVERIFY(work.open());
    QCOMPARE(work.recordCount(), 3);
    QCOMPARE(work.read<RCSlipNR4>(1).value(), slip);
    // What can be read back is the summary without the group that was cut off, whose fields come
    // back as in a cleared record.
    RCSumsNR4 withoutGroup = summary;
    withoutGroup.INCCODE01.clear();
    withoutGroup.CURRENCYCODE01.clear();
    withoutGroup.CORVANEPAYERUSER_ID.clear();
    withoutGroup.CORVANERCTDISKNUMBER = 0;
    QCOMPARE(work.read<RCSumsNR4>(2).value(), withoutGroup);

    // The summary count is written into the transmitter record at the end of the run.
    RctDataNR4 transmitter = work.read(0).value();
    transmitter.SUMMARYCOUNT = 1;
    QVERIFY(work.rewrite(0, transmitter));
    QVERIFY(work.close());
    const QByteArray after = fileBytes(name);
    QCOMPARE(after.mid(13, 6), QByteArray("000001"));
    QCOMPARE(after.mid(452), bytes.mid(452));
  }

  void fileFailuresReported() {
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("RCSumsNR4"));
    QFile raw(name);
    QVERIFY(raw.open(QIODevice::WriteOnly));
    raw.write(encodeRecord(sampleSummary()).value());
    // The file is now 552 + 100 = 652 bytes, no multiple of the record length, and so open refuses
    // it as a whole, although its first record is complete.
    raw.write(QByteArray(100, ' ')); // a run that stopped inside its second record
    raw.close();

    FixedFile<RCSumsNR4> file(name);
    const WorkStatus damaged = file.open();
    QVERIFY(!damaged);
    QVERIFY2(damaged.error().contains(QLatin1String("damaged")), qPrintable(damaged.error()));
    QVERIFY(!file.isOpen());
    QVERIFY(!file.read(0));
    QVERIFY(!file.append(sampleSummary()));

    // A record whose number field holds letters.
    QByteArray bad = encodeRecord(sampleSummary()).value();
    // Seven bytes for seven at the place of the slip count, so the file's length stays right.
    // Opening succeeds, and the damage shows only when that record is read.
    bad.replace(247, 7, "00000X2");
    QVERIFY(raw.open(QIODevice::WriteOnly | QIODevice::Truncate));
    raw.write(encodeRecord(sampleSummary()).value());
    raw.write(bad);
    raw.close();
    QVERIFY(file.open());
    QCOMPARE(file.recordCount(), 2);
    QVERIFY(file.read(0));
    const auto unreadable = file.read(1);
    QVERIFY(!unreadable);
    // The message counts records from 1, while read counts from 0: read(1) reports "Record 2".
    QVERIFY2(unreadable.error().contains(QLatin1String("Record 2")) &&
                 unreadable.error().contains(QLatin1String("SUMS:NUMBERSLIPS")),
             qPrintable(unreadable.error()));

    // Index 2 is one past the last of two records. Neither reading nor rewriting there may
    // succeed, and rewrite must not lengthen the file.
    const auto beyond = file.read(2);
    QVERIFY(!beyond);
    QVERIFY(!file.rewrite(2, sampleSummary()));
    QCOMPARE(file.recordCount(), 2);

    // A record that cannot be encoded is refused and the file keeps its records.
    RCSumsNR4 negative = sampleSummary();
    negative.BOX16_GROSS = Decimal::money(-1);
    const WorkStatus refused = file.append(negative);
    QVERIFY(!refused);
    QVERIFY2(refused.error().contains(QLatin1String("SUMS:BOX16_GROSS")),
             qPrintable(refused.error()));
    QCOMPARE(file.recordCount(), 2);
    QVERIFY(file.close());
    QCOMPARE(fileBytes(name).size(), 2 * 552);

    FixedFile<RCSumsNR4> nowhere(dir.filePath(QStringLiteral("missing/RCSumsNR4")));
    QVERIFY(!nowhere.create());
  }

  // A disk that is full: the write fails and says so in the system's words. The XML file is
  // only ever created anew, never opened where it exists, so the device is the work file's.
  void diskFullReported() {
    NR4_REQUIRE_FIXTURE(QStringLiteral("/dev/full")); // a device that is always full
    FixedFile<RCSlipNR4> file(QStringLiteral("/dev/full"));
    QVERIFY(file.open());
    (void)file.append(sampleSlip(QStringLiteral("Eng"), 1));
    // The result of the append is ignored on purpose, as the data may still be in a buffer then.
    // By the time of the close the failure must have come out.
    const WorkStatus closed = file.close();
    QVERIFY(!closed);
    QVERIFY2(closed.error().contains(QLatin1String("/dev/full")), qPrintable(closed.error()));
    QVERIFY2(closed.error().contains(QLatin1String("No space left on device")),
             qPrintable(closed.error()));
  }

  // A write that stops short, here at a limit on the size of the files the process writes as
  // a nearly full disk would: the failure gives the system's reason, never "Unknown error".
  void shortWriteNamesTheReason() {
#ifdef Q_OS_UNIX
    QTemporaryDir dir;
    FixedFile<RCSlipNR4> work(dir.filePath(QStringLiteral("RCSlipNR4")));
    OutputXML xml(dir.filePath(QStringLiteral("short.xml")));
    QVERIFY(work.create());
    QVERIFY(xml.create());
    rlimit saved{};
    QVERIFY(getrlimit(RLIMIT_FSIZE, &saved) == 0);
    // Only the soft limit is lowered. The hard limit stays, so that the process may raise the soft
    // one again afterwards.
    rlimit small = saved;
    small.rlim_cur = rlim_t(1000); // inside the third record, and inside the XML's one write
    // By default this signal ends the process when a write passes the limit. Ignored, it lets the
    // write fail with EFBIG, the reason checked below.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
    WorkStatus appended;
    for (int i = 0; i < 100 && appended; ++i)
      appended = work.append(sampleSlip(QStringLiteral("Eng"), i));
    // If an append has already failed, its status is the one to check; the close counts only when
    // all the appends were accepted.
    const WorkStatus workClosed = appended ? work.close() : appended;
    for (int i = 0; i < 100; ++i)
      (void)xml.add(QStringLiteral("<slip n=\"%1\">Hélène</slip>").arg(i));
    const WorkStatus xmlClosed = xml.close();
    // The limit and the handler apply to the whole process and are restored before the checks,
    // because a failing QVERIFY returns at once and would leave them in force for the tests that
    // follow.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    for (const WorkStatus& failed : {workClosed, xmlClosed}) {
      QVERIFY(!failed);
      QVERIFY2(failed.error().contains(qt_error_string(EFBIG)), qPrintable(failed.error()));
    }
#else
    NR4_SKIP_UNLESS_CI("a file-size limit, which stops a write short");
#endif
  }

  // A link someone put at the name of a file the run creates, to a file the clerk can write or
  // to one that does not exist yet: creating never writes through it, but replaces the link by
  // a file of the run's own; opening an existing work file refuses a link.
  void linksNeverFollowed_data() {
    QTest::addColumn<bool>("xml");
    QTest::addColumn<bool>("dangling");
    QTest::newRow("work file") << false << false;
    QTest::newRow("work file, to no file") << false << true;
    QTest::newRow("XML file") << true << false;
    QTest::newRow("XML file, to no file") << true << true;
  }
  void linksNeverFollowed() {
    QFETCH(bool, xml);
    QFETCH(bool, dangling);
    QTemporaryDir dir;
    const QString victim = dir.filePath(QStringLiteral("clerk's own file"));
    const QByteArray own("not to be touched");
    // For the dangling rows the target is never made, so the link points to nothing. Creating
    // through it would make the target appear, which is checked at the end.
    if (!dangling) {
      QFile f(victim);
      QVERIFY(f.open(QIODevice::WriteOnly) && f.write(own) == own.size());
    }
    const QString name = dir.filePath(QStringLiteral("NR4RCTTAX.001"));
    QVERIFY(QFile::link(victim, name));
    if (xml) {
      OutputXML out(name);
      QVERIFY(out.create());
      QVERIFY(out.add(QStringLiteral("<Return>")));
      QVERIFY(out.close());
      QCOMPARE(fileBytes(name), QByteArray("<Return>\r\n"));
    } else {
      FixedFile<RCSlipNR4> refused(name);
      // Even a link to nothing must be refused here. This uses an object of its own, so the create
      // that follows starts fresh.
      QVERIFY(!refused.open());
      FixedFile<RCSlipNR4> work(name);
      QVERIFY(work.create());
      QVERIFY(work.append(sampleSlip(QStringLiteral("Eng"), 1)));
      QVERIFY(work.close());
      QCOMPARE(fileBytes(name).size(), 452);
    }
    QVERIFY(!QFileInfo(name).isSymLink());
    if (dangling)
      QVERIFY(!QFileInfo::exists(victim));
    else
      QCOMPARE(fileBytes(victim), own);
  }

  void xmlLines() {
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("NR4-2009-48213377-001.xml"));
    QFile old(name);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("an older return that is much longer than the new one");
    old.close();

    OutputXML xml(name);
    QVERIFY(!xml.add(QStringLiteral("<Return>"))); // not created yet
    QVERIFY(xml.create());
    QVERIFY(xml.add(QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1252\"?>")));
    // The trailing blanks are dropped from the line, and the dash becomes the single byte 0x96.
    QVERIFY(xml.add(QStringLiteral("<l1_nm>Société Générale – Zoë</l1_nm>   ")));
    QVERIFY(xml.add(QString()));
    // The longest line allowed. The limit counts characters, one byte each in windows-1252; in
    // UTF-8 these 250 letters would take 500 bytes.
    QVERIFY(xml.add(QString(250, u'é')));

    // One line for each reason to refuse: one character too long, a letter outside windows-1252, a
    // line break, a control character, and a tab. None of them may leave bytes behind, as the
    // comparison of the whole file shows.
    const QStringList refused{QString(251, u'a'), QStringLiteral("<nm>Łukasz</nm>"),
                              QStringLiteral("<a>\r\n</a>"), QStringLiteral("<nm>A\u0001B</nm>"),
                              QStringLiteral("<nm>A\tB</nm>")};
    for (const QString& line : refused) {
      const WorkStatus s = xml.add(line);
      QVERIFY2(!s, qPrintable(line));
      QVERIFY(s.error().contains(QLatin1String("NR4-2009-48213377-001.xml")));
    }
    QVERIFY(xml.close());

    QCOMPARE(fileBytes(name),
             QByteArray("<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n"
                        "<l1_nm>Soci\xE9t\xE9 G\xE9n\xE9rale \x96 Zo\xEB</l1_nm>\r\n"
                        "\r\n") +
                 QByteArray(250, '\xE9') + "\r\n");
  }

  // About 600 KB in 20000 lines, each encoded separately for the expected bytes, so that a line
  // lost, repeated or broken anywhere in a large file would show.
  void xmlLargeReturn() {
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("big.xml"));
    OutputXML xml(name);
    QVERIFY(xml.create());
    QByteArray expected;
    for (int i = 0; i < 20000; ++i) {
      const QString line = QStringLiteral("<slip n=\"%1\">Hélène</slip>").arg(i);
      QVERIFY(xml.add(line));
      expected += cp1252::encode(line).value() + "\r\n";
    }
    QVERIFY(xml.close());
    QCOMPARE(fileBytes(name), expected);
  }
};

NR4_TEST(WorkFilesTest)
#include "WorkFilesTest.moc"
