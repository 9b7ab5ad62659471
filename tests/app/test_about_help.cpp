// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The About box and the help page address.
#include "app/brindel_u.h"
#include "app/help_url.h"
#include "app/unit2.h"
#include "brindel_version.h"
#include "support/qt_controls.h"
#include "support/qt_main_window.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <memory>

using brindel::test::control;

namespace {

// Clicks OK of the box as soon as the event loop of its modal showing runs.
void clickOkWhenShown(TForm2& box, bool& wasModal)
{
    // A zero timer fires as soon as an event loop runs, which during box.exec() is the modal loop.
    // The box as context drops the call if the box is gone. wasModal must outlive that loop.
    QTimer::singleShot(0, &box, [&box, &wasModal] {
        // The box must be both visible and Qt's active modal widget, so a box shown without
        // modality fails the check.
        wasModal = box.isVisible() && box.isModal()
                   && QApplication::activeModalWidget() == &box;
        // Clicking OK is what makes exec() return; without it the test would hang in the modal
        // loop.
        QTest::mouseClick(control<QPushButton>(box, "Button1"), Qt::LeftButton);
    });
}

// Clicks `target` the way the window system delivers a user's click, so that a modal box
// blocks it (a click sent straight to the widget would pass any modal box).
void clickThroughWindowSystem(QWidget& window, QWidget& target)
{
    // The window-handle click below takes a position in window coordinates, so the target's centre
    // is mapped into the window first.
    const QPoint centre = target.mapTo(&window, target.rect().center());
    // Sent to the QWindow, the click goes through Qt's window-system path, where a modal box
    // blocks input to other windows.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier, centre);
}

// Catches the addresses QDesktopServices is asked to open, in place of a browser.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    // The addresses in the order they were asked for.
    QList<QUrl> urls;

public slots:
    // The slot's name must match the method name given to QDesktopServices::setUrlHandler, which
    // calls it by name.
    void openUrl(const QUrl& url) { urls.append(url); }
};

// Set in the child process that runs the help test with the host overridden.
constexpr const char* kExpectedHelpUrl = "BRINDEL_TEST_EXPECTED_HELP_URL";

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
    void helpPageUrlFor_choosesOnlineOrInstalledPage_data();
    void helpPageUrlFor_choosesOnlineOrInstalledPage();
    void installedHelpPage_isAnAbsolutePathInTheDocumentationFolder();

    void oprogramu_showsTheBoxModallyAndAgain();
    void napoveda_opensTheHelpPage();
    void napoveda_environmentChoosesThePage_data();
    void napoveda_environmentChoosesThePage();
    void napoveda_withoutBrowser_staysSilent();
};

// Runs after every test function and fails the one that left a top-level window visible, so a box
// that did not close is caught where it happened.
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
    // Equal minimum and maximum sizes keep the box from being resized.
    QCOMPARE(box.minimumSize(), box.maximumSize());
    const Qt::WindowFlags flags = box.windowFlags();
    // A customized title bar without a close button or system menu leaves OK as the only way out
    // of the box.
    QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
    QVERIFY(flags.testFlag(Qt::WindowTitleHint));
    QVERIFY(!flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowSystemMenuHint));
    // Constructing the box does not show it.
    QVERIFY(box.isHidden());

    QCOMPARE(control<QLabel>(box, "Label1")->text(),
             QStringLiteral("Program Brindel pro převod českých znaků\n v různých kódových stránkách"));

    auto* image = control<QLabel>(box, "Image1");
    QCOMPARE(image->size(), QSize(32, 32));
    QVERIFY(!image->pixmap().isNull());
    QCOMPARE(image->pixmap().size(), QSize(32, 32));

    auto* memo = control<QPlainTextEdit>(box, "Memo1");
    QCOMPARE(memo->size(), QSize(616, 208));
    QCOMPARE(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    // Split at line breaks so a difference shows line by line; the empty QString stands for the
    // blank line after the heading, and the last line keeps its trailing blank.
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

    // The notice names the version and fits its place beside OK.
    const auto* notice = control<QLabel>(box, "Label2");
    // The literals join into "Brindel ", the version and one blank, so the version must be
    // followed by more text.
    QVERIFY(notice->text().startsWith(QStringLiteral("Brindel " BRINDEL_VERSION " ")));
    // The text's preferred width must not exceed the label's width, or the notice would be cut
    // off; the message gives both.
    QVERIFY2(notice->sizeHint().width() <= notice->width(),
             qPrintable(QStringLiteral("%1 px: %2").arg(notice->sizeHint().width()).arg(notice->text())));
    auto* ok = control<QPushButton>(box, "Button1");
    QCOMPARE(ok->text(), QStringLiteral("OK"));
    QCOMPARE(ok->size(), QSize(75, 25));
}

