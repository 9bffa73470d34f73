// The XML return: the element writer's rules, the document made from the work records down to
// its bytes, returns spread over several work files, the runs that must leave the earlier
// return as it was, and the names the run creates, where a planted link is never followed.
#include "core/efile/RevCanMakeXML.h"
#include "Fixtures.h"
#include "ReturnFixture.h"
#include "TestDirs.h"
#include "TestMain.h"
#include "core/base/Cp1252.h"
#include "core/data/WorkFiles.h"
#include "core/efile/RevCanMakeFile.h"
#include "core/efile/XmlWriter.h"
#include "core/shell/DataDirectory.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <QXmlStreamReader>
#include <memory>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <sys/resource.h>
#endif

using namespace nr4;

// Both record types travel as columns of QTest data tables, so Qt's metatype system must know
// them. The declarations have to stand outside any namespace and before the first addColumn or
// QFETCH that uses the types.
Q_DECLARE_METATYPE(nr4::RCSlipNR4)
Q_DECLARE_METATYPE(nr4::RCSumsNR4)

namespace {

// wholeDocument expects the 48213377 in this name as the document's sbmt_ref_id, and no sample
// record holds that number. A change to the name therefore needs the same change in the expected
// lines.
const QString kShortName = QStringLiteral("NR4-2009-48213377-001.xml");

// `level` is the number of blanks, not the nesting depth. The writer indents by three for each
// depth, so an element two levels below the root is at(6, ...).
QString at(int level, const QString& text) {
  return QString(level, u' ') + text;
}

// SUMMARYCOUNT is left out because WorkRun::finish fills it in. Some values are chosen to show how
// they are reshaped: 12345 must come out padded as MM012345, and the telephone 6135551234, too
// large for 32 bits, as 613 and 555-1234.
RctDataNR4 sampleTransmitter() {
  RctDataNR4 t;
  t.RCTTYPE = 916;
  t.FEDDATATYPE = 1;
  t.TRANSMITTERALPHA = QStringLiteral("MM");
  t.TRANSMITTERNUMERIC = 12345;
  t.FEDTRANSMITTERTYPE = 1;
  t.NAME01 = QStringLiteral("Example Transmitter Ltd");
  t.ADDR01 = QStringLiteral("100 Main Street");
  t.CITY = QStringLiteral("Ottawa");
  t.PROV = QStringLiteral("ON");
  t.COUNTRY_CODE = QStringLiteral("CAN");
  t.POSTCODE = QStringLiteral("K1A0B1");
  t.TECHNAME = QStringLiteral("Jane Contact");
  t.TECHPHONE = 6135551234;
  t.LANGCODE = QStringLiteral("E");
  return t;
}

// A valid slip for an individual with amounts on the first income line only. Decimal::money takes
// cents, so 123456 is 1234.56. Tests copy the slip and change single fields, so a new value here
// shifts the expected lines of several tests.
RCSlipNR4 sampleSlip() {
  RCSlipNR4 s;
  s.RCTTYPE = 220;
  s.SURNAME_1 = QStringLiteral("Smith");
  s.GIVEN_1 = QStringLiteral("Renée");
  s.INITIAL_1 = QStringLiteral("Q");
  s.ADDR_01 = QStringLiteral("1 Elm St");
  s.CITY = QStringLiteral("Boston");
  s.STATE = QStringLiteral("MA");
  s.COUNTRY_CODE = QStringLiteral("USA");
  s.PCODE = QStringLiteral("02110");
  s.TAXCOUNTRYCODE = QStringLiteral("USA");
  s.FOREIGNSIN = QStringLiteral("123456789");
  s.PAYERNR_ACCTNUMBERALPHA = QStringLiteral("NRA");
  s.PAYERNR_ACCTNUMBERNUM = 123456;
  s.RCPTTYPE = QStringLiteral("1");
  s.PAYERREMITTERIDENT = QStringLiteral("R-001");
  s.INCCODE01 = 11;
  s.COUNTRYCODE01 = QStringLiteral("CAD");
  s.BOX16_GROSS = Decimal::money(123456);
  s.BOX17_WITHHELD = Decimal::money(18518);
  s.BOX18_EXEMPTCODE = QStringLiteral("H");
  return s;
}

RCSumsNR4 sampleSummary() {
  RCSumsNR4 s;
  s.RCTTYPE = 421;
  s.NR_ACCTNUMBERALPHA = QStringLiteral("NRA");
  s.NR_ACCTNUMBERNUM = 123456;
  s.SLIPNAME_01 = QStringLiteral("Example Payer Inc");
  s.FILERNAME_03 = QStringLiteral("Tech Contact");
  s.SLIPADDR_01 = QStringLiteral("200 Bay St");
  s.SLIPCITY = QStringLiteral("Toronto");
  s.SLIPPROV = QStringLiteral("ON");
  s.SLIPCOUNTRY_CODE = QStringLiteral("CAN");
  s.SLIPPCODE = QStringLiteral("M5J2J1");
  s.CONTACTNAME = QStringLiteral("Jane Contact");
  s.CONTACTPHONE = 6135551234;
  s.YEAR = 2009;
  s.NUMBERSLIPS = 1;
  s.BOX16_GROSS = Decimal::money(123456);
  s.BOX17_WITHHELD = Decimal::money(18518);
  return s;
}

// The work files of a run, written record by record as the filing run writes them: back to
// back, a new file after every 3000 records (the transmitter record counted in the first), and
// the count of summaries put into the transmitter record at the end. Unlike the filing run it
// also writes the work files that no run should leave.
class WorkRun {
public:
  // The first work file is created at once, so finish() has a first file even if nothing was
  // added. The directory is joined to the file name as it stands and must end with a separator.
  explicit WorkRun(QString dir) : dir_(std::move(dir)) { nextFile(); }

  // Writes any kind of work record to the current file, and counts summaries for the transmitter
  // record. A failed write does not stop the chain of calls: check() remembers it and finish()
  // then gives back no files.
  template <WorkRecord S> WorkRun& add(const S& record) {
    check(file_->append(record));
    if constexpr (std::is_same_v<S, RCSumsNR4>) ++summaries_;
    return added();
  }
  // Stores bytes without encoding them, so that a test can plant a damaged record. The caller must
  // pass exactly one record's length, or the records after it are misaligned. A summary added this
  // way would not be counted.
  WorkRun& addBytes(const QByteArray& record) {
    check(file_->appendBytes(record));
    return added();
  }
  WorkRun& transmitterAndPayer(int slips, RCSlipNR4 slip = sampleSlip(),
                               RCSumsNR4 summary = sampleSummary()) {
    add(sampleTransmitter());
    return payer(slips, std::move(slip), std::move(summary));
  }
  // Writes the same slip `slips` times and then the summary, the order a payer's records have in a
  // run. The summary is taken by value because its slip count is overwritten here, whatever the
  // caller had set.
  WorkRun& payer(int slips, RCSlipNR4 slip = sampleSlip(), RCSumsNR4 summary = sampleSummary()) {
    for (int i = 0; i < slips; ++i)
      add(slip);
    summary.NUMBERSLIPS = slips;
    return add(summary);
  }

