// Starts the program: the program-wide settings from the settings file, the operators'
// table kept open for the whole run, the main window and the splash window.
#include "data/LookupFiles.h"
#include "data/Records.h"
#include "data/Table.h"
#include "maintenance/BrowseOperators.h"
#include "maintenance/OperatorRules.h"
#include "shell/AppFrame.h"
#include "shell/ErrorManager.h"
#include "shell/Globals.h"
#include "shell/MessageBoxes.h"
#include "shell/ProfileFile.h"
#include "shell/Splash.h"
#include "shell/StartUp.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QTimer>

using namespace nr4;

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("nr4"));
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/nr4.svg")));

  QCommandLineParser options;
  options.setApplicationDescription(QStringLiteral("NR4 - 2009"));
  options.addHelpOption();
  const QCommandLineOption start(QStringLiteral("start"), QStringLiteral("Start-up directory of the shared tables (default: the working directory)."), QStringLiteral("DIR"));
  const QCommandLineOption settingsFile(QStringLiteral("settings"), QStringLiteral("Settings file (default: Corvane.ini in the configuration directory)."), QStringLiteral("FILE"));
  options.addOption(start);
  options.addOption(settingsFile);
  options.process(app);

  MessageBoxes boxes;
  const QString startDir = options.isSet(start) ? options.value(start) : QDir::currentPath();
  if (!QDir(startDir).exists() || !QDir::setCurrent(startDir)) {
    MessageRequest r;
    r.caption = QStringLiteral("NR4 - 2009");
    r.text = QStringLiteral("The start-up directory %1 does not exist.").arg(QDir::toNativeSeparators(startDir));
    r.icon = MessageIcon::Stop;
    boxes.show(r);
    return 1;
  }
  ProfileFile settings(options.isSet(settingsFile) ? options.value(settingsFile) : ProfileFile::defaultSettingsPath());
  startUpSettings(startDir, settings);
  // The lookup files are delivered inside the program and laid down on first start.
  if (QString error; !installLookupFiles(G.StartPath, &error)) {
    MessageRequest r;
    r.caption = QStringLiteral("NR4 - 2009");
    r.text = error;
    r.icon = MessageIcon::Stop;
    boxes.show(r);
    return 1;
  }

  Workspace ws;
  Table<Users> users(ws, tables::Users);
  if (!users.open())
    return 1; // reported, fatal
  G.User = currentOperator(users);

  AppFrame frame(settings);
  frame.show();
  QTimer::singleShot(0, &frame, [&frame, &users] {
    auto* splash = new Splash(&frame);
    QObject::connect(&frame, &AppFrame::firstChoice, splash, &QWidget::close);
    // With no operator on file yet, the first thing to do is enter one. Looked at once the
    // choice that closed the splash has run, so its own operator browse is not doubled.
    QObject::connect(splash, &Splash::closed, &frame, [&frame, &users] {
      QTimer::singleShot(0, &frame, [&frame, &users] {
        if (noOperatorOnFile(users) && !frame.findChild<BrowseOperators*>())
          frame.openChild(new BrowseOperators);
      });
    });
    splash->show();
  });
  const int code = QApplication::exec();
  users.close();
  return code;
}