void TestAboutHelp::aboutBox_okEndsTheModalShowingAndHides_repeatedly()
{
    TForm2 box;
    // Becomes null if the box is destroyed, so the checks below show that OK hides the box rather
    // than deleting it.
    QPointer<TForm2> alive(&box);
    auto* memo = control<QPlainTextEdit>(box, "Memo1");
    // Two showings prove that the same box can be run modally again after OK.
    for (int showing = 1; showing <= 2; ++showing) {
        bool wasModal = false;
        // Armed before each exec(), since a single-shot timer fires only once.
        clickOkWhenShown(box, wasModal);
        box.exec();
        QVERIFY2(wasModal, qPrintable(QStringLiteral("showing %1").arg(showing)));
        QVERIFY(alive);
        QVERIFY(box.isHidden());
        // What the user typed into the memo stays for the next showing.
        memo->appendPlainText(QStringLiteral("poznámka"));
    }
    // The fixed text stays, and both notes follow it, one per showing.
    QVERIFY(memo->toPlainText().endsWith(QStringLiteral("všechno \npoznámka\npoznámka")));
}

void TestAboutHelp::helpPageUrlFor_buildsTheAddress_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("url");
    // A host, optionally with a port, gives an https address with /brindel/ appended; blanks
    // around it are trimmed.
    QTest::newRow("plain host") << "brindel.example.org" << "https://brindel.example.org/brindel/";
    QTest::newRow("host with port") << "localhost:8080" << "https://localhost:8080/brindel/";
    QTest::newRow("blanks around") << "  example.net " << "https://example.net/brindel/";
    // An empty url column means the built address must be invalid: empty host, path, query, user
    // information or a blank inside are all refused.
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

void TestAboutHelp::helpPageUrlFor_choosesOnlineOrInstalledPage_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("url");
    const QString page = QStringLiteral("/usr/share/doc/brindel/napoveda.html");
    QTest::newRow("host set") << "brindel.example.org"
                              << "https://brindel.example.org/brindel/";
    QTest::newRow("host with port") << "localhost:8080"
                                    << "https://localhost:8080/brindel/";
    // Without a usable host (empty, only blanks, or with a path), the installed page is chosen as
    // a file: URL.
    QTest::newRow("host empty") << ""
                                << "file://" + page;
    QTest::newRow("host blank") << "  "
                                << "file://" + page;
    QTest::newRow("no usable host") << "example.net/other"
                                    << "file://" + page;
}

void TestAboutHelp::helpPageUrlFor_choosesOnlineOrInstalledPage()
{
    QFETCH(QString, host);
    QFETCH(QString, url);
    const QUrl chosen =
        brindel::app::helpPageUrlFor(host, QStringLiteral("/usr/share/doc/brindel/napoveda.html"));
    QCOMPARE(chosen, QUrl(url));
    // A prefix with blanks in it gives a valid file: URL of the same path.
    const QString spaced = QStringLiteral("/opt/my programs/share/doc/brindel/napoveda.html");
    const QUrl local = brindel::app::helpPageUrlFor(QString(), spaced);
    QVERIFY(local.isLocalFile());
    QCOMPARE(local.toLocalFile(), spaced);
}

void TestAboutHelp::installedHelpPage_isAnAbsolutePathInTheDocumentationFolder()
{
    const QString page = brindel::app::installedHelpPage();
    QVERIFY2(QDir::isAbsolutePath(page), qPrintable(page));
    QVERIFY2(page.endsWith(QStringLiteral("/napoveda.html")), qPrintable(page));
}

void TestAboutHelp::oprogramu_showsTheBoxModallyAndAgain()
{
    brindel::test::MainWindowFixture fixture;
    TForm1& window = fixture.window;
    TForm2 box;
    // Hands the window this box in place of its own, so the test can drive it and check it.
    window.setAboutBox(&box);
    auto* memo = control<QPlainTextEdit>(window, "Memo1");
    auto* clear = control<QPushButton>(window, "Button3");
    // A marker text: the "&Smaž" button clears the memo, so the text stays only if a click never
    // reached the window.
    memo->setPlainText(QStringLiteral("zůstane"));
    window.show();
    // Window-system clicks need a window that is exposed, so the test waits for it first.
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    for (int showing = 1; showing <= 2; ++showing) {
        bool wasModal = false;
        bool mainWindowBlocked = false;
        QTimer::singleShot(0, &box, [&] {
            wasModal = box.isVisible() && QApplication::activeModalWidget() == &box;
            // A click on the main window's "&Smaž" must not reach it while the box is up.
            clickThroughWindowSystem(window, *clear);
            mainWindowBlocked = memo->toPlainText() == QStringLiteral("zůstane");
            QTest::mouseClick(control<QPushButton>(box, "Button1"), Qt::LeftButton);
        });
        // trigger() shows the box and returns only after OK; the timer runs inside that modal
        // loop.
        control<QAction>(window, "oprogramu")->trigger();
        QVERIFY2(wasModal, qPrintable(QStringLiteral("showing %1").arg(showing)));
        QVERIFY2(mainWindowBlocked, qPrintable(QStringLiteral("showing %1").arg(showing)));
        QVERIFY(box.isHidden());
    }
    // The same click reaches the window once the box is closed.
    clickThroughWindowSystem(window, *clear);
    QCOMPARE(memo->toPlainText(), QString());
    // No message box came up during the two showings.
    QVERIFY(fixture.dialogs.boxes().empty());
    window.hide();
}

