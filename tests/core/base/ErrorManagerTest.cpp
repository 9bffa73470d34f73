/*
 * Checks how ErrorManager turns a message number, the language and a few values into a box, and
 * what it does with the answer. request only builds the box, so texts, icons and buttons are
 * compared without showing it; throwMessage also shows it and returns the button. While a
 * ScriptedMessages object lives, it takes the boxes, answers them from its script and records them
 * and any end of the program. The manager and G are shared by all tests, so cleanup puts both
 * back.
 */
#include "core/base/ErrorManager.h"
#include "ScriptedMessages.h"
#include "TestMain.h"
#include "core/base/Globals.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <thread>
#include <vector>

using namespace nr4;

namespace {
constexpr int kEnglish = 0;
constexpr int kFrench = 1;
// Both ends of the table are tested against this number, so a message added after 54 needs it
// raised. Numbers run from 1 to 54 with a gap at 32.
constexpr int kHighestNumber = 54;
} // namespace

class ErrorManagerTest : public QObject {
  Q_OBJECT

  ErrorManager& em = ErrorManager::instance();

private slots:
  // QtTest calls this after each test function and each data row, also when a check failed and
  // left the function early, so a French row never leaks into the next one.
  void cleanup() {
    em.setLanguage(kEnglish);
    G = Globals{};
  }

