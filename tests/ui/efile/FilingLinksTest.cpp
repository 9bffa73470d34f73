// The filing links: each link text black, blue only while the pointer is over it, with the
// hand cursor; a click on it opens its page through the message service, a click on the plain
// text nothing. The gateway opens the French page in French, the guides the same English
// texts and pages in both languages. The addresses are settings, written with their defaults
// the first time and kept whole however long.
#include "core/shell/FilingLinks.h"
#include "ScriptedMessages.h"
#include "TestDirs.h"
#include "TestMain.h"
#include "core/base/Globals.h"
#include "core/shell/ProfileFile.h"
#include "core/shell/StartUp.h"
#include "ui/efile/GovtGuides.h"
#include "ui/efile/InternetGateways.h"
#include "ui/kit/LinkText.h"

#include <QEnterEvent>
#include <QPushButton>
#include <QTest>

using namespace nr4;

namespace {

void pointerEnters(QWidget* w) {
  QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
  QCoreApplication::sendEvent(w, &enter);
}
void pointerLeaves(QWidget* w) {
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(w, &leave);
}

std::unique_ptr<QWidget> openWindow(const QString& which, ProfileFile& settings) {
  if (which == QLatin1String("GovtGuides")) return std::make_unique<GovtGuides>(settings);
  return std::make_unique<InternetGateways>(settings);
}

} // namespace

class FilingLinksTest : public QObject {
  Q_OBJECT

private slots:
  void linksTurnBlueUnderThePointerAndOpenTheirPages_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("links"); // object name = text
    QTest::addColumn<QStringList>("keys");  // the setting of each link's page
    QTest::addColumn<QString>("close");
    const QStringList guides{"STRING1=Non-Resident Withholding Tax Guide",
                             "STRING2=Filing via internet"};
    const QStringList guideKeys{"WithholdingGuide", "FilingServices"};
    QTest::newRow("guides, English")
        << "GovtGuides" << 0 << "Internet Guides" << guides << guideKeys << "Close";
    QTest::newRow("guides, French")
        << "GovtGuides" << 1 << "Internet Guides" << guides << guideKeys << "Close";
    QTest::newRow("gateway, English")
        << "InternetGateways" << 0 << "InternetGateway"
        << QStringList{"STRING1=Canada Revenue Agency"} << QStringList{"GatewayEnglish"} << "Close";
    QTest::newRow("gateway, French")
        << "InternetGateways" << 1 << "Passerelle Internet" << QStringList{"STRING1=Fédéral"}
        << QStringList{"GatewayFrench"} << "&Fermer";
  }
  void linksTurnBlueUnderThePointerAndOpenTheirPages() {
    QFETCH(QString, window);
    QFETCH(int, language);
    QFETCH(QString, title);
    QFETCH(QStringList, links);
    QFETCH(QStringList, keys);
    QFETCH(QString, close);
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    setInterfaceLanguage(language);
    ProfileFile settings(dirs.root() + QStringLiteral("nr4.ini"));
    const auto w = openWindow(window, settings);
    setInterfaceLanguage(0);
    w->show();
    QCOMPARE(w->windowTitle(), title);
    QCOMPARE(w->findChild<QPushButton*>("CLOSE")->text(), close);

    QStringList opened;
    for (int i = 0; i < links.size(); ++i) {
      auto* link = w->findChild<LinkText*>(links[i].section(u'=', 0, 0));
      QVERIFY(link);
      QCOMPARE(link->text(), links[i].section(u'=', 1));
      QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
      QCOMPARE(link->textColor(), QColor(Qt::black));
      pointerEnters(link);
      QCOMPARE(link->textColor(), QColor(0, 0, 255));
      for (auto* other : w->findChildren<LinkText*>())
        if (other != link) QCOMPARE(other->textColor(), QColor(Qt::black));
      pointerLeaves(link);
      QCOMPARE(link->textColor(), QColor(Qt::black));
      QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(3, 3));
      const QString address = settings.readString(filingLinksSection(), keys[i]);
      QVERIFY2(address.startsWith(QLatin1String("https://")), qPrintable(address));
      opened << address;
      QCOMPARE(msgs.pagesOpened(), opened);
    }
    // The plain text of the gateway is no link.
    if (auto* lead = w->findChild<QLabel*>("STRING4")) {
      QVERIFY(!qobject_cast<LinkText*>(lead));
      QTest::mouseClick(lead, Qt::LeftButton, {}, QPoint(3, 3));
      QCOMPARE(msgs.pagesOpened(), opened);
    }
    QVERIFY(w->isVisible());
    QTest::mouseClick(w->findChild<QPushButton*>("CLOSE"), Qt::LeftButton);
    QVERIFY(!w->isVisible());
  }

  // An address changed in the settings file is the one opened, whole, past 80 characters.
  void addressesComeFromTheSettingsWhole() {
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    ProfileFile settings(dirs.root() + QStringLiteral("nr4.ini"));
    const QString moved = QStringLiteral("https://example.org/") + QString(120, u'a') +
                          QStringLiteral("/returns.html?lang=fr&x=%C3%A9");
    QVERIFY(settings.writeString(filingLinksSection(), QStringLiteral("GatewayFrench"), moved));
    setInterfaceLanguage(1);
    InternetGateways w(settings);
    setInterfaceLanguage(0);
    QTest::mouseClick(w.findChild<LinkText*>("STRING1"), Qt::LeftButton, {}, QPoint(3, 3));
    QCOMPARE(msgs.pagesOpened(), QStringList{moved});
    // The defaults are written for the user to find, and kept past 80 characters.
    QVERIFY(filingPageAddress(settings, FilingPage::GatewayEnglish).size() > 80);
    QCOMPARE(settings.readString(filingLinksSection(), QStringLiteral("GatewayEnglish")),
             filingPageAddress(settings, FilingPage::GatewayEnglish));
  }
};
NR4_TEST(FilingLinksTest)

#include "FilingLinksTest.moc"
