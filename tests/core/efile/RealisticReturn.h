#pragma once
// A return shaped like those accountants file: every column of the payers and recipients
// filled, accented names, payers in every province and territory, recipients in every state,
// territory and armed-forces code of the USA, in every province, and abroad, individuals, joint
// accounts and corporations, amounts on both income lines. Every value is one the return takes,
// so the whole return is written. Stored through ReturnData (see ReturnFixture.h).
#include "ReturnFixture.h"

namespace nr4test {

inline constexpr const char* kRealProvinces[] = {"ON", "QC", "NS", "NB", "MB", "BC", "PE",
                                                 "SK", "AB", "NL", "NT", "YT", "NU"};
inline constexpr const char* kRealStates[] = {
    "AK", "AL", "AR", "AS", "AZ", "CA", "CO", "CT", "DC", "DE", "FL", "FM", "GA", "GU", "HI", "IA",
    "ID", "IL", "IN", "KS", "KY", "LA", "MA", "MD", "ME", "MH", "MI", "MN", "MO", "MP", "MS", "MT",
    "NC", "ND", "NE", "NH", "NJ", "NM", "NV", "NY", "OH", "OK", "OR", "PA", "PR", "PW", "RI", "SC",
    "SD", "TN", "TX", "UT", "VA", "VI", "VT", "WA", "WI", "WV", "WY", "AA", "AE", "AP"};

inline QString realText(const char* utf8, int n) {
  return QString::fromUtf8(utf8).arg(n);
}

// Payer n (from 1), in the province n picks.
inline nr4::Payer realisticPayer(int n) {
  nr4::Payer p = samplePayer(n);
  p.SLIPNAME_01 = realText("Société Générale Élan %1", n).left(30);
  p.SLIPNAME_02 = QString::fromUtf8("Fiducie de placement Québec");
  p.SLIPADDR_01 = realText("%1 rue Sainte-Catherine Ouest", n).left(30);
  p.SLIPADDR_02 = QString::fromUtf8("Bureau 1200, Tour Côté");
  p.SLIPCITY = QString::fromUtf8("Montréal");
  p.SLIPPROV = QLatin1String(kRealProvinces[n % std::size(kRealProvinces)]);
  p.SLIPPCODE = QStringLiteral("H3B 4W8");
  p.MEMO = realText("Déclaration préparée par le cabinet, dossier %1", n);
  p.TAXREMITTANCES = nr4::Decimal::money(1234500 + n);
  p.GROSSNR601_602 = nr4::Decimal::money(500000 + n);
  p.TAXNR601_602 = nr4::Decimal::money(125000 + n);
  p.FILERNAME_03 = QString::fromUtf8("Hélène Bélanger");
  p.CONTACTNAME = QString::fromUtf8("Josée Lévesque");
  p.CERTIFYTITLE = QString::fromUtf8("Contrôleuse");
  p.NUMBERONFILE = 1000;
  p.NUMBERSLIPSNR = 1000;
  return p;
}

// Recipient n (from 1): of every ten, six individuals and two joint accounts in the USA (the
// state n picks), one corporation in a province and one abroad.
inline nr4::Recipient realisticRecipient(int n) {
  nr4::Recipient r = sampleRecipient(n);
  const int kind = n % 10;
  const QString given[] = {QString::fromUtf8("Zoé"), QString::fromUtf8("André"),
                           QString::fromUtf8("Noël"), QString::fromUtf8("Inès")};
  r.SURNAME_1 = realText("Côté-Müller%1", n % 100000).left(20);
  r.GIVEN_1 = given[n % 4];
  r.INITIAL_1 = QString(QChar(u'A' + n % 26));
  r.SURNAME_2 = realText("Gauthier%1", n % 1000).left(20);
  r.GIVEN_2 = given[(n + 1) % 4];
  r.INITIAL_2 = QString(QChar(u'A' + (n + 7) % 26));
  r.NAME_01 = r.SURNAME_1 + QStringLiteral(", ") + r.GIVEN_1;
  r.NAME_02 = QString::fromUtf8("Succession Lefèbvre");
  r.ADDR_01 = realText("%1 Rue de l'Église", n).left(30);
  r.ADDR_02 = QString::fromUtf8("Appartement 4-B, côté jardin");
  r.LANGUAGEISFRENCH = n % 2;
  r.BOX18_EXEMPTCODE = QStringLiteral("A");
  r.BOX26_GROSS = nr4::Decimal::money(50000 + std::int64_t{n % 100} * 7);
  r.BOX27_WITHHELD = nr4::Decimal::money(12500);
  r.BOX28_EXEMPTCODE = QStringLiteral("B");
  if (kind < 8) {
    r.RCPTTYPE = kind < 6 ? QStringLiteral("1") : QStringLiteral("2");
    r.CITY = QStringLiteral("Springfield");
    r.PROV = QLatin1String(kRealStates[n % std::size(kRealStates)]);
    r.PCODE = QStringLiteral("02108-1234");
    r.COUNTRY_CODE = r.TAXCOUNTRYCODE = QStringLiteral("USA");
  } else if (kind == 8) {
    r.RCPTTYPE = QStringLiteral("3");
    r.NAME_01 = realText("Placements Bélanger %1 Ltée", n).left(30);
    r.CITY = QString::fromUtf8("Trois-Rivières");
    r.PROV = QLatin1String(kRealProvinces[n % std::size(kRealProvinces)]);
    r.PCODE = QStringLiteral("G9A 5H7");
    r.COUNTRY_CODE = QStringLiteral("CAN");
    r.TAXCOUNTRYCODE = QStringLiteral("FRA");
  } else {
    r.RCPTTYPE = QStringLiteral("4");
    r.NAME_01 = realText("Stiftung Zürich %1", n).left(30);
    r.CITY = QString::fromUtf8("Zürich");
    r.PROV = QStringLiteral("ZZ");
    r.PCODE = QStringLiteral("8001");
    r.COUNTRY_CODE = r.TAXCOUNTRYCODE = QStringLiteral("CHE");
  }
  return r;
}

// As buildReturnData, with the payers and recipients above.
inline bool buildRealisticReturn(int payers, int recipientsPerPayer, std::int32_t user,
                                 QString* error) {
  ReturnData data;
  int recipient = 0;
  const bool ok = data.ok() && data.putTransmitter(sampleTransmitter()) &&
                  data.putOperator(sampleOperator(user)) && data.batch([&] {
                    for (int n = 1; n <= payers; ++n) {
                      nr4::Payer p = realisticPayer(n);
                      if (!data.addPayer(p) || !data.tag(user, p)) return false;
                      for (int i = 0; i < recipientsPerPayer; ++i)
                        if (!data.addRecipient(p.AUTOINC, realisticRecipient(++recipient)))
                          return false;
                    }
                    return true;
                  });
  if (!ok && error) *error = data.error();
  return ok;
}

} // namespace nr4test
