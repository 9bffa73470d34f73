/*
 * Edits one payer in the buffer of the opener's table, on three tab pages. The page builders bind
 * entries to the record's fields and set up the lookups, showRecord() fills them all, and ok()
 * stores them, saves and steers the cursor to whatever was refused. While it is open the form also
 * makes its payer the program's current one, and it puts the former one back when a new payer is
 * abandoned. A snapshot of the shown values, taken at the end of construction, tells reject()
 * whether anything was changed.
 */
#include "ui/maintenance/UpdatePayer.h"

#include "core/base/CountTexts.h"
#include "core/base/ErrorManager.h"
#include "core/base/Globals.h"
#include "core/maintenance/PayerRules.h"
#include "ui/data/LookupField.h"
#include "ui/kit/Messages.h"
#include "ui/kit/Texts.h"
#include "ui/kit/Widgets.h"
#include "ui/maintenance/FormWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QValidator>

namespace nr4 {
namespace {
// The drop-list topics of this form; the remitter types are the form's own.
constexpr std::int32_t kLanguages = 7;
constexpr std::int32_t kSummaryTypes = 9;
constexpr std::int32_t kFilingMethods = 10;

constexpr UiText kTexts[] = {
    {"", "Update the Payer File", nullptr},
    {"TAB_NAME", "  &Name", "   &Nom"},
    {"TAB_SUMMARY", "  &Summary", "  &Sommaire"},
    {"TAB_GENERAL", "  &General", "  &Général"},
    {"GROUP_IDENTIFICATION", "&Identification", "&Feuillets"},
    {"PYR_USER_ID_PROMPT", "Internal identifier", "Interne"},
    {"PYR_SLIPNAME_01_PROMPT", "Payer", "Payeur"},
    {"PYR_SLIPADDR_01_PROMPT", "Address", "Adresse"},
    {"PYR_SLIPCITY_PROMPT", "City", "Ville"},
    {"L_SLIPPROV_PROMPT", "Prov/State", "Prov/État"},
    {"PYR_SLIPPCODE_PROMPT", "Postal Code", "Code postal"},
    {"L_SLIPCOUNTRY_PROMPT", "Country", "Pays"},
    {"GROUP_INCOME1", "Income line 1", nullptr},
    {"L_INCCODE01_PROMPT", "Code", nullptr},
    {"L_INCDESC01_PROMPT", "Description", nullptr},
    {"L_CURRENCY01_PROMPT", "Currency", "Devise étrangere"},
    {"GROUP_INCOME2", "Income line 2", nullptr},
    {"L_INCCODE02_PROMPT", "Code", nullptr},
    {"L_INCDESC02_PROMPT", "Description", nullptr},
    {"L_CURRENCY02_PROMPT", "Currency", nullptr},
    {"GROUP_GENERAL", "&General", nullptr},
    {"PYR_ISESTATEORTRUST", "Is this an estate or trust?", nullptr},
    {"PYR_PERIODENDDATE_PROMPT", "Period ending  (yyyymmdd)", nullptr},
    {"PYR_NR_ACCTNUMBER_PROMPT", "NR account number", "Numéro de compte NR"},
    {"L_LANGUAGE_PROMPT", "Language", "Langue"},
    {"L_REMITTERTYPE_PROMPT", "Remitter type", nullptr},
    {"L_FILINGMETHOD_PROMPT", "Filing method", "Type de remise"},
    {"L_SUMTYPE_PROMPT", "Summary type", "Type de sommaire"},
    {"GROUP_FINANCIAL", "&Financial boxes", nullptr},
    {"PYR_TAXREMITTANCES_PROMPT", "82 - Tax remittances for year", nullptr},
    {"PYR_GROSSNR601_602_PROMPT", "26 - Gross - NR601 && NR602", nullptr},
    {"PYR_TAXNR601_602_PROMPT", "28 - Tax - NR601 &&602", nullptr},
    {"PYR_MEMO_PROMPT", "Memo", "Notes"},
    {"PYR_NUMBERSLIPSNR_PROMPT", "Number of NR4 slips", "Nombre des feuillets"},
    {"PYR_NUMBERONFILE_PROMPT", "Recipients on file", "Bénéficiaires totaux"},
    {"PYR_FILERNAME_03_PROMPT", "T619 tech contact", "T619 personne technique"},
    {"GROUP_CONTACT", "Contact", "Personne-ressource"},
    {"PYR_CONTACTDEFAULT", "Use default name?", "Utilisez le nom implicite?"},
    {"PYR_CONTACTNAME_PROMPT", "Name", "Nom"},
    {"PYR_CONTACTPHONE_PROMPT", "Telephone", "Téléphone"},
    {"GROUP_CERTIFICATION", "Certification", "Attestation"},
    {"PYR_CERTIFYDATE", "Print date?", "Imprime la date?"},
    {"PYR_CERTIFYDEFAULT", "Use default title?", "Utiilisez le titre implicite?"},
    {"PYR_CERTIFYTITLE_PROMPT", "Title", "Titre"},
    {"OK", "OK", nullptr},
    {"CANCEL", "Cancel", "Annuler"},
};

// Controls that only show something, such as the income descriptions, the summary type and the two
// counts, are left out. The names must match the object names given by the page builders, and the
// order follows the pages: a new entry needs its place here as well as in its grid.
constexpr const char* kTabOrder[] = {
    "PYR_USER_ID",
    "PYR_SLIPNAME_01",
    "PYR_SLIPNAME_02",
    "PYR_SLIPADDR_01",
    "PYR_SLIPADDR_02",
    "PYR_SLIPCITY",
    "L_SLIPPROV",
    "PYR_SLIPPCODE",
    "L_SLIPCOUNTRY",
    "L_INCCODE01",
    "L_CURRENCY01",
    "L_INCCODE02",
    "L_CURRENCY02",
    "PYR_ISESTATEORTRUST",
    "PYR_PERIODENDDATE",
    "PYR_NR_ACCTNUMBER",
    "L_LANGUAGE",
    "L_REMITTERTYPE",
    "L_FILINGMETHOD",
    "PYR_TAXREMITTANCES",
    "PYR_GROSSNR601_602",
    "PYR_TAXNR601_602",
    "PYR_MEMO",
    "PYR_FILERNAME_03",
    "PYR_CONTACTDEFAULT",
    "PYR_CONTACTNAME",
    "PYR_CONTACTPHONE",
    "PYR_CERTIFYDATE",
    "PYR_CERTIFYDEFAULT",
    "PYR_CERTIFYTITLE",
    "OK",
    "CANCEL",
};

// A row of a grid: the prompt (named after its field) and the control it leads to.
void addRow(QGridLayout* grid, const QString& fieldName, QWidget* control, int columnSpan = 1) {
  // Qt reports one row even for an empty grid, so the first addRow() lands in row 1. That leaves
  // row 0 to the check boxes that some groups place by hand; after check boxes in rows 0 and 1,
  // the next row is 2.
  const int row = grid->rowCount();
  grid->addWidget(prompt(fieldName, control), row, 0);
  grid->addWidget(control, row, 1, 1, columnSpan);
}

// Prompts stand in column 0 and controls in columns 1 and 2. The empty column 3 takes the spare
// width, which keeps the entries at the left when the window grows.
QGridLayout* grid() {
  auto* g = new QGridLayout;
  g->setColumnStretch(3, 1);
  return g;
}

// The NR account number as it is typed: up to three letters, made capitals, then up to six
// digits once the three letters are there.
class NrAccountValidator : public QValidator {
public:
  using QValidator::QValidator;
  // Every permitted beginning counts as Acceptable, so the entry may be left empty or half typed
  // as far as this check goes. Typing "ab" becomes "AB" and is taken; "ab1" is refused because a
  // digit needs three letters before it; "abc123" becomes "ABC123"; a seventh digit is refused.
  // The capitals are written back into `input` before the match, since the pattern knows no small
  // letters.
  State validate(QString& input, int&) const override {
    static const QRegularExpression format(QStringLiteral("^([A-Z]{0,3}|[A-Z]{3}[0-9]{0,6})$"));
    input = input.toUpper();
    return format.match(input).hasMatch() ? Acceptable : Invalid;
  }
};
} // namespace

// The number and the name are set together here, so that the one never belongs to a different
// payer than the other.
void SetCurrentPayer(std::int32_t autoInc, const QString& name) {
  G.CurrentPayer = autoInc;
  G.CurrentPayerName = name;
}

void SetCurrentPayer(const Payer& payer) {
  SetCurrentPayer(payer.AUTOINC, payer.SLIPNAME_01);
}

// Number 0 with no name is how the absence of a current payer is expressed.
void ClearCurrentPayer() {
  SetCurrentPayer(0, QString());
}

// The current payer is noted in the initializer list, before the body replaces it, because
// reject() needs the former one. The table and its record belong to the opener and must stay in
// place while the form is open: the entries are bound to that record's fields.
UpdatePayer::UpdatePayer(Request request, Table<Payer>& payers, Table<Lookup>& loo, QWidget* parent)
    : QDialog(parent), request_(request), payers_(payers), loo_(loo), rec_(payers.rec),
      fields_(QStringLiteral("UpdatePayer")), previousPayer_(G.CurrentPayer),
      previousPayerName_(G.CurrentPayerName) {
  setObjectName(QStringLiteral("UpdatePayer"));
  setProperty("helpTopic", QStringLiteral("UpdatePayer.htm"));
  // The defaults are laid over a primed buffer, and both steps come before showRecord(), so that a
  // new payer's entries open with the defaults already in them.
  if (request_ == Request::Insert) {
    payers_.prime();
    applyNewPayerDefaults(rec_, loo_);
  }

  tabs_ = new QTabWidget;
  // The tab captions stay empty until the texts are applied; the text table has a row for each
  // page's name.
  tabs_->addTab(buildNameTab(), QString());
  tabs_->addTab(buildSummaryTab(), QString());
  tabs_->addTab(buildGeneralTab(), QString());
  const OkCancel buttons = okCancelButtons();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs_);
  layout->addLayout(buttons.row);
  connect(buttons.ok, &QPushButton::clicked, this, &UpdatePayer::ok);
  connect(buttons.cancel, &QPushButton::clicked, this, &UpdatePayer::reject);

