/*
 * Edits a single transmitter record through a two-tab dialog. The constructor opens the tables,
 * lets startTransmitter decide between adding and changing, builds both tabs and then fills them
 * with showRecord. The widgets are bound to rec_, the buffer inside tra_: fields_ carries the
 * plain entries and drop lists, the two lookup fields carry their own record numbers, and the
 * salutation and the display-only values are moved by hand. OK runs the other way, from widgets to
 * buffer to storeTransmitter, and its status decides whether the window closes or shows the record
 * again.
 */
#include "ui/maintenance/UpdateTransmitter.h"

#include "core/base/Globals.h"
#include "core/maintenance/TransmitterRules.h"
#include "ui/data/LookupField.h"
#include "ui/kit/Texts.h"
#include "ui/kit/Widgets.h"
#include "ui/shell/HelpViewer.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace nr4 {
namespace {
using Pick = FormFields::Pick;

// The keys are the object names given to the widgets, so a widget renamed below must be renamed
// here too. A key ending in _PROMPT belongs to the label that prompt() makes for the entry of that
// name; the entry itself needs no text.
constexpr UiText kTexts[] = {
    {"", "Update the Transmitter File", nullptr},
    {"GENERAL_TAB", "  &General", nullptr},
    {"FILING_TAB", "   &Filing data", "   &Données de remise"},
    {"ORGANIZATION", "Organization", "Société"},
    {"TRA_NAME01_PROMPT", "Name", "Nom"},
    {"TRA_ADDR01_PROMPT", "Address", "Adresse"},
    {"TRA_CITY_PROMPT", "City", "Ville"},
    {"L_PROV_PROMPT", "Province", "Province"},
    {"TRA_POSTCODE_PROMPT", "Postal Code", "Code postal"},
    {"L_COUNTRY_PROMPT", "Country", "Pays"},
    {"CONTACTS", "Contacts", "Liaisons"},
    {"L_LANGUAGE_PROMPT", "Language", "Langues"},
    {"TRA_TECHFAX_PROMPT", "Fax", "Télécopieur"},
    {"TRA_TECHEMAIL_PROMPT", "E-Mail", "Courriel"},
    {"TRA_TECHSEX", "Salutation", nullptr},
    {"TRA_TECHSEX_MALE", "Male", nullptr},
    {"TRA_TECHSEX_FEMALE", "Female", nullptr},
    {"TRA_TECHNAME_PROMPT", "Technical", "Technique"},
    {"TRA_TECHPHONE_PROMPT", "Telephone", "Téléphone"},
    {"TRA_TECHEXTENSION_PROMPT", "Extn", "Poste"},
    {"TRA_ACCTGNAME_PROMPT", "Accounting", "Comptabilité"},
    {"TRA_ACCTGPHONE_PROMPT", "Telephone", "Téléphone"},
    {"TRA_ACCTGEXTENSION_PROMPT", "Extn", "Poste"},
    {"FEDERAL", "Federal", "Fédéral"},
    {"TRA_FEDMMNUMBER_PROMPT", "Number", "Numéro"},
    {"MM", "MM", nullptr},
    {"L_DATATYPEFED_PROMPT", "Data type", "Type de données"},
    {"L_TRANSMITTERTYPEFED_PROMPT", "Transmitter type", "Transmetteur"},
    {"RL3SERIALS", "RL3 serial numbers", "Numéro de Série RL3"},
    {"TRA_SERIAL_R3_LASER_PROMPT", "Laser", nullptr},
    {"TRA_SERIAL_R3_MFILE_PROMPT", "Disk filing", "Disquette"},
    {"QUEBEC", "Quebec", "Québec"},
    {"TRA_QUENPNUMBER_PROMPT", "Number", "Numéro"},
    {"NP", "NP", nullptr},
    {"TRA_QUEENTERPRISENUM_PROMPT", "Enterprise number", "Numéro d'entreprise du Québec"},
    {"L_DATATYPEQUE_PROMPT", "Data type", "Type de données"},
    {"TRA_QUEIDENTIFIER_PROMPT", "Identifier", "Numéro d'identification"},
    {"L_TRANSMITTERTYPEQUE_PROMPT", "Transmitter type", "Transmetteur"},
    {"L_SLIPSOURCEQUE_PROMPT", "Relevé source", "Provenance du relevé"},
    {"OK", "OK", "OK"},
    {"CANCEL", "Cancel", "&Annuler"},
};

// The topics of the drop lists.
constexpr std::int32_t kLanguages = 7;
// Federal and Quebec lists have topics of their own even where their prompts read the same, so the
// two must not be swapped when a list is bound to its field.
constexpr std::int32_t kFederalDataTypes = 13;
constexpr std::int32_t kQuebecDataTypes = 14;
constexpr std::int32_t kFederalTransmitterTypes = 15;
constexpr std::int32_t kQuebecTransmitterTypes = 16;
constexpr std::int32_t kQuebecSlipSources = 17;

// Zero stands for "no number" in the display-only values, so it shows as an empty entry and not as
// "0"; 125 shows as "125".
QString numberOrBlank(std::int64_t n) {
  return n == 0 ? QString() : QString::number(n);
}

// Ten digits, " RS ", four digits: the Quebec identifier as Quebec prints it.
QString quebecIdentifier(const Decimal& d) {
  // Without this an identifier that was never given would show as "0000000000 RS 0000".
  if (d.isZero()) return {};
  // Leading zeros are lost in the stored number and have to be put back before the split, which
  // counts from the right. Units of 12345670001 become "00012345670001" and show as "0001234567 RS
  // 0001". A number longer than 14 digits is not cut; its extra digits stay in front of " RS ".
  const QString s = QString::number(d.units()).rightJustified(14, u'0');
  return s.left(s.size() - 4) + QStringLiteral(" RS ") + s.right(4);
}
} // namespace

