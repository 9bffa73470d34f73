/*
 * Edits one recipient directly in the table buffer: the controls are bound to fields of rec_,
 * which is a reference to the opener's recipients.rec. The constructor builds the controls,
 * applies the texts, fills the form through showRecord and then takes a snapshot that reject
 * compares with what is shown later. Between the two, a change of type or of a person's name runs
 * through applyType and personsTyped, which copy the entries into the record, rebuild the name
 * lines and show them again. ok stores the entries, checks province against country and hands
 * recipient and payer to storeRecipient; its status decides whether the form closes, reloads or
 * stays open.
 */
#include "ui/maintenance/UpdateRecipient.h"

#include "core/base/Globals.h"
#include "core/maintenance/RecipientRules.h"
#include "ui/data/LookupField.h"
#include "ui/kit/Messages.h"
#include "ui/kit/Texts.h"
#include "ui/kit/Widgets.h"
#include "ui/maintenance/FormWindow.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace nr4 {
namespace {
constexpr std::int32_t kReportCodes = 8; // topic of the report-code drop list

// Keyed by object name, so a key has to match the name a builder gives its control. Where & marks
// a shortcut letter, a literal ampersand is written &&: "Given name && initial" shows one.
constexpr UiText kTexts[] = {
    {"", "Update the Recipient File", nullptr},
    {"GROUP_RECIPIENT", "&Recipient", nullptr},
    {"EMP_LANGUAGEISFRENCH", "Correspondence in French?", "Correspondence en français?"},
    {"EMP_RCPTTYPE", "Type", "Bénéficiaire"},
    {"EMP_RCPTTYPE_RADIO1", "Individual", "Particulier"},
    {"EMP_RCPTTYPE_RADIO2", "Joint account", "Compte en commun"},
    {"EMP_RCPTTYPE_RADIO3", "Corporation", "Société"},
    {"EMP_RCPTTYPE_RADIO4", "Trust / other", "Fiducie/autre"},
    {"EMP_RCPTTYPE_RADIO5", "Government", "Gouvernement"},
    {"EMP_USER_ID_PROMPT", "Identifier", "Code de tri"},
    {"EMP_FOREIGNSIN_PROMPT", "Tax Identification", "NAS"},
    {"EMP_GIVEN_1_PROMPT", "Given name && initial", "Prénom && initiale"},
    {"EMP_SURNAME_1_PROMPT", "Surname", "Nom de famille"},
    {"EMP_GIVEN_2_PROMPT", "Given name && initial", "Prénom && initiale"},
    {"EMP_SURNAME_2_PROMPT", "Surname", "Nom de famille"},
    {"GROUP_NAMEADDRESS", "&Name && address", "Nom et adresse"},
    {"EMP_NAME_01_PROMPT", "Name", "Nom"},
    {"EMP_ADDR_01_PROMPT", "Address", "Adresse"},
    {"EMP_CITY_PROMPT", "City", "Ville"},
    {"L_PROV_PROMPT", "Province", nullptr},
    {"EMP_PCODE_PROMPT", "Postal code", "Code postal"},
    {"L_COUNTRY_PROMPT", "Country", "Pays"},
    {"GROUP_TAXCOUNTRY", "Tax country", nullptr},
    {"GROUP_LINE1", "Line 1", nullptr},
    {"CURRENCY1", "CAD", nullptr},
    {"EMP_BOX16_GROSS_PROMPT", "16 Gross income", nullptr},
    {"EMP_BOX17_WITHHELD_PROMPT", "17 Tax withheld", nullptr},
    {"EMP_BOX18_EXEMPTCODE_PROMPT", "18 Exemption code", nullptr},
    {"GROUP_LINE2", "Line 2", nullptr},
    {"CURRENCY2", "CAD", nullptr},
    {"EMP_BOX26_GROSS_PROMPT", "26 Gross income", nullptr},
    {"EMP_BOX27_WITHHELD_PROMPT", "27 Tax withheld", nullptr},
    {"EMP_BOX28_EXEMPTCODE_PROMPT", "28 Exemption code", nullptr},
    {"OK", "OK", nullptr},
    {"CANCEL", "Cancel", "&Annuler"},
};

// These are the object names set in the builders, in the order the focus is to move. A control
// that is renamed, added or moved on the form needs its line here changed too.
constexpr const char* kTabOrder[] = {
    "EMP_LANGUAGEISFRENCH",
    "EMP_RCPTTYPE_RADIO1",
    "EMP_RCPTTYPE_RADIO2",
    "EMP_RCPTTYPE_RADIO3",
    "EMP_RCPTTYPE_RADIO4",
    "EMP_RCPTTYPE_RADIO5",
    "L_REPORTCODE",
    "EMP_USER_ID",
    "EMP_FOREIGNSIN",
    "EMP_GIVEN_1",
    "EMP_INITIAL_1",
    "EMP_SURNAME_1",
    "EMP_GIVEN_2",
    "EMP_INITIAL_2",
    "EMP_SURNAME_2",
    "EMP_NAME_01",
    "EMP_NAME_02",
    "EMP_ADDR_01",
    "EMP_ADDR_02",
    "EMP_CITY",
    "L_PROV",
    "EMP_PCODE",
    "L_COUNTRY",
    "L_TAXCOUNTRY",
    "EMP_BOX16_GROSS",
    "EMP_BOX17_WITHHELD",
    "EMP_BOX18_EXEMPTCODE",
    "EMP_BOX26_GROSS",
    "EMP_BOX27_WITHHELD",
    "EMP_BOX28_EXEMPTCODE",
    "OK",
    "CANCEL",
};

// Locked (display only, pale cyan) or open for typing with the default background.
void lock(QWidget* w, bool locked) {
  // The enabled state is more than looks: showExemption reads it back to choose the background of
  // the exemption entry.
  w->setEnabled(!locked);
  setBackground(w, locked ? kDisplayOnly : QColor());
}
} // namespace