  // Closes the files and gives the transmitter record its count (the summaries written, unless
  // told otherwise); the run's work files, or none when a write failed.
  QStringList finish(std::optional<int> summaryCount = {}) {
    // The current file must be closed before the first one is opened again below, as the two are
    // the same file in a run of up to 2999 records. After the reset nothing more can be added, so
    // this is the last call on a run.
    check(file_->close());
    file_.reset();
    FixedFile<RctDataNR4> first(files_.first());
    check(first.open());
    // Only a first record that starts with the transmitter's type is rewritten. The run that
    // begins with a slip has to keep its wrong first record for the test to mean anything.
    if (first.recordCount() > 0 && first.readBytes(0).value().startsWith("916")) {
      auto t = first.read(0);
      check(t.status());
      if (t) {
        // A count passed by the caller wins over the real one, which is how a test makes the
        // transmitter record disagree with the summaries that follow it.
        t.value().SUMMARYCOUNT = summaryCount.value_or(summaries_);
        check(first.rewrite(0, t.value()));
      }
    }
    check(first.close());
    // An empty list stands for a failed write, so a test can check the list before it trusts the
    // files.
    return error_.isEmpty() ? files_ : QStringList();
  }
  const QString& error() const { return error_; }

private:
  // The count runs over all files and all kinds of record. The next file is opened as soon as the
  // 3000th record is in, not when the 3001st arrives, so a run of exactly 3000 records also has an
  // empty second file.
  WorkRun& added() {
    if (++records_ % kRecordsPerWorkFile == 0) nextFile();
    return *this;
  }
  // Files are numbered from 1. On the call from the constructor there is no open file yet to
  // close.
  void nextFile() {
    if (file_) check(file_->close());
    files_.append(dir_ + returnWorkFileName(int(files_.size()) + 1));
    file_ = std::make_unique<FixedFile<RctDataNR4>>(files_.last());
    check(file_->create());
  }
  // Keeps the first error, since later ones are likely to be its consequences.
  void check(const WorkStatus& s) {
    if (!s && error_.isEmpty()) error_ = s.error();
  }

  QString dir_;
  QStringList files_;
  qint64 records_ = 0;
  int summaries_ = 0;
  // Declared for transmitter records, but slips and summaries go through the same object, so one
  // open file serves the whole run.
  std::unique_ptr<FixedFile<RctDataNR4>> file_;
  QString error_;
};

// A file that cannot be opened gives the same empty array as an empty file. Callers compare with
// contents that are not empty, so a missing file still fails the test.
QByteArray fileBytes(const QString& name) {
  QFile f(name);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The document's lines without their line ends.
QStringList lines(const QString& name) {
  // Splitting at the full CR LF pair leaves a lone line feed inside a line, where a comparison
  // shows it.
  QStringList result = cp1252::decode(fileBytes(name)).split(QStringLiteral("\r\n"));
  // The line end of the last line yields one empty string, which is dropped. Only one is dropped,
  // so an extra blank line at the end stays visible. An empty file becomes an empty list, which
  // leafElement needs to recognise a value that wrote nothing.
  if (!result.isEmpty() && result.last().isEmpty()) result.removeLast();
  return result;
}

// The lines the writer writes for `write`, each without its line end.
template <class Write> QStringList writerLines(const QString& dir, Write&& write) {
  // Goes through a real file, so the lines checked are those that reached the disk after close().
  // A failure comes back as a marker line that matches no expected list, and the comparison then
  // prints what went wrong.
  const QString name = dir + QStringLiteral("lines.xml");
  OutputXML out(name);
  if (!out.create()) return {QStringLiteral("<cannot create>")};
  XmlWriter w(out);
  write(w);
  if (!w.status() || !out.close()) return {QStringLiteral("<cannot write>")};
  return lines(name);
}

// Counts of the elements under each Return: its slips and summaries, in document order.
struct ReturnShape {
  int slips = 0;
  int summaries = 0;
  // QCOMPARE on lists of shapes needs this operator.
  bool operator==(const ReturnShape&) const = default;
};
// Reads the document with Qt's own parser instead of searching its text, so this is also a test
// that it is well formed. An unreadable file gives an empty list, which no test expects.
QList<ReturnShape> returnsOf(const QString& name) {
  QFile f(name);
  if (!f.open(QIODevice::ReadOnly)) return {};
  QXmlStreamReader xml(&f);
  QList<ReturnShape> returns;
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    // Slips and summaries are counted for the Return opened last. One that stood before any Return
    // would be passed over and so be missing from the counts.
    if (xml.name() == u"Return")
      returns.append(ReturnShape{});
    else if (xml.name() == u"NR4Slip" && !returns.isEmpty())
      ++returns.last().slips;
    else if (xml.name() == u"NR4Summary" && !returns.isEmpty())
      ++returns.last().summaries;
  }
  // A broken or cut-off document ends the loop with an error. The extra shape of -1 makes the list
  // differ from any expected one, even if the counts up to the error were right.
  if (xml.hasError()) returns.append(ReturnShape{-1, -1}); // not well formed
  return returns;
}

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data supplies the rows for
// the slot named before that ending, which then runs once for each row. The class is defined in a
// .cpp file, so its moc output has to be included at the end.
class RevCanMakeXMLTest : public QObject {
  Q_OBJECT

private:
  // Makes the return at the one name that the tests inspect afterwards. Without a progress
  // function the run gets an empty one.
  XmlReturnResult make(const QStringList& files, const Progress& progress = {}) {
    return RevCanMakeXML(files, xmlName(), progress);
  }
  QString xmlName() const { return dirs_->dataPath() + kShortName; }
  // The name under which the new return grows until it is complete. Tests look here to see that a
  // finished or failed run has cleared it away.
  QString partName() const { return xmlName() + QStringLiteral(".part"); }
  // A return of the same name that an earlier run left; a run that fails must leave it whole.
  static QByteArray earlierReturn() { return QByteArrayLiteral("an earlier return\r\n"); }
  // The number of bytes written is compared as well, because a short earlier return would make the
  // later check for unchanged bytes fail for the wrong reason.
  bool putEarlierReturn() const {
    QFile f(xmlName());
    return f.open(QIODevice::WriteOnly) && f.write(earlierReturn()) == earlierReturn().size();
  }
  // Nothing at all at `name`, not even a link.
  static bool nothingAt(const QString& name) {
    // exists() follows a link, so it says no for a link whose target is missing. The second check
    // is what finds such a dangling link.
    const QFileInfo info(name);
    return !info.exists() && !info.isSymLink();
  }
  std::unique_ptr<nr4test::TestDirs> dirs_;

private slots:
  // Runs before every test and every data row, so files, links and an earlier return left by one
  // row cannot reach the next.
  void init() { dirs_ = std::make_unique<nr4test::TestDirs>(); }
  void cleanup() { dirs_.reset(); }

