#pragma once
// The columns of the import files: for each file the columns it may have (named as the fields
// they fill, without prefix), what each cell must look like, and the reading of a cell into
// its field's value. A cell that does not have the form its column asks for is refused with
// the reason; nothing is cut, rounded or mended on the way.
#include "core/data/Schema.h"

#include <QChar>
#include <QString>
#include <cstdint>
#include <vector>

namespace nr4 {

enum class ImportFile { Operators, Transmitter, Payers, Recipients };

struct ImportColumn {
  enum class Kind {
    Text,   // the text as written, into a text field
    Flag,   // "0" or "1", into a number field
    Choice, // one of `choices` ("1|2|3"), into a text field or a number field; with a
            // `topic` instead, "1" to the number of that lookup topic's entries
    Number, // digits, into a number field or a decimal without decimals
    Amount, // money: digits with at most two decimals, a "-" in front when negative
    Phone,  // ten digits
    Date,   // YYYY-MM-DD or YYYYMMDD
    Code,   // a lookup code of `topic`: its code into the field, its record number into `pdl`
    Payer,  // the USER_ID of the recipient's payer
  };
  const char* name;
  Kind kind;
  const char* choices = nullptr;
  std::int32_t topic = 0;
  const char* pdl = nullptr;
};

// The columns `file` may have, in the order its description lists them.
const std::vector<ImportColumn>& importColumns(ImportFile file);

// Reads `cell` (not blank) of `column` into the value of `field` (Code and Payer columns are
// read by the import, which knows the lookup codes and the payers). `decimalPoint` is "." in
// a comma-separated file and "," in a semicolon-separated one. False with `reason` (in the
// program's words and language) when the cell cannot be read so.
bool readCell(const ImportColumn& column, const FieldDef& field, const QString& cell,
              QChar decimalPoint, Value& value, QString& reason);

} // namespace nr4
