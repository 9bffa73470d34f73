/*
 * Turns the numbered work files of a return into one XML document. RevCanMakeXML writes it under a
 * temporary name and gives it the real one only when the whole run has succeeded. Run reads the
 * files in order, tells the kind of a record by its first three bytes, decodes it and passes it to
 * ReturnDocument, which writes the elements. The transmitter comes first and opens the root; a
 * payer's slips open its Return and the summary after them closes it. The checks at the end rely
 * on that state and on Run's counters, so a missing summary gives a failure.
 */
#include "core/efile/RevCanMakeXML.h"

#include "core/base/Platform.h"
#include "core/base/Say.h"
#include "core/data/WorkFiles.h"
#include "core/efile/XmlWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <optional>

namespace nr4 {
namespace {

using Outcome = XmlReturnResult::Outcome;

constexpr QByteArrayView kTransmitterType("916");
constexpr QByteArrayView kSlipType("220");
constexpr QByteArrayView kSummaryType("421");

QString shown(const QString& fileName) {
  return QDir::toNativeSeparators(fileName);
}

// Takes the record type out of a pointer to member, so that naming the member is enough:
// &RCSlipNR4::CITY leads to the layout of RCSlipNR4.
template <class M> struct MemberOf;
template <class R, class V> struct MemberOf<V R::*> { using Record = R; };

// The width of a member's field in its record's layout.
template <auto member> constexpr int widthOf() {
  using R = typename MemberOf<decltype(member)>::Record;
  // The members are alternatives of one variant, so the type has to match before std::get compares
  // the pointers; with another alternative held, std::get would throw.
  for (const auto& f : WorkLayout<R>::fields)
    // Held and compared by value: the sanitizers' builds refuse get_if's address test here.
    if (std::holds_alternative<decltype(member)>(f.member) &&
        std::get<decltype(member)>(f.member) == member)
      return f.width;
  // Zero means that the member has no field in the layout. stored() asserts a width above 0, so
  // such a member stops the compilation.
  return 0;
}

// A field's value as it stands in its fixed-width field: text filled out with blanks, numbers
// with their leading zeros. The writer's rules (trailing blanks dropped, a field of zeros
// optional) are rules about that text. It is made in room of its own, as it is needed only for
// the line it goes into.
class FieldText {
public:
  // In characters. stored() asserts at compile time that a single field fits; a joined pair is cut
  // to it.
  static constexpr int kRoom = 40;

  // Text read from its field, so never longer than it.
  FieldText(QStringView text, int width) : size_(width) {
    // In a field of 6, "Anne" becomes four letters and two blanks. The limit keeps a longer text
    // from running past the field.
    const qsizetype n = std::min<qsizetype>(text.size(), width);
    std::copy_n(text.utf16(), n, chars_);
    std::fill(chars_ + n, chars_ + width, u' ');
  }
  // A number read from its field, so never negative and never longer than it.
  FieldText(std::int64_t number, int width) : size_(width) {
    // The digits are taken from the right: 42 in a field of 5 gives 2, 4, 0, 0, 0 and so reads
    // 00042. Digits beyond the width would be lost on the left.
    for (int i = width - 1; i >= 0; --i, number /= 10)
      chars_[i] = static_cast<char16_t>(u'0' + number % 10);
  }
  // The two fields of a group, one after the other.
  FieldText operator+(const FieldText& next) const {
    // The first part keeps its padding, so the second starts at a fixed column. What would pass
    // kRoom is dropped: two fields of 25 would keep 40 characters.
    FieldText joined = *this;
    const qsizetype n = std::min<qsizetype>(next.size_, kRoom - size_);
    std::copy_n(next.chars_, n, joined.chars_ + size_);
    joined.size_ += n;
    return joined;
  }
  // The view points into this object. A temporary passed straight to a writer call lives until the
  // call returns; a view of it kept in a variable would dangle.
  operator QStringView() const { return {chars_, size_}; }

private:
  char16_t chars_[kRoom];
  qsizetype size_;
};

// The type of the member picks the constructor: text is filled out with blanks, a whole number
// gets leading zeros.
template <auto member> FieldText stored(const auto& record) {
  constexpr int width = widthOf<member>();
  static_assert(width > 0 && width <= FieldText::kRoom);
  return FieldText(record.*member, width);
}

// Characters 10 to 17 of the short file name NR4-2009-48213377-001.xml: its random number.
QString submissionReference(const QString& shortFileName) {
  // Positions count from 0, so 9 skips the nine characters "NR4-2009-" and the next eight are
  // 48213377. A shorter name gives a shorter or empty reference.
  return shortFileName.mid(9, 8);
}

// "613" and "555-1234" from the 10 digits 6135551234.
QStringView areaCode(QStringView phone) {
  // Here and in phoneNumber() the characters cut out must exist: ten in all. The callers pass a
  // whole padded field, so a short number still has the field's full width.
  return phone.first(3);
}
QString phoneNumber(QStringView phone) {
  return QStringLiteral("%1-%2").arg(phone.sliced(3, 3), phone.sliced(6, 4));
}

// Turns the work records, one at a time, into the lines of the document.
class ReturnDocument {
public:
  ReturnDocument(OutputXML& out, QString reference) : w_(out), reference_(std::move(reference)) {}