  void leafElement_data() {
    QTest::addColumn<QString>("kind"); // required, optional or amount
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected"); // empty: no line at all

    QTest::newRow("markup escaped") << "optional"
                                    << "Smith & Sons <Ltd>"
                                    << "<v>Smith &amp; Sons &lt;Ltd&gt;</v>";
    // The writer never takes its input as already escaped: the ampersand of "&amp;" is escaped
    // like any other.
    QTest::newRow("entity text escaped again") << "optional"
                                               << "A&amp;B"
                                               << "<v>A&amp;amp;B</v>";
    QTest::newRow("quotes escaped") << "required"
                                    << "\"O'Hara\""
                                    << "<v>&quot;O&apos;Hara&quot;</v>";
    QTest::newRow("accents as they are") << "optional"
                                         << "Société"
                                         << "<v>Société</v>";
    // Leading blanks may belong to a right-aligned number, and the row pins down that only the
    // trailing ones go.
    QTest::newRow("trailing blanks dropped, leading kept") << "required"
                                                           << "   000042   "
                                                           << "<v>   000042</v>";
    // A code made up entirely of zeros counts as not given and leaves no element. The next row
    // shows that a required element keeps its zeros.
    QTest::newRow("optional code of zeros") << "optional"
                                            << "00"
                                            << "";
    QTest::newRow("required code of zeros") << "required"
                                            << "00000000000000000000"
                                            << "<v>00000000000000000000</v>";
    // The test for zeros is made on the value before its blanks are cut. "00  " is not all zeros,
    // so it is written, and appears as 00 after the cut.
    QTest::newRow("zeros then blanks are no code of zeros") << "optional"
                                                            << "00  "
                                                            << "<v>00</v>";
    QTest::newRow("optional blank") << "optional"
                                    << "     "
                                    << "";
    // A required element is written even when nothing remains of its value, as an open and a close
    // tag on one line.
    QTest::newRow("required blank") << "required"
                                    << "     "
                                    << "<v></v>";
    QTest::newRow("amount") << "amount"
                            << "1234.56"
                            << "<v>1234.56</v>";
    // The amount is parsed with two decimals, so 0.5 must come out as 0.50.
    QTest::newRow("amount of half a dollar") << "amount"
                                             << "0.5"
                                             << "<v>0.50</v>";
    QTest::newRow("amount of nothing") << "amount"
                                       << "0.00"
                                       << "";
  }
  void leafElement() {
    QFETCH(QString, kind);
    QFETCH(QString, value);
    QFETCH(QString, expected);
    const QStringList written = writerLines(dirs_->dataPath(), [&](XmlWriter& w) {
      if (kind == u"required")
        w.required(QStringLiteral("v"), value);
      else if (kind == u"optional")
        w.optional(QStringLiteral("v"), value);
      else
        w.amount(QStringLiteral("v"), Decimal::parse(value, 2).value());
    });
    // An empty `expected` means that no line was written at all. That differs from an empty
    // element, which would be the line <v></v>.
    QCOMPARE(written, expected.isEmpty() ? QStringList() : QStringList{expected});
  }

  void nestingAndAttributes() {
    const QStringList written = writerLines(dirs_->dataPath(), [](XmlWriter& w) {
      // The root's start tag is handed over ready made, one string for each line, and is written
      // without escaping or indentation. The name passed first is still needed for the closing
      // tag.
      w.openRoot(QStringLiteral("Root"),
                 {QStringLiteral("<Root a=\"1\""), QStringLiteral("b=\"2\">")});
      w.open(QStringLiteral("A"));
      // Attribute values are escaped like text, but the omission of zero amounts does not apply to
      // them: "0.00" stays. The NR4_TAMT totals depend on this.
      w.open(QStringLiteral("B"), {{QStringLiteral("x"), QStringLiteral("0.00")},
                                   {QStringLiteral("y"), QStringLiteral("1&2")}});
      w.required(QStringLiteral("c"), QStringLiteral("v"));
      // The three calls close B, A and the root in that order, each at the indentation of its own
      // start tag.
      w.close();
      w.close();
      w.close();
    });
    QCOMPARE(written, (QStringList{"<Root a=\"1\"", "b=\"2\">", at(3, "<A>"),
                                   at(6, "<B x=\"0.00\" y=\"1&amp;2\">"), at(9, "<c>v</c>"),
                                   at(6, "</B>"), at(3, "</A>"), "</Root>"}));
  }

