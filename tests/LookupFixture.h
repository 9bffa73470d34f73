#pragma once
// Small lookup files for the tests: "English.TPS" and "French.TPS" with the same entries under
// the same record numbers, the descriptions of each language in its own file. The standard
// set keeps the record numbers the program relies on (USA 1, CAN 4, BC 183, QC 190, CAD 155,
// "00" 429) and few enough others that a test can name the order it expects.
#include "core/data/Database.h"
#include "core/data/Records.h"
#include "core/data/TableSql.h"

#include <QString>
#include <cstdint>
#include <sqlite3.h>
#include <vector>

namespace nr4test {

struct LookupRow {
  std::int32_t autoInc;
  std::int32_t topic;
  const char* code;
  const char* english;
  const char* french;
};

inline std::vector<LookupRow> standardLookupRows() {
  return {
      // Countries.
      {1, 1, "USA", "United States", "États-Unis"},
      {2, 1, "FRA", "France", "France"},
      {3, 1, "MEX", "Mexico", "Mexique"},
      {4, 1, "CAN", "Canada", "Canada"},
      {5, 1, "DEU", "Germany", "Allemagne"},
      {6, 1, "GBR", "United Kingdom", "Royaume-Uni"},
      // Canadian provinces, for the province → country rule.
      {20, 2, "AB", "Alberta", "Alberta"},
      {21, 2, "BC", "British Columbia", "Colombie-Britannique"},
      {22, 2, "ON", "Ontario", "Ontario"},
      {23, 2, "QC", "Quebec", "Québec"},
      // US states.
      {30, 3, "MA", "Massachusetts", "Massachusetts"},
      {31, 3, "NY", "New York", "New York"},
      // Provinces and states, inserted out of code order.
      {190, 4, "QC", "Quebec", "Québec"},
      {183, 4, "BC", "British Columbia", "Colombie-Britannique"},
      {180, 4, "AB", "Alberta", "Alberta"},
      {181, 4, "AK", "Alaska", "Alaska"},
      {185, 4, "MA", "Massachusetts", "Massachusetts"},
      {186, 4, "NY", "New York", "New York"},
      {187, 4, "ON", "Ontario", "Ontario"},
      {199, 4, "ZZ", "Other", "Autre"},
      // Currencies and income codes.
      {155, 6, "CAD", "Canadian dollar", "Dollar canadien"},
      {156, 6, "USD", "US dollar", "Dollar américain"},
      {429, 25, "00", "No income", "Aucun revenu"},
      {430, 25, "02", "Interest", "Intérêts"},
      {431, 25, "11", "Dividends", "Dividendes"},
  };
}

// Writes one lookup file with the rows' descriptions in `language` (0 English, 1 French).
inline bool writeLookupFile(const QString& path, const std::vector<LookupRow>& rows, int language,
                            QString* error) {
  int code = 0;
  auto c = nr4::Connection::open(path, false, true, error, &code);
  if (!c || nr4::TableSql::createSchema(*c, nr4::Lookup::layout(), error) != SQLITE_OK)
    return false;
  int rc = 0;
  nr4::Statement& s = c->prepare(
      QStringLiteral("INSERT INTO main.\"Lookup\" (AUTOINC, TOPIC, ABBREVIATION, \"DESC\") "
                     "VALUES (?1, ?2, ?3, ?4)"),
      &rc);
  if (rc != SQLITE_OK) {
    *error = c->errorText();
    return false;
  }
  for (const LookupRow& r : rows) {
    s.bind(1, std::int64_t{r.autoInc});
    s.bind(2, std::int64_t{r.topic});
    s.bind(3, QString::fromUtf8(r.code));
    s.bind(4, QString::fromUtf8(language == 1 ? r.french : r.english));
    const int step = s.step();
    s.reset();
    if (step != SQLITE_DONE) {
      *error = c->errorText();
      return false;
    }
  }
  return true;
}

// Both files in `startPath`.
inline bool writeLookupFiles(const QString& startPath, const std::vector<LookupRow>& rows,
                             QString* error) {
  return writeLookupFile(startPath + QStringLiteral("English.TPS"), rows, 0, error) &&
         writeLookupFile(startPath + QStringLiteral("French.TPS"), rows, 1, error);
}

} // namespace nr4test
