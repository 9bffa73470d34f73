#include "core/importing/CsvImport.h"

#include "core/base/ErrorManager.h"
#include "core/base/Say.h"
#include "core/base/Text.h"
#include "core/data/LookupCodes.h"
#include "core/data/Records.h"
#include "core/data/Table.h"
#include "core/importing/CsvReader.h"
#include "core/importing/ImportColumns.h"
#include "core/maintenance/OperatorRules.h"
#include "core/maintenance/PayerRules.h"
#include "core/maintenance/RecipientRules.h"
#include "core/maintenance/TransmitterRules.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <map>
#include <string_view>
#include <unordered_map>

namespace nr4 {
namespace {
using K = ImportColumn::Kind;

// A file whose every row is wrong would list millions of problems; past this many the list
// ends with a count of the rest.
constexpr size_t kMaxProblems = 10000;
// How often, in records, the progress is told.
constexpr int kProgressEvery = 256;
// Each file's page cache: room for the pages every insert goes through (the upper levels of
// each key's index and the pages where each payer's records land), not for the whole file, so
// that the import takes the same memory for a thousand recipients as for a million. A cache
// that held the whole file cost more memory than the time its pages would take to be read
// again, and a smaller one writes the pages of an existing file out and back several times.
constexpr int kImportCacheKilobytes = 8 * 1024;
// The lookup entries kept for the codes the rows write.
constexpr qsizetype kMaxEntries = 4096;

struct Entry {
  bool found = false;
  QString code;
  std::int32_t autoInc = 0;
};

// One file of the import: its reader, and for each of its cells the column and field.
struct Source {
  ImportFile kind;
  QString path;
  CsvReader reader;
  bool ready = false;
  struct Cell {
    const ImportColumn* column = nullptr; // null for a column the file may not have
    ImportColumn format{};                // the column, with its choices below
    QByteArray choices;                   // a Choice column's values, "1|2|3"
    int field = -1;                       // of the record's layout
    int pdl = -1;                         // the record number of a Code column
    Entry code; // a Code column's entry for the current row's cell, when it is not blank
  };
  std::vector<Cell> cells;
  std::unordered_map<std::string_view, int> cellOf; // by column name
  // The cell of a column the import names in its code, by the address of that name: every row
  // asks for a score of them, and a literal is found by its name once, then by its address.
  int cellNamed(const char* name) const {
    const auto [it, added] = cellOfLiteral.try_emplace(name, -1);
    if (added)
      if (const auto named = cellOf.find(name); named != cellOf.end()) it->second = named->second;
    return it->second;
  }
  mutable std::unordered_map<const char*, int> cellOfLiteral;
  CsvRecord record;
  // Whether its rows can be read: its header may have problems of its own (a column unknown or
  // twice), which are listed with those of the rows.
  bool readable = false;
};

struct PayerRef {
  int matches = 0;
  std::int32_t autoInc = 0;
  QString income[2];
};

class Importer {
public:
  Importer(const Directories& dirs, const ImportSources& sources, bool checkOnly,
           const Progress& progress)
      : checkOnly_(checkOnly), progress_(progress), ws_(dirs, kImportCacheKilobytes),
        loo_(ws_, tables::Lookup), users_(ws_, tables::Users), operatorNames_(ws_, tables::Users),
        transmitter_(ws_, tables::Transmitter), payers_(ws_, tables::Payer),
        payerIds_(ws_, tables::Payer), recipients_(ws_, tables::Recipient) {
    const std::pair<ImportFile, QString> given[] = {
        {ImportFile::Operators, sources.operators},
        {ImportFile::Transmitter, sources.transmitter},
        {ImportFile::Payers, sources.payers},
        {ImportFile::Recipients, sources.recipients},
    };
    for (const auto& [kind, path] : given)
      if (!path.isEmpty()) {
        sources_.emplace_back(std::make_unique<Source>());
        sources_.back()->kind = kind;
        sources_.back()->path = QFileInfo(path).absoluteFilePath();
      }
  }

