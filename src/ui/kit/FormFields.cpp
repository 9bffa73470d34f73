/*
 * Ties each control of a form to one field of the record through a Binding, a set of closures that
 * hold pointers to both. Fields are read and written when a closure runs, so control and field
 * must still exist at every later call. load(), store(), remember() and values() walk the bindings
 * in the order they were added, while recall() looks up one of them by its widget. Validators and
 * handlers keep out wrong characters during typing, and store() judges the value as a whole. The
 * history belongs to the program, not to one FormFields, so a form opened again finds what was
 * remembered before.
 */
#include "ui/kit/FormFields.h"

#include "core/base/Cp1252.h"
#include "core/base/Pictures.h"
#include "core/base/Text.h"
#include "core/data/LookupCodes.h"
#include "ui/kit/Messages.h"
#include "ui/kit/Texts.h"
#include "ui/kit/Widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMutex>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QValidator>
#include <algorithm>

namespace nr4 {
namespace {
// The widest a text entry is made for its field: a longer text scrolls within the entry.
constexpr int kWidestFit = 40;

// The value each entry of each form had in the last record saved with that form.
struct History {
  // Held for each access to the values, by remember() and recall() alike.
  QMutex mutex;
  QHash<QString, QString> values; // form + "/" + entry's object name
};
// One history for all forms, made at the first call and kept in memory until the program ends.
History& history() {
  static History h;
  return h;
}

// Refuses characters that the stored text could not hold, and the control characters (a tab or
// a line break pasted in) no one-line field keeps; the width is the entry's limit.
class Cp1252Validator : public QValidator {
public:
  Cp1252Validator(bool upper, QObject* parent) : QValidator(parent), upper_(upper) {}
  State validate(QString& input, int&) const override {
    // The input is changed in place, so the entry shows the capitals as they are typed.
    if (upper_) input = input.toUpper();
    return cp1252::holds(input) && !controlCharacter(input, true) ? Acceptable : Invalid;
  }

private:
  bool upper_;
};
} // namespace

void setBackground(QWidget* widget, const QColor& colour) {
  if (!colour.isValid()) {
    // An empty palette drops every colour set on this widget itself, not just the background, and
    // the inherited ones show again.
    widget->setPalette(QPalette());
    return;
  }
  QPalette p = widget->palette();
  p.setColor(QPalette::Base, colour);
  widget->setPalette(p);
}

// Ctrl+' in a bound entry recalls its history.
class FormFields::RecallKey : public QObject {
public:
  explicit RecallKey(FormFields& fields) : fields_(fields) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      // The modifiers must be Ctrl alone: with Shift held as well the key is not taken. What
      // recall() returns decides whether the key stops here or goes on to the entry.
      if (key->key() == Qt::Key_Apostrophe && key->modifiers() == Qt::ControlModifier)
        return fields_.recall(qobject_cast<QWidget*>(watched));
    }
    return false;
  }

private:
  FormFields& fields_;
};

FormFields::FormFields(QString form)
    : form_(std::move(form)), recallKey_(std::make_unique<RecallKey>(*this)) {}
// Defined here because the unique_ptr can delete a RecallKey only where its class is complete. Qt
// takes a deleted filter off the entries that live on.
FormFields::~FormFields() = default;

// The order of these calls is the order in which store() checks, so bind the entries in the order
// the user should meet their errors. Entries with a history need distinct object names, which are
// part of its key.
void FormFields::add(Binding b) {
  b.widget->installEventFilter(recallKey_.get());
  bindings_.push_back(std::move(b));
}

void FormFields::text(QLineEdit* entry, QString* field, int width, bool upper) {
  entry->setMaxLength(width);
  fit(entry, std::min(width, kWidestFit));
  entry->setValidator(new Cp1252Validator(upper, entry));
  add({entry, [=] { entry->setText(*field); },
       [=] {
         // Only trailing spaces go: "AB  " is stored as "AB", and leading spaces stay.
         QString t = entry->text();
         while (t.endsWith(u' '))
           t.chop(1);
         *field = t;
         return QString();
       },
       [=] { return entry->text(); }, [=](const QString& v) { entry->setText(v); }, false,
       [=] {
         // Trimmed as in the store step, so that spaces added at the end do not count as a change.
         QString t = entry->text();
         while (t.endsWith(u' '))
           t.chop(1);
         return t;
       }});
}