// The member order in the header matters: both tables are built on ws_, and rec_ refers to the
// buffer inside tra_, so ws_ and tra_ must come before it. The fields hold pointers into that same
// buffer, which therefore has to live as long as they do.
UpdateTransmitter::UpdateTransmitter(QWidget* parent)
    : QDialog(parent), tra_(ws_, tables::Transmitter), loo_(ws_, tables::Lookup), rec_(tra_.rec),
      fields_(QStringLiteral("UpdateTransmitter")) {
  setObjectName(QStringLiteral("UpdateTransmitter"));
  setAttribute(Qt::WA_DeleteOnClose);
  setProperty("helpTopic", QStringLiteral("Transmitter.htm"));
  // The second table is not tried when the first fails, and startTransmitter runs only with both
  // open, since it is handed both.
  const bool opened = tra_.open() && loo_.open();
  const TransmitterStart start = opened ? startTransmitter(tra_, loo_) : TransmitterStart::Failed;
  // Set before the title is chosen, and used again by ok() to tell storeTransmitter whether to add
  // or to change.
  inserting_ = start == TransmitterStart::Insert;

  auto* tabs = named(new QTabWidget, "TABS");
  // The tabs get empty titles here; the wording comes from the GENERAL_TAB and FILING_TAB entries
  // of the text table, found by the names of the pages.
  tabs->addTab(buildGeneralTab(), QString());
  tabs->addTab(buildFilingTab(), QString());
  const OkCancel buttons = okCancelButtons();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs);
  layout->addLayout(buttons.row);
  // The texts go to widgets by name under this dialog, so this has to follow the layouts, which
  // make the widgets its children. The window title is set afterwards because it depends on
  // inserting_, and it replaces any title taken from the table.
  applyTexts(this, kTexts, G.Language);
  setWindowTitle(inserting_
                     ? say("Adding the Transmitter", "Ajouter un transmetteur")
                     : say("Changing the Transmitter", "Modification - données de transmetteur"));

  // Tab goes through the entries in reading order, tab by tab.
  const char* const order[] = {"TRA_NAME01",
                               "TRA_NAME02",
                               "TRA_ADDR01",
                               "TRA_ADDR02",
                               "TRA_CITY",
                               "L_PROV",
                               "TRA_POSTCODE",
                               "L_COUNTRY",
                               "L_LANGUAGE",
                               "TRA_TECHFAX",
                               "TRA_TECHEMAIL",
                               "TRA_TECHSEX_MALE",
                               "TRA_TECHSEX_FEMALE",
                               "TRA_TECHNAME",
                               "TRA_TECHPHONE",
                               "TRA_TECHEXTENSION",
                               "TRA_ACCTGNAME",
                               "TRA_ACCTGPHONE",
                               "TRA_ACCTGEXTENSION",
                               "TRA_FEDMMNUMBER",
                               "L_TRANSMITTERTYPEFED",
                               "OK",
                               "CANCEL"};
  // The chain leaves out the display-only entries and the drop lists bound as DisplayOnly, as
  // there is nothing to type or pick in them. The names must match the object names of the
  // widgets, so a new editable entry needs a line in this list as well.
  chainTabOrder(this, order);

  connect(buttons.ok, &QPushButton::clicked, this, &UpdateTransmitter::ok);
  connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);
  // The close is queued because the constructor is still running: it takes effect from the event
  // loop, after the caller has received the window and could show it. The early return skips
  // showRecord, as there is no record to show.
  if (start == TransmitterStart::Failed) { // told by the table manager
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    return;
  }
  // Needs both tabs built: it uses the lookup fields, the radio buttons and the shown_ list that
  // they set up.
  showRecord();
  findChild<QLineEdit*>(QStringLiteral("TRA_NAME01"))->setFocus();
}

