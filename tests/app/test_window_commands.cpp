// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The buttons of the two text windows and the mode switches.
#include "app/brindel_u.h"
#include "app/directory_text.h"
#include "app/memo_text.h"
#include "support/qt_controls.h"
#include "support/qt_main_window.h"

#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>

using brindel::test::BoxKind;
using brindel::test::control;
using brindel::test::MainWindowFixture;

namespace {

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // Returns a marker instead of empty bytes, so a missing file shows up as a visible mismatch in
    // a comparison.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<unreadable>");
    return file.readAll();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // Aborts the whole run if preparing a file fails, since every later comparison would then be
    // meaningless. A short write counts as a failure too.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// The window's state that the mode switches and the window buttons may change.
struct WindowState
{
    // Filled by Window::state() in this order: the texts of both windows, both name fields, the
    // status text, then both bar values.
    QString memo1;
    QString memo2;
    QString edit1;
    QString edit2;
    QString status;
    int bar1 = 0;
    int bar2 = 0;
};

// A shown main window with its controls, in a known state: text in both windows and both name
// fields, a status text and both bars away from 0.
class Window
{
public:
    // fixture is declared first, so it is built before form takes a reference to its window and
    // before the control lookups run.
    Window()
        : fixture(std::make_unique<MainWindowFixture>()), form(fixture->window),
          memo1(control<QPlainTextEdit>(form, "Memo1")),
          memo2(control<QPlainTextEdit>(form, "Memo2")),
          edit1(control<QLineEdit>(form, "Edit1")), edit2(control<QLineEdit>(form, "Edit2")),
          bar1(control<QProgressBar>(form, "ProgressBar1")),
          bar2(control<QProgressBar>(form, "ProgressBar2"))
    {
        // A window that is not exposed only triggers a warning here; tests that click will then
        // fail on their own checks.
        form.show();
        if (!QTest::qWaitForWindowExposed(&form))
            qWarning("the main window was not exposed");
        // Every field gets a value that neither a reset nor a fill would produce, so the tests can
        // tell exactly which fields a command changed.
        memo1->setPlainText(QStringLiteral("vstupní text"));
        memo2->setPlainText(QStringLiteral("výstupní text"));
        edit1->setText(QStringLiteral("/old/source.txt"));
        edit2->setText(QStringLiteral("/old/target.txt"));
        form.setStatusText("Převedeno");
        bar1->setValue(40);
        bar2->setValue(70);
    }

    [[nodiscard]] WindowState state() const
    {
        // The values are listed in the same order as the fields of WindowState.
        return {memo1->toPlainText(), memo2->toPlainText(), edit1->text(), edit2->text(),
                form.statusText(),    bar1->value(),        bar2->value()};
    }

    [[nodiscard]] QRadioButton* radio(const QByteArray& name) const
    {
        return control<QRadioButton>(form, name.constData());
    }

    // Which modes the two groups show, as "input/output" with 16..21 as the button numbers.
    [[nodiscard]] QString modes() const
    {
        QString input;
        QString output;
        // Buttons 16 to 18 belong to the input group and 19 to 21 to the output group. With 16 and
        // 19 checked the result is "16/19"; a group with nothing checked leaves its side empty, as
        // in "/20".
        for (int number = 16; number <= 21; ++number) {
            if (radio("RadioButton" + QByteArray::number(number))->isChecked())
                (number <= 18 ? input : output) += QString::number(number);
        }
        return input + QLatin1Char('/') + output;
    }

    void click(const char* buttonName) const
    {
        QTest::mouseClick(control<QPushButton>(form, buttonName), Qt::LeftButton);
    }

    // The fixture is held on the heap, and the other members point into its window; they stay
    // valid for as long as this object lives.
    std::unique_ptr<MainWindowFixture> fixture;
    TForm1& form;
    QPlainTextEdit* memo1;
    QPlainTextEdit* memo2;
    QLineEdit* edit1;
    QLineEdit* edit2;
    QProgressBar* bar1;
    QProgressBar* bar2;
};

} // namespace