// For Change and View the buffer must already hold the recipient, since nothing here fetches it.
// rec_ refers into `recipients`, and the controls keep pointers to its fields, so the table has to
// outlive the form.
UpdateRecipient::UpdateRecipient(Request request, Workspace& ws, Table<Recipient>& recipients,
                                 Table<Payer>& payers, Table<Lookup>& loo, std::int32_t payer,
                                 QWidget* parent)
    : QDialog(parent), request_(request), ws_(ws), recipients_(recipients), payers_(payers),
      loo_(loo), rec_(recipients.rec), fields_(QStringLiteral("UpdateRecipient")) {
  setObjectName(QStringLiteral("UpdateRecipient"));
  setProperty("helpTopic", QStringLiteral("UpdateRecipient.htm"));
  if (request_ == Request::Insert) {
    // Done before any control is filled, because showRecord takes type, report code and payer
    // number from this buffer.
    recipients_.prime();
    newRecipientDefaults(rec_, payer);
  }

  auto* right = new QVBoxLayout;
  right->addWidget(buildAddressGroup());
  auto* tax = new QVBoxLayout;
  auto* taxCountry = lookup(QStringLiteral("L_TAXCOUNTRY"), PDL_Country, false, 35,
                            &rec_.PDL_TAXCOUNTRY, &rec_.TAXCOUNTRYCODE);
  tax->addWidget(taxCountry);
  right->addWidget(group("GROUP_TAXCOUNTRY", tax));
  right->addStretch();
  auto* top = new QHBoxLayout;
  top->addWidget(buildRecipientGroup());
  top->addLayout(right);
  auto* incomeLines = new QHBoxLayout;
  incomeLines->addWidget(buildIncomeLine(1));
  incomeLines->addWidget(buildIncomeLine(2));

  const OkCancel buttons = okCancelButtons();
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(incomeLines);
  layout->addLayout(buttons.row);
  connect(buttons.ok, &QPushButton::clicked, this, &UpdateRecipient::ok);
  connect(buttons.cancel, &QPushButton::clicked, this, &UpdateRecipient::reject);

  // Needs the finished layout: the controls become children of the dialog, and can be found by
  // name, once their layouts are part of the dialog's own layout. It also comes before the prompts
  // are measured, as a label's size hint depends on its text.
  applyTexts(this, kTexts, G.Language);
  // The prompts' column keeps the width of the widest prompt, shown or not, so that the
  // entries do not move when the type shows or hides a person.
  auto* recipientGrid =
      static_cast<QGridLayout*>(findChild<QGroupBox*>(QStringLiteral("GROUP_RECIPIENT"))->layout());
  // The check box and the type box also start in column 0 but span several columns; the cast to
  // QLabel passes over them, so that they do not widen the prompts' column. The hint is asked of
  // the widget itself, which answers for a hidden label too.
  int prompts = 0;
  for (int r = 0; r < recipientGrid->rowCount(); ++r)
    if (QLayoutItem* item = recipientGrid->itemAtPosition(r, 0);
        item && item->widget() && qobject_cast<QLabel*>(item->widget()))
      prompts = std::max(prompts, item->widget()->sizeHint().width());
  recipientGrid->setColumnMinimumWidth(0, prompts);
  setFormTitle(this, request_, say("Adding a Recipient", "Ajouter un bénéficiaire"),
               say("Changing a Recipient", "Modification des données de bénéficiaire"));
  chainTabOrder(this, kTabOrder);

  showRecord();
  if (request_ == Request::View) {
    fields_.setReadOnly(true);
    for (LookupField* f : lookups_)
      f->setViewOnly(true);
    // The radio buttons and the report code are bound neither through fields_ nor through
    // lookups_, so the two calls above do not reach them and they are disabled one by one.
    for (QAbstractButton* b : types_->buttons())
      b->setEnabled(false);
    reportCode_->setEnabled(false);
  }
  // Taken last, so that the defaults of a new recipient, the built name lines and whatever else
  // showRecord sets do not count as changes made by the user.
  opened_ = shownValues();
}

