#pragma once
// A text that is a link to a web page: black, blue (0, 0, 255) while the pointer is over it,
// the hand cursor, and a click on it opens its page through the message service, so that a
// test sees the page asked for. Only the text is the link: it is as large as its text.
#include <QLabel>

namespace nr4 {

class LinkText : public QLabel {
  Q_OBJECT
public:
  LinkText(const QString& objectName, QWidget* parent);

  // The page a click opens; none while blank.
  void setAddress(const QString& address) { address_ = address; }
  const QString& address() const { return address_; }
  QColor textColor() const;

signals:
  void opened(const QString& address);

protected:
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

private:
  void setTextColor(const QColor& color);

  QString address_;
};

} // namespace nr4
