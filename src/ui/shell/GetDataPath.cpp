/*
 * Shows the data directory in use and lets the user pick another or create one. Select and Create
 * only change the text of the read-only entry; ok() puts that text into use, stores it in the
 * settings and emits dataPathChanged(). The text is compared with opening_, the directory at
 * construction, to tell whether anything changed. OK and Cancel both end in leave() once their
 * questions are answered.
 */
#include "ui/shell/GetDataPath.h"

#include "core/base/Globals.h"
#include "core/base/TaxYear.h"
#include "core/shell/DataDirectory.h"
#include "core/shell/ProfileFile.h"
#include "ui/kit/Messages.h"
#include "ui/kit/ModalTo.h"
#include "ui/kit/Texts.h"
#include "ui/shell/CreateNewDir.h"

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace nr4 {
namespace {
constexpr UiText kTexts[] = {
    {"", "Data files", "Les données"},
    {"DATADIR_PROMPT", "are located in this directory", "se trouvent dans ce répertoire"},
    {"OK", "OK", "OK"},
    {"SELECT", "&Select", "&Sélectionner"},
    {"CREATEDIR", "Create a &Directory", "&Créer un répertoire"},
    {"CANCEL", "Cancel", "&Annuler"},
};

// The object name doubles as the key of the button's row in kTexts, so the two must match.
QPushButton* button(const char* object) {
  auto* b = new QPushButton;
  b->setObjectName(QString::fromLatin1(object));
  return b;
}

// Any answer other than Yes counts as no.
bool ask(const char* captionEn, const char* captionFr, const char* textEn, const char* textFr,
         MessageButton defaultButton) {
  return showMessage(say(captionEn, captionFr), say(textEn, textFr), MessageIcon::Question,
                     yesNo(defaultButton), Beep::Yes) == MessageButton::Yes;
}
} // namespace

GetDataPath::GetDataPath(ProfileFile& settings, QWidget* parent)
    : QDialog(parent), settings_(settings), opening_(G.DataPath),
      dataDir_(new QLineEdit(G.DataPath)), select_(button("SELECT")),
      chooseDirectory_([](QWidget* owner, const QString& start) {
        // Gives an empty text when the user cancels, which select() takes as no change.
        return QFileDialog::getExistingDirectory(owner, owner->windowTitle(), start);
      }) {
  setAttribute(Qt::WA_DeleteOnClose);
  setProperty("helpTopic", QStringLiteral("Datapath.htm"));

  // The directory changes only through Select and Create, so that it always names a
  // directory that exists; display-only fields are pale cyan.
  dataDir_->setObjectName(QStringLiteral("L_DATADIR"));
  dataDir_->setReadOnly(true);
  QPalette display = dataDir_->palette();
  display.setColor(QPalette::Base, QColor(225, 255, 255));
  dataDir_->setPalette(display);
  dataDir_->setMinimumWidth(dataDir_->fontMetrics().averageCharWidth() * 60);
  auto* prompt = new QLabel;
  prompt->setObjectName(QStringLiteral("DATADIR_PROMPT"));

  QPushButton* okButton = button("OK");
  okButton->setDefault(true);
  QPushButton* createButton = button("CREATEDIR");
  createButton->setToolTip(QStringLiteral("Create a NEW directory"));
  QPushButton* cancel = button("CANCEL");

  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {okButton, select_, createButton, cancel})
    buttons->addWidget(b);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(prompt);
  layout->addWidget(dataDir_);
  layout->addLayout(buttons);
  applyTexts(this, kTexts, G.Language);

  connect(okButton, &QPushButton::clicked, this, &GetDataPath::ok);
  connect(select_, &QPushButton::clicked, this, &GetDataPath::select);
  connect(createButton, &QPushButton::clicked, this, &GetDataPath::createDir);
  connect(cancel, &QPushButton::clicked, this, &GetDataPath::reject);
}

// The signal goes out after the new path is in use and stored, so a listener such as the status
// bar does not run too early. An unchanged directory skips storing and signalling, but is still
// checked for payer files below.
void GetDataPath::ok() {
  const QString directory = dataDir_->text();
  if (directory != opening_) {
    useDataPath(directory);
    settings_.writeString(QStringLiteral("Initialization"), QLatin1String(TaxYear::kDataPathKey),
                          directory);
    emit dataPathChanged();
  }
  if (!holdsPayerFile(directory) &&
      !ask("Empty Datapath", "Chemin de données vide",
           "Currently there are no data\nfiles in your selected directory. \nDo you want to use "
           "this directory?",
           "Présentement il n'y a pas de fichiers\nde données dans le répertoire choisi.\n"
           "Voulez-vous utiliser ce répertoire?",
           MessageButton::Yes)) {
    select_->setFocus();
    return;
  }
  leave(Accepted);
}

// QDialog also calls this for Escape and the close box. With an unchanged entry it leaves at once.
// Answering No to the question, which is the default, goes on to ok() as if OK had been pressed,
// so its question about an empty directory may follow.
void GetDataPath::reject() {
  if (dataDir_->text() == opening_) {
    leave(Rejected);
    return;
  }
  if (ask("Datapath confusion", "Trouble de chemin de données",
          "The data directory has been modified.\nDo you want this change to be abandoned?",
          "Le répertoire de données a été modifié.\nVoulez-vous délaisser cette modification?",
          MessageButton::No))
    leave(Rejected);
  else
    ok();
}

void GetDataPath::select() {
  const QString chosen = chooseDirectory_(this, dataDir_->text());
  // Changes are detected by comparing plain text with opening_, so the choice is brought to the
  // same form, with forward slashes and a final one. On Windows, C:\data becomes C:/data/.
  if (!chosen.isEmpty()) dataDir_->setText(withFinalSlash(QDir::fromNativeSeparators(chosen)));
}

void GetDataPath::createDir() {
  auto* dialog = new CreateNewDir(dataDir_->text(), this);
  // finished() comes after both success and Cancel. After Cancel chosen() is still the text the
  // dialog started with, so setting it changes nothing and no test of the result is needed.
  connect(dialog, &QDialog::finished, this, [this, dialog] {
    dataDir_->setText(dialog->chosen());
    // The dialog is still emitting its signal here, so its deletion has to wait for the event
    // loop.
    dialog->deleteLater();
  });
  openModalTo(this, dialog);
}

// Ends through done() and not reject(), which is overridden here and would ask its question again.
void GetDataPath::leave(int result) {
  done(result);
}

} // namespace nr4
