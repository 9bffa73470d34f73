/*
 * Holds the transmitter, payers and recipients of an NR4 return to what its elements accept, and
 * gathers the failures as ReturnProblem entries worded in English and French. The three main
 * checks look at raw table values first, then fill the work record through transmitterRecord,
 * slipRecord or summaryRecord and judge its fields as they would be written. Values that would
 * stop that filling are reported, then blanked in a copy, so one bad field does not hide the
 * others. Rules does the reporting and keeps the first problem of a named field, so the order of
 * the checks decides which reason is shown. PayerSlips must have taken in a payer's recipients
 * before checkPayer reads its totals and line flags.
 */
#include "core/efile/ReturnRules.h"

#include "core/base/Cp1252.h"
#include "core/base/Say.h"
#include "core/base/Text.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <utility>

namespace nr4 {
namespace {

using Record = ReturnProblem::Record;

// The largest amounts the return's elements take: 9 digits and the cents on a slip, 11 and the
// cents in a summary's totals. The work records hold exactly as many.
constexpr std::int64_t kLargestSlipCents = 99'999'999'999;
// Both limits are in cents and inclusive: 999,999,999.99 still passes on a slip, and
// 99,999,999,999.99 in a total.
constexpr std::int64_t kLargestTotalCents = 9'999'999'999'999;
// A telephone number is filed as its ten digits, area code first.
constexpr std::int64_t kLargestPhone = 9'999'999'999;
// Six digits, the part that follows the letters MM.
constexpr std::int32_t kLargestTransmitterNumber = 999'999;
// The tax years the return takes.
constexpr std::int64_t kFirstYear = 1966;
constexpr std::int64_t kLastYear = 2099;

// A label is found by record and field together, since names such as CITY and USER_ID occur in
// more than one record with different labels.
struct FieldLabel {
  Record record;
  const char* field;
  const char* english;
  const char* french;
};

// The fields as the forms call them.
constexpr FieldLabel kLabels[] = {
    {Record::Transmitter, "NAME01", "Name", "Nom"},
    {Record::Transmitter, "NAME02", "Name, second line", "Nom, deuxième ligne"},
    {Record::Transmitter, "ADDR01", "Address", "Adresse"},
    {Record::Transmitter, "ADDR02", "Address, second line", "Adresse, deuxième ligne"},
    {Record::Transmitter, "CITY", "City", "Ville"},
    {Record::Transmitter, "PROV", "Province", "Province"},
    {Record::Transmitter, "POSTCODE", "Postal Code", "Code postal"},
    {Record::Transmitter, "PDL_COUNTRY", "Country", "Pays"},
    {Record::Transmitter, "TECHNAME", "Technical", "Technique"},
    {Record::Transmitter, "TECHPHONE", "Telephone", "Téléphone"},
    {Record::Transmitter, "FEDMMNUMBER", "Federal number (MM)", "Numéro fédéral (MM)"},
    {Record::Transmitter, "FEDDATATYPE", "Data type", "Type de données"},
    {Record::Transmitter, "FEDTRANSMITTERTYPE", "Transmitter type", "Transmetteur"},
    {Record::Payer, "USER_ID", "Internal identifier", "Interne"},
    {Record::Payer, "SLIPNAME_01", "Payer", "Payeur"},
    {Record::Payer, "SLIPNAME_02", "Payer, second line", "Payeur, deuxième ligne"},
    {Record::Payer, "FILERNAME_03", "T619 tech contact", "T619 personne technique"},
    {Record::Payer, "SLIPADDR_01", "Address", "Adresse"},
    {Record::Payer, "SLIPADDR_02", "Address, second line", "Adresse, deuxième ligne"},
    {Record::Payer, "SLIPCITY", "City", "Ville"},
    {Record::Payer, "SLIPPROV", "Prov/State", "Prov/État"},
    {Record::Payer, "SLIPPCODE", "Postal Code", "Code postal"},
    {Record::Payer, "SLIPCOUNTRY_CODE", "Country", "Pays"},
    {Record::Payer, "INCCODE01", "Income line 1: code", "Ligne de revenu 1 : code"},
    {Record::Payer, "INCCODE02", "Income line 2: code", "Ligne de revenu 2 : code"},
    {Record::Payer, "CURRENCYCODE01", "Income line 1: currency", "Ligne de revenu 1 : devise"},
    {Record::Payer, "CURRENCYCODE02", "Income line 2: currency", "Ligne de revenu 2 : devise"},
    {Record::Payer, "NR_ACCTNUMBER", "NR account number", "Numéro de compte NR"},
    {Record::Payer, "YEAR", "Tax year", "Année d'imposition"},
    {Record::Payer, "REMITTERTYPE", "Remitter type", "Type de remettant"},
    {Record::Payer, "SUMMARYTYPE", "Summary type", "Type de sommaire"},
    {Record::Payer, "TAXREMITTANCES", "82 - Tax remittances for year",
     "82 - Tax remittances for year"},
    {Record::Payer, "GROSSNR601_602", "26 - Gross - NR601 & NR602", "26 - Brut - NR601 et NR602"},
    {Record::Payer, "TAXNR601_602", "28 - Tax - NR601 & NR602", "28 - Impôt - NR601 et NR602"},
    {Record::Payer, "CONTACTDEFAULT", "Use default name?", "Utilisez le nom implicite?"},
    {Record::Payer, "CONTACTNAME", "Contact name", "Nom de la personne-ressource"},
    {Record::Payer, "CONTACTPHONE", "Contact telephone", "Téléphone de la personne-ressource"},
    {Record::Recipient, "USER_ID", "Identifier", "Code de tri"},
    {Record::Recipient, "RCPTTYPE", "Type", "Bénéficiaire"},
    {Record::Recipient, "REPORTCODE", "Original or amended", "Original ou modifié"},
    {Record::Recipient, "SURNAME_1", "Surname", "Nom de famille"},
    {Record::Recipient, "GIVEN_1", "Given name & initial", "Prénom & initiale"},
    {Record::Recipient, "INITIAL_1", "Given name & initial", "Prénom & initiale"},
    {Record::Recipient, "SURNAME_2", "Surname, second person", "Nom de famille, deuxième personne"},
    {Record::Recipient, "GIVEN_2", "Given name & initial, second person",
     "Prénom & initiale, deuxième personne"},
    {Record::Recipient, "INITIAL_2", "Given name & initial, second person",
     "Prénom & initiale, deuxième personne"},
    {Record::Recipient, "NAME_01", "Name", "Nom"},
    {Record::Recipient, "NAME_02", "Name, second line", "Nom, deuxième ligne"},
    {Record::Recipient, "ADDR_01", "Address", "Adresse"},
    {Record::Recipient, "ADDR_02", "Address, second line", "Adresse, deuxième ligne"},
    {Record::Recipient, "CITY", "City", "Ville"},
    {Record::Recipient, "PROV", "Province", "Province"},
    {Record::Recipient, "PCODE", "Postal code", "Code postal"},
    {Record::Recipient, "COUNTRY_CODE", "Country", "Pays"},
    {Record::Recipient, "TAXCOUNTRYCODE", "Tax country", "Pays de résidence fiscale"},
    {Record::Recipient, "FOREIGNSIN", "Tax Identification", "NAS"},
    {Record::Recipient, "BOX16_GROSS", "16 Gross income", "16 Revenu brut"},
    {Record::Recipient, "BOX17_WITHHELD", "17 Tax withheld", "17 Impôt retenu"},
    {Record::Recipient, "BOX18_EXEMPTCODE", "18 Exemption code", "18 Code d'exemption"},
    {Record::Recipient, "BOX26_GROSS", "26 Gross income", "26 Revenu brut"},
    {Record::Recipient, "BOX27_WITHHELD", "27 Tax withheld", "27 Impôt retenu"},
    {Record::Recipient, "BOX28_EXEMPTCODE", "28 Exemption code", "28 Code d'exemption"},
};

// An unknown field gives an empty label. Problems that belong to no single field rely on this:
// they are added with the field name "".
QString labelOf(Record record, const char* field) {
  for (const FieldLabel& l : kLabels)
    if (l.record == record && qstrcmp(l.field, field) == 0) return say(l.english, l.french);
  return {};
}

// The quotation marks follow the language of the message, so the result is meant to be set into a
// text that say() gives.
QString quoted(QStringView text) {
  return say("\"%1\"", "« %1 »").arg(text);
}

// A reason in both languages, made into text only for a record that fails its rule: most
// records pass every rule, and building their reasons cost more than the rules themselves.
struct Words {
  // Either text may hold %1. It passes through reasonText untouched, and the caller fills it in
  // with the offending value.
  const char* english;
  const char* french;
};
// Both overloads match a Words argument equally well, and the compiler then prefers this one
// because it is not a template.
QString reasonText(const Words& w) {
  return say(w.english, w.french);
}
// Takes a callable for reasons that need more than two fixed texts, such as notInListReason. It is
// called only once the rule has failed.
template <class Make> QString reasonText(const Make& make) {
  return make();
}

// Only the ASCII digits count. QChar's own isDigit also accepts digits of other scripts, whose
// values the subtraction of '0' in textNumber would get wrong.
bool isDigit(QChar c) {
  return c >= u'0' && c <= u'9';
}
// Letters are judged by Unicode, so small and accented letters pass too, unlike the A to Z test in
// letterCase.
bool isLetter(QChar c) {
  return c.isLetter();
}
// True for an empty text. textNumber uses that to read a blank as 0; callers that need a value
// test the size as well.
template <class Test> bool allOf(QStringView text, Test test) {
  return std::all_of(text.begin(), text.end(), test);
}

// A number kept in a text field, read as the work records read it: blanks around it ignored,
// blank is 0; nothing for anything but digits.
std::optional<std::int64_t> textNumber(QStringView text) {
  // The rules here must stay the same as those of textNumber in ReturnRecords.cpp. If this one
  // accepted a text that the other refuses, the value would not be blanked and the work record
  // could not be made.
  const QStringView digits = text.trimmed();
  // Eighteen digits fit a 64-bit integer whatever they are; nineteen nines would overflow it.
  // Leading zeros count towards the eighteen.
  if (digits.size() > 18 || !allOf(digits, isDigit)) return std::nullopt;
  std::int64_t n = 0;
  for (const QChar c : digits)
    n = n * 10 + (c.unicode() - u'0');
  return n;
}

// The width of a text field of a work record, known when the program is built.
template <class R> consteval int widthOf(QString R::*member) {
  // Finds the field by its member pointer, so a width changed in the layout reaches the checks
  // without an edit here.
  for (const auto& f : WorkLayout<R>::fields)
    // Held and compared by value: the sanitizers' builds refuse get_if's address test here.
    if (std::holds_alternative<QString R::*>(f.member) &&
        std::get<QString R::*>(f.member) == member)
      return f.width;
  // Reached when the layout has no text field for the member. With a width of 0, within() cuts the
  // value to nothing and the field counts as blank.
  return 0;
}

// The first `width` characters of a text field, as the work record holds them.
QStringView within(QStringView text, int width) {
  // QStringView::first must not be asked for more characters than there are, hence the smaller of
  // the two lengths. The result is a view, so the text behind it must outlive it.
  return text.first(std::min<qsizetype>(text.size(), width));
}

// What the return holds of a text field: its first `width` characters, trailing blanks dropped.
QStringView kept(QStringView text, int width) {
  // The cut comes before the blanks are dropped, so blanks that end up last because of the cut go
  // too: "AB  CD" at width 4 gives "AB". Leading blanks stay, and a field of blanks gives an empty
  // view.
  QStringView k = within(text, width);
  while (k.endsWith(u' '))
    k.chop(1);
  return k;
}

// The writer leaves an optional element out when its value is blank or a field of zeros.
bool leftOut(QStringView text, int width) {
  // Zeros count only when they fill the field: at width 3, "000" is left out, while "00" is still
  // written and must pass its rule.
  const QStringView field = within(text, width);
  return kept(text, width).isEmpty() ||
         (field.size() == width && allOf(field, [](QChar c) { return c == u'0'; }));
}

// The codes the return takes for a province or state: Canadian provinces and territories
// (with their former codes, "US" and "ZZ"), written in capitals, small letters or capitalised;
// US states and territories and the armed forces' codes, in capitals or small letters.
constexpr const char* kProvinces[] = {"ON", "NS", "PE", "NB", "QC", "MB", "MA", "SK",
                                      "SA", "AB", "AL", "BC", "NT", "YT", "NL", "NF",
                                      "LB", "PQ", "QU", "NU", "NN", "US", "ZZ"};
// AL, MA and ZZ also stand in kProvinces, which is searched first, so they pass when capitalised
// ("Al") although the other codes of this list do not.
constexpr const char* kStates[] = {
    "AK", "AL", "AR", "AS", "AZ", "CA", "CO", "CT", "DC", "DE", "FL", "FM", "GA", "GU", "HI",
    "IA", "ID", "IL", "IN", "KS", "KY", "LA", "MA", "MD", "ME", "MH", "MI", "MN", "MO", "MP",
    "MS", "MT", "NC", "ND", "NE", "NH", "NJ", "NM", "NV", "NY", "OH", "OK", "OR", "PA", "PR",
    "PW", "RI", "SC", "SD", "TN", "TX", "UT", "VA", "VI", "VT", "WA", "WI", "WV", "WY", "ZZ"};
// Searched only when the caller allows it: checkRecipient does, checkTransmitter and checkPayer do
// not.
constexpr const char* kForces[] = {"AA", "AE", "AP"};

// How the two letters of a code are written.
enum class LetterCase { Capitals, Small, Capitalised, Other };

// Sorts "ON" as Capitals, "on" as Small and "On" as Capitalised. "oN", or a pair with a digit, a
// blank or an accented letter in it, is Other.
LetterCase letterCase(QChar first, QChar second) {
  const auto capital = [](QChar c) { return c >= u'A' && c <= u'Z'; };
  const auto small = [](QChar c) { return c >= u'a' && c <= u'z'; };
  if (capital(first))
    return capital(second) ? LetterCase::Capitals
           : small(second) ? LetterCase::Capitalised
                           : LetterCase::Other;
  return small(first) && small(second) ? LetterCase::Small : LetterCase::Other;
}

// The code's two letters in capitals are in `list`; no text is made, as every recipient of a
// return is held to these lists.
template <std::size_t N> bool listed(char first, char second, const char* const (&list)[N]) {
  // Compares just the first two characters of an entry, so the entries of a list must be at least
  // two characters long.
  return std::any_of(std::begin(list), std::end(list),
                     [=](const char* c) { return c[0] == first && c[1] == second; });
}

// The writing of the code is settled first and the letters are then looked up in capitals. "on"
// and "On" both find ON; "ny" finds NY, but "Ny" is refused, being neither a province nor a state
// in capitals or small letters.
bool isProvinceOrState(QStringView code, bool forces) {
  if (code.size() != 2) return false;
  const LetterCase written = letterCase(code[0], code[1]);
  // After this line both characters are known to be ASCII letters, which the conversion to
  // capitals and the cast to char below depend on.
  if (written == LetterCase::Other) return false;
  const auto capital = [](QChar c) {
    // Small letters lie 32 above their capitals in ASCII: 'n' is 110, and 110 - 32 gives 78, 'N'.
    return static_cast<char>(c.unicode() >= u'a' ? c.unicode() - (u'a' - u'A') : c.unicode());
  };
  const char first = capital(code[0]);
  const char second = capital(code[1]);
  if (listed(first, second, kProvinces)) return true;
  // States and the forces' codes are written in capitals or small letters only.
  if (written == LetterCase::Capitalised) return false;
  // The forces' codes come last and only on request, so AA, AE and AP are refused where `forces`
  // is false.
  return listed(first, second, kStates) || (forces && listed(first, second, kForces));
}

// Three letters, or (where the return takes them) three digits.
bool isThreeCharacterCode(QStringView code, bool digitsToo) {
  // Letters and digits do not mix: "CAN" passes, "124" passes only with `digitsToo`, and "C24"
  // fails either way.
  return code.size() == 3 && (allOf(code, isLetter) || (digitsToo && allOf(code, isDigit)));
}

// The general reason for a missing value. Fields whose absence needs more explaining give their
// own reason to the longer form of required().
QString blankReason() {
  return say("It is blank, and the return cannot be filed without it.",
             "Ce champ est vide, et la déclaration ne peut pas être produite sans lui.");
}

QString amountText(const Decimal& d) {
  return d.toString();
}

// A text field of work record R that comes from a field of the table record: its member, its
// width and the field that is named when its value fails.
template <class R> struct TextSource {
  QString R::*member;
  int width;
  // The table field can have another name than the work field. The transmitter's COUNTRY_CODE, for
  // one, is reported as PDL_COUNTRY, which is the name kLabels knows.
  const char* source;
};

// The work record's text fields that come from `sources` (work field, source field), in the
// record's order: found once, not for every record held to them.
template <class R>
std::vector<TextSource<R>>
textSources(std::initializer_list<std::pair<const char*, const char*>> sources) {
  // Goes through the layout and not through `sources`, so the problems follow the record's order.
  // A name in `sources` that matches no text field of the layout is passed over without notice, so
  // a misspelt name means an unchecked field.
  std::vector<TextSource<R>> found;
  for (const auto& f : WorkLayout<R>::fields) {
    // Gives null for members that are not text, and these are skipped: numbers and amounts have
    // rules of their own.
    const auto* member = std::get_if<QString R::*>(&f.member);
    if (!member) continue;
    const auto source = std::find_if(sources.begin(), sources.end(),
                                     [&f](const auto& s) { return qstrcmp(s.first, f.name) == 0; });
    // Keeps the pointer to the source name, not a copy of it. The names must outlive the vector,
    // which for the static lists means string literals.
    if (source != sources.end()) found.push_back({*member, f.width, source->second});
  }
  return found;
}

// The problems of one record, each reported once per field.
class Rules {
public:
  // The record is named by `name`, or by `identifier` and its number when `name` is blank.
  Rules(ReturnProblems& out, Record record, std::int32_t payer, std::int32_t recipient,
        const QString& name, const QString& identifier)
      : out_(out), record_(record), payer_(payer), recipient_(recipient), name_(name),
        identifier_(identifier) {}

