#pragma once
// The printers of this computer and its default one, as CUPS knows them, named as Qt Print
// Support names them ("queue", or "queue/instance"), so that a name chosen in Qt's printer
// dialog and a name read here are the same text. A computer without any printer is a normal
// case: the list is empty and the default blank.
//
// The list comes from a source that a test can replace (setPrinterSource), as the message
// service is replaced: the windows and the headless commands always read CUPS.
#include <QString>
#include <QStringList>

namespace nr4::render {

QStringList printerNames(); // the CUPS queues, as Qt Print Support names them
QString defaultPrinter();   // the system's default queue, blank when none
bool printerExists(const QString& name);

struct PrinterList {
  QStringList names;
  QString defaultName; // blank when the system has no default printer
};

class PrinterSource {
public:
  virtual ~PrinterSource() = default;
  virtual PrinterList printers() = 0;
};

// Installs `source` (nullptr: CUPS again) and returns the one it replaces.
PrinterSource* setPrinterSource(PrinterSource* source);

} // namespace nr4::render