UpdateRecipient::~UpdateRecipient() = default;

void UpdateRecipient::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A spontaneous show comes from the window system, for instance when a minimized window is
  // restored. The focus then stays where the user left it.
  if (!event->spontaneous())
    findChild<QWidget*>(QStringLiteral("EMP_LANGUAGEISFRENCH"))->setFocus();
}

// Creates an entry, binds it to a field of the record and sizes it to `width`. The name serves as
// key for the texts and the tab order. `field` must stay valid as long as the form, which holds
// for the fields of rec_.
QLineEdit* UpdateRecipient::text(const char* name, QString* field, int width, bool upper) {
  auto* e = named(new QLineEdit, QString::fromLatin1(name));
  fields_.text(e, field, width, upper);
  fit(e, width);
  return e;
}

// Lookup fields are to be made through here: the list it fills is what showRecord resets and what
// the constructor sets to view only. One made another way would keep its old content after a
// reload.
LookupField* UpdateRecipient::lookup(const QString& name, std::int32_t topic, bool byCode,
                                     int width, std::int32_t* recordNumber, QString* code) {
  lookups_.push_back(formLookup(loo_, name, topic, byCode, width, recordNumber, code));
  return lookups_.back();
}

// The grid has four columns: prompts in 0, entries from 1 on, the initial in 2 beside its given
// name, and 3 to take the spare width.
QWidget* UpdateRecipient::buildRecipientGroup() {
  auto* grid = new QGridLayout;
  auto* french = checkBox(QStringLiteral("EMP_LANGUAGEISFRENCH"));
  fields_.flag(french, &rec_.LANGUAGEISFRENCH);
  grid->addWidget(french, 0, 0, 1, 4);

  auto* typeLayout = new QVBoxLayout;
  types_ = new QButtonGroup(this);
  // The button id is also the stored value: button 3, Corporation, is written to RCPTTYPE as "3",
  // and showRecord compares the ids with the record the same way. Renumbering the buttons would
  // change the meaning of stored records.
  for (int id = 1; id <= 5; ++id) {
    auto* radio = named(new QRadioButton, QStringLiteral("EMP_RCPTTYPE_RADIO%1").arg(id));
    types_->addButton(radio, id);
    typeLayout->addWidget(radio);
  }
  QGroupBox* type = group("EMP_RCPTTYPE", typeLayout);
  type->setToolTip(QStringLiteral("Box 23"));
  // A switch of type signals twice, once for the button that goes off and once for the one that
  // goes on. From 1 to 3 the call for 1 is dropped and the call for 3 stores "3". The type must be
  // in the record before applyType, which takes it from there.
  connect(types_, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
    if (!checked) return;
    rec_.RCPTTYPE = QString::number(id);
    applyType();
  });
  grid->addWidget(type, 1, 0, 1, 2);

  reportCode_ = named(new QComboBox, QStringLiteral("L_REPORTCODE"));
  const QString items = BuildTopicList(loo_, kReportCodes);
  // The list comes as one text with its items parted by |. If the lookup table has none for this
  // topic, the two built-in items keep the list usable.
  reportCode_->addItems((items.isEmpty() ? QStringLiteral("Original|Amended") : items).split(u'|'));
  // activated is sent for a choice by the user, not for setCurrentIndex. So showing a blank report
  // code as the first row does not write that row into the record.
  connect(reportCode_, &QComboBox::activated, this,
          [this](int row) { rec_.REPORTCODE = dropListDigit(row, true); });
  grid->addWidget(reportCode_, 1, 2, 1, 2, Qt::AlignTop);

  // Appends below what is there: rows 0 and 1 are taken, so the first call fills row 2. Without a
  // second control the entry spans columns 1 to 3; with one it keeps to column 1 and leaves column
  // 2 free for the other.
  const auto row = [grid](QLabel* label, QWidget* control, QWidget* second = nullptr) {
    const int r = grid->rowCount();
    grid->addWidget(label, r, 0);
    grid->addWidget(control, r, 1, 1, second ? 1 : 3);
    if (second) grid->addWidget(second, r, 2);
  };
  QLineEdit* userId = text("EMP_USER_ID", &rec_.USER_ID, 6);
  row(prompt(QStringLiteral("EMP_USER_ID"), userId), userId);
  QLineEdit* sin = text("EMP_FOREIGNSIN", &rec_.FOREIGNSIN, 20);
  sin->setToolTip(QStringLiteral("Box 22 - SIN for individuals, business number for others"));
  identificationPrompt_ = prompt(QStringLiteral("EMP_FOREIGNSIN"), sin);
  // Wide enough for the prompt of every type, so that the column does not move with the type.
  for (const char* typeCode : {"1", "3"}) {
    // The layout is asked of a scratch recipient, so that measuring the prompts leaves the type
    // and names in rec_ alone.
    Recipient probe;
    probe.RCPTTYPE = QString::fromLatin1(typeCode);
    const RecipientTypeLayout l = ApplyRecipientType(probe);
    QLabel sample(
        QString::fromUtf8(G.Language == 1 ? l.identificationFrench : l.identificationEnglish));
    identificationPrompt_->setMinimumWidth(
        std::max(identificationPrompt_->minimumWidth(), sample.sizeHint().width()));
  }
  row(identificationPrompt_, sin);

  // Ties the three entries of a person to their fields and to the list that applyType shows or
  // hides, so that both persons are built by the same loop.
  struct Person {
    const char* given;
    const char* initial;
    const char* surname;
    QString* givenField;
    QString* initialField;
    QString* surnameField;
    std::vector<QWidget*>* shown;
  };
  const Person persons[] = {
      {"EMP_GIVEN_1", "EMP_INITIAL_1", "EMP_SURNAME_1", &rec_.GIVEN_1, &rec_.INITIAL_1,
       &rec_.SURNAME_1, &firstPerson_},
      {"EMP_GIVEN_2", "EMP_INITIAL_2", "EMP_SURNAME_2", &rec_.GIVEN_2, &rec_.INITIAL_2,
       &rec_.SURNAME_2, &secondPerson_},
  };
  for (const Person& p : persons) {
    QLineEdit* given = text(p.given, p.givenField, 12);
    QLineEdit* initial = text(p.initial, p.initialField, 1);
    QLineEdit* surname = text(p.surname, p.surnameField, 20);
    QLabel* givenPrompt = prompt(QString::fromLatin1(p.given), given);
    QLabel* surnamePrompt = prompt(QString::fromLatin1(p.surname), surname);
    row(givenPrompt, given, initial);
    row(surnamePrompt, surname);
    *p.shown = {givenPrompt, given, initial, surnamePrompt, surname};
    // The form keeps its layout whatever the type: a person not asked for leaves its room.
    for (QWidget* w : *p.shown) {
      QSizePolicy policy = w->sizePolicy();
      policy.setRetainSizeWhenHidden(true);
      w->setSizePolicy(policy);
    }
    for (auto [entry, field] : {std::pair{given, p.givenField}, std::pair{initial, p.initialField},
                                std::pair{surname, p.surnameField}}) {
      // The pair lets personsTyped copy the six person entries together, whichever of them was
      // left. An entry missing from this list would not reach the name lines until ok stores the
      // form.
      persons_.emplace_back(entry, field);
      connect(entry, &QLineEdit::editingFinished, this, &UpdateRecipient::personsTyped);
    }
  }
  // The row after the last one takes the spare height and keeps the entries together at the top.
  // With two rows for the type part, two for the identifiers and four for the persons, that is row
  // 8.
  grid->setRowStretch(grid->rowCount(), 1);
  grid->setColumnStretch(3, 1);
  return group("GROUP_RECIPIENT", grid);
}

