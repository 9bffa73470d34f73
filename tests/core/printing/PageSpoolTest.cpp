// The pages of a run as files: written as they are made, read back one at a time, searched by
// their whole text, and gone with the run however it ends.
#include "core/printing/PageSpool.h"
#include "TestMain.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace nr4::printing;

namespace {

Page everyKind() {
  Page p;
  p.add(TextItem{.x = 750,
                 .y = 583,
                 .width = 400,
                 .text = QStringLiteral("Année 2009 – é"),
                 .family = QStringLiteral("Arial"),
                 .pointSize = 9,
                 .bold = true,
                 .align = Align::Right});
  p.add(LineItem{.x1 = 0, .y1 = 10, .x2 = 8500, .y2 = 10, .thickness = 5});
  p.add(BoxItem{.x = 100, .y = 200, .width = 300, .height = 400, .thickness = 20});
  p.add(ShadeItem{.x = 1, .y = 2, .width = 3, .height = 4, .grey = 200});
  p.add(FormItem{.resource = QStringLiteral(":/forms/slip.svg"),
                 .x = 0,
                 .y = 260,
                 .width = 8500,
                 .height = 3531});
  p.add(TextItem{.x = 0, .y = 0, .text = QStringLiteral("X"), .pointSize = 0});
  return p;
}

Page withText(const QString& text) {
  Page p;
  p.add(TextItem{.text = text});
  return p;
}

} // namespace

class PageSpoolTest : public QObject {
  Q_OBJECT

private slots:
  void pagesReadBackAsWritten() {
    PageSpool spool;
    QString error;
    QVERIFY2(spool.open(&error), qPrintable(error));
    Page landscape = withText(QStringLiteral("wide"));
    landscape.width = 11000;
    landscape.height = 8500;
    QVERIFY2(spool.append(everyKind(), &error), qPrintable(error));
    QVERIFY2(spool.append(landscape, &error), qPrintable(error));
    QVERIFY2(spool.append(Page{}, &error), qPrintable(error));
    QCOMPARE(spool.count(), 3);

    Page back;
    QVERIFY2(spool.read(0, &back, &error), qPrintable(error));
    QCOMPARE(back, everyKind());
    QVERIFY2(spool.read(1, &back, &error), qPrintable(error));
    QVERIFY(back.landscape());
    QVERIFY2(spool.read(2, &back, &error), qPrintable(error));
    QCOMPARE(back, Page{});
    QCOMPARE(spool.text(0), QStringLiteral("Année 2009 – é\nX\n"));
    QVERIFY(spool.fileSize(0) > spool.fileSize(2));
    QCOMPARE(spool.totalSize(), spool.fileSize(0) + spool.fileSize(1) + spool.fileSize(2));

    QVERIFY(!spool.read(3, &back, &error));
    QVERIFY(!spool.read(-1, &back, &error));
  }

  void damagedPageIsSaidNotRead_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("another file") << QByteArray("%PDF-1.4\n");
    QTest::newRow("cut short") << QByteArray(); // filled in from a real page below
  }
  void damagedPageIsSaidNotRead() {
    QFETCH(QByteArray, bytes);
    PageSpool spool;
    QString error;
    QVERIFY(spool.open(&error));
    QVERIFY(spool.append(everyKind(), &error));
    const QString name = QDir(spool.directory()).filePath(QStringLiteral("page-000001.nr4p"));
    QFile file(name);
    QVERIFY(file.open(QIODevice::ReadWrite));
    if (QByteArray(QTest::currentDataTag()) == "cut short") bytes = file.readAll().chopped(7);
    QVERIFY(file.resize(0));
    QVERIFY(file.seek(0));
    QCOMPARE(file.write(bytes), bytes.size());
    file.close();
    Page back;
    QVERIFY(!spool.read(0, &back, &error));
    QCOMPARE(error, QStringLiteral("page 1 is damaged"));
    QCOMPARE(back, Page{});
  }

  // One result a page, the text as the page has it; across what used to be the end of the
  // first 4096-byte block of a page's file, too.
  void searchFindsEachPageOnce_data() {
    QTest::addColumn<QString>("needle");
    QTest::addColumn<QList<int>>("pages");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("small letters find capitals")
        << "smith" << QList<int>{0, 2} << QStringList{"SMITH", "Smith"};
    QTest::newRow("twice on a page is one result")
        << "total" << QList<int>{1} << QStringList{"Total"};
    QTest::newRow("across a block boundary")
        << "straddled" << QList<int>{3} << QStringList{"straddled"};
    QTest::newRow("accented, any case") << "fév" << QList<int>{2} << QStringList{"Fév"};
    QTest::newRow("not found") << "nowhere" << QList<int>{} << QStringList{};
    QTest::newRow("blank") << "   " << QList<int>{} << QStringList{};
  }
  void searchFindsEachPageOnce() {
    QFETCH(QString, needle);
    QFETCH(QList<int>, pages);
    QFETCH(QStringList, texts);
    PageSpool spool;
    QString error;
    QVERIFY(spool.open(&error));
    QVERIFY(spool.append(withText(QStringLiteral("JOHN SMITH")), &error));
    Page twice = withText(QStringLiteral("Total"));
    twice.add(TextItem{.text = QStringLiteral("total again")});
    QVERIFY(spool.append(twice, &error));
    QVERIFY(spool.append(withText(QStringLiteral("Ann Smith, 21 Fév 2010")), &error));
    // The page's text starts after a header of 10 bytes and its length; in UTF-16, "straddled"
    // then lies across byte 4096 of the file.
    QVERIFY(spool.append(withText(QString(2040, u'.') + QStringLiteral("straddled")), &error));
    std::vector<FoundPage> expected;
    for (qsizetype i = 0; i < pages.size(); ++i)
      expected.push_back({pages[i], texts[i]});
    QCOMPARE(spool.search(needle), expected);
  }

  // The directory goes when the run is done with it, also when it is cancelled or fails.
  void directoryGoesWithTheRun() {
    QString dir;
    QString error;
    {
      PageSpool spool;
      QVERIFY(spool.open(&error));
      dir = spool.directory();
      QVERIFY(spool.append(everyKind(), &error));
      QVERIFY(QDir(dir).exists());
    }
    QVERIFY2(!QDir(dir).exists(), qPrintable(dir));

    PageSpool cancelled;
    QVERIFY(cancelled.open(&error));
    dir = cancelled.directory();
    QVERIFY(cancelled.append(everyKind(), &error));
    cancelled.discard();
    QVERIFY(!QDir(dir).exists());
    QCOMPARE(cancelled.count(), 0);
    QVERIFY(!cancelled.append(everyKind(), &error));
    QVERIFY(!error.isEmpty());
  }
};

NR4_TEST(PageSpoolTest)
#include "PageSpoolTest.moc"
