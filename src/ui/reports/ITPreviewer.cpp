/*
 * Shows a spooled report page by page, lets the operator mark, search and zoom, and sends the
 * chosen pages to print. Every move to a page goes through showPage(), which reads the page from
 * the spool and brings the page box, the list, the buttons and the image into step. The marks live
 * in PageListModel alone; the toggle button, the selection text and the search buttons change them
 * there, and the button follows the model's signal. The window reports exactly once how it was
 * left, through finished(), with left_ guarding both leave() and closeEvent(). The controls must
 * be built before they get their texts and connections, because both find them by object name.
 */
#include "ui/reports/ITPreviewer.h"

#include "core/base/Globals.h"
#include "core/printing/PageSelection.h"
#include "core/printing/PageSpool.h"
#include "render/PagePainter.h"
#include "render/Printers.h"
#include "ui/kit/Texts.h"
#include "ui/printing/PrintRun.h"
#include "ui/reports/PageListModel.h"
#include "ui/shell/AppFrame.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace nr4 {
namespace {

constexpr int kSearchLength = 50;
// A longer text found is cut to this length in the result list; the search itself is not affected.
constexpr int kFoundLength = 60;
constexpr qreal kScreenDpi = 96; // the page images are drawn for this screen

// The keys are the object names given in buildControls(). A control renamed in one place only
// would lose its caption.
const UiText kTexts[] = {
    {"", "Report Previewer", "Visualisation du rapport"},
    {"FILEMENU", "&File", "Fichier"},
    {"FILEPRINT", "&Print", "Imprimer"},
    {"EXIT", "E&xit", "Quitter"},
    {"CURRENTPAGE_PROMPT", "&Page:", "&Page:"},
    {"ITP_SHOWPAGELIST", "Page list", "Liste des pages"},
    {"ZOOMSTEP_PROMPT", "&Step:", "&Étape"},
    {"PAGESTOPRINT_PROMPT", "Pages To P&rint:", "Pages à imprimer"},
    {"SEARCH_PROMPT", "&Search:", "&Chercher"},
    {"COPIES_PROMPT", "&Copies:", "&Copies:"},
};

// Matched by object name like kTexts. Most buttons show only an icon or a symbol, so the tip is
// their only description.
const UiText kTips[] = {
    {"EXIT", "Exit without printing the report", "Quitter sans imprimer"},
    {"PRINTALLBUTTON", "Print the report", "Imprimer TOUTES les pages"},
    {"PRINTONEBUTTON", "Print current page only", "Imprimer CETTE page"},
    {"CANCELBUTTON", "Exit without printing", "Quitter sans imprimer"},
    {"JUMPFIRSTBUTTON", "Jump to First page", "Première page"},
    {"JUMPPREVBUTTON", "Jump to Previous page", "Page précédente"},
    {"JUMPNEXTBUTTON", "Jump to Next page", "Page suivante"},
    {"JUMPLASTBUTTON", "Jump to Last page", "Dernière page"},
    {"ITP_CURRENTPAGE", "Select page to display", "Choisir la page à montrer"},
    {"ITP_SHOWPAGELIST", "Show pagelist", "Montrer pageliste"},
    {"ZOOMINBUTTON", "Zoom in", "Plus grand"},
    {"ZOOMOUTBUTTON", "Zoom out", "Plus petit"},
    {"ZOOMTOPAGEWIDTH", "Zoom to page Width", "Visualiser pleine LARGEUR"},
    {"ZOOMTOPAGEHEIGHT", "Zoom to page Height", "Visualiser pleine HAUTEUR"},
    {"ZOOM100PERCENT", "Zoom 100%", "Exact 100%"},
    {"ITP_ZOOMSTEPVALUE", "Steps to Zoom", "Étapes d'agrandissement"},
    {"ITP_PAGESTOPRINT",
     "Valid options:  All, None, Even, Odd, individual pages (1,2,5) and page range (1-5)",
     "Options valides:  Tous, Aucun, Pair, Impair, pages individuelles (1,2,5) et plage des "
     "pages (1-5)"},
    {"ITP_SEARCHSTRING", "Enter text to search for", "Saisir texte à rechercher"},
    {"SEARCHBUTTON", "Search", "Chercher"},
    {"ITP_FOUNDPAGE", "Search Results", "Résultats de recherche"},
    {"TAGALLFOUND", "Tag all pages with text to be printed",
     "Repérer toutes les pages ayant du texte à imprimer"},
    {"UNTAGALLFOUND", "Tag all pages without text to be printed",
     "Repérer toutes les pages sans texte à imprimer"},
    {"ITP_COPIESTOPRINT", "Enter Copies to print", "Saisir Copies à imprimer"},
    {"TOGGLEPRINTBUTTON", "Toggle Print/Not print this page",
     "Touche à bascule Imprimer/Ne pas imprimer cette page"},
};

// Returns the widget in its own type, so a control can be created, named and assigned in one
// expression.
template <class W> W* named(W* w, const char* name) {
  w->setObjectName(QString::fromLatin1(name));
  return w;
}

// Without a text the button shows its icon only. The text is what tells PRINTONEBUTTON, with its
// "1", from PRINTALLBUTTON, as both use the same icon.
QToolButton* toolButton(const char* name, const QIcon& icon, const QString& text = {}) {
  auto* b = named(new QToolButton, name);
  b->setIcon(icon);
  b->setText(text);
  b->setToolButtonStyle(text.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
  b->setAutoRaise(true);
  return b;
}

QToolButton* textButton(const char* name, const QString& symbol) {
  auto* b = named(new QToolButton, name);
  b->setText(symbol);
  b->setAutoRaise(true);
  return b;
}

// The label starts blank and gets its caption from kTexts. The buddy makes the letter marked with
// & in that caption move the focus to the control.
QLabel* prompt(const char* name, QWidget* buddy) {
  auto* l = named(new QLabel, name);
  l->setBuddy(buddy);
  return l;
}

// The layout makes the new widget the parent of all those passed in, which is what frees them
// later. The stretch at the end keeps them together on the left.
QWidget* row(std::initializer_list<QWidget*> widgets) {
  auto* w = new QWidget;
  auto* layout = new QHBoxLayout(w);
  layout->setContentsMargins(0, 0, 0, 0);
  for (QWidget* c : widgets)
    layout->addWidget(c);
  layout->addStretch();
  return w;
}

QIcon svg(const char* name) {
  return QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(name)));
}

} // namespace