UpdateTransmitter::~UpdateTransmitter() = default;

// Makes the list, fills it from the lookup table and binds it to a field of the record in one
// step. The rows are read once, while the form is being built, so loo_ has to be open by then.
// `field` must point into rec_ or something else that outlives fields_, because later loads and
// stores go through it.
QComboBox* UpdateTransmitter::dropList(const char* name, std::int32_t topic, QString* field,
                                       bool zeroBased, FormFields::Pick pick) {
  // The nr4:: is needed: inside the class the plain name would find this method and hide the free
  // function.
  QComboBox* box = nr4::dropList(QString::fromLatin1(name), BuildTopicList(loo_, topic));
  fields_.dropList(box, field, zeroBased, pick);
  return box;
}

// Binds the entries as it creates them and lays them out afterwards. The widgets start without a
// parent; the layouts hand them to their group boxes, and the tab widget takes the page.
QWidget* UpdateTransmitter::buildGeneralTab() {
  auto* page = named(new QWidget, "GENERAL_TAB");

  auto* organization = named(new QGroupBox, "ORGANIZATION");
  QLineEdit* name1 = entry("TRA_NAME01");
  QLineEdit* name2 = entry("TRA_NAME02");
  QLineEdit* addr1 = entry("TRA_ADDR01");
  QLineEdit* addr2 = entry("TRA_ADDR02");
  QLineEdit* city = entry("TRA_CITY");
  QLineEdit* postCode = entry("TRA_POSTCODE");
  // Binding stores the address of the record field, not its value: fields_.load() later fills the
  // entry from it, and fields_.store() writes the entry back.
  fields_.text(name1, &rec_.NAME01, 30);
  fields_.text(name2, &rec_.NAME02, 30);
  fields_.text(addr1, &rec_.ADDR01, 30);
  fields_.text(addr2, &rec_.ADDR02, 30);
  fields_.text(city, &rec_.CITY, 28);
  fields_.text(postCode, &rec_.POSTCODE, 10);
  // The two lookup fields are not registered with fields_, so showRecord has to reset them
  // separately. The province shows its code and the country its description, while the record
  // keeps the record number of each.
  province_ = new LookupField(QStringLiteral("L_PROV"), loo_, PDL_ProvState, LookupColumn::Code);
  province_->entry()->setMaxLength(2);
  province_->setRecordNumber(&rec_.PDL_PROV);
  // The record holds the province twice, as a record number and as its code. The copy keeps the
  // code in step with the pick; showRecord relies on it, because it looks up the country rule by
  // rec_.PROV.
  province_->addCopy(LookupColumn::Code, &rec_.PROV);
  country_ =
      new LookupField(QStringLiteral("L_COUNTRY"), loo_, PDL_Country, LookupColumn::Description);
  country_->entry()->setMaxLength(30);
  country_->setRecordNumber(&rec_.PDL_COUNTRY);
  // Taking a province can change the country field, so the two are tied together here. The
  // callback reads both members when it runs, not when it is set. For a record that is merely
  // shown, showRecord sets the read-only state itself.
  province_->setAfterTake([this](const Lookup&) { applyProvinceCountry(*province_, *country_); });

  auto* org = new QGridLayout(organization);
  org->addWidget(prompt("TRA_NAME01"), 0, 0);
  org->addWidget(name1, 0, 1, 1, 3);
  org->addWidget(name2, 1, 1, 1, 3);
  org->addWidget(prompt("TRA_ADDR01"), 2, 0);
  org->addWidget(addr1, 2, 1, 1, 3);
  org->addWidget(addr2, 3, 1, 1, 3);
  org->addWidget(prompt("TRA_CITY"), 4, 0);
  org->addWidget(city, 4, 1, 1, 3);
  org->addWidget(prompt("L_PROV"), 5, 0);
  org->addWidget(province_, 5, 1);
  org->addWidget(prompt("TRA_POSTCODE"), 5, 2);
  org->addWidget(postCode, 5, 3);
  org->addWidget(prompt("L_COUNTRY"), 6, 0);
  org->addWidget(country_, 6, 1, 1, 3);

  auto* contacts = named(new QGroupBox, "CONTACTS");
  // The one list on the form that is bound zero-based; the others pass false. The flag belongs to
  // the way the field is stored, so changing it would misread existing records.
  QComboBox* language =
      dropList("L_LANGUAGE", kLanguages, &rec_.LANGUAGEISFRENCH, true, Pick::StoresOnSave);
  QLineEdit* fax = entry("TRA_TECHFAX");
  QLineEdit* email = entry("TRA_TECHEMAIL");
  QLineEdit* techName = entry("TRA_TECHNAME");
  QLineEdit* techPhone = entry("TRA_TECHPHONE");
  QLineEdit* techExtension = entry("TRA_TECHEXTENSION");
  QLineEdit* acctgName = entry("TRA_ACCTGNAME");
  QLineEdit* acctgPhone = entry("TRA_ACCTGPHONE");
  QLineEdit* acctgExtension = entry("TRA_ACCTGEXTENSION");
  fields_.phone(fax, &rec_.TECHFAX);
  fields_.text(email, &rec_.TECHEMAIL, 28);
  fields_.text(techName, &rec_.TECHNAME, 22);
  fields_.phone(techPhone, &rec_.TECHPHONE);
  fields_.number(techExtension, &rec_.TECHEXTENSION, 4, true);
  fields_.text(acctgName, &rec_.ACCTGNAME, 22);
  fields_.phone(acctgPhone, &rec_.ACCTGPHONE);
  fields_.number(acctgExtension, &rec_.ACCTGEXTENSION, 4, true);

  // The salutation is not bound through fields_: showRecord sets the buttons from TECHSEX and ok()
  // writes it back. Both buttons sit in one group box of their own because Qt makes radio buttons
  // exclusive among those with the same parent.
  auto* salutation = named(new QGroupBox, "TRA_TECHSEX");
  male_ = named(new QRadioButton, "TRA_TECHSEX_MALE");
  female_ = named(new QRadioButton, "TRA_TECHSEX_FEMALE");
  auto* sexes = new QHBoxLayout(salutation);
  sexes->addWidget(male_);
  sexes->addWidget(female_);

  auto* con = new QGridLayout(contacts);
  con->addWidget(prompt("L_LANGUAGE"), 0, 0);
  con->addWidget(language, 0, 1);
  con->addWidget(salutation, 0, 2, 2, 4);
  con->addWidget(prompt("TRA_TECHFAX"), 1, 0);
  con->addWidget(fax, 1, 1);
  con->addWidget(prompt("TRA_TECHEMAIL"), 2, 0);
  con->addWidget(email, 2, 1, 1, 5);
  con->addWidget(prompt("TRA_TECHNAME"), 3, 0);
  con->addWidget(techName, 3, 1);
  con->addWidget(prompt("TRA_TECHPHONE"), 3, 2);
  con->addWidget(techPhone, 3, 3);
  con->addWidget(prompt("TRA_TECHEXTENSION"), 3, 4);
  con->addWidget(techExtension, 3, 5);
  con->addWidget(prompt("TRA_ACCTGNAME"), 4, 0);
  con->addWidget(acctgName, 4, 1);
  con->addWidget(prompt("TRA_ACCTGPHONE"), 4, 2);
  con->addWidget(acctgPhone, 4, 3);
  con->addWidget(prompt("TRA_ACCTGEXTENSION"), 4, 4);
  con->addWidget(acctgExtension, 4, 5);

  auto* layout = new QVBoxLayout(page);
  layout->addWidget(organization);
  layout->addWidget(contacts);
  layout->addStretch();
  return page;
}