  applyTexts(this, kTexts, G.Language);
  setFormTitle(this, request_, say("Adding a Payer", "Ajouter un payeur"),
               say("Changing a Payer", "Modification des données de payeur"));
  // Tab goes through the entries in reading order, tab page after tab page.
  chainTabOrder(this, kTabOrder);

  showRecord();
  // The lookups are locked separately because they are kept in their own list and not in
  // `fields_`. Locking follows showRecord(), which must still be able to fill them.
  if (request_ == Request::View) {
    fields_.setReadOnly(true);
    for (LookupField* f : lookups_)
      f->setViewOnly(true);
  }
  // Done for a new payer too, although it has not been stored yet; that is why a cancelled Insert
  // has to undo it.
  SetCurrentPayer(rec_);
  // The opener hears of it once it has connected to the form built here.
  QMetaObject::invokeMethod(this, &UpdatePayer::currentPayerChanged, Qt::QueuedConnection);
  // Taken last, when defaults, loaded fields and lookups have all reached the screen. Taken
  // earlier, it would differ from an untouched form, and Cancel would see changes nobody made.
  opened_ = shownValues();
}

UpdatePayer::~UpdatePayer() = default;

// Each lookup of the form is made through here, because the list it joins is what showRecord()
// resets and what View locks; one created directly would miss both.
LookupField* UpdatePayer::lookup(const QString& name, std::int32_t topic, bool byCode, int width,
                                 std::int32_t* recordNumber, QString* code) {
  lookups_.push_back(formLookup(loo_, name, topic, byCode, width, recordNumber, code));
  return lookups_.back();
}

