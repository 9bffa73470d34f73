// Starts the program. With a command (`nr4 make-return …`) it runs the command without a
// window; without one, the main window and the splash window. Both go through the same start:
// the settings, the lookup files and the operators' table kept open for the whole run.
#include "cli/Commands.h"
#include "core/base/Globals.h"
#include "core/base/TaxYear.h"
#include "core/maintenance/OperatorRules.h"
#include "core/shell/ProgramStart.h"
#include "core/shell/StartUp.h"
#include "ui/kit/Messages.h"
#include "ui/maintenance/BrowseOperators.h"
#include "ui/shell/AppFrame.h"
#include "ui/shell/MessageBoxes.h"
#include "ui/shell/Splash.h"

#include <QApplication>
#include <QTimer>

using namespace nr4;

namespace {

QStringList argumentsOf(int argc, char** argv) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i)
    arguments << QString::fromLocal8Bit(argv[i]);
  return arguments;
}

// While the platform starts for a command: a session without XDG_RUNTIME_DIR (a server, cron,
// a container) makes Qt say so on standard error, which is the command's own; the toolkit
// then uses a directory of its choosing, which is all a command needs.
QtMessageHandler toolkitHandler = nullptr;
void quietPlatformStart(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtWarningMsg && text.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR")))
    return;
  if (toolkitHandler) toolkitHandler(type, context, text);
}

int runCommand(const cli::Invocation& call) {
  cli::StandardConsole console;
  return cli::run(call, console);
}

int runWindow(const StartOptions& options) {
  MessageBoxes boxes;
  ProgramStart program;
  if (QString error; !program.begin(options, &error)) {
    if (!error.isEmpty()) { // else reported by the table layer
      showMessage(TaxYear::title(), error, MessageIcon::Stop, okOnly(), Beep::No);
    }
    return cli::kRefused;
  }
  Table<Users>& users = program.users();
  G.User = currentOperator(users);

  AppFrame frame(program.settings());
  frame.show();
  QTimer::singleShot(0, &frame, [&frame, &users, missing = program.missingDataPath()] {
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
    if (!missing.isEmpty()) frame.chooseMissingDataPath(missing);
  });
  return QApplication::exec();
}

} // namespace

int main(int argc, char** argv) {
  cli::Invocation call = cli::parseInvocation(argumentsOf(argc, argv));
  if (call.kind != cli::Invocation::Kind::Window && !call.toolkitMayKnow) {
    // No display is needed: a command paints (the print runs) on Qt's offscreen platform unless
    // the environment names another one.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    toolkitHandler = qInstallMessageHandler(quietPlatformStart);
    QGuiApplication app(argc, argv);
    qInstallMessageHandler(toolkitHandler);
    QGuiApplication::setApplicationName(QStringLiteral("nr4"));
    return runCommand(call);
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("nr4"));
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/nr4.svg")));
  // The toolkit has taken its own options out of the arguments by now.
  call = cli::parseInvocation(QApplication::arguments());
  if (call.kind != cli::Invocation::Kind::Window) return runCommand(call);
  return runWindow(call.options);
}
