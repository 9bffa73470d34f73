#include "core/shell/StartUp.h"

#include "core/base/ErrorManager.h"
#include "core/base/Globals.h"
#include "core/base/TaxYear.h"
#include "core/shell/DataDirectory.h"
#include "core/shell/ProfileFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace nr4 {
namespace {

// A flag of the settings file: 0 is off, any other number on.
int flag(const ProfileFile& settings, const QString& key, int defaultValue) {
  return settings.readInt(QStringLiteral("Global"), key, defaultValue) != 0 ? 1 : 0;
}

// The toolkit's own texts (the standard buttons "Yes", "No", "Cancel" of every question, the
// file dialogs) follow the interface language through the toolkit's French translation.
void followWithToolkitTexts(bool french) {
  static QTranslator* toolkit = nullptr;
  if (!QCoreApplication::instance()) return;
  if (toolkit) {
    QCoreApplication::removeTranslator(toolkit);
    delete toolkit;
    toolkit = nullptr;
  }
  if (!french) return;
  auto* translator = new QTranslator;
  if (translator->load(QStringLiteral("qtbase_fr"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(translator);
    toolkit = translator;
  } else {
    delete translator; // the standard buttons stay in English
  }
}

} // namespace

void startUpSettings(const QString& startDir, ProfileFile& settings) {
  const QString init = QStringLiteral("Initialization");
  const QString global = QStringLiteral("Global");
  const QString dataKey = QLatin1String(TaxYear::kDataPathKey);

  // The stable absolute form of the start-up directory, links resolved.
  const QDir start(startDir);
  QString startPath = start.canonicalPath();
  if (startPath.isEmpty()) startPath = QDir::cleanPath(start.absolutePath());
  G.StartPath = withFinalSlash(startPath);

  // An empty value would name the root directory: it counts as no data directory stored.
  QString dataPath = QDir::fromNativeSeparators(settings.readString(init, dataKey));
  if (dataPath.isEmpty()) dataPath = G.StartPath;
  G.setDataPath(withFinalSlash(dataPath));
  // A settings file that cannot be written keeps its old value; the program starts anyway.
  settings.writeString(init, dataKey, G.DataPath);

  // "**" means that no province was ever chosen.
  const QString prov =
      settings.readString(global, QStringLiteral("DefaultProv"), QStringLiteral("**"));
  G.DefaultProv = prov == QStringLiteral("**") ? QStringLiteral("BC") : prov.left(2);
  G.DefaultProvPDL = settings.readInt(global, QStringLiteral("DefaultProvPDL"), 183);
  G.DefaultCountry =
      settings.readString(global, QStringLiteral("DefaultCountry"), QStringLiteral("CAN")).left(4);
  G.DefaultCountryPDL = settings.readInt(global, QStringLiteral("DefaultCountryPDL"), 4);

  // The program starts in the language last chosen: the French interface is switched on.
  setInterfaceLanguage(settings.readInt(global, QStringLiteral("Language"), 0));
  readPreviewForms(settings);
  G.PreviewReports = flag(settings, QStringLiteral("PreviewRprtsNR4"), 1);
  G.GreenBarOnRpt = flag(settings, QStringLiteral("GreenBar"), 1);
}

void readPreviewForms(const ProfileFile& settings) {
  G.PreviewForms = flag(settings, QStringLiteral("PreviewFormsNR4"), 1);
}

void setInterfaceLanguage(int language) {
  const bool french = language == 1;
  G.Language = french ? 1 : 0;
  G.LookupFile = french ? QStringLiteral("French.TPS") : QStringLiteral("English.TPS");
  G.HelpFile = QLatin1String(french ? TaxYear::kHelpFolderFrench : TaxYear::kHelpFolder);
  // Month names and number formats of the windows opened from now on.
  QLocale::setDefault(QLocale(french ? QLocale::French : QLocale::English, QLocale::Canada));
  followWithToolkitTexts(french);
  FnSwitchErrorMsgs();
}

std::int32_t currentOperator(Table<Users>& users) {
  if (!users.open()) // reported by the table manager
    return 0;
  std::int32_t user = 0;
  if (users.count() == 1) {
    users.setOrder(Users::KeyAutoInc);
    users.setStart();
    if (users.next() == Status::Ok) user = users.rec.AUTOINC;
  }
  users.close();
  return user;
}

QString dataDirStatusText() {
  QString dir = G.DataPath;
  if (dir.size() > 1 && dir.endsWith(u'/')) dir.chop(1);
  return (G.Language == 1 ? QStringLiteral("Répertoire = ") : QStringLiteral("Data Dir = ")) +
         QDir::toNativeSeparators(dir);
}

QString payerStatusText() {
  return (G.Language == 1 ? QStringLiteral("Payeur = ") : QStringLiteral("Payer = ")) +
         G.CurrentPayerName;
}

} // namespace nr4