  ImportResult run();

private:
  // A row's problem; false so that callers may return it.
  bool problem(const Source& s, int line, const QString& column, const QString& reason);
  bool cellProblem(const Source& s, size_t cell, const QString& reason) {
    return problem(s, s.record.line, s.reader.header().at(static_cast<qsizetype>(cell)), reason);
  }
  // A notice on the current row; the list is kept as short as that of the problems.
  void notice(const Source& s, const QString& column, const QString& text);
  bool openSource(Source& s);
  bool openTables();
  bool importAll();
  bool importFile(Source& s);
  bool tell(const Source& s);

  // The cell of the current record that fills field `name`, or -1 when the file has none or
  // it is blank (a blank cell takes the new record's value, as a missing column does).
  int given(const Source& s, const char* name) const;
  QString cellText(const Source& s, const char* name) const {
    const int c = given(s, name);
    return c < 0 ? QString() : s.record.cells.at(c);
  }
  // Puts the record's cells into `table`'s buffer; false when a cell was refused.
  bool applyCells(Source& s, TableBase& table, void* record);
  // The table's storage checks and rules on the fields of the record's cells.
  bool checkFields(Source& s, TableBase& table);
  const Entry& entry(std::int32_t topic, const QString& code);
  // The province → country rule on a record's province and country (code field optional).
  bool provinceCountryRule(Source& s, const char* provinceColumn, const char* countryColumn,
                           const QString& province, QString* countryCode,
                           std::int32_t& countryNumber);

  bool importOperator(Source& s);
  bool importTransmitter(Source& s);
  bool importPayer(Source& s);
  bool importRecipient(Source& s);
  // The payers on file (the import's own so far included) with this USER_ID, up to two.
  PayerRef findPayer(const QString& userId);
  const PayerRef& payerOf(const QString& userId);
  bool storePayerCounts();

  const bool checkOnly_;
  const Progress& progress_;
  std::vector<std::unique_ptr<Source>> sources_;
  ImportResult result_;
  qint64 totalBytes_ = 0;
  qint64 doneBytes_ = 0;
  int sinceTold_ = 0;
  bool failed_ = false;
  bool cancelled_ = false;
  qint64 droppedProblems_ = 0;
  qint64 droppedNotices_ = 0;
  int transmitterRows_ = 0;

