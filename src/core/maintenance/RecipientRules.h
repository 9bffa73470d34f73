#pragma once
// The rules of a recipient (one NR4 slip of the current payer) that the recipient browse and
// form follow: the layout each recipient type asks for and the name lines built from the
// persons, the exemption codes, the slip flag EMP:PRINT_NR, the captions and locks of the two
// income lines, the name-and-address panel, the defaults of a new recipient, what a save
// checks and clears, and the save itself together with the payer's counts.
#include "core/data/LookupCodes.h"
#include "core/data/Records.h"
#include "core/data/Table.h"
#include "core/maintenance/PayerCounts.h"

#include <QString>
#include <array>
#include <cstdint>

namespace nr4 {

// What a recipient type (EMP:RCPTTYPE, slip box 23: "1" individual, "2" joint account, "3"
// corporation, "4" trust or other, "5" government) shows of the form.
struct RecipientTypeLayout {
  bool firstPerson = true;   // types below "3": the first person's names
  bool secondPerson = false; // "2": the second person's names as well
  bool namesBuilt = true;    // types below "3": the name lines are built from the persons
  const char* identificationEnglish = "SIN"; // the prompt of slip box 22
  const char* identificationFrench = "NAS";
};

// The layout of the record's type; the name lines are built anew (BuildRecipientNames).
RecipientTypeLayout ApplyRecipientType(Recipient& r);

// Type "1": EMP:NAME_01 is "surname, given initial" and EMP:NAME_02 blank; type "2": each line
// from its own person. A line shorter than 2 characters (the lone comma of blank persons) is
// cleared; lines are cut to 30 characters. The typed names of the other types stay.
void BuildRecipientNames(Recipient& r);

// The description shown beside an exemption code (boxes 18 and 28): nothing for a blank code,
// kExemptionError for a code that is not one. The descriptions are English in both languages.
inline constexpr const char* kExemptionError = "Error";
QString exemptionDescription(const QString& code);

// EMP:PRINT_NR as every save leaves it: 1 exactly when one of the four slip amounts is
// greater than zero (a slip is due), else 0.
std::int32_t recipientPrintNr(const Recipient& r);

// The caption of income line `line` (1 or 2) from the payer's income code of that line: the
// code, " - " and its description; "Line 1" or "Line 2" when topic 25 lacks the code. The
// line is locked when the code is "00" (no income on this line).
struct IncomeLine {
  QString caption;
  bool locked = false;
};
IncomeLine incomeLine(Table<Lookup>& loo, const QString& incomeCode, int line);

// The five lines of the recipient's name and address in the browse: the name and address
// lines that are not blank, the city on the line after them, and, outside "ZZ", the province
// and postal code after the city.
std::array<QString, 5> recipientPanel(const Recipient& r);

// A new recipient of `payer`, after the table's defaults: the default province and country
// of the program-wide settings, and tax country "USA".
void newRecipientDefaults(Recipient& r, std::int32_t payer);

// Province "ZZ" (outside Canada and the USA) with country "CAN" or "USA": the save is refused.
bool provinceCountryMismatch(const QString& province, const QString& country);

// What a save does to the record before it is stored: the persons the type does not use are
// cleared, EMP:PRINT_NR is derived and the two country codes are taken again from their
// record numbers (Canada when a number names no country).
void prepareRecipientForSave(Table<Lookup>& loo, Recipient& r);

// Reads payer `payer` into `payers` and changes its two counts by `change` (a count that has
// reached its largest value is recounted when it goes down). NotFound, with nothing changed,
// when the payer is gone.
Status changePayerCounts(Workspace& ws, Table<Payer>& payers, std::int32_t payer,
                         CountChange change);

// Inserts, changes (refusing another station's change with Msg::AnotherStationsChangesShown, the
// stored values then in the buffer) or deletes the recipient in `recipients`, and changes its
// payer's counts, in one transaction: both are stored or neither is. The change of the slip count
// comes from the recipient as stored when the save begins. A payer that is gone changes nothing,
// but a new recipient is refused then (Status::NotFound: it would belong to no payer). After any
// other failure the buffers hold what they held before.
Status storeRecipient(Workspace& ws, Table<Recipient>& recipients, Table<Payer>& payers,
                      RecipientEdit edit);

} // namespace nr4