  // One payer with one slip, to the byte: the prolog, every element in its place and at its
  // indentation, lines ended by carriage return and line feed, Windows-1252 text.
  void wholeDocument() {
    const QStringList files = WorkRun(dirs_->startPath()).transmitterAndPayer(1).finish();
    QVERIFY(!files.isEmpty());
    const XmlReturnResult result = make(files);
    QVERIFY2(result.written(), qPrintable(result.message));
    QCOMPARE(result.summaries, 1);
    QCOMPARE(result.slips, 1);

    // Fixed widths are part of the expectation: summary count 1 becomes 000001 in the transmitter
    // part and slip count 1 becomes 0000001 in the summary. Fields that the samples leave empty,
    // such as a second address line, must leave no line. The order matters too, since the whole
    // list is compared.
    const QStringList expected{
        "<?xml version=\"1.0\" encoding=\"Windows-1252\"?>",
        "<Submission xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"",
        "xsi:noNamespaceSchemaLocation=\"layout-topologie.xsd\">",
        at(3, "<T619>"),
        at(6, "<sbmt_ref_id>48213377</sbmt_ref_id>"),
        at(6, "<rpt_tcd>O</rpt_tcd>"),
        at(6, "<trnmtr_nbr>MM012345</trnmtr_nbr>"),
        at(6, "<trnmtr_tcd>1</trnmtr_tcd>"),
        at(6, "<summ_cnt>000001</summ_cnt>"),
        at(6, "<lang_cd>E</lang_cd>"),
        at(6, "<TRNMTR_NM>"),
        at(9, "<l1_nm>Example Transmitter Ltd</l1_nm>"),
        at(6, "</TRNMTR_NM>"),
        at(6, "<TRNMTR_ADDR>"),
        at(9, "<addr_l1_txt>100 Main Street</addr_l1_txt>"),
        at(9, "<cty_nm>Ottawa</cty_nm>"),
        at(9, "<prov_cd>ON</prov_cd>"),
        at(9, "<cntry_cd>CAN</cntry_cd>"),
        at(9, "<pstl_cd>K1A0B1</pstl_cd>"),
        at(6, "</TRNMTR_ADDR>"),
        at(6, "<CNTC>"),
        at(9, "<cntc_nm>Jane Contact</cntc_nm>"),
        at(9, "<cntc_area_cd>613</cntc_area_cd>"),
        at(9, "<cntc_phn_nbr>555-1234</cntc_phn_nbr>"),
        at(6, "</CNTC>"),
        at(3, "</T619>"),
        at(3, "<Return>"),
        at(6, "<NR4>"),
        at(9, "<NR4Slip>"),
        at(12, "<RCPNT_NM>"),
        at(15, "<snm>Smith</snm>"),
        at(15, "<gvn_nm>Renée</gvn_nm>"),
        at(15, "<init>Q</init>"),
        at(12, "</RCPNT_NM>"),
        at(12, "<RCPNT_ADDR>"),
        at(15, "<addr_l1_txt>1 Elm St</addr_l1_txt>"),
        at(15, "<cty_nm>Boston</cty_nm>"),
        at(15, "<ste_cd>MA</ste_cd>"),
        at(15, "<cntry_cd>USA</cntry_cd>"),
        at(15, "<fgn_pstl_cd>02110</fgn_pstl_cd>"),
        at(12, "</RCPNT_ADDR>"),
        at(12, "<tx_cntry_cd>USA</tx_cntry_cd>"),
        at(12, "<fssn_nbr>123456789</fssn_nbr>"),
        at(12, "<nr_acct_nbr>NRA123456</nr_acct_nbr>"),
        at(12, "<rcpnt_tcd>1</rcpnt_tcd>"),
        at(12, "<payr_nbr>R-001</payr_nbr>"),
        at(12, "<inc_1_tcd>11</inc_1_tcd>"),
        at(12, "<crcy_1_cd>CAD</crcy_1_cd>"),
        at(12, "<tx_xmpt_1_cd>H</tx_xmpt_1_cd>"),
        at(12, "<NR4_AMT>"),
        at(15, "<gro_1_incamt>1234.56</gro_1_incamt>"),
        at(15, "<nr_tx_1_amt>185.18</nr_tx_1_amt>"),
        at(12, "</NR4_AMT>"),
        at(12, "<rpt_tcd>O</rpt_tcd>"),
        at(9, "</NR4Slip>"),
        at(9, "<NR4Summary>"),
        at(12, "<nr_acct_nbr>NRA123456</nr_acct_nbr>"),
        at(12, "<PAYR_NM>"),
        at(15, "<l1_nm>Example Payer Inc</l1_nm>"),
        at(15, "<l3_nm>Tech Contact</l3_nm>"),
        at(12, "</PAYR_NM>"),
        at(12, "<PAYR_ADDR>"),
        at(15, "<addr_l1_txt>200 Bay St</addr_l1_txt>"),
        at(15, "<cty_nm>Toronto</cty_nm>"),
        at(15, "<prov_cd>ON</prov_cd>"),
        at(15, "<cntry_cd>CAN</cntry_cd>"),
        at(15, "<pstl_cd>M5J2J1</pstl_cd>"),
        at(12, "</PAYR_ADDR>"),
        at(12, "<CNTC>"),
        at(15, "<cntc_nm>Jane Contact</cntc_nm>"),
        at(15, "<cntc_area_cd>613</cntc_area_cd>"),
        at(15, "<cntc_phn_nbr>555-1234</cntc_phn_nbr>"),
        at(12, "</CNTC>"),
        at(12, "<tx_yr>2009</tx_yr>"),
        at(12, "<slp_cnt>0000001</slp_cnt>"),
        at(12, "<rpt_tcd>O</rpt_tcd>"),
        at(12, "<NR4_TAMT tot_incamt=\"1234.56\" tot_tx_wthld=\"185.18\">"),
        at(15, "<tot_gro_1_incamt>1234.56</tot_gro_1_incamt>"),
        at(15, "<tot_nr_tx_1_amt>185.18</tot_nr_tx_1_amt>"),
        at(12, "</NR4_TAMT>"),
        at(9, "</NR4Summary>"),
        at(6, "</NR4>"),
        at(3, "</Return>"),
        "</Submission>",
    };
    QCOMPARE(lines(xmlName()), expected);
    const QByteArray bytes = fileBytes(xmlName());
    // Equal counts mean that no line feed stands without its carriage return.
    QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
    QVERIFY(bytes.endsWith("</Submission>\r\n"));
    // Checks the raw byte, because lines() has already decoded the text: é is the single byte E9
    // in Windows-1252 but two bytes in UTF-8. The literal is split since the e after it is a
    // hexadecimal digit and would otherwise be read as part of the escape.
    QVERIFY(bytes.contains("<gvn_nm>Ren\xE9"
                           "e</gvn_nm>"));
    QVERIFY(!QFileInfo::exists(xmlName() + QStringLiteral(".part")));
    NR4_VERIFY_SCHEMA(xmlName());
  }