  // The columns file to errorText are the values put into the text; caption and text are what must
  // come out. A row leaves empty the values its message does not use.
  void textsAfterSubstitution_data() {
    QTest::addColumn<Msg>("number");
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("errorText");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("text");

    const QString payers = QStringLiteral("NR4P090.TPS");
    const QString none;
    // The text after "Error:" comes from errorText, not from message, which is empty in this row.
    QTest::newRow("1 both placeholders, en")
        << Msg::CannotReadRecord << kEnglish << payers << none << none << none
        << QStringLiteral("Record locked") << QStringLiteral("Record Retrieval Error")
        << QStringLiteral("Error: (Record locked) attempting to access a record from the "
                          "NR4P090.TPS file.  Returning to previous window.");
    QTest::newRow("1 both placeholders, fr")
        << Msg::CannotReadRecord << kFrench << payers << none << none << none
        << QStringLiteral("Record locked") << QStringLiteral("Erreur d'extraction de fichier")
        << QStringLiteral("Erreur: (Record locked) en essayant d'accéder à un enregistrement du "
                          "fichier NR4P090.TPS.  Renvoi à la fenêtre précédente.");
    QTest::newRow("2 file, en") << Msg::WriteAccessDenied << kEnglish << payers << none << none
                                << none << none << QStringLiteral("Access Denied")
                                << QStringLiteral(
                                       "Could not get write access to NR4P090.TPS so trying "
                                       "read-only.");
    QTest::newRow("2 file, fr") << Msg::WriteAccessDenied << kFrench << payers << none << none
                                << none << none << QStringLiteral("Accès refusé")
                                << QStringLiteral("N'a pu obtenir le droit d'écriture au fichier "
                                                  "NR4P090.TPS alors essayant lecture-seulement.");
    // The name of the key is handed over as message here; the key value stays empty. A caller that
    // filled key instead would not get this text.
    QTest::newRow("15 key, en")
        << Msg::DuplicateKey << kEnglish << none << none << none
        << QStringLiteral("USR:KeyUserName") << none << QStringLiteral("Duplicate Key Error")
        << QStringLiteral(
               "Adding this record creates a duplicate entry for the key: USR:KeyUserName");
    QTest::newRow("15 key, fr")
        << Msg::DuplicateKey << kFrench << none << none << none << QStringLiteral("USR:KeyUserName")
        << none << QStringLiteral("Erreur clé en double")
        << QStringLiteral("L'ajout de cet enregistrement crée une entrée en double pour la clé: "
                          "USR:KeyUserName");
    // The field's description and the list hold commas, equals signs and quotes, and must come
    // through unchanged.
    const QString remitterField = QStringLiteral("1=Payer, 2=Disbursing agent");
    const QString remitterList = QStringLiteral("'Payer','Disbursing agent'");
    QTest::newRow("17 list, en")
        << Msg::ValueNotInList << kEnglish << none << remitterField << none << remitterList << none
        << QStringLiteral("Value Error")
        << QStringLiteral("The value of 1=Payer, 2=Disbursing agent must be in the list : "
                          "'Payer','Disbursing agent'.");
    QTest::newRow("17 list, fr")
        << Msg::ValueNotInList << kFrench << none << remitterField << none << remitterList << none
        << QStringLiteral("Valeur erronée")
        << QStringLiteral("La valeur de 1=Payer, 2=Disbursing agent doit être dans la liste : "
                          "'Payer','Disbursing agent'.");
    // The range arrives as ready text in message; the manager puts it in as it stands and works
    // out no limits itself.
    QTest::newRow("18 range, en") << Msg::ValueOutOfRange << kEnglish << none
                                  << QStringLiteral("USR:TaxOffice") << none
                                  << QStringLiteral("0 .. 99") << none
                                  << QStringLiteral("Range Error")
                                  << QStringLiteral(
                                         "The value of USR:TaxOffice must be in range 0 .. 99.");
    QTest::newRow("18 range, fr")
        << Msg::ValueOutOfRange << kFrench << none << QStringLiteral("USR:TaxOffice") << none
        << QStringLiteral("0 .. 99") << none << QStringLiteral("Erreur de plage")
        << QStringLiteral("La valeur de USR:TaxOffice doit se situer entre 0 .. 99.");
    // The English text breaks into lines and names the file and the key. The French one, in the
    // next row, gets the same values but shows only the error text, on one line.
    QTest::newRow("35 line breaks, en")
        << Msg::AutoNumberFailedTryAgain << kEnglish << payers << none
        << QStringLiteral("PYR:KeyAutoInc") << none << QStringLiteral("Record locked")
        << QStringLiteral("Auto Increment Error")
        << QStringLiteral("Attempts to automatically number this record have failed.\n"
                          "File: NR4P090.TPS\nKey: PYR:KeyAutoInc\nError: Record locked.\n"
                          "Try Again?");
    QTest::newRow("35 one line, fr")
        << Msg::AutoNumberFailedTryAgain << kFrench << payers << none
        << QStringLiteral("PYR:KeyAutoInc") << none << QStringLiteral("Record locked")
        << QStringLiteral("Erreur d'auto-incrémentation")
        << QStringLiteral("Les essais de numérotage automatique ont échoué pour cet "
                          "enregistrement.  Erreur: Record locked. Essayer de nouveau?");
    // Values are never read again for placeholders or line breaks.
    QTest::newRow("16 values kept as given")
        << Msg::ValueNotInFile << kEnglish << none << QStringLiteral("%Message") << none
        << QStringLiteral("%Field|%ErrorText") << QStringLiteral("unused")
        << QStringLiteral("Field contents error")
        << QStringLiteral("The value of %Message must be found in the %Field|%ErrorText file.");
  }
  void textsAfterSubstitution() {
    QFETCH(Msg, number);
    QFETCH(int, language);
    QFETCH(QString, file);
    QFETCH(QString, field);
    QFETCH(QString, key);
    QFETCH(QString, message);
    QFETCH(QString, errorText);
    QFETCH(QString, caption);
    QFETCH(QString, text);

    em.setLanguage(language);
    // All five values are strings, so two of them swapped would still compile and show only as a
    // wrong text. Their order is file, field, key, message, errorText.
    const MessageRequest r = em.request(number, {file, field, key, message, errorText});
    QCOMPARE(r.caption, caption);
    QCOMPARE(r.text, text);
  }

