#pragma once
// The printers a test says the system has, in place of the CUPS queues of the machine it runs
// on, for the life of the object; the previous source is put back afterwards.
//
//   nr4test::ScriptedPrinters printers({"Office", "Front desk"}, "Office");
//   nr4test::ScriptedPrinters none({}, {});  // a machine without any printer
#include "render/Printers.h"

namespace nr4test {

class ScriptedPrinters final : public nr4::render::PrinterSource {
public:
  ScriptedPrinters(QStringList names, QString defaultName)
      : list_{std::move(names), std::move(defaultName)},
        previous_(nr4::render::setPrinterSource(this)) {}
  ~ScriptedPrinters() override { nr4::render::setPrinterSource(previous_); }
  ScriptedPrinters(const ScriptedPrinters&) = delete;
  ScriptedPrinters& operator=(const ScriptedPrinters&) = delete;

  nr4::render::PrinterList printers() override { return list_; }

private:
  nr4::render::PrinterList list_;
  nr4::render::PrinterSource* previous_; // last member: installed once the list exists
};

} // namespace nr4test
