// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The About box and the help page address.
#include "app/help_url.h"
#include "app/unit2.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// Finds a child by its fixed name; fails the test naming it when it is missing.
template <typename T>
T* child(QObject& parent, const char* name)
{
    auto* found = parent.findChild<T*>(QString::fromLatin1(name));
    if (found == nullptr)
        qFatal("no control named %s", name);
    return found;
}

// Clicks OK of the box as soon as the event loop of its modal showing runs.
void clickOkWhenShown(TForm2& box, bool& wasModal)
{
    QTimer::singleShot(0, &box, [&box, &wasModal] {
        wasModal = box.isVisible() && box.isModal()
                   && QApplication::activeModalWidget() == &box;
        QTest::mouseClick(child<QPushButton>(box, "Button1"), Qt::LeftButton);
    });
}

} // namespace

class TestAboutHelp : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void aboutBox_showsItsFixedContent();
    void aboutBox_okEndsTheModalShowingAndHides_repeatedly();
    void helpPageUrlFor_buildsTheAddress_data();
    void helpPageUrlFor_buildsTheAddress();
    void helpPageUrl_usesTheBuiltInHostWithoutOverride();
};

void TestAboutHelp::cleanup()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        QVERIFY2(!widget->isVisible(), qPrintable(widget->objectName() + " left open"));
}

void TestAboutHelp::aboutBox_showsItsFixedContent()
{
    TForm2 box;
    QCOMPARE(box.objectName(), QStringLiteral("Form2"));
    QCOMPARE(box.windowTitle(), QStringLiteral("O programu"));
    QCOMPARE(box.size(), QSize(629, 290));
    QCOMPARE(box.minimumSize(), box.maximumSize());
    const Qt::WindowFlags flags = box.windowFlags();
    QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
    QVERIFY(flags.testFlag(Qt::WindowTitleHint));
    QVERIFY(!flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowSystemMenuHint));
    QVERIFY(box.isHidden());

    QCOMPARE(child<QLabel>(box, "Label1")->text(),
             QStringLiteral("Program Brindel pro převod českých znaků\n v různých kódových stránkách"));

    auto* image = child<QLabel>(box, "Image1");
    QCOMPARE(image->size(), QSize(32, 32));
    QVERIFY(!image->pixmap().isNull());
    QCOMPARE(image->pixmap().size(), QSize(32, 32));

    auto* memo = child<QPlainTextEdit>(box, "Memo1");
    QCOMPARE(memo->size(), QSize(616, 208));
    QCOMPARE(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    const QStringList lines = memo->toPlainText().split(QLatin1Char('\n'));
    const QStringList expected = {
        QStringLiteral("Seznam českých kódů:"),
        QString(),
        QStringLiteral("1. KAMENÍK 895, 867 (K) - starší ale své doby docela dobrá čeština, též KEYBCS2"),
        QStringLiteral("2. LATIN II 852 (L) - čeština pod MS-WINDOWS pro aplikace DOS (nádhera co?)"),
        QStringLiteral("3. WINDOWS 1250 (W) - čeština používaná MS-WINDOWS pro aplikace WINDOWS (např. MSWORD ap.)"),
        QStringLiteral("4. ISO 8859-2 (I) - středoevropská latinka ISO (UNIX), asi od r. 2000 všechny rozumné OS přešly na UTF-8, tedy i LINUX"),
        QStringLiteral("5. KOI8CS (K8) - stará norma CS. Trochu archaické, ale snad to někdo ještě použije."),
        QStringLiteral("6. MAC (M) - kódování pro MACINTOSH"),
        QStringLiteral("7. US FORMAT (US) - standard USA, také ASCII, 7 bit. formát"),
        QStringLiteral("8. UNICODE UTF-8 (U) - perspektivní formát, umí všechno "),
    };
    QCOMPARE(lines, expected);

    QVERIFY(child<QLabel>(box, "Label2")->text().contains(QStringLiteral("Brindel")));
    auto* ok = child<QPushButton>(box, "Button1");
    QCOMPARE(ok->text(), QStringLiteral("OK"));
    QCOMPARE(ok->size(), QSize(75, 25));
}

void TestAboutHelp::aboutBox_okEndsTheModalShowingAndHides_repeatedly()
{
    TForm2 box;
    QPointer<TForm2> alive(&box);
    auto* memo = child<QPlainTextEdit>(box, "Memo1");
    for (int showing = 1; showing <= 2; ++showing) {
        bool wasModal = false;
        clickOkWhenShown(box, wasModal);
        box.exec();
        QVERIFY2(wasModal, qPrintable(QStringLiteral("showing %1").arg(showing)));
        QVERIFY(alive);
        QVERIFY(box.isHidden());
        // What the user typed into the memo stays for the next showing.
        memo->appendPlainText(QStringLiteral("poznámka"));
    }
    QVERIFY(memo->toPlainText().endsWith(QStringLiteral("všechno \npoznámka\npoznámka")));
}

void TestAboutHelp::helpPageUrlFor_buildsTheAddress_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("url");
    QTest::newRow("plain host") << "brindel.example.org" << "https://brindel.example.org/brindel/";
    QTest::newRow("host with port") << "localhost:8080" << "https://localhost:8080/brindel/";
    QTest::newRow("blanks around") << "  example.net " << "https://example.net/brindel/";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("a path") << "example.net/other" << "";
    QTest::newRow("a query") << "example.net?x=1" << "";
    QTest::newRow("user information") << "evil@example.net" << "";
    QTest::newRow("blank inside") << "exa mple.net" << "";
}

void TestAboutHelp::helpPageUrlFor_buildsTheAddress()
{
    QFETCH(QString, host);
    QFETCH(QString, url);
    const QUrl built = brindel::app::helpPageUrlFor(host);
    if (url.isEmpty())
        QVERIFY2(!built.isValid(), qPrintable(built.toString()));
    else
        QCOMPARE(built.toString(), url);
}

void TestAboutHelp::helpPageUrl_usesTheBuiltInHostWithoutOverride()
{
    if (qEnvironmentVariableIsSet("BRINDEL_HELP_HOST"))
        QSKIP("BRINDEL_HELP_HOST is set in this environment");
    QVERIFY(brindel::app::helpPageUrlFor(brindel::app::builtInHelpHost()).isValid());
    QCOMPARE(brindel::app::helpPageUrl(),
             brindel::app::helpPageUrlFor(brindel::app::builtInHelpHost()));
}

QTEST_MAIN(TestAboutHelp)
#include "test_about_help.moc"