class TestWindowCommands : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void fileMode_pairsClearsAndAsksOnce_data();
    void fileMode_pairsClearsAndAsksOnce();
    void directoryMode_fillsBothNamesAndKeepsStatus_data();
    void directoryMode_fillsBothNamesAndKeepsStatus();
    void windowMode_keepsEverything_data();
    void windowMode_keepsEverything();
    void directoryText_followsTheDelimiterRule_data();
    void directoryText_followsTheDelimiterRule();

    void loadButton_showsTheFileAndSaveButtonsWriteItBack();
    void cancelledDialogs_changeNothing();
    void clearButtons_clearOnlyTheirOwnWindow();
    void loadButton_unreadableFile_reachesTheErrorHandlerAndKeepsTheText();
    void kamenickyFile_convertedInTheWindowMode_showsCzechAndSavesUtf8();
    void modeSwitch_whileConverting_isIgnored();

private:
    // One temporary directory serves every test function of the object, so each test uses its own
    // file names.
    QTemporaryDir m_dir;
};

void TestWindowCommands::cleanup()
{
    QCOMPARE(brindel::test::visibleTopLevelWindows(), QStringList());
}

void TestWindowCommands::fileMode_pairsClearsAndAsksOnce_data()
{
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("edit1");
    QTest::addColumn<QString>("edit2");
    // In the file mode, Edit1 receives the chosen name and Edit2 receives the same name with "2"
    // appended.
    QTest::newRow("input Soubor") << QByteArray("RadioButton16") << "/data/a.txt"
                                  << "/data/a.txt" << "/data/a.txt2";
    QTest::newRow("output Soubor") << QByteArray("RadioButton19") << "/data/a.txt"
                                   << "/data/a.txt" << "/data/a.txt2";
    // When the dialog is cancelled, both names stay as they were, yet both windows, the status and
    // the bars are still cleared.
    QTest::newRow("input Soubor, cancelled") << QByteArray("RadioButton16") << QString()
                                             << "/old/source.txt" << "/old/target.txt";
    QTest::newRow("output Soubor, cancelled") << QByteArray("RadioButton19") << QString()
                                              << "/old/source.txt" << "/old/target.txt";
}

void TestWindowCommands::fileMode_pairsClearsAndAsksOnce()
{
    QFETCH(QByteArray, button);
    QFETCH(QString, chosen);
    QFETCH(QString, edit1);
    QFETCH(QString, edit2);
    Window window;
    auto& dialogs = window.fixture->dialogs;
    // An empty chosen value is queued as nullopt, which stands for a cancelled dialog.
    dialogs.queueFileDialog(chosen.isEmpty() ? std::nullopt : std::optional(chosen));

    brindel::test::clickIndicator(*window.radio(button));

    // Either button of the pair switches both groups into the file mode.
    QCOMPARE(window.modes(), QStringLiteral("16/19"));
    // Exactly one open dialog is shown, even though both groups change mode.
    QCOMPARE(dialogs.fileDialogs(), QStringList{QStringLiteral("OpenDialog1")});
    const WindowState after = window.state();
    QCOMPARE(after.memo1, QString());
    QCOMPARE(after.memo2, QString());
    // Unlike the directory mode, the file mode also clears the status text.
    QCOMPARE(after.status, QString());
    QCOMPARE(after.bar1, 0);
    QCOMPARE(after.bar2, 0);
    QCOMPARE(after.edit1, edit1);
    QCOMPARE(after.edit2, edit2);
    QVERIFY(dialogs.boxes().empty());
}

void TestWindowCommands::directoryMode_fillsBothNamesAndKeepsStatus_data()
{
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("names");
    QTest::newRow("input Adresář") << QByteArray("RadioButton18") << "/data/a.txt" << "/data/";
    QTest::newRow("output Adresář") << QByteArray("RadioButton21") << "/data/a.txt" << "/data/";
    // A file in the root gives "//", the same text directoryText produces for "/a.txt".
    QTest::newRow("a file in the root") << QByteArray("RadioButton21") << "/a.txt" << "//";
    QTest::newRow("cancelled") << QByteArray("RadioButton18") << QString() << QString();
}

