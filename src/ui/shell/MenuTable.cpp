/*
 * Defines the main menu as one constant table and the small functions its items run. Each action
 * receives the AppFrame and works through it, mostly by creating a window and handing it to
 * openChild(). Some commands first check a condition or set a global that the run reads, and runs
 * are started after their window is in the frame. Variants of one command are template instances,
 * so that fixed choices such as a report's order are built into the function stored in the table.
 */
#include "ui/shell/MenuTable.h"

#include "core/base/Globals.h"
#include "ui/efile/FilingCommand.h"
#include "ui/efile/GovtGuides.h"
#include "ui/efile/InternetGateways.h"
#include "ui/importing/ImportCsv.h"
#include "ui/maintenance/BrowseOperators.h"
#include "ui/maintenance/BrowsePayers.h"
#include "ui/maintenance/BrowseRecipients.h"
#include "ui/maintenance/UpdateTransmitter.h"
#include "ui/printing/LabelRun.h"
#include "ui/printing/PrinterSetup.h"
#include "ui/printing/SlipPrintRun.h"
#include "ui/printing/SummaryRun.h"
#include "ui/reports/RunReports.h"
#include "ui/shell/AppFrame.h"
#include "ui/shell/GetDataPath.h"
#include "ui/shell/HelpViewer.h"
#include "ui/shell/Preferences.h"
#include "ui/transfer/GetDataTfrDirs.h"
#include "ui/transfer/GetOldTfrDirs.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace nr4 {
namespace {
// For windows that need nothing from the frame: they are built without arguments, and openChild()
// puts them into it.
template <class Window> void open(AppFrame& frame) {
  frame.openChild(new Window);
}

// For windows whose constructor takes the settings and a parent. The settings are passed by
// reference and belong to the frame's caller, not to the window.
template <class Window> void openWithSettings(AppFrame& frame) {
  frame.openChild(new Window(frame.settings(), &frame));
}

// Two refusals are handled: no current payer, which is the number 0, is answered before a window
// is built; the rest is left to isReady().
void browseRecipients(AppFrame& frame) {
  if (G.CurrentPayer == 0) {
    BrowseRecipients::showPayerRequired();
    return;
  }
  // The browse also refuses a current payer that is no longer on file.
  auto* window = new BrowseRecipients;
  // A window that is not ready is never handed to the frame, so it must be deleted here.
  if (window->isReady())
    frame.openChild(window);
  else
    delete window;
}

// The operator check comes first; when it returns false no window is created.
void copyPayerData(AppFrame& frame) {
  if (GetDataTfrDirs::operatorChosen()) frame.openChild(new GetDataTfrDirs);
}

// The window goes to the frame before start(), so that it already has its place there when the
// work begins. The label and summary runs keep the same order.
void makeReturn(AppFrame& frame) {
  auto* command = new FilingCommand(frame.settings());
  frame.openChild(command);
  command->start();
}

// A label run reads G.MenuOption (by recipient 1, by payer 2) as it starts.
template <printing::LabelJob job, int menuOption> void labels(AppFrame& frame) {
  // Must come before start(), which reads the value. 0 means that the job has no such choice and
  // leaves the global as it was: payer labels pass 0, while recipient labels pass 2 for whole
  // payers and 1 for individuals.
  if (menuOption != 0) G.MenuOption = menuOption;
  auto* run = new LabelRun(frame.settings(), job);
  frame.openChild(run);
  run->start();
}

void printSummary(AppFrame& frame) {
  auto* run = new SummaryRun(frame.settings());
  frame.openChild(run);
  run->start();
}

// Unlike the label and summary runs, nothing is opened here: the frame itself is passed on to
// SlipPrintRun::start().
template <SlipPrintRun::Select select> void printSlips(AppFrame& frame) {
  SlipPrintRun::start(&frame, frame.settings(), select);
}

// Cut, Copy and Paste act on the entry that has the focus.
void edit(const char* slot) {
  // The slot is looked up by name at run time, so any widget that has a cut, copy or paste slot
  // will do, such as QLineEdit. If the focused widget has none, the call fails and nothing is
  // changed. The name must match the slot exactly, because the compiler does not check it.
  if (QWidget* w = QApplication::focusWidget()) QMetaObject::invokeMethod(w, slot);
}

void arrangeIcons(AppFrame& frame) {
  // Minimised windows line up along the bottom of the frame.
  QMdiArea* mdi = frame.mdiArea();
  // The left edge of the next minimised window. With widths of 200 and 180 the windows land at 0
  // and 200, and a third would land at 380.
  int x = 0;
  for (QMdiSubWindow* w : mdi->subWindowList())
    if (w->isMinimized()) {
      // The bottom edge meets that of the viewport: a height of 600 and a window 30 high give y =
      // 570. Windows that are not minimised keep their place and take up no width.
      w->move(x, mdi->viewport()->height() - w->height());
      x += w->width();
    }
}

// Both choices are template arguments, which leaves the frame as the only parameter, as in the
// other actions of the table.
template <MenuReport which, reports::Order order> void report(AppFrame& frame) {
  RunReport(frame, which, order);
}

// The topic is empty because show() reads it only for Page::Topic, and the menu entries use the
// other three pages.
template <HelpViewer::Page page> void help(AppFrame&) {
  HelpViewer::show(QString(), page);
}

// The order of the rows is the structure: Menu opens a level, End closes the innermost open one,
// and the rows between belong to it. Every Menu needs its End; the two in a row after the mailing
// labels close FORMSLABELS and then FORMS. A row holds the kind, the name, the English text and
// hint, the French text and the action. Some French texts are null, as for INTERNETGATEWAY. An
// ampersand marks the access key. FILEFRENCH names the language to switch to, so its English text
// is French and the reverse.
constexpr MenuEntry kMenu[] = {
    {MenuKind::Menu, "FILEMENU", "&File", nullptr, "&Fichier", nullptr},
    {MenuKind::Item, "FILEFRENCH", "&Français", nullptr, "&English",
     [](AppFrame& f) { f.switchLanguage(); }},
    {MenuKind::Item, "DATAPATH", "&Datapath", "Select the data directory", "&Chemin de données",
     &openWithSettings<GetDataPath>},
    {MenuKind::Item, "FILEPREFERENCES", "P&references", nullptr, "P&références",
     &openWithSettings<Preferences>},
    {MenuKind::Separator, "", nullptr, nullptr, nullptr, nullptr},
    {MenuKind::Item, "FILEDATATRANSFER", "&Copy Payer Data", nullptr, "&Transférer données",
     &copyPayerData},
    // The texts carry the previous year: the main window sets them.
    {MenuKind::Item, "FILEIMPORTOLDDATA", "", nullptr, "", &openWithSettings<GetOldTfrDirs>},
    {MenuKind::Item, "FILEIMPORTCSV", "Import from C&SV...",
     "Import records from spreadsheet files", "Importer d'un fichier C&SV...", &open<ImportCsv>},
    {MenuKind::Separator, "", nullptr, nullptr, nullptr, nullptr},
    {MenuKind::Item, "PRINTSETUP", "&Print Setup ...", "Setup printer",
     "&Configurer imprimante ...", &openWithSettings<PrinterSetup>},
    {MenuKind::Separator, "", nullptr, nullptr, nullptr, nullptr},
    {MenuKind::Item, "EXIT", "E&xit", "Exit this application", "&Quitter",
     [](AppFrame& f) { f.close(); }},
    {MenuKind::End, "", nullptr, nullptr, nullptr, nullptr},
    {MenuKind::Menu, "EDITMENU", "&Edit", nullptr, "&Modifier", nullptr},
    {MenuKind::Item, "CUT", "Cu&t", "Remove item to Windows Clipboard", "Co&uper",
     [](AppFrame&) { edit("cut"); }},
    {MenuKind::Item, "COPY", "&Copy", "Copy item to Windows Clipboard", "&Copier",
     [](AppFrame&) { edit("copy"); }},
    {MenuKind::Item, "PASTE", "&Paste", "Paste contents of Windows Clipboard", "&Co&ller",
     [](AppFrame&) { edit("paste"); }},
    {MenuKind::End, "", nullptr, nullptr, nullptr, nullptr},
    {MenuKind::Menu, "BROWSEMENU", "&Browse", nullptr, "&Parcourir", nullptr},
    {MenuKind::Item, "BROWSEPAYERS", "&Payers", nullptr, "&Payeurs", &open<BrowsePayers>},
    {MenuKind::Item, "BROWSERECIPIENTS", "&Recipients", nullptr, "&Bénéficiaires",
     &browseRecipients},
    {MenuKind::Item, "BROWSEOPERATORS", "&Operators", nullptr, "&Opérateurs",
     &open<BrowseOperators>},
    {MenuKind::End, "", nullptr, nullptr, nullptr, nullptr},
    {MenuKind::Menu, "FORMS", "&Forms", nullptr, "&Formulaires", nullptr},
    {MenuKind::Menu, "FORMSNR4", "NR4", nullptr, nullptr, nullptr},
    {MenuKind::Item, "FORMSNR4SUM", "Summary", nullptr, "&Sommaire", &printSummary},
    {MenuKind::Item, "FORMSNR4ALL", "Slips - Select &Payers", nullptr,
     "Feuillet - Choisir &Payeurs", &printSlips<SlipPrintRun::Select::Payers>},
    {MenuKind::Item, "FORMSNR4SOME", "Slips - Select &Individuals", nullptr,
     "Feuillet - Choisir &Bénéficiaires", &printSlips<SlipPrintRun::Select::Recipients>},
    {MenuKind::End, "", nullptr, nullptr, nullptr, nullptr},
    {MenuKind::Menu, "FORMSLABELS", "&Mailing Labels", nullptr, "&Étiquettes d'Adresse", nullptr},
    {MenuKind::Item, "FORMSLABELSPAYER", "Payer &Address", nullptr, "&Adresse des Payeurs",
     &labels<printing::LabelJob::Payer, 0>},
    {MenuKind::Item, "FORMSLABELSALL", "Recipients - Select &Payers", nullptr,
     "Bénéficiaires - Choisir &Payeurs", &labels<printing::LabelJob::Recipient, 2>},
    {MenuKind::Item, "FORMSLABELSSOME", "Recipients - Select &Individuals", nullptr,
     "Bénéficiaires - Choisir &Bénéficiaires", &labels<printing::LabelJob::Recipient, 1>},
    {MenuKind::End, "", nullptr, nullptr, nullptr, nullptr},
    {MenuKind::End, "", nullptr, nullptr, nullptr, nullptr},
    {MenuKind::Menu, "REPORTMENU", "&Reports", nullptr, "&Rapports", nullptr},
    {MenuKind::Menu, "RPTRECON", "&Reconciliations", nullptr, "&Réconciliations", nullptr},
    {MenuKind::Item, "RPTRECONNAME", "Ordered by &Name", nullptr, "En ordre &Nom",
     &report<MenuReport::Reconciliation, reports::Order::ByName>},
    {MenuKind::Item, "RPTRECONIDENTIFIER", "Ordered by &Identifier", nullptr,
     "En ordre &Code de tri", &report<MenuReport::Reconciliation, reports::Order::ByIdentifier>},
    {MenuKind::End, "", nullptr, nullptr, nullptr, nullptr},
    {MenuKind::Menu, "RPTSTATUS", "&Payer Status", nullptr, "Condition des &payeurs", nullptr},
    {MenuKind::Item, "RPTSTATUSFEDNAME", "Ordered by &Name", nullptr, "En ordre &Nom",
     &report<MenuReport::PayerStatus, reports::Order::ByName>},
    {MenuKind::Item, "RPTSTATUSFEDIDENTIFIER", "Ordered by &Identifier", nullptr,
     "En ordre &Code de tri", &report<MenuReport::PayerStatus, reports::Order::ByIdentifier>},
    {MenuKind::End, "", nullptr, nullptr, nullptr, nullptr},
    {MenuKind::Menu, "RPTRCPTLIST", "Recipient &List", nullptr, "&Liste des bénéficiaires",
     nullptr},
    {MenuKind::Item, "RPTRCPTLISTNAME", "Ordered by &Name", nullptr, "En ordre - &Nom",
     &report<MenuReport::RecipientList, reports::Order::ByName>},
    {MenuKind::Item, "RPTRCPTLISTIDENTIFIER", "Ordered by &Identifier", nullptr,
     "En ordre - &Code de tri", &report<MenuReport::RecipientList, reports::Order::ByIdentifier>},
    {MenuKind::End, "", nullptr, nullptr, nullptr, nullptr},
    {MenuKind::End, "", nullptr, nullptr, nullptr, nullptr},
    {MenuKind::Menu, "DISKFILE", "&Internet", nullptr, "&Internet", nullptr},
    {MenuKind::Item, "DISKFILETRANSMITTER", "&Transmitter", nullptr, "&Transmetteur",
     &open<UpdateTransmitter>},
    {MenuKind::Item, "DISKFILEREVCAN", "Make Rev&Can NR4 file", nullptr, "Faire la fichier &NR4",
     &makeReturn},
    {MenuKind::Item, "INTERNETGATEWAY", "&Internet Gateway", nullptr, nullptr,
     &openWithSettings<InternetGateways>},
    {MenuKind::End, "", nullptr, nullptr, nullptr, nullptr},
    {MenuKind::Menu, "WINDOWMENU", "&Window", "Create and Arrange windows", "&Fenêtre", nullptr},
    {MenuKind::Item, "TILE", "T&ile", "Make all open windows visible", "&Mosaique",
     [](AppFrame& f) { f.mdiArea()->tileSubWindows(); }},
    {MenuKind::Item, "CASCADE", "&Cascade", "Stack all open windows", "&Cascade",
     [](AppFrame& f) { f.mdiArea()->cascadeSubWindows(); }},
    {MenuKind::Item, "ARRANGE", "&Arrange Icons", "Align all window icons", "&Aligner icônes",
     &arrangeIcons},
    {MenuKind::End, "", nullptr, nullptr, nullptr, nullptr},
    {MenuKind::Menu, "HELPMENU", "&Help", "Windows Help", "&Aide", nullptr},
    {MenuKind::Item, "HELPINDEX", "&Contents", "View the contents of the help file", "&Contenu",
     &help<HelpViewer::Page::Contents>},
    {MenuKind::Item, "HELPSEARCH", "&Search for Help On...", "Search for help on a subject",
     "&Recherche dans l'aide ...", &help<HelpViewer::Page::Search>},
    {MenuKind::Item, "HELPONHELP", "&How to Use Help", "How to use Windows Help",
     "Comment &utiliser l'aide", &help<HelpViewer::Page::HowToUse>},
    {MenuKind::Separator, "", nullptr, nullptr, nullptr, nullptr},
    {MenuKind::Item, "HELPGUIDES", "&Government Guides", nullptr, nullptr,
     &openWithSettings<GovtGuides>},
    {MenuKind::End, "", nullptr, nullptr, nullptr, nullptr},
};
} // namespace

// The span only points into the constant table, which lives as long as the program, so callers may
// keep it and have nothing to free.
std::span<const MenuEntry> menuTable() {
  return kMenu;
}

} // namespace nr4
