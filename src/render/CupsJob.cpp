#include "render/CupsJob.h"

#include "core/base/Say.h"
#include "render/PdfOutput.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cups/cups.h>

namespace nr4::render {

std::vector<JobOption> jobOptions(const PrintJob& job) {
  // The pages are Letter and placed to the mil: the paper is asked for by name, so that a
  // queue set up for another size neither scales nor moves them.
  std::vector<JobOption> options{
      {"copies", QByteArray::number(qMax(1, job.copies))},
      {"media", "na_letter_8.5x11in"},
      {"sides", "one-sided"},
  };
  // A source without a name is printed from the printer's default source.
  if (const printing::PaperSource* source = printing::paperSource(job.paperSource))
    options.push_back({"media-source", source->cupsMediaSource});
  return options;
}

namespace {

// The options of one submission, freed however it ends.
struct CupsOptions {
  cups_option_t* list = nullptr;
  int count = 0;
  CupsOptions() = default;
  CupsOptions(const CupsOptions&) = delete;
  CupsOptions& operator=(const CupsOptions&) = delete;
  ~CupsOptions() { cupsFreeOptions(count, list); }
  void add(const char* name, const char* value) {
    count = cupsAddOption(name, value, count, &list);
  }
};

} // namespace

bool printPages(const printing::PageSpool& spool, const std::vector<int>& pages,
                const PrintJob& job, QString* error) {
  // Qt names an instance of a queue "queue/instance": the job goes to the queue with the
  // instance's saved options first, and the job's own over them.
  const QByteArray queue = job.printer.section(u'/', 0, 0).toUtf8();
  const QByteArray instance = job.printer.section(u'/', 1).toUtf8();
  CupsOptions options;
  cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.constData(),
                                       instance.isEmpty() ? nullptr : instance.constData());
  // Never another printer in its place: a queue that is not there is said, and nothing prints.
  if (!dest) {
    *error = say("There is no printer \"%1\" on this computer.",
                 "Il n'y a pas d'imprimante « %1 » sur cet ordinateur.")
                 .arg(job.printer);
    return false;
  }
  for (int i = 0; i < dest->num_options; ++i)
    options.add(dest->options[i].name, dest->options[i].value);
  cupsFreeDests(1, dest);
  for (const JobOption& o : jobOptions(job))
    options.add(o.name.constData(), o.value.constData());

  const QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/nr4-print-XXXXXX"));
  if (!dir.isValid()) {
    *error = say("The pages cannot be made ready for printing: %1.",
                 "Les pages ne peuvent pas être préparées pour l'impression : %1.")
                 .arg(dir.errorString());
    return false;
  }
  const QString pdf = dir.filePath(QStringLiteral("job.pdf"));
  if (!writePdf(spool, pages, pdf, error)) return false;
  const QByteArray title =
      (job.title.isEmpty() ? QStringLiteral("NR4 - 2009") : job.title).toUtf8();
  // CUPS has the file once this returns; the directory goes with it.
  if (cupsPrintFile(queue.constData(), QFile::encodeName(pdf).constData(), title.constData(),
                    options.count, options.list) > 0)
    return true;
  *error = say("The printer %1 did not take the pages: %2.",
               "L'imprimante %1 n'a pas accepté les pages : %2.")
               .arg(job.printer, QString::fromUtf8(cupsLastErrorString()));
  return false;
}

} // namespace nr4::render
