/*
 * Holds the messages shared by the print windows, in English and French. The functions show a text
 * with a single OK button and return no answer, so what happens next is up to the caller.
 */
#include "ui/printing/SetupMessages.h"

#include "core/base/Say.h"
#include "ui/kit/Messages.h"

#include <QDir>

namespace nr4 {

void sayNothingToPrint() {
  showMessage(say("Required Information Missing", "Renseignements requis manquants"),
              say("In order to print forms, you must\nchoose at least one copy to print.",
                  "Vous devez choisir au moins une\ncopie afin d'imprimer des formulaires."),
              MessageIcon::Exclamation, okOnly(), Beep::Yes);
}

// The name is put in after the language is chosen, so both texts must keep the %1 marker.
void sayPrinterMissing(const QString& printer) {
  showMessage(say("Printer Not Available", "Imprimante non disponible"),
              say("The printer \"%1\" is not available on this computer.\nChoose another "
                  "printer, or print to a PDF file instead.",
                  "L'imprimante « %1 » n'est pas disponible sur cet ordinateur.\nChoisissez une "
                  "autre imprimante, ou imprimez plutôt dans un fichier PDF.")
                  .arg(printer),
              MessageIcon::Exclamation, okOnly(), Beep::Yes);
}

// Shown as information and without a beep, unlike the other messages here, since printing can go
// on to a PDF file.
void sayNoPrinter() {
  showMessage(say("No Printer", "Aucune imprimante"),
              say("No printer is set up on this computer.\nForms and reports can be printed to "
                  "a PDF file instead.",
                  "Aucune imprimante n'est configurée sur cet ordinateur.\nLes formulaires et les "
                  "rapports peuvent être imprimés dans un fichier PDF."),
              MessageIcon::Information, okOnly(), Beep::No);
}

// Reports a failed write and does nothing to undo or repeat it. The path is shown with the
// system's own separators, which means backslashes on Windows.
void saySettingsNotWritten(const QString& settingsPath) {
  showMessage(say("Print Setup", "Configurer imprimante"),
              say("The choices cannot be written to the settings file\n%1\nand are not changed.",
                  "Les choix ne peuvent être écrits dans le fichier de paramètres\n%1\net ne sont "
                  "pas modifiés.")
                  .arg(QDir::toNativeSeparators(settingsPath)),
              MessageIcon::Exclamation, okOnly(), Beep::Yes);
}

} // namespace nr4
