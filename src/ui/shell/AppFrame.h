#pragma once
// The main window: a multi-document frame with the menu of every command, the toolbar that
// drives the active child window, and the status bar with the hint, the current payer and
// the data directory. It holds no data; each command opens its own child window.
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
  // Opens a window of a command as a child of the frame and shows it; the frame does not wait.
  void openChild(QWidget* window);

  // Zone 3: the data directory; zone 2: the current payer. Called whenever they change.
  void refreshStatus();
  // The program's main window, or nullptr (a window tested on its own has none).
  static AppFrame* instance();
  // Refreshes the status zones of the main window, when there is one.
  static void refreshStatusBar();
  // Switches the interface language: settings, menu texts, help folder, messages, status.
  void switchLanguage();
  // Sets the text of every menu item in the current language.
  void applyMenuTexts();

signals:
  // The first menu or toolbar choice, which closes the splash window.
  void firstChoice();

protected:
  void closeEvent(QCloseEvent* event) override;

private:
  void buildMenu();
  void buildToolbar();
  void forward(ToolbarCommand command);
  void browseRecipients();
  void dataPath();
  void editAction(const char* slot);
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
