/*
 * Turns one payer's record and slip totals into a printed NR4 Summary page. summaryFigures adds up
 * the amounts and works out the tax still due or overpaid; summaryForm takes those figures and
 * adds the address block, contact, title and date; summaryPage lays the drawing, the captions and
 * the values on a page. The functions share no state, so a caller runs them in that order.
 * Captions and values have positions of their own, which must move together with the drawing's
 * boxes.
 */
#include "core/printing/SummaryForm.h"

#include "core/base/Pictures.h"
#include "core/data/LookupCodes.h"
#include "core/printing/FormText.h"

namespace nr4::printing {
namespace {

// Where the captions of the drawing print: each box's caption in English with the French below
// it, the box numbers of the form's lines, the titles. Sizes are points of "Arial".
struct Caption {
  qint32 x;
  qint32 y;
  qint32 width; // above 0: the caption is aligned in it (right-aligned before its box)
  Align align;
  quint8 size;
  bool bold;
  Bilingual text; // a French text of nullptr: one line, the same in both languages
};

// Row captions take kRowCaptionRight - x as their width, so they end on one edge wherever they
// start: from 2000 the width is 2120, from 600 it is 3520, and both end at 4120, 50 mils before
// the box numbers at 4170.
constexpr qint32 kRowCaptionRight = 4120; // row captions end just before their box numbers

constexpr Caption kCaptions[] = {
    {600,
     420,
     0,
     Align::Left,
     11,
     true,
     {"NR4 Summary – Return of Amounts Paid or Credited to Non-Residents of Canada",
      "NR4 Sommaire – Déclaration des sommes payées ou créditées à des non-résidents du "
      "Canada"}},
    // Year end, or the end of an estate's or trust's tax year.
    {600, 1480, 0, Align::Left, 8, true, {"Year end", "Fin d'année"}},
    {4000,
     1440,
     0,
     Align::Left,
     8,
     true,
     {"Tax year end of an estate or trust",
      "Fin de l'année d'imposition d'une succession ou d'une fiducie"}},
    {4000, 1770, 0, Align::Left, 7, false, {"Year / Month / Day", "Année / Mois / Jour"}},
    // Account number and payer.
    {600,
     2910,
     0,
     Align::Left,
     7,
     false,
     {"Non-resident account number", "Numéro de compte de non-résident"}},
    {650, 3215, 0, Align::Left, 8, true, {"1", nullptr}},
    {4000,
     2260,
     0,
     Align::Left,
     7,
     false,
     {"Name and address of payer or agent", "Nom et adresse du payeur ou de l'agent"}},
    // The amounts: column headings, then each line's caption and box number.
    {600,
     4050,
     0,
     Align::Left,
     7,
     false,
     {"Total number of NR4 slips filed", "Nombre total de feuillets NR4 produits"}},
    {4350, 4060, 1550, Align::Center, 7, true, {"Gross income", "Revenu brut"}},
    {6100,
     4060,
     1700,
     Align::Center,
     7,
     true,
     {"Non-resident tax withheld", "Impôt des non-résidents retenu"}},
    {900, 4440, 0, Align::Left, 8, true, {"88", nullptr}},
    {2000,
     4390,
     kRowCaptionRight - 2000,
     Align::Right,
     7,
     false,
     {"Amounts reported on NR4 slips", "Montants déclarés sur les feuillets NR4"}},
    {4170, 4440, 0, Align::Left, 8, true, {"18", nullptr}},
    {5930, 4440, 0, Align::Left, 8, true, {"22", nullptr}},
    {600,
     4690,
     kRowCaptionRight - 600,
     Align::Right,
     7,
     false,
     {"Amounts reported on forms NR601 or NR602",
      "Montants déclarés sur les formulaires NR601 ou NR602"}},
    {4170, 4740, 0, Align::Left, 8, true, {"26", nullptr}},
    {5930, 4740, 0, Align::Left, 8, true, {"28", nullptr}},
    {600, 5040, kRowCaptionRight - 600, Align::Right, 7, false, {"Total (18 + 26)", nullptr}},
    {4170, 5040, 0, Align::Left, 8, true, {"30", nullptr}},
    {600,
     5540,
     kRowCaptionRight - 600,
     Align::Right,
     7,
     false,
     {"Total non-resident tax withheld (22 + 28)",
      "Total des retenues d'impôt des non-résidents (22 + 28)"}},
    {4170, 5590, 0, Align::Left, 8, true, {"32", nullptr}},
    {600,
     5840,
     kRowCaptionRight - 600,
     Align::Right,
     7,
     false,
     {"Minus: total remittances for the year", "Moins : le total des versements pour l'année"}},
    {4170, 5890, 0, Align::Left, 8, true, {"82", nullptr}},
    {600, 6140, kRowCaptionRight - 600, Align::Right, 7, false, {"Difference", "Différence"}},
    {600, 6590, 2020, Align::Right, 7, false, {"Overpayment", "Paiement en trop"}},
    {2670, 6640, 0, Align::Left, 8, true, {"84", nullptr}},
    {4500, 6590, 1320, Align::Right, 7, false, {"Balance due", "Solde dû"}},
    {5870, 6640, 0, Align::Left, 8, true, {"86", nullptr}},
    {600,
     6940,
     0,
     Align::Left,
     7,
     false,
     {"A difference of less than $2 is neither a balance due nor an overpayment.",
      "Une différence de moins de 2 $ n'est ni un solde dû ni un paiement en trop."}},
    // Contact and certification.
    {600,
     7270,
     0,
     Align::Left,
     7,
     false,
     {"Person to contact about this return",
      "Personne avec qui communiquer au sujet de cette déclaration"}},
    {5000,
     7260,
     0,
     Align::Left,
     7,
     false,
     {"Area code and telephone number", "Indicatif régional et numéro de téléphone"}},
    {600,
     7950,
     0,
     Align::Left,
     8,
     false,
     {"I certify that the information given in this return is, to the best of my knowledge, "
      "correct and complete.",
      "J'atteste que les renseignements fournis dans cette déclaration sont, à ma "
      "connaissance, exacts et complets."}},
    {875, 8510, 0, Align::Left, 7, false, {"Date", nullptr}},
    {2450,
     8510,
     0,
     Align::Left,
     7,
     false,
     {"Signature of authorized person / Signature de la personne autorisée", nullptr}},
    {5900, 8510, 0, Align::Left, 7, false, {"Position or office / Poste ou titre", nullptr}},
};

// The fields of the page: top-left corners in mils from the page's top-left corner.
constexpr qint32 kYearY = 1765;
constexpr qint32 kYearX = 2600;
constexpr qint32 kEstateYearX = 6150;
constexpr qint32 kEstateMonthX = 6950;
constexpr qint32 kEstateDayX = 7350;
// The address block grows down from here by kLineStep: its six lines at most stand at 2600, 2750
// and so on to 3350.
constexpr qint32 kBlockX = 4000;
constexpr qint32 kBlockY = 2600;
constexpr qint32 kLineStep = 150;
constexpr qint32 kLeftAmountX = 4415;
constexpr qint32 kRightAmountX = 6215;
constexpr qint32 kDateWidth = 1300; // holds "21 Mars 2010"

// Fills either the year end box or the three tax year end boxes, as ISESTATEORTRUST decides, and
// never both. The digits are written in the C locale, so the interface language has no part in
// them.
void addYearBoxes(FormBand& band, const Payer& p) {
  const auto big = [&band](qint32 x, const QString& text) {
    band.data(x, kYearY, text, 0, Align::Left, 12, true);
  };
  if (p.ISESTATEORTRUST == 0) {
    // YEAR is text: toInt gives 0 when it is not a whole number, and the picture then gets that 0.
    big(kYearX, picture(u"P# # # #PB", qint64{p.YEAR.trimmed().toInt()}, QLocale::c()));
    return;
  }
  // The date is one number, year first: 20091231 gives 2009 by / 10000, 12 by / 100 % 100 and 31
  // by % 100.
  const qint32 end = p.PERIODENDDATE;
  big(kEstateYearX, picture(u"P# # # #PB", qint64{end / 10000}, QLocale::c()));
  big(kEstateMonthX, picture(u"P# #PB", qint64{end / 100 % 100}, QLocale::c()));
  big(kEstateDayX, picture(u"P# #PB", qint64{end % 100}, QLocale::c()));
}

} // namespace

// Adds the NR601 and NR602 amounts of the payer's record to the slip totals, then sets the tax
// against what was remitted. With 250.00 of tax on slips, 50.00 on the forms and 280.00 remitted,
// totalTax is 300.00 and both difference and balanceDue are 20.00.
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
  // Both tests are strict and at most one can hold, so a difference equal to the tolerance sets
  // neither figure. An overpayment is negated to be held as a positive amount: -20.00 gives 20.00.
  if (f.difference > kRemittanceTolerance) f.balanceDue = f.difference;
  if (f.difference < -kRemittanceTolerance) f.overpaid = -f.difference;
  return f;
}

