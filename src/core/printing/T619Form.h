#pragma once
// The transmittal page of a return: the T619 form filled in for the transmitter and the return
// just made, with the instructions for filing the XML file over the Internet below it, in the
// transmitter's language. The form is bilingual, so its captions print in both languages.
#include "core/data/Records.h"
#include "core/printing/Page.h"

#include <QString>

namespace nr4::printing {

// The drawing, placed 400 mils from the left and 260 from the top of the page.
inline constexpr const char* kT619FormResource = ":/forms/t619.svg";

// The tax authority's test transmitter, whose test returns the form marks as tests.
inline constexpr std::int32_t kT619TestTransmitter = 5839;

struct TransmittalFacts {
  Transmitter transmitter;
  qint64 summaries = 0;
  qint64 workFile = 0; // the work file of the last summary: NR4RCTTAX.002 is 2
  QString taxYear;
  QString fileName; // the return's short file name
  QString location; // the data directory, without its final separator
  QString date;     // today's, as the reports print it
};

// The transmitter writes in French when its language is "1".
bool transmitterIsFrench(const Transmitter& t);

Page transmittalPage(const TransmittalFacts& facts);

} // namespace nr4::printing
