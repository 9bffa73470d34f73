#pragma once
// The records of the electronic return's work files: transmitter (RctDataNR4), slip
// (RCSlipNR4) and summary (RCSumsNR4), and the exact bytes in which they are filed. One layout
// table per record (name, offset, width, picture, member) drives the one encoder and decoder.
#include "core/base/Decimal.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <array>
#include <concepts>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <variant>

namespace nr4 {

// Success, or the text of what went wrong in the program's own words.
class [[nodiscard]] WorkStatus {
public:
  WorkStatus() = default;
  static WorkStatus failure(QString text) {
    WorkStatus s;
    s.error_ = std::move(text);
    s.failed_ = true;
    return s;
  }
  bool ok() const { return !failed_; }
  explicit operator bool() const { return ok(); }
  const QString& error() const { return error_; }

private:
  QString error_;
  bool failed_ = false;
};

// A value, or the text of what went wrong.
template <class T> class [[nodiscard]] WorkResult {
public:
  WorkResult(T value) : value_(std::move(value)) {}
  // Carries a failure over from another step; `failed` must not be a success.
  WorkResult(const WorkStatus& failed) : error_(failed.error()) {}
  static WorkResult failure(QString text) {
    return WorkResult(WorkStatus::failure(std::move(text)));
  }

  bool ok() const { return value_.has_value(); }
  explicit operator bool() const { return ok(); }
  // Only after ok(): reading the value of a failure is a fault of the caller.
  const T& value() const { return value_.value(); }
  T& value() { return value_.value(); }
  const T* operator->() const { return &value_.value(); }
  const QString& error() const { return error_; }
  WorkStatus status() const { return ok() ? WorkStatus() : WorkStatus::failure(error_); }

private:
  std::optional<T> value_;
  QString error_;
};

// Writes the Windows-1252 bytes of `text`, one for each character, to `out`; false when a
// character has none, with `out` then partly written.
bool encodeWindows1252(QStringView text, char* out);

// "the character "ł" (U+0142) cannot be written in Windows-1252": why `text` cannot be filed,
// naming its first character that has no Windows-1252 byte (there must be one).
QString foreignCharacterText(const QString& text);

// The picture of a work record's field, which fixes its bytes (the pictures of what is shown
// and printed are core/base/Pictures.h): "@N03" is a whole number of 3 digits with leading
// zeros, "@n011v02" an amount of 11 digits whose last two are the cents. No picture ("") is a
// text field.
struct WorkPicture {
  int width = 0; // 0: text
  int decimals = 0;
  bool valid = true;
  constexpr bool numeric() const { return width > 0; }
};

constexpr WorkPicture parseWorkPicture(std::string_view p) {
  if (p.empty()) return {};
  auto number = [&p](std::size_t& at) {
    int n = -1;
    for (; at < p.size() && p[at] >= '0' && p[at] <= '9'; ++at)
      n = (n < 0 ? 0 : n * 10) + (p[at] - '0');
    return n;
  };
  WorkPicture bad;
  bad.valid = false;
  if (p.size() < 4 || p[0] != '@' || (p[1] != 'N' && p[1] != 'n') || p[2] != '0') return bad;
  std::size_t at = 3;
  WorkPicture result;
  result.width = number(at);
  if (at < p.size()) {
    if (p[at] != 'v' && p[at] != 'V') return bad;
    ++at;
    result.decimals = number(at);
  }
  if (at != p.size() || result.width <= 0 || result.width > 18 || result.decimals < 0 ||
      result.decimals >= result.width)
    return bad;
  return result;
}

// Text fields are QString, "@N0w" fields whole numbers, "@N0wv2" fields exact amounts.
template <class R> using WorkMember = std::variant<QString R::*, std::int64_t R::*, Decimal R::*>;

template <class R> struct WorkField {
  const char* name; // the field's name without the prefix
  int offset;
  int width;
  const char* picture; // "" for text
  WorkMember<R> member;
};

// Specialised for each record: table name, field prefix, length in bytes and the fields in
// record order.
template <class R> struct WorkLayout;

template <class R>
concept WorkRecord = requires {
  { WorkLayout<R>::length } -> std::convertible_to<int>;
  WorkLayout<R>::fields;
};

// Transmitter record; the first record of every return work file.
struct RctDataNR4 {
  std::int64_t RCTTYPE = 0;
  std::int64_t FEDDATATYPE = 0;
  QString TRANSMITTERALPHA; // group TRANSMITTERID
  std::int64_t TRANSMITTERNUMERIC = 0;
  std::int64_t FEDTRANSMITTERTYPE = 0;
  std::int64_t SUMMARYCOUNT = 0;
  QString NAME01;
  QString NAME02;
  QString ADDR01;
  QString ADDR02;
  QString CITY;
  QString PROV;
  QString COUNTRY_CODE;
  QString POSTCODE;
  QString TECHNAME;
  std::int64_t TECHPHONE = 0;
  QString LANGCODE;
  QString FILLER;
  QString FILLER02;