  void fatalEndsTheProgram_data() {
    QTest::addColumn<Msg>("number");
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("text");
    QTest::newRow("12 en") << Msg::CannotCreateFile << kEnglish
                           << QStringLiteral("Error: (Disk full) creating NR4C090.TPS.  "
                                             "Press OK to end this application");
    // Only the closing sentence is English; the rest of the message follows the language set.
    QTest::newRow("26 fr, sentence stays English")
        << Msg::CannotOpenFile << kFrench
        << QStringLiteral("Le fichier (NR4C090.TPS) n'a pu être ouvert.  Erreur: Disk full.  "
                          "Press OK to end this application");
  }
  void fatalEndsTheProgram() {
    QFETCH(Msg, number);
    QFETCH(int, language);
    QFETCH(QString, text);

    nr4test::ScriptedMessages msgs;
    em.setLanguage(language);
    MessageArgs args;
    args.file = QStringLiteral("NR4C090.TPS");
    args.errorText = QStringLiteral("Disk full");
    // The call returns here because the scripted service records the end of the program instead of
    // ending the test's process.
    QCOMPARE(em.throwMessage(number, args), MessageButton::Ok);

    QCOMPARE(msgs.shown().size(), 1);
    QCOMPARE(msgs.lastText(), text);
    QCOMPARE(msgs.last().icon, MessageIcon::Stop);
    QCOMPARE(msgs.last().buttons, QList<MessageButton>{MessageButton::Ok});
    // The exit code asked for is 1. For messages that do not end the program, endedWith() stays
    // empty, as questionAnswers checks.
    QCOMPARE(msgs.endedWith(), 1);
  }

  // Goes through the whole table in both languages, so a new message is held to the box of its
  // level without a row of its own.
  void levelsShapeTheBox() {
    using Buttons = QList<MessageButton>;
    for (int language : {kEnglish, kFrench}) {
      em.setLanguage(language);
      for (int n = 1; n <= kHighestNumber; ++n) {
        const MessageDef* def = ErrorManager::find(static_cast<Msg>(n));
        // Number 32 has no entry and therefore no level to compare.
        if (!def) continue;
        const MessageRequest r = em.request(static_cast<Msg>(n));
        const QByteArray where = QByteArray::number(n) + (language ? " fr" : " en");
        switch (def->level) {
        case MessageLevel::Question:
          QVERIFY2(r.buttons == Buttons({MessageButton::Yes, MessageButton::No}), where);
          // A plain question defaults to Yes, while a retry question below defaults to Cancel, so
          // a box left to its default does not retry without end.
          QVERIFY2(r.defaultButton == MessageButton::Yes, where);
          QVERIFY2(r.icon == MessageIcon::Question, where);
          break;
        case MessageLevel::RetryQuestion:
          QVERIFY2(r.buttons == Buttons({MessageButton::Retry, MessageButton::Cancel}), where);
          QVERIFY2(r.defaultButton == MessageButton::Cancel, where);
          QVERIFY2(r.icon == MessageIcon::Question, where);
          break;
        case MessageLevel::Notice:
          QVERIFY2(r.buttons == Buttons{MessageButton::Ok}, where);
          QVERIFY2(r.icon == MessageIcon::Information, where);
          break;
        case MessageLevel::Fatal:
        // These two levels share the icon and the button; only the closing sentence, checked after
        // the switch, tells them apart.
        case MessageLevel::ProgramError:
          QVERIFY2(r.buttons == Buttons{MessageButton::Ok}, where);
          QVERIFY2(r.icon == MessageIcon::Stop, where);
          break;
        }
        // Comparing the two truths checks both directions: a fatal text must end with the
        // sentence, and a text of any other level must not.
        QVERIFY2(r.text.endsWith(QLatin1String("Press OK to end this application")) ==
                     (def->level == MessageLevel::Fatal),
                 where);
      }
    }
  }

  void questionAnswers_data() {
    QTest::addColumn<Msg>("number");
    QTest::addColumn<QList<MessageButton>>("script");
    QTest::addColumn<MessageButton>("result");
    QTest::newRow("question, No") << Msg::ConfirmDelete << QList{MessageButton::No}
                                  << MessageButton::No;
    // An empty script means that the default button answers, which is Yes for this level.
    QTest::newRow("question, no answer takes Yes")
        << Msg::ConfirmDelete << QList<MessageButton>{} << MessageButton::Yes;
    // None stands for a box closed without a button. It counts as No, although the default is Yes,
    // so closing the box is not the same as taking the default.
    QTest::newRow("question, box closed")
        << Msg::SaveChanges << QList{MessageButton::None} << MessageButton::No;
    QTest::newRow("retry question, Retry")
        << Msg::FileBusyTryAgain << QList{MessageButton::Retry} << MessageButton::Retry;
    QTest::newRow("retry question, no answer takes Cancel")
        << Msg::FileBusyTryAgain << QList<MessageButton>{} << MessageButton::Cancel;
    QTest::newRow("notice") << Msg::NoRecords << QList<MessageButton>{} << MessageButton::Ok;
  }
  void questionAnswers() {
    QFETCH(Msg, number);
    QFETCH(QList<MessageButton>, script);
    QFETCH(MessageButton, result);

    nr4test::ScriptedMessages msgs;
    for (MessageButton b : script)
      msgs.answer(b);
    // The answers must be queued before this call, which shows the box and returns its button at
    // once.
    QCOMPARE(em.throwMessage(number), result);
    QCOMPARE(msgs.shown().size(), 1);
    QCOMPARE(msgs.endedWith(), std::nullopt);
  }