// Tells a PDF that was asked for, by a blank name, from a PDF that replaces a printer no longer
// there, so the caller can explain the second case.
PrintTarget printTarget(const QString& printer) {
  if (printer.isEmpty()) return PrintTarget::Pdf;
  return render::printerExists(printer) ? PrintTarget::Printer : PrintTarget::PdfForMissingPrinter;
}

// With no spool or no pages, done is called before this returns and the result is null, so callers
// must be ready for the callback to come first. Otherwise done is called when the window is left.
ITPreviewer* ITPreviewer::open(QWidget* opener, std::shared_ptr<const printing::PageSpool> spool,
                               const PreviewOptions& options, Done done) {
  if (!spool || spool->count() == 0) {
    done({});
    return nullptr;
  }
  auto* window = new ITPreviewer(std::move(spool), options);
  // The window is also the context of the connection, so the callback is released together with
  // it.
  connect(window, &ITPreviewer::finished, window,
          [done = std::move(done)](const PreviewOutcome& outcome) { done(outcome); });
  // Inside the application frame the previewer becomes one of its child windows, and the window to
  // maximise is the parent that holds it. With no such frame it stands alone and must delete
  // itself when closed.
  if (auto* frame = opener ? qobject_cast<AppFrame*>(opener->window()) : nullptr) {
    frame->openChild(window);
    if (options.maximised) window->parentWidget()->showMaximized();
  } else {
    window->setAttribute(Qt::WA_DeleteOnClose);
    if (options.maximised)
      window->showMaximized();
    else
      window->show();
  }
  return window;
}

// The model is built on *spool_, so the pointer must not be null; open() has checked that. The
// language is kept at this point, so all texts of the window stay in one language even if the
// global changes.
ITPreviewer::ITPreviewer(std::shared_ptr<const printing::PageSpool> spool,
                         const PreviewOptions& options, QWidget* parent)
    : QWidget(parent), spool_(std::move(spool)), language_(G.Language), job_(options.job),
      model_(new PageListModel(*spool_, language_, this)), zoomMode_(options.zoomMode) {
  setObjectName(QStringLiteral("ITPreviewer"));
  setProperty("helpTopic", QStringLiteral("ITPreviewer.htm"));
  buildControls();
  applyTexts(this, kTexts, language_);
  applyTips(this, kTips, language_);
  if (!options.title.trimmed().isEmpty()) setWindowTitle(options.title);
  connectControls();
  showList_->setChecked(options.showPageList);
  // Called directly as well, because setChecked() emits toggled() only on a change: a box that
  // stays unchecked would leave the list visible.
  showPageList(options.showPageList);
  resize(900, 700);
  showPage(0);
}