// Builds the identification group and, below it, the two income groups, and fills in `province_`,
// `country_` and `incDesc_`, which showRecord() and ok() rely on later.
QWidget* UpdatePayer::buildNameTab() {
  auto* ident = grid();
  // One width serves both the binding and the drawn size of the entry, so the two cannot drift
  // apart.
  const auto text = [&](const char* name, QString* field, int width) {
    QLineEdit* e = entry(name);
    fields_.text(e, field, width);
    fit(e, width);
    return e;
  };
  QLineEdit* userId = text("PYR_USER_ID", &rec_.USER_ID, 8);
  userId->setToolTip(say("Your internal identifier", "Votre code interne"));
  addRow(ident, QStringLiteral("PYR_USER_ID"), userId);
  QLineEdit* name1 = text("PYR_SLIPNAME_01", &rec_.SLIPNAME_01, 30);
  QLineEdit* name2 = text("PYR_SLIPNAME_02", &rec_.SLIPNAME_02, 30);
  addRow(ident, QStringLiteral("PYR_SLIPNAME_01"), name1, 2);
  ident->addWidget(name2, ident->rowCount(), 1, 1, 2);
  QLineEdit* addr1 = text("PYR_SLIPADDR_01", &rec_.SLIPADDR_01, 30);
  QLineEdit* addr2 = text("PYR_SLIPADDR_02", &rec_.SLIPADDR_02, 30);
  addRow(ident, QStringLiteral("PYR_SLIPADDR_01"), addr1, 2);
  ident->addWidget(addr2, ident->rowCount(), 1, 1, 2);
  QLineEdit* city = text("PYR_SLIPCITY", &rec_.SLIPCITY, 26);
  addRow(ident, QStringLiteral("PYR_SLIPCITY"), city, 2);
  // A lookup is given two fields of the record, the number of the chosen lookup record and its
  // code, so that a choice is kept in both forms. The province is looked up by its code, the
  // country by its description.
  province_ = lookup(QStringLiteral("L_SLIPPROV"), PDL_ProvState, true, 2, &rec_.PDL_SLIPPROV,
                     &rec_.SLIPPROV);
  addRow(ident, QStringLiteral("L_SLIPPROV"), province_);
  QLineEdit* postal = text("PYR_SLIPPCODE", &rec_.SLIPPCODE, 10);
  addRow(ident, QStringLiteral("PYR_SLIPPCODE"), postal);
  country_ = lookup(QStringLiteral("L_SLIPCOUNTRY"), PDL_Country, false, 30, &rec_.PDL_SLIPCOUNTRY,
                    &rec_.SLIPCOUNTRY_CODE);
  addRow(ident, QStringLiteral("L_SLIPCOUNTRY"), country_, 2);
  // Set only now that both controls exist. Taking a province runs the rule that adjusts the
  // country; showRecord() asks for the same rule when it resets the province.
  province_->setAfterTake([this](const Lookup&) { applyProvinceCountry(*province_, *country_); });

  auto* page = named(new QWidget, QStringLiteral("TAB_NAME"));
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(group("GROUP_IDENTIFICATION", ident));
  struct Line {
    std::int32_t* incomeNumber;
    QString* incomeCode;
    std::int32_t* currencyNumber;
    QString* currencyCode;
  };
  // Number and code fields of the two income lines, paired so that one loop can build both groups;
  // a swapped pointer here would put a choice into the other line.
  const Line lines[] = {
      {&rec_.PDL_INCCODE01, &rec_.INCCODE01, &rec_.PDL_CURRENCY01, &rec_.CURRENCYCODE01},
      {&rec_.PDL_INCCODE02, &rec_.INCCODE02, &rec_.PDL_CURRENCY02, &rec_.CURRENCYCODE02}};
  // Index 0 gives the suffix "01" and index 1 gives "02", which completes names such as
  // L_INCCODE01 that the text table and the tab order use.
  for (int i = 0; i < 2; ++i) {
    const QString n = QStringLiteral("0%1").arg(i + 1);
    LookupField* code = lookup(QStringLiteral("L_INCCODE") + n, PDL_IncomeNR4, true, 2,
                               lines[i].incomeNumber, lines[i].incomeCode);
    incDesc_[i] = displayOnly(QStringLiteral("L_INCDESC") + n, 35, Qt::ClickFocus);
    // The description follows the code: the lookup hands over the text and the display-only entry
    // shows it. The entry's pointer is captured by value because the callback is kept beyond this
    // turn of the loop, when `i` is gone.
    code->addCopy(LookupColumn::Description,
                  [desc = incDesc_[i]](const QString& d) { desc->setText(d); });
    LookupField* currency = lookup(QStringLiteral("L_CURRENCY") + n, PDL_Currency, false, 35,
                                   lines[i].currencyNumber, lines[i].currencyCode);
    auto* income = grid();
    addRow(income, QStringLiteral("L_INCCODE") + n, code);
    addRow(income, QStringLiteral("L_INCDESC") + n, incDesc_[i], 2);
    addRow(income, QStringLiteral("L_CURRENCY") + n, currency, 2);
    layout->addWidget(group(i == 0 ? "GROUP_INCOME1" : "GROUP_INCOME2", income));
  }
  layout->addStretch();
  return page;
}

