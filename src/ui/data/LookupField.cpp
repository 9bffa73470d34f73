#include "ui/data/LookupField.h"

#include "core/base/Cp1252.h"
#include "ui/data/PDL_BrowseByCode.h"
#include "ui/data/PDL_BrowseByDesc.h"
#include "ui/kit/FormFields.h"
#include "ui/kit/ModalTo.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>
#include <algorithm>

namespace nr4 {
namespace {
const QString& column(const Lookup& e, LookupColumn c) {
  return c == LookupColumn::Code ? e.ABBREVIATION : e.DESC;
}
} // namespace

LookupField::LookupField(const QString& entryName, Table<Lookup>& loo, std::int32_t topic,
                         LookupColumn match, QWidget* parent)
    : QWidget(parent), loo_(loo), topic_(topic), match_(match),
      window_(match == LookupColumn::Code ? 1 : 2), beep_([] { QApplication::beep(); }),
      entry_(new QLineEdit), button_(new QToolButton) {
  entry_->setObjectName(entryName);
  entry_->setMaxLength(match == LookupColumn::Code ? 4 : 35);
  entry_->installEventFilter(this);
  button_->setObjectName(entryName + QStringLiteral("_LOOKUP"));
  button_->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
  button_->setToolTip(QStringLiteral("Mouse Look Up Button"));
  // Tab goes from entry to entry; the keyboard presses the button with Alt+Down or F4.
  button_->setFocusPolicy(Qt::NoFocus);
  setFocusProxy(entry_);

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(entry_);
  layout->addWidget(button_);

  connect(entry_, &QLineEdit::textEdited, this, &LookupField::typed);
  connect(button_, &QToolButton::clicked, this, &LookupField::pressLookup);
}

LookupField::~LookupField() {
  // The entry outlives this part of the field while the widget base deletes its children.
  entry_->removeEventFilter(this);
}

void LookupField::setLookupWindow(int number) {
  window_ = number;
}
void LookupField::setRecordNumber(std::int32_t* target) {
  recordNumber_ = target;
}

void LookupField::addCopy(LookupColumn source, std::function<void(const QString&)> assign) {
  copies_.push_back({source, std::move(assign)});
}

void LookupField::addCopy(LookupColumn source, QString* target) {
  addCopy(source, [target](const QString& value) { *target = value; });
}

void LookupField::setAfterTake(std::function<void(const Lookup&)> hook) {
  afterTake_ = std::move(hook);
}

void LookupField::setBeep(std::function<void()> beep) {
  beep_ = std::move(beep);
}

QString LookupField::text() const {
  return entry_->text();
}

void LookupField::reset(bool force) {
  if (!recordNumber_) return;
  // A number that names an entry of another topic comes from another file: it shows nothing.
  if (!fetchLookup(loo_, *recordNumber_) || loo_.rec.TOPIC != topic_) {
    taken_ = Lookup{};
    entry_->clear();
    return;
  }
  taken_ = loo_.rec;
  showTaken();
  for (const Copy& c : copies_)
    c.assign(column(taken_, c.source));
  if (force && afterTake_) afterTake_(taken_);
}

void LookupField::take(const Lookup& entry) {
  // A copy first: `entry` may be the table's buffer, which the after-take hook reads into.
  taken_ = entry;
  showTaken();
  if (recordNumber_) *recordNumber_ = taken_.AUTOINC;
  for (const Copy& c : copies_)
    c.assign(column(taken_, c.source));
  if (afterTake_) afterTake_(taken_);
}

void LookupField::showTaken() {
  entry_->setText(column(taken_, match_));
}

void LookupField::typed(const QString& text) {
  if (text.isEmpty() || complete(text)) return;
  beep_();
  showTaken();
  pressLookup();
}

bool LookupField::complete(const QString& prefix) {
  loo_.clear();
  loo_.rec.TOPIC = topic_;
  (match_ == LookupColumn::Code ? loo_.rec.ABBREVIATION : loo_.rec.DESC) = prefix;
  loo_.setOrder(match_ == LookupColumn::Code ? Lookup::Key_Code : Lookup::Key_Desc, 1);
  loo_.setAtBuffer();
  if (loo_.next() != Status::Ok) return false;
  const qsizetype covered = cp1252::noCasePrefixLength(column(loo_.rec, match_), prefix);
  if (covered < 0) return false;
  take(loo_.rec);
  // The rest of the entry's text stays selected, so the next character typed replaces it.
  const qsizetype rest = entry_->text().size() - covered;
  entry_->setCursorPosition(static_cast<int>(entry_->text().size()));
  entry_->cursorBackward(true, static_cast<int>(rest));
  return true;
}

void LookupField::pressLookup() {
  if (viewOnly_ || readOnly_) return;
  loo_.rec.TOPIC = topic_;
  LookupTopic = topic_;
  LookupBrowse* browse = window_ == 2 ? static_cast<LookupBrowse*>(new PDL_BrowseByDesc(this))
                                      : new PDL_BrowseByCode(this);
  if (!browse->isReady()) { // the failure to open the codes has been reported
    delete browse;
    return;
  }
  browse->setAttribute(Qt::WA_DeleteOnClose);
  browse->highlight(taken_.AUTOINC);
  connect(browse, &QDialog::accepted, this, [this, browse] { take(browse->chosen()); });
  openModalTo(this, browse);
}

void LookupField::setViewOnly(bool viewOnly) {
  viewOnly_ = viewOnly;
  applyLock();
}

void LookupField::setReadOnly(bool readOnly) {
  readOnly_ = readOnly;
  applyLock();
}

void LookupField::applyLock() {
  const bool locked = viewOnly_ || readOnly_;
  entry_->setReadOnly(locked);
  button_->setEnabled(!locked);
}

void LookupField::setFlagged(bool flagged) {
  flagged_ = flagged;
  setBackground(entry_, flagged ? kRefused : QColor());
}

bool LookupField::eventFilter(QObject* watched, QEvent* event) {
  if (watched != entry_) return QWidget::eventFilter(watched, event);
  if (event->type() == QEvent::FocusOut && taken_.AUTOINC != 0) {
    showTaken();
  } else if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_F4 ||
        (key->key() == Qt::Key_Down && (key->modifiers() & Qt::AltModifier))) {
      pressLookup();
      return true;
    }
    // Backspace over the completed rest takes it away with the last character typed;
    // otherwise the shorter text would complete to the same entry again.
    const QString shown = entry_->text();
    if (key->key() == Qt::Key_Backspace && !entry_->isReadOnly() && entry_->hasSelectedText() &&
        entry_->selectionEnd() == shown.size()) {
      const QString prefix = shown.left(std::max(0, entry_->selectionStart() - 1));
      entry_->setText(prefix);
      if (!prefix.isEmpty()) complete(prefix);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void LookupField::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The first show re-applies the entry with force, so that the after-take rule holds for a
  // stored record as it does for a new one.
  if (!shown_) {
    shown_ = true;
    reset(true);
  }
}

void applyProvinceCountry(LookupField& province, LookupField& country) {
  const CountryRule rule = provinceCountry(province.table(), province.taken().ABBREVIATION);
  if (rule.assign) country.take(rule.country);
  country.setReadOnly(rule.countryReadOnly);
  province.setFlagged(false);
  country.setFlagged(false);
}

} // namespace nr4