ITPreviewer::~ITPreviewer() = default;

// Creates every control and lays it out, mostly without captions. Nothing is connected to the page
// logic yet, so setting ranges and first values here does not move the page or change the marks.
void ITPreviewer::buildControls() {
  auto* menuBar = new QMenuBar(this);
  QMenu* file = named(menuBar->addMenu(QString()), "FILEMENU");
  file->setToolTipsVisible(true);
  named(file->addAction(QString(), this, [this] { leave(Leave::PrintMarked); }), "FILEPRINT");
  named(file->addAction(QString(), this, [this] { leave(Leave::Exit); }), "EXIT");

  const int count = spool_->count();
  pageBox_ = named(new QSpinBox, "ITP_CURRENTPAGE");
  // The operator sees pages from 1 to count, while current_, the model and the spool count from 0.
  // The conversions are made where a control is read or written.
  pageBox_->setRange(1, count);
  of_ = named(new QLabel, "OFSTRING");
  of_->setText(sayIn(language_, "of %1", "de %1").arg(count));
  showList_ = named(new QCheckBox, "ITP_SHOWPAGELIST");
  step_ = named(new QSpinBox, "ITP_ZOOMSTEPVALUE");
  // The largest step spans the whole zoom range, so one click can go from one end to the other.
  step_->setRange(1, kZoomMax - kZoomMin);
  step_->setValue(20);
  selection_ = named(new QLineEdit, "ITP_PAGESTOPRINT");
  selection_->setMaxLength(printing::kSelectionTextLength);
  selection_->setMinimumWidth(selection_->fontMetrics().averageCharWidth() * 24);
  copies_ = named(new QSpinBox, "ITP_COPIESTOPRINT");
  copies_->setRange(1, printing::kMaxCopies);
  searchText_ = named(new QLineEdit, "ITP_SEARCHSTRING");
  searchText_->setMaxLength(kSearchLength);
  searchText_->setMinimumWidth(searchText_->fontMetrics().averageCharWidth() * 20);

  QStyle* s = style();
  auto* tools = row({
      toolButton("PRINTALLBUTTON", svg("ITprint")),
      toolButton("PRINTONEBUTTON", svg("ITprint"), QStringLiteral("1")),
      toolButton("CANCELBUTTON", s->standardIcon(QStyle::SP_DialogCloseButton)),
      toolButton("JUMPFIRSTBUTTON", s->standardIcon(QStyle::SP_MediaSkipBackward)),
      toolButton("JUMPPREVBUTTON", s->standardIcon(QStyle::SP_MediaSeekBackward)),
      toolButton("JUMPNEXTBUTTON", s->standardIcon(QStyle::SP_MediaSeekForward)),
      toolButton("JUMPLASTBUTTON", s->standardIcon(QStyle::SP_MediaSkipForward)),
      prompt("CURRENTPAGE_PROMPT", pageBox_),
      pageBox_,
      of_,
      showList_,
      textButton("ZOOMINBUTTON", QStringLiteral("+")),
      textButton("ZOOMOUTBUTTON", QStringLiteral("−")),
      textButton("ZOOMTOPAGEWIDTH", QStringLiteral("↔")),
      textButton("ZOOMTOPAGEHEIGHT", QStringLiteral("↕")),
      textButton("ZOOM100PERCENT", QStringLiteral("100%")),
      prompt("ZOOMSTEP_PROMPT", step_),
      step_,
  });
  auto* choices = row({
      prompt("PAGESTOPRINT_PROMPT", selection_),
      selection_,
      prompt("COPIES_PROMPT", copies_),
      copies_,
      prompt("SEARCH_PROMPT", searchText_),
      searchText_,
      toolButton("SEARCHBUTTON", s->standardIcon(QStyle::SP_FileDialogContentsView)),
  });

  list_ = named(new QTableView, "LIST2");
  // The model has to be set before connectControls() runs, since the selection model connected
  // there comes from this call.
  list_->setModel(model_);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->verticalHeader()->hide();
  // Rows of one height let a list of any length lay itself out without measuring a row.
  list_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  list_->verticalHeader()->setDefaultSectionSize(list_->fontMetrics().height() + 6);
  list_->horizontalHeader()->setSectionResizeMode(PageListModel::MarkColumn, QHeaderView::Fixed);
  list_->horizontalHeader()->resizeSection(PageListModel::MarkColumn, 28);
  list_->horizontalHeader()->resizeSection(PageListModel::PageColumn,
                                           list_->fontMetrics().horizontalAdvance(u'0') * 8);
  list_->horizontalHeader()->setStretchLastSection(true);

  foundList_ = named(new QTreeWidget, "ITP_FOUNDPAGE");
  foundList_->setRootIsDecorated(false);
  foundList_->setHeaderLabels({sayIn(language_, "Text found...", "Texte trouvé..."),
                               sayIn(language_, "...on Page", "...à la page")});
  foundPanel_ = named(new QWidget, "FOUNDPANEL");
  auto* foundLayout = new QVBoxLayout(foundPanel_);
  foundLayout->setContentsMargins(0, 0, 0, 0);
  foundLayout->addWidget(foundList_);
  foundLayout->addWidget(row({toolButton("TAGALLFOUND", PageListModel::markIcon(true)),
                              toolButton("UNTAGALLFOUND", PageListModel::markIcon(false))}));
  // Hidden until a search finds something; search() shows and hides it.
  foundPanel_->hide();

  side_ = new QSplitter(Qt::Vertical);
  side_->addWidget(list_);
  side_->addWidget(foundPanel_);

  area_ = named(new QScrollArea, "PAGEAREA");
  area_->setAlignment(Qt::AlignCenter);
  area_->setBackgroundRole(QPalette::Dark);
  image_ = named(new QLabel, "PAGEIMAGE");
  area_->setWidget(image_);
  // The mark stays at the top left of the page area however the page scrolls.
  toggle_ = toolButton("TOGGLEPRINTBUTTON", PageListModel::markIcon(true));
  toggle_->setParent(area_->viewport());
  toggle_->setCheckable(true);
  toggle_->setAutoRaise(false);
  toggle_->move(4, 4);
  // Both are watched because the image covers only part of the viewport: a click on the page
  // reaches the label, one on the dark margin reaches the viewport. The viewport's resizing also
  // drives the fitted zoom.
  area_->viewport()->installEventFilter(this);
  image_->installEventFilter(this);

  auto* split = new QSplitter(Qt::Horizontal);
  split->addWidget(side_);
  split->addWidget(area_);
  split->setStretchFactor(1, 1);
  split->setSizes({260, 640});

  auto* status = new QStatusBar;
  message_ = named(new QLabel, "STATUS_MESSAGE");
  pagesZone_ = named(new QLabel, "STATUS_PAGES");
  zoomZone_ = named(new QLabel, "STATUS_ZOOM");
  status->addWidget(message_, 1);
  status->addPermanentWidget(pagesZone_);
  status->addPermanentWidget(zoomZone_);

  auto* layout = new QVBoxLayout(this);
  layout->setMenuBar(menuBar);
  layout->addWidget(tools);
  layout->addWidget(choices);
  layout->addWidget(split, 1);
  layout->addWidget(status);
}