void TestAboutHelp::napoveda_opensTheHelpPage()
{
    // Run as a child of napoveda_environmentChoosesThePage, the page expected is given; run
    // alone, the build's own host setting decides.
    const bool child = qEnvironmentVariableIsSet(kExpectedHelpUrl);
    // Run alone with the variable set, the page opened would follow the environment rather than
    // the built-in host computed below.
    if (!child && qEnvironmentVariableIsSet("BRINDEL_HELP_HOST"))
        QSKIP("BRINDEL_HELP_HOST is set in this environment");
    const QString builtIn = brindel::app::builtInHelpHost();
    // A child run takes the expected address from its environment. Otherwise an empty built-in
    // host means the installed page, and any other host means its online page.
    const QUrl expected = child ? QUrl(qEnvironmentVariable(kExpectedHelpUrl))
                          : builtIn.isEmpty()
                              ? QUrl::fromLocalFile(brindel::app::installedHelpPage())
                              : brindel::app::helpPageUrlFor(builtIn);

    UrlCatcher catcher;
    // Both schemes the help can use are caught, so no browser starts whichever page is chosen.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "openUrl");
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "openUrl");
    brindel::test::MainWindowFixture fixture;
    control<QAction>(fixture.window, "Napoveda")->trigger();
    // The handlers are removed before the checks, because a failing QCOMPARE returns at once and
    // the catcher is destroyed at the end of the function.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));

    // Exactly one address, the expected one, was asked for.
    QCOMPARE(catcher.urls, QList<QUrl>{expected});
    QVERIFY(fixture.dialogs.boxes().empty());
}

void TestAboutHelp::napoveda_environmentChoosesThePage_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("url");
    QTest::newRow("host set: the online page") << "napoveda.test:8443"
                                               << "https://napoveda.test:8443/brindel/";
    // The parent computes the installed page; the child's own installedHelpPage must give the same
    // address.
    QTest::newRow("host empty: the installed page")
        << "" << QUrl::fromLocalFile(brindel::app::installedHelpPage()).toString();
}

void TestAboutHelp::napoveda_environmentChoosesThePage()
{
    // The child process has the expected address set; skipping there keeps this test from starting
    // children of its own.
    if (qEnvironmentVariableIsSet(kExpectedHelpUrl))
        QSKIP("runs in the parent process only");
    QFETCH(QString, host);
    QFETCH(QString, url);
    // The host is read once per run, so each setting is tried in a child process of this test.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // An empty host is still set, as an empty variable, which the empty-host row relies on.
    environment.insert(QStringLiteral("BRINDEL_HELP_HOST"), host);
    environment.insert(QString::fromLatin1(kExpectedHelpUrl), url);
    QProcess child;
    child.setProcessEnvironment(environment);
    // Merged channels put the child's whole test log in one stream, for the PASS search and the
    // failure message.
    child.setProcessChannelMode(QProcess::MergedChannels);
    // Runs this same test binary with one function name, so QtTest runs only
    // napoveda_opensTheHelpPage in the child.
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("napoveda_opensTheHelpPage")});
    QVERIFY(child.waitForFinished(120000));
    const QByteArray output = child.readAll();
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
             output.constData());
    // A skipped child also exits with 0, so only the PASS line proves the function ran and passed.
    QVERIFY2(output.contains("PASS   : TestAboutHelp::napoveda_opensTheHelpPage()"),
             output.constData());
}

void TestAboutHelp::napoveda_withoutBrowser_staysSilent()
{
    // The offscreen platform opens no address at all, as a system without a browser; it warns
    // about openUrl for the online page and about openDocument for the installed one.
    brindel::test::MainWindowFixture fixture;
    // QtTest fails the test if no warning matching the pattern comes, so this also requires the
    // attempt to open the page.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral(".*open(Url|Document).*")));
    control<QAction>(fixture.window, "Napoveda")->trigger();
    // A missing browser must not bring up a box for the user.
    QVERIFY(fixture.dialogs.boxes().empty());
}

// Creates the QApplication and runs every private slot as a test, with cleanup after each.
QTEST_MAIN(TestAboutHelp)
#include "test_about_help.moc"