  // The first reason given for a field wins and later ones are dropped, so a more telling check
  // has to run before a more general one. `unwritable` marks a value whose characters the work
  // file or the return cannot hold.
  void add(const char* field, const QString& reason, bool unwritable = false) {
    const QString name = QLatin1String(field);
    // Problems without a field are not held to one each, so several totals that are too large can
    // all be reported.
    if (!name.isEmpty()) {
      for (const QString& f : std::as_const(reported_))
        if (f == name) return;
      reported_.append(name);
    }
    // The number that goes with the identifier is the recipient's for a recipient and otherwise
    // the payer's, which checkTransmitter gives as 0.
    out_.push_back(
        {record_, payer_, recipient_,
         returnRecordName(name_, identifier_, record_ == Record::Recipient ? recipient_ : payer_),
         name, labelOf(record_, field), reason, unwritable});
  }

  // Every text field of `sources` is written in Windows-1252 to the work file, and the
  // return's text fields take no control character, the tab included.
  template <class R> void text(const R& rec, const std::vector<TextSource<R>>& sources) {
    // Only the characters within the field's width are looked at, since the rest never reaches the
    // record. A foreign character beyond the width raises no problem.
    for (const TextSource<R>& f : sources) {
      const QStringView value = within(rec.*(f.member), f.width);
      if (!cp1252::holds(value)) {
        QString why = foreignCharacterText(value.toString()) + u'.';
        // The text becomes a sentence of its own here, so it starts with a capital. The full stop
        // added above means there is always a first character to change.
        why[0] = why[0].toUpper();
        add(f.source, why, true);
      } else if (const auto c = controlCharacter(value, false)) {
        // Reached only when the characters fit Windows-1252, so a field with both faults reports
        // the foreign character. The code of the character is shown because the character itself
        // would not be visible in the message.
        add(f.source,
            say("It holds a control character (U+%1), which the return cannot "
                "hold.",
                "Il contient un caractère de commande (U+%1), que la déclaration "
                "ne peut pas contenir.")
                .arg(characterCode(*c)),
            true);
      }
    }
  }