void TestWindowCommands::directoryMode_fillsBothNamesAndKeepsStatus()
{
    QFETCH(QByteArray, button);
    QFETCH(QString, chosen);
    QFETCH(QString, names);
    Window window;
    auto& dialogs = window.fixture->dialogs;
    dialogs.queueFileDialog(chosen.isEmpty() ? std::nullopt : std::optional(chosen));

    brindel::test::clickIndicator(*window.radio(button));

    QCOMPARE(window.modes(), QStringLiteral("18/21"));
    QCOMPARE(dialogs.fileDialogs(), QStringList{QStringLiteral("OpenDialog1")});
    const WindowState after = window.state();
    QCOMPARE(after.memo1, QString());
    QCOMPARE(after.memo2, QString());
    // The directory mode keeps the status text but still clears both windows and both bars.
    QCOMPARE(after.status, QStringLiteral("Převedeno"));
    QCOMPARE(after.bar1, 0);
    QCOMPARE(after.bar2, 0);
    // On a cancel, both fields keep their old names; otherwise both receive the same directory
    // text.
    QCOMPARE(after.edit1, names.isEmpty() ? QStringLiteral("/old/source.txt") : names);
    QCOMPARE(after.edit2, names.isEmpty() ? QStringLiteral("/old/target.txt") : names);
}

void TestWindowCommands::windowMode_keepsEverything_data()
{
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("button");
    QTest::newRow("Vstup. okno after Soubor") << QByteArray("RadioButton16")
                                              << QByteArray("RadioButton17");
    QTest::newRow("Výstup. okno after Adresář") << QByteArray("RadioButton18")
                                                << QByteArray("RadioButton20");
}

void TestWindowCommands::windowMode_keepsEverything()
{
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, button);
    Window window;
    auto& dialogs = window.fixture->dialogs;
    // Answers the single dialog that the first switch, into the file or directory mode, asks for.
    dialogs.queueFileDialog(QStringLiteral("/data/a.txt"));
    brindel::test::clickIndicator(*window.radio(from));
    // New values are set after the first switch, because that switch cleared the windows, the
    // status and the bars.
    window.memo1->setPlainText(QStringLiteral("nový vstup"));
    window.memo2->setPlainText(QStringLiteral("nový výstup"));
    window.form.setStatusText("Převedeno");
    window.bar1->setValue(55);
    const WindowState before = window.state();

    brindel::test::clickIndicator(*window.radio(button));

    // 17 and 20 are the window modes of the two groups, and either button switches both groups.
    QCOMPARE(window.modes(), QStringLiteral("17/20"));
    const WindowState after = window.state();
    QCOMPARE(after.memo1, before.memo1);
    QCOMPARE(after.memo2, before.memo2);
    QCOMPARE(after.edit1, before.edit1);
    QCOMPARE(after.edit2, before.edit2);
    QCOMPARE(after.status, before.status);
    QCOMPARE(after.bar1, before.bar1);
    QCOMPARE(after.bar2, before.bar2);
    QCOMPARE(dialogs.fileDialogs().size(), 1); // only the first switch asked
}

void TestWindowCommands::directoryText_followsTheDelimiterRule_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("directory");
    // In every row, the result ends with "/" and is not cleaned up: a doubled delimiter stays in,
    // and a bare name gets "./".
    QTest::newRow("a directory") << "/data/a.txt" << "/data/";
    QTest::newRow("nested") << "/home/jana/dopisy/a.txt" << "/home/jana/dopisy/";
    QTest::newRow("the root") << "/a.txt" << "//";
    QTest::newRow("a doubled delimiter") << "/data//a.txt" << "/data///";
    QTest::newRow("relative") << "dopisy/a.txt" << "dopisy/";
    QTest::newRow("a bare name") << "a.txt" << "./";
}

void TestWindowCommands::directoryText_followsTheDelimiterRule()
{
    QFETCH(QString, fileName);
    QFETCH(QString, directory);
    // directoryText is checked on its own, without a window.
    QCOMPARE(brindel::app::directoryText(fileName), directory);
}

