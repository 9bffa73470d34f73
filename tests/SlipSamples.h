#pragma once
// One payer and one recipient with every box of the slip filled, and where each of their values
// lands on the two layouts of the slip (from the top-left corner of its slip), for the tests of
// the slip forms in core, on paper and from the command line.
#include "core/data/Records.h"

#include <QString>
#include <vector>

namespace nr4test {

inline nr4::Payer fullSlipPayer() {
  nr4::Payer p;
  p.USER_ID = QStringLiteral("NW0001");
  p.YEAR = QStringLiteral("2009");
  p.SLIPNAME_01 = QStringLiteral("Northwind Holdings");
  p.SLIPNAME_02 = QStringLiteral("Investments Inc.");
  p.SLIPADDR_01 = QStringLiteral("100 King Street West");
  p.SLIPADDR_02 = QStringLiteral("Suite 2500");
  p.SLIPCITY = QStringLiteral("Toronto");
  p.SLIPPROV = QStringLiteral("ON");
  p.SLIPPCODE = QStringLiteral("M5X 1A9");
  p.SLIPCOUNTRY_CODE = QStringLiteral("CAN");
  p.INCCODE01 = QStringLiteral("11");
  p.CURRENCYCODE01 = QStringLiteral("USD");
  p.INCCODE02 = QStringLiteral("02");
  p.CURRENCYCODE02 = QStringLiteral("CAD");
  p.NR_ACCTNUMBER = QStringLiteral("NRX123456");
  return p;
}

inline nr4::Recipient fullSlipRecipient() {
  nr4::Recipient r;
  r.USER_ID = QStringLiteral("R00001");
  r.NAME_01 = QStringLiteral("Smith John");
  r.NAME_02 = QStringLiteral("Trust account");
  r.ADDR_01 = QStringLiteral("12 Elm Street");
  r.ADDR_02 = QStringLiteral("Apt 4");
  r.CITY = QStringLiteral("Boston");
  r.PROV = QStringLiteral("MA");
  r.PCODE = QStringLiteral("02108");
  r.COUNTRY_CODE = QStringLiteral("USA");
  r.TAXCOUNTRYCODE = QStringLiteral("USA");
  r.FOREIGNSIN = QStringLiteral("123-45-6789");
  r.RCPTTYPE = QStringLiteral("1");
  r.PRINT_NR = 1;
  r.BOX16_GROSS = nr4::Decimal::money(123456);
  r.BOX17_WITHHELD = nr4::Decimal::money(30864);
  r.BOX18_EXEMPTCODE = QStringLiteral("A");
  r.BOX26_GROSS = nr4::Decimal::money(5000);
  r.BOX27_WITHHELD = nr4::Decimal::money(1250);
  r.BOX28_EXEMPTCODE = QStringLiteral("B");
  return r;
}

// A word of the full slip and where its first letter stands on the slip, in mils.
struct SlipWord {
  const char* text;
  double x;
  double y;
};

constexpr double kCourierCharacter = 1000.0 / 12; // a 10-point Courier character, in mils

// The first word of every field of the full slip, at its place on the three-up slip, or with
// `recipientCopy` on the recipient copy's slip. Amounts stand right-aligned in 14 positions.
inline std::vector<SlipWord> fullSlipWords(bool recipientCopy) {
  const double s = recipientCopy ? 260 : 0;
  const auto amount = [](double x, const char* text) {
    return x + (14 - int(qstrlen(text))) * kCourierCharacter;
  };
  return {
      {"2009", 750, 583 + s},
      {"1", 1720, 583 + s},
      {"USA", 2430, 583 + s},
      {"R00001", 3200, 583 + s},
      {"123-45-6789", 5750, 583 + s},
      {"11", 1670, 1013 + s},
      {"USD", 2420, 1013 + s},
      {"1,234.56", amount(3540, "1,234.56"), 1013 + s},
      {"308.64", amount(5690, "308.64"), 1013 + s},
      {"A", 7620, 1013 + s},
      {"02", 1670, 1263 + s},
      {"CAD", 2420, 1263 + s},
      {"50.00", amount(3540, "50.00"), 1263 + s},
      {"12.50", amount(5690, "12.50"), 1263 + s},
      {"B", 7620, 1263 + s},
      {"Smith", 500, recipientCopy ? 2365.0 : 1820.0},
      {"Trust", 500, recipientCopy ? 1985.0 : 2105.0},
      {"12", 500, 2390 + s},
      {"Apt", 500, 2540 + s},
      {"Boston,", 500, 2690 + s},
      {"02108", 500, 2840 + s},
      {"Northwind", 4550, 1800 + s},
      {"Investments", 4550, 1950 + s},
      {"100", 4550, 2100 + s},
      {"Suite", 4550, 2250 + s},
      {"Toronto,", 4550, 2400 + s},
      {"M5X", 4550, 2550 + s},
      {"USA", 3875, 3053 + s},
      {"NRX123456", 5400, 3053 + s},
  };
}

} // namespace nr4test
