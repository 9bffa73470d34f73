/*
 * Checks the texts that reportDateText and reportTimeText give for a date and a time. A date row
 * names its language, which localeOf turns into a Canadian locale, and must give exactly the day,
 * a short month and a year of four digits. Every month is tried in both languages. The time takes
 * no locale, and a missing date or time gives an empty text.
 */
#include "core/base/DateText.h"
#include "TestMain.h"

#include <QTest>

using namespace nr4;

namespace {
// Only "fr" gives French; any other text falls to English.
QLocale localeOf(const QString& language) {
  return QLocale(language == u"fr" ? QLocale::French : QLocale::English, QLocale::Canada);
}
} // namespace

class DateTextTest : public QObject {
  Q_OBJECT

private slots:
  void reportDate_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("shown");
    const auto row = [](const char* name, const char* language, QDate today, const char* shown) {
      QTest::newRow(name) << QString::fromUtf8(language) << today << QString::fromUtf8(shown);
    };
    // The day has no leading zero: the first is "1", not "01".
    row("en January, first day", "en", QDate(2010, 1, 1), "1 Jan 2010");
    row("en February", "en", QDate(2010, 2, 21), "21 Feb 2010");
    row("en March", "en", QDate(2010, 3, 9), "9 Mar 2010");
    row("en April", "en", QDate(2010, 4, 30), "30 Apr 2010");
    row("en May", "en", QDate(2010, 5, 10), "10 May 2010");
    row("en June", "en", QDate(2010, 6, 5), "5 Jun 2010");
    row("en July", "en", QDate(2010, 7, 14), "14 Jul 2010");
    row("en August", "en", QDate(2010, 8, 31), "31 Aug 2010");
    row("en September", "en", QDate(2010, 9, 2), "2 Sep 2010");
    row("en October", "en", QDate(2010, 10, 11), "11 Oct 2010");
    row("en November", "en", QDate(2010, 11, 28), "28 Nov 2010");
    row("en December, last day", "en", QDate(2009, 12, 31), "31 Dec 2009");
    row("fr January", "fr", QDate(2010, 1, 1), "1 Jan 2010");
    row("fr February", "fr", QDate(2010, 2, 21), "21 Fév 2010");
    // Two digits, a month of four letters, the year and two spaces make 2+1+4+1+4 = 12 characters,
    // just the limit checked in reportDate.
    row("fr March, the widest", "fr", QDate(2010, 3, 21), "21 Mars 2010");
    row("fr April", "fr", QDate(2010, 4, 30), "30 Avr 2010");
    row("fr May", "fr", QDate(2010, 5, 10), "10 Mai 2010");
    row("fr June", "fr", QDate(2010, 6, 25), "25 Juin 2010");
    // Juin and juillet share their first three letters, so a cut at three would not tell July from
    // June.
    row("fr July", "fr", QDate(2010, 7, 14), "14 Jul 2010");
    row("fr August", "fr", QDate(2010, 8, 31), "31 Août 2010");
    row("fr September", "fr", QDate(2010, 9, 2), "2 Sep 2010");
    row("fr October", "fr", QDate(2010, 10, 11), "11 Oct 2010");
    row("fr November", "fr", QDate(2010, 11, 28), "28 Nov 2010");
    row("fr December", "fr", QDate(2009, 12, 31), "31 Déc 2009");
    // A year below 1000 is filled with zeros to four digits: 987 gives "0987".
    row("year in four digits", "en", QDate(987, 6, 5), "5 Jun 0987");
    row("no date", "en", QDate(), "");
  }
  void reportDate() {
    QFETCH(QString, language);
    QFETCH(QDate, today);
    QFETCH(QString, shown);
    const QString text = reportDateText(today, localeOf(language));
    QCOMPARE(text, shown);
    // The fields that show the date hold 12 characters: every date fits them.
    QVERIFY(text.size() <= 12);
  }

  void reportTime_data() {
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("shown");
    QTest::newRow("morning, two digits each") << QTime(9, 5, 7) << "09:05:07";
    QTest::newRow("midnight") << QTime(0, 0, 0) << "00:00:00";
    QTest::newRow("afternoon in 24 hours") << QTime(23, 59, 59) << "23:59:59";
    // A default QTime is invalid, unlike midnight, which is a real time and has its own row.
    QTest::newRow("no time") << QTime() << "";
  }
  void reportTime() {
    QFETCH(QTime, time);
    QFETCH(QString, shown);
    QCOMPARE(reportTimeText(time), shown);
  }
};

NR4_TEST(DateTextTest)
#include "DateTextTest.moc"
