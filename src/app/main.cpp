#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("NR4 - 2009"));
  window.resize(900, 600);
  window.show();
  return QApplication::exec();
}
