/*
 * Runs a long recount inside the event loop by cutting it into short timer ticks. Each tick lets
 * the recount read for a slice, copies its running totals into members bound to the entries, and
 * moves the progress bar. When the reading finishes, the last tick calls closeRequest(), which
 * stores the counts and enables Close; the button later calls the same method, which then finds
 * `done_` set and accepts. A failed read only stops the timer, which leaves Cancel as the way out.
 */
#include "ui/maintenance/ShowTotals.h"

#include "core/base/Globals.h"
#include "ui/kit/Texts.h"
#include "ui/kit/Widgets.h"

#include <QElapsedTimer>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

namespace nr4 {
namespace {
constexpr UiText kTexts[] = {
    {"", "Processing Records", "Traitement des enregistrements"},
    {"L_SLIPCOUNT_PROMPT", "NR4 slips", "Feuillets NR4"},
    {"L_ONFILE_PROMPT", "On file", "Sur le fichier"},
    {"LINE1", "Line 1", "Ligne 1"},
    {"LINE2", "Line 2", "Ligne 2"},
    {"TOTALS", "Totals", "Totaux"},
    {"L_BOX16_GROSS_PROMPT", "Gross", nullptr},
    {"L_BOX17_WITHHELD_PROMPT", "Withheld", nullptr},
    {"L_BOX26_GROSS_PROMPT", "Gross", nullptr},
    {"L_BOX27_WITHHELD_PROMPT", "Withheld", nullptr},
    {"L_TOTGROSS_PROMPT", "Gross", nullptr},
    {"L_TOTWITHHELD_PROMPT", "Withheld", nullptr},
    {"PCTTEXT", "0% Completed", nullptr},
    {"CANCEL", "Cancel", "&Annuler"},
    {"CLOSE", "Close", "&Fermer"},
};

// A timer tick reads for at most this long, so that a key or a click waits no longer.
constexpr int kSliceMs = 50;
// The clock is looked at between batches, not inside one, so a larger batch lets a tick overrun
// its slice by more.
constexpr int kBatch = 64;
// With up to about 50 ms of reading in each 100 ms period, roughly half the time is left to
// painting and input.
constexpr int kTickMs = 100;

// Two display-only figures under their prompts, "Gross" and "Withheld" in a group.
QGroupBox* panel(const char* group, QLineEdit* gross, QLineEdit* withheld) {
  // The prompts take their names from the entries, so both entries must have been named before
  // they are passed in; the entry L_BOX16_GROSS, for instance, gets its caption from the
  // L_BOX16_GROSS_PROMPT row of the text table.
  auto* box = named(new QGroupBox, QString::fromLatin1(group));
  auto* grid = new QGridLayout(box);
  grid->addWidget(prompt(gross->objectName()), 0, 0);
  grid->addWidget(gross, 0, 1);
  grid->addWidget(prompt(withheld->objectName()), 1, 0);
  grid->addWidget(withheld, 1, 1);
  return box;
}
} // namespace

// The tables here are the window's own, opened on its own workspace, not the opener's. In the
// class the workspace is declared before the tables built on it, and the recount after them, so
// destruction runs in the opposite order and nothing outlives what it was built on.
ShowTotals::ShowTotals(std::int32_t payer, QWidget* parent)
    : QDialog(parent), payers_(ws_, tables::Payer), recipients_(ws_, tables::Recipient),
      thermometer_(new QProgressBar), percent_(new QLabel), close_(new QPushButton),
      figures_(QStringLiteral("ShowTotals")) {
  setObjectName(QStringLiteral("ShowTotals"));
  setProperty("helpTopic", QStringLiteral("PayerTotals.htm"));

  const auto figure = [](const char* name) { return displayOnly(QString::fromLatin1(name)); };
  QLineEdit* onFile = figure("L_ONFILE");
  QLineEdit* slips = figure("L_SLIPCOUNT");
  QLineEdit* box16 = figure("L_BOX16_GROSS");
  QLineEdit* box17 = figure("L_BOX17_WITHHELD");
  QLineEdit* box26 = figure("L_BOX26_GROSS");
  QLineEdit* box27 = figure("L_BOX27_WITHHELD");
  QLineEdit* totalGross = figure("L_TOTGROSS");
  QLineEdit* totalWithheld = figure("L_TOTWITHHELD");
  // Each entry is bound to a member of this window, not to a record: showFigures() fills the
  // members and load() carries them to the screen.
  figures_.number(onFile, &onFile_, 10);
  figures_.number(slips, &slips_, 10);
  figures_.money(box16, &box16_, 15);
  figures_.money(box17, &box17_, 15);
  figures_.money(box26, &box26_, 15);
  figures_.money(box27, &box27_, 15);
  figures_.money(totalGross, &totalGross_, 15);
  figures_.money(totalWithheld, &totalWithheld_, 15);
  figures_.setReadOnly(true);

  auto* counts = new QGridLayout;
  counts->addWidget(named(new QLabel, QStringLiteral("L_SLIPCOUNT_PROMPT")), 0, 0);
  counts->addWidget(slips, 0, 1);
  counts->addWidget(named(new QLabel, QStringLiteral("L_ONFILE_PROMPT")), 1, 0);
  counts->addWidget(onFile, 1, 1);
  auto* amounts = new QHBoxLayout;
  amounts->addWidget(panel("LINE1", box16, box17));
  amounts->addWidget(panel("LINE2", box26, box27));
  amounts->addWidget(panel("TOTALS", totalGross, totalWithheld));

  thermometer_->setObjectName(QStringLiteral("THERMOMETER"));
  thermometer_->setRange(0, 100);
  thermometer_->setTextVisible(false);
  percent_->setObjectName(QStringLiteral("PCTTEXT"));
  percent_->setAlignment(Qt::AlignCenter);
  auto* userText = named(new QLabel, QStringLiteral("USERSTRING"));
  userText->setAlignment(Qt::AlignCenter);
  auto* cancel = named(new QPushButton, QStringLiteral("CANCEL"));
  // A push button in a dialog is otherwise an automatic default that Enter would press; with this
  // off for both buttons, Enter cannot cancel a running pass. closeRequest() makes Close the
  // default at the end.
  cancel->setAutoDefault(false);
  close_->setObjectName(QStringLiteral("CLOSE"));
  close_->setAutoDefault(false);
  close_->setEnabled(false); // until the pass is over
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cancel);
  buttons->addWidget(close_);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(counts);
  layout->addLayout(amounts);
  layout->addWidget(thermometer_);
  layout->addWidget(percent_);
  layout->addWidget(userText);
  layout->addLayout(buttons);
  applyTexts(this, kTexts, G.Language);
  // Shows the zeros at once, before the first tick has read anything.
  figures_.load();