void TestWindowCommands::loadButton_showsTheFileAndSaveButtonsWriteItBack()
{
    // UTF-8 text with CR LF breaks and one Windows-1250 byte (0x9A, "š") that is not UTF-8.
    const QByteArray bytes = QStringLiteral("Příliš žluťoučký kůň\r\núpěl ").toUtf8() + "\x9A\r\n";
    const QString source = m_dir.filePath(QStringLiteral("zdroj.txt"));
    const QString savedInput = m_dir.filePath(QStringLiteral("vstup.txt"));
    const QString savedOutput = m_dir.filePath(QStringLiteral("výstup.txt"));
    writeFile(source, bytes);
    // The target already holds longer content, which shows that saving replaces the whole file
    // rather than overwriting only its start.
    writeFile(savedOutput, "older and longer content that must go");
    Window window;
    auto& dialogs = window.fixture->dialogs;
    const WindowState before = window.state();

    dialogs.queueFileDialog(source);
    window.click("Button1");
    // CR LF breaks appear as "\n", and the byte 0x9A, which is not valid UTF-8, appears as the
    // character 0xF79A.
    QCOMPARE(window.memo1->toPlainText(),
             QStringLiteral("Příliš žluťoučký kůň\núpěl ") + QChar(0xF79A) + "\n");
    QCOMPARE(window.memo2->toPlainText(), before.memo2);

    dialogs.queueFileDialog(savedInput);
    window.click("Button2");
    // Saving Memo1 through Button2 writes back exactly the loaded bytes, CR LF breaks and the 0x9A
    // byte included.
    QCOMPARE(readFile(savedInput), bytes);

    window.memo2->setPlainText(QStringLiteral("Kůň"));
    dialogs.queueFileDialog(savedOutput);
    window.click("Button5");
    // The saved file holds just the UTF-8 of the new text, with no break added and nothing left of
    // the older content.
    QCOMPARE(readFile(savedOutput), QStringLiteral("Kůň").toUtf8());

    // Both save buttons use the same SaveDialog1.
    QCOMPARE(dialogs.fileDialogs(), (QStringList{QStringLiteral("OpenDialog1"),
                                                 QStringLiteral("SaveDialog1"),
                                                 QStringLiteral("SaveDialog1")}));
    // Loading never writes to the source file.
    QCOMPARE(readFile(source), bytes);
    const WindowState after = window.state();
    QCOMPARE(after.edit1, before.edit1);
    QCOMPARE(after.edit2, before.edit2);
    QCOMPARE(after.status, before.status);
    QCOMPARE(after.bar1, before.bar1);
    QCOMPARE(after.bar2, before.bar2);
    QVERIFY(dialogs.boxes().empty());
}

void TestWindowCommands::cancelledDialogs_changeNothing()
{
    const QString untouched = m_dir.filePath(QStringLiteral("nedotčený.txt"));
    writeFile(untouched, "původní");
    Window window;
    const WindowState before = window.state();
    // Each of the three buttons asks its dialog once, and every one is cancelled.
    for (const char* button : {"Button1", "Button2", "Button5"}) {
        window.fixture->dialogs.queueFileDialog(std::nullopt);
        window.click(button);
    }
    const WindowState after = window.state();
    QCOMPARE(after.memo1, before.memo1);
    QCOMPARE(after.memo2, before.memo2);
    QCOMPARE(window.fixture->dialogs.fileDialogs().size(), 3);
    // The cancelled saves leave existing files in the directory as they were.
    QCOMPARE(readFile(untouched), QByteArray("původní"));
}

void TestWindowCommands::clearButtons_clearOnlyTheirOwnWindow()
{
    Window window;
    const WindowState before = window.state();
    window.click("Button3");
    QCOMPARE(window.memo1->toPlainText(), QString());
    QCOMPARE(window.memo2->toPlainText(), before.memo2);
    // A cleared window has zero lines rather than one empty line.
    QCOMPARE(brindel::app::memoLines(*window.memo1).size(), 0);

    window.memo1->setPlainText(QStringLiteral("znovu"));
    window.click("Button6");
    QCOMPARE(window.memo2->toPlainText(), QString());
    QCOMPARE(window.memo1->toPlainText(), QStringLiteral("znovu"));

    const WindowState after = window.state();
    QCOMPARE(after.edit1, before.edit1);
    QCOMPARE(after.edit2, before.edit2);
    QCOMPARE(after.status, before.status);
    QCOMPARE(after.bar1, before.bar1);
    // Neither clear button opens a dialog.
    QCOMPARE(window.fixture->dialogs.fileDialogs(), QStringList());
}