// Builds the filing particulars, the three money boxes and the memo. The drop lists that take
// their items from the lookup table read them while the page is being built, so that table must be
// ready before the form is constructed.
QWidget* UpdatePayer::buildSummaryTab() {
  // A topic's descriptions replace the form's own English items when the file has them.
  const auto items = [this](std::int32_t topic, const char* builtIn) {
    const QString list = BuildTopicList(loo_, topic);
    return list.isEmpty() ? QString::fromLatin1(builtIn) : list;
  };
  auto* general = grid();
  QCheckBox* estate = checkBox("PYR_ISESTATEORTRUST");
  fields_.flag(estate, &rec_.ISESTATEORTRUST);
  // Put in row 0 by hand across all three columns, since a check box carries its own caption and
  // needs no prompt; the addRow() calls that follow start at row 1.
  general->addWidget(estate, 0, 0, 1, 3);
  QLineEdit* period = entry("PYR_PERIODENDDATE");
  fields_.date(period, &rec_.PERIODENDDATE);
  fit(period, 10);
  addRow(general, QStringLiteral("PYR_PERIODENDDATE"), period);
  QLineEdit* account = entry("PYR_NR_ACCTNUMBER");
  fields_.text(account, &rec_.NR_ACCTNUMBER, 15, true);
  // Three letters and six digits make nine characters, so the validator stops the typing well
  // before the binding's 15. The entry is the validator's parent and deletes it along with itself.
  account->setValidator(new NrAccountValidator(account));
  account->setToolTip(say("Format: 3 letters, 6 numbers", "Format : 3 lettres, 6 chiffres"));
  fit(account, 10);
  addRow(general, QStringLiteral("PYR_NR_ACCTNUMBER"), account);
  using Pick = FormFields::Pick;
  QComboBox* language = dropList("L_LANGUAGE", items(kLanguages, "English|French"));
  fields_.dropList(language, &rec_.LANGUAGEISFRENCH, true, Pick::StoresAtOnce);
  addRow(general, QStringLiteral("L_LANGUAGE"), language);
  remitterType_ = dropList("L_REMITTERTYPE", say("Payer|Disbursing agent", "Payeur|Agent payeur"));
  fields_.dropList(remitterType_, &rec_.REMITTERTYPE, false, Pick::StoresAtOnce);
  addRow(general, QStringLiteral("L_REMITTERTYPE"), remitterType_);
  QComboBox* filing = dropList("L_FILINGMETHOD", items(kFilingMethods, "Paper|Magnetic|Done"));
  fields_.dropList(filing, &rec_.FILINGMETHOD, false, Pick::StoresAtOnce);
  addRow(general, QStringLiteral("L_FILINGMETHOD"), filing);
  // Shown only: the summary type keeps its stored value.
  QComboBox* summary = dropList("L_SUMTYPE", items(kSummaryTypes, "Original|Additional|Amended"));
  fields_.dropList(summary, &rec_.SUMMARYTYPE, true, Pick::DisplayOnly);
  // The closed list is drawn in the button colour, which takes the pale cyan as well.
  QPalette cyan = summary->palette();
  cyan.setColor(QPalette::Button, kDisplayOnly);
  summary->setPalette(cyan);
  addRow(general, QStringLiteral("L_SUMTYPE"), summary);

  auto* financial = grid();
  // Binding, size and prompt are kept together for the three amounts, so another box needs one
  // more call here, a caption in the text table and a place in the tab order.
  const auto money = [&](const char* name, Decimal* field) {
    QLineEdit* e = entry(name);
    fields_.money(e, field);
    fit(e, 14);
    addRow(financial, QString::fromLatin1(name), e);
  };
  money("PYR_TAXREMITTANCES", &rec_.TAXREMITTANCES);
  money("PYR_GROSSNR601_602", &rec_.GROSSNR601_602);
  money("PYR_TAXNR601_602", &rec_.TAXNR601_602);

  auto* memo = named(new QPlainTextEdit, QStringLiteral("PYR_MEMO"));
  fields_.memo(memo, &rec_.MEMO, 255);
  // Without this, Tab would be typed into the memo as a character and the tab order would end
  // there.
  memo->setTabChangesFocus(true);
  memo->setToolTip(say("Notes to yourself", "Notes à vous-même"));
  // Four lines of the memo's own font plus 12 pixels: with a line spacing of 15 the box is 72
  // high, and a larger font makes it grow.
  memo->setFixedHeight(memo->fontMetrics().lineSpacing() * 4 + 12);
  auto* memoPrompt = named(new QLabel, QStringLiteral("PYR_MEMO_PROMPT"));
  memoPrompt->setBuddy(memo);

  auto* page = named(new QWidget, QStringLiteral("TAB_SUMMARY"));
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(group("GROUP_GENERAL", general));
  layout->addWidget(group("GROUP_FINANCIAL", financial));
  layout->addWidget(memoPrompt);
  layout->addWidget(memo);
  layout->addStretch();
  return page;
}