  connect(cancel, &QPushButton::clicked, this, &ShowTotals::reject);
  connect(close_, &QPushButton::clicked, this, &ShowTotals::closeRequest);
  if (!payers_.open() || !recipients_.open()) { // told by the table manager
    // Queued, because the opener cannot have connected to or shown a window that is still being
    // constructed; the rejection arrives once control is back in the event loop. The return leaves
    // the timer unstarted, so tick() never meets the missing recount.
    QMetaObject::invokeMethod(this, &ShowTotals::reject, Qt::QueuedConnection);
    return;
  }
  // The pass is as long as the payer's stored count says; the recount may find otherwise.
  payers_.clear();
  payers_.rec.AUTOINC = payer;
  // If the payer cannot be fetched, `expected_` stays 0 and the bar stands at 0 until the pass
  // ends.
  if (payers_.fetch(Payer::KeyAutoInc) == Status::Ok) expected_ = payers_.rec.NUMBERONFILE;
  recount_ = std::make_unique<PayerRecount>(recipients_, payer);
  connect(&timer_, &QTimer::timeout, this, &ShowTotals::tick);
  timer_.start(kTickMs);
}

ShowTotals::~ShowTotals() = default;

// Reads batches until the slice is used up or the state leaves Reading, then shows the figures
// before deciding what follows, so that the final totals appear too and not just the intermediate
// ones.
void ShowTotals::tick() {
  QElapsedTimer slice;
  slice.start();
  PayerRecount::State state = recount_->state();
  while (state == PayerRecount::State::Reading && slice.elapsed() < kSliceMs)
    state = recount_->read(kBatch);
  showFigures();
  if (state == PayerRecount::State::Reading) {
    // With 200 recipients expected, 50 read give 25%; if the file turns out to hold more, 250 read
    // would give 125% and are held at 99. The full 100 is left to closeRequest(), and an expected
    // count of 0 is kept out of the division.
    const qint64 read = recount_->totals().onFile;
    const int percent =
        expected_ > 0 ? static_cast<int>(std::min<qint64>(99, read * 100 / expected_)) : 0;
    thermometer_->setValue(percent);
    percent_->setText(QStringLiteral("%1% Completed").arg(percent));
    return;
  }
  // Stopped for a finished and a failed pass alike, since no later tick has anything to read.
  timer_.stop();
  // A failed read has been told; its partial figures are never stored, and Cancel closes.
  if (state == PayerRecount::State::Finished) closeRequest();
}

// Reached first from tick() with `done_` false, which stores the counts, and then from the Close
// button. If the store succeeded, that click just accepts; if not, it runs the store again and the
// window stays open.
void ShowTotals::closeRequest() {
  if (done_) {
    accept();
    return;
  }
  // Close is enabled before the store is tried, so that a failed store leaves a button to try
  // again with.
  close_->setEnabled(true);
  close_->setDefault(true);
  close_->setFocus();
  thermometer_->setValue(100);
  percent_->setText(say("100% Complete", "Fini"));
  // A failed store has been told; the next close request tries again.
  done_ = recount_->store(payers_);
}

void ShowTotals::showFigures() {
  const PayerTotals& t = recount_->totals();
  // The recount works in 64 bits but the bound members have 32: a count of 3000000000 is shown as
  // 2147483647 instead of going through a cast that cannot hold it.
  const auto shown = [](qint64 n) {
    return static_cast<std::int32_t>(std::min<qint64>(n, std::numeric_limits<std::int32_t>::max()));
  };
  onFile_ = shown(t.onFile);
  slips_ = shown(t.slipCount);
  box16_ = t.box16Gross;
  box17_ = t.box17Withheld;
  box26_ = t.box26Gross;
  box27_ = t.box27Withheld;
  totalGross_ = t.totalGross();
  totalWithheld_ = t.totalWithheld();
  figures_.load();
}

void ShowTotals::reject() {
  // A closed dialog can live on as an object, and a timer still running would carry the pass to
  // its end and store the counts after a Cancel.
  timer_.stop();
  QDialog::reject();
}

} // namespace nr4
