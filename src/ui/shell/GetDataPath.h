#pragma once
// The window in which the user chooses the data directory: the payer and recipient files of
// every window opened afterwards are found there. It keeps the directory it opened on, so
// that leaving with a different one is confirmed.
#include <QDialog>
#include <functional>

class QLineEdit;
class QPushButton;

namespace nr4 {

class ProfileFile;

class GetDataPath : public QDialog {
  Q_OBJECT
public:
  // The directory-selection dialog: returns the directory chosen, or an empty text.
  using DirectoryChooser = std::function<QString(QWidget* parent, const QString& start)>;

  // Opens on the current data directory; a changed directory is stored in `settings`. The
  // window deletes itself once closed.
  explicit GetDataPath(ProfileFile& settings, QWidget* parent = nullptr);

  // Replaces the platform's directory-selection dialog of "Select".
  void setDirectoryChooser(DirectoryChooser chooser) { chooseDirectory_ = std::move(chooser); }

  // Cancel, Escape and the close box: a changed entry is confirmed before it is abandoned.
  void reject() override;

signals:
  // The data directory (and with it the current payer) has changed: the status bar shows
  // the new one.
  void dataPathChanged();

private:
  void ok();
  void select();
  void createDir();
  void leave(int result);

  ProfileFile& settings_;
  QString opening_;
  QLineEdit* dataDir_;
  QPushButton* select_;
  DirectoryChooser chooseDirectory_;
};

} // namespace nr4
