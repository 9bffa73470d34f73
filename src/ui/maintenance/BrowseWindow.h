#pragma once
// What every browse window of the maintenance windows shares: the paged list with its sort
// tabs and step locator, the buttons Insert, Change, Delete, Select and Close, the list
// commands of the main toolbar, Esc to close, and its help topic (F1 and the toolbar). A browse
// window derives from it, adds its orders and panels, and implements the commands that
// open its form.
//
//   class BrowsePayers : public BrowseWindow {
//     BrowsePayers(QWidget* parent) : BrowseWindow("BrowsePayers", "BrowsePayers.htm", parent) {
//       ... open tables; list(listTable, columns) ...; addOrder(...); finish layout
//     }
//     void insertRecord() override; void changeRecord() override; ...
//   };
#include "ui/kit/RecordBrowser.h"
#include "ui/shell/ToolbarTarget.h"

#include <QWidget>

class QBoxLayout;
class QPushButton;

namespace nr4 {

// The request a form is opened with and the response it gives back.
enum class Request { Insert, Change, Delete, View };
enum class Response { Completed, Cancelled };

class BrowseWindow : public QWidget, public ToolbarTarget {
  Q_OBJECT
public:
  BrowseWindow(const QString& objectName, const QString& helpTopic, QWidget* parent = nullptr);

  RecordBrowser* list() const { return list_; }
  // The buttons, by object name INSERT, CHANGE, DELETE, SELECT, CLOSE; a window hides those
  // it has no use for.
  QPushButton* button(const char* objectName) const;
  QString helpTopic() const { return property("helpTopic").toString(); }

  void toolbarCommand(ToolbarCommand command) override;

protected:
  // Creates the list over the window's own list table; call once in the constructor.
  RecordBrowser* createList(TableBase& listTable, std::vector<BrowseModel::Column> columns);
  // The layout the derived window puts its list, panels and buttons in: list on the left,
  // `side` (the panels) on the right, the button row below.
  void arrange(QWidget* side = nullptr);

  virtual void insertRecord() {}
  virtual void changeRecord() {}
  virtual void deleteRecord() {}
  virtual void selectRecord() {}
  // The highlighted record changed (0: the list is empty); the window fetches and shows it.
  virtual void highlightChanged(std::int64_t rowid) { static_cast<void>(rowid); }
  // Enables Change, Delete and Select only while a record is highlighted.
  void updateButtons();

  void keyPressEvent(QKeyEvent* event) override;

private:
  RecordBrowser* list_ = nullptr;
  QWidget* buttons_;
};

} // namespace nr4