  // A new record: cleared, then given the table's defaults.
  static RctDataNR4 primed() {
    RctDataNR4 r;
    r.RCTTYPE = 905;
    r.FEDDATATYPE = 1;
    r.FEDTRANSMITTERTYPE = 3;
    r.LANGCODE = QStringLiteral("E");
    return r;
  }
  bool operator==(const RctDataNR4&) const = default;
};

// Slip record of one recipient.
struct RCSlipNR4 {
  std::int64_t RCTTYPE = 0;
  QString SURNAME_1;
  QString GIVEN_1;
  QString INITIAL_1;
  QString SURNAME_2;
  QString GIVEN_2;
  QString INITIAL_2;
  QString NAME_01;
  QString NAME_02;
  QString ADDR_01;
  QString ADDR_02;
  QString CITY;
  QString STATE;
  QString COUNTRY_CODE;
  QString PCODE;
  QString TAXCOUNTRYCODE;
  QString FOREIGNSIN;
  QString PAYERNR_ACCTNUMBERALPHA; // group PAYERNR_ACCTNUMBER
  std::int64_t PAYERNR_ACCTNUMBERNUM = 0;
  QString PAYERNR_ACCTNUMBERBLANKS;
  QString RCPTTYPE;
  QString PAYERREMITTERIDENT;
  std::int64_t INCCODE01 = 0;
  QString COUNTRYCODE01;
  Decimal BOX16_GROSS = Decimal::money(0);
  Decimal BOX17_WITHHELD = Decimal::money(0);
  QString BOX18_EXEMPTCODE;
  std::int64_t INCCODE02 = 0;
  QString COUNTRYCODE02;
  Decimal BOX26_GROSS = Decimal::money(0);
  Decimal BOX27_WITHHELD = Decimal::money(0);
  QString BOX28_EXEMPTCODE;
  QString FILLER;
  QString FILLER02;

