#pragma once
// The NR4 slip run of the window ("Slips - Select Payers" and "Slips - Select Individuals"): the
// selection of the slips, the print setup of job 601, the recipients' own PDF files when the
// recipient copy is printed and the operator wants them, then each chosen copy in its order
// (recipient, government, payer, office, extra), made in the background with its progress and
// Cancel and sent to the preview (the first copy printed only, when forms are previewed) or to
// the printer. A copy goes only when the one before was sent and the operator did not leave a
// preview with Cancel; a copy cancelled while it is made prints nothing of itself.
#include "core/printing/SlipRun.h"

#include <QObject>
#include <QPointer>
#include <memory>
#include <vector>

class QWidget;

namespace nr4 {

class ProfileFile;

class SlipPrintRun : public QObject {
  Q_OBJECT
public:
  enum class Select { Recipients = 1, Payers = 2 }; // G:MenuOption
  enum class Step { Selection, Setup, Copy };

  // Starts the run over `opener`'s window; it deletes itself when it ends.
  static SlipPrintRun* start(QWidget* opener, ProfileFile& settings, Select select);

  // The copies the run prints, from the setup, in their order.
  const std::vector<printing::SlipCopy>& copies() const { return copies_; }

signals:
  // Each window a step opens, as it opens (tests answer them); for Copy the progress window.
  void stepWindow(nr4::SlipPrintRun::Step step, QWidget* window);
  // A copy went to the preview (previewed) or to the printer, and how it ended.
  void copySent(nr4::printing::SlipCopy copy, bool previewed, bool printed);
  void finished();

private:
  SlipPrintRun(QWidget* opener, ProfileFile& settings, Select select);
  void select();
  void setup();
  void askRecipientFiles();
  void nextCopy();
  void makeCopy(printing::SlipCopy copy);
  void sendCopy(const std::shared_ptr<printing::SlipRun>& run);
  void writeRecipientFiles(const printing::SlipRun& run);
  void end();

  QPointer<QWidget> opener_;
  ProfileFile& settings_;
  Select select_;
  std::vector<printing::SlipCopy> copies_;
  std::size_t next_ = 0;
  QString printer_;
  int paperTray_ = 0;
  QString recipientDir_; // blank: no recipient files
};

} // namespace nr4