  void slipElements_data() {
    QTest::addColumn<RCSlipNR4>("slip");
    QTest::addColumn<QStringList>("present"); // whole lines, with their indentation
    // Searched for as "<name>", so RCPNT_NM is not found inside SEC_RCPNT_NM. An element written
    // with attributes would not be found.
    QTest::addColumn<QStringList>("absent");  // element names
    // False only skips the schema check. It does not assert that the schema rejects the document.
    QTest::addColumn<bool>("valid");          // against the authority's schema

    RCSlipNR4 s = sampleSlip();
    QTest::newRow("individual") << s
                                << QStringList{at(12, "<RCPNT_NM>"), at(15, "<snm>Smith</snm>")}
                                << QStringList{"SEC_RCPNT_NM", "ENTPRS_NM"} << true;
    // Type 2 adds the second recipient's name after the first. No second initial is set, so
    // sec_init must be absent.
    s.RCPTTYPE = QStringLiteral("2");
    s.SURNAME_2 = QStringLiteral("Dupré");
    s.GIVEN_2 = QStringLiteral("Marc");
    QTest::newRow("joint") << s
                           << QStringList{at(12, "<RCPNT_NM>"), at(12, "<SEC_RCPNT_NM>"),
                                          at(15, "<sec_snm>Dupré</sec_snm>"),
                                          at(15, "<sec_gvn_nm>Marc</sec_gvn_nm>")}
                           << QStringList{"ENTPRS_NM", "sec_init"} << true;
    s = sampleSlip();
    // With type 3 the name comes from NAME_01. The surname and given name are still in the slip,
    // and the absent RCPNT_NM shows that the type decides, not which fields are filled.
    s.RCPTTYPE = QStringLiteral("3");
    s.NAME_01 = QStringLiteral("Smith & Sons <Ltd>");
    QTest::newRow("corporation with markup in its name")
        << s
        << QStringList{at(12, "<ENTPRS_NM>"), at(15, "<l1_nm>Smith &amp; Sons &lt;Ltd&gt;</l1_nm>")}
        << QStringList{"RCPNT_NM", "SEC_RCPNT_NM", "l2_nm"} << true;
    s = sampleSlip();
    // A blank type is treated as an individual for the name, while the required type element is
    // written empty. The schema check is therefore left out.
    s.RCPTTYPE.clear();
    QTest::newRow("blank type") << s
                                << QStringList{at(12, "<RCPNT_NM>"),
                                               at(12, "<rcpnt_tcd></rcpnt_tcd>")}
                                << QStringList{"SEC_RCPNT_NM", "ENTPRS_NM"} << false;
    s = sampleSlip();
    // One amount that is not zero is enough to keep the income line with its codes; the zero
    // amount itself is left out.
    s.BOX17_WITHHELD = Decimal::money(0);
    QTest::newRow("box 16 only") << s
                                 << QStringList{at(12, "<inc_1_tcd>11</inc_1_tcd>"),
                                                at(12, "<crcy_1_cd>CAD</crcy_1_cd>"),
                                                at(15, "<gro_1_incamt>1234.56</gro_1_incamt>")}
                                 << QStringList{"nr_tx_1_amt", "inc_2_tcd", "crcy_2_cd",
                                                "tx_xmpt_2_cd"}
                                 << true;
    s = sampleSlip();
    // With both amounts zero the codes of the line go too, although the slip still has income code
    // 11 and currency CAD. The group NR4_AMT is not opened with nothing to put in it.
    s.BOX16_GROSS = Decimal::money(0);
    s.BOX17_WITHHELD = Decimal::money(0);
    QTest::newRow("no amounts") << s << QStringList{at(12, "<rpt_tcd>O</rpt_tcd>")}
                                << QStringList{"inc_1_tcd", "crcy_1_cd", "tx_xmpt_1_cd", "NR4_AMT"}
                                << true;
    s = sampleSlip();
    // Income code 0 becomes 00 and is omitted as a code of zeros, but the currency beside it
    // stays. The identifier is written as a required element, so its twenty zeros are kept.
    s.INCCODE01 = 0;
    s.FOREIGNSIN = QString(20, u'0');
    QTest::newRow("income code 00, identifier of zeros")
        << s
        << QStringList{at(12, "<crcy_1_cd>CAD</crcy_1_cd>"),
                       at(12, "<fssn_nbr>00000000000000000000</fssn_nbr>")}
        << QStringList{"inc_1_tcd"} << true;
    s = sampleSlip();
    s.BOX16_GROSS = Decimal::money(0);
    s.BOX17_WITHHELD = Decimal::money(0);
    // The second line stands on its own when the first has no amounts. Its code 2 is padded to 02,
    // and the withheld amount alone brings in the line: 99999999999 cents is 999999999.99.
    s.INCCODE02 = 2;
    s.COUNTRYCODE02 = QStringLiteral("USD");
    s.BOX27_WITHHELD = Decimal::money(99999999999);
    QTest::newRow("line 2 only, largest amount")
        << s
        << QStringList{at(12, "<inc_2_tcd>02</inc_2_tcd>"), at(12, "<crcy_2_cd>USD</crcy_2_cd>"),
                       at(15, "<nr_tx_2_amt>999999999.99</nr_tx_2_amt>")}
        << QStringList{"inc_1_tcd", "gro_1_incamt", "gro_2_incamt"} << true;
  }
  void slipElements() {
    QFETCH(RCSlipNR4, slip);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    QFETCH(bool, valid);
    const QStringList files = WorkRun(dirs_->startPath()).transmitterAndPayer(1, slip).finish();
    const XmlReturnResult result = make(files);
    QVERIFY2(result.written(), qPrintable(result.message));
    const QStringList doc = lines(xmlName());
    // These are whole lines with their indentation, so an element at the wrong depth counts as
    // missing.
    for (const QString& l : present)
      QVERIFY2(doc.contains(l), qPrintable(l));
    const QString text = doc.join(u'\n');
    for (const QString& name : absent)
      QVERIFY2(!text.contains(u'<' + name + u'>'), qPrintable(name));
    QCOMPARE(returnsOf(xmlName()), (QList<ReturnShape>{{1, 1}}));
    if (valid) NR4_VERIFY_SCHEMA(xmlName());
  }