  void everyNumberHasBothLanguages() {
    const QSet<QString> known{QStringLiteral("%File"), QStringLiteral("%Field"),
                              QStringLiteral("%Key"), QStringLiteral("%Message"),
                              QStringLiteral("%ErrorText")};
    // The pattern takes the whole run of letters after the percent sign, so a misspelt "%Files" is
    // caught as unknown and does not pass as "%File".
    const QRegularExpression placeholder(QStringLiteral("%[A-Za-z]+"));
    int count = 0;
    // Starts one below the first number and stops one past the last, so 0 and 55 are tried too and
    // must find nothing.
    for (int n = 0; n <= kHighestNumber + 1; ++n) {
      const MessageDef* def = ErrorManager::find(static_cast<Msg>(n));
      if (n == 0 || n == 32 || n > kHighestNumber) {
        QVERIFY2(!def, QByteArray::number(n));
        continue;
      }
      QVERIFY2(def, QByteArray::number(n));
      // An entry carries its own number, which must agree with the number it was looked up by.
      QCOMPARE(static_cast<int>(def->number), n);
      ++count;
      for (const MessageText& t : {def->english, def->french}) {
        const QString caption = QString::fromUtf8(t.caption);
        const QString text = QString::fromUtf8(t.text);
        QVERIFY2(!caption.trimmed().isEmpty() && !text.trimmed().isEmpty(), QByteArray::number(n));
        // fromUtf8 puts the replacement character where bytes are not valid UTF-8, so a text saved
        // in another encoding fails here.
        QVERIFY2(!caption.contains(QChar::ReplacementCharacter) &&
                     !text.contains(QChar::ReplacementCharacter),
                 QByteArray::number(n));
        for (const auto& m : placeholder.globalMatch(text))
          QVERIFY2(known.contains(m.captured()), qPrintable(m.captured()));
      }
    }
    // 54 numbers less the gap at 32 leave 53 entries.
    QCOMPARE(count, kHighestNumber - 1);
    // This caption and the next differ only in the apostrophe, curly here and straight there.
    // Making them alike would fail one of the two checks.
    QCOMPARE(QString::fromUtf8(ErrorManager::find(Msg::CannotReadPicture)->french.caption),
             QStringLiteral("Erreur d’analyseur WMF"));
    QCOMPARE(QString::fromUtf8(ErrorManager::find(Msg::NotAPicture)->french.caption),
             QStringLiteral("Erreur d'analyseur WMF"));
  }

  void unknownNumberIsAProgramError_data() {
    QTest::addColumn<int>("number");
    QTest::newRow("gap in the table") << 32;
    QTest::newRow("past the end") << 99;
    QTest::newRow("negative") << -1;
  }
  // A number without an entry still gives a stop box that names the number, in the language set,
  // but unlike a fatal message it does not end the program.
  void unknownNumberIsAProgramError() {
    QFETCH(int, number);
    nr4test::ScriptedMessages msgs;
    for (int language : {kEnglish, kFrench}) {
      em.setLanguage(language);
      QCOMPARE(em.throwMessage(static_cast<Msg>(number)), MessageButton::Ok);
      QCOMPARE(msgs.last().icon, MessageIcon::Stop);
      QVERIFY(!msgs.lastCaption().isEmpty());
      QVERIFY2(msgs.lastText().contains(QString::number(number)), qPrintable(msgs.lastText()));
    }
    QCOMPARE(msgs.shown().size(), 2);
    // The first box was raised in English and the second in French, so equal texts would mean that
    // the language was ignored.
    QVERIFY(msgs.shown().at(0).text != msgs.shown().at(1).text);
    QCOMPARE(msgs.endedWith(), std::nullopt);
  }

