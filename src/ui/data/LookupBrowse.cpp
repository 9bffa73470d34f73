/*
 * Offers the entries of one topic as a pick list and keeps a copy of the one selected. The
 * constructor opens the table and builds the list and buttons; the derived window then calls
 * addOrder for each sort order and arrange to lay them out. Lists, highlighting and selection
 * share the one record buffer loo_, which is why keepTopic writes the topic into it again and
 * again.
 */
#include "ui/data/LookupBrowse.h"

#include "core/data/LookupCodes.h"
#include "ui/kit/RecordBrowser.h"
#include "ui/kit/Texts.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace nr4 {
namespace {
constexpr int kCodeWidth = 4;  // LOO:ABBREVIATION
constexpr int kDescWidth = 35; // LOO:DESC
constexpr int kRowsShown = 15;

QPushButton* button(const char* object) {
  auto* b = new QPushButton;
  b->setObjectName(QString::fromLatin1(object));
  return b;
}
} // namespace

LookupBrowse::LookupBrowse(bool codeColumn, QWidget* parent)
    : QDialog(parent), select_(button("SELECT")), close_(button("CLOSE")),
      loo_(ws_, tables::Lookup), ready_(loo_.open()), topic_(LookupTopic) {
  setProperty("helpTopic", QStringLiteral("Lookup.htm"));

  std::vector<BrowseModel::Column> columns;
  if (codeColumn)
    columns.push_back(
        {say("Abbreviation", "Abréviation"), [this] { return loo_.rec.ABBREVIATION; }});
  columns.push_back({say("Description", "Description"), [this] { return loo_.rec.DESC; }});
  keepTopic();
  list_ = new RecordBrowser(loo_, std::move(columns));

  QTableView* view = list_->view();
  const int charWidth = view->fontMetrics().averageCharWidth();
  const int padding = charWidth * 3;
  // With an average character of 7 pixels the padding is 21 and this column takes 35 * 7 + 21 =
  // 266.
  int width = kDescWidth * charWidth + padding;
  if (codeColumn) {
    // The header's own text is wider than four characters of code.
    const QString header = list_->model()->headerData(0, Qt::Horizontal).toString();
    const int codeWidth =
        std::max(kCodeWidth * charWidth,
                 view->horizontalHeader()->fontMetrics().horizontalAdvance(header)) +
        padding;
    view->setColumnWidth(0, codeWidth);
    width += codeWidth;
  }
  view->setMinimumSize(width + padding, view->verticalHeader()->defaultSectionSize() * kRowsShown);

  select_->setDefault(true);
  connect(select_, &QPushButton::clicked, this, &LookupBrowse::selectHighlighted);
  connect(close_, &QPushButton::clicked, this, &QDialog::reject);
  connect(list_, &RecordBrowser::activated, this, &LookupBrowse::selectHighlighted);
}

void LookupBrowse::keepTopic() {
  loo_.clear();
  loo_.rec.TOPIC = topic_;
}

// The callback clears the buffer before it stores the typed text, so nothing left from an earlier
// record takes part in the search.
void LookupBrowse::addOrder(const QString& caption, int key) {
  keepTopic();
  list_->addOrder(caption, key, 1, [this, key](const QString& typed) {
    keepTopic();
    (key == Lookup::Key_Code ? loo_.rec.ABBREVIATION : loo_.rec.DESC) = typed;
  });
  list_->reload();
  select_->setEnabled(list_->rowCount() > 0);
}

void LookupBrowse::arrange() {
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(select_);
  buttons->addWidget(close_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_);
  layout->addLayout(buttons);
  list_->view()->setFocus();
}

// A number that names no entry, or one of another topic, leaves the highlight where it was. The
// topic is restored either way, since the fetch used the shared buffer.
void LookupBrowse::highlight(std::int32_t autoInc) {
  if (fetchLookup(loo_, autoInc) && loo_.rec.TOPIC == topic_) list_->highlightBuffer();
  keepTopic();
}

// Without a highlighted row, or when it cannot be read again, the window stays open and chosen_
// keeps its value.
void LookupBrowse::selectHighlighted() {
  const std::int64_t rowid = list_->highlightedRowid();
  if (rowid == 0 || loo_.fetchRowid(rowid) != Status::Ok) return;
  chosen_ = loo_.rec;
  accept();
}

} // namespace nr4