QWidget* UpdateRecipient::buildAddressGroup() {
  auto* grid = new QGridLayout;
  const auto row = [grid](QLabel* label, QWidget* control) {
    const int r = grid->rowCount();
    if (label) grid->addWidget(label, r, 0);
    grid->addWidget(control, r, 1);
  };
  // These two entries are bound like the others but also kept in names_, because applyType locks
  // them, personsTyped reads them and showNames writes them.
  names_[0] = text("EMP_NAME_01", &rec_.NAME_01, 30);
  names_[1] = text("EMP_NAME_02", &rec_.NAME_02, 30);
  row(prompt(QStringLiteral("EMP_NAME_01"), names_[0]), names_[0]);
  row(nullptr, names_[1]);
  QLineEdit* addr1 = text("EMP_ADDR_01", &rec_.ADDR_01, 30);
  row(prompt(QStringLiteral("EMP_ADDR_01"), addr1), addr1);
  row(nullptr, text("EMP_ADDR_02", &rec_.ADDR_02, 30));
  QLineEdit* city = text("EMP_CITY", &rec_.CITY, 26);
  row(prompt(QStringLiteral("EMP_CITY"), city), city);
  province_ = lookup(QStringLiteral("L_PROV"), PDL_ProvState, true, 2, &rec_.PDL_PROV, &rec_.PROV);
  row(prompt(QStringLiteral("L_PROV"), province_->entry()), province_);
  QLineEdit* postal = text("EMP_PCODE", &rec_.PCODE, 10);
  row(prompt(QStringLiteral("EMP_PCODE"), postal), postal);
  country_ = lookup(QStringLiteral("L_COUNTRY"), PDL_Country, false, 30, &rec_.PDL_COUNTRY,
                    &rec_.COUNTRY_CODE);
  row(prompt(QStringLiteral("L_COUNTRY"), country_->entry()), country_);
  // Set once both lookup fields exist. The handler captures `this` and reads the two members when
  // a province is taken, not now.
  province_->setAfterTake([this](const Lookup&) { applyProvinceCountry(*province_, *country_); });
  return group("GROUP_NAMEADDRESS", grid);
}