void FormFields::memo(QPlainTextEdit* entry, QString* field, int width) {
  // A QPlainTextEdit has neither a length limit nor a validator, so the text is filtered after
  // each change instead.
  QObject::connect(entry, &QPlainTextEdit::textChanged, entry, [entry, width] {
    // The notes hold `width` characters of Windows-1252, their line breaks but no other control
    // character (a tab): what goes beyond is not taken.
    QString t = entry->toPlainText();
    // A refused character is skipped and uses up no width: with a width of 3, "a", a tab and "bcd"
    // leave "abc".
    QString kept;
    for (QChar c : t)
      if (kept.size() < width && cp1252::holds(QString(c)) &&
          !controlCharacter(QStringView(&c, 1), false))
        kept += c;
    if (kept != t) {
      // Without the blocker, setPlainText() would emit textChanged and enter this handler again.
      const QSignalBlocker quiet(entry);
      entry->setPlainText(kept);
      entry->moveCursor(QTextCursor::End);
    }
  });
  // Loading emits textChanged too, so a stored text passes through the same filter before it is
  // shown.
  add({entry, [=] { entry->setPlainText(*field); },
       [=] {
         *field = entry->toPlainText();
         return QString();
       },
       [=] { return entry->toPlainText(); }, [=](const QString& v) { entry->setPlainText(v); }});
}

// The precision counts all digits, two of them decimals: 11 leaves 9 before the point, so the
// entry is measured with -999999999.99.
void FormFields::money(QLineEdit* entry, Decimal* field, int precision) {
  entry->setAlignment(Qt::AlignRight);
  // This limits the characters, not their arrangement: "1,,2" can be typed, and parseMoney()
  // decides about it later. The no-break space and its narrow form are admitted beside the plain
  // one.
  entry->setValidator(new QRegularExpressionValidator(
      QRegularExpression(QStringLiteral("-?[0-9 ,.\\x{00A0}\\x{202F}]*")), entry));
  // Wide enough for the largest amount the field holds, as the window's language writes it.
  fitText(entry, moneyText(Decimal::parse(QStringLiteral("-") + QString(precision - 2, u'9') +
                                              QStringLiteral(".99"),
                                          field->scale())
                               .value_or(Decimal(0, field->scale()))));
  // Left, an amount shows as it will be kept ("1000" becomes "1,000.00"); one that cannot be
  // read stays as typed, for the save to point at.
  QObject::connect(entry, &QLineEdit::editingFinished, entry, [=] {
    if (const auto d = parseMoney(entry->text(), field->scale()); d && d->fits(precision))
      entry->setText(moneyText(*d));
  });
  add({entry, [=] { entry->setText(moneyText(*field)); },
       [=] {
         // Parsed again here, since a save by keyboard can come while the entry still has the
         // focus and editingFinished has not been emitted.
         const auto d = parseMoney(entry->text(), field->scale());
         if (!d || !d->fits(precision))
           return say("Type an amount of up to %1 digits with at most two decimals, such as "
                      "1234.50.",
                      "Tapez un montant d'au plus %1 chiffres avec au plus deux décimales, comme "
                      "1234,50.")
               .arg(precision - 2);
         *field = *d;
         entry->setText(moneyText(*d));
         return QString();
       },
       [=] { return entry->text(); }, [=](const QString& v) { entry->setText(v); }, false,
       [=] {
         // An amount that cannot be read stands for its own text, so it still counts as a change.
         const auto d = parseMoney(entry->text(), field->scale());
         return d ? d->toString() : entry->text();
       }});
}

void FormFields::number(QLineEdit* entry, std::int32_t* field, int digits, bool blankWhenZero) {
  entry->setMaxLength(digits);
  entry->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), entry));
  // Where zero shows as blank, a blank entry stores zero again, so a load followed by a store
  // leaves the field as it was.
  add({entry,
       [=] { entry->setText(*field == 0 && blankWhenZero ? QString() : QString::number(*field)); },
       [=] {
         // Starts as true because a blank entry skips the conversion and counts as 0.
         bool ok = true;
         const QString t = entry->text().trimmed();
         const std::int64_t n = t.isEmpty() ? 0 : t.toLongLong(&ok);
         // Ten digits can pass the validator and still be too large: 9999999999 fits the 64-bit n
         // but exceeds 2147483647, so it is refused before the cast.
         if (!ok || n > std::numeric_limits<std::int32_t>::max())
           return say("Type a whole number of up to %1 digits.",
                      "Tapez un nombre entier d'au plus %1 chiffres.")
               .arg(digits);
         *field = static_cast<std::int32_t>(n);
         return QString();
       },
       [=] { return entry->text(); }, [=](const QString& v) { entry->setText(v); }});
}