// Looks the tool buttons up by the names given in buildControls(). A name that matches no button
// would leave that action unconnected.
void ITPreviewer::connectControls() {
  auto clicked = [this](const char* name, auto action) {
    connect(findChild<QToolButton*>(QString::fromLatin1(name)), &QToolButton::clicked, this,
            action);
  };
  clicked("PRINTALLBUTTON", [this] { leave(Leave::PrintMarked); });
  clicked("PRINTONEBUTTON", [this] { leave(Leave::PrintCurrent); });
  clicked("CANCELBUTTON", [this] { leave(Leave::Cancel); });
  clicked("JUMPFIRSTBUTTON", [this] { showPage(0); });
  clicked("JUMPPREVBUTTON", [this] { showPage(current_ - 1); });
  clicked("JUMPNEXTBUTTON", [this] { showPage(current_ + 1); });
  clicked("JUMPLASTBUTTON", [this] { showPage(spool_->count() - 1); });
  clicked("ZOOMINBUTTON", [this] { zoomBy(1); });
  clicked("ZOOMOUTBUTTON", [this] { zoomBy(-1); });
  clicked("ZOOMTOPAGEWIDTH", [this] { setZoomMode(kZoomFitWidth); });
  clicked("ZOOMTOPAGEHEIGHT", [this] { setZoomMode(kZoomFitHeight); });
  clicked("ZOOM100PERCENT", [this] { setZoomMode(kZoomActualSize); });
  clicked("SEARCHBUTTON", [this] { search(); });
  clicked("TAGALLFOUND", [this] { tagFound(true); });
  clicked("UNTAGALLFOUND", [this] { tagFound(false); });
  connect(toggle_, &QToolButton::clicked, this, &ITPreviewer::toggleMark);
  connect(pageBox_, &QSpinBox::valueChanged, this, [this](int page) { showPage(page - 1); });
  connect(showList_, &QCheckBox::toggled, this, &ITPreviewer::showPageList);
  connect(selection_, &QLineEdit::editingFinished, this, &ITPreviewer::applySelection);
  connect(searchText_, &QLineEdit::returnPressed, this, &ITPreviewer::search);
  connect(list_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& index) {
            if (index.isValid()) showPage(index.row());
          });
  // Clearing the result list reports a null item, hence the test. Column 1 holds the page as the
  // operator sees it, from 1, so one is taken off.
  connect(foundList_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    if (item) showPage(item->data(1, Qt::DisplayRole).toInt() - 1);
  });
  // The toggle button follows the model, whichever control changed the marks.
  connect(model_, &QAbstractItemModel::dataChanged, this, &ITPreviewer::showMark);

  const auto key = [this](QKeySequence sequence, auto action) {
    auto* shortcut = new QShortcut(sequence, this);
    // Limits the keys to the time the focus is in this previewer, so that other windows in the
    // same frame keep their own Escape and Page keys.
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    connect(shortcut, &QShortcut::activated, this, action);
  };
  key(Qt::Key_Escape, [this] { leave(Leave::Cancel); });
  key(Qt::Key_PageUp, [this] { showPage(current_ - 1); });
  key(Qt::Key_PageDown, [this] { showPage(current_ + 1); });
}

