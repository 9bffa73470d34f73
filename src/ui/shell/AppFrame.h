#pragma once
// The main window: a multi-document frame with the menu of every command (built from the menu
// table), the toolbar that drives the active child window, and the status bar with the hint,
// the current payer and the data directory. It holds no data; each command opens its own child
// window, whose changes the frame hears of by the window's signals.
#include <QMainWindow>
#include <functional>

class QLabel;
class QMdiArea;
class QMenu;
class QWidget;

namespace nr4 {

class ProfileFile;
enum class ToolbarCommand;

class AppFrame : public QMainWindow {
  Q_OBJECT
public:
  explicit AppFrame(ProfileFile& settings);
  ~AppFrame() override;

  QMdiArea* mdiArea() const { return mdi_; }
  ProfileFile& settings() const { return settings_; }
  // Opens a window of a command as a child of the frame and shows it; the frame does not wait.
  // A window tells of a change the status bar shows by a signal of one name, whichever window
  // it is: currentPayerChanged() or dataPathChanged().
  void openChild(QWidget* window);

  // The stored data directory `missing` does not exist: says so, and opens the window that
  // chooses another before any other window can fail on it.
  void chooseMissingDataPath(const QString& missing);

  // Switches the interface language: settings, menu texts, help folder, messages, status.
  void switchLanguage();
  // Sets the text of every menu item in the current language.
  void applyMenuTexts();

public slots:
  // Zone 3: the data directory; zone 2: the current payer. Called whenever they change.
  void refreshStatus();

signals:
  // The first menu or toolbar choice, which closes the splash window.
  void firstChoice();

protected:
  void closeEvent(QCloseEvent* event) override;

private:
  void buildMenu();
  void buildToolbar();
  void forward(ToolbarCommand command);
  void refreshWindowMenu();
  void choose(const std::function<void()>& action);

  ProfileFile& settings_;
  QMdiArea* mdi_;
  QLabel* payerZone_;
  QLabel* dataZone_;
  QMenu* windowMenu_ = nullptr;
  int fixedWindowItems_ = 0;
  bool chosen_ = false;
};

} // namespace nr4