// `line` must be 1 or 2: it picks the slot line - 1 of lines_, and 1 selects boxes 16 to 18 while
// 2 selects boxes 26 to 28. The controls kept in that slot are what showIncomeLines and
// showExemption work on.
QWidget* UpdateRecipient::buildIncomeLine(int line) {
  IncomeLineControls& c = lines_[static_cast<size_t>(line - 1)];
  const bool first = line == 1;
  Money* gross = first ? &rec_.BOX16_GROSS : &rec_.BOX26_GROSS;
  Money* withheld = first ? &rec_.BOX17_WITHHELD : &rec_.BOX27_WITHHELD;
  QString* exemption = first ? &rec_.BOX18_EXEMPTCODE : &rec_.BOX28_EXEMPTCODE;
  const QString grossName =
      first ? QStringLiteral("EMP_BOX16_GROSS") : QStringLiteral("EMP_BOX26_GROSS");
  const QString withheldName =
      first ? QStringLiteral("EMP_BOX17_WITHHELD") : QStringLiteral("EMP_BOX27_WITHHELD");
  const QString exemptionName =
      first ? QStringLiteral("EMP_BOX18_EXEMPTCODE") : QStringLiteral("EMP_BOX28_EXEMPTCODE");

  c.currency = named(new QLabel, QStringLiteral("CURRENCY%1").arg(line));
  c.gross = named(new QLineEdit, grossName);
  fields_.money(c.gross, gross);
  fit(c.gross, 14);
  c.withheld = named(new QLineEdit, withheldName);
  fields_.money(c.withheld, withheld);
  fit(c.withheld, 14);
  // Exemption codes are capitals; a code that is none is shown, marked, and may be saved.
  c.exemption = named(new QLineEdit, exemptionName);
  fields_.text(c.exemption, exemption, 1, true);
  fit(c.exemption, 1);
  c.description = named(new QLabel, QStringLiteral("BOX%1_DESC").arg(first ? 18 : 28));
  // By default a label guesses whether its text is rich text; plain text shows the description
  // character for character.
  c.description->setTextFormat(Qt::PlainText);
  // The only call that asks for the focus: the user has just left the entry and is taken back to a
  // code without a description. Filling the form passes false, so that opening it does not move
  // the focus.
  connect(c.exemption, &QLineEdit::editingFinished, this,
          [this, line] { showExemption(line, true); });

  auto* grid = new QGridLayout;
  grid->addWidget(c.currency, 0, 1);
  grid->addWidget(prompt(grossName, c.gross), 1, 0);
  grid->addWidget(c.gross, 1, 1);
  grid->addWidget(prompt(withheldName, c.withheld), 2, 0);
  grid->addWidget(c.withheld, 2, 1);
  grid->addWidget(prompt(exemptionName, c.exemption), 3, 0);
  auto* code = new QHBoxLayout;
  code->addWidget(c.exemption);
  code->addWidget(c.description, 1);
  grid->addLayout(code, 3, 1, 1, 2);
  grid->setColumnStretch(2, 1);
  c.group = group(first ? "GROUP_LINE1" : "GROUP_LINE2", grid);
  return c.group;
}

