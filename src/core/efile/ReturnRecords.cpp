#include "core/efile/ReturnRecords.h"

#include "core/base/Say.h"

namespace nr4 {
namespace {

// Width of the contact name in a summary record.
constexpr int kContactNameWidth = 22;

bool isBlank(QStringView text) {
  for (const QChar c : text)
    if (c != u' ') return false;
  return true;
}

bool allDigits(QStringView text) {
  for (const QChar c : text)
    if (c < u'0' || c > u'9') return false;
  return true;
}

// The number of digits that allDigits accepted, at most 18 of them.
std::int64_t digitsValue(QStringView digits) {
  std::int64_t n = 0;
  for (const QChar c : digits)
    n = n * 10 + (c.unicode() - u'0');
  return n;
}

QString quoted(const QString& text) {
  return u'"' + text + u'"';
}

// A code or digit text kept in a text field, read as the number a numeric field of the work
// record receives: blanks around it are ignored and a blank text is 0. Anything but digits
// cannot be written as a number, and is refused rather than written as 0.
WorkResult<std::int64_t> textNumber(const QString& text, const char* field) {
  const QStringView digits = QStringView(text).trimmed();
  if (digits.size() <= 18 && allDigits(digits)) return digitsValue(digits);
  return WorkResult<std::int64_t>::failure(
      say("%1 %2 is not a number.", "%1 %2 n'est pas un nombre.")
          .arg(QLatin1String(field), quoted(text)));
}

// The non-resident account number as its group in a work record holds it: 3 letters, 6 digits,
// then the rest. The letters are left out when the digits are 0, as for an account not yet
// given. Digits that are not six (a short number, a letter among them) would be filed as some
// other number, so they are refused.
struct AccountGroup {
  QString letters;
  std::int64_t digits = 0;
  QString rest;
};

WorkResult<AccountGroup> accountGroup(const QString& account, const char* field) {
  // Digits fewer than six read as if blanks filled them out.
  const QStringView digits = QStringView(account).mid(3, 6);
  const bool blank = isBlank(digits);
  if (!blank && !(digits.size() == 6 && allDigits(digits)))
    return WorkResult<AccountGroup>::failure(
        say("%1 %2 is not 3 letters followed by 6 digits.",
            "%1 %2 n'est pas formé de 3 lettres suivies de 6 chiffres.")
            .arg(QLatin1String(field), quoted(account)));
  AccountGroup g;
  g.digits = blank ? 0 : digitsValue(digits);
  g.letters = g.digits == 0 ? QString() : account.left(3);
  g.rest = account.mid(9);
  return g;
}

std::int64_t phoneDigits(const Decimal& phone) {
  return phone.rescaled(0).units();
}

} // namespace

ReturnContact defaultContact(const Users* op) {
  if (!op) return {};
  QString given = op->CONTACTGIVENNAME;
  while (given.endsWith(u' '))
    given.chop(1);
  const QString surname = op->CONTACTSURNAME;
  ReturnContact c;
  c.name = given.isEmpty() ? surname : given + u' ' + surname;
  c.phone = op->CONTACTPHONE;
  return c;
}

QString withoutMiddleBlank(const QString& postalCode) {
  if (postalCode.size() < 4 || postalCode[3] != u' ') return postalCode;
  QString code = postalCode;
  code.remove(3, 1);
  return code;
}

WorkResult<RctDataNR4> transmitterRecord(const Transmitter& tra, const QString& countryCode) {
  const auto dataType = textNumber(tra.FEDDATATYPE, "TRA:FEDDATATYPE");
  if (!dataType) return dataType.status();
  const auto transmitterType = textNumber(tra.FEDTRANSMITTERTYPE, "TRA:FEDTRANSMITTERTYPE");
  if (!transmitterType) return transmitterType.status();

  RctDataNR4 r;
  r.RCTTYPE = kTransmitterRecordType;
  r.FEDDATATYPE = dataType.value();
  r.TRANSMITTERALPHA = tra.FEDMMNUMBER > 0 ? QStringLiteral("MM") : QString();
  r.TRANSMITTERNUMERIC = tra.FEDMMNUMBER;
  r.FEDTRANSMITTERTYPE = transmitterType.value();
  r.NAME01 = tra.NAME01;
  r.NAME02 = tra.NAME02;
  r.ADDR01 = tra.ADDR01;
  r.ADDR02 = tra.ADDR02;
  r.CITY = tra.CITY;
  r.PROV = tra.PROV;
  r.COUNTRY_CODE = countryCode.isEmpty() ? QStringLiteral("CAN") : countryCode.left(3);
  r.POSTCODE = withoutMiddleBlank(tra.POSTCODE);
  r.TECHNAME = tra.TECHNAME;
  r.TECHPHONE = phoneDigits(tra.TECHPHONE);
  r.LANGCODE = tra.LANGUAGEISFRENCH.trimmed() == u"1" ? QStringLiteral("F") : QStringLiteral("E");
  return r;
}

WorkResult<RCSlipNR4> slipRecord(const Recipient& emp, const Payer& pyr) {
  const auto type = textNumber(emp.RCPTTYPE, "EMP:RCPTTYPE");
  if (!type) return type.status();
  const auto account = accountGroup(pyr.NR_ACCTNUMBER, "PYR:NR_ACCTNUMBER");
  if (!account) return account.status();
  const auto income1 = textNumber(pyr.INCCODE01, "PYR:INCCODE01");
  if (!income1) return income1.status();
  const auto income2 = textNumber(pyr.INCCODE02, "PYR:INCCODE02");
  if (!income2) return income2.status();

  RCSlipNR4 s;
  s.RCTTYPE = kSlipRecordType;
  s.SURNAME_1 = emp.SURNAME_1;
  s.GIVEN_1 = emp.GIVEN_1;
  s.INITIAL_1 = emp.INITIAL_1;
  s.SURNAME_2 = emp.SURNAME_2;
  s.GIVEN_2 = emp.GIVEN_2;
  s.INITIAL_2 = emp.INITIAL_2;
  // Individuals and joint accounts (types 1 and 2) are filed by their persons' names only.
  if (type.value() >= 3) {
    s.NAME_01 = emp.NAME_01;
    s.NAME_02 = emp.NAME_02;
  }
  s.ADDR_01 = emp.ADDR_01;
  s.ADDR_02 = emp.ADDR_02;
  s.CITY = emp.CITY;
  s.COUNTRY_CODE = emp.COUNTRY_CODE.left(3);
  s.PCODE = s.COUNTRY_CODE == u"CAN" ? withoutMiddleBlank(emp.PCODE) : emp.PCODE;
  s.STATE = s.COUNTRY_CODE == u"USA" ? emp.PROV : QStringLiteral("ZZ");
  s.TAXCOUNTRYCODE = emp.TAXCOUNTRYCODE.left(3);
  s.FOREIGNSIN = isBlank(emp.FOREIGNSIN) ? QString(20, u'0') : emp.FOREIGNSIN;
  s.PAYERNR_ACCTNUMBERALPHA = account->letters;
  s.PAYERNR_ACCTNUMBERNUM = account->digits;
  s.PAYERNR_ACCTNUMBERBLANKS = account->rest;
  s.RCPTTYPE = emp.RCPTTYPE;
  s.PAYERREMITTERIDENT = emp.USER_ID;
  s.INCCODE01 = income1.value();
  s.COUNTRYCODE01 = pyr.CURRENCYCODE01.left(3);
  s.BOX16_GROSS = emp.BOX16_GROSS;
  s.BOX17_WITHHELD = emp.BOX17_WITHHELD;
  s.BOX18_EXEMPTCODE = emp.BOX18_EXEMPTCODE;
  s.INCCODE02 = income2.value();
  s.COUNTRYCODE02 = pyr.CURRENCYCODE02.left(3);
  s.BOX26_GROSS = emp.BOX26_GROSS;
  s.BOX27_WITHHELD = emp.BOX27_WITHHELD;
  s.BOX28_EXEMPTCODE = emp.BOX28_EXEMPTCODE;
  return s;
}

WorkResult<RCSumsNR4> summaryRecord(const Payer& pyr, const ReturnContact& contact) {
  const auto account = accountGroup(pyr.NR_ACCTNUMBER, "PYR:NR_ACCTNUMBER");
  if (!account) return account.status();
  const auto year = textNumber(pyr.YEAR, "PYR:YEAR");
  if (!year) return year.status();
  const auto remitter = textNumber(pyr.REMITTERTYPE, "PYR:REMITTERTYPE");
  if (!remitter) return remitter.status();
  const bool useDefault = pyr.CONTACTDEFAULT != 0;
  // The return holds 22 characters of contact name; a longer one is not cut short unseen.
  if (useDefault && contact.name.size() > kContactNameWidth)
    return WorkResult<RCSumsNR4>::failure(
        say("The operator's contact name %1 is %2 characters long; a summary holds %3. "
            "Shorten the contact given name or surname of the operator.",
            "Le nom de la personne-ressource de l'opérateur %1 compte %2 caractères; un "
            "sommaire en contient %3. Raccourcissez le prénom ou le nom de famille de la "
            "personne-ressource de l'opérateur.")
            .arg(quoted(contact.name))
            .arg(contact.name.size())
            .arg(kContactNameWidth));

  RCSumsNR4 s;
  s.RCTTYPE = kSummaryRecordType;
  s.NR_ACCTNUMBERALPHA = account->letters;
  s.NR_ACCTNUMBERNUM = account->digits;
  s.NR_ACCTNUMBERBLANKS = account->rest;
  s.SLIPNAME_01 = pyr.SLIPNAME_01;
  s.SLIPNAME_02 = pyr.SLIPNAME_02;
  s.FILERNAME_03 = pyr.FILERNAME_03;
  s.SLIPADDR_01 = pyr.SLIPADDR_01;
  s.SLIPADDR_02 = pyr.SLIPADDR_02;
  s.SLIPCITY = pyr.SLIPCITY;
  s.SLIPPROV = pyr.SLIPPROV;
  s.SLIPCOUNTRY_CODE = pyr.SLIPCOUNTRY_CODE.left(3);
  s.SLIPPCODE = withoutMiddleBlank(pyr.SLIPPCODE);
  s.CONTACTNAME = useDefault ? contact.name : pyr.CONTACTNAME;
  s.CONTACTPHONE = phoneDigits(useDefault ? contact.phone : pyr.CONTACTPHONE);
  s.YEAR = year.value();
  s.REMITTERTYPE = remitter.value();
  s.GROSSNR601_602 = pyr.GROSSNR601_602;
  s.TAXNR601_602 = pyr.TAXNR601_602;
  s.INCCODE01 = pyr.INCCODE01;
  s.INCCODE02 = pyr.INCCODE02;
  s.CURRENCYCODE01 = pyr.CURRENCYCODE01.left(3);
  s.CURRENCYCODE02 = pyr.CURRENCYCODE02.left(3);
  s.CORVANEPAYERUSER_ID = pyr.USER_ID;
  return s;
}

void addToSummary(RCSumsNR4& sums, const RCSlipNR4& slip) {
  sums.BOX16_GROSS += slip.BOX16_GROSS;
  sums.BOX17_WITHHELD += slip.BOX17_WITHHELD;
  sums.BOX26_GROSS += slip.BOX26_GROSS;
  sums.BOX27_WITHHELD += slip.BOX27_WITHHELD;
  sums.NUMBERSLIPS += 1;
}

} // namespace nr4
