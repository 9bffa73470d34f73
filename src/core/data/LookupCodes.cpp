/*
 * Reads lookup entries through the caller's table: the key fields go into loo.rec, the read fills
 * that same buffer, and results are copied out of it. A caller therefore loses the record it had
 * there. The drop list conversions are plain arithmetic and touch no table.
 */
#include "core/data/LookupCodes.h"

#include "core/base/Text.h"

namespace nr4 {
namespace {
constexpr qsizetype kTopicListLimit = 255;

// The entry a record falls back to when the file lacks it: known by code and number only.
Lookup knownEntry(const KnownEntry& known) {
  Lookup e;
  e.AUTOINC = known.autoInc;
  e.TOPIC = known.topic;
  e.ABBREVIATION = QString::fromLatin1(known.code);
  e.DESC = e.ABBREVIATION;
  return e;
}

Lookup entryOrKnown(Table<Lookup>& loo, const KnownEntry& known) {
  if (fetchLookup(loo, known.topic, QString::fromLatin1(known.code))) return loo.rec;
  return knownEntry(known);
}
} // namespace

bool fetchLookup(Table<Lookup>& loo, std::int32_t autoInc) {
  // Leaves before the buffer is cleared, so loo.rec still holds the earlier record.
  if (autoInc == 0) return false;
  loo.clear();
  loo.rec.AUTOINC = autoInc;
  return loo.fetch(Lookup::KeyAutoInc) == Status::Ok;
}

bool fetchLookup(Table<Lookup>& loo, std::int32_t topic, const QString& code) {
  loo.clear();
  loo.rec.TOPIC = topic;
  loo.rec.ABBREVIATION = trimTrailingBlanks(code);
  return loo.fetch(Lookup::Key_Code) == Status::Ok;
}

QString BuildTopicList(Table<Lookup>& loo, std::int32_t topic) {
  LookupTopic = topic;
  QString list;
  loo.clear();
  loo.rec.TOPIC = topic;
  loo.setOrder(Lookup::Key_Code, 1);
  loo.setStart();
  // A flag rather than a test for an empty list, so that an empty first description still gets its
  // separator and later rows keep their positions.
  bool first = true;
  // The last description may overshoot: 250 characters, a separator and 10 more make 261, which
  // the final cut brings back to 255.
  while (list.size() < kTopicListLimit && loo.next() == Status::Ok) {
    list = first ? loo.rec.DESC : trimTrailingBlanks(list) + u'|' + loo.rec.DESC;
    first = false;
  }
  return trimTrailingBlanks(list.left(kTopicListLimit));
}

int dropListRow(std::int64_t stored, bool zeroBased, int itemCount) {
  // With three items counted from 1, a stored 3 gives row 2, while 0 and 4 give -1. The range is
  // tested in 64 bits, before narrowing.
  const std::int64_t row = stored - (zeroBased ? 0 : 1);
  return row >= 0 && row < itemCount ? static_cast<int>(row) : -1;
}

int dropListRow(const QString& storedDigit, bool zeroBased, int itemCount) {
  bool ok = false;
  const int stored = storedDigit.trimmed().toInt(&ok);
  return ok ? dropListRow(stored, zeroBased, itemCount) : -1;
}

std::int64_t dropListNumber(int row, bool zeroBased) {
  return row + (zeroBased ? 0 : 1);
}

QString dropListDigit(int row, bool zeroBased) {
  return QString::number(dropListNumber(row, zeroBased));
}

CountryRule provinceCountry(Table<Lookup>& loo, const QString& provinceCode) {
  CountryRule rule;
  const QString code = trimTrailingBlanks(provinceCode);
  if (fetchLookup(loo, kCanadianProvinces, code)) {
    rule.assign = true;
    rule.country = entryOrKnown(loo, kCanada);
  } else if (code.compare(QLatin1String(kOutsideCode), Qt::CaseInsensitive) != 0) {
    rule.assign = true;
    rule.country = entryOrKnown(loo, kUsa);
  } else {
    // Nothing is assigned here, so rule.country stays a default entry.
    rule.countryReadOnly = false;
  }
  return rule;
}

bool rederiveCode(Table<Lookup>& loo, const KnownEntry& fallback, std::int32_t& autoInc,
                  QString& code) {
  // An entry of another topic (a number from another release's file) explains nothing.
  if (fetchLookup(loo, autoInc) && loo.rec.TOPIC == fallback.topic) {
    code = loo.rec.ABBREVIATION;
    return true;
  }
  // Number and code are replaced together so that they agree: a record number of 0 with kNoIncome
  // becomes 429 and "00".
  autoInc = fallback.autoInc;
  code = QString::fromLatin1(fallback.code);
  return false;
}

} // namespace nr4
