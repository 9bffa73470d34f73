/*
 * Provides the common frame of the browse windows: a list, a side panel, a row of five buttons and
 * the handling of toolbar commands and Esc. Buttons, list and toolbar all end in the same virtual
 * methods, which the derived window overrides. A derived constructor calls createList first and
 * arrange afterwards, since arrange lays out the list that createList made. Each new highlight
 * updates the buttons and is then passed on to highlightChanged.
 */
#include "ui/maintenance/BrowseWindow.h"

#include "ui/shell/HelpViewer.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace nr4 {

BrowseWindow::BrowseWindow(const QString& objectName, const QString& helpTopic, QWidget* parent)
    : QWidget(parent), buttons_(new QWidget(this)) {
  setObjectName(objectName);
  setProperty("helpTopic", helpTopic);
  auto* row = new QHBoxLayout(buttons_);
  row->setContentsMargins(0, 0, 0, 0);
  // The stretch comes before the buttons and so pushes them to the right end of the row.
  row->addStretch();
  // English captions until the window's text table gives those of its language.
  const std::pair<const char*, const char*> buttons[] = {{"INSERT", "&Insert"},
                                                         {"CHANGE", "&Change"},
                                                         {"DELETE", "&Delete"},
                                                         {"SELECT", "&Select"},
                                                         {"CLOSE", "Close"}};
  for (const auto& [name, caption] : buttons) {
    auto* b = new QPushButton(QString::fromUtf8(caption), buttons_);
    // The object names are what button() searches for and what the windows' text tables use as
    // keys.
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    row->addWidget(b);
  }
  // The lambdas call the virtual methods at the time of the click, when the derived window is
  // fully constructed, so its overrides run.
  connect(button("INSERT"), &QPushButton::clicked, this, [this] { insertRecord(); });
  connect(button("CHANGE"), &QPushButton::clicked, this, [this] { changeRecord(); });
  connect(button("DELETE"), &QPushButton::clicked, this, [this] { deleteRecord(); });
  connect(button("SELECT"), &QPushButton::clicked, this, [this] { selectRecord(); });
  connect(button("CLOSE"), &QPushButton::clicked, this, &QWidget::close);
}

QPushButton* BrowseWindow::button(const char* objectName) const {
  // The result is null for a name that is not in the row, and callers use it unchecked, so pass
  // one of the five names.
  return buttons_->findChild<QPushButton*>(QString::fromLatin1(objectName));
}

RecordBrowser* BrowseWindow::createList(TableBase& listTable,
                                        std::vector<BrowseModel::Column> columns) {
  list_ = new RecordBrowser(listTable, std::move(columns), this);
  connect(list_, &RecordBrowser::highlightChanged, this, [this](std::int64_t rowid) {
    // The buttons are set first, so they already match the new highlight when the derived window
    // fetches its record.
    updateButtons();
    highlightChanged(rowid);
  });
  // Enter or a double click on a record changes it, as the Change button does.
  connect(list_, &RecordBrowser::activated, this, [this] {
    // Change goes first; Select takes over when Change is hidden or disabled, and with neither
    // available nothing happens.
    if (QPushButton* change = button("CHANGE"); change->isVisible() && change->isEnabled())
      changeRecord();
    else if (QPushButton* select = button("SELECT"); select->isVisible() && select->isEnabled())
      selectRecord();
  });
  return list_;
}

void BrowseWindow::arrange(QWidget* side) {
  auto* body = new QHBoxLayout;
  // Each part opens at the room it asks for (the list: its columns whole); what the window
  // gains later goes to the list.
  body->addWidget(list_, 1);
  if (side) body->addWidget(side, 0);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(body);
  layout->addWidget(buttons_);
  updateButtons();
}

void BrowseWindow::updateButtons() {
  // Row id 0 stands for no highlighted record. Before createList has run there is no list, which
  // counts the same.
  const bool any = list_ && list_->highlightedRowid() != 0;
  for (const char* name : {"CHANGE", "DELETE", "SELECT"})
    button(name)->setEnabled(any);
}

void BrowseWindow::toolbarCommand(ToolbarCommand command) {
  // The list is offered the command first; what it does not take is matched to a button or to
  // Help.
  if (list_ && list_->listCommand(command)) return;
  const auto press = [this](const char* name) {
    // Going through the button means that a command its window has hidden or disabled does nothing
    // from the toolbar either.
    if (QPushButton* b = button(name); b->isVisible() && b->isEnabled()) b->click();
  };
  switch (command) {
  case ToolbarCommand::Insert:
    press("INSERT");
    break;
  case ToolbarCommand::Change:
    press("CHANGE");
    break;
  case ToolbarCommand::Delete:
    press("DELETE");
    break;
  case ToolbarCommand::Select:
    press("SELECT");
    break;
  case ToolbarCommand::Help:
    HelpViewer::show(helpTopic());
    break;
  default:
    break;
  }
}

void BrowseWindow::keyPressEvent(QKeyEvent* event) {
  // A plain QWidget does not close on Esc as a dialog does. close() runs closeEvent, just as the
  // Close button does, so a window can still refuse.
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

} // namespace nr4
