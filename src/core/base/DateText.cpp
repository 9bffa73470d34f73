#include "core/base/DateText.h"

#include <array>

namespace nr4 {

QString reportDateText(const QDate& today, const QLocale& locale) {
  // The program's own abbreviations, not the locale's: these are the ones the forms were laid
  // out for ("Mars", "Juin", no trailing point).
  static const std::array<const char*, 12> english = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  static const std::array<const char*, 12> french = {"Jan", "Fév",  "Mars", "Avr", "Mai", "Juin",
                                                     "Jul", "Août", "Sep",  "Oct", "Nov", "Déc"};
  if (!today.isValid() || today.year() < 1 || today.year() > 9999) return {};
  const auto& months = locale.language() == QLocale::French ? french : english;
  return QStringLiteral("%1 %2 %3")
      .arg(today.day())
      .arg(QString::fromUtf8(months[std::size_t(today.month() - 1)]))
      .arg(today.year(), 4, 10, QChar(u'0'));
}

QString reportTimeText(const QTime& time) {
  return time.isValid() ? time.toString(QStringLiteral("HH:mm:ss")) : QString();
}

} // namespace nr4
