#pragma once
// The Windows-1252 character set, in which every text of the program is stored, printed
// and filed: which characters it holds, its bytes, and its letter-case folding.
#include <QByteArray>
#include <QString>
#include <optional>

namespace nr4::cp1252 {

// True when every character of the text has a Windows-1252 byte.
bool holds(const QString& text);
// Index of the first character Windows-1252 cannot hold, or -1.
qsizetype firstForeign(const QString& text);
// Encodes text that `holds`; characters it cannot hold are never substituted: nullopt.
std::optional<QByteArray> encode(const QString& text);
// Decodes bytes; the five bytes that Windows-1252 leaves undefined map to U+FFFD.
QString decode(const QByteArray& bytes);

// Upper-case form of one character within the repertoire ("é" -> "É", "ÿ" -> "Ÿ", "œ" -> "Œ").
char16_t fold(char16_t c);
// Compares two texts without regard to letter case over the whole Windows-1252 repertoire,
// ordering by the Windows-1252 bytes of the folded characters.
int compareNoCase(QStringView a, QStringView b);
// The same comparison on UTF-8 bytes, as the storage engine hands them over.
int compareNoCaseUtf8(const char* a, int lengthA, const char* b, int lengthB);

} // namespace nr4::cp1252