  // Blank means blank within the width: text that starts after the last character the record holds
  // does not count as a value.
  void required(const char* field, QStringView value, int width) {
    if (kept(value, width).isEmpty()) add(field, blankReason());
  }
  template <class Reason>
  void required(const char* field, QStringView value, int width, const Reason& reason) {
    // The reason is made into text only on failure, so giving one costs nothing for a record that
    // passes.
    if (kept(value, width).isEmpty()) add(field, reasonText(reason));
  }

  // A coded value that must pass `valid` where it is written; `required` ones are always.
  // `reason` takes the value quoted for its %1.
  template <class Valid, class Reason>
  void code(const char* field, QStringView value, int width, bool required, Valid valid,
            const Reason& reason) {
    // Order matters here: blank values are settled first, then fields of zeros, then `valid` is
    // asked, and only a refused value gets a reason. `valid` therefore sees a text that is never
    // empty and has no trailing blanks.
    const QStringView k = kept(value, width);
    if (k.isEmpty()) {
      if (required) add(field, blankReason());
      return;
    }
    // An optional field of zeros is not written, so it is not judged. A required one skips this
    // test, and `valid` has to decide about its zeros.
    if (!required && leftOut(value, width)) return;
    if (valid(k)) return;
    // Tried only after `valid` has refused the value. A blank in front is hard to see on a form,
    // so it gets a reason of its own instead of the general one.
    if (k.startsWith(u' '))
      add(field, say("%1 begins with a blank, which the return does not take in a code.",
                     "%1 commence par un espace, ce que la déclaration n'accepte pas dans un "
                     "code.")
                     .arg(quoted(k)));
    else
      add(field, reasonText(reason).arg(quoted(k)));
  }

