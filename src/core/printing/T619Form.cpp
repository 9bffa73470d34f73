/*
 * Fills in the transmittal form for one return and prints the filing instructions below it.
 * transmittalPage adds the drawing, the bilingual captions and the transmitter's data at fixed
 * positions, then hands the same band to addInstructions, which works its way down the page
 * because the location can take several lines. transmitterIsFrench picks the language of the
 * instructions, the language mark and the text beside the summaries. Nothing is kept between
 * calls.
 */
#include "core/printing/T619Form.h"

#include "core/base/Pictures.h"
#include "core/printing/FormText.h"

namespace nr4::printing {
namespace {

// Captions of this form have no width or alignment: each starts at its x.
struct Caption {
  qint32 x;
  qint32 y;
  quint8 size;
  bool bold;
  Bilingual text; // a French text of nullptr: one line, the same in both languages
};

constexpr Caption kCaptions[] = {
    {600, 380, 12, true, {"Transmittal of Electronic Media", "Transmission électronique"}},
    {7400, 380, 12, true, {"T619", nullptr}},
    {600, 1030, 7, true, {"Transmitter / Transmetteur", nullptr}},
    {600, 1230, 7, false, {"Name", "Nom"}},
    {6350, 1130, 7, false, {"Transmitter number", "Numéro du transmetteur"}},
    {600, 1560, 7, false, {"Address", "Adresse"}},
    {600, 2000, 7, false, {"City", "Ville"}},
    {4700, 2000, 7, false, {"Province", "Province"}},
    {5800, 2000, 7, false, {"Postal code", "Code postal"}},
    {600, 2500, 7, false, {"Technical contact", "Responsable technique"}},
    {5800, 2500, 7, false, {"Telephone", "Téléphone"}},
    {600, 2830, 7, false, {"Accounting contact", "Responsable de la comptabilité"}},
    {5800, 2830, 7, false, {"Telephone", "Téléphone"}},
    {600, 3300, 7, true, {"Return / Déclaration", nullptr}},
    {600, 3680, 7, false, {"Submission", "Transmission"}},
    {5200, 3720, 7, false, {"Test", nullptr}},
    {5900, 3720, 7, false, {"Production", nullptr}},
    {600, 4020, 7, false, {"Filing medium", "Support de production"}},
    {4200, 4060, 7, false, {"Internet", nullptr}},
    {600, 4360, 7, false, {"Software name", "Nom du logiciel"}},
    {760, 4690, 7, false, {"Prepared with software", "Préparé avec un logiciel"}},
    {3800, 4690, 7, false, {"Version", nullptr}},
    {600,
     5100,
     7,
     false,
     {"Type of return, tax year and data type",
      "Genre de déclaration, année d'imposition et type de données"}},
    {600, 5360, 7, false, {"Return", "Déclaration"}},
    {2000, 5360, 7, false, {"Year", "Année"}},
    {4220, 5360, 7, false, {"Original", "Originale"}},
    {4880, 5360, 7, false, {"Amended", "Modifiée"}},
    {5800, 5390, 7, false, {"Test", nullptr}},
    {600, 5690, 7, false, {"Language of correspondence", "Langue de correspondance"}},
    {3510, 5690, 7, false, {"English", "Anglais"}},
    {4220, 5690, 7, false, {"French", "Français"}},
    {5000, 5690, 7, false, {"Number of summaries", "Nombre de sommaires"}},
    {600, 6280, 7, true, {"File / Fichier", nullptr}},
    {600, 6600, 7, false, {"Summaries", "Sommaires"}},
    {600, 6850, 7, false, {"File name", "Nom du fichier"}},
    {600, 10380, 7, false, {"Work file", "Fichier de travail"}},
    {6400, 10420, 7, false, {"Date", nullptr}},
};

// One line of the instructions, printed in one language only. A heading is bold with half a step
// of space above it, and an indented line starts at kIndentedX. The place in the table matters
// too: addInstructions pairs the first six lines with their values by index, so a line put in
// among them needs an entry at the same place in `values`.
struct Instruction {
  bool indented;
  bool heading;
  const char* english;
  const char* french;
};

// The lines of the instructions block, with the values of its first part after them.
constexpr Instruction kInstructions[] = {
    {false, true, "Internet Data File", "Fichier Internet de données"},
    {false, false, "File name", "Nom de fichier"},
    {false, false, "Location", "Emplacement"},
    {false, false, "Type of return", "Genre de déclaration"},
    {false, false, "Transmitter number", "Le numéro du transmetteur"},
    {false, false, "Transmitter name", "Le nom du transmetteur"},
    {false, true, "Internet Instructions", "Consignes - Remise via l'internet"},
    {false, false, "Run menu item Internet | Internet Gateways",
     "Exécuter le choix du menu Internet | Passerelles Internet"},
    {true, false, "Click on Canada Revenue Agency", "Cliquer sur Fédéral"},
    {true, false, "Follow the instructions you find there",
     "Suivre les consignes que vous y trouverez"},
    {false, false,
     "You will require the following:", "Vous aurez besoin des renseignements suivants :"},
    {true, false, "Your business number", "Votre numéro d'entreprise"},
    {true, false, "Your web access code", "Votre code d'accès Web"},
    {false, false, "The web access code is mailed to you by Canada Revenue Agency.",
     "Le code d'accès Internet vous est envoyé par l'Agence du revenu du Canada."},
    {false, false, "You should make copies of all documents and the XML file",
     "Vous devrez faire des copies de tous vos documents ainsi que du fichier XML"},
    {false, true, "Additional Information", "Renseignements supplémentaires"},
    {false, false, "For complete details, visit the CRA web site",
     "Pour plus de détails, visitez le site Web de l'ARC"},
    {true, false, "Run menu item Help | Government Guides",
     "Exécuter le choix du menu Aide | Guides sur Internet"},
    {true, false, "Click on Filing via internet", "Cliquer sur Support Internet - Fédéral"},
};

constexpr qint32 kInstructionsTop = 7250;
constexpr qint32 kInstructionStep = 130;
constexpr qint32 kLabelX = 1625;
constexpr qint32 kIndentedX = 1927;
constexpr qint32 kValueX = 3700;
constexpr int kValueWidth = 50;   // characters of 9-point Courier from kValueX to the frame
// At 50 characters a line, 249 take five lines. The 19 instruction lines, two half steps above
// headings and four extra location lines then take 3120 mils, so the block ends at 10370, just
// above the "Work file" caption at 10380. A location of more than 250 characters would need a
// sixth line and run into it.
constexpr int kMaxLocation = 249; // the longest data directory the block shows
constexpr quint8 kInstructionPoints = 9;

// The mark of a box the form fills with an X.
void mark(FormBand& band, qint32 x, qint32 y) {
  band.data(x, y, QStringLiteral("X"));
}

// The name and address lines end on the lowest line of their block: a blank second line moves
// the first down to its place.
void twoLines(FormBand& band, qint32 upper, qint32 lower, const QString& first,
              const QString& second) {
  // Only the second line is tested. With the name's 1196 and 1362, a single name prints at 1362,
  // level with the transmitter number; two names take both places.
  const bool closed = second.trimmed().isEmpty();
  band.data(2198, closed ? lower : upper, picture(u"s30", first));
  if (!closed) band.data(2198, lower, picture(u"s30", second));
}

// The value of an instruction line cut into lines of the value column's width.
QStringList wrapped(const QString& value) {
  // Cuts by count, wherever the 50th character falls: 120 characters give lines of 50, 50 and 20.
  // An empty value gives no line at all, and its label still takes one step.
  QStringList lines;
  for (qsizetype at = 0; at < value.size(); at += kValueWidth)
    lines << value.mid(at, kValueWidth);
  return lines;
}

// Prints each label at y and its values in the column beside it, from the same height down. The
// next label goes below whichever ends lower, so a long location pushes the rest of the block
// down.
void addInstructions(FormBand& band, const TransmittalFacts& f, bool french) {
  const Transmitter& t = f.transmitter;
  // A transmitter without a number gets an empty value, not a bare "MM".
  const QString number =
      t.FEDMMNUMBER == 0 ? QString()
                         : QStringLiteral("MM") + picture(u"P######P", t.FEDMMNUMBER, QLocale::c());
  // Indexed by the row in kInstructions: values[2] goes with "Location". The empty first entry
  // holds the place of the heading, which has no value.
  const QStringList values[] = {
      {},
      {f.fileName.left(27)},
      wrapped(f.location.left(kMaxLocation)),
      {QStringLiteral("NR4")},
      {number},
      {t.NAME01},
  };
  qint32 y = kInstructionsTop;
  int row = 0;
  for (const Instruction& line : kInstructions) {
    // The space goes between parts only, so the first heading stays at kInstructionsTop.
    if (line.heading && row > 0) y += kInstructionStep / 2;
    band.caption(line.indented ? kIndentedX : kLabelX, y,
                 QString::fromUtf8(french ? line.french : line.english), kInstructionPoints,
                 line.heading);
    qint32 below = y + kInstructionStep;
    // The values cover the first six rows; the test keeps the later rows from reading past the
    // array.
    if (row < int(std::size(values)))
      for (const QString& value : values[row]) {
        band.data(kValueX, y, value, 0, Align::Left, kInstructionPoints);
        // y moves one step for each value and `below` follows it, so one value takes the same 130
        // mils as none, and three take 390.
        y += kInstructionStep;
        below = y;
      }
    y = below;
    ++row;
  }
}

} // namespace

// Blanks around the code are ignored, and anything other than "1", an empty field included, counts
// as English.
bool transmitterIsFrench(const Transmitter& t) {
  return t.LANGUAGEISFRENCH.trimmed() == QLatin1String("1");
}

// The fields are placed from the page's corner, not from the drawing's: the band starts at 0, 0
// while the drawing is set in by 400 and 260. Moving the drawing therefore means moving every
// caption and field with it.
Page transmittalPage(const TransmittalFacts& f) {
  Page page;
  FormBand band(page, 0, 0);
  page.add(FormItem{.resource = QString::fromLatin1(kT619FormResource),
                    .x = 400,
                    .y = 260,
                    .width = 7700,
                    .height = 10440});
  for (const Caption& c : kCaptions) {
    if (c.text.french)
      band.captions(c.x, c.y, c.text, c.size, c.bold);
    else
      band.caption(c.x, c.y, QString::fromUtf8(c.text.english), c.size, c.bold);
  }
  band.data(6450, 1362, QStringLiteral("MM"));

  const Transmitter& t = f.transmitter;
  const bool french = transmitterIsFrench(t);
  twoLines(band, 1196, 1362, t.NAME01, t.NAME02);
  band.data(6667, 1362, picture(u"P######PB", t.FEDMMNUMBER, QLocale::c()));
  twoLines(band, 1529, 1695, t.ADDR01, t.ADDR02);
  band.data(2198, 2028, picture(u"s28", t.CITY));
  band.data(5385, 2028, picture(u"s2", t.PROV));
  band.data(6667, 2028, picture(u"s10", t.POSTCODE));
  band.data(2198, 2528, picture(u"s22", t.TECHNAME));
  band.data(6667, 2528, picture(u"P(###) ###-####PB", t.TECHPHONE.units(), QLocale::c()));
  band.data(2198, 2861, picture(u"s22", t.ACCTGNAME));
  band.data(6656, 2861, picture(u"P(###) ###-####PB", t.ACCTGPHONE.units(), QLocale::c()));

  const QString dataType = t.FEDDATATYPE.trimmed();
  // The submission is marked as a test only when both conditions hold: data type "2" and the test
  // transmitter's number. Type "2" from another transmitter is marked as production here, while
  // the data type row below still marks it as a test.
  mark(band, dataType == QLatin1String("2") && t.FEDMMNUMBER == kT619TestTransmitter ? 5010 : 5710,
       3707);
  mark(band, 4010, 4041);
  band.data(4600, 4374, QStringLiteral("Corvane"));
  mark(band, 560, 4707);
  band.data(4600, 4707, QStringLiteral("2008.00"));
  band.data(1425, 5372, QStringLiteral("NR4"));
  band.data(2625, 5372, f.taxYear.left(4));
  // At most one of the three boxes is marked, since they test the same value; a data type other
  // than "1", "2" or "3" leaves them all empty.
  if (dataType == QLatin1String("1")) mark(band, 4060, 5372);
  if (dataType == QLatin1String("3")) mark(band, 4720, 5372);
  if (dataType == QLatin1String("2")) mark(band, 5640, 5372);
  mark(band, french ? 4060 : 3350, 5705);
  band.data(6500, 5705, QString::number(f.summaries));
  band.data(1906, 6613,
            french ? QStringLiteral("Voir le bordereau") : QStringLiteral("See  Schedule"));
  // Cut to 25 characters here, but to 27 in the instructions, where the name is printed again.
  band.data(1856, 6863, f.fileName.left(25));
  addInstructions(band, f, french);
  band.data(2406, 10400, QString::number(f.workFile));
  band.data(6958, 10400, f.date);
  return page;
}

} // namespace nr4::printing
