/*
 * Turns a payer and a recipient record into the texts of an NR4 slip and places them on pages.
 * fillSlip does the first half and knows nothing of positions; drawSlip and drawFields do the
 * second, the form and captions first and the data after, with one shift that serves both layouts.
 * FormNR4Slip3upPlain gathers slips on a page it owns and hands that page to the sink when it is
 * full, when the payer changes or at finish. The recipient copy is built whole in one call and
 * returned.
 */
#include "core/printing/NR4Slip.h"

#include "core/base/Pictures.h"
#include "core/data/LookupCodes.h"
#include "core/printing/FormText.h"

#include <algorithm>

namespace nr4::printing {
namespace {

// Field positions from the top-left corner of a three-up slip; the recipient copy's are the
// same 260 lower but for its two name lines, which trade places.
struct At {
  qint32 x;
  qint32 y;
  qint32 width = 0;
};
constexpr At kYear{750, 583};
constexpr At kRecipientType{1720, 583};
constexpr At kTaxCountry{2430, 583};
constexpr At kRecipientId{3200, 583, 1500};
constexpr At kForeignId{5750, 583, 1700};
constexpr qint32 kLineX[5] = {1670, 2420, 3540, 5690, 7620}; // boxes 14 to 18
constexpr qint32 kLine1Y = 1013;
constexpr qint32 kLineStep = 250; // line 2 below line 1
constexpr At kAddress{500, 2390};
constexpr At kPayerBlock{4550, 1800};
constexpr qint32 kBlockStep = 150;
constexpr At kCountryCode{3875, 3053};
constexpr At kAccount{5400, 3053, 1500};
constexpr qint32 kRecipientShift = 260;

struct NamePlaces {
  qint32 name1;
  qint32 name2;
};
constexpr NamePlaces kThreeUpNames{1820, 2105};
// drawFields adds the shift back, so the second name stands at 1985, above the first at 2365; on
// the three-up slip the first name is the upper one.
constexpr NamePlaces kRecipientNames{2365 - kRecipientShift, 1985 - kRecipientShift};

// The captions of the slip's boxes, line by line, placed in the boxes of the drawing.
struct CaptionLine {
  qint32 x;
  qint32 y;
  const char* text;
};
// Places count from the top of the slip before any shift, which drawSlip adds. The texts must be
// UTF-8, as it decodes them so.
constexpr CaptionLine kCaptions[] = {
    {330, 295, "10  Year"},
    {330, 375, "Année"},
    {1280, 295, "11  Recipient code"},
    {1280, 375, "Code du bénéficiaire"},
    {2130, 295, "12  Country code for tax"},
    {2130, 375, "purposes – Code pays aux"},
    {2130, 455, "fins de l'impôt"},
    {3180, 295, "Payer or agent identification number"},
    {3180, 375, "Numéro d'identification du payeur ou de l'agent"},
    {5630, 295, "13  Foreign or Canadian tax identification number"},
    {5630, 375, "Numéro d'identification aux fins de l'impôt étranger ou canadien"},
    {330, 820, "Income lines"},
    {330, 900, "Lignes de revenu"},
    {1580, 820, "Income code"},
    {1580, 900, "Code de revenu"},
    {2330, 820, "Currency code"},
    {2330, 900, "Code de devise"},
    {3130, 820, "Gross income"},
    {3130, 900, "Revenu brut"},
    {5330, 820, "Non-resident tax withheld"},
    {5330, 900, "Impôt des non-résidents retenu"},
    {7480, 820, "Exemption code"},
    {7480, 900, "Code d'exemption"},
    {330, 1040, "Line 1"},
    {330, 1120, "Ligne 1"},
    {330, 1290, "Line 2"},
    {330, 1370, "Ligne 2"},
    // The box numbers of the two income lines, in the corner of each box.
    {1565, 1015, "14"},
    {2315, 1015, "15"},
    {3115, 1015, "16"},
    {5315, 1015, "17"},
    {7465, 1015, "18"},
    {1565, 1260, "24"},
    {2315, 1260, "25"},
    {3115, 1260, "26"},
    {5315, 1260, "27"},
    {7465, 1260, "28"},
    {330, 1540,
     "Non-resident recipient's name and address – Nom et adresse du bénéficiaire non-résident"},
    {4480, 1540, "Name and address of payer or agent – Nom et adresse du payeur ou de l'agent"},
    {3870, 2895, "Country code"},
    {3870, 2975, "Code pays"},
    {5330, 2895, "Non-resident account number"},
    {5330, 2975, "Numéro de compte de non-résident"},
    {330, 3350,
     "Amounts are in the currency shown in boxes 15 and 25. – Les montants sont dans la devise "
     "indiquée aux cases 15 et 25."},
};

constexpr Bilingual kTitle{
    "NR4 – Statement of Amounts Paid or Credited to Non-Residents of Canada",
    "NR4 – État des sommes payées ou créditées à des non-résidents du Canada"};
constexpr Bilingual kGovernmentCopy{"Government copy – file with the NR4 Summary",
                                    "Copie du gouvernement – à produire avec le Sommaire NR4"};
constexpr Bilingual kPayerCopy{"Payer's copy – keep for your records",
                               "Copie du payeur – à conserver pour vos dossiers"};
constexpr Bilingual kRecipientCopy{"Recipient's copy – keep for your records",
                                   "Copie du bénéficiaire – à conserver pour vos dossiers"};

constexpr qint32 kTitleX = 350;
constexpr qint32 kDesignationX = 4600;
// The designation ends at 4600 + 3550 = 8150, as far from the right edge of a letter page as the
// title is from the left: 350.
constexpr qint32 kDesignationWidth = 3550;

// The slip's notes to the recipient, our own words, one paragraph a list of lines.
constexpr const char* kNotesEnglish[] = {
    "Notes to the recipient",
    "",
    "This slip reports the income from Canada that the payer named on it paid or credited to you "
    "in the year in box 10,",
    "and the non-resident tax withheld from it. Each income line shows the kind of income (box 14 "
    "or 24), its currency,",
    "the gross amount and the tax withheld; an exemption code (box 18 or 28) tells why less tax, "
    "or none, was withheld.",
    "",
    "The amounts are in the currency shown in boxes 15 and 25, which may not be Canadian dollars.",
    "",
    "Keep this copy with your records: the tax authority of your country of residence may ask for "
    "it, for instance when",
    "you claim a credit for the tax withheld in Canada.",
    "",
    "If an amount, a code or your name and address seem wrong, ask the payer named on the slip. "
    "Questions about",
    "Canadian non-resident tax go to the Canadian tax authority's non-resident services.",
};
// In both languages the first entry is the heading, which FormNR4Slip2upPlain draws apart in bold.
// An entry ends at its comma; strings with none between them join into one line.
constexpr const char* kNotesFrench[] = {
    "Notes au bénéficiaire",
    "",
    "Ce feuillet déclare les revenus de source canadienne que le payeur qui y est nommé vous a "
    "payés ou crédités dans",
    "l'année de la case 10, et l'impôt des non-résidents qui en a été retenu. Chaque ligne de "
    "revenu indique le genre de",
    "revenu (case 14 ou 24), sa devise, le montant brut et l'impôt retenu ; un code d'exemption "
    "(case 18 ou 28) dit",
    "pourquoi l'impôt retenu est moindre, ou nul.",
    "",
    "Les montants sont dans la devise indiquée aux cases 15 et 25, qui n'est pas forcément le "
    "dollar canadien.",
    "",
    "Conservez cette copie avec vos dossiers : l'administration fiscale de votre pays de "
    "résidence peut la demander,",
    "par exemple quand vous demandez un crédit pour l'impôt retenu au Canada.",
    "",
    "Si un montant, un code ou vos nom et adresse semblent inexacts, adressez-vous au payeur "
    "nommé sur le feuillet.",
    "Les questions sur l'impôt canadien des non-résidents vont aux services aux non-résidents de "
    "l'administration fiscale canadienne.",
};

// Cuts any white space, not just blanks; a text of nothing else comes out empty.
QString cutEnd(const QString& text) {
  qsizetype n = text.size();
  while (n > 0 && text.at(n - 1).isSpace())
    --n;
  return text.left(n);
}

// The lines that are not blank, moved up, padded to six.
std::array<QString, kBlockLines> packed(const std::array<QString, kBlockLines>& lines) {
  // Starts as six empty texts, so the places after the last line kept are truly empty, which
  // payerAddressBlock relies on. The kept lines are not trimmed.
  std::array<QString, kBlockLines> out;
  std::size_t n = 0;
  for (const QString& l : lines)
    if (!l.trimmed().isEmpty()) out[n++] = l;
  return out;
}

template <std::size_t N> QStringList fromUtf8(const char* const (&lines)[N]) {
  QStringList out;
  for (const char* l : lines)
    out << QString::fromUtf8(l);
  return out;
}

// The form of one slip, its captions and designation: a blank slip is just this.
void drawSlip(FormBand& band, const char* resource, qint32 height, const Bilingual& designation,
              qint32 shift, quint8 titlePoints) {
  band.drawing(QString::fromLatin1(resource), kLetterWidth, height);
  // The title row moves by only a quarter of the shift: it stands at 95 on the three-up slip and
  // at 160 on the recipient copy, where the captions go the full 260 lower.
  const qint32 titleY = 95 + shift / 4;
  band.captions(kTitleX, titleY, kTitle, titlePoints, true);
  band.captions(kDesignationX, titleY, designation, titlePoints, true, kDesignationWidth,
                Align::Right);
  for (const CaptionLine& c : kCaptions)
    band.caption(c.x, c.y + shift, QString::fromUtf8(c.text));
}

void drawFields(FormBand& band, const SlipFields& s, qint32 shift, const NamePlaces& names) {
  band.data(kYear.x, kYear.y + shift, s.year);
  band.data(kRecipientType.x, kRecipientType.y + shift, s.recipientType);
  band.data(kTaxCountry.x, kTaxCountry.y + shift, s.taxCountry);
  band.data(kRecipientId.x, kRecipientId.y + shift, s.recipientId, kRecipientId.width);
  band.data(kForeignId.x, kForeignId.y + shift, s.foreignId, kForeignId.width);
  for (std::size_t i = 0; i < s.lines.size(); ++i) {
    // A missing income line leaves its row blank; fillSlip has already moved a lone second line
    // up.
    if (!s.lines[i]) continue;
    const IncomeLine& l = *s.lines[i];
    // The second line of the recipient copy stands at 1013 + 250 + 260 = 1523.
    const qint32 y = kLine1Y + qint32(i) * kLineStep + shift;
    const QString* texts[5] = {&l.incomeCode, &l.currency, &l.gross, &l.withheld, &l.exemption};
    for (int f = 0; f < 5; ++f)
      band.data(kLineX[f], y, *texts[f]);
  }
  band.data(kAddress.x, names.name1 + shift, s.name1);
  band.data(kAddress.x, names.name2 + shift, s.name2);
  for (int i = 0; i < kBlockLines; ++i) {
    band.data(kAddress.x, kAddress.y + i * kBlockStep + shift, s.address[std::size_t(i)]);
    band.data(kPayerBlock.x, kPayerBlock.y + i * kBlockStep + shift, s.payerBlock[std::size_t(i)]);
  }
  band.data(kCountryCode.x, kCountryCode.y + shift, s.countryCode);
  band.data(kAccount.x, kAccount.y + shift, s.accountNumber, kAccount.width);
}

} // namespace

std::array<QString, kBlockLines> recipientAddressBlock(const Recipient& r,
                                                       const QString& countryName) {
  // The first name is drawn apart and is not among these. At most four of the six lines are used,
  // which leaves room for the second name below.
  std::array<QString, kBlockLines> lines{r.ADDR_01, r.ADDR_02};
  if (r.PROV != QLatin1String(kOutsideCode)) {
    lines[2] = cutEnd(r.CITY) + QStringLiteral(",  ") + r.PROV;
    lines[3] = r.PCODE;
  } else {
    // Here the postal code leads: "75001" and "Paris" give "75001  Paris"; without a code the city
    // stands alone.
    lines[2] =
        r.PCODE.trimmed().isEmpty() ? r.CITY : cutEnd(r.PCODE) + QStringLiteral("  ") + r.CITY;
    lines[3] = countryName;
  }
  lines = packed(lines);
  // A corporation's or other body's second name line is part of its address. A blank one adds
  // no empty first line.
  if (r.RCPTTYPE.toInt() >= 3 && !r.NAME_02.trimmed().isEmpty()) {
    // Moves each line one down and the last, always empty here, to the front, where the name
    // replaces it. The type test mirrors the one in fillSlip, which leaves name2 blank for these
    // types; changing one alone could print the name twice or not at all. A type that is no number
    // counts as 0.
    std::rotate(lines.rbegin(), lines.rbegin() + 1, lines.rend());
    lines[0] = r.NAME_02;
  }
  for (QString& l : lines)
    l = l.left(50);
  return lines;
}

std::array<QString, kBlockLines> payerAddressBlock(const Payer& p, const QString& countryName) {
  // Here the names are part of the block, so all six lines may be in use.
  std::array<QString, kBlockLines> lines{p.SLIPNAME_01, p.SLIPNAME_02, p.SLIPADDR_01,
                                         p.SLIPADDR_02};
  if (p.SLIPPROV != QLatin1String(kOutsideCode)) {
    lines[4] = cutEnd(p.SLIPCITY) + QStringLiteral(",  ") + p.SLIPPROV;
    lines[5] = p.SLIPPCODE;
  } else {
    lines[4] = cutEnd(p.SLIPCITY) + QStringLiteral(",  ") + p.SLIPPCODE;
    lines[5] = countryName;
  }
  // Packing comes first because the test below needs it: with no gaps, two empty last lines mean
  // at most four in use. Four lines then take places 1 to 4 and are drawn from 1950 to 2400; five
  // stay at the top, from 1800 to the same 2400.
  lines = packed(lines);
  // A block of four lines or fewer stands one line lower, its first line blank.
  if (lines[4].isEmpty() && lines[5].isEmpty()) {
    std::rotate(lines.rbegin(), lines.rbegin() + 1, lines.rend());
    lines[0].clear();
  }
  for (QString& l : lines)
    l = l.left(50);
  return lines;
}

SlipFields fillSlip(const Payer& p, const Recipient& r, const CountryNames& countries,
                    const QLocale& locale) {
  static const Picture year(u"p####p"), s1(u"s1"), s2(u"s2"), s3(u"s3"), s15(u"s15"), s33(u"s33"),
      s37(u"s37"), s40(u"s40"), amount(u"n14.2B");
  SlipFields s;
  s.year = year.text(p.YEAR.toLongLong(), locale);
  s.recipientType = s1.text(r.RCPTTYPE);
  s.taxCountry = s3.text(r.TAXCOUNTRYCODE);
  s.recipientId = s15.text(r.USER_ID);
  s.foreignId = s15.text(r.FOREIGNSIN);
  // Both amounts must be zero to drop a line: one with tax but no gross is kept. Codes alone never
  // bring a line out.
  const auto line = [&](const QString& code, const QString& currency, const Money& gross,
                        const Money& withheld,
                        const QString& exemption) -> std::optional<IncomeLine> {
    if (gross.isZero() && withheld.isZero()) return std::nullopt;
    return IncomeLine{s2.text(code), s3.text(currency), amount.text(gross, locale),
                      amount.text(withheld, locale), s1.text(exemption)};
  };
  // The income codes and currencies come from the payer, the same for its recipients; the amounts
  // and the exemption are the recipient's own.
  s.lines = {
      line(p.INCCODE01, p.CURRENCYCODE01, r.BOX16_GROSS, r.BOX17_WITHHELD, r.BOX18_EXEMPTCODE),
      line(p.INCCODE02, p.CURRENCYCODE02, r.BOX26_GROSS, r.BOX27_WITHHELD, r.BOX28_EXEMPTCODE)};
  // When boxes 16 and 17 are zero but box 26 holds 100.00, the second line takes the first place
  // along with its codes; when both are missing the swap changes nothing.
  if (!s.lines[0]) std::swap(s.lines[0], s.lines[1]);
  s.name1 = s33.text(r.NAME_01);
  if (r.RCPTTYPE.toInt() < 3) s.name2 = s33.text(r.NAME_02);
  s.address = recipientAddressBlock(r, countries.recipient);
  for (QString& l : s.address)
    l = s40.text(l);
  s.payerBlock = payerAddressBlock(p, countries.payer);
  for (QString& l : s.payerBlock)
    l = s37.text(l);
  s.countryCode = s3.text(r.COUNTRY_CODE);
  s.accountNumber = s15.text(p.NR_ACCTNUMBER);
  return s;
}

void FormNR4Slip3upPlain::addSlip(const SlipFields* slip) {
  // The third slip starts at 260 + 2 × 3531 = 7322 and ends at 10853, within the page's 11000. A
  // fourth would not fit, so add flushes at three.
  FormBand band(page_, 0, kSlipTop + onPage_ * kSlipHeight);
  drawSlip(band, kSlipForm, kSlipHeight, copy_ == Copy::Government ? kGovernmentCopy : kPayerCopy,
           0, kCaptionPoints);
  if (slip) drawFields(band, *slip, 0, kThreeUpNames);
  ++onPage_;
}

// An empty page never reaches the sink. The page is cleared even when the sink refuses it, so a
// later finish does not offer it again.
bool FormNR4Slip3upPlain::flush() {
  if (onPage_ == 0) return true;
  const bool taken = sink_(page_);
  page_ = Page{};
  onPage_ = 0;
  return taken;
}

// The slips of one payer must come one after another, as a payer met again later starts another
// page. With four slips for a payer, the first page goes out full, and the second gets two blank
// slips when the next payer comes. If the sink refuses that page, the new slip is not added.
bool FormNR4Slip3upPlain::add(std::int32_t payer, const SlipFields& slip) {
  // onPage_ is 0 for the very first slip and after a full page, so no page of blanks is made.
  if (payer != payer_ && onPage_ > 0) {
    // Each payer's slips start on a page of their own; its last page is filled with blank
    // slips, as a sheet of printed forms would be.
    while (onPage_ < kSlipsPerPage)
      addSlip(nullptr);
    if (!flush()) return false;
  }
  payer_ = payer;
  addSlip(&slip);
  return onPage_ < kSlipsPerPage || flush();
}

// Must follow the last add, or the slips on an unfilled page are lost; a second call does nothing
// and gives true.
bool FormNR4Slip3upPlain::finish() {
  return flush();
}

// The slips start at 0 and 3740 and the notes at 7480, which with their 3520 reach the page's
// 11000 exactly; changing one height means changing the other.
Page FormNR4Slip2upPlain(const SlipFields& slip, bool french) {
  Page page;
  for (int copy = 0; copy < 2; ++copy) {
    FormBand band(page, 0, copy * kRecipientHeight);
    drawSlip(band, kRecipientSlipForm, kRecipientHeight, kRecipientCopy, kRecipientShift,
             kCaptionPoints + 1);
    drawFields(band, slip, kRecipientShift, kRecipientNames);
  }
  FormBand notes(page, 0, 2 * kRecipientHeight);
  page.add(BoxItem{.x = 300, .y = notes.top() + 80, .width = 7900, .height = kNotesHeight - 200});
  const QStringList text = french ? fromUtf8(kNotesFrench) : fromUtf8(kNotesEnglish);
  notes.caption(450, 220, text.front(), 9, true);
  notes.lines(450, 420, text.mid(1), 7);
  return page;
}

} // namespace nr4::printing