  // A blank code passes, as does a field of zeros. `forces` tells whether the armed forces' codes
  // count as well.
  void province(const char* field, QStringView value, int width, bool forces) {
    code(
        field, value, width, false,
        [forces](QStringView c) { return isProvinceOrState(c, forces); },
        Words{"%1 is not a province or state code the return takes.",
              "%1 n'est pas un code de province ou d'État que la déclaration accepte."});
  }

  // `required` decides whether a blank is a problem, and `digitsToo` whether a numeric code such
  // as "124" passes beside a lettered one such as "CAN".
  void country(const char* field, QStringView value, int width, bool required, bool digitsToo) {
    code(
        field, value, width, required,
        [digitsToo](QStringView c) { return isThreeCharacterCode(c, digitsToo); },
        Words{"%1 is not a three-letter country code.",
              "%1 n'est pas un code de pays de trois lettres."});
  }

  // A blank currency passes, and three digits are taken as well as three letters.
  void currency(const char* field, QStringView value, int width) {
    code(
        field, value, width, false, [](QStringView c) { return isThreeCharacterCode(c, true); },
        Words{"%1 is not a three-letter currency code.",
              "%1 n'est pas un code de devise de trois lettres."});
  }

  // A blank passes. Otherwise exactly one letter must remain once the trailing blanks are gone, so
  // "J" and "J " pass while "J." and "JP" fail.
  void letter(const char* field, QStringView value, int width, const Words& reason) {
    code(
        field, value, width, false, [](QStringView c) { return c.size() == 1 && c[0].isLetter(); },
        reason);
  }

  // Reports one fault at most, in the order sign, decimals, size. The size is compared in whole
  // cents, which is right only once the value is known to have no more than two decimals.
  void amount(const char* field, const Decimal& value, std::int64_t largestCents) {
    if (value.isNegative()) {
      add(field, say("%1 is negative; the return takes no negative amounts.",
                     "%1 est négatif; la déclaration n'accepte aucun montant négatif.")
                     .arg(amountText(value)));
      return;
    }
    // A value that changes when brought to two decimals had more of them: 12.345 no longer equals
    // its rescaled form, while 12.5 equals 12.50.
    const Decimal cents = value.rescaled(2);
    if (cents != value)
      add(field, say("%1 has more than two decimals.", "%1 a plus de deux décimales.")
                     .arg(amountText(value)));
    else if (cents.units() > largestCents)
      add(field, say("%1 is more than the largest amount the return takes, %2.",
                     "%1 dépasse le plus grand montant que la déclaration accepte, %2.")
                     .arg(amountText(value), amountText(Decimal::money(largestCents))));
  }