  bool operator==(const RCSlipNR4&) const = default;
};

// Summary record of one payer. Its first 452 bytes are the return's summary record; the
// trailing group CORVANEGROUP (CORVANEFILLER to CORVANERCTDISKNUMBER) is the program's own
// bookkeeping and is kept only in the file of summaries.
struct RCSumsNR4 {
  std::int64_t RCTTYPE = 0;
  QString NR_ACCTNUMBERALPHA; // group NR_ACCTNUMBER
  std::int64_t NR_ACCTNUMBERNUM = 0;
  QString NR_ACCTNUMBERBLANKS;
  QString SLIPNAME_01;
  QString SLIPNAME_02;
  QString FILERNAME_03;
  QString SLIPADDR_01;
  QString SLIPADDR_02;
  QString SLIPCITY;
  QString SLIPPROV;
  QString SLIPCOUNTRY_CODE;
  QString SLIPPCODE;
  QString CONTACTNAME;
  std::int64_t CONTACTPHONE = 0;
  std::int64_t YEAR = 0;
  std::int64_t NUMBERSLIPS = 0;
  std::int64_t REMITTERTYPE = 0;
  Decimal BOX16_GROSS = Decimal::money(0);
  Decimal BOX17_WITHHELD = Decimal::money(0);
  Decimal BOX26_GROSS = Decimal::money(0);
  Decimal BOX27_WITHHELD = Decimal::money(0);
  Decimal GROSSNR601_602 = Decimal::money(0);
  Decimal TAXNR601_602 = Decimal::money(0);
  QString FILLER;
  QString FILLER02;
  QString CORVANEFILLER; // group CORVANEGROUP
  QString INCCODE01;
  QString INCCODE02;
  QString CURRENCYCODE01;
  QString CURRENCYCODE02;
  QString CORVANEPAYERUSER_ID;
  std::int64_t CORVANERCTDISKNUMBER = 0;

