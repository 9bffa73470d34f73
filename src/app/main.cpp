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
  return QApplication::exec();
}

} // namespace

int main(int argc, char** argv) {
  cli::Invocation call = cli::parseInvocation(argumentsOf(argc, argv));
  if (call.kind != cli::Invocation::Kind::Window && !call.toolkitMayKnow) {
    QCoreApplication app(argc, argv); // no display needed
    QCoreApplication::setApplicationName(QStringLiteral("nr4"));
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