// Fills the form from the buffer, both on opening and after another station's change was met on
// saving. The order matters: entries before the type, and income lines before the exemption codes.
void UpdateRecipient::showRecord() {
  // Has to come first. applyType further down copies the person and name entries back into rec_,
  // so entries not yet loaded would overwrite the record with blank or outdated text.
  fields_.load();
  for (LookupField* f : lookups_)
    f->reset();
  // The province → country rule holds for a stored recipient as it does for a new one.
  province_->reset(true);
  {
    // Without this, checking a button would run the idToggled handler, which writes RCPTTYPE and
    // rebuilds the names halfway through the loading.
    const QSignalBlocker quiet(types_);
    // A stored type the option does not offer checks none of its buttons.
    types_->setExclusive(false);
    // An exclusive group does not let its checked button be switched off, so it is made
    // non-exclusive for the loop. A stored "3" leaves just the third button on; a stored "7"
    // leaves the five of them off.
    for (QAbstractButton* b : types_->buttons())
      b->setChecked(QString::number(types_->id(b)) == rec_.RCPTTYPE);
    types_->setExclusive(true);
  }
  // Called by hand, as the blocked group did not report the new type.
  applyType();
  const int row = dropListRow(rec_.REPORTCODE, true, reportCode_->count());
  // A blank report code shows as original.
  reportCode_->setCurrentIndex(rec_.REPORTCODE.trimmed().isEmpty() ? 0 : row);
  // Locks or opens the entries of both lines; showExemption then colours the exemption entry by
  // that state, so it must follow.
  showIncomeLines();
  showExemption(1, false);
  showExemption(2, false);
}

