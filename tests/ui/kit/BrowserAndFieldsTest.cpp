// The list of a browse window and the bound entries of a form: the step locator and the
// toolbar moves over a paged list, entries that take only what their field holds, and the
// history recalled with Ctrl+', and control characters pasted into names and notes.
#include "ScriptedMessages.h"
#include "TestDirs.h"
#include "TestMain.h"
#include "core/base/Cp1252.h"
#include "core/data/Records.h"
#include "core/shell/DataDirectory.h"
#include "core/shell/StartUp.h"
#include "ui/kit/FormFields.h"
#include "ui/kit/RecordBrowser.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTest>

using namespace nr4;

namespace {
// The payers by name in a list shown on its own, read through a table of its own.
struct PayerList {
  Table<Payer> listed;
  RecordBrowser list;
  explicit PayerList(Workspace& ws)
      : listed(ws, tables::Payer),
        list(listed, {{QStringLiteral("Payer name"), [this] { return listed.rec.SLIPNAME_01; }}}) {
    listed.open();
    list.addOrder(QStringLiteral("&Name"), Payer::KeySumName, 0, [this](const QString& typed) {
      listed.clear();
      listed.rec.SLIPNAME_01 = typed;
    });
    list.resize(400, 300);
    list.show();
  }
};
} // namespace

class BrowserAndFieldsTest : public QObject {
  Q_OBJECT

private slots:
  void stepLocatorAndToolbarMoves() {
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    Workspace ws{currentDirectories()};
    Table<Payer> payers(ws, tables::Payer);
    QVERIFY(payers.open());
    QVERIFY(payers.transaction([&] {
      for (int i = 0; i < 400; ++i) {
        payers.prime();
        payers.rec.SLIPNAME_01 =
            QStringLiteral("%1 Payer %2").arg(QChar(u'A' + i % 26)).arg(i, 3, 10, QChar(u'0'));
        payers.rec.USER_ID = QString::number(400 - i);
        if (payers.insert() != Status::Ok) return false;
      }
      return true;
    }));
    PayerList payerList(ws);
    QVERIFY(payerList.listed.isOpen());
    RecordBrowser& list = payerList.list;
    QSignalSpy highlighted(&list, &RecordBrowser::highlightChanged);
    list.reload();
    QCOMPARE(list.rowCount(), 400);
    QCOMPARE(list.highlightedRow(), 0);

    QTest::keyClick(list.view(), Qt::Key_M);
    QVERIFY(payers.fetchRowid(list.highlightedRowid()) == Status::Ok);
    QVERIFY(payers.rec.SLIPNAME_01.startsWith(u'M'));
    const int atM = list.highlightedRow();
    // After the pause of the keyboard input interval a character is a locator of its own.
    QApplication::setKeyboardInputInterval(100);
    QTest::qWait(150);
    QTest::keyClick(list.view(), Qt::Key_B);
    QVERIFY(list.highlightedRow() < atM);
    // Characters typed without that pause make one prefix.
    QTest::qWait(150);
    QTest::keyClick(list.view(), Qt::Key_C);
    QApplication::setKeyboardInputInterval(60000); // however slow the machine
    QTest::keyClicks(list.view(), QStringLiteral(" Payer 2"));
    QVERIFY(payers.fetchRowid(list.highlightedRowid()) == Status::Ok);
    QCOMPARE(payers.rec.SLIPNAME_01, QStringLiteral("C Payer 210"));
    QApplication::setKeyboardInputInterval(400);
    QVERIFY(list.listCommand(ToolbarCommand::LastPage));
    QCOMPARE(list.highlightedRow(), 399);
    QVERIFY(list.listCommand(ToolbarCommand::PriorRecord));
    QCOMPARE(list.highlightedRow(), 398);
    QVERIFY(list.listCommand(ToolbarCommand::FirstPage));
    QCOMPARE(list.highlightedRow(), 0);
    QVERIFY(list.listCommand(ToolbarCommand::NextPage));
    QVERIFY(list.highlightedRow() > 1);
    QVERIFY(!list.listCommand(ToolbarCommand::Insert)); // the window's own command
    QVERIFY(highlighted.count() >= 6);

    // After a record goes, the highlight stays where the record stood.
    list.setCurrentOrder(0);
    list.listCommand(ToolbarCommand::FirstPage);
    QVERIFY(list.listCommand(ToolbarCommand::NextRecord));
    QVERIFY(payers.fetchRowid(list.highlightedRowid()) == Status::Ok);
    const QString second = payers.rec.SLIPNAME_01;
    QCOMPARE(payers.remove(), Status::Ok);
    list.reload();
    QCOMPARE(list.rowCount(), 399);
    QCOMPARE(list.highlightedRow(), 1);
    QVERIFY(payers.fetchRowid(list.highlightedRowid()) == Status::Ok);
    QVERIFY(payers.rec.SLIPNAME_01 != second);
  }

