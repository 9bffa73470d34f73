#pragma once
// The pages of one copy of the NR4 slips: the print sequence of the operator's slip selection
// read row by row (each joined to its recipient and payer), each slip filled and laid out into
// a page spool of the copy's own. A slice of rows at a time, so the window that runs it keeps
// painting; a run without a window takes it in one go. The window and the headless command make
// the same pages through it.
#include "core/base/Progress.h"
#include "core/data/Directories.h"
#include "core/printing/NR4Slip.h"
#include "core/printing/PageSpool.h"

#include <QDeadlineTimer>
#include <QLocale>
#include <memory>
#include <vector>

namespace nr4::printing {

enum class SlipCopy { Recipient, Government, Payer, Office, Extra };

// The copies in the order a run prints them.
inline constexpr SlipCopy kSlipCopies[] = {SlipCopy::Recipient, SlipCopy::Government,
                                           SlipCopy::Payer, SlipCopy::Office, SlipCopy::Extra};

// Whose slip a page of the recipient copy holds.
struct RecipientPage {
  std::int32_t payer = 0;
  std::int32_t recipient = 0;
  QString payerId;
  QString recipientId;
  QString name;
};

class SlipRun {
public:
  // The copy's run over the print sequence of `user`'s slip selection, in a workspace of its
  // own on `dirs`, the amounts in `locale`'s way. Its pages go to a spool of its own, or after
  // the pages of `into` (the copies of a headless run, which go out as one).
  SlipRun(Directories dirs, std::int32_t user, SlipCopy copy, QLocale locale,
          std::shared_ptr<PageSpool> into = {});
  ~SlipRun();
  SlipRun(const SlipRun&) = delete;
  SlipRun& operator=(const SlipRun&) = delete;

  // Opens the tables and the spool and counts the rows; false once it failed (message()).
  bool start();
  // Fills further slips until `deadline` passes; true while rows remain. After the last row the
  // spool holds every page of the copy; after a failure (message()) it holds nothing.
  bool step(QDeadlineTimer deadline = QDeadlineTimer(QDeadlineTimer::Forever));

  SlipCopy copy() const { return copy_; }
  qint64 done() const { return done_; }
  qint64 total() const { return total_; }
  bool failed() const { return failed_; }
  const QString& message() const { return message_; }
  std::shared_ptr<PageSpool> spool() const { return spool_; }
  // The recipient copy: whose slip each page holds, page by page.
  const std::vector<RecipientPage>& recipientPages() const { return recipientPages_; }

private:
  struct Tables;
  bool fail(const QString& why);
  bool put(const Page& page);
  bool row();

  SlipCopy copy_;
  QLocale locale_;
  std::int32_t user_;
  std::unique_ptr<Tables> tables_;
  std::shared_ptr<PageSpool> spool_;
  std::unique_ptr<FormNR4Slip3upPlain> threeUp_;
  std::vector<RecipientPage> recipientPages_;
  qint64 done_ = 0;
  qint64 total_ = 0;
  bool failed_ = false;
  bool finished_ = false;
  QString message_;
};

// Runs `run` to its end in one go, telling `progress` (which may cancel); true when the spool
// holds the copy, false when cancelled or failed (message()).
bool runToEnd(SlipRun& run, const Progress& progress = {});

// The file names of the recipients' own PDF files, one a page of the recipient copy: the payer's
// and the recipient's identifiers and the recipient's name, with every character a file name
// cannot hold on any system replaced; where two would be the same, each gets its recipient's
// record number.
std::vector<QString> recipientPdfNames(const std::vector<RecipientPage>& pages);

} // namespace nr4::printing