  void switchingAndBackRestoresEnglish() {
    const MessageArgs args{QStringLiteral("F"), QStringLiteral("D"), QStringLiteral("K"),
                           QStringLiteral("M"), QStringLiteral("E")};
    QList<MessageRequest> english;
    // The gap at 32 is asked for as well, which keeps the list in step with the numbers: message n
    // is at n - 1.
    for (int n = 1; n <= kHighestNumber; ++n)
      english.append(em.request(static_cast<Msg>(n), args));

    // FnSwitchErrorMsgs takes the language from G, so G must be set before the call.
    G.Language = kFrench;
    FnSwitchErrorMsgs();
    QCOMPARE(em.language(), kFrench);
    QCOMPARE(em.request(Msg::ConfirmCancelChanges).caption,
             QStringLiteral("Modifications seront perdues!"));
    for (int n = 1; n <= kHighestNumber; ++n) {
      // Filled with the same values, every entry must differ from its English text; an equal one
      // would be a French text never translated.
      if (ErrorManager::find(static_cast<Msg>(n)))
        QVERIFY2(em.request(static_cast<Msg>(n), args).text != english.at(n - 1).text,
                 QByteArray::number(n));
    }

    G.Language = kEnglish;
    FnSwitchErrorMsgs();
    QCOMPARE(em.language(), kEnglish);
    for (int n = 1; n <= kHighestNumber; ++n) {
      const MessageRequest r = em.request(static_cast<Msg>(n), args);
      QCOMPARE(r.caption, english.at(n - 1).caption);
      QCOMPARE(r.text, english.at(n - 1).text);
    }
  }

  // Windows on their own threads raise messages while the menu switches the language.
  void messagesFromSeveralThreads() {
    // Made before the threads start and destroyed after they are joined, so every message they
    // raise finds it in place.
    nr4test::ScriptedMessages msgs;
    constexpr int kThreads = 4;
    constexpr int kEach = 50;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
      threads.emplace_back([this] {
        // The threads only raise messages; the checks wait for the test's own thread, because a
        // failed check returns from the function it stands in.
        for (int i = 0; i < kEach; ++i)
          em.throwMessage(Msg::NoRecords);
      });
    // Switches while the threads run and stops on French, as 99 % 2 is 1; cleanup brings English
    // back.
    for (int i = 0; i < 100; ++i)
      em.setLanguage(i % 2);
    for (auto& t : threads)
      t.join();

    const QList<MessageRequest> shown = msgs.shown();
    // Four threads of 50 messages make 200 boxes; fewer would mean that some were lost.
    QCOMPARE(shown.size(), kThreads * kEach);
    // Which language a box got depends on timing, so either caption is right, but it must be one
    // of the two in full.
    for (const MessageRequest& r : shown)
      QVERIFY2(r.caption == QLatin1String("No Records") ||
                   r.caption == QStringLiteral("Aucun enregistrement"),
               qPrintable(r.caption));
  }

  // No ScriptedMessages lives here, so nothing shows the box and throwMessage returns the default
  // button of the request.
  void withoutServiceTheDefaultButtonAnswers() {
    QCOMPARE(em.throwMessage(Msg::ConfirmDelete), MessageButton::Yes);
    QCOMPARE(em.throwMessage(Msg::NoRecords), MessageButton::Ok);
  }

  // The inner object takes the messages while it lives, and its end hands them back to the outer
  // one.
  void scriptedServicesNest() {
    nr4test::ScriptedMessages outer;
    {
      nr4test::ScriptedMessages inner;
      em.throwMessage(Msg::NoRecords);
      QCOMPARE(inner.shown().size(), 1);
    }
    em.throwMessage(Msg::ChangedByAnotherStation);
    // One box, not two: the message raised inside the block never reached the outer service.
    QCOMPARE(outer.shown().size(), 1);
    QCOMPARE(outer.lastCaption(), QStringLiteral("Record Was Not Updated"));
  }
};

NR4_TEST(ErrorManagerTest)
#include "ErrorManagerTest.moc"