  // A list longer than its opening reads ends at its last record all the same: End goes there
  // before the count is done, Home back, and another station saves while the list counts.
  void longListEndsAtItsLastRecordWhileCounting() {
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    Workspace ws{currentDirectories()};
    Table<Payer> payers(ws, tables::Payer);
    QVERIFY(payers.open());
    const int many = 2 * BrowseModel::kOpeningRungs * BrowseModel::kPage + 37;
    const auto nameAt = [](int i) { return QStringLiteral("Payer %1").arg(i, 5, 10, QChar(u'0')); };
    QVERIFY(payers.transaction([&] {
      for (int i = many - 1; i >= 0; --i) {
        payers.prime();
        payers.rec.SLIPNAME_01 = nameAt(i);
        if (payers.insert() != Status::Ok) return false;
      }
      return true;
    }));
    PayerList payerList(ws);
    QVERIFY(payerList.listed.isOpen());
    RecordBrowser& list = payerList.list;
    list.reload();
    QVERIFY(!list.model()->isCounted());
    QVERIFY(list.rowCount() < many);
    const auto highlightedName = [&] {
      return payers.fetchRowid(list.highlightedRowid()) == Status::Ok ? payers.rec.SLIPNAME_01
                                                                      : QString();
    };

    // Another station's save finds no lock of the list's (one held would fail it after the
    // busy wait).
    Workspace otherStation{currentDirectories()};
    Table<Payer> other(otherStation, tables::Payer);
    QVERIFY(other.open());
    other.prime();
    other.rec.SLIPNAME_01 = QStringLiteral("Zed");
    QCOMPARE(other.insert(), Status::Ok);

    // The count goes on over the file as it is now.
    QTest::keyClick(list.view(), Qt::Key_End);
    QCOMPARE(highlightedName(), QStringLiteral("Zed"));
    QCOMPARE(list.highlightedRow(), many);
    QCOMPARE(list.rowCount(), many + 1);
    QTest::keyClick(list.view(), Qt::Key_Home);
    QCOMPARE(highlightedName(), nameAt(0));
    QCOMPARE(other.remove(), Status::Ok);
    list.reload();
    QVERIFY(list.listCommand(ToolbarCommand::LastPage));
    QCOMPARE(highlightedName(), nameAt(many - 1));
    QCOMPARE(list.rowCount(), many);
    QVERIFY(msgs.shown().isEmpty());
  }

  // The list draws its cells itself, each text laid out once, and they look as the style
  // draws them: plain and accented names, the highlighted row, a name cut short for want of
  // room.
  void cellsLookAsTheStyleDrawsThem() {
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    Workspace ws{currentDirectories()};
    Table<Payer> payers(ws, tables::Payer);
    QVERIFY(payers.open());
    const QStringList names = {QStringLiteral("Abbott & Fils"), QStringLiteral("Ébénisterie Côté"),
                               QStringLiteral("<b>Not bold</b>"), QStringLiteral("Zoë Ørsted"),
                               QStringLiteral("Müller-Lüdenscheidt Vermögen")};
    QVERIFY(payers.transaction([&] {
      for (const QString& name : names) {
        payers.prime();
        payers.rec.SLIPNAME_01 = name;
        if (payers.insert() != Status::Ok) return false;
      }
      return true;
    }));
    PayerList payerList(ws);
    RecordBrowser& list = payerList.list;
    list.reload();
    list.listCommand(ToolbarCommand::NextRecord);
    list.resize(QFontMetrics(list.view()->font()).horizontalAdvance(names.last()) / 2, 300);
    QApplication::processEvents();
    const QImage ours = list.view()->viewport()->grab().toImage();
    QAbstractItemDelegate* cells = list.view()->itemDelegate();
    QStyledItemDelegate styles;
    list.view()->setItemDelegate(&styles);
    const QImage theStyles = list.view()->viewport()->grab().toImage();
    list.view()->setItemDelegate(cells);
    QCOMPARE(ours.size(), theStyles.size());
    QVERIFY(ours == theStyles);
  }

