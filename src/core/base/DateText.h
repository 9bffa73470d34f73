#pragma once
// The date and time texts of the reports and printed forms. Today's date and the clock time are
// passed in, never read here, so that a run prints one date and one time from its first page to
// its last. The language is the locale's, the same locale the run gives the pictures: French when
// it is French, English otherwise.
#include <QDate>
#include <QLocale>
#include <QString>
#include <QTime>

namespace nr4 {

// Day without a leading zero, the month's abbreviation and the four-digit year: "21 Feb 2010",
// "21 Mars 2010". The French form can take 12 characters, so a field that shows it holds 12.
// Blank for a date that is not one.
QString reportDateText(const QDate& today, const QLocale& locale);

// Hours (24 of them), minutes and seconds, two digits each: "09:05:07". Blank for a time that is
// not one.
QString reportTimeText(const QTime& time);

} // namespace nr4