  void summaryTotals_data() {
    QTest::addColumn<RCSumsNR4>("summary");
    QTest::addColumn<QStringList>("totals"); // NR4_TAMT from its open tag to its close tag

    RCSumsNR4 s = sampleSummary();
    // The other four amounts are zero in the sample already. With nothing to total, the whole
    // NR4_TAMT element is missing, attributes included.
    s.BOX16_GROSS = s.BOX17_WITHHELD = Decimal::money(0);
    QTest::newRow("all six zero") << s << QStringList();
    // A single amount, here 1000 cents, opens the group. Both attributes are then written, the tax
    // total as 0.00, while zero amounts inside the group are still left out.
    s.GROSSNR601_602 = Decimal::money(1000);
    QTest::newRow("only the non-slip income")
        << s
        << QStringList{at(12, "<NR4_TAMT tot_incamt=\"10.00\" tot_tx_wthld=\"0.00\">"),
                       at(15, "<tot_nrpt_incamt>10.00</tot_nrpt_incamt>"), at(12, "</NR4_TAMT>")};
    s = sampleSummary();
    s.BOX26_GROSS = Decimal::money(50);
    s.BOX27_WITHHELD = Decimal::money(1);
    // The attributes are sums over three amounts: 1234.56 + 0.50 + 99999999999.99 =
    // 100000001235.05 for income and 185.18 + 0.01 + 1.00 = 186.19 for tax. The sum has one more
    // digit than the largest single amount, so it tests the width as well.
    s.GROSSNR601_602 = Decimal::money(9999999999999);
    s.TAXNR601_602 = Decimal::money(100);
    QTest::newRow("all six")
        << s
        << QStringList{at(12, "<NR4_TAMT tot_incamt=\"100000001235.05\" tot_tx_wthld=\"186.19\">"),
                       at(15, "<tot_gro_1_incamt>1234.56</tot_gro_1_incamt>"),
                       at(15, "<tot_nr_tx_1_amt>185.18</tot_nr_tx_1_amt>"),
                       at(15, "<tot_gro_2_incamt>0.50</tot_gro_2_incamt>"),
                       at(15, "<tot_nr_tx_2_amt>0.01</tot_nr_tx_2_amt>"),
                       at(15, "<tot_nrpt_incamt>99999999999.99</tot_nrpt_incamt>"),
                       at(15, "<tot_nr_nrpt_tx_amt>1.00</tot_nr_nrpt_tx_amt>"),
                       at(12, "</NR4_TAMT>")};
  }
  void summaryTotals() {
    QFETCH(RCSumsNR4, summary);
    QFETCH(QStringList, totals);
    // The slip has no amounts, so the expected totals can come only from the summary record and
    // not from adding up slips.
    RCSlipNR4 slip = sampleSlip();
    slip.BOX16_GROSS = slip.BOX17_WITHHELD = Decimal::money(0);
    const QStringList files =
        WorkRun(dirs_->startPath()).transmitterAndPayer(1, slip, summary).finish();
    const XmlReturnResult result = make(files);
    QVERIFY2(result.written(), qPrintable(result.message));
    const QStringList doc = lines(xmlName());
    // The slip holds an identical rpt_tcd line, so the search starts at the summary. In the
    // summary this line comes directly before the totals.
    const qsizetype from =
        doc.indexOf(at(12, "<rpt_tcd>O</rpt_tcd>"), doc.indexOf(at(9, "<NR4Summary>")));
    const qsizetype to = doc.indexOf(at(9, "</NR4Summary>"));
    QVERIFY(from > 0 && to > from);
    // Takes everything between the report type and the end of the summary. It is empty when
    // NR4_TAMT is missing, and a stray extra line would also show up.
    QCOMPARE(doc.mid(from + 1, to - from - 1), totals);
    NR4_VERIFY_SCHEMA(xmlName());
  }

  void transmitterValues_data() {
    QTest::addColumn<int>("dataType");
    // 64 bits, because a ten-digit number such as 6135551234 does not fit in 32.
    QTest::addColumn<qint64>("phone");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<bool>("valid");
    QTest::newRow("original, telephone")
        << 1 << qint64(6135551234)
        << QStringList{at(6, "<rpt_tcd>O</rpt_tcd>"), at(9, "<cntc_area_cd>613</cntc_area_cd>"),
                       at(9, "<cntc_phn_nbr>555-1234</cntc_phn_nbr>")}
        << true;
    // A telephone of 0 is padded to ten digits and split like any other, into 000 and 000-0000.
    // The elements are not left out.
    QTest::newRow("no telephone") << 1 << qint64(0)
                                  << QStringList{at(9, "<cntc_area_cd>000</cntc_area_cd>"),
                                                 at(9, "<cntc_phn_nbr>000-0000</cntc_phn_nbr>")}
                                  << true;
    // The data type is passed through as stored; the authority's schema knows no type "2".
    QTest::newRow("test data type")
        << 2 << qint64(6135551234) << QStringList{at(6, "<rpt_tcd>2</rpt_tcd>")} << false;
  }
  void transmitterValues() {
    QFETCH(int, dataType);
    QFETCH(qint64, phone);
    QFETCH(QStringList, present);
    QFETCH(bool, valid);
    RctDataNR4 t = sampleTransmitter();
    t.FEDDATATYPE = dataType;
    t.TECHPHONE = phone;
    WorkRun run(dirs_->startPath());
    run.add(t).payer(1);
    const XmlReturnResult result = make(run.finish());
    QVERIFY2(result.written(), qPrintable(result.message));
    const QStringList doc = lines(xmlName());
    for (const QString& l : present)
      QVERIFY2(doc.contains(l), qPrintable(l));
    if (valid) NR4_VERIFY_SCHEMA(xmlName());
  }

  void twoPayersTwoReturns() {
    RCSlipNR4 other = sampleSlip();
    // The two payers differ in the letters of their account number, so it shows in the document
    // which Return belongs to whom.
    other.PAYERNR_ACCTNUMBERALPHA = QStringLiteral("NRB");
    RCSumsNR4 otherSummary = sampleSummary();
    otherSummary.NR_ACCTNUMBERALPHA = QStringLiteral("NRB");
    const QStringList files =
        WorkRun(dirs_->startPath()).transmitterAndPayer(2).payer(1, other, otherSummary).finish();
    const XmlReturnResult result = make(files);
    QVERIFY2(result.written(), qPrintable(result.message));
    QCOMPARE(returnsOf(xmlName()), (QList<ReturnShape>{{2, 1}, {1, 1}}));
    const QStringList doc = lines(xmlName());
    // Exact lines are counted here, so both Returns must also stand at the same indentation, which
    // the parsed shapes cannot show.
    QCOMPARE(doc.count(at(3, "<Return>")), 2);
    QCOMPARE(doc.count(at(6, "<NR4>")), 2);
    QVERIFY(doc.contains(at(6, "<summ_cnt>000002</summ_cnt>")));
    // The Returns keep the order of the work records.
    QVERIFY(doc.indexOf(at(12, "<nr_acct_nbr>NRA123456</nr_acct_nbr>")) <
            doc.indexOf(at(12, "<nr_acct_nbr>NRB123456</nr_acct_nbr>")));
    NR4_VERIFY_SCHEMA(xmlName());
  }