void TestWindowCommands::loadButton_unreadableFile_reachesTheErrorHandlerAndKeepsTheText()
{
    Window window;
    const QString missing = m_dir.filePath(QStringLiteral("chybí.txt"));
    // The path lies inside the temporary directory, but that file was never written.
    window.fixture->dialogs.queueFileDialog(missing);
    window.click("Button1");
    const auto& boxes = window.fixture->dialogs.boxes();
    QCOMPARE(boxes.size(), std::size_t{1});
    // The failed load is reported as an unhandled error box that names the path, and Memo1 keeps
    // the text the Window constructor set.
    QCOMPARE(boxes.front().kind, BoxKind::UnhandledError);
    QVERIFY2(boxes.front().text.contains(missing), qPrintable(boxes.front().text));
    QCOMPARE(window.memo1->toPlainText(), QStringLiteral("vstupní text"));
}

void TestWindowCommands::kamenickyFile_convertedInTheWindowMode_showsCzechAndSavesUtf8()
{
    // "Kůň úpěl ďábelské ódy, čeří" in Kamenický, with CR LF line breaks.
    const QByteArray kamenicky("K\x96\xA4 \xA3p\x88l \x83\xA0"
                               "belsk\x82 \xA2"
                               "dy, \x87"
                               "e\xA9\xA1\r\nx\r\n");
    // The "x" line and the second CR LF check that later lines and their breaks survive the
    // conversion as well.
    const QString czech = QStringLiteral("Kůň úpěl ďábelské ódy, čeří");
    const QString source = m_dir.filePath(QStringLiteral("kamenik.txt"));
    const QString saved = m_dir.filePath(QStringLiteral("utf8.txt"));
    writeFile(source, kamenicky);
    Window window;
    // Memo2 is emptied so the comparison below sees only what the conversion produced.
    window.memo2->clear();
    auto& dialogs = window.fixture->dialogs;

    dialogs.queueFileDialog(source);
    window.click("Button1");
    QVERIFY(window.memo1->toPlainText().contains(QChar(0xF796))); // ů not valid UTF-8
    window.radio("RadioButton4")->setChecked(true);               // source KAMENÍK
    QVERIFY(window.radio("RadioButton15")->isChecked());          // target UTF-8
    // BitBtn1 converts the text of Memo1 into Memo2.
    QTest::mouseClick(control<QPushButton>(window.form, "BitBtn1"), Qt::LeftButton);
    QCOMPARE(window.memo2->toPlainText(), czech + "\nx\n");

    dialogs.queueFileDialog(saved);
    window.click("Button5");
    // The window's "\n" breaks are written to the file as CR LF.
    QCOMPARE(readFile(saved), czech.toUtf8() + "\r\nx\r\n");
    QCOMPARE(readFile(source), kamenicky);
    // Information boxes are allowed; a box of any other kind fails the test.
    QVERIFY2(std::none_of(dialogs.boxes().begin(), dialogs.boxes().end(),
                          [](const brindel::test::Box& box) { return box.kind != BoxKind::Information; }),
             "an error box appeared");
}

void TestWindowCommands::modeSwitch_whileConverting_isIgnored()
{
    Window window;
    auto& dialogs = window.fixture->dialogs;
    // The input is not empty, so the conversion has work to do and fills Memo2.
    window.memo1->setPlainText(QStringLiteral("čeština"));
    // This dialog is queued so that a switch that was not ignored would consume it, which
    // fileDialogs would then show.
    dialogs.queueFileDialog(QStringLiteral("/data/never.txt"));

    // The click arrives while the Convert command lets the window handle waiting events.
    bool converting = true;
    bool clickedWhileConverting = false;
    // The timer fires only when events are handled. Since converting is still true at that moment
    // only inside the click, a true record proves the switch arrived during the conversion.
    QTimer::singleShot(0, &window.form, [&] {
        clickedWhileConverting = converting;
        brindel::test::clickIndicator(*window.radio("RadioButton19"));
    });
    QTest::mouseClick(control<QPushButton>(window.form, "BitBtn1"), Qt::LeftButton);
    // Cleared once the click returns, so a later firing of the timer would record false.
    converting = false;

    QVERIFY2(clickedWhileConverting, "the conversion handled no events");
    // The modes stay at the window modes 17/20, and no dialog is asked for.
    QCOMPARE(window.modes(), QStringLiteral("17/20"));
    QCOMPARE(dialogs.fileDialogs(), QStringList());
    // The conversion still finished and left text in Memo2.
    QVERIFY(!window.memo2->toPlainText().isEmpty());
}

QTEST_MAIN(TestWindowCommands)
#include "test_window_commands.moc"