// Lists six candidate lines in printing order, then copies those that are not blank. A payer in
// Toronto gives "Toronto,  ON" with the postal code on the next line; one with the outside code
// gives city and postal code together and the country last.
QStringList summaryPayerBlock(const Payer& payer, const QString& countryDescription) {
  const bool outside = payer.SLIPPROV == QLatin1String(kOutsideCode);
  // The comma keeps this line from being blank, so it stays in the block even when the fields
  // around it are empty.
  const QString city = payer.SLIPCITY.trimmed() + QStringLiteral(",  ") +
                       (outside ? payer.SLIPPCODE : payer.SLIPPROV);
  const QStringList lines{payer.SLIPNAME_01,
                          payer.SLIPNAME_02,
                          payer.SLIPADDR_01,
                          payer.SLIPADDR_02,
                          city,
                          outside ? countryDescription : payer.SLIPPCODE};
  QStringList block;
  // Blank is judged after trimming, but the line goes in as it is. Later lines move up, so a
  // position in the block does not stand for a given field.
  for (const QString& line : lines)
    if (!line.trimmed().isEmpty()) block << line;
  return block;
}

// Contact and title have a flag each in the payer's record, so one can come from the payer and the
// other from the operator. Where a flag points to the operator and `user` is empty, the fields
// keep their defaults.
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
    // The outer trim removes the joining blank when a name is missing: an empty given name and
    // "Roy" give "Roy".
    form.contactName = (user->CONTACTGIVENNAME.trimmed() + u' ' + user->CONTACTSURNAME).trimmed();
    form.contactPhone = user->CONTACTPHONE;
  }
  if (payer.CERTIFYDEFAULT == 0)
    form.certifyTitle = payer.CERTIFYTITLE;
  else if (user)
    form.certifyTitle = user->CERTIFYTITLE;
  // CERTIFYDATE serves only as a switch here: what prints is dateText, not the record's value.
  if (payer.CERTIFYDATE != 0) form.certifyDate = dateText;
  return form;
}

