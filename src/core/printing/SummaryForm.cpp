#include "core/printing/SummaryForm.h"

#include "core/base/Pictures.h"
#include "core/data/LookupCodes.h"

namespace nr4::printing {
namespace {

// Where the captions of the drawing print: each box's caption in English and French, the box
// numbers of the form's lines, the titles. Sizes are points of "Arial".
struct Caption {
  qint32 x;
  qint32 y;
  qint32 width; // above 0: the caption is aligned in it (right-aligned before its box)
  Align align;
  quint8 size;
  bool bold;
  const char* text;
};

constexpr qint32 kRowCaptionRight = 4120; // row captions end just before their box numbers

constexpr Caption kCaptions[] = {
    {600, 420, 0, Align::Left, 11, true,
     "NR4 Summary – Return of Amounts Paid or Credited to Non-Residents of Canada"},
    {600, 620, 0, Align::Left, 11, true,
     "NR4 Sommaire – Déclaration des sommes payées ou créditées à des non-résidents du Canada"},
    // Year end, or the end of an estate's or trust's tax year.
    {600, 1480, 0, Align::Left, 8, true, "Year end"},
    {600, 1600, 0, Align::Left, 8, true, "Fin d'année"},
    {4000, 1460, 0, Align::Left, 8, true, "Tax year end of an estate or trust"},
    {4000, 1570, 0, Align::Left, 8, true,
     "Fin de l'année d'imposition d'une succession ou d'une fiducie"},
    {4000, 1770, 0, Align::Left, 7, false, "Year / Month / Day"},
    {4000, 1870, 0, Align::Left, 7, false, "Année / Mois / Jour"},
    // Account number and payer.
    {600, 2930, 0, Align::Left, 7, false, "Non-resident account number"},
    {600, 3030, 0, Align::Left, 7, false, "Numéro de compte de non-résident"},
    {650, 3215, 0, Align::Left, 8, true, "1"},
    {4000, 2260, 0, Align::Left, 7, false, "Name and address of payer or agent"},
    {4000, 2360, 0, Align::Left, 7, false, "Nom et adresse du payeur ou de l'agent"},
    // The amounts: column headings, then each line's caption and box number.
    {600, 4050, 0, Align::Left, 7, false, "Total number of NR4 slips filed"},
    {600, 4150, 0, Align::Left, 7, false, "Nombre total de feuillets NR4 produits"},
    {4350, 4060, 1550, Align::Center, 7, true, "Gross income"},
    {4350, 4170, 1550, Align::Center, 7, true, "Revenu brut"},
    {6100, 4060, 1700, Align::Center, 7, true, "Non-resident tax withheld"},
    {6100, 4170, 1700, Align::Center, 7, true, "Impôt des non-résidents retenu"},
    {900, 4440, 0, Align::Left, 8, true, "88"},
    {2000, 4390, kRowCaptionRight - 2000, Align::Right, 7, false, "Amounts reported on NR4 slips"},
    {2000, 4490, kRowCaptionRight - 2000, Align::Right, 7, false,
     "Montants déclarés sur les feuillets NR4"},
    {4170, 4440, 0, Align::Left, 8, true, "18"},
    {5930, 4440, 0, Align::Left, 8, true, "22"},
    {600, 4690, kRowCaptionRight - 600, Align::Right, 7, false,
     "Amounts reported on forms NR601 or NR602"},
    {600, 4790, kRowCaptionRight - 600, Align::Right, 7, false,
     "Montants déclarés sur les formulaires NR601 ou NR602"},
    {4170, 4740, 0, Align::Left, 8, true, "26"},
    {5930, 4740, 0, Align::Left, 8, true, "28"},
    {600, 5040, kRowCaptionRight - 600, Align::Right, 7, false, "Total (18 + 26)"},
    {4170, 5040, 0, Align::Left, 8, true, "30"},
    {600, 5540, kRowCaptionRight - 600, Align::Right, 7, false,
     "Total non-resident tax withheld (22 + 28)"},
    {600, 5640, kRowCaptionRight - 600, Align::Right, 7, false,
     "Total des retenues d'impôt des non-résidents (22 + 28)"},
    {4170, 5590, 0, Align::Left, 8, true, "32"},
    {600, 5840, kRowCaptionRight - 600, Align::Right, 7, false,
     "Minus: total remittances for the year"},
    {600, 5940, kRowCaptionRight - 600, Align::Right, 7, false,
     "Moins : le total des versements pour l'année"},
    {4170, 5890, 0, Align::Left, 8, true, "82"},
    {600, 6140, kRowCaptionRight - 600, Align::Right, 7, false, "Difference"},
    {600, 6240, kRowCaptionRight - 600, Align::Right, 7, false, "Différence"},
    {600, 6590, 2020, Align::Right, 7, false, "Overpayment"},
    {600, 6690, 2020, Align::Right, 7, false, "Paiement en trop"},
    {2670, 6640, 0, Align::Left, 8, true, "84"},
    {4500, 6590, 1320, Align::Right, 7, false, "Balance due"},
    {4500, 6690, 1320, Align::Right, 7, false, "Solde dû"},
    {5870, 6640, 0, Align::Left, 8, true, "86"},
    {600, 6940, 0, Align::Left, 7, false,
     "A difference of less than $2 is neither a balance due nor an overpayment."},
    {600, 7040, 0, Align::Left, 7, false,
     "Une différence de moins de 2 $ n'est ni un solde dû ni un paiement en trop."},
    // Contact and certification.
    {600, 7270, 0, Align::Left, 7, false, "Person to contact about this return"},
    {600, 7370, 0, Align::Left, 7, false,
     "Personne avec qui communiquer au sujet de cette "
     "déclaration"},
    {5000, 7265, 0, Align::Left, 7, false, "Area code and telephone number"},
    {5000, 7350, 0, Align::Left, 7, false, "Indicatif régional et numéro de téléphone"},
    {600, 7950, 0, Align::Left, 8, false,
     "I certify that the information given in this return is, to the best of my knowledge, "
     "correct and complete."},
    {600, 8070, 0, Align::Left, 8, false,
     "J'atteste que les renseignements fournis dans cette déclaration sont, à ma connaissance, "
     "exacts et complets."},
    {875, 8510, 0, Align::Left, 7, false, "Date"},
    {2450, 8510, 0, Align::Left, 7, false,
     "Signature of authorized person / Signature de la personne autorisée"},
    {5900, 8510, 0, Align::Left, 7, false, "Position or office / Poste ou titre"},
};

// The fields of the page: top-left corners in mils from the page's top-left corner.
constexpr qint32 kYearY = 1765;
constexpr qint32 kYearX = 2600;
constexpr qint32 kEstateYearX = 6150;
constexpr qint32 kEstateMonthX = 6950;
constexpr qint32 kEstateDayX = 7350;
constexpr qint32 kBlockX = 4000;
constexpr qint32 kBlockY = 2600;
constexpr qint32 kLineStep = 150;
constexpr qint32 kLeftAmountX = 4415;
constexpr qint32 kRightAmountX = 6215;
constexpr qint32 kDateWidth = 1300; // holds "21 Mars 2010"

void addField(Page& page, qint32 x, qint32 y, const QString& text, quint8 size = 10,
              bool bold = false, qint32 width = 0) {
  if (text.trimmed().isEmpty()) return; // a blank field leaves the page's text alone
  page.add(TextItem{.x = x, .y = y, .width = width, .text = text, .pointSize = size, .bold = bold});
}

void addYearBoxes(Page& page, const Payer& p) {
  const auto big = [&page](qint32 x, const QString& text) {
    addField(page, x, kYearY, text, 12, true);
  };
  if (p.ISESTATEORTRUST == 0) {
    big(kYearX, picture(u"P# # # #PB", qint64{p.YEAR.trimmed().toInt()}, QLocale::c()));
    return;
  }
  const qint32 end = p.PERIODENDDATE;
  big(kEstateYearX, picture(u"P# # # #PB", qint64{end / 10000}, QLocale::c()));
  big(kEstateMonthX, picture(u"P# #PB", qint64{end / 100 % 100}, QLocale::c()));
  big(kEstateDayX, picture(u"P# #PB", qint64{end % 100}, QLocale::c()));
}

} // namespace

SummaryFigures summaryFigures(const Payer& payer, qint64 slips, const Money& gross,
                              const Money& tax) {
  SummaryFigures f;
  f.slips = slips;
  f.gross = gross;
  f.tax = tax;
  f.gross601 = payer.GROSSNR601_602;
  f.tax601 = payer.TAXNR601_602;
  f.totalGross = gross + payer.GROSSNR601_602;
  f.totalTax = tax + payer.TAXNR601_602;
  f.remittances = payer.TAXREMITTANCES;
  f.difference = f.totalTax - payer.TAXREMITTANCES;
  if (f.difference > kRemittanceTolerance) f.balanceDue = f.difference;
  if (f.difference < -kRemittanceTolerance) f.overpaid = -f.difference;
  return f;
}

QStringList summaryPayerBlock(const Payer& payer, const QString& countryDescription) {
  const bool outside = payer.SLIPPROV == QLatin1String(kOutsideCode);
  const QString city = payer.SLIPCITY.trimmed() + QStringLiteral(",  ") +
                       (outside ? payer.SLIPPCODE : payer.SLIPPROV);
  const QStringList lines{payer.SLIPNAME_01,
                          payer.SLIPNAME_02,
                          payer.SLIPADDR_01,
                          payer.SLIPADDR_02,
                          city,
                          outside ? countryDescription : payer.SLIPPCODE};
  QStringList block;
  for (const QString& line : lines)
    if (!line.trimmed().isEmpty()) block << line;
  return block;
}

SummaryForm summaryForm(const Payer& payer, const SummaryFigures& figures,
                        const QString& countryDescription, const std::optional<Users>& user,
                        const QString& dateText) {
  SummaryForm form;
  form.payer = payer;
  form.block = summaryPayerBlock(payer, countryDescription);
  form.figures = figures;
  if (payer.CONTACTDEFAULT == 0) {
    form.contactName = payer.CONTACTNAME;
    form.contactPhone = payer.CONTACTPHONE;
  } else if (user) {
    form.contactName = (user->CONTACTGIVENNAME.trimmed() + u' ' + user->CONTACTSURNAME).trimmed();
    form.contactPhone = user->CONTACTPHONE;
  }
  if (payer.CERTIFYDEFAULT == 0)
    form.certifyTitle = payer.CERTIFYTITLE;
  else if (user)
    form.certifyTitle = user->CERTIFYTITLE;
  if (payer.CERTIFYDATE != 0) form.certifyDate = dateText;
  return form;
}

Page summaryPage(const SummaryForm& form, const QLocale& locale) {
  Page page;
  page.add(FormItem{.resource = QString::fromLatin1(kSummaryFormResource),
                    .width = kLetterWidth,
                    .height = kLetterHeight});
  for (const Caption& c : kCaptions)
    page.add(TextItem{.x = c.x,
                      .y = c.y,
                      .width = c.width,
                      .text = QString::fromUtf8(c.text),
                      .family = QStringLiteral("Arial"),
                      .pointSize = c.size,
                      .bold = c.bold,
                      .align = c.align});

  addYearBoxes(page, form.payer);
  for (qsizetype i = 0; i < form.block.size(); ++i)
    addField(page, kBlockX, kBlockY + qint32(i) * kLineStep, picture(u"s50", form.block[i]));
  addField(page, 1000, 3200, picture(u"s20", form.payer.NR_ACCTNUMBER));

  const SummaryFigures& f = form.figures;
  const auto amount = [&](qint32 x, qint32 y, const Money& value) {
    addField(page, x, y, picture(u"n17.2B", value, locale));
  };
  addField(page, 1215, 4425, picture(u"N7", f.slips, locale));
  amount(kLeftAmountX, 4425, f.gross);
  amount(kRightAmountX, 4425, f.tax);
  amount(kLeftAmountX, 4725, f.gross601);
  amount(kRightAmountX, 4725, f.tax601);
  amount(kLeftAmountX, 5025, f.totalGross);
  amount(kLeftAmountX, 5575, f.totalTax);
  amount(kLeftAmountX, 5875, f.remittances);
  amount(kLeftAmountX, 6175, f.difference);
  amount(2915, 6625, f.overpaid);
  amount(6115, 6625, f.balanceDue);

  addField(page, 1100, 7500, picture(u"s26", form.contactName));
  addField(page, 5090, 7500, picture(u"P###       ###-####PB", form.contactPhone.units(), locale));
  addField(page, 875, 8300, form.certifyDate, 10, false, kDateWidth);
  addField(page, 5900, 8300, picture(u"s26", form.certifyTitle));
  return page;
}

} // namespace nr4::printing
