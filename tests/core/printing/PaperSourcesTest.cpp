// The paper sources of the print setups: names in both languages, and the CUPS source asked
// for each; a number without a name is shown as unknown and asks for no source.
#include "core/printing/PaperSources.h"
#include "TestMain.h"

#include <QTest>

using namespace nr4::printing;

// Each row's number is looked up in two ways: paperSourceName gives the label, with 0 for English
// and 1 for French, and paperSource gives the entry that holds the CUPS name. The last test checks
// the list those entries come from.
class PaperSourcesTest : public QObject {
  Q_OBJECT

private slots:
  void named_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("french");
    QTest::addColumn<QString>("cups");
    QTest::newRow("upper") << 1 << "Upper tray"
                           << "Tiroir du haut"
                           << "top";
    QTest::newRow("lower") << 2 << "Lower tray"
                           << "Tiroir du bas"
                           << "bottom";
    QTest::newRow("middle") << 3 << "Middle tray"
                            << "Tiroir du centre"
                            << "middle";
    QTest::newRow("manual") << 4 << "Manual feed"
                            << "Alimentation manuelle"
                            << "manual";
    QTest::newRow("automatic") << 7 << "Automatic"
                               << "Automatique"
                               << "auto";
    QTest::newRow("tractor") << 8 << "Tractor feed"
                             << "Alimentation continue"
                             << "tractor";
    QTest::newRow("large bin") << 11 << "Large bin"
                               << "Grand bac"
                               << "large-capacity";
    // Shares the CUPS name "auto" with number 7, so a CUPS name cannot be turned back into one
    // number.
    QTest::newRow("auto select") << 265 << "Auto select"
                                 << "Choix automatique"
                                 << "auto";
    // The empty last column stands for a number that has no entry, not for an entry with an empty
    // name.
    QTest::newRow("a driver's own bin") << 257 << "UNKNOWN"
                                        << "INCONNU"
                                        << "";
    QTest::newRow("zero") << 0 << "UNKNOWN"
                          << "INCONNU"
                          << "";
    QTest::newRow("negative") << -1 << "UNKNOWN"
                              << "INCONNU"
                              << "";
  }
  void named() {
    QFETCH(int, number);
    QFETCH(QString, english);
    QFETCH(QString, french);
    QFETCH(QString, cups);
    QCOMPARE(paperSourceName(number, 0), english);
    QCOMPARE(paperSourceName(number, 1), french);
    // The pointer is null for a number without an entry, so it is tested before use. The null
    // QString put in its place compares equal to the row's "".
    const PaperSource* s = paperSource(number);
    QCOMPARE(s ? QString::fromLatin1(s->cupsMediaSource) : QString(), cups);
  }

  // Numbers have gaps and the order is part of the contract: a new source must be added here at
  // its place in the list.
  void listedInTheSetupsOrder() {
    QList<int> numbers;
    for (const PaperSource& s : paperSources())
      numbers << s.number;
    // The extra parentheses keep the commas inside the braces from being taken as macro arguments.
    QCOMPARE(numbers, (QList<int>{1, 2, 3, 4, 7, 8, 11, 265}));
  }
};

NR4_TEST(PaperSourcesTest)
#include "PaperSourcesTest.moc"
