/*
 * Builds short phrases that state a count of things, in English or French. Each function passes
 * sayCount the count and four patterns, which must stay in the order English singular, English
 * plural, French singular, French plural. A count of 3 payers gives "3 payers" or "3 payeurs", the
 * number replacing %1.
 */
#include "core/base/CountTexts.h"

#include "core/base/Say.h"

namespace nr4 {

QString problemsText(qint64 count) {
  return sayCount(count, "%1 problem", "%1 problems", "%1 problème", "%1 problèmes");
}
QString payersText(qint64 count) {
  return sayCount(count, "%1 payer", "%1 payers", "%1 payeur", "%1 payeurs");
}
QString recipientsText(qint64 count) {
  return sayCount(count, "%1 recipient", "%1 recipients", "%1 bénéficiaire", "%1 bénéficiaires");
}
QString operatorsText(qint64 count) {
  return sayCount(count, "%1 operator", "%1 operators", "%1 opérateur", "%1 opérateurs");
}
QString transmittersText(qint64 count) {
  return sayCount(count, "%1 transmitter", "%1 transmitters", "%1 émetteur", "%1 émetteurs");
}
QString slipsText(qint64 count) {
  return sayCount(count, "%1 slip", "%1 slips", "%1 feuillet", "%1 feuillets");
}
QString summariesText(qint64 count) {
  return sayCount(count, "%1 summary", "%1 summaries", "%1 sommaire", "%1 sommaires");
}
QString rowsText(qint64 count) {
  return sayCount(count, "%1 row", "%1 rows", "%1 ligne", "%1 lignes");
}

} // namespace nr4