// The same entry over a Decimal, whose limit is the digit count alone and not the range of a
// 32-bit integer.
void FormFields::number(QLineEdit* entry, Decimal* field, int digits, bool blankWhenZero) {
  entry->setMaxLength(digits);
  entry->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), entry));
  add({entry,
       [=] { entry->setText(field->isZero() && blankWhenZero ? QString() : field->toString()); },
       [=] {
         const QString t = entry->text().trimmed();
         // A blank gives a zero of the field's own scale without being parsed.
         const auto d = t.isEmpty() ? std::optional<Decimal>(Decimal(0, field->scale()))
                                    : Decimal::parse(t, field->scale());
         if (!d || !d->fits(digits))
           return say("Type a whole number of up to %1 digits.",
                      "Tapez un nombre entier d'au plus %1 chiffres.")
               .arg(digits);
         *field = *d;
         return QString();
       },
       [=] { return entry->text(); }, [=](const QString& v) { entry->setText(v); }});
}

void FormFields::date(QLineEdit* entry, std::int32_t* field) {
  entry->setMaxLength(10);
  fitText(entry, QStringLiteral("2009-12-31"));
  entry->setPlaceholderText(QStringLiteral("yyyymmdd"));
  entry->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9-/]*")), entry));
  add({entry, [=] { entry->setText(*field == 0 ? QString() : QString::number(*field)); },
       [=] {
         // Hyphens and slashes are dropped before the check, so "2009-12-31" is read as 20091231.
         // Month and day need both digits: "2009-1-5" leaves only six and is refused.
         const QString d = digitsOnly(entry->text());
         if (d.isEmpty()) {
           *field = 0;
           return QString();
         }
         const QDate date = QDate::fromString(d, QStringLiteral("yyyyMMdd"));
         // Both tests are needed: 20090230 has eight digits but is no day of the calendar.
         if (d.size() != 8 || !date.isValid())
           return say("Type the date as year, month and day, such as 20091231.",
                      "Tapez la date en année, mois et jour, comme 20091231.");
         *field = d.toInt();
         entry->setText(d);
         return QString();
       },
       [=] { return entry->text(); }, [=](const QString& v) { entry->setText(v); }, false,
       [=] { return digitsOnly(entry->text()); }});
}

void FormFields::phone(QLineEdit* entry, Decimal* field) {
  entry->setMaxLength(14);
  fitText(entry, QStringLiteral("(999) 999-9999"));
  entry->setPlaceholderText(QStringLiteral("(###) ###-####"));
  entry->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9 ()-]*")), entry));
  // Compared by digits alone, so "(999) 999-9999" and "9999999999" count as the same number.
  add({entry, [=] { entry->setText(phoneText(*field)); },
       [=] {
         const auto d = parsePhone(entry->text());
         if (!d)
           return say("Type the 10 digits of the area code and number.",
                      "Tapez les 10 chiffres de l'indicatif régional et du numéro.");
         *field = *d;
         entry->setText(phoneText(*field));
         return QString();
       },
       [=] { return entry->text(); }, [=](const QString& v) { entry->setText(v); }, false,
       [=] { return digitsOnly(entry->text()); }});
}

void FormFields::flag(QCheckBox* box, std::int32_t* field) {
  // Any number but 0 shows as checked, and store() then writes 1: a field holding 5 becomes 1.
  add({box, [=] { box->setChecked(*field != 0); },
       [=] {
         *field = box->isChecked() ? 1 : 0;
         return QString();
       },
       [=] { return box->isChecked() ? QStringLiteral("1") : QStringLiteral("0"); },
       [=](const QString& v) { box->setChecked(v == QLatin1String("1")); }});
}

