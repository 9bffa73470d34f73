#pragma once
// "Magnetic Media File Name": the first window of the filing command, in which the user draws
// the random number and sets the submission number that name the XML return. OK (with a
// drawn number and a submission number of at least 1) sets G.XMLFILENAMESHORT and
// G.XMLFILENAME and closes with result 1; Cancel closes with 0.
#include <QDialog>
#include <cstdint>

class QLineEdit;
class QPushButton;

namespace nr4 {

class RevCanFileName : public QDialog {
  Q_OBJECT
public:
  explicit RevCanFileName(QWidget* parent = nullptr);

  std::int32_t randomNumber() const { return random_; }
  // The random number of the button, replaceable by tests.
  void setDrawer(std::int32_t (*draw)()) { draw_ = draw; }

private:
  void drawNumber();
  void submissionAccepted();
  void ok();
  void refreshName();
  int submissionNumber() const;

  std::int32_t random_;
  std::int32_t (*draw_)();
  QLineEdit* randomShown_;
  QLineEdit* submission_;
  QLineEdit* fileName_;
};

} // namespace nr4
