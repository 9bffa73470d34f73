#pragma once
// The system's printer dialog, the one place the windows reach Qt Print Support: the message
// service of the windows shows it when a setup asks for another printer. Qt's dialog knows
// no paper bins, so it carries a page of ours with the paper sources of the paper-source table.
#include "core/base/MessageService.h"

#include <optional>

class QComboBox;
class QWidget;

namespace nr4 {

std::optional<PrinterChoice> showPrinterDialog(const PrinterRequest& request, QWidget* parent);

// A drop list of the paper sources in the interface language, showing `current`; a number
// without a name is listed as "UNKNOWN", so that it is kept as it is unless another is chosen.
QComboBox* paperSourceList(const QString& name, int current);
int chosenPaperSource(const QComboBox* list);

} // namespace nr4
