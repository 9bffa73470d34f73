#pragma once
// The program's help: HTML pages shipped with it, one folder per language, shown in a help
// window with contents, search and the page of the window that asked.
#include <QWidget>

class QLineEdit;
class QListWidget;
class QTextBrowser;

namespace nr4 {

class HelpViewer : public QWidget {
  Q_OBJECT
public:
  enum class Page { Topic, Contents, Search, HowToUse };
  // Opens (or raises) the help window of the current help folder at a topic or page.
  static HelpViewer* show(const QString& topic, Page page = Page::Topic);
  // The resource path of a topic in the help folder of the current language.
  static QString topicUrl(const QString& helpFolder, const QString& topic);
  // The topic of a window: the "helpTopic" property of the widget or of the nearest window
  // around it that has one; the overview otherwise.
  static QString topicOf(const QWidget* widget);
  // F1 anywhere in the program opens the topic of the window that has the focus.
  static void installHelpKey();
  // Closes the help window, if one is open: the program ends with its main window.
  static void closeOpen();

  QString currentTopic() const;

protected:
  void keyPressEvent(QKeyEvent* event) override;

private:
  explicit HelpViewer(const QString& helpFolder);
  void placeOnScreen();
  void open(const QString& topic);
  void search(const QString& words);

  QString folder_;
  QTextBrowser* browser_;
  QLineEdit* searchEntry_;
  QListWidget* results_;
};

} // namespace nr4