// Mixes three kinds of values: entries that are stored on save, drop lists that are loaded but
// display-only, and plain texts that fields_ does not know and that shown_ fills.
QWidget* UpdateTransmitter::buildFilingTab() {
  auto* page = named(new QWidget, "FILING_TAB");

  auto* federal = named(new QGroupBox, "FEDERAL");
  QLineEdit* number = entry("TRA_FEDMMNUMBER");
  fields_.number(number, &rec_.FEDMMNUMBER, 6, true);
  // Never picked from: every return goes as original.
  QComboBox* dataType =
      dropList("L_DATATYPEFED", kFederalDataTypes, &rec_.FEDDATATYPE, false, Pick::DisplayOnly);
  // The one list on this tab whose pick is stored on save.
  QComboBox* transmitterType = dropList("L_TRANSMITTERTYPEFED", kFederalTransmitterTypes,
                                        &rec_.FEDTRANSMITTERTYPE, false, Pick::StoresOnSave);
  auto* fed = new QGridLayout(federal);
  fed->addWidget(prompt("TRA_FEDMMNUMBER"), 0, 0);
  fed->addWidget(named(new QLabel, "MM"), 0, 1);
  fed->addWidget(number, 0, 2);
  fed->addWidget(prompt("L_DATATYPEFED"), 1, 0);
  fed->addWidget(dataType, 1, 1, 1, 2);
  fed->addWidget(prompt("L_TRANSMITTERTYPEFED"), 2, 0);
  fed->addWidget(transmitterType, 2, 1, 1, 2);

  auto* serials = named(new QGroupBox, "RL3SERIALS");
  // These entries are not bound to fields_, so saving writes nothing back from them. They need a
  // function in shown_ below, or they stay empty.
  QLineEdit* laser = displayOnly(QStringLiteral("TRA_SERIAL_R3_LASER"));
  QLineEdit* disk = displayOnly(QStringLiteral("TRA_SERIAL_R3_MFILE"));
  auto* ser = new QGridLayout(serials);
  ser->addWidget(prompt("TRA_SERIAL_R3_LASER"), 0, 0);
  ser->addWidget(laser, 0, 1);
  ser->addWidget(prompt("TRA_SERIAL_R3_MFILE"), 1, 0);
  ser->addWidget(disk, 1, 1);

  auto* quebec = named(new QGroupBox, "QUEBEC");
  QLineEdit* npNumber = displayOnly(QStringLiteral("TRA_QUENPNUMBER"));
  QLineEdit* enterprise = displayOnly(QStringLiteral("TRA_QUEENTERPRISENUM"));
  QLineEdit* identifier = displayOnly(QStringLiteral("TRA_QUEIDENTIFIER"));
  // The Quebec lists are still bound through fields_, which fills them on load, so they need no
  // entry in shown_.
  QComboBox* queDataType =
      dropList("L_DATATYPEQUE", kQuebecDataTypes, &rec_.QUEDATATYPE, false, Pick::DisplayOnly);
  QComboBox* queTransmitterType = dropList("L_TRANSMITTERTYPEQUE", kQuebecTransmitterTypes,
                                           &rec_.QUETRANSMITTERTYPE, false, Pick::DisplayOnly);
  QComboBox* slipSource = dropList("L_SLIPSOURCEQUE", kQuebecSlipSources, &rec_.QUERELEVESOURCE,
                                   false, Pick::DisplayOnly);
  auto* que = new QGridLayout(quebec);
  que->addWidget(prompt("TRA_QUENPNUMBER"), 0, 0);
  que->addWidget(named(new QLabel, "NP"), 0, 1);
  que->addWidget(npNumber, 0, 2);
  que->addWidget(prompt("TRA_QUEENTERPRISENUM"), 1, 0);
  que->addWidget(enterprise, 1, 1, 1, 2);
  que->addWidget(prompt("L_DATATYPEQUE"), 2, 0);
  que->addWidget(queDataType, 2, 1, 1, 2);
  que->addWidget(prompt("TRA_QUEIDENTIFIER"), 3, 0);
  que->addWidget(identifier, 3, 1, 1, 2);
  que->addWidget(prompt("L_TRANSMITTERTYPEQUE"), 4, 0);
  que->addWidget(queTransmitterType, 4, 1, 1, 2);
  que->addWidget(prompt("L_SLIPSOURCEQUE"), 5, 0);
  que->addWidget(slipSource, 5, 1, 1, 2);

  // Each function captures its widget but reads rec_ when it is called, so the same list serves
  // the first display and a later refresh. A new display-only entry is complete once it has a
  // function here.
  shown_ = {
      [this, laser] { laser->setText(numberOrBlank(rec_.SERIAL_R3_LASER)); },
      [this, disk] { disk->setText(numberOrBlank(rec_.SERIAL_R3_MFILE)); },
      [this, npNumber] { npNumber->setText(numberOrBlank(rec_.QUENPNUMBER)); },
      [this, enterprise] { enterprise->setText(rec_.QUEENTERPRISENUM); },
      [this, identifier] { identifier->setText(quebecIdentifier(rec_.QUEIDENTIFIER)); },
  };

  auto* layout = new QVBoxLayout(page);
  layout->addWidget(federal);
  layout->addWidget(serials);
  layout->addWidget(quebec);
  layout->addStretch();
  return page;
}

