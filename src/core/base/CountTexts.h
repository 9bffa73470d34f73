#pragma once
// The counted things the program's messages speak of, each in the form its number takes, so
// that no message reads "1 problem(s)".
#include <QString>

namespace nr4 {

QString problemsText(qint64 count);     // "1 problem", "2 problems"; "0 problème", "2 problèmes"
QString payersText(qint64 count);       // "1 payer", "3 payers"
QString recipientsText(qint64 count);   // "1 recipient", "3 recipients"
QString operatorsText(qint64 count);    // "1 operator", "3 operators"
QString transmittersText(qint64 count); // "1 transmitter", "0 transmitters"
QString slipsText(qint64 count);        // "1 slip", "12 slips"
QString summariesText(qint64 count);    // "1 summary", "3 summaries"
QString rowsText(qint64 count);         // "1 row", "450 rows"

} // namespace nr4