  void transmitter(const RctDataNR4& t);
  void slip(const RCSlipNR4& s);
  void summary(const RCSumsNR4& s);
  void finish() { w_.close(); }

  // A payer's slips were written and its summary has not come yet.
  bool returnOpen() const { return !returnClosed_; }
  const WorkStatus& status() const { return w_.status(); }

private:
  void openReturn();
  void contact(QStringView name, QStringView phone);

  XmlWriter w_;
  QString reference_;
  // True between payers and at the start, so the first slip or summary opens a Return.
  bool returnClosed_ = true;
};

// Has to be the first call: it writes the XML declaration, which may have nothing before it, and
// opens the root. T619 is closed here, but Submission stays open for the Returns until finish().
void ReturnDocument::transmitter(const RctDataNR4& t) {
  w_.raw(QStringLiteral("<?xml version=\"1.0\" encoding=\"Windows-1252\"?>"));
  w_.openRoot(
      QStringLiteral("Submission"),
      {QStringLiteral("<Submission xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""),
       QStringLiteral("xsi:noNamespaceSchemaLocation=\"layout-topologie.xsd\">")});
  using R = RctDataNR4;
  w_.open(QStringLiteral("T619"));
  w_.required(QStringLiteral("sbmt_ref_id"), reference_);
  const FieldText dataType = stored<&R::FEDDATATYPE>(t);
  // Data type 1 is written as the letter O; another value goes out as the digits of its field.
  w_.required(QStringLiteral("rpt_tcd"), t.FEDDATATYPE == 1 ? QStringView(u"O") : dataType);
  // The numeric part keeps its leading zeros, so a small number makes the joined text as long as a
  // large one does.
  w_.required(QStringLiteral("trnmtr_nbr"),
              stored<&R::TRANSMITTERALPHA>(t) + stored<&R::TRANSMITTERNUMERIC>(t));
  w_.required(QStringLiteral("trnmtr_tcd"), stored<&R::FEDTRANSMITTERTYPE>(t));
  // Written before any summary has been read, so it is a promise: Run::go() later holds the same
  // count against the summaries it met.
  w_.required(QStringLiteral("summ_cnt"), stored<&R::SUMMARYCOUNT>(t));
  w_.required(QStringLiteral("lang_cd"), stored<&R::LANGCODE>(t));
  w_.open(QStringLiteral("TRNMTR_NM"));
  w_.required(QStringLiteral("l1_nm"), stored<&R::NAME01>(t));
  w_.optional(QStringLiteral("l2_nm"), stored<&R::NAME02>(t));
  w_.close();
  w_.open(QStringLiteral("TRNMTR_ADDR"));
  w_.optional(QStringLiteral("addr_l1_txt"), stored<&R::ADDR01>(t));
  w_.optional(QStringLiteral("addr_l2_txt"), stored<&R::ADDR02>(t));
  w_.optional(QStringLiteral("cty_nm"), stored<&R::CITY>(t));
  w_.optional(QStringLiteral("prov_cd"), stored<&R::PROV>(t));
  w_.optional(QStringLiteral("cntry_cd"), stored<&R::COUNTRY_CODE>(t));
  w_.optional(QStringLiteral("pstl_cd"), stored<&R::POSTCODE>(t));
  w_.close();
  contact(stored<&R::TECHNAME>(t), stored<&R::TECHPHONE>(t));
  w_.close(); // T619
}

// Shared by the transmitter and the payer's summary. The phone is cut by position, so it has to
// come as digits alone, without blanks or dashes between them.
void ReturnDocument::contact(QStringView name, QStringView phone) {
  w_.open(QStringLiteral("CNTC"));
  w_.required(QStringLiteral("cntc_nm"), name);
  w_.required(QStringLiteral("cntc_area_cd"), areaCode(phone));
  w_.required(QStringLiteral("cntc_phn_nbr"), phoneNumber(phone));
  w_.close();
}

// May be called for each slip: in the sequence slip, slip, summary, the first opens Return and NR4
// and the other two find them open.
void ReturnDocument::openReturn() {
  if (!returnClosed_) return;
  returnClosed_ = false;
  w_.open(QStringLiteral("Return"));
  w_.open(QStringLiteral("NR4"));
}

// Writes one NR4Slip inside the payer's Return. The recipient's type decides the name elements and
// the amounts decide which income lines appear; the elements come out in the order of the calls.
void ReturnDocument::slip(const RCSlipNR4& s) {
  using R = RCSlipNR4;
  openReturn();
  bool isNumber = false;
  const int type = s.RCPTTYPE.trimmed().toInt(&isNumber); // a blank type reads as 0
  const int recipientType = isNumber ? type : 0;
  // One amount above zero is enough: a gross of 0.00 with 25.00 withheld still makes the line
  // count as used.
  const bool line1 = s.BOX16_GROSS.units() > 0 || s.BOX17_WITHHELD.units() > 0;
  const bool line2 = s.BOX26_GROSS.units() > 0 || s.BOX27_WITHHELD.units() > 0;

  w_.open(QStringLiteral("NR4Slip"));
  // Type 1 gets RCPNT_NM alone, type 2 gets it with SEC_RCPNT_NM, and 3 or more gets ENTPRS_NM
  // instead. A blank or unreadable type, taken as 0, is treated like type 1.
  if (recipientType < 3) {
    w_.open(QStringLiteral("RCPNT_NM"));
    w_.required(QStringLiteral("snm"), stored<&R::SURNAME_1>(s));
    w_.optional(QStringLiteral("gvn_nm"), stored<&R::GIVEN_1>(s));
    w_.optional(QStringLiteral("init"), stored<&R::INITIAL_1>(s));
    w_.close();
  }
  if (recipientType == 2) {
    w_.open(QStringLiteral("SEC_RCPNT_NM"));
    w_.optional(QStringLiteral("sec_snm"), stored<&R::SURNAME_2>(s));
    w_.optional(QStringLiteral("sec_gvn_nm"), stored<&R::GIVEN_2>(s));
    w_.optional(QStringLiteral("sec_init"), stored<&R::INITIAL_2>(s));
    w_.close();
  }
  if (recipientType > 2) {
    w_.open(QStringLiteral("ENTPRS_NM"));
    w_.required(QStringLiteral("l1_nm"), stored<&R::NAME_01>(s));
    w_.optional(QStringLiteral("l2_nm"), stored<&R::NAME_02>(s));
    w_.close();
  }
  w_.open(QStringLiteral("RCPNT_ADDR"));
  w_.optional(QStringLiteral("addr_l1_txt"), stored<&R::ADDR_01>(s));
  w_.optional(QStringLiteral("addr_l2_txt"), stored<&R::ADDR_02>(s));
  w_.optional(QStringLiteral("cty_nm"), stored<&R::CITY>(s));
  w_.optional(QStringLiteral("ste_cd"), stored<&R::STATE>(s));
  w_.optional(QStringLiteral("cntry_cd"), stored<&R::COUNTRY_CODE>(s));
  w_.optional(QStringLiteral("fgn_pstl_cd"), stored<&R::PCODE>(s));
  w_.close();
  w_.required(QStringLiteral("tx_cntry_cd"), stored<&R::TAXCOUNTRYCODE>(s));
  w_.required(QStringLiteral("fssn_nbr"), stored<&R::FOREIGNSIN>(s));
  w_.required(QStringLiteral("nr_acct_nbr"),
              stored<&R::PAYERNR_ACCTNUMBERALPHA>(s) + stored<&R::PAYERNR_ACCTNUMBERNUM>(s));
  // The field is passed on as the record has it, not as the number worked out above for choosing
  // the name elements.
  w_.required(QStringLiteral("rcpnt_tcd"), stored<&R::RCPTTYPE>(s));
  w_.optional(QStringLiteral("payr_nbr"), stored<&R::PAYERREMITTERIDENT>(s));
  // Codes that the record holds for a line without amounts are not written.
  if (line1) {
    w_.optional(QStringLiteral("inc_1_tcd"), stored<&R::INCCODE01>(s));
    w_.optional(QStringLiteral("crcy_1_cd"), stored<&R::COUNTRYCODE01>(s));
    w_.optional(QStringLiteral("tx_xmpt_1_cd"), stored<&R::BOX18_EXEMPTCODE>(s));
  }
  if (line2) {
    w_.optional(QStringLiteral("inc_2_tcd"), stored<&R::INCCODE02>(s));
    w_.optional(QStringLiteral("crcy_2_cd"), stored<&R::COUNTRYCODE02>(s));
    w_.optional(QStringLiteral("tx_xmpt_2_cd"), stored<&R::BOX28_EXEMPTCODE>(s));
  }
  if (line1 || line2) {
    w_.open(QStringLiteral("NR4_AMT"));
    w_.amount(QStringLiteral("gro_1_incamt"), s.BOX16_GROSS);
    w_.amount(QStringLiteral("nr_tx_1_amt"), s.BOX17_WITHHELD);
    w_.amount(QStringLiteral("gro_2_incamt"), s.BOX26_GROSS);
    w_.amount(QStringLiteral("nr_tx_2_amt"), s.BOX27_WITHHELD);
    w_.close();
  }
  // O here and in the summary, whatever the transmitter's data type; only the code in T619 follows
  // that.
  w_.required(QStringLiteral("rpt_tcd"), QStringLiteral("O"));
  w_.close(); // NR4Slip
}

// Ends the payer: all its slips must have been written, as the next slip starts another Return.
void ReturnDocument::summary(const RCSumsNR4& s) {
  using R = RCSumsNR4;
  // A payer's summary follows its slips; one without any still makes a Return of its own.
  openReturn();
  w_.open(QStringLiteral("NR4Summary"));
  w_.required(QStringLiteral("nr_acct_nbr"),
              stored<&R::NR_ACCTNUMBERALPHA>(s) + stored<&R::NR_ACCTNUMBERNUM>(s));
  w_.open(QStringLiteral("PAYR_NM"));
  w_.required(QStringLiteral("l1_nm"), stored<&R::SLIPNAME_01>(s));
  w_.optional(QStringLiteral("l2_nm"), stored<&R::SLIPNAME_02>(s));
  w_.optional(QStringLiteral("l3_nm"), stored<&R::FILERNAME_03>(s));
  w_.close();
  w_.open(QStringLiteral("PAYR_ADDR"));
  w_.optional(QStringLiteral("addr_l1_txt"), stored<&R::SLIPADDR_01>(s));
  w_.optional(QStringLiteral("addr_l2_txt"), stored<&R::SLIPADDR_02>(s));
  w_.optional(QStringLiteral("cty_nm"), stored<&R::SLIPCITY>(s));
  w_.optional(QStringLiteral("prov_cd"), stored<&R::SLIPPROV>(s));
  w_.optional(QStringLiteral("cntry_cd"), stored<&R::SLIPCOUNTRY_CODE>(s));
  w_.optional(QStringLiteral("pstl_cd"), stored<&R::SLIPPCODE>(s));
  w_.close();
  contact(stored<&R::CONTACTNAME>(s), stored<&R::CONTACTPHONE>(s));
  w_.required(QStringLiteral("tx_yr"), stored<&R::YEAR>(s));
  w_.required(QStringLiteral("slp_cnt"), stored<&R::NUMBERSLIPS>(s));
  w_.required(QStringLiteral("rpt_tcd"), QStringLiteral("O"));
  // slip() writes no 601_602 amounts, so the totals can exceed what the slips add up to: 1000.00
  // and 200.00 from the boxes with 50.00 of these make 1250.00.
  const Decimal income = s.BOX16_GROSS + s.BOX26_GROSS + s.GROSSNR601_602;
  const Decimal withheld = s.BOX17_WITHHELD + s.BOX27_WITHHELD + s.TAXNR601_602;
  // Without any amount there is no NR4_TAMT. With one total above zero both are given, so tax
  // withheld on no income shows tot_incamt as "0.00".
  if (income.units() > 0 || withheld.units() > 0) {
    // The totals say "0.00" where the amount elements say nothing.
    auto total = [](const Decimal& d) {
      return d.isZero() ? QStringLiteral("0.00") : XmlWriter::amountText(d);
    };
    w_.open(QStringLiteral("NR4_TAMT"), {{QStringLiteral("tot_incamt"), total(income)},
                                         {QStringLiteral("tot_tx_wthld"), total(withheld)}});
    w_.amount(QStringLiteral("tot_gro_1_incamt"), s.BOX16_GROSS);
    w_.amount(QStringLiteral("tot_nr_tx_1_amt"), s.BOX17_WITHHELD);
    w_.amount(QStringLiteral("tot_gro_2_incamt"), s.BOX26_GROSS);
    w_.amount(QStringLiteral("tot_nr_tx_2_amt"), s.BOX27_WITHHELD);
    w_.amount(QStringLiteral("tot_nrpt_incamt"), s.GROSSNR601_602);
    w_.amount(QStringLiteral("tot_nr_nrpt_tx_amt"), s.TAXNR601_602);
    w_.close();
  }
  // Closed from the inside out, which leaves Submission as the one element still open.
  w_.close(); // NR4Summary
  w_.close(); // NR4
  w_.close(); // Return
  returnClosed_ = true;
}

// One run: reads the work files in order and feeds the document, checking on the way that the
// records are those of one whole run, so that the document it finishes is well formed.
class Run {
public:
  Run(const QStringList& workFiles, OutputXML& out, const QString& reference,
      const Progress& progress)
      : files_(workFiles), doc_(out, reference), progress_(progress) {}

  XmlReturnResult go();

private:
  // Gives the error text, or nothing when the file was read or the run was cancelled; cancelled_
  // tells those two apart.
  std::optional<QString> readFile(const QString& fileName);
  std::optional<QString> record(FixedFile<RctDataNR4>& file, qint64 index);
  XmlReturnResult failed(const QString& message) const {
    return {Outcome::Failed, message, summaries_, slips_};
  }

  // Held by reference, like progress_: the caller's list and function have to outlive the run.
  const QStringList& files_;
  ReturnDocument doc_;
  const Progress& progress_;
  qint64 total_ = 0;
  // Counts over all the files together; 0 marks the very first record, which record() requires to
  // be the transmitter's.
  qint64 done_ = 0;
  bool cancelled_ = false;
  std::optional<std::int64_t> summaryCount_; // the transmitter's count, once it was read
  qint64 summaries_ = 0;
  qint64 slips_ = 0;
  // The records as read, each decoded into the room of the one before.
  RctDataNR4 transmitter_;
  RCSlipNR4 slip_;
  RCSumsNR4 summary_;
};

// Reads the files, then makes the checks that need the end of the data, and closes the root only
// after they pass.
XmlReturnResult Run::go() {
  // Used for the progress count alone. The other kinds of record are read at the transmitter's
  // length too, so one division serves a mixed file. A missing file adds 0 here and is reported by
  // readFile().
  for (const QString& f : files_)
    total_ += QFileInfo(f).size() / WorkLayout<RctDataNR4>::length;
  for (const QString& f : files_) {
    if (const auto error = readFile(f)) return failed(*error);
    if (cancelled_) return {Outcome::Cancelled, {}, summaries_, slips_};
  }
  // A first record of another kind has already failed the run, so no count here means that the
  // files held no records at all. files_.first() exists because RevCanMakeXML refuses an empty
  // list.
  if (!summaryCount_)
    return failed(say("The work file %1 holds no transmitter record.",
                      "Le fichier de travail %1 ne contient aucun enregistrement de transmetteur.")
                      .arg(shown(files_.first())));
  // finish() closes one element, meant to be the root. With a payer's NR4 and Return still open it
  // would close the wrong one, so this is checked first.
  if (doc_.returnOpen())
    return failed(say("The work records end with slips whose payer summary is missing: the run "
                      "that made them did not finish. Make the return again.",
                      "Les enregistrements de travail se terminent par des feuillets dont le "
                      "sommaire du payeur manque : la production qui les a faits ne s'est pas "
                      "terminée. Produisez la déclaration de nouveau."));
  // Catches payers lost as a whole: if 12 are counted and the files given end after the 9th
  // summary, every Return is closed and only the numbers disagree.
  if (*summaryCount_ != summaries_)
    return failed(say("The work files hold %1 payer summaries, but their transmitter record "
                      "counts %2: they are not the records of one run. Make the return again.",
                      "Les fichiers de travail contiennent %1 sommaires de payeur, mais leur "
                      "enregistrement de transmetteur en compte %2 : ils ne viennent pas d'une "
                      "même production. Produisez la déclaration de nouveau.")
                      .arg(summaries_)
                      .arg(*summaryCount_));
  doc_.finish();
  // Asked once more because finish() writes too, after the check that followed the last record.
  if (!doc_.status()) return failed(doc_.status().error());
  return {Outcome::Written, {}, summaries_, slips_};
}

std::optional<QString> Run::readFile(const QString& fileName) {
  // Opening creates a missing file, which would hide that it is lost.
  if (!QFileInfo::exists(fileName))
    return say("The work file %1 is missing: the work records of the return have not been made.",
               "Le fichier de travail %1 est introuvable : les enregistrements de travail de "
               "la déclaration n'ont pas été faits.")
        .arg(shown(fileName));
  // Opened with the transmitter's layout whatever the file holds; record() takes the bytes and
  // decodes them by their own type.
  FixedFile<RctDataNR4> file(fileName);
  if (const WorkStatus s = file.open(); !s) return s.error();
  for (qint64 i = 0; i < file.recordCount(); ++i) {
    if (const auto error = record(file, i)) return error;
    if (!doc_.status()) return doc_.status().error();
    // Raised only after record(), which needs to see 0 for the first one.
    ++done_;
    // An empty progress function is allowed; false from it means Cancel, which is heeded between
    // two records.
    if (progress_ && !progress_(done_, total_)) {
      cancelled_ = true;
      break;
    }
  }
  (void)file.close(); // only read: nothing of it is waiting to be written
  return std::nullopt;
}

std::optional<QString> Run::record(FixedFile<RctDataNR4>& file, qint64 index) {
  auto bytes = file.readBytes(index);
  if (!bytes) return bytes.error();
  // A view into the bytes, good until they are moved into decoded(). The branches below compare it
  // before their move and do not read it afterwards.
  const QByteArrayView type = QByteArrayView(bytes.value()).first(3);
  // The test is on done_, not on index: the first record of NR4RCTTAX.002 has index 0 too, but it
  // follows those of the first file.
  if (done_ == 0 && type != kTransmitterType)
    return say("The work file %1 does not begin with the transmitter record.",
               "Le fichier de travail %1 ne commence pas par l'enregistrement du transmetteur.")
        .arg(shown(file.fileName()));
  if (done_ > 0 && type == kTransmitterType)
    return say("Record %1 of the work file %2 is a second transmitter record: the work files "
               "are not the records of one run.",
               "L'enregistrement %1 du fichier de travail %2 est un deuxième enregistrement "
               "de transmetteur : les fichiers de travail ne viennent pas d'une même "
               "production.")
        .arg(index + 1)
        .arg(shown(file.fileName()));
  if (type == kTransmitterType) {
    if (const WorkStatus s = file.decoded(index, std::move(bytes.value()), transmitter_); !s)
      return s.error();
    // Kept for the comparison at the end of go(), where having a value also shows that a
    // transmitter was read.
    summaryCount_ = transmitter_.SUMMARYCOUNT;
    doc_.transmitter(transmitter_);
  } else if (type == kSlipType) {
    if (const WorkStatus s = file.decoded(index, std::move(bytes.value()), slip_); !s)
      return s.error();
    doc_.slip(slip_);
    ++slips_;
  } else if (type == kSummaryType) {
    if (const WorkStatus s = file.decoded(index, std::move(bytes.value()), summary_); !s)
      return s.error();
    doc_.summary(summary_);
    ++summaries_;
  }
  return std::nullopt;
}

} // namespace

// Documents the files in the order given. A run that fails or is cancelled removes its partial
// file and leaves the earlier return as it was.
XmlReturnResult RevCanMakeXML(const QStringList& workFiles, const QString& xmlFileName,
                              const Progress& progress) {
  if (workFiles.isEmpty())
    return {Outcome::Failed, say("No work file of the return was given.",
                                 "Aucun fichier de travail de la déclaration n'a été fourni.")};
  // The earlier return stays whole until the new one, all of it on the disk, replaces it.
  const QString partName = xmlFileName + QStringLiteral(".part");
  XmlReturnResult result;
  {
    // The inner block ends the life of this object before the file is renamed or removed.
    OutputXML out(partName);
    if (const WorkStatus s = out.create(); !s) return {Outcome::Failed, s.error()};
    result =
        Run(workFiles, out, submissionReference(QFileInfo(xmlFileName).fileName()), progress).go();
    // Closed after a failed run as well. An error here turns a written result into a failed one,
    // since the last data may not have reached the file; an earlier failure or a Cancel keeps its
    // own outcome.
    const WorkStatus closed = out.close();
    if (result.written() && !closed) result = {Outcome::Failed, closed.error()};
  }
  if (!result.written()) {
    QFile::remove(partName);
    return result;
  }
  const QFileInfo earlier(xmlFileName);
  // Asked before the rename, after which the name exists in any case. exists() is false for a link
  // whose target is gone, hence the second test.
  result.replacedEarlier = earlier.exists() || earlier.isSymLink();
  std::error_code notRenamed;
  // Both names are in one directory, so the file is not copied between disks. The error_code form
  // reports a failure instead of throwing.
  std::filesystem::rename(partName.toStdU16String(), xmlFileName.toStdU16String(), notRenamed);
  if (notRenamed) {
    QFile::remove(partName);
    return {
        Outcome::Failed,
        say("The return file %1 cannot be given its name %2: %3.",
            "Le fichier de déclaration %1 ne peut pas être renommé %2 : %3.")
            .arg(shown(partName), shown(xmlFileName), QString::fromLocal8Bit(notRenamed.message())),
        result.summaries, result.slips};
  }
  // The new return already stands under its name, so a failure here removes nothing; it says that
  // the name might not outlast a power cut.
  if (QString why; !platform::syncDirectory(earlier.absolutePath(), &why))
    return {Outcome::Failed,
            say("The return file %1 was written, but the disk did not confirm its name: %2.",
                "Le fichier de déclaration %1 a été écrit, mais le disque n'a pas confirmé son "
                "nom : %2.")
                .arg(shown(xmlFileName), why),
            result.summaries, result.slips};
  return result;
}

} // namespace nr4
