/*
 * Describes the keyed tables to the rest of the program. Each record struct has a layout() that
 * builds its list of fields, keys and rules on the first call and returns the same object
 * afterwards. The table constants further down join such a layout to a file, a prefix, a relation
 * group and, for some, a function that fills in a new record's defaults. Names are turned into
 * field indexes while a layout is built, and a name that does not resolve throws. The constants
 * call layout() while the program's static objects are being initialised, so such a mistake ends
 * the program at startup. Keys and relations are positional, so the order of fields and keys
 * matters.
 */
#include "core/data/Records.h"

#include "core/base/TaxYear.h"
#include "core/data/Directories.h"

#include <cstring>
#include <stdexcept>

namespace nr4 {
namespace {
using FT = FieldType;
// Takes the column name and the member from one token, so the two cannot drift apart. The member
// pointer is a template argument, which gives each field its own accessor; fill() in
// LookupFiles.cpp reads a record through it with get(&record). Renaming a struct member therefore
// renames the column too.
#define NR4_F(Record, Name, ...) field<&Record::Name>(#Name, __VA_ARGS__)

// Bits to be combined with |, for example Unique | NoCase is 3. A key given 0 is neither unique,
// case-blind, primary nor auto-numbered.
enum KeyFlag { Unique = 1, NoCase = 2, Primary = 4, AutoNumbered = 8 };

// Turns a key written with field names into one that holds field indexes. For Recipient's KeyName,
// the names PAYERAUTOINC, NAME_01 and AUTOINC become the indexes 0, 3 and 1.
KeyDef key(const std::vector<FieldDef>& fields, const char* name,
           std::initializer_list<const char*> components, int flags,
           const char* description = nullptr) {
  // The values are matched to the members of KeyDef by position, and four of them in a row are
  // bools, so the compiler would not notice two of them swapped. The component list starts empty
  // and is filled below.
  KeyDef k{name,
           {},
           (flags & Unique) != 0,
           (flags & NoCase) != 0,
           (flags & Primary) != 0,
           (flags & AutoNumbered) != 0,
           description};
  // Components are appended in the order written, the leading one first; autoNumberField() relies
  // on this when it takes the front one.
  for (const char* c : components) {
    int index = -1;
    for (size_t i = 0; i < fields.size(); ++i)
      if (std::strcmp(fields[i].name, c) == 0) index = static_cast<int>(i);
    // A misspelt component stops the build of the layout here; otherwise -1 would be stored as an
    // index and used later to address the field list.
    if (index < 0) throw std::logic_error(std::string("key component not in layout: ") + c);
    k.components.push_back(index);
  }
  return k;
}

// Builds a complete layout from names alone. The position of a key in the list becomes its number,
// so the list has to follow the order of the Key enum in the record's struct: Payer::KeySumName is
// 1 and is the second key listed for Payer.
Layout makeLayout(const char* storeName, std::vector<FieldDef> fields,
                  std::initializer_list<
                      std::tuple<const char*, std::initializer_list<const char*>, int, const char*>>
                      keys,
                  std::vector<FieldRule> rules = {}) {
  // The fields are moved into the layout before the keys are resolved, so the lookups below must
  // use l.fields; the parameter has been emptied by then.
  Layout l{storeName, std::move(fields), {}, std::move(rules)};
  for (const auto& [name, components, flags, description] : keys)
    l.keys.push_back(key(l.fields, name, components, flags, description));
  // Rules arrive with a field name only and get their index here, by reference so that the stored
  // rule changes. For Users, the rule on TAXOFFICE receives index 2.
  for (FieldRule& r : l.rules) {
    r.field = l.fieldIndex(r.fieldName);
    if (r.field < 0)
      throw std::logic_error(std::string("rule field not in layout: ") + r.fieldName);
  }
  return l;
}
} // namespace

// Compares names exactly, case included, and gives the first match or -1. Callers have to test for
// -1 before they use the result as an index.
int Layout::fieldIndex(const char* name) const {
  for (size_t i = 0; i < fields.size(); ++i)
    if (std::strcmp(fields[i].name, name) == 0) return static_cast<int>(i);
  return -1;
}

// Gives the position of the first key flagged AutoNumbered, which need not be 0: for Recipient it
// is 2. Layouts without such a key, such as TagFile, give -1.
int Layout::autoNumberKey() const {
  for (size_t k = 0; k < keys.size(); ++k)
    if (keys[k].autoNumbered) return static_cast<int>(k);
  return -1;
}

// Goes from the auto-numbered key to the field it numbers, passing -1 on when there is none. For
// Recipient, key 2 has the single component 1, so the result is field 1, AUTOINC, and not the
// first field. The key must have at least one component, since front() on an empty list is
// undefined.
int Layout::autoNumberField() const {
  const int k = autoNumberKey();
  return k < 0 ? -1 : keys[static_cast<size_t>(k)].components.front();
}

QString TableDef::keyDescription(int k) const {
  // at() checks the range, so a bad key number throws std::out_of_range; a negative one becomes a
  // huge unsigned value and throws as well.
  const KeyDef& def = layout.keys.at(static_cast<size_t>(k));
  if (def.description) return QString::fromUtf8(def.description);
  // Without a text of its own a key is shown as prefix and name, for example PYR:KeySumName.
  // Payer2 shares the layout but has its own prefix, so the same key reads PYR2:KeySumName there.
  return QString::fromLatin1(prefix) + u':' + QString::fromLatin1(def.name);
}

// Shared by the tables Payer, Payer2 and PriorPayer, so a change here alters all three. AUTOINC
// has to stay the first field, because relations() refers to it as field 0. The rule on
// REMITTERTYPE lists 1 and 2, and primePayer starts a record with 1.
const Layout& Payer::layout() {
  // A function-local static is built on the first call, even when that call comes from the
  // initialisation of another source file, so no caller can meet an unbuilt layout. Its address
  // stays the same until the program ends.
  static const Layout l =
      makeLayout("Payer",
                 {NR4_F(Payer, AUTOINC, FT::Long),
                  NR4_F(Payer, USER_ID, FT::String, 8),
                  NR4_F(Payer, SLIPNAME_01, FT::String, 30),
                  NR4_F(Payer, SLIPNAME_02, FT::String, 30),
                  NR4_F(Payer, SLIPADDR_01, FT::String, 30),
                  NR4_F(Payer, SLIPADDR_02, FT::String, 30),
                  NR4_F(Payer, SLIPCITY, FT::String, 26),
                  NR4_F(Payer, SLIPPCODE, FT::String, 10),
                  NR4_F(Payer, SLIPPROV, FT::String, 2),
                  NR4_F(Payer, SLIPCOUNTRY_CODE, FT::String, 4),
                  NR4_F(Payer, YEAR, FT::String, 4),
                  NR4_F(Payer, PERIODENDDATE, FT::Date),
                  NR4_F(Payer, INCCODE01, FT::String, 2),
                  NR4_F(Payer, INCCODE02, FT::String, 2),
                  NR4_F(Payer, CURRENCYCODE01, FT::String, 4),
                  NR4_F(Payer, CURRENCYCODE02, FT::String, 4),
                  NR4_F(Payer, NUMBERONFILE, FT::Short),
                  NR4_F(Payer, NUMBERSLIPSNR, FT::Short),
                  NR4_F(Payer, MEMO, FT::String, 255),
                  NR4_F(Payer, ISESTATEORTRUST, FT::Byte),
                  NR4_F(Payer, NR_ACCTNUMBER, FT::String, 15),
                  NR4_F(Payer, TAXREMITTANCES, FT::Decimal, 11, 2),
                  NR4_F(Payer, GROSSNR601_602, FT::Decimal, 11, 2),
                  NR4_F(Payer, TAXNR601_602, FT::Decimal, 11, 2),
                  NR4_F(Payer, LANGUAGEISFRENCH, FT::Byte),
                  NR4_F(Payer, FILINGMETHOD, FT::String, 1),
                  NR4_F(Payer, SUMMARYTYPE, FT::String, 1),
                  NR4_F(Payer, REMITTERTYPE, FT::String, 1),
                  NR4_F(Payer, T1013_CONSENT, FT::String, 1),
                  NR4_F(Payer, FILERNAME_03, FT::String, 30),
                  NR4_F(Payer, CONTACTDEFAULT, FT::Byte),
                  NR4_F(Payer, CONTACTNAME, FT::String, 22),
                  NR4_F(Payer, CONTACTPHONE, FT::Decimal, 11, 0),
                  NR4_F(Payer, CERTIFYDATE, FT::Byte),
                  NR4_F(Payer, CERTIFYDEFAULT, FT::Byte),
                  NR4_F(Payer, CERTIFYTITLE, FT::String, 22),
                  NR4_F(Payer, PDL_SLIPPROV, FT::Long),
                  NR4_F(Payer, PDL_SLIPCOUNTRY, FT::Long),
                  NR4_F(Payer, PDL_CURRENCY01, FT::Long),
                  NR4_F(Payer, PDL_CURRENCY02, FT::Long),
                  NR4_F(Payer, PDL_INCCODE01, FT::Long),
                  NR4_F(Payer, PDL_INCCODE02, FT::Long)},
                 {{"KeyAutoInc", {"AUTOINC"}, Unique | NoCase | Primary | AutoNumbered, nullptr},
                  {"KeySumName", {"SLIPNAME_01", "AUTOINC"}, NoCase, nullptr},
                  {"KeyUser", {"USER_ID", "AUTOINC"}, 0, nullptr}},
                 {{"REMITTERTYPE", FieldRule::List, "]1[]2[", 0, 0, "1=Payer, 2=Disbursing agent",
                   "'Payer','Disbursing agent'"}});
  return l;
}

// Three of the four keys lead with PAYERAUTOINC, which keeps the recipients of one payer together
// in key order; the trailing AUTOINC separates recipients with equal names or user codes. The
// auto-numbered key is third here, so code should use Recipient::KeyAutoInc and not assume 0.
// USER_ID is 6 wide, against 8 in Payer.
const Layout& Recipient::layout() {
  static const Layout l =
      makeLayout("Recipient",
                 {NR4_F(Recipient, PAYERAUTOINC, FT::Long),
                  NR4_F(Recipient, AUTOINC, FT::Long),
                  NR4_F(Recipient, USER_ID, FT::String, 6),
                  NR4_F(Recipient, NAME_01, FT::String, 30),
                  NR4_F(Recipient, NAME_02, FT::String, 30),
                  NR4_F(Recipient, ADDR_01, FT::String, 30),
                  NR4_F(Recipient, ADDR_02, FT::String, 30),
                  NR4_F(Recipient, CITY, FT::String, 26),
                  NR4_F(Recipient, PROV, FT::String, 2),
                  NR4_F(Recipient, PCODE, FT::String, 10),
                  NR4_F(Recipient, COUNTRY_CODE, FT::String, 4),
                  NR4_F(Recipient, FOREIGNSIN, FT::String, 20),
                  NR4_F(Recipient, SURNAME_1, FT::String, 20),
                  NR4_F(Recipient, GIVEN_1, FT::String, 12),
                  NR4_F(Recipient, INITIAL_1, FT::String, 1),
                  NR4_F(Recipient, SURNAME_2, FT::String, 20),
                  NR4_F(Recipient, GIVEN_2, FT::String, 12),
                  NR4_F(Recipient, INITIAL_2, FT::String, 1),
                  NR4_F(Recipient, PRINT_NR, FT::Byte),
                  NR4_F(Recipient, RCPTTYPE, FT::String, 1),
                  NR4_F(Recipient, REPORTCODE, FT::String, 1),
                  NR4_F(Recipient, LANGUAGEISFRENCH, FT::Byte),
                  NR4_F(Recipient, TAXCOUNTRYCODE, FT::String, 4),
                  NR4_F(Recipient, BOX16_GROSS, FT::Decimal, 11, 2),
                  NR4_F(Recipient, BOX17_WITHHELD, FT::Decimal, 11, 2),
                  NR4_F(Recipient, BOX18_EXEMPTCODE, FT::String, 1),
                  NR4_F(Recipient, BOX26_GROSS, FT::Decimal, 11, 2),
                  NR4_F(Recipient, BOX27_WITHHELD, FT::Decimal, 11, 2),
                  NR4_F(Recipient, BOX28_EXEMPTCODE, FT::String, 1),
                  NR4_F(Recipient, PDL_PROV, FT::Long),
                  NR4_F(Recipient, PDL_COUNTRY, FT::Long),
                  NR4_F(Recipient, PDL_TAXCOUNTRY, FT::Long)},
                 {{"KeyName", {"PAYERAUTOINC", "NAME_01", "AUTOINC"}, Unique, nullptr},
                  {"KeyUser", {"PAYERAUTOINC", "USER_ID", "AUTOINC"}, Unique, nullptr},
                  {"KeyAutoInc", {"AUTOINC"}, Unique | Primary | AutoNumbered, nullptr},
                  {"KeyPayer", {"PAYERAUTOINC", "AUTOINC"}, 0, nullptr}});
  return l;
}

// The range rule narrows TAXOFFICE to 0 to 99, less than a byte can hold. KeyUserName is unique
// but not marked NoCase, unlike the text keys of Lookup.
const Layout& Users::layout() {
  static const Layout l = makeLayout(
      "Users",
      {NR4_F(Users, AUTOINC, FT::Long), NR4_F(Users, USERNAME, FT::String, 35),
       NR4_F(Users, TAXOFFICE, FT::Byte), NR4_F(Users, TAXOFFICENAME, FT::String, 14),
       NR4_F(Users, CONTACTSURNAME, FT::String, 14), NR4_F(Users, CONTACTGIVENNAME, FT::String, 8),
       NR4_F(Users, CONTACTPHONE, FT::Decimal, 11, 0), NR4_F(Users, CERTIFYTITLE, FT::String, 22),
       NR4_F(Users, PATHLASTUSED, FT::String, 80), NR4_F(Users, FIRMNAME1, FT::String, 35),
       NR4_F(Users, FIRMNAME2, FT::String, 35), NR4_F(Users, FIRMNAME3, FT::String, 35),
       NR4_F(Users, FIRMNAME4, FT::String, 35), NR4_F(Users, FIRMNAME5, FT::String, 35),
       NR4_F(Users, FIRMPHONE, FT::Decimal, 11, 0)},
      {{"KeyAutoInc", {"AUTOINC"}, Unique | NoCase | Primary | AutoNumbered, nullptr},
       {"KeyUserName", {"USERNAME"}, Unique, nullptr}},
      {{"TAXOFFICE", FieldRule::Range, nullptr, 0, 99, "USR:TaxOffice", "0 .. 99"}});
  return l;
}

// LANGUAGEISFRENCH is a one-character string here, while Payer and Recipient keep it as a number,
// so the field cannot be handled alike across the three.
const Layout& Transmitter::layout() {
  static const Layout l =
      makeLayout("Transmitter",
                 {NR4_F(Transmitter, AUTOINC, FT::Long),
                  NR4_F(Transmitter, NAME01, FT::String, 30),
                  NR4_F(Transmitter, NAME02, FT::String, 30),
                  NR4_F(Transmitter, ADDR01, FT::String, 30),
                  NR4_F(Transmitter, ADDR02, FT::String, 30),
                  NR4_F(Transmitter, CITY, FT::String, 28),
                  NR4_F(Transmitter, PROV, FT::String, 2),
                  NR4_F(Transmitter, POSTCODE, FT::String, 10),
                  NR4_F(Transmitter, TECHSEX, FT::String, 1),
                  NR4_F(Transmitter, TECHNAME, FT::String, 22),
                  NR4_F(Transmitter, TECHPHONE, FT::Decimal, 11, 0),
                  NR4_F(Transmitter, TECHEXTENSION, FT::Decimal, 5, 0),
                  NR4_F(Transmitter, TECHEMAIL, FT::String, 28),
                  NR4_F(Transmitter, TECHFAX, FT::Decimal, 11, 0),
                  NR4_F(Transmitter, ACCTGNAME, FT::String, 22),
                  NR4_F(Transmitter, ACCTGPHONE, FT::Decimal, 11, 0),
                  NR4_F(Transmitter, ACCTGEXTENSION, FT::UShort),
                  NR4_F(Transmitter, LANGUAGEISFRENCH, FT::String, 1),
                  NR4_F(Transmitter, FEDMMNUMBER, FT::Long),
                  NR4_F(Transmitter, FEDDATATYPE, FT::String, 1),
                  NR4_F(Transmitter, FEDTRANSMITTERTYPE, FT::String, 1),
                  NR4_F(Transmitter, QUENPNUMBER, FT::Long),
                  NR4_F(Transmitter, QUEENTERPRISENUM, FT::String, 10),
                  NR4_F(Transmitter, QUEIDENTIFIER, FT::Decimal, 15, 0),
                  NR4_F(Transmitter, QUEDATATYPE, FT::String, 1),
                  NR4_F(Transmitter, QUETRANSMITTERTYPE, FT::String, 1),
                  NR4_F(Transmitter, QUERELEVESOURCE, FT::String, 1),
                  NR4_F(Transmitter, SERIAL_R1_LASER, FT::Long),
                  NR4_F(Transmitter, SERIAL_R3_LASER, FT::Long),
                  NR4_F(Transmitter, SERIAL_R4_LASER, FT::Long),
                  NR4_F(Transmitter, SERIAL_R24_LASER, FT::Long),
                  NR4_F(Transmitter, SERIAL_R1_MFILE, FT::Long),
                  NR4_F(Transmitter, SERIAL_R3_MFILE, FT::Long),
                  NR4_F(Transmitter, SERIAL_R4_MFILE, FT::Long),
                  NR4_F(Transmitter, SERIAL_R24_MFILE, FT::Long),
                  NR4_F(Transmitter, PDL_PROV, FT::Long),
                  NR4_F(Transmitter, PDL_COUNTRY, FT::Long)},
                 {{"KeyAutoInc", {"AUTOINC"}, Unique | Primary | AutoNumbered, nullptr}},
                 {{"TECHSEX", FieldRule::List, "]M[]F[", 0, 0, "TRA:TechSex", "'Male','Female'"}});
  return l;
}

// Also the layout of French.TPS, which LookupFiles.cpp writes. Key_Code is unique within a topic
// regardless of case, which is why upToDate() matches codes in upper case. Key_Desc is unique too,
// so two entries of one topic cannot share a description. fill() builds its record by position, so
// the order of the struct members matters there.
const Layout& Lookup::layout() {
  static const Layout l =
      makeLayout("Lookup",
                 {NR4_F(Lookup, AUTOINC, FT::Long), NR4_F(Lookup, TOPIC, FT::Long),
                  NR4_F(Lookup, ABBREVIATION, FT::String, 4), NR4_F(Lookup, DESC, FT::String, 35)},
                 {{"KeyAutoInc", {"AUTOINC"}, Unique | NoCase | Primary | AutoNumbered, nullptr},
                  {"Key_Code", {"TOPIC", "ABBREVIATION"}, Unique | NoCase, nullptr},
                  {"Key_Desc", {"TOPIC", "DESC"}, Unique | NoCase, nullptr}});
  return l;
}

// The primary key is made of three fields and none is auto-numbered, so whoever adds a record
// supplies USR, TBL and PTR. PayerKey is the one key in these layouts with a description of its
// own.
const Layout& TagFile::layout() {
  static const Layout l = makeLayout(
      "TagFile_",
      {NR4_F(TagFile, USR, FT::Long), NR4_F(TagFile, TBL, FT::Short), NR4_F(TagFile, PTR, FT::Long),
       NR4_F(TagFile, VAL, FT::String, 10), NR4_F(TagFile, PAYERAUTOINC, FT::Long),
       NR4_F(TagFile, SUMNAME, FT::String, 47)},
      {{"PtrKey", {"USR", "TBL", "PTR"}, Unique | NoCase | Primary, nullptr},
       {"ValKey", {"USR", "TBL", "VAL"}, NoCase, nullptr},
       {"PayerKey", {"USR", "TBL", "SUMNAME", "PAYERAUTOINC"}, NoCase, "Payer summary name key"}});
  return l;
}

// TBL comes before USR here, the reverse of TagFile and TagFilePos, and relations() crosses the
// indexes to allow for it. TblKey is unique on TBL alone, so a TBL value occurs once whatever the
// USR.
const Layout& TagSet::layout() {
  static const Layout l =
      makeLayout("TagSet_",
                 {NR4_F(TagSet, TBL, FT::Short), NR4_F(TagSet, USR, FT::Long),
                  NR4_F(TagSet, SOURCE, FT::String, 50), NR4_F(TagSet, DATE, FT::Long),
                  NR4_F(TagSet, COUNT, FT::Long), NR4_F(TagSet, DESCRIPTION, FT::String, 250)},
                 {{"TblKey", {"TBL"}, Unique | Primary, nullptr},
                  {"UsrTblKey", {"USR", "TBL"}, NoCase, nullptr},
                  {"UsrSourceDateKey", {"USR", "SOURCE", "DATE"}, NoCase, nullptr}});
  return l;
}

// Has the shape of TagFile's first four fields, with a string POS of up to 256 in place of the
// number PTR. USR and TBL must stay fields 0 and 1 for relations().
const Layout& TagFilePos::layout() {
  static const Layout l =
      makeLayout("TagFilePos_",
                 {NR4_F(TagFilePos, USR, FT::Long), NR4_F(TagFilePos, TBL, FT::Short),
                  NR4_F(TagFilePos, POS, FT::String, 256), NR4_F(TagFilePos, VAL, FT::String, 10)},
                 {{"PosKey", {"USR", "TBL", "POS"}, Unique | NoCase | Primary, nullptr},
                  {"ValKey", {"USR", "TBL", "VAL"}, NoCase, nullptr}});
  return l;
}

// KeyPrintSeq orders the rows by user, tag number, payer, name and then recipient. It is not
// unique, so rows equal in all five fields can exist side by side, told apart by AUTOINC.
const Layout& PrintOne::layout() {
  static const Layout l =
      makeLayout("PrintOne",
                 {NR4_F(PrintOne, AUTOINC, FT::Long), NR4_F(PrintOne, USER, FT::Long),
                  NR4_F(PrintOne, TAGNUMBER, FT::Short), NR4_F(PrintOne, PAYERAUTOINC, FT::Long),
                  NR4_F(PrintOne, NAME, FT::String, 30), NR4_F(PrintOne, RCPTAUTOINC, FT::Long)},
                 {{"KeyAutoInc", {"AUTOINC"}, Unique | NoCase | Primary | AutoNumbered, nullptr},
                  {"KeyPrintSeq",
                   {"USER", "TAGNUMBER", "PAYERAUTOINC", "NAME", "RCPTAUTOINC"},
                   NoCase,
                   nullptr}});
  return l;
}

namespace {
// The record comes as void* so that records of different types can share one function signature.
// The cast is unchecked: the function must be paired only with tables whose layout is Payer's.
// Fields not named here keep what the record already held.
void primePayer(void* r, const Directories& dirs) {
  auto& p = *static_cast<Payer*>(r);
  p.SLIPPROV = QStringLiteral("BC");
  p.SLIPCOUNTRY_CODE = QStringLiteral("CAN");
  // The year comes from the Directories passed in, not from a constant, so the default follows the
  // caller's tax year.
  p.YEAR = dirs.taxYear;
  p.INCCODE01 = p.INCCODE02 = QStringLiteral("00");
  p.CURRENCYCODE01 = p.CURRENCYCODE02 = QStringLiteral("CAD");
  p.FILINGMETHOD = QStringLiteral("1");
  p.SUMMARYTYPE = QStringLiteral("0");
  p.REMITTERTYPE = QStringLiteral("1");
  p.T1013_CONSENT = QStringLiteral("2");
  p.CONTACTDEFAULT = p.CERTIFYDATE = p.CERTIFYDEFAULT = 1;
  // These numbers accompany the text codes set above, each PDL_ field beside the field it is named
  // after: 183 goes with BC and 4 with CAN, the same pairs as in primeRecipient. Changing a
  // default code alone would leave its number behind.
  p.PDL_SLIPPROV = 183;
  p.PDL_SLIPCOUNTRY = 4;
  p.PDL_CURRENCY01 = p.PDL_CURRENCY02 = 155;
  p.PDL_INCCODE01 = p.PDL_INCCODE02 = 429;
}

// The second parameter is unused but has to be there, since the function must have the same
// signature as primePayer to be stored in a table definition.
void primeRecipient(void* r, const Directories&) {
  auto& e = *static_cast<Recipient*>(r);
  e.PROV = QStringLiteral("BC");
  e.COUNTRY_CODE = QStringLiteral("CAN");
  e.RCPTTYPE = QStringLiteral("1");
  e.TAXCOUNTRYCODE = QStringLiteral("USA");
  // Both members already start at 0 in a fresh Recipient; the assignment matters when the record
  // passed in held other values.
  e.PRINT_NR = e.LANGUAGEISFRENCH = 0;
  e.PDL_PROV = 183;
  e.PDL_COUNTRY = 4;
  e.PDL_TAXCOUNTRY = 1;
}

// The language flag is set as the text 0 because the field is a string in this record. The M given
// to TECHSEX is one of the two values its rule lists.
void primeTransmitter(void* r, const Directories&) {
  auto& t = *static_cast<Transmitter*>(r);
  t.TECHSEX = QStringLiteral("M");
  t.LANGUAGEISFRENCH = QStringLiteral("0");
  t.FEDDATATYPE = t.FEDTRANSMITTERTYPE = QStringLiteral("1");
  t.QUEDATATYPE = t.QUETRANSMITTERTYPE = t.QUERELEVESOURCE = QStringLiteral("1");
  t.PDL_COUNTRY = 1;
}

using G_ = RelationGroup;
} // namespace

namespace tables {
// A const object at namespace scope would normally be visible in its own source file only; the
// extern declarations in Records.h are what let other files link to these tables.
const TableDef Payer{
    "Payer",     "PYR",     nr4::Payer::layout(), FileHome::DataDir, TaxYear::kPayerFile, true,
    G_::Current, primePayer};
// Names the same file and layout as Payer under another name and prefix. It is in the Copy group
// with Recipient2, apart from the Current pair, and has no function for defaults.
const TableDef Payer2{
    "Payer2", "PYR2", nr4::Payer::layout(), FileHome::DataDir, TaxYear::kPayerFile, true,
    G_::Copy, nullptr};
// Uses Payer's layout and defaults, but its file home is Explicit and it belongs to no relation
// group; relations() does not mention it.
const TableDef PriorPayer{TaxYear::kPriorPayerTable,
                          TaxYear::kPriorPayerPrefix,
                          nr4::Payer::layout(),
                          FileHome::Explicit,
                          TaxYear::kPriorPayerFile,
                          false,
                          G_::None,
                          primePayer};
const TableDef Recipient{"Recipient",
                         "EMP",
                         nr4::Recipient::layout(),
                         FileHome::DataDir,
                         TaxYear::kRecipientFile,
                         true,
                         G_::Current,
                         primeRecipient};
const TableDef Recipient2{"Recipient2",
                          "EMP2",
                          nr4::Recipient::layout(),
                          FileHome::DataDir,
                          TaxYear::kRecipientFile,
                          true,
                          G_::Copy,
                          nullptr};
// The counterpart of PriorPayer for recipients: an Explicit home, no relation group, and the same
// defaults as Recipient.
const TableDef PriorRecipient{TaxYear::kPriorRecipientTable,
                              TaxYear::kPriorRecipientPrefix,
                              nr4::Recipient::layout(),
                              FileHome::Explicit,
                              TaxYear::kPriorRecipientFile,
                              false,
                              G_::None,
                              primeRecipient};
const TableDef Users{"Users",  "USR",  nr4::Users::layout(), FileHome::StartDir, "USERS.TPS", true,
                     G_::None, nullptr};
const TableDef Transmitter{"Transmitter",      "TRA",           nr4::Transmitter::layout(),
                           FileHome::StartDir, "Transmtr.TPS",  true,
                           G_::None,           primeTransmitter};
// Names English.TPS only, though French.TPS has the same layout and record numbers, so a number
// stored in another table finds the same entry in either file.
const TableDef Lookup{
    "Lookup", "LOO",  nr4::Lookup::layout(), FileHome::LookupDir, "English.TPS", false,
    G_::None, nullptr};
const TableDef TagFile_{"TagFile_",         "TF_",          nr4::TagFile::layout(),
                        FileHome::StartDir, "TAGFILE_.TPS", true,
                        G_::Current,        nullptr};
const TableDef TagSet_{"TagSet_",     "TS_", nr4::TagSet::layout(), FileHome::StartDir,
                       "TAGSET_.TPS", true,  G_::Current,           nullptr};
const TableDef TagFilePos_{"TagFilePos_",      "TP_",          nr4::TagFilePos::layout(),
                           FileHome::StartDir, "TAGFILEP.TPS", true,
                           G_::Current,        nullptr};
// The file name differs from the table name, as it does for several tables here, so neither can be
// derived from the other.
const TableDef PrintOne{
    "PrintOne",  "ONE",  nr4::PrintOne::layout(), FileHome::StartDir, "PrintOne30.TPS", true,
    G_::Current, nullptr};

// The list is kept by hand: a new table needs its definition above, its extern declaration in
// Records.h and an entry here. The pointers stay valid because the tables live as long as the
// program.
const std::vector<const TableDef*>& all() {
  static const std::vector<const TableDef*> v{
      &Payer,       &Payer2, &PriorPayer, &Recipient, &Recipient2,  &PriorRecipient, &Users,
      &Transmitter, &Lookup, &TagFile_,   &TagSet_,   &TagFilePos_, &PrintOne};
  return v;
}

// Each pair gives a field index in the first table and the matching one in the second. For Payer
// and Recipient, 0 and 0 join AUTOINC to PAYERAUTOINC. For TagSet_ and TagFile_, 1 and 0 join USR
// to USR, and 0 and 1 join TBL to TBL. These are bare numbers that nothing checks, so moving a
// field in a layout means correcting them here.
const std::vector<RelationDef>& relations() {
  static const std::vector<RelationDef> v{
      {Payer, Recipient, {{0, 0}}, false},
      {Payer2, Recipient2, {{0, 0}}, false},
      {TagSet_, TagFile_, {{1, 0}, {0, 1}}, true},
      {TagSet_, TagFilePos_, {{1, 0}, {0, 1}}, true},
  };
  return v;
}
} // namespace tables

} // namespace nr4
