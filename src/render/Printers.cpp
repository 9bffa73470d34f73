/*
 * Gets the whole printer list from the installed source, or from CUPS when none is installed, on
 * each call and hands back the part asked for; nothing is cached, so two calls in a row may see
 * different lists.
 */
#include "render/Printers.h"

#include <atomic>
#include <cups/cups.h>

namespace nr4::render {
namespace {

QString nameOf(const cups_dest_t& dest) {
  QString name = QString::fromLocal8Bit(dest.name);
  if (dest.instance) name += u'/' + QString::fromLocal8Bit(dest.instance);
  return name;
}

class CupsPrinters final : public PrinterSource {
public:
  PrinterList printers() override {
    PrinterList list;
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests(&dests);
    for (int i = 0; i < count; ++i) {
      list.names << nameOf(dests[i]);
      if (dests[i].is_default) list.defaultName = list.names.last();
    }
    // CUPS allocated the array and its strings; they can go now because the names were copied into
    // QStrings.
    cupsFreeDests(count, dests);
    return list;
  }
};

std::atomic<PrinterSource*> installed{nullptr};

PrinterList current() {
  static CupsPrinters cups;
  PrinterSource* source = installed.load();
  return (source ? *source : static_cast<PrinterSource&>(cups)).printers();
}

} // namespace

QStringList printerNames() {
  return current().names;
}

QString defaultPrinter() {
  return current().defaultName;
}

bool printerExists(const QString& name) {
  return !name.isEmpty() && current().names.contains(name);
}

// The swap is one atomic step. Only the pointer is kept, so the source must outlive its
// installation.
PrinterSource* setPrinterSource(PrinterSource* source) {
  return installed.exchange(source);
}

} // namespace nr4::render