// Builds the counts, the contact and the certification groups. The two counts are plain displays
// outside `fields_`, so store() has no entry from which to write them back; showRecord() puts them
// on screen by hand.
QWidget* UpdatePayer::buildGeneralTab() {
  auto* counts = grid();
  slips_ = displayOnly(QStringLiteral("PYR_NUMBERSLIPSNR"), 6, Qt::ClickFocus);
  slips_->setToolTip(say("Number of slips to be printed", "Nombre de feuillets à imprimer"));
  addRow(counts, QStringLiteral("PYR_NUMBERSLIPSNR"), slips_);
  onFile_ = displayOnly(QStringLiteral("PYR_NUMBERONFILE"), 6, Qt::ClickFocus);
  onFile_->setToolTip(say("Number of recipients on file", "Nombre de bénéficiaires au dossier"));
  addRow(counts, QStringLiteral("PYR_NUMBERONFILE"), onFile_);
  QLineEdit* tech = entry("PYR_FILERNAME_03");
  fields_.text(tech, &rec_.FILERNAME_03, 30);
  fit(tech, 30);
  addRow(counts, QStringLiteral("PYR_FILERNAME_03"), tech, 2);

  auto* contact = grid();
  QCheckBox* contactDefault = checkBox("PYR_CONTACTDEFAULT");
  fields_.flag(contactDefault, &rec_.CONTACTDEFAULT);
  contact->addWidget(contactDefault, 0, 0, 1, 3);
  QLineEdit* contactName = entry("PYR_CONTACTNAME");
  fields_.text(contactName, &rec_.CONTACTNAME, 22);
  fit(contactName, 22);
  addRow(contact, QStringLiteral("PYR_CONTACTNAME"), contactName, 2);
  QLineEdit* phone = entry("PYR_CONTACTPHONE");
  fields_.phone(phone, &rec_.CONTACTPHONE);
  fit(phone, 14);
  addRow(contact, QStringLiteral("PYR_CONTACTPHONE"), phone);

  auto* certification = grid();
  QCheckBox* certifyDate = checkBox("PYR_CERTIFYDATE");
  // Two check boxes occupy rows 0 and 1 of this group, so the title's row becomes row 2 by the
  // grid's own count.
  fields_.flag(certifyDate, &rec_.CERTIFYDATE);
  certification->addWidget(certifyDate, 0, 0, 1, 3);
  QCheckBox* certifyDefault = checkBox("PYR_CERTIFYDEFAULT");
  fields_.flag(certifyDefault, &rec_.CERTIFYDEFAULT);
  certification->addWidget(certifyDefault, 1, 0, 1, 3);
  QLineEdit* title = entry("PYR_CERTIFYTITLE");
  fields_.text(title, &rec_.CERTIFYTITLE, 22);
  fit(title, 22);
  addRow(certification, QStringLiteral("PYR_CERTIFYTITLE"), title, 2);

  auto* page = named(new QWidget, QStringLiteral("TAB_GENERAL"));
  auto* layout = new QVBoxLayout(page);
  layout->addLayout(counts);
  layout->addWidget(group("GROUP_CONTACT", contact));
  layout->addWidget(group("GROUP_CERTIFICATION", certification));
  layout->addStretch();
  return page;
}