// Fetches the payer by the number in the recipient and takes captions, currencies and locks from
// its two income codes. This moves the buffer of payers_, so a caller cannot count on the payer it
// held before.
void UpdateRecipient::showIncomeLines() {
  payers_.clear();
  payers_.rec.AUTOINC = rec_.PAYERAUTOINC;
  const bool found = payers_.fetch(Payer::KeyAutoInc) == Status::Ok;
  // Copied out right after the fetch; they are used only if the payer was found.
  const QString codes[] = {payers_.rec.INCCODE01, payers_.rec.INCCODE02};
  const QString currencies[] = {payers_.rec.CURRENCYCODE01, payers_.rec.CURRENCYCODE02};
  for (int i = 0; i < 2; ++i) {
    IncomeLineControls& c = lines_[static_cast<size_t>(i)];
    // A payer that is gone leaves the lines as the form draws them.
    const IncomeLine line = found ? incomeLine(loo_, codes[i], i + 1)
                                  : IncomeLine{QStringLiteral("Line %1").arg(i + 1)};
    c.group->setTitle(line.caption);
    c.currency->setText(found ? currencies[i] : QStringLiteral("CAD"));
    for (QWidget* w : {static_cast<QWidget*>(c.gross), static_cast<QWidget*>(c.withheld),
                       static_cast<QWidget*>(c.exemption)})
      lock(w, line.locked);
  }
}

// Expects the new type in rec_.RCPTTYPE already. It decides which persons are visible, whether the
// name lines are built or typed, and how the identification is called; what was typed for a person
// now hidden stays in its entry.
void UpdateRecipient::applyType() {
  personsTyped(); // the names the type builds come from what is typed now
  const RecipientTypeLayout layout = ApplyRecipientType(rec_);
  for (QWidget* w : firstPerson_)
    w->setVisible(layout.firstPerson);
  for (QWidget* w : secondPerson_)
    w->setVisible(layout.secondPerson);
  // Built name lines are read, not typed: shown in the text's own colour on the pale cyan.
  for (QLineEdit* name : names_) {
    // In View the lines are read-only for every type. Built lines also refuse the focus, so that
    // neither Tab nor a click stops on them.
    name->setReadOnly(layout.namesBuilt || request_ == Request::View);
    name->setFocusPolicy(layout.namesBuilt ? Qt::NoFocus : Qt::StrongFocus);
    setBackground(name, layout.namesBuilt ? kDisplayOnly : QColor());
  }
  identificationPrompt_->setText(G.Language == 1 ? QString::fromUtf8(layout.identificationFrench)
                                                 : QString::fromUtf8(layout.identificationEnglish));
  showNames();
}

// Copies the raw text of the entries into the record, builds the name lines from it and shows
// them. It runs when a person entry is left and at the start of applyType, so the record is
// changed before OK is pressed.
void UpdateRecipient::personsTyped() {
  for (const auto& [entry, field] : persons_)
    *field = entry->text();
  // Typed name lines (types 3 to 5) are kept as the entries show them.
  rec_.NAME_01 = names_[0]->text();
  // Needed even where the lines are typed: showNames below writes the record back into these
  // entries, and text not copied first would be lost.
  rec_.NAME_02 = names_[1]->text();
  BuildRecipientNames(rec_);
  showNames();
}

void UpdateRecipient::showNames() {
  // setText does not send editingFinished, so showing the names does not start another round of
  // personsTyped.
  names_[0]->setText(rec_.NAME_01);
  names_[1]->setText(rec_.NAME_02);
}