  // Reads the number with no decimals, the way the work records do through phoneDigits. The test
  // is one of range, so 0, which stands for no number, raises no problem here.
  void phone(const char* field, const Decimal& value) {
    const std::int64_t digits = value.rescaled(0).units();
    if (digits < 0 || digits > kLargestPhone)
      add(field, say("%1 is not a telephone number: the return takes ten digits, area code "
                     "first.",
                     "%1 n'est pas un numéro de téléphone : la déclaration prend dix chiffres, "
                     "indicatif régional en tête.")
                     .arg(value.toString()));
  }

private:
  // Owned by the caller. Problems are appended, so one list can collect those of many records.
  ReturnProblems& out_;
  const Record record_;
  const std::int32_t payer_;
  const std::int32_t recipient_;
  // This and the identifier are references: the strings given to the constructor must live as long
  // as the Rules object. They are read only when a problem is added.
  const QString& name_;
  const QString& identifier_;
  // The fields already reported for this record. Each check makes a Rules of its own, so the same
  // field of the next record starts afresh.
  QStringList reported_;
};

// Fills %2 and puts "%1" back in the place of %1, so that the caller can still insert the value.
// The two-argument arg() replaces both in one pass; the result reads "%1 is not a transmitter
// type: choose one of the list."
QString notInListReason(const char* englishWhat, const char* frenchWhat) {
  return say("%1 is not %2: choose one of the list.",
             "%1 n'est pas %2 : choisissez-en un de la liste.")
      .arg(QStringLiteral("%1"), say(englishWhat, frenchWhat));
}

} // namespace

// Raw values are checked first, then the record made from `safe`, so that character, name and
// country problems show up even when a type cannot be read.
void checkTransmitter(const Transmitter& tra, const QString& countryCode, ReturnProblems& out) {
  // A transmitter has no number, so its name serves as the identifier too. With a blank name,
  // returnRecordName then returns that same blank.
  Rules r(out, Record::Transmitter, 0, 0, tra.NAME01, tra.NAME01);
  Transmitter safe = tra;
  // The return's XML says "original" for data type 1; any other type is no report type the
  // authority takes.
  const auto dataType = textNumber(tra.FEDDATATYPE);
  // An optional without a value also differs from 1, so a data type that is not a number is
  // reported here as well. A blank reads as 0 and is reported too.
  if (dataType != 1)
    r.add("FEDDATATYPE", say("The return is filed as original data: choose \"Original\" as the "
                             "data type.",
                             "La déclaration est produite comme données originales : choisissez "
                             "« Originales » comme type de données."));
  // Blanked only when it cannot be read. Another number, such as 2, is already reported but does
  // not stop the record from being made.
  if (!dataType) safe.FEDDATATYPE.clear();
  // A blank reads as 0 and so fails the lower bound below, which makes the transmitter type a
  // required choice from 1 to 4.
  const auto transmitterType = textNumber(tra.FEDTRANSMITTERTYPE);
  if (!transmitterType || *transmitterType < 1 || *transmitterType > 4)
    r.add("FEDTRANSMITTERTYPE", notInListReason("a transmitter type", "un type de transmetteur")
                                    .arg(quoted(tra.FEDTRANSMITTERTYPE)));
  if (!transmitterType) safe.FEDTRANSMITTERTYPE.clear();
  if (tra.FEDMMNUMBER <= 0)
    r.add("FEDMMNUMBER",
          say("There is no transmitter number: give the six digits that follow MM in the number "
              "the tax authority assigned.",
              "Il n'y a aucun numéro de transmetteur : donnez les six chiffres qui suivent MM dans "
              "le numéro attribué par l'administration fiscale."));
  else if (tra.FEDMMNUMBER > kLargestTransmitterNumber)
    r.add("FEDMMNUMBER", say("The transmitter number MM%1 has more than six digits.",
                             "Le numéro de transmetteur MM%1 a plus de six chiffres.")
                             .arg(tra.FEDMMNUMBER));
  // Checked on the table's value, because the record holds the number already stripped of its
  // decimals.
  r.phone("TECHPHONE", tra.TECHPHONE);

  // Needs the copy with the unreadable types blanked: with the original, transmitterRecord would
  // stop at the first of them and the text fields would go unchecked.
  const auto made = transmitterRecord(safe, countryCode);
  // No field can be named for a failure at this stage, so the error text stands alone, and the
  // remaining rules are skipped for want of a record.
  if (!made) return r.add("", made.error());
  using R = RctDataNR4;
  const R& t = made.value();
  // Built on the first call and kept, since the mapping is the same for every transmitter.
  static const auto sources = textSources<R>({{"NAME01", "NAME01"},
                                              {"NAME02", "NAME02"},
                                              {"ADDR01", "ADDR01"},
                                              {"ADDR02", "ADDR02"},
                                              {"CITY", "CITY"},
                                              {"PROV", "PROV"},
                                              {"COUNTRY_CODE", "PDL_COUNTRY"},
                                              {"POSTCODE", "POSTCODE"},
                                              {"TECHNAME", "TECHNAME"}});
  // Runs before the rules on single fields, so a character that cannot be written is the problem
  // kept for a field that would break another rule as well.
  r.text(t, sources);
  r.required("NAME01", t.NAME01, widthOf(&R::NAME01));
  r.required("TECHNAME", t.TECHNAME, widthOf(&R::TECHNAME));
  r.province("PROV", t.PROV, widthOf(&R::PROV), false);
  // transmitterRecord puts CAN where the country code is empty, so a transmitter without a country
  // entry passes. Numeric codes are refused here, unlike in the checks of payers and recipients.
  r.country("PDL_COUNTRY", t.COUNTRY_CODE, widthOf(&R::COUNTRY_CODE), false, false);
}

// To be called once for each recipient whose slip is counted; a second call for the same one would
// double its amounts in the totals.
void PayerSlips::add(const Recipient& emp) {
  ++count;
  line1 = line1 || emp.BOX16_GROSS.units() > 0 || emp.BOX17_WITHHELD.units() > 0;
  line2 = line2 || emp.BOX26_GROSS.units() > 0 || emp.BOX27_WITHHELD.units() > 0;
  box16 += emp.BOX16_GROSS;
  box17 += emp.BOX17_WITHHELD;
  box26 += emp.BOX26_GROSS;
  box27 += emp.BOX27_WITHHELD;
}

// `made` is the slip record the caller already has from slipRecord, so it is not filled twice.
// When that failed, a reduced one is made below so that the recipient's own fields are still
// checked.
void checkRecipient(const Recipient& emp, const Payer& pyr, const WorkResult<RCSlipNR4>& made,
                    ReturnProblems& out) {
  using R = RCSlipNR4;
  // Persons may have no NAME_01; the problem is then named by the identifier and the recipient's
  // number, in the form "ABC #12".
  Rules r(out, Record::Recipient, pyr.AUTOINC, emp.AUTOINC, emp.NAME_01, emp.USER_ID);
  const QStringView typeCode = kept(emp.RCPTTYPE, widthOf(&R::RCPTTYPE));
  // The first tests see only the characters within the width, while slipRecord reads the whole
  // text. textNumber is asked as well, so that a type followed by stray text further on does not
  // pass as known.
  const bool typeKnown = typeCode.size() == 1 && typeCode[0] >= u'1' && typeCode[0] <= u'5' &&
                         textNumber(emp.RCPTTYPE).has_value();
  // A missing type gets its own reason. For an unknown one, code() is called with a test that
  // always fails: it serves to word the problem, including the case of a blank in front.
  if (typeCode.isEmpty())
    r.add("RCPTTYPE", say("No recipient type is chosen: choose individual, joint account, "
                          "corporation, trust or other, or government.",
                          "Aucun type de bénéficiaire n'est choisi : choisissez particulier, "
                          "compte en commun, société, fiducie ou autre, ou gouvernement."));
  else if (!typeKnown)
    r.code(
        "RCPTTYPE", emp.RCPTTYPE, widthOf(&R::RCPTTYPE), true, [](QStringView) { return false; },
        [] { return notInListReason("a recipient type", "un type de bénéficiaire"); });
  // Only the amended mark is refused; other values of this field raise no problem.
  if (emp.REPORTCODE == u"1")
    r.add("REPORTCODE",
          say("The slip is marked amended, but this return is filed as an original one, and "
              "the tax authority would take the slip for an original. Mark it original, or "
              "leave its payer out of this return.",
              "Le feuillet est marqué modifié, mais cette déclaration est produite comme "
              "originale, et l'autorité fiscale prendrait le feuillet pour un original. "
              "Marquez-le original, ou laissez son payeur hors de cette déclaration."));
  // The amounts of both income lines are checked on the table's values, whatever the recipient's
  // type and whether or not the slip could be made.
  r.amount("BOX16_GROSS", emp.BOX16_GROSS, kLargestSlipCents);
  r.amount("BOX17_WITHHELD", emp.BOX17_WITHHELD, kLargestSlipCents);
  r.amount("BOX26_GROSS", emp.BOX26_GROSS, kLargestSlipCents);
  r.amount("BOX27_WITHHELD", emp.BOX27_WITHHELD, kLargestSlipCents);

  // A slip record the return cannot be made of is checked as far as it goes: made again with
  // the values that stopped it left blank. The payer's fields among them are the payer's
  // problems, checked with the payer.
  std::optional<WorkResult<R>> remade;
  // `remade` is declared outside this block because `s` below may refer into it until the end of
  // the function.
  if (!made) {
    Recipient safe = emp;
    // The type is blanked only if it is what cannot be read. A readable one has to stay, since
    // slipRecord copies the name lines for types 3 and up only.
    if (!textNumber(emp.RCPTTYPE)) safe.RCPTTYPE.clear();
    Payer payer = pyr;
    // These three can be blanked without a look at them: no slip field that is checked below is
    // filled from them.
    payer.NR_ACCTNUMBER.clear();
    payer.INCCODE01.clear();
    payer.INCCODE02.clear();
    remade = slipRecord(safe, payer);
    if (!*remade) return r.add("", remade->error());
  }
  // Refers to the remade record or to the caller's; both outlive the checks, so nothing is copied.
  const R& s = remade ? remade->value() : made.value();
  // Two fields are reported under another name than the slip's: STATE comes from PROV, and
  // PAYERREMITTERIDENT from USER_ID.
  static const auto sources = textSources<R>({{"SURNAME_1", "SURNAME_1"},
                                              {"GIVEN_1", "GIVEN_1"},
                                              {"INITIAL_1", "INITIAL_1"},
                                              {"SURNAME_2", "SURNAME_2"},
                                              {"GIVEN_2", "GIVEN_2"},
                                              {"INITIAL_2", "INITIAL_2"},
                                              {"NAME_01", "NAME_01"},
                                              {"NAME_02", "NAME_02"},
                                              {"ADDR_01", "ADDR_01"},
                                              {"ADDR_02", "ADDR_02"},
                                              {"CITY", "CITY"},
                                              {"STATE", "PROV"},
                                              {"COUNTRY_CODE", "COUNTRY_CODE"},
                                              {"PCODE", "PCODE"},
                                              {"TAXCOUNTRYCODE", "TAXCOUNTRYCODE"},
                                              {"FOREIGNSIN", "FOREIGNSIN"},
                                              {"RCPTTYPE", "RCPTTYPE"},
                                              {"PAYERREMITTERIDENT", "USER_ID"},
                                              {"BOX18_EXEMPTCODE", "BOX18_EXEMPTCODE"},
                                              {"BOX28_EXEMPTCODE", "BOX28_EXEMPTCODE"}});
  r.text(s, sources);
  constexpr Words initialReason{"%1 is not an initial: the return takes one letter.",
                                "%1 n'est pas une initiale : la déclaration prend une lettre."};
  // Without a known type it cannot be told whether the surname or the name line is needed, so the
  // name rules wait until the type is put right.
  if (typeKnown) {
    const int type = typeCode[0].unicode() - u'0';
    // Types 1 and 2, the individuals and joint accounts, are filed under persons' names. The rules
    // follow the same split as slipRecord, which leaves NAME_01 blank for them.
    if (type < 3) {
      r.required("SURNAME_1", s.SURNAME_1, widthOf(&R::SURNAME_1),
                 Words{"An individual or a joint account is filed under the surname, and it is "
                       "blank.",
                       "Un particulier ou un compte en commun est déclaré sous le nom de famille, "
                       "et il est vide."});
      r.letter("INITIAL_1", s.INITIAL_1, widthOf(&R::INITIAL_1), initialReason);
    }
    // The second person counts for joint accounts only. A second surname is not asked for, but an
    // initial that is given must be a letter.
    if (type == 2) r.letter("INITIAL_2", s.INITIAL_2, widthOf(&R::INITIAL_2), initialReason);
    if (type > 2)
      r.required("NAME_01", s.NAME_01, widthOf(&R::NAME_01),
                 Words{"A corporation, a trust or a government is filed under its name, and the "
                       "name line is blank.",
                       "Une société, une fiducie ou un gouvernement est déclaré sous son nom, et "
                       "la ligne du nom est vide."});
  }
  // slipRecord writes ZZ for countries other than USA, and ZZ is in the list. What the recipient's
  // PROV holds is therefore judged only for an address in the United States.
  r.province("PROV", s.STATE, widthOf(&R::STATE), true);
  r.country("COUNTRY_CODE", s.COUNTRY_CODE, widthOf(&R::COUNTRY_CODE), false, true);
  // The tax country is required, unlike the country of the address checked just above.
  r.country("TAXCOUNTRYCODE", s.TAXCOUNTRYCODE, widthOf(&R::TAXCOUNTRYCODE), true, true);
  // slipRecord turns an identification that is blank throughout into twenty zeros, which pass.
  // What fails is one whose blanks fill the width while some text follows after it.
  r.required("FOREIGNSIN", s.FOREIGNSIN, widthOf(&R::FOREIGNSIN));
  constexpr Words exemptReason{"%1 is not an exemption code: the return takes one letter.",
                               "%1 n'est pas un code d'exemption : la déclaration prend une "
                               "lettre."};
  // An exemption code is looked at only when its income line has an amount; a stray code on an
  // empty line raises no problem.
  if (s.BOX16_GROSS.units() > 0 || s.BOX17_WITHHELD.units() > 0)
    r.letter("BOX18_EXEMPTCODE", s.BOX18_EXEMPTCODE, widthOf(&R::BOX18_EXEMPTCODE), exemptReason);
  if (s.BOX26_GROSS.units() > 0 || s.BOX27_WITHHELD.units() > 0)
    r.letter("BOX28_EXEMPTCODE", s.BOX28_EXEMPTCODE, widthOf(&R::BOX28_EXEMPTCODE), exemptReason);
}

// `slips` must already hold the payer's recipients, and `contact` is the operator's, used only if
// the payer asks for the default.
void checkPayer(const Payer& pyr, const ReturnContact& contact, const PayerSlips& slips,
                ReturnProblems& out) {
  Rules r(out, Record::Payer, pyr.AUTOINC, 0, pyr.SLIPNAME_01, pyr.USER_ID);
  // Receives the blanked values, so that summaryRecord can be made after the raw values have been
  // reported.
  Payer safe = pyr;

  const QString account = pyr.NR_ACCTNUMBER;
  const QStringView letters = QStringView(account).left(3);
  const QStringView digits = QStringView(account).mid(3, 6);
  // Stricter than accountGroup, which takes blank digits as 0 and does not look at the letters.
  // "ABC123456" passes; "AB1234567" and "ABC000000" do not. Whatever follows the ninth character
  // is left to the character check of the record.
  const bool accountValid = letters.size() == 3 && allOf(letters, isLetter) && digits.size() == 6 &&
                            allOf(digits, isDigit) && digits != u"000000";
  if (!accountValid) {
    safe.NR_ACCTNUMBER.clear();
    // From the most particular case to the general one: nothing given, a blank in front, six
    // zeros, then the wrong form. An account that fits several gets the first of them.
    if (account.trimmed().isEmpty())
      r.add("NR_ACCTNUMBER", blankReason());
    else if (account.startsWith(u' '))
      r.add("NR_ACCTNUMBER", say("%1 begins with a blank, which the return does not take in an "
                                 "account number.",
                                 "%1 commence par un espace, ce que la déclaration n'accepte pas "
                                 "dans un numéro de compte.")
                                 .arg(quoted(account)));
    else if (digits == u"000000")
      r.add("NR_ACCTNUMBER", say("The six digits of %1 are zeros: give the account number the "
                                 "tax authority assigned.",
                                 "Les six chiffres de %1 sont des zéros : donnez le numéro de "
                                 "compte attribué par l'administration fiscale.")
                                 .arg(quoted(account)));
    else
      r.add("NR_ACCTNUMBER", say("%1 is not three letters followed by six digits.",
                                 "%1 n'est pas formé de trois lettres suivies de six chiffres.")
                                 .arg(quoted(account)));
  }

  // A blank year reads as 0 and falls below the first year, so it is refused without a test of its
  // own.
  const auto year = textNumber(pyr.YEAR);
  if (!year || *year < kFirstYear || *year > kLastYear)
    r.add("YEAR", say("%1 is not a tax year the return takes.",
                      "%1 n'est pas une année d'imposition que la déclaration accepte.")
                      .arg(quoted(pyr.YEAR)));
  if (!year) safe.YEAR.clear();
  const auto remitter = textNumber(pyr.REMITTERTYPE);
  // A blank reads as 0 and is accepted. No lower bound is needed, since a text of digits cannot be
  // negative.
  if (!remitter || *remitter > 9)
    r.add("REMITTERTYPE",
          notInListReason("a remitter type", "un type de remettant").arg(quoted(pyr.REMITTERTYPE)));
  if (!remitter) safe.REMITTERTYPE.clear();
  // Empty and "0" pass as an original summary. Other values are refused, with types 1 and 2 named
  // in words and the rest quoted as they stand.
  if (!pyr.SUMMARYTYPE.isEmpty() && pyr.SUMMARYTYPE != u"0")
    r.add("SUMMARYTYPE",
          say("The summary type is %1, but this return is filed as an original one, and the "
              "tax authority would take the summary for an original. Leave the payer out of "
              "this return.",
              "Le type de sommaire est %1, mais cette déclaration est produite comme "
              "originale, et l'autorité fiscale prendrait le sommaire pour un original. "
              "Laissez le payeur hors de cette déclaration.")
              .arg(pyr.SUMMARYTYPE == u"1"   ? say("Additional", "Supplémentaire")
                   : pyr.SUMMARYTYPE == u"2" ? say("Amended", "Modifié")
                                             : quoted(pyr.SUMMARYTYPE)));
  // Every slip carries both income codes as numbers of two digits, whatever its amounts.
  for (const auto& [field, value] :
       {std::pair{"INCCODE01", pyr.INCCODE01}, std::pair{"INCCODE02", pyr.INCCODE02}}) {
    // A blank code reads as 0 and passes. A bad code is not blanked in `safe`, because
    // summaryRecord copies both codes as text and cannot fail on them.
    const auto income = textNumber(value);
    if (!income || *income > 99)
      r.add(field, say("%1 is not a two-digit income code.",
                       "%1 n'est pas un code de revenu de deux chiffres.")
                       .arg(quoted(value)));
  }

  const bool useDefault = pyr.CONTACTDEFAULT != 0;
  // Problems with the contact's name point to the field the user can act on: the choice of the
  // default, or the payer's own contact name.
  const char* contactField = useDefault ? "CONTACTDEFAULT" : "CONTACTNAME";
  ReturnContact safeContact = contact;
  const int contactWidth = widthOf(&RCSumsNR4::CONTACTNAME);
  // summaryRecord refuses a default name that is too long. It is reported here with the field it
  // belongs to and then cut, so that the rest of the summary can still be checked.
  if (useDefault && contact.name.size() > contactWidth) {
    r.add(contactField, say("The payer uses the operator's contact name %1, which is %2 "
                            "characters long; the return holds %3.",
                            "Le payeur utilise le nom de la personne-ressource de l'opérateur "
                            "%1, qui compte %2 caractères; la déclaration en contient %3.")
                            .arg(quoted(contact.name))
                            .arg(contact.name.size())
                            .arg(contactWidth));
    safeContact.name.truncate(contactWidth);
  }
  // With the default contact, name and telephone share one field, so a name already reported as
  // too long keeps a bad telephone from being listed as well.
  r.phone(useDefault ? "CONTACTDEFAULT" : "CONTACTPHONE",
          useDefault ? contact.phone : pyr.CONTACTPHONE);
  r.amount("GROSSNR601_602", pyr.GROSSNR601_602, kLargestTotalCents);
  r.amount("TAXNR601_602", pyr.TAXNR601_602, kLargestTotalCents);
  // The totals belong to no single field, so each is added with an empty name and all four can be
  // reported. Slips that pass one by one can still exceed the limit together: 101 slips of
  // 999,999,999.99 come to more than 99,999,999,999.99.
  for (const auto& [box, total] : {std::pair{16, slips.box16}, std::pair{17, slips.box17},
                                   std::pair{26, slips.box26}, std::pair{27, slips.box27}})
    if (total.rescaled(2).units() > kLargestTotalCents)
      r.add("", say("The slips' box %1 amounts add up to %2, more than the largest total the "
                    "return takes, %3.",
                    "Les montants de la case %1 des feuillets totalisent %2, plus que le plus "
                    "grand total que la déclaration accepte, %3.")
                    .arg(box)
                    .arg(amountText(total), amountText(Decimal::money(kLargestTotalCents))));

  const auto made = summaryRecord(safe, safeContact);
  if (!made) return r.add("", made.error());
  using R = RCSumsNR4;
  const R& s = made.value();
  // The contact name is named by the field the payer chose it with.
  const std::initializer_list<std::pair<const char*, const char*>> common{
      {"NR_ACCTNUMBERALPHA", "NR_ACCTNUMBER"},
      {"NR_ACCTNUMBERBLANKS", "NR_ACCTNUMBER"},
      {"SLIPNAME_01", "SLIPNAME_01"},
      {"SLIPNAME_02", "SLIPNAME_02"},
      {"FILERNAME_03", "FILERNAME_03"},
      {"SLIPADDR_01", "SLIPADDR_01"},
      {"SLIPADDR_02", "SLIPADDR_02"},
      {"SLIPCITY", "SLIPCITY"},
      {"SLIPPROV", "SLIPPROV"},
      {"SLIPCOUNTRY_CODE", "SLIPCOUNTRY_CODE"},
      {"SLIPPCODE", "SLIPPCODE"},
      {"CONTACTNAME", contactField},
      {"INCCODE01", "INCCODE01"},
      {"INCCODE02", "INCCODE02"},
      {"CURRENCYCODE01", "CURRENCYCODE01"},
      {"CURRENCYCODE02", "CURRENCYCODE02"},
      {"CORVANEPAYERUSER_ID", "USER_ID"}};
  // Not kept in a static, unlike the lists of the other checks: `contactField` changes from payer
  // to payer, and a kept list would hold on to the first payer's choice.
  r.text(s, textSources<R>(common));
  r.required("SLIPNAME_01", s.SLIPNAME_01, widthOf(&R::SLIPNAME_01));
  // The same blank name has two causes: with the default contact it is the operator's record that
  // lacks it, not the payer's, and the reason says so.
  if (useDefault)
    r.required(contactField, s.CONTACTNAME, contactWidth,
               Words{"The payer uses the operator's contact, and the operator has no contact "
                     "name.",
                     "Le payeur utilise la personne-ressource de l'opérateur, et l'opérateur "
                     "n'a aucun nom de personne-ressource."});
  else
    r.required(contactField, s.CONTACTNAME, contactWidth);
  r.province("SLIPPROV", s.SLIPPROV, widthOf(&R::SLIPPROV), false);
  r.country("SLIPCOUNTRY_CODE", s.SLIPCOUNTRY_CODE, widthOf(&R::SLIPCOUNTRY_CODE), false, true);
  // A currency is written on the slips whose line has amounts.
  if (slips.line1) r.currency("CURRENCYCODE01", s.CURRENCYCODE01, widthOf(&R::CURRENCYCODE01));
  if (slips.line2) r.currency("CURRENCYCODE02", s.CURRENCYCODE02, widthOf(&R::CURRENCYCODE02));
}

// For a payer whose summary is not filed. Amounts kept on the payer itself would be lost without a
// word, so each one that is not zero is reported, a negative one included.
void checkPayerWithoutSlips(const Payer& pyr, ReturnProblems& out) {
  Rules r(out, Record::Payer, pyr.AUTOINC, 0, pyr.SLIPNAME_01, pyr.USER_ID);
  for (const auto& [field, value] : {std::pair{"GROSSNR601_602", &pyr.GROSSNR601_602},
                                     std::pair{"TAXNR601_602", &pyr.TAXNR601_602},
                                     std::pair{"TAXREMITTANCES", &pyr.TAXREMITTANCES}})
    if (value->units() != 0)
      r.add(field, say("The payer has no recipient with an NR4 slip, so its summary is not "
                       "filed and this amount, %1, would not reach the tax authority. Add its "
                       "slips, or set the amount to zero.",
                       "Le payeur n'a aucun bénéficiaire avec un feuillet NR4 : son sommaire "
                       "n'est donc pas produit, et ce montant, %1, ne parviendrait pas à "
                       "l'autorité fiscale. Ajoutez ses feuillets, ou mettez le montant à zéro.")
                       .arg(amountText(*value)));
}

QString noSlipReason() {
  return say("It has no recipient with an NR4 slip, so the return has nothing of it to file.",
             "Il n'a aucun bénéficiaire avec un feuillet NR4 : la déclaration n'a donc rien à "
             "produire pour lui.");
}

// Both %2 in a text are filled by the one call of arg(), with the year of the return. An empty
// year of the payer is shown as a word, since the sentence would otherwise have a gap.
QString otherYearReason(const Payer& pyr, const QString& taxYear) {
  return say("Its tax year is %1, and the return of %2 takes the payers of %2 alone.",
             "Son année d'imposition est %1, et la déclaration de %2 ne prend que les payeurs "
             "de %2.")
      .arg(pyr.YEAR.isEmpty() ? say("blank", "vide") : pyr.YEAR, taxYear);
}

// Prefers the name as it stands. Without one, identifier "ABC " and number 12 give "ABC #12", and
// a blank identifier gives "#12". A number of 0 means there is none, and the identifier is
// returned alone.
QString returnRecordName(const QString& name, const QString& identifier, std::int32_t number) {
  if (!name.trimmed().isEmpty()) return name;
  if (number == 0) return identifier;
  const QString id = trimTrailingBlanks(identifier);
  return (id.isEmpty() ? QString() : id + u' ') + u'#' + QString::number(number);
}

// Made without Rules, as there is no record to name: just the kind of record and the reason are
// set.
ReturnProblem noTransmitterProblem() {
  ReturnProblem p;
  p.record = Record::Transmitter;
  p.reason = say("There is no transmitter record. Fill in the transmitter (Internet, "
                 "Transmitter).",
                 "Il n'y a aucun enregistrement de transmetteur. Remplissez le transmetteur "
                 "(Internet, Transmetteur).");
  return p;
}

// Belongs to the selection and not to a payer. The flag separates payers chosen but without slips
// from no payer chosen, as the user has to act differently in each case.
ReturnProblem noSlipProblem(bool anyPayerTagged) {
  ReturnProblem p;
  p.record = Record::Selection;
  p.reason = anyPayerTagged
                 ? say("None of the payers selected has a recipient with an NR4 slip, so the "
                       "return would hold no payer at all.",
                       "Aucun des payeurs choisis n'a de bénéficiaire avec un feuillet NR4; la "
                       "déclaration ne contiendrait donc aucun payeur.")
                 : say("No payer is selected for the return.",
                       "Aucun payeur n'est choisi pour la déclaration.");
  return p;
}

} // namespace nr4
