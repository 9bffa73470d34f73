/*
 * Shows the HTML help pages held in the program's resources, in a single window that is reused
 * from one request to the next. F1 goes through an application-wide event filter, which finds the
 * topic of the focused widget and calls show(); other callers use show() directly. show() makes or
 * replaces the window according to G.HelpFile, the folder of the current language, and open()
 * loads the page. The search list is rebuilt from the pages themselves whenever the search text
 * changes.
 */
#include "ui/shell/HelpViewer.h"

#include "core/base/Globals.h"
#include "ui/kit/Texts.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QSplitter>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace nr4 {
namespace {
const UiText kTexts[] = {
    {"", "NR4 Help", "Aide NR4"},
    {"HELPSEARCHLABEL", "&Search:", "&Rechercher :"},
};

// The window deletes itself on closing; the QPointer then turns null, so show() and closeOpen()
// never meet a dangling pointer.
QPointer<HelpViewer>& openViewer() {
  static QPointer<HelpViewer> viewer;
  return viewer;
}
} // namespace

namespace {
// Installed on the application object, it sees key presses before the widgets they are meant for.
// Returning true ends the delivery, so a widget's own use of F1 is not reached.
class HelpKey : public QObject {
public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1)
      return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // The native window object that gets the key first is no QWidget and is passed over. With no
    // focus widget at all, the first widget reached is taken.
    if (!widget || (QApplication::focusWidget() && widget != QApplication::focusWidget()))
      return false; // the key reaches the filter once per widget on its way; take it once
    HelpViewer::show(HelpViewer::topicOf(widget));
    return true;
  }
};
} // namespace

// The walk goes on past the edge of a window to its parent. F1 in CreateNewDir, which sets no
// topic itself, thus reaches GetDataPath and gives Datapath.htm.
QString HelpViewer::topicOf(const QWidget* widget) {
  for (const QWidget* w = widget; w; w = w->parentWidget()) {
    const QVariant topic = w->property("helpTopic");
    if (topic.isValid() && !topic.toString().isEmpty()) return topic.toString();
  }
  return QStringLiteral("Overview.htm");
}

void HelpViewer::installHelpKey() {
  static HelpKey* key = nullptr;
  // Repeated calls must not install a second filter. The application object owns the key.
  if (!key) {
    key = new HelpKey(qApp);
    qApp->installEventFilter(key);
  }
}

// QTextBrowser wants a qrc: URL, while QFile in open() wants the same place written with a leading
// colon. The two forms must stay in step.
QString HelpViewer::topicUrl(const QString& helpFolder, const QString& topic) {
  return QStringLiteral("qrc:/help/%1/%2").arg(helpFolder, topic);
}

HelpViewer::HelpViewer(const QString& helpFolder) : folder_(helpFolder) {
  setObjectName(QStringLiteral("HelpViewer"));
  setAttribute(Qt::WA_DeleteOnClose);
  auto* label = new QLabel(this);
  label->setObjectName(QStringLiteral("HELPSEARCHLABEL"));
  searchEntry_ = new QLineEdit(this);
  searchEntry_->setObjectName(QStringLiteral("HELPSEARCH"));
  label->setBuddy(searchEntry_);
  results_ = new QListWidget(this);
  results_->setObjectName(QStringLiteral("HELPRESULTS"));
  browser_ = new QTextBrowser(this);
  browser_->setObjectName(QStringLiteral("HELPPAGE"));
  browser_->setOpenExternalLinks(true);

  auto* searchRow = new QHBoxLayout;
  searchRow->addWidget(label);
  searchRow->addWidget(searchEntry_);
  auto* left = new QWidget(this);
  auto* leftLayout = new QVBoxLayout(left);
  leftLayout->setContentsMargins(0, 0, 0, 0);
  leftLayout->addLayout(searchRow);
  leftLayout->addWidget(results_);
  auto* split = new QSplitter(this);
  split->addWidget(left);
  split->addWidget(browser_);
  split->setStretchFactor(1, 3);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(split);
  applyTexts(this, kTexts, G.Language);
  placeOnScreen();

  connect(searchEntry_, &QLineEdit::textChanged, this, &HelpViewer::search);
  // Activation covers the Enter key in the list, the connection below a single mouse click.
  connect(results_, &QListWidget::itemActivated, this,
          [this](QListWidgetItem* item) { open(item->data(Qt::UserRole).toString()); });
  connect(results_, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { open(item->data(Qt::UserRole).toString()); });
  // An empty search matches every page, so the list starts out as an index of the whole folder.
  search(QString());
}

