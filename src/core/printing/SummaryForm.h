#pragma once
// The NR4 Summary page: the figures of one payer's summary computed from its slips, the payer
// block, the contact and certification, and the page that prints them over the summary form's
// drawing. The form is bilingual, so its captions print in both languages whatever the
// interface's; only the certification date follows the interface language (the locale given).
#include "core/data/Records.h"
#include "core/printing/Page.h"

#include <QLocale>
#include <QString>
#include <QStringList>
#include <optional>

namespace nr4::printing {

// The drawing of the whole Letter page (8500 × 11000): lines, boxes and shading only.
inline constexpr const char* kSummaryFormResource = ":/forms/nr4-summary.svg";

// A difference of tax within this much of zero is neither a balance due nor an overpayment.
inline const Money kRemittanceTolerance = Decimal::money(199);

struct SummaryFigures {
  qint64 slips = 0;     // the payer's recipients with an NR4 slip
  Money gross = kMoney; // boxes 16 and 26 of those slips: line 18
  Money tax = kMoney;   // boxes 17 and 27: line 22
  Money gross601 = kMoney;
  Money tax601 = kMoney;
  Money totalGross = kMoney; // line 30
  Money totalTax = kMoney;   // line 32
  Money remittances = kMoney;
  Money difference = kMoney;
  Money overpaid = kMoney;   // line 84
  Money balanceDue = kMoney; // line 86
};

// The summary's figures from the slip totals of `payer` and the amounts the payer record keeps.
SummaryFigures summaryFigures(const Payer& payer, qint64 slips, const Money& gross,
                              const Money& tax);

// The payer's name and address as the summary prints it: the two name lines, the two address
// lines, then city and province with the postal code, or outside Canada and the USA ("ZZ")
// city and postal code with the country's description; blank lines left out.
QStringList summaryPayerBlock(const Payer& payer, const QString& countryDescription);

// What one payer's summary page shows.
struct SummaryForm {
  Payer payer;
  QStringList block;
  SummaryFigures figures;
  QString contactName;
  Decimal contactPhone = kPhone;
  QString certifyTitle;
  QString certifyDate; // blank: the payer does not print the date
};

// The summary of `payer`. The contact and the title come from the payer record or, where the
// payer says so, from the operator's record (`user`, nothing when the operator has none);
// `dateText` is today's date as the certification prints it.
SummaryForm summaryForm(const Payer& payer, const SummaryFigures& figures,
                        const QString& countryDescription, const std::optional<Users>& user,
                        const QString& dateText);

// The page of the summary; amounts are written with `locale`'s separators.
Page summaryPage(const SummaryForm& form, const QLocale& locale);

} // namespace nr4::printing
