#pragma once
// What the two selection windows share (TagPayers lists the payers, TagRecipients the
// recipients of the current payer): the list with its tag column (a click on the mark flips
// the row) and two sort tabs, the ten tagging commands with their buttons and right-click
// menu, the filter button, the caption, Continue and Cancel, and the count the window gives
// the run that opened it. Tag All and Flip All work a slice of time at a time, so the window
// stays responsive on a list of 100,000 recipients.
//
// A run opens a window through its run() function, which returns at once; the window is
// modal to the run's window and reports the count through `selected` when it closes.
#include "core/data/Workspace.h"
#include "core/selection/Selection.h"
#include "core/selection/TagStore.h"
#include "core/selection/TagWalk.h"
#include "core/shell/DataDirectory.h"
#include "ui/kit/RecordBrowser.h"

#include <QDialog>
#include <QTimer>
#include <functional>
#include <memory>

class QMenu;
class QPushButton;

namespace nr4 {

class SelectionWindow : public QDialog {
  Q_OBJECT
public:
  ~SelectionWindow() override;

  int tagNumber() const { return list_.job; }
  // The result: 0 until Continue selected something.
  std::int32_t count() const { return count_; }
  bool showsTaggedOnly() const { return taggedOnly_; }
  // A Tag All or Flip All is under way.
  bool isBusy() const { return walk_ != nullptr; }
  RecordBrowser* list() const { return browser_; }
  // The buttons by object name: CONTINUE, CANCEL, TAGONE, UNTAGONE, FLIPONE, PREVTAG, TAGALL,
  // UNTAGALL, FLIPALL, NEXTTAG and the filter button SHOWTAGGED.
  QPushButton* button(const char* objectName) const;
  // The right-click menu of the list.
  QMenu* listMenu() const { return menu_; }

  // The command of a button, run as a press of it (also for the menu and the mouse).
  void tagOne();
  void untagOne();
  void flipOne();
  void tagAll();
  void untagAll();
  void flipAll();
  void nextTag();
  void prevTag();
  void toggleFilter();
  void continueSelection();

signals:
  // Once, when the window closes: the count for the run (0: nothing to do).
  void selected(std::int32_t count);

protected:
  // The words that differ between the two windows, English and French.
  struct Words {
    const char* mark;          // of a tagged row: "X", "*"
    const char* allAtOpen[2];  // " - All Payers"
    const char* taggedOnly[2]; // " Tagged Payers Only"
    const char* all[2];        // " All Payers"
    const char* noMoreFrench;  // "There are no more tagged records!"
  };
  // The window's tables are opened in `dirs`: the payers of that data directory are listed.
  SelectionWindow(const SelectionList& list, const Words& words, const Directories& dirs,
                  QWidget* parent);

  // The derived window calls these in its constructor, in this order, once its tables are
  // open: the list over its own list table with the columns after the tag column; its sort
  // orders on the list; the panels beside the list; then start(), which clears the job's tags.
  RecordBrowser* createList(TableBase& listTable, std::vector<BrowseModel::Column> columns);
  void arrange(QWidget* panels);
  void start();

  // The record the selection tags: its record number read from a row of the list, from the
  // walk's buffer, or fetched (with the panels shown) from the row of `rowid` (0 when gone).
  virtual std::int32_t listedRecord() const = 0;
  virtual std::int32_t walkedRecord() const = 0;
  virtual std::int32_t fetchRecord(std::int64_t rowid) = 0;
  // The value a tag of record `ptr` is given.
  virtual QString valueOf(std::int32_t ptr) const = 0;
  // Puts the walk's table in an order over the list's range, before its first record.
  virtual void orderWalk() = 0;
  virtual TableBase& walkTable() = 0;
  virtual TableBase& listTable() = 0;
  // The panels of the record fetched, or blank ones (false).
  virtual void showPanels(bool any) = 0;
  // Run by start() once the job's tags are cleared: what the window tags when it opens, and
  // the row to highlight first (0: the first row).
  virtual std::int64_t preTag() { return 0; }
  // Continue's work (the tags completed or the print sequence built): the count, or -1 when a
  // failure was reported.
  virtual std::int32_t confirm() = 0;

  // Shows a window the derived run() built, modal to `opener`, with `finished` waiting for its
  // count; a window that is not `ready` (its failure told) is deleted and `finished` gets 0.
  static bool launch(SelectionWindow* window, bool ready, QWidget* opener,
                     std::function<void(std::int32_t)> finished);

  Workspace& workspace() { return ws_; }
  TagStore& tags() { return tags_; }
  const SelectionList& selection() const { return list_; }
  int language() const { return language_; }
  QString text(const char* english, const char* french) const;

  void done(int result) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  std::int32_t highlightedRecord();
  void refresh(std::int64_t rowid = 0);
  void startWalk(TagWalk::Action action);
  void walkStep();
  void stopWalk();
  void findTag(bool forward);
  void updateButtons();
  void setCaption(const char* const (&suffix)[2]);
  void flipRow(int row);

  Workspace ws_;
  TagStore tags_;
  SelectionList list_;
  Words words_;
  int language_;
  QString jobCaption_;
  bool taggedOnly_ = false;
  std::int32_t count_ = 0;
  bool reported_ = false;
  RecordBrowser* browser_ = nullptr;
  QWidget* buttons_;
  QMenu* menu_;
  std::unique_ptr<TagWalk> walk_;
  QTimer walkTimer_;
};

// The operator check of both windows: false, after "Operator Required", when none is chosen.
bool selectionOperatorChosen();

} // namespace nr4