  // A run of more than 3000 records fills a second work file; the payer whose slips straddle
  // the two files still makes one whole Return, and every slip and summary is in the document.
  void returnAcrossWorkFiles() {
    RCSlipNR4 straddling = sampleSlip();
    straddling.PAYERNR_ACCTNUMBERALPHA = QStringLiteral("NRB");
    RCSumsNR4 straddlingSummary = sampleSummary();
    straddlingSummary.NR_ACCTNUMBERALPHA = QStringLiteral("NRB");
    // 1 transmitter + 2 records of the first payer: the second payer's slips 2998 and on go to
    // the second file, then its summary and the third payer.
    const QStringList files = WorkRun(dirs_->startPath())
                                  .transmitterAndPayer(1)
                                  .payer(3000, straddling, straddlingSummary)
                                  .payer(5)
                                  .finish();
    QCOMPARE(files.size(), 2);
    // Records lie back to back at 452 bytes each, with nothing between them. The second file holds
    // 3 slips and the summary of the second payer, then 5 slips and a summary: 10 records.
    QCOMPARE(QFileInfo(files[0]).size(), qint64(3000) * 452);
    QCOMPARE(QFileInfo(files[1]).size(), qint64(10) * 452);

    qint64 lastDone = 0;
    qint64 lastTotal = 0;
    // Keeps the values of the last call. Progress must end at the full number of records over both
    // files, 3000 + 10, and not start again with the second file.
    const XmlReturnResult result = make(files, [&](qint64 done, qint64 total) {
      lastDone = done;
      lastTotal = total;
      return true;
    });
    QVERIFY2(result.written(), qPrintable(result.message));
    QCOMPARE(result.summaries, 3);
    // The slips are 1 + 3000 + 5; summaries and the transmitter record are not among them.
    QCOMPARE(result.slips, 3006);
    QCOMPARE(lastDone, qint64(3010));
    QCOMPARE(lastTotal, qint64(3010));
    QCOMPARE(returnsOf(xmlName()), (QList<ReturnShape>{{1, 1}, {3000, 1}, {5, 1}}));
    const QStringList doc = lines(xmlName());
    QVERIFY(doc.contains(at(6, "<summ_cnt>000003</summ_cnt>")));
    QCOMPARE(doc.last(), QStringLiteral("</Submission>"));
    NR4_VERIFY_SCHEMA(xmlName());
  }

  // From the tables to the return: the payers tagged for filing, the work files the filing run
  // makes of them (two, for 3600 slips) and the document, which the authority's schema accepts.
  void fromTaggedPayers() {
    QString error;
    QVERIFY2(nr4test::buildReturnData(3, 1200, G.User, &error), qPrintable(error));
    const RevCanMakeFileResult records = RevCanMakeFile(
        currentDirectories(), G.User, nr4test::taggedReturnPayers(G.User), dirs_->startPath());
    QVERIFY2(records.done(), qPrintable(records.message));
    // One transmitter record and three payers with 1200 slips and a summary each make 3604
    // records, so 3000 go to the first file and 604 to the second.
    QCOMPARE(records.workFiles.size(), 2);
    const XmlReturnResult result = make(records.workFiles);
    QVERIFY2(result.written(), qPrintable(result.message));
    QCOMPARE(result.slips, records.slips);
    QCOMPARE(result.summaries, records.summaries);
    QCOMPARE(returnsOf(xmlName()), (QList<ReturnShape>{{1200, 1}, {1200, 1}, {1200, 1}}));
    NR4_VERIFY_SCHEMA(xmlName());
  }

  // Work records that cannot make a whole return: the run fails with its reason, leaves the
  // earlier return of the same name as it was and no part of the new one.
  void brokenWorkRecords_data() {
    QTest::addColumn<QString>("kind");
    // A piece of the message that is peculiar to the case, so a run that fails for some other
    // reason does not pass.
    QTest::addColumn<QString>("reason");
    QTest::newRow("no work file") << "none"
                                  << "is missing";
    QTest::newRow("slip before the transmitter") << "slip first"
                                                 << "does not begin with the transmitter record";
    QTest::newRow("second transmitter") << "two transmitters"
                                        << "second transmitter record";
    QTest::newRow("slips without their summary") << "unfinished"
                                                 << "payer summary is missing";
    QTest::newRow("summary count disagrees") << "count"
                                             << "their transmitter record counts 2";
    QTest::newRow("damaged amount") << "damaged"
                                    << "SLIP:BOX16_GROSS";
    QTest::newRow("file cut inside a record") << "cut"
                                              << "damaged";
  }
  void brokenWorkRecords() {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    const QString dir = dirs_->startPath();
    // For the row "none" this list stays as it is: it names a work file that was never created.
    // The other rows replace it.
    QStringList files{dir + returnWorkFileName(1)};
    if (kind == u"slip first") {
      files = WorkRun(dir).add(sampleSlip()).add(sampleTransmitter()).finish();
    } else if (kind == u"two transmitters") {
      // finish() sets the count in the first transmitter record only, to 2, which is right for the
      // two summaries. The second transmitter is thus the fault that is met.
      files = WorkRun(dir).transmitterAndPayer(1).transmitterAndPayer(1).finish();
    } else if (kind == u"unfinished") {
      files = WorkRun(dir).transmitterAndPayer(1).add(sampleSlip()).finish();
    } else if (kind == u"count") {
      // The run has one summary, but its transmitter record is made to claim two.
      files = WorkRun(dir).transmitterAndPayer(1).finish(2);
    } else if (kind == u"damaged") {
      // Encodes a good slip, cuts it to the 452 bytes of a work record and puts a letter among the
      // digits of an amount. The expected message names BOX16_GROSS, so the offset must move with
      // that field if the record layout changes.
      QByteArray bytes = encodeRecord(sampleSlip()).value().left(452);
      bytes.replace(296, 3, "12x");
      files = WorkRun(dir).add(sampleTransmitter()).addBytes(bytes).add(sampleSummary()).finish();
    } else if (kind == u"cut") {
      files = WorkRun(dir).transmitterAndPayer(1).finish();
      QFile f(files.first());
      QVERIFY(f.open(QIODevice::Append));
      // Two more bytes leave a file size that is no multiple of the record length.
      f.write("22");
    }
    QVERIFY(!files.isEmpty());
    QVERIFY(putEarlierReturn());

    const XmlReturnResult result = make(files);
    QCOMPARE(result.outcome, XmlReturnResult::Outcome::Failed);
    QVERIFY2(result.message.contains(reason), qPrintable(result.message));
    // The failed run must neither replace nor shorten the earlier return, and its own temporary
    // file must be gone.
    QCOMPARE(fileBytes(xmlName()), earlierReturn());
    QVERIFY(nothingAt(partName()));
  }