  Workspace ws_;
  Table<Lookup> loo_;
  Table<Users> users_;
  Table<Users> operatorNames_; // the duplicate check, beside the buffer of the row
  Table<Transmitter> transmitter_;
  Table<Payer> payers_;
  Table<Payer> payerIds_; // the payers' USER_ID, beside the buffer of the row
  Table<Recipient> recipients_;
  QHash<std::pair<std::int32_t, QString>, Entry> entries_; // by topic and code as written
  QHash<QString, CountryRule> countryRules_;               // by province code
  QHash<QString, PayerRef> payerRefs_;
  QSet<QString> refusedPayers_; // USER_IDs of payer rows with problems
  std::map<std::int32_t, CountChange> counts_;
};

bool Importer::problem(const Source& s, int line, const QString& column, const QString& reason) {
  if (result_.problems.size() < kMaxProblems)
    result_.problems.push_back({s.path, line, column, reason});
  else
    ++droppedProblems_;
  return false;
}

void Importer::notice(const Source& s, const QString& column, const QString& text) {
  if (result_.notices.size() < kMaxProblems)
    result_.notices.push_back({s.path, s.record.line, column, text});
  else
    ++droppedNotices_;
}

bool Importer::openSource(Source& s) {
  if (!s.reader.open(s.path)) return problem(s, 0, {}, s.reader.problem());
  const std::vector<ImportColumn>& columns = importColumns(s.kind);
  const Layout* layout = nullptr;
  switch (s.kind) {
  case ImportFile::Operators:
    layout = &Users::layout();
    break;
  case ImportFile::Transmitter:
    layout = &Transmitter::layout();
    break;
  case ImportFile::Payers:
    layout = &Payer::layout();
    break;
  case ImportFile::Recipients:
    layout = &Recipient::layout();
    break;
  }
  bool ok = true;
  QSet<const ImportColumn*> seen;
  for (const QString& name : s.reader.header()) {
    Source::Cell cell;
    for (const ImportColumn& c : columns)
      if (name.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0) cell.column = &c;
    if (!cell.column) {
      ok = problem(s, 1, name,
                   say("is not a column of this file; its columns are %1",
                       "n'est pas une colonne de ce fichier; ses colonnes sont %1")
                       .arg([&] {
                         QStringList names;
                         for (const ImportColumn& c : columns)
                           names << QString::fromLatin1(c.name);
                         return names.join(QStringLiteral(", "));
                       }()));
      s.cells.push_back(cell);
      continue;
    }
    if (seen.contains(cell.column))
      ok = problem(s, 1, name,
                   say("appears twice in the header", "paraît deux fois dans l'en-tête"));
    seen.insert(cell.column);
    cell.field = layout->fieldIndex(cell.column->name);
    if (cell.column->pdl) cell.pdl = layout->fieldIndex(cell.column->pdl);
    s.cellOf.emplace(cell.column->name, static_cast<int>(s.cells.size()));
    cell.format = *cell.column;
    if (cell.column->choices) cell.choices = cell.column->choices;
    s.cells.push_back(cell);
  }
  s.readable = true;
  if (s.kind == ImportFile::Recipients &&
      !seen.contains(&importColumns(ImportFile::Recipients).front()))
    s.readable =
        problem(s, 1, {},
                say("The recipients file needs the column PAYER: the USER_ID of each "
                    "recipient's payer.",
                    "Le fichier des bénéficiaires doit avoir la colonne PAYER : le USER_ID du "
                    "payeur de chaque bénéficiaire."));
  totalBytes_ += s.reader.size();
  return ok;
}

bool Importer::openTables() {
  bool operators = false, transmitter = false, payers = false, recipients = false;
  for (const auto& s : sources_) {
    operators |= s->kind == ImportFile::Operators;
    transmitter |= s->kind == ImportFile::Transmitter;
    payers |= s->kind == ImportFile::Payers || s->kind == ImportFile::Recipients;
    recipients |= s->kind == ImportFile::Recipients;
  }
  if (!loo_.open()) return false;
  // Every file the import writes on one connection, so that one commit stores all of them or
  // none: the engine's commit across attached files is atomic.
  std::vector<const TableDef*> written;
  if (operators) written.push_back(&tables::Users);
  if (transmitter) written.push_back(&tables::Transmitter);
  if (payers) written.push_back(&tables::Payer);
  if (!ws_.shareConnection(written)) return false;
  if (operators && !(users_.open() && operatorNames_.open())) return false;
  if (transmitter && !transmitter_.open()) return false;
  if (payers && !(payers_.open() && payerIds_.open())) return false;
  if (recipients && !recipients_.open()) return false;
  // The choices of a drop list filled from a topic: its entries, numbered from 1.
  for (auto& s : sources_)
    for (Source::Cell& c : s->cells)
      if (c.column) {
        if (c.column->kind == K::Choice && c.column->topic > 0) {
          const qsizetype n = BuildTopicList(loo_, c.column->topic).split(u'|').size();
          QStringList numbers;
          for (qsizetype i = 1; i <= n; ++i)
            numbers << QString::number(i);
          c.choices = numbers.join(u'|').toLatin1();
        }
        c.format.choices = c.choices.constData();
      }
  return true;
}

bool Importer::tell(const Source& s) {
  if (++sinceTold_ < kProgressEvery) return true;
  sinceTold_ = 0;
  if (progress_ && !progress_(doneBytes_ + s.reader.position(), totalBytes_)) cancelled_ = true;
  return !cancelled_;
}

int Importer::given(const Source& s, const char* name) const {
  const int cell = s.cellNamed(name);
  if (cell < 0 || s.record.cells.at(cell).isEmpty()) return -1;
  return cell;
}

const Entry& Importer::entry(std::int32_t topic, const QString& code) {
  // Kept by the code as the file writes it, so that finding it again builds no text: every
  // row asks for its few codes. A file of ever new codes (each one a problem) must not make
  // the import's memory grow with it.
  const std::pair<std::int32_t, QString> key{topic, code};
  auto it = entries_.find(key);
  if (it != entries_.end()) return *it;
  if (entries_.size() >= kMaxEntries) entries_.clear();
  Entry e;
  if (fetchLookup(loo_, topic, code)) {
    e.found = true;
    e.code = loo_.rec.ABBREVIATION;
    e.autoInc = loo_.rec.AUTOINC;
  }
  return *entries_.insert(key, e);
}

bool Importer::applyCells(Source& s, TableBase& table, void* record) {
  const std::vector<FieldDef>& fields = table.def().layout.fields;
  const QChar point = s.reader.separator() == u';' ? u',' : u'.';
  bool ok = true;
  for (size_t i = 0; i < s.cells.size(); ++i) {
    Source::Cell& cell = s.cells[i];
    const QString& text = s.record.cells.at(static_cast<qsizetype>(i));
    if (!cell.column || text.isEmpty() || cell.column->kind == K::Payer) continue;
    if (cell.column->kind == K::Code) {
      const Entry& e = cell.code = entry(cell.column->topic, text);
      if (!e.found) {
        ok = cellProblem(s, i,
                         say("is \"%1\", which is not one of the codes of this column",
                             "est « %1 », qui n'est pas l'un des codes de cette colonne")
                             .arg(text));
        continue;
      }
      if (cell.field >= 0) fields[static_cast<size_t>(cell.field)].set(record, e.code);
      fields[static_cast<size_t>(cell.pdl)].set(record, std::int64_t{e.autoInc});
      continue;
    }
    Value value;
    QString reason;
    if (!readCell(cell.format, fields[static_cast<size_t>(cell.field)], text, point, value,
                  reason)) {
      ok = cellProblem(s, i, reason);
      continue;
    }
    fields[static_cast<size_t>(cell.field)].set(record, value);
  }
  return ok;
}

bool Importer::checkFields(Source& s, TableBase& table) {
  bool ok = true;
  const Layout& layout = table.def().layout;
  const auto columnOf = [&](int field) {
    for (size_t i = 0; i < s.cells.size(); ++i)
      if (s.cells[i].field == field) return s.reader.header().at(static_cast<qsizetype>(i));
    return QString::fromLatin1(layout.fields[static_cast<size_t>(field)].name);
  };
  // The table names a field by its own prefix ("PYR:SLIPNAME_01"); the user knows the column.
  const auto internalName = [&](size_t field) {
    return QString::fromLatin1(table.def().prefix) + u':' +
           QString::fromLatin1(layout.fields[field].name);
  };
  for (size_t f = 0; f < layout.fields.size(); ++f)
    if (QString p = table.fieldProblem(static_cast<int>(f)); !p.isEmpty()) {
      const QString column = columnOf(static_cast<int>(f));
      ok = problem(s, s.record.line, column, p.replace(internalName(f), column));
    }
  for (const FieldRule& r : layout.rules)
    if (!table.validateField(r.field, false))
      ok = problem(
          s, s.record.line, columnOf(r.field),
          ErrorManager::instance()
              .request(r.kind == FieldRule::List ? Msg::ValueNotInList : Msg::ValueOutOfRange,
                       {.field = columnOf(r.field), .message = QString::fromUtf8(r.valueText)})
              .text.replace(u'\n', u' '));
  return ok;
}

bool Importer::provinceCountryRule(Source& s, const char* provinceColumn, const char* countryColumn,
                                   const QString& province, QString* countryCode,
                                   std::int32_t& countryNumber) {
  // A province cell that is not one of the codes is refused at its cell; the record still
  // holds its default province, of which the rule has nothing to say.
  // The cells' codes are those applyCells has just found.
  if (const int cell = given(s, provinceColumn); cell >= 0 && !s.cells[cell].code.found)
    return false;
  // The rule of the forms takes any other province for a state of the USA; a file says what
  // it means, so a province that is not one of the codes is refused, never guessed.
  if (!entry(PDL_ProvState, province).found) {
    const int cell = s.cellNamed(provinceColumn);
    return problem(s, s.record.line,
                   cell >= 0 ? s.reader.header().at(cell) : QString::fromLatin1(provinceColumn),
                   say("is blank: write the code of the province or state, or ZZ outside "
                       "Canada and the USA",
                       "est en blanc : écrivez le code de la province ou de l'État, ou ZZ hors "
                       "du Canada et des États-Unis"));
  }
  auto known = countryRules_.find(province);
  if (known == countryRules_.end())
    known = countryRules_.insert(province, provinceCountry(loo_, province));
  const CountryRule& rule = *known;
  const int country = given(s, countryColumn);
  // A country that is not one of the codes is refused at its cell; the rule has nothing more
  // to say, least of all about a country the file never named.
  if (country >= 0 && !s.cells[country].code.found) return false;
  if (rule.assign) {
    if (country >= 0 && s.cells[country].code.autoInc != rule.country.AUTOINC)
      return cellProblem(s, static_cast<size_t>(country),
                         say("is \"%1\", but the province or state %2 lies in %3: leave the "
                             "country blank or write %3",
                             "est « %1 », mais la province ou l'État %2 se trouve en %3 : laissez "
                             "le pays en blanc ou écrivez %3")
                             .arg(s.record.cells.at(country), province,
                                  trimTrailingBlanks(rule.country.ABBREVIATION)));
    if (countryCode) *countryCode = rule.country.ABBREVIATION;
    countryNumber = rule.country.AUTOINC;
    return true;
  }
  // Outside Canada and the USA the country is the file's; it must not be one of those two.
  QString code = countryCode ? *countryCode : QString();
  if (!countryCode && fetchLookup(loo_, countryNumber)) code = loo_.rec.ABBREVIATION;
  if (!provinceCountryMismatch(province, code)) return true;
  const int column = country >= 0 ? country : given(s, provinceColumn);
  return problem(s, s.record.line,
                 column >= 0 ? s.reader.header().at(column) : QString::fromLatin1(countryColumn),
                 say("The province \"%1\" (outside Canada and the USA) cannot go with the "
                     "country %2: write the country of the address.",
                     "La province « %1 » (hors du Canada et des États-Unis) ne peut aller avec "
                     "le pays %2 : écrivez le pays de l'adresse.")
                     .arg(trimTrailingBlanks(province), trimTrailingBlanks(code)));
}

bool Importer::importOperator(Source& s) {
  users_.prime();
  bool ok = applyCells(s, users_, &users_.rec);
  ok = checkFields(s, users_) && ok;
  operatorNames_.clear();
  operatorNames_.rec.USERNAME = users_.rec.USERNAME;
  const Status found = operatorNames_.fetch(Users::KeyUserName);
  if (found == Status::Ok) {
    const int c = given(s, "USERNAME");
    ok = problem(s, s.record.line, c >= 0 ? s.reader.header().at(c) : QStringLiteral("USERNAME"),
                 say("\"%1\": an operator of this name is already on file or earlier in the file",
                     "« %1 » : un opérateur de ce nom est déjà au dossier ou plus haut dans le "
                     "fichier")
                     .arg(users_.rec.USERNAME));
  } else if (found != Status::NotFound) {
    failed_ = true;
    return false;
  }
  if (!ok) return false;
  if (storeOperator(users_, true) != Status::Ok) failed_ = true;
  return !failed_;
}

bool Importer::importTransmitter(Source& s) {
  if (++transmitterRows_ > 1)
    return problem(s, s.record.line, {},
                   say("The transmitter file holds one row: the installation has one "
                       "transmitter.",
                       "Le fichier du transmetteur contient une seule ligne : l'installation n'a "
                       "qu'un transmetteur."));
  const TransmitterStart start = startTransmitter(transmitter_, loo_);
  if (start == TransmitterStart::Failed) {
    failed_ = true;
    return false;
  }
  // The row replaces what a form would show of the record; the rest (the serial numbers,
  // the Quebec part) is kept as stored.
  Transmitter t;
  tables::Transmitter.prime(&t, ws_.directories());
  newTransmitterDefaults(t, loo_);
  if (start == TransmitterStart::Change) {
    const Layout& l = Transmitter::layout();
    QSet<QByteArray> imported;
    for (const ImportColumn& c : importColumns(ImportFile::Transmitter)) {
      imported.insert(c.name);
      if (c.pdl) imported.insert(c.pdl);
    }
    imported.insert("FEDDATATYPE");
    for (const FieldDef& f : l.fields)
      if (!imported.contains(f.name)) f.set(&t, f.get(&transmitter_.rec));
  }
  transmitter_.rec = t;
  bool ok = applyCells(s, transmitter_, &transmitter_.rec);
  if (ok)
    ok = provinceCountryRule(s, "PROV", "COUNTRY", transmitter_.rec.PROV, nullptr,
                             transmitter_.rec.PDL_COUNTRY);
  ok = checkFields(s, transmitter_) && ok;
  if (!ok) return false;
  if (storeTransmitter(transmitter_, start == TransmitterStart::Insert) != Status::Ok)
    failed_ = true;
  return !failed_;
}

bool Importer::importPayer(Source& s) {
  payers_.prime();
  applyNewPayerDefaults(payers_.rec, loo_);
  Payer& p = payers_.rec;
  bool ok = applyCells(s, payers_, &p);
  if (ok)
    ok = provinceCountryRule(s, "SLIPPROV", "SLIPCOUNTRY_CODE", p.SLIPPROV, &p.SLIPCOUNTRY_CODE,
                             p.PDL_SLIPCOUNTRY);
  if (ok && !preparePayerForSave(loo_, p)) ok = false; // the rule above has told it
  ok = checkFields(s, payers_) && ok;
  // The recipients name their payer by USER_ID, so a second payer of the same one would
  // leave them without a payer (a file imported twice would double every payer).
  if (const QString id = trimTrailingBlanks(p.USER_ID); !id.isEmpty()) {
    const PayerRef known = findPayer(id);
    if (failed_) return false;
    const int c = given(s, "USER_ID");
    if (known.matches > 0)
      ok = problem(s, s.record.line, c >= 0 ? s.reader.header().at(c) : QStringLiteral("USER_ID"),
                   say("is \"%1\": a payer with this USER_ID is already on file or earlier in "
                       "the file",
                       "est « %1 » : un payeur ayant ce USER_ID est déjà au dossier ou plus haut "
                       "dans le fichier")
                       .arg(id));
  }
  if (!ok) {
    refusedPayers_.insert(trimTrailingBlanks(cellText(s, "USER_ID")));
    return false;
  }
  if (savePayer(payers_, loo_, true).status != Status::Ok) {
    failed_ = true;
    return false;
  }
  if (const QString warning = periodEndWarning(p); !warning.isEmpty()) {
    const int c = given(s, "PERIODENDDATE");
    notice(s, c >= 0 ? s.reader.header().at(c) : QStringLiteral("PERIODENDDATE"), warning);
  }
  return true;
}

PayerRef Importer::findPayer(const QString& userId) {
  PayerRef ref;
  payerIds_.clear();
  payerIds_.rec.USER_ID = userId;
  payerIds_.setOrder(Payer::KeyUser, 1);
  payerIds_.setStart();
  Status read = Status::Ok;
  while (ref.matches < 2 && (read = payerIds_.next()) == Status::Ok) {
    ++ref.matches;
    ref.autoInc = payerIds_.rec.AUTOINC;
    ref.income[0] = trimTrailingBlanks(payerIds_.rec.INCCODE01);
    ref.income[1] = trimTrailingBlanks(payerIds_.rec.INCCODE02);
  }
  if (read != Status::Ok && read != Status::NotFound) failed_ = true;
  return ref;
}

const PayerRef& Importer::payerOf(const QString& userId) {
  auto it = payerRefs_.find(userId);
  if (it != payerRefs_.end()) return *it;
  return *payerRefs_.insert(userId, findPayer(userId));
}

bool Importer::importRecipient(Source& s) {
  bool ok = true;
  const int payerCell = given(s, "PAYER");
  const QString payerId =
      payerCell < 0 ? QString() : trimTrailingBlanks(s.record.cells.at(payerCell));
  const PayerRef* payer = nullptr;
  if (payerId.isEmpty()) {
    ok = problem(s, s.record.line, QStringLiteral("PAYER"),
                 say("is blank: every recipient names the USER_ID of its payer",
                     "est en blanc : chaque bénéficiaire nomme le USER_ID de son payeur"));
  } else if (!refusedPayers_.contains(payerId)) { // else the payer's own problems are listed
    payer = &payerOf(payerId);
    if (payer->matches != 1) {
      ok = cellProblem(s, static_cast<size_t>(payerCell),
                       payer->matches == 0 ? say("is \"%1\": no payer has this USER_ID",
                                                 "est « %1 » : aucun payeur n'a ce USER_ID")
                                                 .arg(payerId)
                                           : say("is \"%1\": more than one payer has this USER_ID",
                                                 "est « %1 » : plus d'un payeur a ce USER_ID")
                                                 .arg(payerId));
      payer = nullptr;
    }
  }
  recipients_.prime();
  Recipient& r = recipients_.rec;
  newRecipientDefaults(r, payer ? payer->autoInc : 0);
  ok = applyCells(s, recipients_, &r) && ok;
  ok = provinceCountryRule(s, "PROV", "COUNTRY_CODE", r.PROV, &r.COUNTRY_CODE, r.PDL_COUNTRY) && ok;

  // The name lines of individuals and joint accounts are built from the persons; the persons
  // a type does not have stay blank. A file that says otherwise is told, not overruled.
  const RecipientTypeLayout layout = ApplyRecipientType(r);
  const auto refuse = [&](const char* column, const QString& reason) {
    ok = problem(s, s.record.line, s.reader.header().at(given(s, column)), reason);
  };
  if (layout.namesBuilt) {
    for (const auto& [column, built] : {std::pair{"NAME_01", &r.NAME_01}, {"NAME_02", &r.NAME_02}})
      if (given(s, column) >= 0 && trimTrailingBlanks(cellText(s, column)) != *built)
        refuse(column, say("is built from the persons' names for recipient types 1 and 2 "
                           "(here \"%1\"): leave it blank",
                           "se construit à partir des noms des personnes pour les bénéficiaires "
                           "de types 1 et 2 (ici « %1 ») : laissez-le en blanc")
                           .arg(*built));
  }
  for (const char* column :
       {"SURNAME_1", "GIVEN_1", "INITIAL_1", "SURNAME_2", "GIVEN_2", "INITIAL_2"}) {
    const bool second = column[qstrlen(column) - 1] == '2';
    if (given(s, column) >= 0 && (second ? !layout.secondPerson : !layout.firstPerson))
      refuse(column, say("is for a person, which a recipient of type %1 does not have",
                         "est pour une personne, qu'un bénéficiaire de type %1 n'a pas")
                         .arg(trimTrailingBlanks(r.RCPTTYPE)));
  }
  for (const char* column : {"BOX18_EXEMPTCODE", "BOX28_EXEMPTCODE"})
    if (given(s, column) >= 0 &&
        exemptionDescription(cellText(s, column)) == QLatin1String(kExemptionError))
      refuse(column, say("is \"%1\", which is not an exemption code (G, H, I, J, M to U)",
                         "est « %1 », qui n'est pas un code d'exemption (G, H, I, J, M à U)")
                         .arg(cellText(s, column)));
  // A line whose payer income code is "00" carries nothing: the form locks it.
  if (payer) {
    const Money zero = Money::money(0);
    const std::pair<const char*, bool> lines[2][3] = {
        {{"BOX16_GROSS", r.BOX16_GROSS != zero},
         {"BOX17_WITHHELD", r.BOX17_WITHHELD != zero},
         {"BOX18_EXEMPTCODE", !r.BOX18_EXEMPTCODE.isEmpty()}},
        {{"BOX26_GROSS", r.BOX26_GROSS != zero},
         {"BOX27_WITHHELD", r.BOX27_WITHHELD != zero},
         {"BOX28_EXEMPTCODE", !r.BOX28_EXEMPTCODE.isEmpty()}}};
    for (int line = 0; line < 2; ++line) {
      if (payer->income[line] != QLatin1String(kNoIncome.code)) continue;
      for (const auto& [column, filled] : lines[line])
        if (filled && given(s, column) >= 0)
          refuse(column, say("holds \"%1\", but the payer's income code of line %2 is \"00\" "
                             "(no income on that line)",
                             "contient « %1 », mais le code de revenu du payeur pour la ligne %2 "
                             "est « 00 » (aucun revenu sur cette ligne)")
                             .arg(cellText(s, column))
                             .arg(line + 1));
    }
  }
  prepareRecipientForSave(loo_, r);
  ok = checkFields(s, recipients_) && ok;
  if (!ok || !payer) return false;
  if (recipients_.insert(true) != Status::Ok) { // checkFields checked every field
    failed_ = true;
    return false;
  }
  const CountChange change = countChange(RecipientEdit::Inserted, 0, r.PRINT_NR);
  CountChange& sum = counts_[payer->autoInc];
  sum.onFile += change.onFile;
  sum.slips += change.slips;
  return true;
}

bool Importer::storePayerCounts() {
  for (const auto& [payer, change] : counts_)
    if (changePayerCounts(ws_, payers_, payer, change) != Status::Ok) return false;
  return true;
}

bool Importer::importFile(Source& s) {
  qint64 rows = 0;
  while (!failed_ && s.reader.next(s.record)) {
    ++rows;
    if (!s.record.problem.isEmpty()) {
      const int c = s.record.problemColumn;
      problem(s, s.record.line,
              c > 0 && c <= s.reader.header().size() ? s.reader.header().at(c - 1) : QString(),
              s.record.problem);
    } else {
      switch (s.kind) {
      case ImportFile::Operators:
        importOperator(s);
        break;
      case ImportFile::Transmitter:
        importTransmitter(s);
        break;
      case ImportFile::Payers:
        importPayer(s);
        break;
      case ImportFile::Recipients:
        importRecipient(s);
        break;
      }
    }
    if (!tell(s)) return false;
  }
  switch (s.kind) {
  case ImportFile::Operators:
    result_.counts.operators = rows;
    break;
  case ImportFile::Transmitter:
    result_.counts.transmitters = rows;
    break;
  case ImportFile::Payers:
    result_.counts.payers = rows;
    break;
  case ImportFile::Recipients:
    result_.counts.recipients = rows;
    break;
  }
  if (s.kind == ImportFile::Transmitter && rows == 0)
    problem(s, 0, {},
            say("The transmitter file holds no row.",
                "Le fichier du transmetteur ne contient aucune ligne."));
  doneBytes_ += s.reader.size();
  return !failed_;
}

bool Importer::importAll() {
  for (const auto& s : sources_)
    if (s->readable && !importFile(*s)) return false;
  if (!result_.problems.empty() || droppedProblems_ > 0) return false;
  if (!storePayerCounts()) {
    failed_ = true;
    return false;
  }
  return !checkOnly_;
}

ImportResult Importer::run() {
  bool readable = false;
  for (const auto& s : sources_) {
    openSource(*s);
    readable = readable || s->readable;
  }
  if (!readable) {
    result_.outcome = ImportResult::Outcome::Refused;
    result_.problemCount = static_cast<qint64>(result_.problems.size());
    return std::move(result_);
  }
  if (!openTables()) {
    result_.outcome = ImportResult::Outcome::Failed;
    result_.message = say("The tables could not be opened; nothing was imported.",
                          "Les tables n'ont pu être ouvertes; rien n'a été importé.");
    return std::move(result_);
  }
  // One transaction on the connection of every written file: a refusal anywhere, or a
  // failure up to the commit's last step, leaves every table as it was.
  bool ran = false;
  TableBase& written = payers_.isOpen()        ? static_cast<TableBase&>(payers_)
                       : transmitter_.isOpen() ? static_cast<TableBase&>(transmitter_)
                                               : static_cast<TableBase&>(users_);
  // The lookup codes are read for every row.
  const bool stored = loo_.readingTogether([&] {
    return written.transaction([&] {
      ran = true;
      return importAll();
    });
  });

  result_.problemCount = static_cast<qint64>(result_.problems.size()) + droppedProblems_;
  if (droppedProblems_ > 0)
    result_.problems.push_back(
        {QString(), 0, QString(),
         say("… and %1 more problems.", "… et %1 autres problèmes.").arg(droppedProblems_)});
  result_.noticeCount = static_cast<qint64>(result_.notices.size()) + droppedNotices_;
  if (droppedNotices_ > 0)
    result_.notices.push_back(
        {QString(), 0, QString(),
         say("… and %1 more notices.", "… et %1 autres avis.").arg(droppedNotices_)});
  using O = ImportResult::Outcome;
  if (cancelled_) {
    result_.outcome = O::Cancelled;
  } else if (!result_.problems.empty()) {
    result_.outcome = O::Refused;
  } else if (failed_ || !ran || (!stored && !checkOnly_)) {
    result_.outcome = O::Failed;
    result_.message = say("The tables failed during the import; nothing was imported.",
                          "Les tables ont échoué pendant l'importation; rien n'a été importé.");
  } else {
    result_.outcome = checkOnly_ ? O::Checked : O::Imported;
  }
  return std::move(result_);
}
} // namespace

ImportResult importCsv(const Directories& dirs, const ImportSources& sources, bool checkOnly,
                       const Progress& progress) {
  return Importer(dirs, sources, checkOnly, progress).run();
}

} // namespace nr4