void FormFields::bindDropList(QComboBox* box, Pick pick, std::function<int(int)> shownRow,
                              std::function<void(int)> storeRow) {
  // Qt emits activated only for a pick by the user, not for setCurrentIndex(), so load() never
  // writes to the field through this.
  if (pick == Pick::StoresAtOnce) QObject::connect(box, &QComboBox::activated, box, storeRow);
  if (pick == Pick::DisplayOnly) {
    box->setEnabled(false);
    setBackground(box, kDisplayOnly);
  }
  // The row is worked out from the item count at the time of load(), so the list must be filled
  // before it.
  Binding b{box, [=] { box->setCurrentIndex(shownRow(box->count())); },
            [=] {
              // With no item shown the index is -1, and the field keeps the number that the list
              // does not offer.
              if (pick == Pick::StoresOnSave && box->currentIndex() >= 0)
                storeRow(box->currentIndex());
              return QString();
            },
            nullptr, nullptr};
  b.displayOnly = pick == Pick::DisplayOnly;
  add(std::move(b));
}

// With zeroBased false, the number 3 is shown as row 2, and a pick of row 2 stores 3.
void FormFields::dropList(QComboBox* box, std::int32_t* number, bool zeroBased, Pick pick) {
  bindDropList(
      box, pick, [=](int count) { return dropListRow(*number, zeroBased, count); },
      [=](int row) { *number = static_cast<std::int32_t>(dropListNumber(row, zeroBased)); });
}

void FormFields::dropList(QComboBox* box, QString* digit, bool zeroBased, Pick pick) {
  bindDropList(
      box, pick, [=](int count) { return dropListRow(*digit, zeroBased, count); },
      [=](int row) { *digit = dropListDigit(row, zeroBased); });
}

// Text entries become read-only, so their text can still be selected and copied; check boxes and
// drop lists have no such state and are disabled.
void FormFields::setReadOnly(bool readOnly) {
  for (const Binding& b : bindings_) {
    if (b.displayOnly) continue;
    if (auto* e = qobject_cast<QLineEdit*>(b.widget))
      e->setReadOnly(readOnly);
    else if (auto* m = qobject_cast<QPlainTextEdit*>(b.widget))
      m->setReadOnly(readOnly);
    else
      b.widget->setEnabled(!readOnly);
  }
}

void FormFields::load() {
  for (const Binding& b : bindings_)
    b.load();
}

bool FormFields::store() {
  for (const Binding& b : bindings_) {
    const QString why = b.store();
    if (why.isEmpty()) continue;
    b.widget->setFocus();
    showMessage(say("Entry Error", "Erreur d'entrée"), why, MessageIcon::Exclamation, okOnly(),
                Beep::Yes);
    return false;
  }
  return true;
}

// Takes the texts from the entries, not from the fields, so call it while the entries still show
// what was saved. A key looks like "UpdatePayer/PYR_SLIPNAME_01", and a later save replaces its
// value.
void FormFields::remember() {
  QMutexLocker lock(&history().mutex);
  for (const Binding& b : bindings_)
    if (b.value) history().values[form_ + u'/' + b.widget->objectName()] = b.value();
}

QStringList FormFields::values() const {
  QStringList values;
  for (const Binding& b : bindings_) {
    // The meaning goes before the text; a drop list has neither and gives its row, -1 for none.
    // Two results compare place by place, so take both with the same bindings.
    if (b.meaning)
      values << b.meaning();
    else if (b.value)
      values << b.value();
    else if (const auto* box = qobject_cast<const QComboBox*>(b.widget))
      values << QString::number(box->currentIndex());
  }
  return values;
}

bool FormFields::binds(const QWidget* widget) const {
  return std::any_of(bindings_.begin(), bindings_.end(),
                     [widget](const Binding& b) { return b.widget == widget; });
}

bool FormFields::recall(QWidget* entry) {
  for (const Binding& b : bindings_) {
    if (b.widget != entry) continue;
    if (!b.setValue) return false;
    QString value;
    {
      // The value is copied out and the lock released before setValue() runs: the entry's signals
      // may lead back to the history, and this mutex cannot be locked twice by one thread.
      QMutexLocker lock(&history().mutex);
      const auto it = history().values.constFind(form_ + u'/' + entry->objectName());
      if (it == history().values.constEnd()) return false;
      value = *it;
    }
    // Only the entry changes here; the field follows at the next store().
    b.setValue(value);
    return true;
  }
  return false;
}

} // namespace nr4
