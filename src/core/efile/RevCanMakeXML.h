#pragma once
// RevCanMakeXML: the electronic NR4 return for Internet filing, one XML document written from
// the work records of the filing run. The transmitter record gives the T619 transmittal part;
// each payer's slip records and its summary record give one Return element. The records are
// read once, in order, from every work file of the run (a payer's records may begin in one and
// end in the next), and the document is streamed line by line, so a return of any size costs
// the same memory.
#include "core/base/Progress.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace nr4 {

struct XmlReturnResult {
  enum class Outcome { Written, Cancelled, Failed };
  Outcome outcome = Outcome::Failed;
  QString message; // why it failed, in the program's words; empty otherwise
  qint64 summaries = 0;
  qint64 slips = 0;
  bool replacedEarlier = false; // the return took the place of an earlier file of its name

  bool written() const { return outcome == Outcome::Written; }
};

// Writes the return held by `workFiles`, the work files of one run of RevCanMakeFile in their
// order, to `xmlFileName`, whose file name carries the submission reference (characters 10 to
// 17: the random number of NR4-2009-48213377-001.xml). The document is written under a new
// temporary name beside it (a file or link left at that name is removed, never written
// through) and takes its own name only once all of it is on the disk, replacing an earlier file
// of that name in the one step. A run that fails (a damaged work file, a full disk, a kill) or
// is cancelled leaves the earlier return as it was, and never a part of the new one. `progress` is
// told after each work record the number of records read so far and the number of records of all
// the work files.
XmlReturnResult RevCanMakeXML(const QStringList& workFiles, const QString& xmlFileName,
                              const Progress& progress = {});

} // namespace nr4
