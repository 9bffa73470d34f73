#pragma once
// The messages the print setups and File › Print Setup share, in the interface language.
class QString;

namespace nr4 {

// "Required Information Missing": the setup would print nothing.
void sayNothingToPrint();
// A printer the setup was kept with that this computer no longer has: PDF is offered instead.
void sayPrinterMissing(const QString& printer);
// This computer has no printer at all: PDF is offered instead.
void sayNoPrinter();
void saySettingsNotWritten(const QString& settingsPath);

} // namespace nr4
