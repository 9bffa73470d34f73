#pragma once
// The data sets of the return check's tests: a return's transmitter, operator, payers and
// recipients as they are stored, and a seeded generator of such sets over the values the return
// takes and those it refuses, for every field the return writer uses.
#include "ReturnFixture.h"

#include <QRandomGenerator>
#include <initializer_list>
#include <variant>
#include <vector>

namespace nr4test {

using nr4::Decimal;
using nr4::Payer;
using nr4::Recipient;
using nr4::Transmitter;
using nr4::Users;

inline constexpr std::int32_t kUser = 1;

// A value put straight into a stored record (putRaw), as a program other than this one could
// leave it: the tables refuse it on insert.
struct RawEdit {
  const nr4::TableDef* table;
  std::int32_t autoInc;
  const char* column;
  RawValue value;
};

// The data of one return: the transmitter, the operator, payers (tagged or not) and their
// recipients, with record numbers of their own so that a problem can be traced to its record.
struct ReturnSet {
  struct PayerData {
    Payer payer;
    bool tagged = true;
    std::vector<Recipient> recipients;
  };
  bool withTransmitter = true;
  Transmitter transmitter = nr4test::sampleTransmitter();
  Users op = nr4test::sampleOperator(kUser);
  std::vector<PayerData> payers;
  std::vector<RawEdit> raw;