// A page out of range is ignored, so callers can pass current_ - 1 or current_ + 1 without a
// check: Page Up on the first page asks for -1 and nothing happens.
void ITPreviewer::showPage(int page) {
  const int count = spool_->count();
  if (page < 0 || page >= count) return;
  // An empty page_ counts as a move too. That makes the first call, for page 0, read its page, and
  // gives a page that could not be read another try.
  const bool moved = page != current_ || !page_;
  current_ = page;
  if (moved) {
    auto read = std::make_unique<printing::Page>();
    QString error;
    if (spool_->read(page, read.get(), &error)) {
      page_ = std::move(read);
    } else {
      // Dropping the old page keeps its image from standing under the new page number; showImage()
      // then clears the label.
      page_.reset();
      message_->setText(error);
    }
  }
  // Without the blocker, setting the value would emit valueChanged and call this method again from
  // within itself.
  const QSignalBlocker spin(pageBox_);
  pageBox_->setValue(page + 1);
  if (list_->currentIndex().row() != page) {
    // The selection model would call back in the same way. Its signals are held only for this
    // block.
    const QSignalBlocker rows(list_->selectionModel());
    list_->selectRow(page);
  }
  list_->scrollTo(model_->index(page, 0));
  // Both backward buttons go off on the first page and both forward ones on the last; a report of
  // one page disables all four.
  for (const char* name : {"JUMPFIRSTBUTTON", "JUMPPREVBUTTON"})
    findChild<QToolButton*>(QString::fromLatin1(name))->setEnabled(page > 0);
  for (const char* name : {"JUMPNEXTBUTTON", "JUMPLASTBUTTON"})
    findChild<QToolButton*>(QString::fromLatin1(name))->setEnabled(page < count - 1);
  showMark();
  showImage();
}