  void cancelLeavesNoReturn() {
    const QStringList files = WorkRun(dirs_->startPath()).transmitterAndPayer(10).finish();
    int calls = 0;
    // The progress function refuses on its third call. The count must stop at 3, which shows that
    // the run asks no further once it has been told to stop.
    const XmlReturnResult result = make(files, [&](qint64, qint64) { return ++calls < 3; });
    QCOMPARE(result.outcome, XmlReturnResult::Outcome::Cancelled);
    QCOMPARE(calls, 3);
    // No earlier return was put there, so a cancelled run has to leave nothing under either name.
    QVERIFY(!QFileInfo::exists(xmlName()));
    QVERIFY(!QFileInfo::exists(xmlName() + QStringLiteral(".part")));
  }

  // A second program writing the return is killed halfway: the earlier return is still there
  // byte for byte, and the next run, over the temporary file the killed one left, replaces it.
  void killLeavesEarlierReturn() {
    const QStringList files = WorkRun(dirs_->startPath()).transmitterAndPayer(2000).finish();
    QVERIFY(!files.isEmpty());
    QVERIFY(putEarlierReturn());
    QProcess child;
    child.start(QStringLiteral(NR4_TABLE_WORKER),
                QStringList{QStringLiteral("write-return"), xmlName()} + files);
    // Waits for a whole line, as output may arrive in pieces. The loop also ends when the child
    // exits or is silent for 60 seconds; the comparison below then fails instead of the test
    // hanging.
    while (!child.canReadLine() && child.waitForReadyRead(60000)) {
    }
    QCOMPARE(child.readLine(), QByteArray("halfway\n"));
    QVERIFY(QFileInfo(partName()).size() > 0); // the new return was being written
    // kill() gives the child no chance to clean up, so its temporary file stays behind. That is
    // the state the next run must cope with.
    child.kill();
    QVERIFY(child.waitForFinished(10000));
    // A crash exit shows that the child was really killed and had not already finished its return.
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    QCOMPARE(fileBytes(xmlName()), earlierReturn());

    const XmlReturnResult again = make(files);
    QVERIFY2(again.written(), qPrintable(again.message));
    // The earlier return had survived the kill, so the new run must report that it replaced one.
    QVERIFY(again.replacedEarlier);
    QCOMPARE(returnsOf(xmlName()), (QList<ReturnShape>{{2000, 1}}));
    QVERIFY(nothingAt(partName()));
  }

  // A link someone put at a name the run creates, to a file the clerk can write or to one that
  // does not exist yet: the run never writes through it. The link at the temporary name is
  // removed, the one at the return's name is replaced by the return itself.
  void linksNeverFollowed_data() {
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<bool>("dangling");
    QTest::newRow("at the temporary name") << ".part" << false;
    QTest::newRow("at the temporary name, to no file") << ".part" << true;
    QTest::newRow("at the return's name") << "" << false;
    QTest::newRow("at the return's name, to no file") << "" << true;
  }
  void linksNeverFollowed() {
    QFETCH(QString, suffix);
    QFETCH(bool, dangling);
    const QStringList files = WorkRun(dirs_->startPath()).transmitterAndPayer(3).finish();
    QVERIFY(!files.isEmpty());
    const QString victim = dirs_->root() + QStringLiteral("clerk's own file");
    const QByteArray own("not to be touched");
    // In the dangling rows the target is not created, so a run that wrote through the link would
    // bring it into being.
    if (!dangling) {
      QFile f(victim);
      QVERIFY(f.open(QIODevice::WriteOnly) && f.write(own) == own.size());
    }
    // An empty suffix puts the link at the return's own name, ".part" at the temporary one.
    QVERIFY(QFile::link(victim, xmlName() + suffix));

    const XmlReturnResult result = make(files);
    QVERIFY2(result.written(), qPrintable(result.message));
    if (dangling)
      QVERIFY(nothingAt(victim));
    else
      QCOMPARE(fileBytes(victim), own);
    // The name must now belong to a real file. If only the target had been checked, a return still
    // reached through a link would go unnoticed.
    QVERIFY(!QFileInfo(xmlName()).isSymLink());
    QCOMPARE(returnsOf(xmlName()), (QList<ReturnShape>{{3, 1}}));
    QVERIFY(nothingAt(partName()));
    // A link at the return's name counts as an earlier return, even one that leads to no file. A
    // link at the temporary name does not.
    QCOMPARE(result.replacedEarlier, suffix.isEmpty());
  }

  // A full disk, here a limit on the size of the files the process writes: the run reports the
  // failed write, whether it comes while the records are read or when the last lines go out,
  // and the earlier return stays.
  void fullDiskIsFailure_data() {
    QTest::addColumn<int>("slips");
    QTest::addColumn<int>("limit"); // bytes
    // Two hundred slips make a document many times this limit, so the write fails with most of the
    // records still to come.
    QTest::newRow("while writing") << 200 << 16 * 1024;
    QTest::newRow("at the close") << 1 << 1024;
  }
  void fullDiskIsFailure() {
#ifdef Q_OS_UNIX
    QFETCH(int, slips);
    QFETCH(int, limit);
    const QStringList files = WorkRun(dirs_->startPath()).transmitterAndPayer(slips).finish();
    QVERIFY(!files.isEmpty());
    // The work files and the earlier return must be written before the limit is set, because it
    // holds for every file of this process.
    QVERIFY(putEarlierReturn());
    rlimit saved{};
    QVERIFY(getrlimit(RLIMIT_FSIZE, &saved) == 0);
    rlimit small = saved;
    // Only the soft limit is lowered. The hard limit stays where it was, so the old value can be
    // restored without special rights.
    small.rlim_cur = rlim_t(limit);
    // By default this signal ends a process that exceeds the limit. Ignored, it lets the write
    // fail with EFBIG, an error the run can report. It has to be in place before the limit is.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
    const XmlReturnResult result = make(files);
    // Restored before the first check, because a failed QCOMPARE returns from the function at once
    // and would leave the limit in force for the tests that follow. The limit goes first and the
    // signal handler second, so the signal is never live under the small limit.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    QCOMPARE(result.outcome, XmlReturnResult::Outcome::Failed);
    QVERIFY2(result.message.contains(QStringLiteral("could not be written completely")),
             qPrintable(result.message));
    // The system's reason for the write that failed, never a reason of its own.
    QVERIFY2(result.message.contains(qt_error_string(EFBIG)), qPrintable(result.message));
    QCOMPARE(fileBytes(xmlName()), earlierReturn());
    QVERIFY(nothingAt(partName()));
#else
    // The test relies on resource limits and signals that exist only on Unix, so elsewhere there
    // is nothing to run.
    NR4_SKIP_UNLESS_CI("a file-size limit, which makes the disk full");
#endif
  }
};

NR4_TEST(RevCanMakeXMLTest)
#include "RevCanMakeXMLTest.moc"