  bool operator==(const RCSumsNR4&) const = default;
};

template <> struct WorkLayout<RctDataNR4> {
  using R = RctDataNR4;
  using F = WorkField<R>;
  static constexpr const char* name = "RctDataNR4";
  static constexpr const char* prefix = "RCT";
  static constexpr int length = 452;
  static constexpr std::array fields{
      F{"RCTTYPE", 0, 3, "@N03", &R::RCTTYPE},
      F{"FEDDATATYPE", 3, 1, "@N01", &R::FEDDATATYPE},
      F{"TRANSMITTERALPHA", 4, 2, "", &R::TRANSMITTERALPHA},
      F{"TRANSMITTERNUMERIC", 6, 6, "@N06", &R::TRANSMITTERNUMERIC},
      F{"FEDTRANSMITTERTYPE", 12, 1, "@N01", &R::FEDTRANSMITTERTYPE},
      F{"SUMMARYCOUNT", 13, 6, "@N06", &R::SUMMARYCOUNT},
      F{"NAME01", 19, 30, "", &R::NAME01},
      F{"NAME02", 49, 30, "", &R::NAME02},
      F{"ADDR01", 79, 30, "", &R::ADDR01},
      F{"ADDR02", 109, 30, "", &R::ADDR02},
      F{"CITY", 139, 28, "", &R::CITY},
      F{"PROV", 167, 2, "", &R::PROV},
      F{"COUNTRY_CODE", 169, 3, "", &R::COUNTRY_CODE},
      F{"POSTCODE", 172, 10, "", &R::POSTCODE},
      F{"TECHNAME", 182, 22, "", &R::TECHNAME},
      F{"TECHPHONE", 204, 10, "@N010", &R::TECHPHONE},
      F{"LANGCODE", 214, 1, "", &R::LANGCODE},
      F{"FILLER", 215, 137, "", &R::FILLER},
      F{"FILLER02", 352, 100, "", &R::FILLER02},
  };
};

template <> struct WorkLayout<RCSlipNR4> {
  using R = RCSlipNR4;
  using F = WorkField<R>;
  static constexpr const char* name = "RCSlipNR4";
  static constexpr const char* prefix = "SLIP";
  static constexpr int length = 452;
  static constexpr std::array fields{
      F{"RCTTYPE", 0, 3, "@N03", &R::RCTTYPE},
      F{"SURNAME_1", 3, 20, "", &R::SURNAME_1},
      F{"GIVEN_1", 23, 12, "", &R::GIVEN_1},
      F{"INITIAL_1", 35, 1, "", &R::INITIAL_1},
      F{"SURNAME_2", 36, 20, "", &R::SURNAME_2},
      F{"GIVEN_2", 56, 12, "", &R::GIVEN_2},
      F{"INITIAL_2", 68, 1, "", &R::INITIAL_2},
      F{"NAME_01", 69, 30, "", &R::NAME_01},
      F{"NAME_02", 99, 30, "", &R::NAME_02},
      F{"ADDR_01", 129, 30, "", &R::ADDR_01},
      F{"ADDR_02", 159, 30, "", &R::ADDR_02},
      F{"CITY", 189, 28, "", &R::CITY},
      F{"STATE", 217, 2, "", &R::STATE},
      F{"COUNTRY_CODE", 219, 3, "", &R::COUNTRY_CODE},
      F{"PCODE", 222, 10, "", &R::PCODE},
      F{"TAXCOUNTRYCODE", 232, 3, "", &R::TAXCOUNTRYCODE},
      F{"FOREIGNSIN", 235, 20, "", &R::FOREIGNSIN},
      F{"PAYERNR_ACCTNUMBERALPHA", 255, 3, "", &R::PAYERNR_ACCTNUMBERALPHA},
      F{"PAYERNR_ACCTNUMBERNUM", 258, 6, "@N06", &R::PAYERNR_ACCTNUMBERNUM},
      F{"PAYERNR_ACCTNUMBERBLANKS", 264, 6, "", &R::PAYERNR_ACCTNUMBERBLANKS},
      F{"RCPTTYPE", 270, 1, "", &R::RCPTTYPE},
      F{"PAYERREMITTERIDENT", 271, 20, "", &R::PAYERREMITTERIDENT},
      F{"INCCODE01", 291, 2, "@N02", &R::INCCODE01},
      F{"COUNTRYCODE01", 293, 3, "", &R::COUNTRYCODE01},
      F{"BOX16_GROSS", 296, 11, "@n011v02", &R::BOX16_GROSS},
      F{"BOX17_WITHHELD", 307, 11, "@n011v02", &R::BOX17_WITHHELD},
      F{"BOX18_EXEMPTCODE", 318, 1, "", &R::BOX18_EXEMPTCODE},
      F{"INCCODE02", 319, 2, "@N02", &R::INCCODE02},
      F{"COUNTRYCODE02", 321, 3, "", &R::COUNTRYCODE02},
      F{"BOX26_GROSS", 324, 11, "@n011v02", &R::BOX26_GROSS},
      F{"BOX27_WITHHELD", 335, 11, "@n011v02", &R::BOX27_WITHHELD},
      F{"BOX28_EXEMPTCODE", 346, 1, "", &R::BOX28_EXEMPTCODE},
      F{"FILLER", 347, 5, "", &R::FILLER},
      F{"FILLER02", 352, 100, "", &R::FILLER02},
  };
};

template <> struct WorkLayout<RCSumsNR4> {
  using R = RCSumsNR4;
  using F = WorkField<R>;
  static constexpr const char* name = "RCSumsNR4";
  static constexpr const char* prefix = "SUMS";
  static constexpr int length = 552;
  static constexpr std::array fields{
      F{"RCTTYPE", 0, 3, "@n03", &R::RCTTYPE},
      F{"NR_ACCTNUMBERALPHA", 3, 3, "", &R::NR_ACCTNUMBERALPHA},
      F{"NR_ACCTNUMBERNUM", 6, 6, "@N06", &R::NR_ACCTNUMBERNUM},
      F{"NR_ACCTNUMBERBLANKS", 12, 6, "", &R::NR_ACCTNUMBERBLANKS},
      F{"SLIPNAME_01", 18, 30, "", &R::SLIPNAME_01},
      F{"SLIPNAME_02", 48, 30, "", &R::SLIPNAME_02},
      F{"FILERNAME_03", 78, 30, "", &R::FILERNAME_03},
      F{"SLIPADDR_01", 108, 30, "", &R::SLIPADDR_01},
      F{"SLIPADDR_02", 138, 30, "", &R::SLIPADDR_02},
      F{"SLIPCITY", 168, 28, "", &R::SLIPCITY},
      F{"SLIPPROV", 196, 2, "", &R::SLIPPROV},
      F{"SLIPCOUNTRY_CODE", 198, 3, "", &R::SLIPCOUNTRY_CODE},
      F{"SLIPPCODE", 201, 10, "", &R::SLIPPCODE},
      F{"CONTACTNAME", 211, 22, "", &R::CONTACTNAME},
      F{"CONTACTPHONE", 233, 10, "@N010", &R::CONTACTPHONE},
      F{"YEAR", 243, 4, "@N04", &R::YEAR},
      F{"NUMBERSLIPS", 247, 7, "@N07", &R::NUMBERSLIPS},
      F{"REMITTERTYPE", 254, 1, "@N01", &R::REMITTERTYPE},
      F{"BOX16_GROSS", 255, 13, "@N013v2", &R::BOX16_GROSS},
      F{"BOX17_WITHHELD", 268, 13, "@N013v2", &R::BOX17_WITHHELD},
      F{"BOX26_GROSS", 281, 13, "@N013v2", &R::BOX26_GROSS},
      F{"BOX27_WITHHELD", 294, 13, "@N013v2", &R::BOX27_WITHHELD},
      F{"GROSSNR601_602", 307, 13, "@N013v2", &R::GROSSNR601_602},
      F{"TAXNR601_602", 320, 13, "@N013v2", &R::TAXNR601_602},
      F{"FILLER", 333, 19, "", &R::FILLER},
      F{"FILLER02", 352, 100, "", &R::FILLER02},
      F{"CORVANEFILLER", 452, 79, "", &R::CORVANEFILLER},
      F{"INCCODE01", 531, 2, "", &R::INCCODE01},
      F{"INCCODE02", 533, 2, "", &R::INCCODE02},
      F{"CURRENCYCODE01", 535, 3, "", &R::CURRENCYCODE01},
      F{"CURRENCYCODE02", 538, 3, "", &R::CURRENCYCODE02},
      F{"CORVANEPAYERUSER_ID", 541, 8, "", &R::CORVANEPAYERUSER_ID},
      F{"CORVANERCTDISKNUMBER", 549, 3, "@N03", &R::CORVANERCTDISKNUMBER},
  };
};

// The fields lie back to back from offset 0 to the record's length, and each picture agrees
// with its field's width and member type.
template <WorkRecord R> constexpr bool layoutIsSound() {
  int at = 0;
  for (const auto& f : WorkLayout<R>::fields) {
    const WorkPicture p = parseWorkPicture(f.picture);
    const std::size_t kind = f.member.index(); // 0 text, 1 whole number, 2 amount
    if (f.offset != at || f.width <= 0 || !p.valid) return false;
    if (kind == 0 ? p.numeric() : (p.width != f.width || (kind == 1) != (p.decimals == 0)))
      return false;
    at += f.width;
  }
  return at == WorkLayout<R>::length;
}
static_assert(layoutIsSound<RctDataNR4>());
static_assert(layoutIsSound<RCSlipNR4>());
static_assert(layoutIsSound<RCSumsNR4>());

// The record's bytes, exactly WorkLayout<R>::length of them. Fails, naming the field, on a
// number that is negative, does not fit its picture or has more decimals than it holds, and on
// text with a character Windows-1252 cannot hold; text longer than its field is cut to it.
template <WorkRecord R> WorkResult<QByteArray> encodeRecord(const R& record);

// The record held by exactly WorkLayout<R>::length bytes. Text loses its trailing blanks; a
// blank number reads as 0. Fails, naming the field, on a number field holding anything but
// digits (blank-padded), and on a byte that is no Windows-1252 character.
template <WorkRecord R> WorkResult<R> decodeRecord(QByteArrayView bytes);
// The same into `record`, whose text keeps its room from one record to the next, so that a
// reader of many records decodes each without allocating. After a failure `record` holds part
// of the bytes.
template <WorkRecord R> WorkStatus decodeRecord(QByteArrayView bytes, R& record);

} // namespace nr4