// Works out the zoom at which the page fills the width or the height of the area. Page sizes count
// in thousandths of an inch: a width of 8500 takes 816 pixels at 96 per inch, so 612 free pixels
// give 75 percent. The fraction is cut off, so rounding does not push the page past the room, and
// the floor of 1 keeps a tiny area from giving 0.
int ITPreviewer::fittedPercent() const {
  const printing::Page letter;
  // When the current page could not be read, the size of a default page is used, so the zoom still
  // has a value to show.
  const printing::Page& page = page_ ? *page_ : letter;
  // This is the size the viewport would have without scroll bars. Taking the current size instead
  // would let the result depend on bars that the result itself makes appear or vanish.
  const QSize space = area_->maximumViewportSize();
  if (zoomMode_ == kZoomFitWidth) {
    // The page is taller than it is wide at that size: the vertical scroll bar takes its room.
    const int width = space.width() - area_->verticalScrollBar()->sizeHint().width();
    return std::max(1, int(width * 100000.0 / (page.width * kScreenDpi)));
  }
  return std::max(1, int(space.height() * 100000.0 / (page.height * kScreenDpi)));
}

void ITPreviewer::showImage() {
  // A positive mode is the percentage itself. The actual size is 100, and the remaining modes are
  // worked out from the room there is now.
  percent_ = zoomMode_ > 0 ? zoomMode_ : zoomMode_ == kZoomActualSize ? 100 : fittedPercent();
  if (page_) {
    image_->setPixmap(QPixmap::fromImage(render::pageImage(*page_, percent_, kScreenDpi)));
  } else {
    image_->clear();
  }
  // The label must take the size of its new pixmap, since the scroll area does not resize it and
  // sets its scroll ranges by it.
  image_->adjustSize();
  showStatus();
}

void ITPreviewer::setZoomMode(int mode) {
  zoomMode_ = mode;
  showImage();
}

// Starts from the percentage on screen, so the first step out of a fitted zoom does not jump: at
// 73 with a step of 20, zooming in asks for 93, within the limits. The result becomes the mode,
// and the page no longer follows the size of the window.
void ITPreviewer::zoomBy(int direction) {
  setZoomMode(std::clamp(percent_ + direction * step_->value(), kZoomMin, kZoomMax));
}

// Reverses the mark in the model and leaves the button alone; the click has already flipped the
// button, and showMark() sets it to what the model holds.
void ITPreviewer::toggleMark() {
  model_->setMarked(current_, !model_->marked(current_));
}

void ITPreviewer::showMark() {
  const bool marked = model_->marked(current_);
  toggle_->setChecked(marked);
  toggle_->setIcon(PageListModel::markIcon(marked));
}

// Works on a copy of the marks, which reaches the model only when the text was accepted. A text
// that is refused leaves the marks as they were.
void ITPreviewer::applySelection() {
  std::vector<bool> marks = model_->marks();
  if (printing::applyPageSelection(selection_->text(), marks)) model_->setMarks(std::move(marks));
}

// A blank text is ignored and keeps the previous results. Otherwise the text is searched as typed:
// trimming serves only the test, so spaces at its ends count.
void ITPreviewer::search() {
  const QString needle = searchText_->text();
  if (needle.trimmed().isEmpty()) return;
  const std::vector<printing::FoundPage> found = spool_->search(needle);
  foundList_->clear();
  // One flag for each page of the report, with or without a hit, because tagFound() also needs the
  // pages without the text.
  found_.assign(std::size_t(spool_->count()), false);
  for (const printing::FoundPage& f : found) {
    found_[std::size_t(f.page)] = true;
    auto* item = new QTreeWidgetItem(foundList_);
    item->setText(0, f.text.left(kFoundLength));
    // Stored as a number, so the column shows it and the handler of the list can read it back as a
    // page.
    item->setData(1, Qt::DisplayRole, f.page + 1);
  }
  const QString quoted = QLatin1Char('"') + needle + QLatin1Char('"');
  if (found.empty()) {
    message_->setText(sayIn(language_, "%1 was not found", "%1 est introuvable").arg(quoted));
    // An earlier result would no longer match the text, so its panel goes away, and with it the
    // buttons that tag by found_.
    foundPanel_->hide();
    showSide();
    return;
  }
  message_->setText(sayIn(language_, "Found %1 pages containing %2", "%1 pages contiennent %2")
                        .arg(found.size())
                        .arg(quoted));
  foundPanel_->show();
  showSide();
  // With the focus in the results, the arrow keys go from one hit to the next, and each one shows
  // its page.
  foundList_->setFocus();
}

