#pragma once
// The dialog in which the user types a directory to create, with every missing level above
// it. It keeps the directory it started with, so that Cancel gives it back unchanged.
#include <QDialog>

class QLineEdit;
class QPushButton;

namespace nr4 {

class CreateNewDir : public QDialog {
  Q_OBJECT
public:
  // Opens on `start` (a directory ending with "/"); its opener shows it with openModalTo.
  CreateNewDir(const QString& start, QWidget* parent);

  // Once closed: the directory created, ending with "/", or the starting one after Cancel.
  QString chosen() const { return chosen_; }

protected:
  void showEvent(QShowEvent* event) override;

private:
  void doIt();

  QString chosen_;
  QLineEdit* pathNew_;
  bool placed_ = false;
};

} // namespace nr4