// Brings the whole form into line with the buffer, at opening and again when a save finds the
// record changed by another station. Bound fields, lookups and the two counts are filled by
// separate means, so a control of a new kind must be added here.
void UpdatePayer::showRecord() {
  // Cleared before the lookups are reset, because those write the descriptions anew; an old text
  // could otherwise stay beside a code that brings none of its own.
  for (QLineEdit* desc : incDesc_)
    desc->clear();
  fields_.load();
  for (LookupField* f : lookups_)
    f->reset();
  // The province → country rule holds for a stored payer as it does for a new one.
  province_->reset(true);
  onFile_->setText(QString::number(rec_.NUMBERONFILE));
  slips_->setText(QString::number(rec_.NUMBERSLIPSNR));
}

// Flattens the form into a list of strings that can be compared with an earlier one. Bound
// controls come from `fields_`; the loops add the remaining ones, the text of lookups included
// where they are built from line edits, and the binds() test keeps a control from being listed
// twice. The comparison is by position, so it holds only while no control is added or removed
// between two calls. A ticked box counts as "1", an unticked one as "0", a drop list as the index
// of its item.
QStringList UpdatePayer::shownValues() const {
  QStringList values = fields_.values();
  for (const QLineEdit* e : findChildren<QLineEdit*>())
    if (!fields_.binds(e)) values << e->text();
  for (const QPlainTextEdit* m : findChildren<QPlainTextEdit*>())
    if (!fields_.binds(m)) values << m->toPlainText();
  for (const QCheckBox* c : findChildren<QCheckBox*>())
    if (!fields_.binds(c)) values << QString::number(c->isChecked());
  for (const QComboBox* b : findChildren<QComboBox*>())
    if (!fields_.binds(b)) values << QString::number(b->currentIndex());
  return values;
}