  void entriesTakeOnlyWhatTheirFieldsHold() {
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    Payer rec;
    QLineEdit name, amount, date, phone;
    QCheckBox estate;
    name.setObjectName("PYR_SLIPNAME_01");
    amount.setObjectName("PYR_TAXREMITTANCES");
    date.setObjectName("PYR_PERIODENDDATE");
    phone.setObjectName("PYR_CONTACTPHONE");
    estate.setObjectName("PYR_ISESTATEORTRUST");
    FormFields fields(QStringLiteral("TestForm"));
    fields.text(&name, &rec.SLIPNAME_01, 10);
    fields.money(&amount, &rec.TAXREMITTANCES);
    fields.date(&date, &rec.PERIODENDDATE);
    fields.phone(&phone, &rec.CONTACTPHONE);
    fields.flag(&estate, &rec.ISESTATEORTRUST);
    rec.TAXREMITTANCES = Decimal(123450, 2);
    rec.CONTACTPHONE = Decimal(6045551234, 0);
    fields.load();
    QCOMPARE(amount.text(), QStringLiteral("1,234.50"));
    QCOMPARE(phone.text(), QStringLiteral("(604) 555-1234"));
    QCOMPARE(date.text(), QString());

    // Typed characters, accented and not: the check mark has no Windows-1252 byte.
    for (const QChar c : QStringLiteral("Société ✓Générale et fils")) {
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
      QCoreApplication::sendEvent(&name, &press);
    }
    QCOMPARE(name.text(), QStringLiteral("Société Gé")); // ten characters, no ✓
    amount.setText(QStringLiteral("98765.4"));
    date.setText(QStringLiteral("20091231"));
    estate.setChecked(true);
    QVERIFY(fields.store());
    QCOMPARE(rec.SLIPNAME_01, QStringLiteral("Société Gé"));
    QCOMPARE(rec.TAXREMITTANCES, Decimal(9876540, 2));
    QCOMPARE(rec.PERIODENDDATE, 20091231);
    QCOMPARE(rec.ISESTATEORTRUST, 1);
    fields.remember();

    date.setText(QStringLiteral("20090231"));
    QVERIFY(!fields.store());
    QCOMPARE(msgs.lastText(),
             QStringLiteral("Type the date as year, month and day, such as 20091231."));
    amount.setText(QStringLiteral("1000000000"));
    date.setText(QString());
    QVERIFY(!fields.store());
    QCOMPARE(rec.TAXREMITTANCES, Decimal(9876540, 2)); // refused: the amount stays as stored

    // Ctrl+' puts back what the entry held in the last record saved.
    name.setText(QStringLiteral("Other"));
    QTest::keyClick(&name, Qt::Key_Apostrophe, Qt::ControlModifier);
    QCOMPARE(name.text(), QStringLiteral("Société Gé"));
  }

  // An amount left shows as it is kept, in the window's language; French takes either sign
  // as the decimal one. What it stands for is the same however it was typed.
  void amountsShowAsKeptWhenLeft_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    const auto row = [](const char* name, int language, const char* typed, const char* shown) {
      QTest::newRow(name) << language << QString::fromUtf8(typed) << QString::fromUtf8(shown);
    };
    row("en whole", 0, "1000", "1,000.00");
    row("en decimals", 0, "1234567.8", "1,234,567.80");
    row("en grouped", 0, "1,000.5", "1,000.50");
    row("en blank", 0, "", "0.00");
    row("en unreadable stays", 0, "1.2.3", "1.2.3");
    row("fr whole", 1, "1000", "1\u00a0000,00");
    row("fr decimal comma", 1, "1000,5", "1\u00a0000,50");
    row("fr decimal point", 1, "1000.5", "1\u00a0000,50");
    row("fr grouped with spaces", 1, "1 234 567,89", "1\u00a0234\u00a0567,89");
  }
  void amountsShowAsKeptWhenLeft() {
    QFETCH(int, language);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    setInterfaceLanguage(language);
    Payer rec;
    rec.TAXREMITTANCES = Decimal(100000, 2);
    QLineEdit amount;
    amount.setObjectName("PYR_TAXREMITTANCES");
    FormFields fields(QStringLiteral("TestForm"));
    fields.money(&amount, &rec.TAXREMITTANCES);
    fields.load();
    const QStringList opened = fields.values();
    amount.setText(typed);
    emit amount.editingFinished();
    QCOMPARE(amount.text(), shown);
    QVERIFY(cp1252::holds(amount.text()));
    // "1000" typed over "1,000.00" is no change.
    QCOMPARE(fields.values() == opened, typed == QLatin1String("1000"));
    setInterfaceLanguage(0);
  }

  // Text pasted into a name or into the notes: a one-line entry refuses the paste that holds a
  // control character, the notes keep their line breaks and drop the others.
  void pastedControlCharacters_data() {
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("notes");
    QTest::newRow("plain text") << QStringLiteral("Acme Ltd") << QStringLiteral("Acme Ltd")
                                << QStringLiteral("Acme Ltd");
    QTest::newRow("tab") << QStringLiteral("Acme\tLtd") << QString() << QStringLiteral("AcmeLtd");
    QTest::newRow("other control character")
        << QStringLiteral("Acme\x01Ltd") << QString() << QStringLiteral("AcmeLtd");
    QTest::newRow("line break") << QStringLiteral("Acme\nLtd") << QString()
                                << QStringLiteral("Acme\nLtd");
  }
  void pastedControlCharacters() {
    QFETCH(QString, pasted);
    QFETCH(QString, name);
    QFETCH(QString, notes);
    nr4test::TestDirs dirs;
    Payer rec;
    QLineEdit nameEntry;
    QPlainTextEdit memo;
    FormFields fields(QStringLiteral("TestForm"));
    fields.text(&nameEntry, &rec.SLIPNAME_01, 30);
    fields.memo(&memo, &rec.MEMO, 255);
    fields.load();
    QGuiApplication::clipboard()->setText(pasted);
    nameEntry.paste();
    memo.paste();
    QCOMPARE(nameEntry.text(), name);
    QCOMPARE(memo.toPlainText(), notes);
    QVERIFY(fields.store());
    QCOMPARE(rec.SLIPNAME_01, name);
    QCOMPARE(rec.MEMO, notes);
  }
};

NR4_TEST(BrowserAndFieldsTest)
#include "BrowserAndFieldsTest.moc"
