/*
 * Lets the user type a directory, has createNewDir() make it, and reports why when that fails. The
 * constructor builds the entry and two buttons, showEvent() shifts the dialog once, and doIt()
 * turns the outcome of the attempt into a message or an accepted dialog. The result travels in
 * chosen_, which an opener reads through chosen() after the dialog has finished.
 */
#include "ui/shell/CreateNewDir.h"

#include "core/base/Globals.h"
#include "core/shell/DataDirectory.h"
#include "ui/kit/Messages.h"
#include "ui/kit/Texts.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace nr4 {
namespace {
// The same in both languages; only the messages are bilingual.
constexpr UiText kTexts[] = {
    {"", "Directory to Create", nullptr},
    {"DOIT", "&Do it", nullptr},
    {"CANCEL", "Cancel", nullptr},
};

void warn(const char* captionEn, const char* captionFr, const char* textEn, const char* textFr) {
  showMessage(say(captionEn, captionFr), say(textEn, textFr), MessageIcon::Exclamation, okOnly(),
              Beep::Yes);
}
} // namespace

// chosen_ begins as the starting directory and changes only after a successful creation, so a
// cancelled dialog needs no code of its own to give the old value back.
CreateNewDir::CreateNewDir(const QString& start, QWidget* parent)
    : QDialog(parent), chosen_(start), pathNew_(new QLineEdit(start)) {
  pathNew_->setObjectName(QStringLiteral("L_PATHNEW"));
  pathNew_->setMaxLength(250);
  pathNew_->setMinimumWidth(pathNew_->fontMetrics().averageCharWidth() * 80);
  auto* doItButton = new QPushButton;
  doItButton->setObjectName(QStringLiteral("DOIT"));
  doItButton->setDefault(true);
  auto* cancel = new QPushButton;
  cancel->setObjectName(QStringLiteral("CANCEL"));

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(doItButton);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pathNew_);
  layout->addLayout(buttons);
  // By now the layouts have made the entry and both buttons children of this dialog, and the
  // object names set above match the keys in kTexts.
  applyTexts(this, kTexts, G.Language);

  connect(doItButton, &QPushButton::clicked, this, &CreateNewDir::doIt);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CreateNewDir::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A show event comes again whenever the dialog is shown again; without this flag the offset
  // would be added each time.
  if (placed_) return;
  placed_ = true;
  // Off its default place by 120 dialog units across and 75 down (a dialog unit is a quarter
  // of the average character width across and an eighth of the line height down), so that
  // the directory of the window beneath stays readable.
  const QFontMetrics fm = fontMetrics();
  // With an average width of 7 and a line height of 16 this moves 210 pixels right and 150 down.
  // Multiplying first matters in integers: 7 / 4 * 120 would give 120.
  move(pos() + QPoint(fm.averageCharWidth() * 120 / 4, fm.height() * 75 / 8));
}

// Only Created closes the dialog; the other outcomes keep it open with the typed text, ready to be
// corrected.
void CreateNewDir::doIt() {
  const NewDirResult result = createNewDir(pathNew_->text());
  switch (result.outcome) {
  case NewDirOutcome::IncorrectFormat:
    warn("Incorrect format", "Format erroné",
         "The correct format is:\n\nSlash  +  Directories\n\nExample:  /home/accountant/nr4data",
         "Voici le format juste :\n\nBarre oblique + Répertoires\n\nExemple :  "
         "/home/comptable/données");
    return;
  case NewDirOutcome::CannotCreate:
    warn("Can't create this directory", "Impossible de créer ce répertoire",
         "The program is unable to create the requested\ndirectory. Either try to create a "
         "different directory\nor create it under the file manager and then select it.",
         "Le logiciel ne peut créer le répertoire demandé.\nEssayez soit de créer un autre "
         "répertoire soit de le créer\ndans le gestionnaire de fichiers et ensuite le "
         "sélectionner.");
    pathNew_->setFocus();
    return;
  case NewDirOutcome::Created:
    // Set before accept(), because accept() emits finished() and the handler in GetDataPath reads
    // chosen() there.
    chosen_ = result.directory;
    accept();
    return;
  }
}

} // namespace nr4