// Works through the refusals in order: an entry that cannot be stored, a province that does not go
// with the country, a field that fails the payer rules, then the table's own status. Each leaves
// the form open, and only a save that passes them all reaches the current payer and accept(). View
// skips the whole chain.
void UpdatePayer::ok() {
  if (request_ == Request::View) {
    accept();
    return;
  }
  if (!fields_.store()) {
    focusOn(focusWidget()); // the entry that could not be stored, on its tab
    return;
  }
  // The last argument tells whether the record is added or changed. The fields must already be in
  // the buffer, because the save is given the table and not the entries.
  const PayerSave saved = savePayer(payers_, loo_, request_ == Request::Insert);
  if (saved.mismatch) {
    refuseProvinceCountryMismatch(*province_, *country_);
    return;
  }
  // A negative number means that no field failed; otherwise it is an index into the record's
  // layout, from which the field's name is taken.
  if (saved.failedField >= 0) {
    const QString name =
        QString::fromLatin1(Payer::layout().fields[static_cast<size_t>(saved.failedField)].name);
    // Entries are named PYR_ plus the field name, lookups and drop lists L_ plus a name. A failure
    // in USER_ID finds PYR_USER_ID at once; for SLIPPROV there is no PYR_ control, so the second
    // search finds L_SLIPPROV.
    QWidget* control = findChild<QWidget*>(QStringLiteral("PYR_") + name);
    focusOn(control ? control : findChild<QWidget*>(QStringLiteral("L_") + name));
    return;
  }
  if (saved.status == Status::Changed) {
    // Another station's values are shown; what was typed here stays a Ctrl+' away.
    fields_.remember();
    showRecord();
    return;
  }
  if (saved.status != Status::Ok) return; // told by the table; the form stays open
  // By now the payer is saved, so this message only informs: it has a single OK button and its
  // answer changes nothing.
  if (const QString warning = periodEndWarning(rec_); !warning.isEmpty())
    showMessage(say("Period Ending", "Fin de période"), warning, MessageIcon::Exclamation, okOnly(),
                Beep::No);
  // Set again after the save, because the name may have been retyped since the constructor set it,
  // and announced so that the opener follows.
  SetCurrentPayer(rec_);
  emit currentPayerChanged();
  fields_.remember();
  accept();
}