void HelpViewer::closeOpen() {
  if (QPointer<HelpViewer>& viewer = openViewer()) viewer->close();
}

// A plain QWidget does not close on Escape as a QDialog does, so it is handled here.
void HelpViewer::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

// A window of its own, centred on the screen of the window that asked for help and never
// larger than that screen's free area, so that on a laptop it is whole on screen.
void HelpViewer::placeOnScreen() {
  // This runs in the constructor, before the help window is shown, so the active window is still
  // the one that asked.
  const QWidget* asking = QApplication::activeWindow();
  QScreen* screen = asking ? asking->screen() : QGuiApplication::primaryScreen();
  const QRect free = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  // At most nine tenths of the free area: 800 x 600 gives 720 x 540, while 1024 x 768 allows 921 x
  // 691 and the full 820 x 560 is kept.
  const QSize size = QSize(820, 560).boundedTo(free.size() * 9 / 10);
  resize(size);
  move(free.center() - QPoint(size.width() / 2, size.height() / 2));
}

HelpViewer* HelpViewer::show(const QString& topic, Page page) {
  QPointer<HelpViewer>& viewer = openViewer();
  if (viewer && viewer->folder_ != G.HelpFile) {
    viewer->close(); // the language changed: the other folder's window goes
    // close() only schedules the deletion, so the pointer is not null yet. Without clearing it by
    // hand, the test below would keep the old window.
    viewer = nullptr;
  }
  if (!viewer) viewer = new HelpViewer(G.HelpFile);
  switch (page) {
  case Page::Topic:
    viewer->open(topic);
    break;
  case Page::Contents:
    viewer->open(QStringLiteral("Contents.htm"));
    break;
  case Page::HowToUse:
    viewer->open(QStringLiteral("HowToUseHelp.htm"));
    break;
  case Page::Search:
    viewer->open(QStringLiteral("Contents.htm"));
    viewer->searchEntry_->setFocus();
    break;
  }
  // The static show() of this class hides QWidget::show(), hence the qualified name.
  viewer->QWidget::show();
  viewer->raise();
  viewer->activateWindow();
  return viewer;
}

// Taken from the browser, so it also follows links the reader has clicked.
QString HelpViewer::currentTopic() const {
  return browser_->source().fileName();
}

// A topic with no page in this folder falls back to the contents page.
void HelpViewer::open(const QString& topic) {
  const QString path = QStringLiteral(":/help/%1/%2").arg(folder_, topic);
  browser_->setSource(QUrl(QFile::exists(path)
                               ? topicUrl(folder_, topic)
                               : topicUrl(folder_, QStringLiteral("Contents.htm"))));
}

void HelpViewer::search(const QString& words) {
  // Every page whose text holds all the words, listed by its title.
  results_->clear();
  // "tax  slip " becomes the two words tax and slip. Blank input gives an empty list, and then no
  // page is ruled out.
  const QStringList wanted =
      words.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
  const QDir dir(QStringLiteral(":/help/%1").arg(folder_));
  static const QRegularExpression title(QStringLiteral("<title>(.*?)</title>"),
                                        QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
  for (const QString& name : dir.entryList({QStringLiteral("*.htm")}, QDir::Files, QDir::Name)) {
    QFile f(dir.filePath(name));
    if (!f.open(QIODevice::ReadOnly)) continue;
    const QString html = QString::fromUtf8(f.readAll());
    // Tags are dropped so that a word such as "table" does not match markup. The title's text
    // stays and is searched too; its tags are needed below, which is why the title is matched
    // against html.
    const QString text = QString(html).remove(tags);
    bool all = true;
    for (const QString& w : wanted)
      all = all && text.contains(w, Qt::CaseInsensitive);
    if (!all) continue;
    const auto m = title.match(html);
    auto* item = new QListWidgetItem(m.hasMatch() ? m.captured(1) : name, results_);
    // The file name travels with the item, since the click handlers pass it to open() while the
    // list shows the title.
    item->setData(Qt::UserRole, name);
  }
}

} // namespace nr4
