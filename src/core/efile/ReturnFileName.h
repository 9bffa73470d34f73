#pragma once
// The name of the XML return file: "NR4-", the tax year, "-", the eight-digit random number,
// "-", the submission number in three digits, ".xml" (NR4-2009-48213377-001.xml). Characters
// 10 to 17 are the random number, the return's submission reference.
#include <QString>
#include <cstdint>

namespace nr4 {

// The random number shown before one is drawn; a return is never named with it.
inline constexpr std::int32_t kUndrawnRandomNumber = 12345678;

QString returnFileName(const QString& taxYear, std::int32_t randomNumber, int submissionNumber);
// A random number of eight digits from the system's random source.
std::int32_t drawRandomNumber();

} // namespace nr4