// Cancel comes through here, and so does Esc, which QDialog passes to reject(). The values now
// shown are compared with the opening snapshot, and a refusal to discard them leaves the form as
// it is.
void UpdatePayer::reject() {
  if (!mayDiscardChanges(request_, shownValues(), opened_)) return;
  // A new payer that was never stored must not stay the current payer.
  if (request_ == Request::Insert) {
    // Number and name noted at opening are put back together, then announced, as the opener was
    // told of the new payer when the form opened. After a cancelled Change or View the payer stays
    // current, since it does exist on file.
    SetCurrentPayer(previousPayer_, previousPayerName_);
    emit currentPayerChanged();
  }
  QDialog::reject();
}

Response UpdatePayer::deletePayer(Table<Payer>& payers) {
  // The question says what goes with the payer, and a slip of the hand keeps them all.
  MessageRequest question = ErrorManager::instance().request(Msg::ConfirmDelete);
  // The stored counts are added on a new line below the standard question, so the payer to be
  // deleted must be the one in the buffer. %1 becomes the recipients' text and %2 the slips' text,
  // in the same order in both languages.
  question.text +=
      u'\n' +
      say("%1 and %2 are deleted with it.", "%1 et %2 sont supprimés avec lui.")
          .arg(recipientsText(payers.rec.NUMBERONFILE), slipsText(payers.rec.NUMBERSLIPSNR));
  question.defaultButton = MessageButton::No;
  // Any answer but Yes, closing the message included if it yields another button, leaves the file
  // untouched.
  if (messageService().show(question) != MessageButton::Yes) return Response::Cancelled;
  // A removal that the table refuses is reported as Cancelled, so a caller can take Completed to
  // mean that the payer has been removed.
  return payers.remove() == Status::Ok ? Response::Completed : Response::Cancelled;
}

} // namespace nr4