// Replaces all the marks, not only those of the pages found. With four pages and the text on page
// 2, true marks page 2 alone and false marks 1, 3 and 4.
void ITPreviewer::tagFound(bool withText) {
  std::vector<bool> marks(found_.size());
  for (std::size_t i = 0; i < found_.size(); ++i)
    marks[i] = found_[i] == withText;
  model_->setMarks(std::move(marks));
  // The typed selection no longer describes the marks.
  selection_->clear();
}

void ITPreviewer::showPageList(bool shown) {
  list_->setVisible(shown);
  showSide();
}

// Asks isHidden(), which reflects only the panel's own setting. isVisible() would also be false
// while side_ or the whole window is hidden, and the side could then not come back once it had
// gone.
void ITPreviewer::showSide() {
  // The page takes the whole width when there is neither a page list nor a search result.
  side_->setVisible(!list_->isHidden() || !foundPanel_->isHidden());
}

// The size is divided by 1024 and shown with one decimal: 2560 appears as 2.5Kb.
void ITPreviewer::showStatus() {
  pagesZone_->setText(QStringLiteral("%1 pages, %2Kb")
                          .arg(spool_->count())
                          .arg(double(spool_->totalSize()) / 1024.0, 0, 'f', 1));
  zoomZone_->setText(QStringLiteral("Zoom: %1%").arg(percent_));
}

// Refits the page when its area changes size, in the fitted modes only; the resize event still
// goes on to its receiver. A left click zooms in and a right click zooms out.
bool ITPreviewer::eventFilter(QObject* watched, QEvent* event) {
  if (watched == area_->viewport() && event->type() == QEvent::Resize && zoomMode_ < 0) {
    showImage();
  } else if (event->type() == QEvent::MouseButtonPress) {
    const auto* click = static_cast<QMouseEvent*>(event);
    if (click->button() == Qt::LeftButton || click->button() == Qt::RightButton) {
      zoomBy(click->button() == Qt::LeftButton ? 1 : -1);
      // The click stops here. A label passes on a click it does not use, so one on the image would
      // reach the viewport, which is filtered too, and zoom a second time.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// Common way out for the buttons, the menu and Escape. Printing comes first, since it may fail and
// keep the window open; only then is the outcome made final.
void ITPreviewer::leave(Leave how) {
  if (left_) return;
  PreviewOutcome outcome;
  outcome.print = how == Leave::PrintMarked || how == Leave::PrintCurrent;
  if (outcome.print) {
    std::vector<bool> marks = model_->marks();
    // Printing the current page overrides the marks for this print only: the change is made in the
    // local copy, and the model keeps its own. The number of copies still applies.
    if (how == Leave::PrintCurrent) {
      marks.assign(marks.size(), false);
      marks[std::size_t(current_)] = true;
    }
    // The list already holds the pages of every copy: three marked pages and 2 copies make six
    // entries.
    outcome.pages = printing::pagesInCopyOrder(marks, copies_->value());
    // A print that did not happen leaves the window open, to try again or leave.
    if (!outcome.pages.empty() && !print(outcome.pages)) return;
  }
  // Only Cancel asks the caller to stop its run. Exit leaves without printing too, but lets the
  // caller go on with what comes next.
  outcome.stop = how == Leave::Cancel;
  // Must be set before close(), which leads to closeEvent(); otherwise finished() would be emitted
  // again there, with an outcome that says nothing was printed.
  left_ = true;
  emit finished(outcome);
  close();
}

// Works on a copy of the job, so the printer and paper source from the options stay as given for
// another try. Any outcome other than Sent counts as not printed.
bool ITPreviewer::print(const std::vector<int>& pages) {
  render::PrintJob job = job_;
  job.copies = 1; // the page list repeats the pages for each copy already
  return sendPages(windowTitle(), language_, *spool_, pages, job) == SendOutcome::Sent;
}

// After leave() the flag is already set, so the event is simply accepted and the outcome reported
// there stands.
void ITPreviewer::closeEvent(QCloseEvent* event) {
  // The close box, or the main window closing: no print, and the run goes on as it was.
  if (!left_) {
    left_ = true;
    emit finished({});
  }
  event->accept();
}

} // namespace nr4