  Recipient& recipient(std::size_t payer, std::size_t n) { return payers[payer].recipients[n]; }
};

// The fields the random sets draw from: the first `valid` values of each pool are values the
// return takes, the others are values it refuses or that are near the edge.
struct Pool {
  std::vector<QString> values;
  int valid;
};

class Draw {
public:
  Draw(quint32 seed, double awkward) : rng_(seed), awkward_(awkward) {}
  const QString& pick(const Pool& p) {
    const bool odd = rng_.generateDouble() < awkward_;
    const auto n = odd ? p.values.size() : static_cast<std::size_t>(p.valid);
    return p.values[rng_.bounded(static_cast<quint32>(n))];
  }
  // Numbers take their odd values more rarely: each of them stops the return run at once.
  qint64 pickNumber(std::initializer_list<qint64> valid, std::initializer_list<qint64> odd) {
    const bool useOdd = odd.size() > 0 && rng_.generateDouble() < awkward_ / 4;
    const auto& list = useOdd ? odd : valid;
    return list.begin()[rng_.bounded(static_cast<quint32>(list.size()))];
  }
  bool chance(double p) { return rng_.generateDouble() < p; }

private:
  QRandomGenerator rng_;
  double awkward_;
};

inline QString s(const char* text) {
  return QString::fromUtf8(text);
}

inline const Pool kNames{{s("Northern Filing"), s("Ça & Cie <Ltée>"), s(" Leading blank"), s("0"),
                          s("A name of thirty characters..")},
                         5};
inline const Pool kBlankable{{s("Suite 400"), s(""), s("O'Brien \"Q\"")}, 3};
inline const Pool kProvinces{{s("ON"), s("on"), s("Qc"), s("BC"), s("MA"), s("ZZ"), s(""), s("00"),
                              s("XX"), s(" O"), s("AE")},
                             8};
inline const Pool kStates{{s("MA"), s("ny"), s("AE"), s("ZZ"), s("ON"), s(""), s("XX"), s(" M")},
                          6};
inline const Pool kCountries{{s("USA"), s("GBR"), s("CAN"), s("840"), s(""), s("US"), s("U5A")}, 5};
inline const Pool kTaxCountries{{s("USA"), s("GBR"), s("840"), s(""), s("US")}, 3};
inline const Pool kIncomeCodes{{s("02"), s("11"), s(""), s(" 2"), s("00"), s("1A")}, 5};
inline const Pool kCurrencies{{s("CAD"), s("USD"), s("124"), s(""), s("CA"), s(" CA")}, 4};
inline const Pool kInitials{{s("Q"), s(""), s("0"), s("é"), s("1"), s(".")}, 4};
inline const Pool kTypes{{s("1"), s("2"), s("3"), s("4"), s("5"), s(""), s("6"), s("A")}, 5};
inline const Pool kAccounts{{s("NRX000123"), s("nra123456"), s("ÉÀÇ654321"), s("NRX123456ABC"),
                             s(""), s("NRX000000"), s(" NR123456"), s("NR1234567"), s("NRX12345")},
                            4};
inline const Pool kYears{{s("2009"), s("1966"), s("2099"), s("1965"), s("2100"), s(""), s("20A9")},
                         3};
inline const Pool kExemptions{{s(""), s("H"), s("0"), s("é"), s("1"), s("-")}, 4};
inline const Pool kRequired{{s("Smith"), s(" Smith"), s("Twenty characters xx"), s("")}, 3};

inline Decimal money(qint64 cents) {
  return Decimal::money(cents);
}

// A random set of two tagged payers with three or four recipients each.
inline ReturnSet randomSet(quint32 seed, double awkward) {
  Draw d(seed, awkward);
  ReturnSet set;
  Transmitter& t = set.transmitter;
  t.NAME01 = d.pick(kRequired);
  t.NAME02 = d.pick(kBlankable);
  t.ADDR01 = d.pick(kBlankable);
  t.PROV = d.pick(kProvinces);
  t.POSTCODE = d.pick(Pool{{s("K1A 0B1"), s(""), s("0")}, 3});
  t.TECHNAME = d.pick(kRequired);
  t.TECHPHONE = Decimal(d.pickNumber({6135550100, 0, 9999999999}, {10000000000}), 0);
  t.FEDMMNUMBER = static_cast<std::int32_t>(d.pickNumber({12345, 1, 999999}, {0, 1234567}));
  t.FEDTRANSMITTERTYPE = d.pick(Pool{{s("1"), s("2"), s("4"), s("0"), s("5")}, 3});
  t.FEDDATATYPE = d.pick(Pool{{s("1"), s("2")}, 1});
  t.PDL_COUNTRY = static_cast<std::int32_t>(d.pickNumber({4, 1, 0}, {180}));
  t.LANGUAGEISFRENCH = d.chance(0.5) ? s("1") : s("0");
  const Pool operators{{s("Ann"), s("Lee"), s(""), s("Jean-Luc")}, 2};
  set.op.CONTACTGIVENNAME = d.pick(operators);
  set.op.CONTACTSURNAME = d.chance(awkward) ? s("Vandermeersche") : d.pick(operators);
  std::int32_t next = 100;
  for (int n = 1; n <= 2; ++n) {
    Payer p = nr4test::samplePayer(n);
    p.AUTOINC = 10 + n;
    p.NR_ACCTNUMBER = d.pick(kAccounts);
    p.SLIPNAME_01 = d.pick(kRequired);
    p.SLIPNAME_02 = d.pick(kBlankable);
    p.FILERNAME_03 = d.pick(kBlankable);
    p.SLIPADDR_01 = d.pick(kBlankable);
    p.SLIPPROV = d.pick(kProvinces);
    p.SLIPCOUNTRY_CODE = d.pick(kCountries);
    p.SLIPPCODE = d.pick(Pool{{s("V6C 1T2"), s(""), s("0000000000")}, 3});
    p.YEAR = d.pick(kYears);
    p.REMITTERTYPE = d.pick(Pool{{s("1"), s("2"), s(""), s("X")}, 3});
    p.INCCODE01 = d.pick(kIncomeCodes);
    p.INCCODE02 = d.pick(kIncomeCodes);
    p.CURRENCYCODE01 = d.pick(kCurrencies);
    p.CURRENCYCODE02 = d.pick(kCurrencies);
    p.CONTACTDEFAULT = d.chance(0.3) ? 1 : 0;
    p.CONTACTNAME = d.pick(kRequired);
    p.CONTACTPHONE = Decimal(d.pickNumber({6045550000, 0}, {10000000000}), 0);
    p.GROSSNR601_602 = money(d.pickNumber({0, 1234, 99999999999}, {-1}));
    p.TAXNR601_602 = money(d.pickNumber({0, 500}, {-500}));
    ReturnSet::PayerData data{p, true, {}};
    const int recipients = d.chance(0.5) ? 3 : 4;
    for (int i = 0; i < recipients; ++i) {
      Recipient r = nr4test::sampleRecipient(n * 10 + i);
      r.AUTOINC = ++next;
      r.PRINT_NR = d.chance(0.9) ? 1 : 0;
      r.RCPTTYPE = d.pick(kTypes);
      r.SURNAME_1 = d.pick(kRequired);
      r.GIVEN_1 = d.pick(Pool{{s("John"), s(""), s("Twelve chars")}, 3});
      r.INITIAL_1 = d.pick(kInitials);
      r.SURNAME_2 = d.pick(kRequired);
      r.INITIAL_2 = d.pick(kInitials);
      r.NAME_01 = d.pick(kNames);
      r.NAME_02 = d.pick(kBlankable);
      r.ADDR_01 = d.pick(kBlankable);
      r.CITY = d.pick(kBlankable);
      r.COUNTRY_CODE = d.pick(kCountries);
      r.PROV = d.pick(kStates);
      r.PCODE = d.pick(Pool{{s("02108"), s("K1A 0B1"), s(""), s("0")}, 4});
      r.TAXCOUNTRYCODE = d.pick(kTaxCountries);
      r.FOREIGNSIN = d.pick(Pool{{s("TIN123"), s(""), s("0")}, 3});
      const std::initializer_list<qint64> amounts{0, 0, 100, 123456, 99999999999};
      r.BOX16_GROSS = money(d.pickNumber(amounts, {-1}));
      r.BOX17_WITHHELD = money(d.pickNumber(amounts, {-100}));
      r.BOX26_GROSS = money(d.pickNumber(amounts, {-1}));
      r.BOX27_WITHHELD = money(d.pickNumber(amounts, {-1}));
      r.BOX18_EXEMPTCODE = d.pick(kExemptions);
      r.BOX28_EXEMPTCODE = d.pick(kExemptions);
      data.recipients.push_back(r);
    }
    set.payers.push_back(data);
  }
  return set;
}

// Stores the set through the tables of the program-wide settings; false with the reason.
inline bool store(const ReturnSet& set, QString* error) {
  {
    ReturnData data;
    bool ok = data.ok() && (!set.withTransmitter || data.putTransmitter(set.transmitter)) &&
              data.putOperator(set.op);
    ok = ok && data.batch([&] {
      for (const auto& p : set.payers) {
        Payer payer = p.payer;
        if (!data.addPayer(payer) || (p.tagged && !data.tag(kUser, payer))) return false;
        for (const Recipient& r : p.recipients)
          if (!data.addRecipient(payer.AUTOINC, r)) return false;
      }
      return true;
    });
    if (!ok) {
      *error = data.error();
      return false;
    }
  }
  for (const RawEdit& e : set.raw)
    if (*error = putRaw(*e.table, e.autoInc, e.column, e.value); !error->isEmpty()) return false;
  return true;
}

} // namespace nr4test
