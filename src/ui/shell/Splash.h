#pragma once
// The small window with the program's name shown at start-up. It goes after five seconds, on
// a click, when it loses the focus, or on the first menu or toolbar choice.
#include <QWidget>

namespace nr4 {

class Splash : public QWidget {
  Q_OBJECT
public:
  explicit Splash(QWidget* parent);

signals:
  void closed();

protected:
  void mousePressEvent(QMouseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

private:
  bool closing_ = false;
};

} // namespace nr4
