#pragma once
// Text as the fixed-width fields keep it: a field's value is its text without the blanks that
// fill the field out.
#include <QString>
#include <optional>

namespace nr4 {

// `s` without its trailing blanks (spaces only: other white space is text).
QString trimTrailingBlanks(const QString& s);
// The same as a view of `s`, for the checks that run on every field of every record written.
QStringView withoutTrailingBlanks(QStringView s);

// The first control character (U+0000 to U+001F, the tab among them) of the text, which no text
// field keeps and the return cannot hold; the line breaks count only with `lineBreaksToo`, for
// the multi-line notes keep them. Nothing when there is none.
std::optional<char16_t> controlCharacter(QStringView text, bool lineBreaksToo);
// "0009": the code of a character as the messages name it, after "U+".
QString characterCode(char16_t c);

// `text` made the UTF-8 of `bytes` in its own room, which it keeps: a U+FEFF that begins the
// bytes is kept (it is no byte order mark here), a broken sequence becomes U+FFFD. The reads
// of every row and of every cell of a file decode so: the accented letters of two or three
// bytes here, anything else by Qt's decoder.
void decodeUtf8(QString& text, const char* bytes, qsizetype size);

} // namespace nr4