// The band starts at 0, 0, so each coordinate below is in mils from the page's top-left corner.
Page summaryPage(const SummaryForm& form, const QLocale& locale) {
  Page page;
  FormBand band(page, 0, 0);
  band.drawing(QString::fromLatin1(kSummaryFormResource), kLetterWidth, kLetterHeight);
  for (const Caption& c : kCaptions) {
    // A null French text means a one-line caption; it goes through caption(), so that captions()
    // gets two texts each time.
    if (c.text.french)
      band.captions(c.x, c.y, c.text, c.size, c.bold, c.width, c.align);
    else
      band.caption(c.x, c.y, QString::fromUtf8(c.text.english), c.size, c.bold, c.width, c.align);
  }

  addYearBoxes(band, form.payer);
  for (qsizetype i = 0; i < form.block.size(); ++i)
    band.data(kBlockX, kBlockY + qint32(i) * kLineStep, picture(u"s50", form.block[i]));
  band.data(1000, 3200, picture(u"s20", form.payer.NR_ACCTNUMBER));

  const SummaryFigures& f = form.figures;
  const auto amount = [&](qint32 x, qint32 y, const Money& value) {
    band.data(x, y, picture(u"n17.2B", value, locale));
  };
  band.data(1215, 4425, picture(u"N7", f.slips, locale));
  amount(kLeftAmountX, 4425, f.gross);
  amount(kRightAmountX, 4425, f.tax);
  amount(kLeftAmountX, 4725, f.gross601);
  amount(kRightAmountX, 4725, f.tax601);
  amount(kLeftAmountX, 5025, f.totalGross);
  amount(kLeftAmountX, 5575, f.totalTax);
  amount(kLeftAmountX, 5875, f.remittances);
  amount(kLeftAmountX, 6175, f.difference);
  // Both boxes are written on every page. A difference within the tolerance still prints above,
  // while these two keep their starting value.
  amount(2915, 6625, f.overpaid);
  amount(6115, 6625, f.balanceDue);

  band.data(1100, 7500, picture(u"s26", form.contactName));
  band.data(5090, 7500, picture(u"P###       ###-####PB", form.contactPhone.units(), locale));
  // The date comes ready formatted, so it skips picture() and gets a field kDateWidth wide
  // instead.
  band.data(875, 8300, form.certifyDate, kDateWidth);
  band.data(5900, 8300, picture(u"s26", form.certifyTitle));
  return page;
}

} // namespace nr4::printing
