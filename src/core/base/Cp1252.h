#pragma once
// The Windows-1252 character set, in which every text of the program is stored, printed
// and filed: which characters it holds, its bytes, and its letter-case folding.
#include <QByteArray>
#include <QString>
#include <optional>

namespace nr4::cp1252 {

// True when every character of the text has a Windows-1252 byte.
bool holds(QStringView text);
// Index of the first character Windows-1252 cannot hold, or -1.
qsizetype firstForeign(QStringView text);
// Encodes text that `holds`; characters it cannot hold are never substituted: nullopt.
std::optional<QByteArray> encode(const QString& text);
// Decodes bytes; the five bytes that Windows-1252 leaves undefined map to U+FFFD.
QString decode(const QByteArray& bytes);

// Upper-case form of one character within the repertoire ("é" -> "É", "ÿ" -> "Ÿ", "œ" -> "Œ").
char16_t fold(char16_t c);
// The text with letter case and accents removed, each letter as its base letter in capitals
// ("États-Unis" -> "ETATS-UNIS", "Œuvre" -> "OEUVRE", "Straße" -> "STRASSE").
QString baseLetters(QStringView text);
// How many characters at the start of `text` the base letters of `prefix` cover ("États-Unis"
// begins with "etats": 5), or -1 when `text` does not begin with them: the type-ahead of a
// no-case key, which finds "États" from "Etats" as from "États".
qsizetype noCasePrefixLength(QStringView text, QStringView prefix);

// Compares two texts without regard to letter case, as a reader of French or English orders
// them: first by their base letters (accents set aside: "Émile" sorts among the E's), then,
// between texts with the same base letters, by the Windows-1252 bytes of the folded
// characters ("Emile" before "Émile"). Two texts are equal only when they differ in letter
// case alone.
int compareNoCase(QStringView a, QStringView b);
// The same comparison on UTF-8 bytes, as the storage engine hands them over.
int compareNoCaseUtf8(const char* a, int lengthA, const char* b, int lengthB);
// The order of files made before the comparison above: the Windows-1252 bytes of the folded
// characters alone. Kept so that such a file is read in the order its keys were built in.
int compareFoldedUtf8(const char* a, int lengthA, const char* b, int lengthB);

} // namespace nr4::cp1252