// Works from the text in the entry, not from the record, so a code just typed is described before
// it is stored. A code without a description turns the entry to the warning colour; a good one
// gives it back the colour of its locked or open state.
void UpdateRecipient::showExemption(int line, bool focus) {
  const IncomeLineControls& c = lines_[static_cast<size_t>(line - 1)];
  const QString description = exemptionDescription(c.exemption->text());
  c.description->setText(description);
  if (description == QLatin1String(kExemptionError)) {
    setBackground(c.exemption, kWarning);
    if (focus) c.exemption->setFocus();
  } else {
    setBackground(c.exemption, c.exemption->isEnabled() ? QColor() : kDisplayOnly);
  }
}

// A flat list of what the controls show, compared as a whole by reject. The order must be the same
// on every call, and a value that is changed and then put back counts as no change.
QStringList UpdateRecipient::shownValues() const {
  QStringList values = fields_.values();
  for (const QLineEdit* e : findChildren<QLineEdit*>())
    if (!fields_.binds(e)) values << e->text();
  // Takes in the radio buttons of the type, which fields_ does not bind; OK and Cancel are not
  // checkable and drop out.
  for (const QAbstractButton* b : findChildren<QAbstractButton*>())
    if (b->isCheckable() && !fields_.binds(b)) values << QString::number(b->isChecked());
  values << QString::number(reportCode_->currentIndex());
  return values;
}

// Each refusal returns with the form open. The entries are in the buffer from store() on, even if
// a later step refuses the save, but the table is not written before storeRecipient.
void UpdateRecipient::ok() {
  if (request_ == Request::View) {
    accept();
    return;
  }
  if (!fields_.store()) return; // told, with the focus on the entry
  // Built name lines follow the persons as stored, even if no entry was left yet.
  BuildRecipientNames(rec_);
  showNames();
  // Checked on the stored codes and before the record is prepared, so that a refusal comes ahead
  // of any write and the user can correct either field.
  if (provinceCountryMismatch(rec_.PROV, rec_.COUNTRY_CODE)) {
    refuseProvinceCountryMismatch(*province_, *country_);
    return;
  }
  prepareRecipientForSave(loo_, rec_);
  const Status status = storeRecipient(ws_, recipients_, payers_,
                                       request_ == Request::Insert ? RecipientEdit::Inserted
                                                                   : RecipientEdit::Changed);
  if (status == Status::Changed) {
    // Another station's values are shown; what was typed here stays a Ctrl+' away.
    fields_.remember();
    // Loads the buffer over the entries, which is why the typed values had to be remembered first.
    showRecord();
    return;
  }
  if (status == Status::NotFound) {
    showMessage(say("Recipient Not Saved", "Bénéficiaire non enregistré"),
                say("The payer of this recipient is no longer on file: another station has "
                    "deleted it.\nThe recipient cannot be saved.",
                    "Le payeur de ce bénéficiaire n'est plus au dossier : un autre poste l'a "
                    "supprimé.\nLe bénéficiaire ne peut être enregistré."),
                MessageIcon::Exclamation, okOnly(), Beep::Yes);
    return;
  }
  if (status != Status::Ok) return; // told by the table; the form stays open
  // What was typed is remembered after a successful save or the clash above, not after a refused
  // one.
  fields_.remember();
  accept();
}

// If the user chooses to go on editing, returning without the base call keeps the dialog open.
void UpdateRecipient::reject() {
  if (!mayDiscardChanges(request_, shownValues(), opened_)) return;
  QDialog::reject();
}

// Works on the recipient already in the buffer and needs no form. A declined question and a failed
// delete both come back as Cancelled, so the caller learns only whether the recipient is gone.
Response UpdateRecipient::deleteRecipient(Workspace& ws, Table<Recipient>& recipients,
                                          Table<Payer>& payers) {
  if (!deleteConfirmed()) return Response::Cancelled;
  return storeRecipient(ws, recipients, payers, RecipientEdit::Deleted) == Status::Ok
             ? Response::Completed
             : Response::Cancelled;
}

} // namespace nr4
