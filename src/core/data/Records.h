#pragma once
// The records of the keyed tables, fields in record order. Payer2 and PriorPayer (last year's
// payers) are views of the payer layout, Recipient2 and PriorRecipient of the recipient layout.
#include "core/base/Decimal.h"
#include "core/data/Schema.h"

#include <QString>
#include <cstdint>

namespace nr4 {

using Money = Decimal;
inline constexpr Decimal kMoney{0, 2};
inline constexpr Decimal kPhone{0, 0};

struct Payer {
  std::int32_t AUTOINC = 0;
  QString USER_ID; // STRING(8)
  // SLIP_NAME
  QString SLIPNAME_01;      // STRING(30)
  QString SLIPNAME_02;      // STRING(30)
  QString SLIPADDR_01;      // STRING(30)
  QString SLIPADDR_02;      // STRING(30)
  QString SLIPCITY;         // STRING(26)
  QString SLIPPCODE;        // STRING(10)
  QString SLIPPROV;         // STRING(2)
  QString SLIPCOUNTRY_CODE; // STRING(4)
  // SLIP_MISC
  QString YEAR; // STRING(4)
  std::int32_t PERIODENDDATE = 0;
  QString INCCODE01;              // STRING(2)
  QString INCCODE02;              // STRING(2)
  QString CURRENCYCODE01;         // STRING(4)
  QString CURRENCYCODE02;         // STRING(4)
  std::int32_t NUMBERONFILE = 0;  // SHORT
  std::int32_t NUMBERSLIPSNR = 0; // SHORT
  QString MEMO;                   // STRING(255)
  // FED_SUMMARY
  std::int32_t ISESTATEORTRUST = 0;
  QString NR_ACCTNUMBER; // STRING(15)
  Money TAXREMITTANCES = kMoney;
  Money GROSSNR601_602 = kMoney;
  Money TAXNR601_602 = kMoney;
  std::int32_t LANGUAGEISFRENCH = 0;
  QString FILINGMETHOD; // STRING(1)
  QString SUMMARYTYPE;  // STRING(1)
  QString REMITTERTYPE; // STRING(1)
  // SUMMARY_CERTIFICATION
  QString T1013_CONSENT; // STRING(1)
  QString FILERNAME_03;  // STRING(30)
  std::int32_t CONTACTDEFAULT = 0;
  QString CONTACTNAME; // STRING(22)
  Decimal CONTACTPHONE = kPhone;
  std::int32_t CERTIFYDATE = 0;
  std::int32_t CERTIFYDEFAULT = 0;
  QString CERTIFYTITLE; // STRING(22)
  // PDLOOKUPVALUES
  std::int32_t PDL_SLIPPROV = 0;
  std::int32_t PDL_SLIPCOUNTRY = 0;
  std::int32_t PDL_CURRENCY01 = 0;
  std::int32_t PDL_CURRENCY02 = 0;
  std::int32_t PDL_INCCODE01 = 0;
  std::int32_t PDL_INCCODE02 = 0;

  enum Key { KeyAutoInc, KeySumName, KeyUser };
  static const Layout& layout();
};

struct Recipient {
  std::int32_t PAYERAUTOINC = 0;
  std::int32_t AUTOINC = 0;
  QString USER_ID; // STRING(6)
  // RCPT_NAME
  QString NAME_01;      // STRING(30)
  QString NAME_02;      // STRING(30)
  QString ADDR_01;      // STRING(30)
  QString ADDR_02;      // STRING(30)
  QString CITY;         // STRING(26)
  QString PROV;         // STRING(2)
  QString PCODE;        // STRING(10)
  QString COUNTRY_CODE; // STRING(4)
  // PERSON_1
  QString FOREIGNSIN; // STRING(20)
  QString SURNAME_1;  // STRING(20)
  QString GIVEN_1;    // STRING(12)
  QString INITIAL_1;  // STRING(1)
  // PERSON_2
  QString SURNAME_2; // STRING(20)
  QString GIVEN_2;   // STRING(12)
  QString INITIAL_2; // STRING(1)
  // SLIP_MISC
  std::int32_t PRINT_NR = 0;
  QString RCPTTYPE;   // STRING(1)
  QString REPORTCODE; // STRING(1)
  std::int32_t LANGUAGEISFRENCH = 0;
  QString TAXCOUNTRYCODE; // STRING(4)
  // SLIP_AMOUNTS
  Money BOX16_GROSS = kMoney;
  Money BOX17_WITHHELD = kMoney;
  QString BOX18_EXEMPTCODE; // STRING(1)
  Money BOX26_GROSS = kMoney;
  Money BOX27_WITHHELD = kMoney;
  QString BOX28_EXEMPTCODE; // STRING(1)
  // PDL_LOOKUP
  std::int32_t PDL_PROV = 0;
  std::int32_t PDL_COUNTRY = 0;
  std::int32_t PDL_TAXCOUNTRY = 0;

