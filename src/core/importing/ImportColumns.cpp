/*
 * Turns the text of one import cell into the value stored in its field, guided by constant tables
 * that give the form of each column. importColumns picks the table for a file; readCell then takes
 * one entry of it and switches on its kind. Whole numbers, amounts and dates go through small
 * readers that write their result only on success, so a refused cell leaves the caller's value
 * alone. The functions share no changing state and can be called in any order.
 */
#include "core/importing/ImportColumns.h"

#include "core/base/Say.h"
#include "core/data/LookupCodes.h"

#include <QDate>

namespace nr4 {
namespace {
using K = ImportColumn::Kind;

// The federal transmitter types: the entries of their drop list's topic.
constexpr std::int32_t kFederalTransmitterTypes = 15;

const std::vector<ImportColumn> kOperators = {
    {"USERNAME", K::Text},       {"CERTIFYTITLE", K::Text},  {"CONTACTGIVENNAME", K::Text},
    {"CONTACTSURNAME", K::Text}, {"CONTACTPHONE", K::Phone},
};

// Entries are filled by position: name, kind, choices, topic, pdl. A Code column therefore passes
// nullptr for the choices to reach its topic and the field for the record number.
const std::vector<ImportColumn> kTransmitter = {
    {"NAME01", K::Text},
    {"NAME02", K::Text},
    {"ADDR01", K::Text},
    {"ADDR02", K::Text},
    {"CITY", K::Text},
    {"PROV", K::Code, nullptr, PDL_ProvState, "PDL_PROV"},
    {"POSTCODE", K::Text},
    {"COUNTRY", K::Code, nullptr, PDL_Country, "PDL_COUNTRY"},
    {"TECHSEX", K::Choice, "M|F"},
    {"TECHNAME", K::Text},
    {"TECHPHONE", K::Phone},
    {"TECHEXTENSION", K::Number},
    {"TECHEMAIL", K::Text},
    {"TECHFAX", K::Phone},
    {"ACCTGNAME", K::Text},
    {"ACCTGPHONE", K::Phone},
    {"ACCTGEXTENSION", K::Number},
    {"LANGUAGEISFRENCH", K::Choice, "0|1"},
    {"FEDMMNUMBER", K::Number},
    {"FEDTRANSMITTERTYPE", K::Choice, nullptr, kFederalTransmitterTypes},
};

const std::vector<ImportColumn> kPayers = {
    {"USER_ID", K::Text},
    {"SLIPNAME_01", K::Text},
    {"SLIPNAME_02", K::Text},
    {"SLIPADDR_01", K::Text},
    {"SLIPADDR_02", K::Text},
    {"SLIPCITY", K::Text},
    {"SLIPPROV", K::Code, nullptr, PDL_ProvState, "PDL_SLIPPROV"},
    {"SLIPPCODE", K::Text},
    {"SLIPCOUNTRY_CODE", K::Code, nullptr, PDL_Country, "PDL_SLIPCOUNTRY"},
    {"PERIODENDDATE", K::Date},
    {"INCCODE01", K::Code, nullptr, PDL_IncomeNR4, "PDL_INCCODE01"},
    {"INCCODE02", K::Code, nullptr, PDL_IncomeNR4, "PDL_INCCODE02"},
    {"CURRENCYCODE01", K::Code, nullptr, PDL_Currency, "PDL_CURRENCY01"},
    {"CURRENCYCODE02", K::Code, nullptr, PDL_Currency, "PDL_CURRENCY02"},
    {"MEMO", K::Text},
    {"ISESTATEORTRUST", K::Flag},
    {"NR_ACCTNUMBER", K::Text},
    {"TAXREMITTANCES", K::Amount},
    {"GROSSNR601_602", K::Amount},
    {"TAXNR601_602", K::Amount},
    {"LANGUAGEISFRENCH", K::Flag},
    // The drop lists of the payer form: filing method Paper, Magnetic, Done from 1; summary
    // type Original, Additional, Amended from 0; remitter Payer, Disbursing agent from 1.
    {"FILINGMETHOD", K::Choice, "1|2|3|4"},
    {"SUMMARYTYPE", K::Choice, "0|1|2"},
    {"REMITTERTYPE", K::Choice, "1|2"},
    {"FILERNAME_03", K::Text},
    {"CONTACTDEFAULT", K::Flag},
    {"CONTACTNAME", K::Text},
    {"CONTACTPHONE", K::Phone},
    {"CERTIFYDATE", K::Flag},
    {"CERTIFYDEFAULT", K::Flag},
    {"CERTIFYTITLE", K::Text},
};

// COUNTRY_CODE and TAXCOUNTRYCODE look up the same topic but keep their record numbers in
// different fields, which is why each entry names its pdl field itself.
const std::vector<ImportColumn> kRecipients = {
    {"PAYER", K::Payer},
    {"USER_ID", K::Text},
    {"RCPTTYPE", K::Choice, "1|2|3|4|5"},
    {"SURNAME_1", K::Text},
    {"GIVEN_1", K::Text},
    {"INITIAL_1", K::Text},
    {"SURNAME_2", K::Text},
    {"GIVEN_2", K::Text},
    {"INITIAL_2", K::Text},
    {"NAME_01", K::Text},
    {"NAME_02", K::Text},
    {"ADDR_01", K::Text},
    {"ADDR_02", K::Text},
    {"CITY", K::Text},
    {"PROV", K::Code, nullptr, PDL_ProvState, "PDL_PROV"},
    {"PCODE", K::Text},
    {"COUNTRY_CODE", K::Code, nullptr, PDL_Country, "PDL_COUNTRY"},
    {"FOREIGNSIN", K::Text},
    // The report type's drop list: Original, Amended from 0.
    {"REPORTCODE", K::Choice, "0|1"},
    {"LANGUAGEISFRENCH", K::Flag},
    {"TAXCOUNTRYCODE", K::Code, nullptr, PDL_Country, "PDL_TAXCOUNTRY"},
    {"BOX16_GROSS", K::Amount},
    {"BOX17_WITHHELD", K::Amount},
    {"BOX18_EXEMPTCODE", K::Text},
    {"BOX26_GROSS", K::Amount},
    {"BOX27_WITHHELD", K::Amount},
    {"BOX28_EXEMPTCODE", K::Text},
};

// Tests the range "0" to "9" rather than asking Qt for any digit, because readWhole subtracts u'0'
// and digits of other scripts would give wrong numbers. Empty text is refused, so a lone "-" is no
// amount.
bool allDigits(QStringView s) {
  if (s.isEmpty()) return false;
  for (QChar c : s)
    if (c < u'0' || c > u'9') return false;
  return true;
}

// A whole number of at most 18 digits, which every field's range check can then judge.
bool readWhole(QStringView s, std::int64_t& n) {
  // Eighteen nines still fit in 64 bits, so the loop below cannot overflow.
  if (!allDigits(s) || s.size() > 18) return false;
  n = 0;
  for (QChar c : s)
    n = n * 10 + (c.unicode() - u'0');
  return true;
}

// Works in whole cents, without floating point. With "." as the point, "-12.5" splits into units
// 12 and fraction 5, which becomes 50, and gives -1250.
bool readAmount(const QString& cell, QChar point, std::int64_t& cents) {
  QStringView s(cell);
  const bool negative = s.startsWith(u'-');
  if (negative) s = s.mid(1);
  const qsizetype at = s.indexOf(point);
  const QStringView whole = at < 0 ? s : s.left(at);
  const QStringView decimals = at < 0 ? QStringView() : s.mid(at + 1);
  std::int64_t units = 0, fraction = 0;
  // Digits are required before the point, so ".50" is refused. Fifteen of them times 100 make at
  // most 17 digits, well within 64 bits.
  if (!readWhole(whole, units) || whole.size() > 15) return false;
  // Testing the position, not the decimals, tells "12" (accepted) from "12." (refused). A second
  // point ends up among the decimals and fails the digit check.
  if (at >= 0 && (decimals.size() < 1 || decimals.size() > 2 || !readWhole(decimals, fraction)))
    return false;
  if (decimals.size() == 1) fraction *= 10;
  cents = units * 100 + fraction;
  // The sign comes last because units of 0 cannot carry it: "-0.50" becomes 50, then -50.
  if (negative) cents = -cents;
  return true;
}

// Packs the date into one number: 2024-03-05 gives 20240305. The length of the cell picks the
// format; with another length the date stays invalid and is refused, as is a day such as
// 2023-02-30.
bool readDate(const QString& cell, std::int64_t& yyyymmdd) {
  QDate date;
  if (cell.size() == 10)
    date = QDate::fromString(cell, QStringLiteral("yyyy-MM-dd"));
  else if (cell.size() == 8 && allDigits(cell))
    date = QDate::fromString(cell, QStringLiteral("yyyyMMdd"));
  if (!date.isValid()) return false;
  yyyymmdd = date.year() * 10000 + date.month() * 100 + date.day();
  return true;
}

// A text field gets the number written out anew, so "007" is stored there as "7".
Value number(const FieldDef& field, std::int64_t n) {
  if (field.type == FieldType::String) return QString::number(n);
  return n;
}
} // namespace

const std::vector<ImportColumn>& importColumns(ImportFile file) {
  switch (file) {
  case ImportFile::Operators:
    return kOperators;
  case ImportFile::Transmitter:
    return kTransmitter;
  case ImportFile::Payers:
    return kPayers;
  case ImportFile::Recipients:
    // Leaves the switch for the return at the end, so every path returns a table.
    break;
  }
  return kRecipients;
}

// Sets the value only when it returns true and the reason only when it refuses.
bool readCell(const ImportColumn& column, const FieldDef& field, const QString& cell,
              QChar decimalPoint, Value& value, QString& reason) {
  std::int64_t n = 0;
  switch (column.kind) {
  case K::Text:
  case K::Code:
  case K::Payer:
    // Passed on unchecked: a code or payer still has to be looked up by the import.
    value = cell;
    return true;
  case K::Flag:
    if (cell == QLatin1String("0") || cell == QLatin1String("1")) {
      value = number(field, cell.toInt());
      return true;
    }
    reason = say("is \"%1\"; it must be 0 or 1", "est « %1 »; il doit être 0 ou 1").arg(cell);
    return false;
  case K::Choice:
    // The match is on exact text, so "01" is refused where the choices are "1|2|3".
    for (QLatin1StringView choice : QLatin1StringView(column.choices).tokenize(u'|'))
      if (cell == choice) {
        value = field.type == FieldType::String ? Value(cell) : Value(std::int64_t{cell.toInt()});
        return true;
      }
    // Both texts go in with one arg call, so a "%2" typed in the cell is not taken for the second
    // placeholder.
    reason =
        say("is \"%1\"; it must be one of %2", "est « %1 »; il doit être l'un de %2")
            .arg(cell, QString::fromLatin1(column.choices).replace(u'|', QStringLiteral(", ")));
    return false;
  case K::Number:
    if (readWhole(cell, n)) {
      value = number(field, n);
      return true;
    }
    reason = say("is \"%1\"; it must be a whole number written with digits only",
                 "est « %1 »; il doit être un nombre entier écrit en chiffres seulement")
                 .arg(cell);
    return false;
  case K::Phone:
    // Ten digits can exceed 32 bits, hence the 64-bit value.
    if (cell.size() == 10 && readWhole(cell, n)) {
      value = n;
      return true;
    }
    reason = say("is \"%1\"; a telephone number is written as its ten digits, nothing else",
                 "est « %1 »; un numéro de téléphone s'écrit en ses dix chiffres, sans rien "
                 "d'autre")
                 .arg(cell);
    return false;
  case K::Amount:
    if (readAmount(cell, decimalPoint, n)) {
      value = n;
      return true;
    }
    reason = say("is \"%1\"; an amount is written with digits, \"%2\" before at most two "
                 "decimals, a \"-\" in front when negative, and no thousands separators",
                 "est « %1 »; un montant s'écrit en chiffres, « %2 » avant au plus deux "
                 "décimales, un « - » devant s'il est négatif, sans séparateur de milliers")
                 .arg(cell, decimalPoint);
    return false;
  case K::Date:
    if (readDate(cell, n)) {
      value = n;
      return true;
    }
    reason = say("is \"%1\"; a date is written YYYY-MM-DD or YYYYMMDD and must exist",
                 "est « %1 »; une date s'écrit AAAA-MM-JJ ou AAAAMMJJ et doit exister")
                 .arg(cell);
    return false;
  }
  return false;
}

} // namespace nr4
