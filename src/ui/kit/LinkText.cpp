/*
 * Shows a clickable text whose colour follows the pointer through the enter and leave events. A
 * left click released inside it asks the message service for the page and then emits opened().
 */
#include "ui/kit/LinkText.h"

#include "core/base/MessageService.h"

#include <QMouseEvent>

namespace nr4 {

LinkText::LinkText(const QString& objectName, QWidget* parent) : QLabel(parent) {
  setObjectName(objectName);
  setCursor(Qt::PointingHandCursor);
  // A layout may not stretch the label, so rect(), which decides what is a click, stays at its
  // size hint.
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  setTextColor(Qt::black);
}

QColor LinkText::textColor() const {
  return palette().color(QPalette::WindowText);
}

void LinkText::setTextColor(const QColor& color) {
  QPalette p = palette();
  p.setColor(QPalette::WindowText, color);
  setPalette(p);
}

void LinkText::enterEvent(QEnterEvent* event) {
  setTextColor(QColor(0, 0, 255));
  QLabel::enterEvent(event);
}

void LinkText::leaveEvent(QEvent* event) {
  setTextColor(Qt::black);
  QLabel::leaveEvent(event);
}

void LinkText::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  // A press that ends outside the text is no click.
  if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) return;
  // Without an address, a click neither opens a page nor emits opened().
  if (address_.isEmpty()) return;
  messageService().openPage(address_);
  emit opened(address_);
}

} // namespace nr4
