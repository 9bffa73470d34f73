/*
 * Checks that problemsText and summariesText put the singular or the plural after a count, by the
 * rule of the language in G.Language: 0 for English, 1 for French.
 */
#include "core/base/CountTexts.h"
#include "TestMain.h"
#include "core/base/Globals.h"

#include <QTest>

using namespace nr4;

class CountTextsTest : public QObject {
  Q_OBJECT

private slots:
  void aCountTakesTheFormOfItsNumber_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<qint64>("count");
    QTest::addColumn<QString>("problems");
    QTest::addColumn<QString>("summaries");
    const auto row = [](const char* name, int language, qint64 count, const char* problems,
                        const char* summaries) {
      QTest::newRow(name) << language << count << QString::fromUtf8(problems)
                          << QString::fromUtf8(summaries);
    };
    row("en none", 0, 0, "0 problems", "0 summaries");
    row("en one", 0, 1, "1 problem", "1 summary");
    row("en two", 0, 2, "2 problems", "2 summaries");
    // Zero is where the two rules part: English takes the plural, French the singular.
    row("fr none takes the singular", 1, 0, "0 problème", "0 sommaire");
    row("fr one", 1, 1, "1 problème", "1 sommaire");
    row("fr two", 1, 2, "2 problèmes", "2 sommaires");
    // A large count is printed plain, with no separator between the thousands.
    row("en many", 0, 10005, "10005 problems", "10005 summaries");
  }
  void aCountTakesTheFormOfItsNumber() {
    QFETCH(int, language);
    QFETCH(qint64, count);
    G.Language = language;
    QTEST(problemsText(count), "problems");
    QTEST(summariesText(count), "summaries");
    // G outlives this test, so English is put back for the code that runs next.
    G.Language = 0;
  }
};

NR4_TEST(CountTextsTest)
#include "CountTextsTest.moc"
