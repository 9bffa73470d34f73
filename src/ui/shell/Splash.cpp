/*
 * Shows the icon and the title in a frameless window that closes by itself and announces its end
 * once through closed(). Timer, click and loss of activation all lead to close(), and so to
 * closeEvent().
 */
#include "ui/shell/Splash.h"

#include "core/base/TaxYear.h"

#include <QCloseEvent>
#include <QEvent>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace nr4 {

Splash::Splash(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("Splash"));
  setAttribute(Qt::WA_DeleteOnClose);
  auto* icon = new QLabel(this);
  icon->setPixmap(QIcon(QStringLiteral(":/icons/nr4.svg")).pixmap(64, 64));
  icon->setAlignment(Qt::AlignCenter);
  auto* name = new QLabel(QStringLiteral("<h2>%1</h2>").arg(TaxYear::title()), this);
  name->setObjectName(QStringLiteral("SPLASHNAME"));
  name->setAlignment(Qt::AlignCenter);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(icon);
  layout->addWidget(name);
  setStyleSheet(QStringLiteral("Splash { background: white; border: 2px solid #1f4e79; }"));
  resize(300, 160);
  // Needs the size set just before: 300 by 160 has its centre at (149, 79), so a parent centred on
  // (599, 399) puts the corner at (450, 320).
  if (parent) move(parent->geometry().center() - rect().center());
  QTimer::singleShot(5000, this, &QWidget::close);
}

void Splash::mousePressEvent(QMouseEvent*) {
  close();
}

void Splash::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible())
    QTimer::singleShot(0, this, &QWidget::close);
  QWidget::changeEvent(event);
}

void Splash::closeEvent(QCloseEvent* event) {
  // Several triggers can each ask for a close before the deferred deletion; the flag keeps
  // closed() to one signal.
  if (!closing_) {
    closing_ = true;
    emit closed();
  }
  event->accept();
}

} // namespace nr4
