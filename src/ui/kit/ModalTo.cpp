#include "ui/kit/ModalTo.h"

#include <QDialog>
#include <QMdiSubWindow>
#include <QPointer>

namespace nr4 {
namespace {
QWidget* blockedBy(QWidget* opener) {
  for (QWidget* w = opener; w; w = w->parentWidget()) {
    if (qobject_cast<QMdiSubWindow*>(w)) return w;
    if (w->isWindow()) return w;
  }
  return nullptr;
}
} // namespace

void openModalTo(QWidget* opener, QDialog* dialog) {
  QPointer<QWidget> blocked = blockedBy(opener);
  dialog->setWindowModality(Qt::NonModal);
  dialog->setWindowFlag(Qt::Dialog);
  if (blocked) {
    blocked->setEnabled(false);
    // The dialog itself is a child of the blocked window: it must stay usable.
    dialog->setEnabled(true);
    QObject::connect(dialog, &QDialog::finished, blocked, [blocked] {
      if (blocked) blocked->setEnabled(true);
    });
    QObject::connect(dialog, &QObject::destroyed, blocked, [blocked] {
      if (blocked) blocked->setEnabled(true);
    });
  }
  dialog->show();
  dialog->raise();
  dialog->activateWindow();
}

void closeWindowsOver(QWidget* opener) {
  // A window may take another with it as it goes: each goes only while it is still there.
  QList<QPointer<QWidget>> open;
  for (QWidget* w : opener->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (w->isWindow()) open << w;
  for (const QPointer<QWidget>& w : open)
    if (w) {
      QObject::disconnect(w, nullptr, opener, nullptr);
      delete w.data();
    }
}

} // namespace nr4
