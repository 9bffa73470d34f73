#pragma once
// File › Print Setup: the choice of printer in the system's printer dialog. The interface
// reaches the print support through this folder only.
class QWidget;

namespace nr4 {

// Shows the printer dialog over `parent` and waits for its answer.
void choosePrinter(QWidget* parent);

} // namespace nr4