  enum Key { KeyName, KeyUser, KeyAutoInc, KeyPayer };
  static const Layout& layout();
};

struct Users {
  std::int32_t AUTOINC = 0;
  QString USERNAME; // STRING(35)
  // DEFAULTS
  std::int32_t TAXOFFICE = 0; // BYTE
  QString TAXOFFICENAME;      // STRING(14)
  QString CONTACTSURNAME;     // STRING(14)
  QString CONTACTGIVENNAME;   // STRING(8)
  Decimal CONTACTPHONE = kPhone;
  QString CERTIFYTITLE; // STRING(22)
  QString PATHLASTUSED; // STRING(80)
  // CONSENTFORM
  QString FIRMNAME1; // STRING(35)
  QString FIRMNAME2;
  QString FIRMNAME3;
  QString FIRMNAME4;
  QString FIRMNAME5;
  Decimal FIRMPHONE = kPhone;

  enum Key { KeyAutoInc, KeyUserName };
  static const Layout& layout();
};

struct Transmitter {
  std::int32_t AUTOINC = 0;
  // SENDER
  QString NAME01; // STRING(30)
  QString NAME02;
  QString ADDR01;
  QString ADDR02;
  QString CITY;     // STRING(28)
  QString PROV;     // STRING(2)
  QString POSTCODE; // STRING(10)
  QString TECHSEX;  // STRING(1)
  QString TECHNAME; // STRING(22)
  Decimal TECHPHONE = kPhone;
  Decimal TECHEXTENSION = kPhone; // DECIMAL(5,0)
  QString TECHEMAIL;              // STRING(28)
  Decimal TECHFAX = kPhone;
  QString ACCTGNAME; // STRING(22)
  Decimal ACCTGPHONE = kPhone;
  std::int32_t ACCTGEXTENSION = 0; // USHORT
  QString LANGUAGEISFRENCH;        // STRING(1)
  // FEDERAL
  std::int32_t FEDMMNUMBER = 0;
  QString FEDDATATYPE;        // STRING(1)
  QString FEDTRANSMITTERTYPE; // STRING(1)
  // QUEBEC
  std::int32_t QUENPNUMBER = 0;
  QString QUEENTERPRISENUM;       // STRING(10)
  Decimal QUEIDENTIFIER = kPhone; // DECIMAL(15,0)
  QString QUEDATATYPE;
  QString QUETRANSMITTERTYPE;
  QString QUERELEVESOURCE;
  // SERIALNUMBERS
  std::int32_t SERIAL_R1_LASER = 0;
  std::int32_t SERIAL_R3_LASER = 0;
  std::int32_t SERIAL_R4_LASER = 0;
  std::int32_t SERIAL_R24_LASER = 0;
  std::int32_t SERIAL_R1_MFILE = 0;
  std::int32_t SERIAL_R3_MFILE = 0;
  std::int32_t SERIAL_R4_MFILE = 0;
  std::int32_t SERIAL_R24_MFILE = 0;
  // PDLOOKUPVALUES
  std::int32_t PDL_PROV = 0;
  std::int32_t PDL_COUNTRY = 0;

  enum Key { KeyAutoInc };
  static const Layout& layout();
};

struct Lookup {
  std::int32_t AUTOINC = 0;
  std::int32_t TOPIC = 0;
  QString ABBREVIATION; // STRING(4)
  QString DESC;         // STRING(35)

  enum Key { KeyAutoInc, Key_Code, Key_Desc };
  static const Layout& layout();
};

struct TagFile {
  std::int32_t USR = 0;
  std::int32_t TBL = 0; // SHORT
  std::int32_t PTR = 0;
  QString VAL; // STRING(10)
  // CORVANEADDITIONS
  std::int32_t PAYERAUTOINC = 0;
  QString SUMNAME; // STRING(47)

  enum Key { PtrKey, ValKey, PayerKey };
  static const Layout& layout();
};

struct TagSet {
  std::int32_t TBL = 0; // SHORT
  std::int32_t USR = 0;
  QString SOURCE;        // STRING(50)
  std::int32_t DATE = 0; // LONG
  std::int32_t COUNT = 0;
  QString DESCRIPTION; // STRING(250)

  enum Key { TblKey, UsrTblKey, UsrSourceDateKey };
  static const Layout& layout();
};

struct TagFilePos {
  std::int32_t USR = 0;
  std::int32_t TBL = 0; // SHORT
  QString POS;          // STRING(256)
  QString VAL;          // STRING(10)

  enum Key { PosKey, ValKey };
  static const Layout& layout();
};

struct PrintOne {
  std::int32_t AUTOINC = 0;
  std::int32_t USER = 0;
  std::int32_t TAGNUMBER = 0; // SHORT
  std::int32_t PAYERAUTOINC = 0;
  QString NAME; // STRING(30)
  std::int32_t RCPTAUTOINC = 0;

  enum Key { KeyAutoInc, KeyPrintSeq };
  static const Layout& layout();
};

// The tables, by the names the program uses for them.
namespace tables {
extern const TableDef Payer;
extern const TableDef Payer2;
extern const TableDef PriorPayer;
extern const TableDef Recipient;
extern const TableDef Recipient2;
extern const TableDef PriorRecipient;
extern const TableDef Users;
extern const TableDef Transmitter;
extern const TableDef Lookup;
extern const TableDef TagFile_;
extern const TableDef TagSet_;
extern const TableDef TagFilePos_;
extern const TableDef PrintOne;

// Every table, for the group that opens them together.
const std::vector<const TableDef*>& all();
// The cascading relations of the tables.
const std::vector<RelationDef>& relations();
} // namespace tables

} // namespace nr4
