#pragma once
// What the two lookup windows share: the entries of one topic (G:LookupTopic when the window
// opens) in a paged list with a tab per sort order and a step locator on the sort column,
// "Select" (or Enter, or a double click) that returns the highlighted entry (accepted), and
// "Close" or Esc that return nothing (rejected). The window opens its own Lookup table, in
// the language then in effect, and keeps it while open. There is nothing to insert, change or
// delete: the codes are delivered with the program.
#include "core/data/Records.h"
#include "core/data/Table.h"
#include "core/data/Workspace.h"
#include "core/shell/DataDirectory.h"

#include <QDialog>

class QPushButton;

namespace nr4 {

class RecordBrowser;

class LookupBrowse : public QDialog {
  Q_OBJECT
public:
  // False when the Lookup file could not be opened; the failure has been reported.
  bool isReady() const { return ready_; }
  std::int32_t topic() const { return topic_; }
  // Moves the highlight to the entry of that record number, if the list shows it.
  void highlight(std::int32_t autoInc);
  // The entry that Select returned.
  const Lookup& chosen() const { return chosen_; }

protected:
  // `codeColumn`: the list shows the code before the description.
  LookupBrowse(bool codeColumn, QWidget* parent);
  // A sort order of the topic's entries, Lookup::Key_Code or Key_Desc, on a tab captioned
  // `caption`; the first order added is shown, on the first entry.
  void addOrder(const QString& caption, int key);
  // The window's layout: the list above, the buttons below.
  void arrange();

  RecordBrowser* list_;
  QPushButton* select_;
  QPushButton* close_;

private:
  void selectHighlighted();
  void keepTopic(); // the topic's range for the next order shown

  Workspace ws_{currentDirectories()};
  Table<Lookup> loo_;
  bool ready_;
  std::int32_t topic_;
  Lookup chosen_;
};

} // namespace nr4