// Brings the whole form in line with rec_. It runs once at the end of the constructor and again
// when ok() finds the record changed elsewhere; in that case it replaces what the user had typed.
void UpdateTransmitter::showRecord() {
  fields_.load();
  province_->reset();
  country_->reset();
  // Whether the country can be edited depends on the province, so it is worked out from the
  // record's province code each time a record is shown, not kept from the record shown before.
  country_->setReadOnly(provinceCountry(loo_, rec_.PROV).countryReadOnly);
  // A record that holds neither shows neither, so that OK points the user to the choice.
  for (QRadioButton* b : {male_, female_}) {
    // Qt refuses to uncheck the checked button of an auto-exclusive group, so exclusiveness is
    // lifted while the value is set. If "M" was shown and the new buffer holds an empty TECHSEX,
    // the male button would otherwise stay checked and the next OK would store "M".
    b->setAutoExclusive(false);
    // Each button is compared with its own letter: "F" clears male and checks female, and any
    // value other than "M" or "F" clears both.
    b->setChecked(rec_.TECHSEX == (b == male_ ? u"M" : u"F"));
    b->setAutoExclusive(true);
  }
  for (const auto& show : shown_)
    show();
}

// Moves the entries into the buffer, then lets storeTransmitter write it. Every outcome other than
// Ok leaves the window open with inserting_ unchanged, so the user can correct the entries and
// press OK again.
void UpdateTransmitter::ok() {
  // An entry that fields_ cannot store ends the attempt before the salutation is touched and
  // before the table is written.
  if (!fields_.store()) return;
  // With neither button checked TECHSEX keeps what was loaded, which is then neither "M" nor "F",
  // and the check in storeTransmitter is left to answer.
  if (male_->isChecked())
    rec_.TECHSEX = QStringLiteral("M");
  else if (female_->isChecked())
    rec_.TECHSEX = QStringLiteral("F");
  switch (storeTransmitter(tra_, inserting_)) {
  case Status::Ok:
    // The record exists from here on, so isInsert() must no longer report an insertion.
    inserting_ = false;
    // Done after a successful save, so values that were refused or overtaken by another station
    // are not remembered for the PreviousValue command.
    fields_.remember();
    // Comes last, because closing the window also schedules its deletion.
    accept();
    return;
  case Status::Changed: // another station's values are in the buffer now: show them
    showRecord();
    return;
  case Status::Invalid: // the salutation, the one rule of the record
    male_->setFocus();
    return;
  default: // told; the form stays open
    return;
  }
}

// Handles two commands and ignores the rest. focusWidget() is the child of this window that holds
// or last held the focus, so PreviousValue still finds its entry after the focus has moved to
// another window.
void UpdateTransmitter::toolbarCommand(ToolbarCommand command) {
  if (command == ToolbarCommand::PreviousValue)
    fields_.recall(focusWidget());
  else if (command == ToolbarCommand::Help)
    HelpViewer::show(property("helpTopic").toString());
}

} // namespace nr4
