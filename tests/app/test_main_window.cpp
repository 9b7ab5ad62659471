// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: its controls and their initial states, the layout, the radio groups and the
// selection rule, the choice of the conversion, the engine's host and the error guard.
#include "app/brindel_u.h"
#include "app/status_line.h"
#include "app/toolkit/application.h"
#include "app/toolkit/dialogs.h"
#include "brindel_version.h"
#include "engine/file_error.h"
#include "support/qt_controls.h"
#include "support/qt_main_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTest>
#include <QTextDocument>
#include <QTimer>

#include <memory>
#include <stdexcept>
#include <tuple>

using brindel::test::Box;
using brindel::test::BoxKind;
using brindel::test::control;
using brindel::test::MainWindowFixture;
namespace toolkit = brindel::app::toolkit;
namespace engine = brindel::engine;

namespace {

// The text of the information box for a pair of code pages that has no conversion; the tests
// compare the boxes against it.
const QString kUndefined = QStringLiteral("Tato kombinace není definována!");

// The caption a control shows, whatever its kind.
QString captionOf(QObject* object)
{
    // Buttons are tested before the generic QWidget fallback because they are widgets too. The
    // same holds for menus, which are QWidgets as well.
    if (auto* button = qobject_cast<QAbstractButton*>(object))
        return button->text();
    if (auto* label = qobject_cast<QLabel*>(object))
        return label->text();
    if (auto* group = qobject_cast<QGroupBox*>(object))
        return group->title();
    if (auto* menu = qobject_cast<QMenu*>(object))
        return menu->title();
    if (auto* action = qobject_cast<QAction*>(object))
        return action->text();
    // Other widgets report their window title.
    if (auto* widget = qobject_cast<QWidget*>(object))
        return widget->windowTitle();
    // Any other object, such as a plain QObject, has no caption.
    return {};
}

// The top-left corner of `widget` in the coordinates of `ancestor`.
QRect geometryIn(const QWidget* widget, const QWidget* ancestor)
{
    // mapTo carries the widget's own origin into the ancestor's coordinates, and the size stays
    // the widget's own. The ancestor passed in must really contain the widget.
    return QRect(widget->mapTo(ancestor, QPoint(0, 0)), widget->size());
}

} // namespace

// init builds a fresh MainWindowFixture for each test function and row, and cleanup destroys it,
// so no window state carries between tests.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void captionsAndSelections_data();
    void captionsAndSelections();
    void startsEmptyInTheWindowMode();
    void dialogsHaveTheToolkitDefaults();

    void layout_hasTheDesignedSizes();
    void resize_leftGroupKeepsWidthAndMemosKeepHeight_data();
    void resize_leftGroupKeepsWidthAndMemosKeepHeight();
    void splitterDrag_changesBothGroups();

    void radioGroups_areExclusivePerGroupBox_data();
    void radioGroups_areExclusivePerGroupBox();
    void selectRadioButton_runsHandlerOnlyWhenNotSelected();
    void selectRadioButton_partnersEndAtTheSelectedButton();

    void selectConversionFromButtons_data();
    void selectConversionFromButtons();
    void selectConversionFromButtons_realBoxIsAnswered();

    void host_progressIsClamped_data();
    void host_progressIsClamped();
    void host_statusTitleMessagesAndEvents();
    void host_dbaseChoicesFollowTheButtons_data();
    void host_dbaseChoicesFollowTheButtons();
    void host_closeMainWindowClosesIt();

    void statusLine_longTextKeepsTheWindowWidth();
    void statusLine_showsTextAsTyped_data();
    void statusLine_showsTextAsTyped();

    void guard_showsTheErrorTextAndGoesOn();
    void guard_endingQuitsTheApplication();
    void qtDialogs_showRealBoxes_data();
    void qtDialogs_showRealBoxes();

private:
    // The fixture owns the window, its scripted dialogs and the printer used here.
    std::unique_ptr<MainWindowFixture> m_fixture;
    TForm1& window() { return m_fixture->window; }
    brindel::test::ScriptedDialogs& dialogs() { return m_fixture->dialogs; }
};

void TestMainWindow::init()
{
    m_fixture = std::make_unique<MainWindowFixture>();
}

void TestMainWindow::cleanup()
{
    m_fixture.reset();
    // The application title is global state, so it is cleared here to keep it from leaking into
    // later tests.
    toolkit::setApplicationTitle(QString());
    const QStringList left = brindel::test::visibleTopLevelWindows();
    // On failure, the names of the windows left visible are listed.
    QVERIFY2(left.isEmpty(), qPrintable(left.join(QStringLiteral(", "))));
}

void TestMainWindow::captionsAndSelections_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("checked");

    // The name is read as Latin-1 and the caption as UTF-8, because captions contain Czech
    // letters. Rows are unchecked unless they pass true.
    const auto row = [](const char* name, const char* caption, bool checked = false) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromUtf8(caption) << checked;
    };
    row("Label1", "Status1:");
    row("BitBtn1", "&Převeď");
    row("Label4", "Status2:");
    row("GroupBox1", "Vstupy");
    row("GroupBox3", "Vstupní editovací okno");
    row("Label2", "Zdroj:");
    row("GroupBox6", "Vstup. okno");
    row("Button1", "&Načti");
    row("Button2", "&Zapiš");
    row("Button3", "&Smaž");
    row("Button4", "&Tisk");
    row("GroupBox7", "Vstup z");
    row("RadioButton16", "Soubor");
    // Four buttons start checked, one in each radio group: input mode, source code page, output
    // mode and target code page.
    row("RadioButton17", "Vstup. okno", true);
    row("RadioButton18", "Adresář");
    row("GroupBox5", "Zdroj je kódován");
    row("RadioButton1", "WINDOWS 1250", true);
    row("RadioButton2", "LATIN II 852");
    row("RadioButton3", "ISO 8859-2");
    row("RadioButton4", "KAMENÍK 895, 867");
    row("RadioButton5", "KOI8CS");
    row("RadioButton6", "MAC");
    row("RadioButton7", "UNICODE UTF-8");
    row("CheckBox1", "Autodetekce");
    row("GroupBox2", "Výstupy");
    row("GroupBox4", "Výstupní okno");
    row("Label3", "Cíl:");
    row("GroupBox9", "Výstupní okno");
    row("Button5", "Zapiš");
    row("Button6", "Smaž");
    row("Button7", "Tisk");
    row("CheckBox2", "zruš index");
    row("GroupBox10", "Výstup do");
    row("RadioButton19", "Soubor");
    row("RadioButton20", "Výstup. okno", true);
    row("RadioButton21", "Adresář");
    row("GroupBox8", "Cíl má být kódován");
    row("RadioButton8", "WINDOWS 1250");
    row("RadioButton9", "LATIN II 852");
    row("RadioButton10", "ISO 8859-2");
    row("RadioButton11", "KAMENÍK 895, 867");
    row("RadioButton12", "KOI8CS");
    row("RadioButton13", "MAC");
    row("RadioButton14", "US 437, ASCII, 7 BIT.");
    row("RadioButton15", "UNICODE UTF-8", true);
    // These three entries are looked up by name like the controls; captionOf also reads menus and
    // actions.
    row("pomoc", "Pomoc");
    row("Napoveda", "Nápověda");
    row("oprogramu", "O programu");
}

void TestMainWindow::captionsAndSelections()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(bool, checked);

    // Looking the control up as a QObject lets a single row handle labels, groups, menus and
    // buttons alike.
    QObject* object = control<QObject>(window(), name.toLatin1().constData());
    QCOMPARE(captionOf(object), caption);
    // Only buttons carry a checked state; the other kinds are checked by caption alone.
    if (auto* button = qobject_cast<QAbstractButton*>(object))
        QCOMPARE(button->isChecked(), checked);
}

void TestMainWindow::startsEmptyInTheWindowMode()
{
    QCOMPARE(window().objectName(), QStringLiteral("Form1"));
    // BRINDEL_VERSION is a string literal joined to the prefix at compile time.
    QCOMPARE(window().windowTitle(), QStringLiteral("Brindel v " BRINDEL_VERSION));
    // The application title starts empty; it only ever carries progress text (see the host test).
    QVERIFY(toolkit::applicationTitle().isEmpty());
    QVERIFY(window().statusText().isEmpty());
    for (const char* name : {"Edit1", "Edit2"})
        QVERIFY2(control<QLineEdit>(window(), name)->text().isEmpty(), name);
    for (const char* name : {"Memo1", "Memo2"}) {
        auto* memo = control<QPlainTextEdit>(window(), name);
        QVERIFY2(memo->toPlainText().isEmpty(), name);
        // Both memos must be editable, must not wrap lines, and show their scroll bars only when
        // needed.
        QCOMPARE(memo->lineWrapMode(), QPlainTextEdit::NoWrap);
        QCOMPARE(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
        QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
        QVERIFY(!memo->isReadOnly());
    }
    for (const char* name : {"ProgressBar1", "ProgressBar2"}) {
        auto* bar = control<QProgressBar>(window(), name);
        QCOMPARE(bar->value(), 0);
        QCOMPARE(bar->minimum(), 0);
        QCOMPARE(bar->maximum(), 100);
    }
    // The named bars must be the window's own status bar and menu bar, not extra widgets.
    QCOMPARE(control<QStatusBar>(window(), "StatusBar1"), window().statusBar());
    QCOMPARE(control<QMenuBar>(window(), "MainMenu1"), window().menuBar());
    // The 8-pixel handle is the gap used in the layout sums below, such as 925 - 450 - 8.
    QCOMPARE(control<QSplitter>(window(), "Splitter1")->handleWidth(), 8);
    QVERIFY(!control<QPushButton>(window(), "BitBtn1")->icon().isNull());
    // Nothing but the window mode's pair is checked, and nothing runs at construction.
    QVERIFY(dialogs().boxes().empty());
    QVERIFY(dialogs().fileDialogs().isEmpty());
}

void TestMainWindow::dialogsHaveTheToolkitDefaults()
{
    // No dialog before the first use: making one reads the working directory, and destroying
    // one writes Qt's dialog settings.
    QVERIFY(window().findChildren<QFileDialog*>().isEmpty());
    // click() works without showing the window. Each of these commands opens a file dialog that
    // the scripted dialogs cancel.
    control<QPushButton>(window(), "Button1")->click(); // "Načti": OpenDialog1, cancelled
    control<QPushButton>(window(), "Button2")->click(); // "Zapiš": SaveDialog1, cancelled
    control<QPushButton>(window(), "Button5")->click(); // the same SaveDialog1 again
    // The scripted dialogs record the name of each file dialog asked for, in order.
    QCOMPARE(dialogs().fileDialogs(),
             (QStringList{QStringLiteral("OpenDialog1"), QStringLiteral("SaveDialog1"),
                          QStringLiteral("SaveDialog1")}));
    // Three uses left only two dialogs, because Button5 reused SaveDialog1.
    QCOMPARE(window().findChildren<QFileDialog*>().size(), 2);
    auto* open = control<QFileDialog>(window(), "OpenDialog1");
    auto* save = control<QFileDialog>(window(), "SaveDialog1");
    QCOMPARE(open->acceptMode(), QFileDialog::AcceptOpen);
    QCOMPARE(save->acceptMode(), QFileDialog::AcceptSave);
    // Qt's own question before overwriting is switched off for the save dialog.
    QVERIFY(save->testOption(QFileDialog::DontConfirmOverwrite));
    for (QFileDialog* dialog : {open, save}) {
        QVERIFY(dialog->defaultSuffix().isEmpty());
        QCOMPARE(dialog->nameFilters().size(), 1); // Qt's one default filter: every file
        QVERIFY(!dialog->isVisible());
        // Whatever an earlier run left in Qt's settings, a dialog starts in the working
        // directory.
        QCOMPARE(dialog->directory().absolutePath(), QDir::currentPath());
    }
}

void TestMainWindow::layout_hasTheDesignedSizes()
{
    // The sizes only hold once the window is shown and laid out.
    window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&window()));

    auto* menu = control<QMenuBar>(window(), "MainMenu1");
    QCOMPARE(window().width(), 925);
    // The menu bar is part of the window's height, so the rest comes to 560.
    QCOMPARE(window().height() - menu->height(), 560);

    auto* top = control<QWidget>(window(), "Panel1");
    QCOMPARE(top->height(), 30);
    QCOMPARE(top->width(), 925);
    // The top panel begins right under the menu bar.
    QCOMPARE(geometryIn(top, &window()).top(), menu->height());
    QCOMPARE(control<QProgressBar>(window(), "ProgressBar1")->width(), 328);
    QCOMPARE(control<QProgressBar>(window(), "ProgressBar2")->width(), 352);
    QCOMPARE(control<QPushButton>(window(), "BitBtn1")->size(), QSize(88, 30));

    auto* left = control<QGroupBox>(window(), "GroupBox1");
    auto* right = control<QGroupBox>(window(), "GroupBox2");
    QCOMPARE(left->width(), 450);
    // The right group gets what remains after the left group and the splitter handle: 925 - 450 -
    // 8 = 467.
    QCOMPARE(right->width(), 925 - 450 - 8);
    // The right group starts after the left group and the handle, at 458.
    QCOMPARE(geometryIn(right, &window()).left(), 450 + 8);

    for (const char* name : {"GroupBox3", "GroupBox4"})
        QCOMPARE(control<QGroupBox>(window(), name)->height(), 232);
    QCOMPARE(control<QWidget>(window(), "Panel3")->width(), 198);
    QCOMPARE(control<QWidget>(window(), "Panel4")->width(), 206);
    QCOMPARE(control<QGroupBox>(window(), "GroupBox6")->height(), 120);
    QCOMPARE(control<QGroupBox>(window(), "GroupBox9")->height(), 113);
    QCOMPARE(control<QLineEdit>(window(), "Edit1")->width(), 396);
    QCOMPARE(control<QLineEdit>(window(), "Edit2")->width(), 427);
    for (const char* name :
         {"Button1", "Button2", "Button3", "Button4", "Button5", "Button6", "Button7"})
        QCOMPARE(control<QPushButton>(window(), name)->size(), QSize(75, 25));

    // The name fields sit at the bottom of their groups, below the code-page groups.
    for (const auto& [panelName, groupName, codeGroupName] :
         {std::tuple{"Panel5", "GroupBox1", "GroupBox5"},
          std::tuple{"Panel6", "GroupBox2", "GroupBox8"}}) {
        auto* panel = control<QWidget>(window(), panelName);
        auto* group = control<QGroupBox>(window(), groupName);
        auto* codeGroup = control<QGroupBox>(window(), codeGroupName);
        QCOMPARE(panel->height(), 27);
        // The panel's bottom edge lies within 15 pixels of the group's bottom edge.
        QVERIFY2(geometryIn(panel, group).bottom() >= group->height() - 15, panelName);
        QVERIFY2(geometryIn(panel, group).top() > geometryIn(codeGroup, group).bottom(), panelName);
    }
    // Both mode groups paint their own background, filled in red.
    for (const char* name : {"GroupBox7", "GroupBox10"}) {
        auto* group = control<QGroupBox>(window(), name);
        QVERIFY2(group->autoFillBackground(), name);
        QCOMPARE(group->palette().color(QPalette::Window), QColor(Qt::red));
    }
}

void TestMainWindow::resize_leftGroupKeepsWidthAndMemosKeepHeight_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("wider and taller") << QSize(1300, 800);
    QTest::newRow("only wider") << QSize(1100, 584);
    // 890 is narrower than the designed 925, so the right group shrinks to 890 - 450 - 8 = 432
    // while the left one stays at 450.
    QTest::newRow("a little narrower") << QSize(890, 584);
}

void TestMainWindow::resize_leftGroupKeepsWidthAndMemosKeepHeight()
{
    QFETCH(QSize, size);
    window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&window()));
    auto* left = control<QGroupBox>(window(), "GroupBox1");
    auto* right = control<QGroupBox>(window(), "GroupBox2");
    auto* sourceGroup = control<QGroupBox>(window(), "GroupBox5");
    auto* inputMode = control<QGroupBox>(window(), "GroupBox7");
    // The heights are taken before the resize. extraHeight may be zero or negative when a row
    // keeps or lowers the height.
    const int sourceHeight = sourceGroup->height();
    const int inputModeHeight = inputMode->height();
    const int extraHeight = size.height() - window().height();

    window().resize(size);
    // QTRY_COMPARE waits, because the window system may apply the resize later.
    QTRY_COMPARE(window().width(), size.width());

    QCOMPARE(left->width(), 450);
    // For the "wider and taller" row this is 1300 - 450 - 8 = 842.
    QCOMPARE(right->width(), size.width() - 450 - 8);
    for (const char* name : {"GroupBox3", "GroupBox4"})
        QCOMPARE(control<QGroupBox>(window(), name)->height(), 232);
    for (const char* name : {"Panel5", "Panel6"})
        QCOMPARE(control<QWidget>(window(), name)->height(), 27);
    // The extra height goes to the code-page groups and to the mode groups.
    QCOMPARE(sourceGroup->height(), sourceHeight + extraHeight);
    QCOMPARE(inputMode->height(), inputModeHeight + extraHeight);
}

void TestMainWindow::splitterDrag_changesBothGroups()
{
    window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&window()));
    auto* splitter = control<QSplitter>(window(), "Splitter1");
    auto* left = control<QGroupBox>(window(), "GroupBox1");
    auto* right = control<QGroupBox>(window(), "GroupBox2");
    auto* memo = control<QPlainTextEdit>(window(), "Memo2");
    const int memoWidth = memo->width();

    // handle(1) lies between the two groups; handle 0, before the first widget, is never shown.
    QSplitterHandle* handle = splitter->handle(1);
    const QPoint grip = handle->rect().center();
    QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, grip);
    // Dragging the grip 60 pixels to the left should narrow the left group from 450 to 390.
    QTest::mouseMove(handle, grip + QPoint(-60, 0));
    QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, grip + QPoint(-60, 0));

    QTRY_COMPARE(left->width(), 390);
    // The right group gains those 60 pixels: 925 - 390 - 8 = 527.
    QCOMPARE(right->width(), 925 - 390 - 8);
    // The content follows: the output window grows with its group.
    QCOMPARE(memo->width(), memoWidth + 60);

    // The dragged width is kept when the window is enlarged afterwards.
    window().resize(1200, window().height());
    QTRY_COMPARE(window().width(), 1200);
    // The left group keeps its dragged width, and the right group takes all the added width: 1200
    // - 390 - 8 = 802.
    QCOMPARE(left->width(), 390);
    QCOMPARE(right->width(), 1200 - 390 - 8);
}

void TestMainWindow::radioGroups_areExclusivePerGroupBox_data()
{
    QTest::addColumn<QString>("clicked");
    QTest::addColumn<QStringList>("expectedChecked");

    // Each row lists the clicked button together with the three start selections of the other
    // groups. Clicking RadioButton3, for example, clears only RadioButton1.
    QTest::newRow("source ISO") << QStringLiteral("RadioButton3")
                                << QStringList{"RadioButton3", "RadioButton15", "RadioButton17",
                                               "RadioButton20"};
    QTest::newRow("source UTF-8") << QStringLiteral("RadioButton7")
                                  << QStringList{"RadioButton7", "RadioButton15", "RadioButton17",
                                                 "RadioButton20"};
    QTest::newRow("target US") << QStringLiteral("RadioButton14")
                               << QStringList{"RadioButton1", "RadioButton14", "RadioButton17",
                                              "RadioButton20"};
    QTest::newRow("target Windows")
        << QStringLiteral("RadioButton8")
        << QStringList{"RadioButton1", "RadioButton8", "RadioButton17", "RadioButton20"};
}

void TestMainWindow::radioGroups_areExclusivePerGroupBox()
{
    QFETCH(QString, clicked);
    QFETCH(QStringList, expectedChecked);
    window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&window()));

    // The click goes on the button's indicator, as a user would click it, which is why the window
    // must be shown.
    brindel::test::clickIndicator(*control<QRadioButton>(window(), clicked.toLatin1().constData()));

    QStringList checked;
    // All 21 buttons are walked in number order, so the expected lists are written in that order
    // too.
    for (int i = 1; i <= 21; ++i) {
        const QByteArray name = "RadioButton" + QByteArray::number(i);
        if (control<QRadioButton>(window(), name.constData())->isChecked())
            checked.append(QString::fromLatin1(name));
    }
    QCOMPARE(checked, expectedChecked);
}

void TestMainWindow::selectRadioButton_runsHandlerOnlyWhenNotSelected()
{
    // Three buttons of one group, wired as the window wires its mode switches.
    QWidget group;
    // Radio buttons sharing a parent are auto-exclusive in Qt, so these three form one group.
    QRadioButton first(QStringLiteral("first"), &group);
    QRadioButton second(QStringLiteral("second"), &group);
    QRadioButton third(QStringLiteral("third"), &group);
    first.setChecked(true);
    QStringList ran;
    toolkit::connectClick(first, dialogs(), [&] { ran.append(QStringLiteral("first")); });
    toolkit::connectClick(second, dialogs(), [&] {
        ran.append(QStringLiteral("second"));
        // The handler sees its group already cleared.
        QVERIFY(!first.isChecked());
    });
    toolkit::connectClick(third, dialogs(), [&] { ran.append(QStringLiteral("third")); });

    // Selecting an unselected button checks it, clears the others and runs only its own handler.
    toolkit::selectRadioButton(second);
    QVERIFY(second.isChecked() && !first.isChecked() && !third.isChecked());
    QCOMPARE(ran, QStringList{QStringLiteral("second")});

    // Selecting the selected button does nothing, from a command or by a click.
    toolkit::selectRadioButton(second);
    // The group is shown only now, because the click below needs an exposed window.
    group.show();
    QVERIFY(QTest::qWaitForWindowExposed(&group));
    brindel::test::clickIndicator(second);
    // The list still holds one run, so neither way of reselecting ran the handler again.
    QCOMPARE(ran, QStringList{QStringLiteral("second")});

    // A user's click on another button runs its handler as a command's selection does.
    brindel::test::clickIndicator(third);
    QVERIFY(third.isChecked() && !second.isChecked());
    QCOMPARE(ran, (QStringList{QStringLiteral("second"), QStringLiteral("third")}));
}

void TestMainWindow::selectRadioButton_partnersEndAtTheSelectedButton()
{
    // Two groups whose buttons select their partner in the other group, like "Soubor" in the
    // input and the output group. Each handler must run once and the chain must end.
    QWidget input;
    QWidget output;
    QRadioButton inputFile(&input);
    QRadioButton inputWindow(&input);
    QRadioButton outputFile(&output);
    QRadioButton outputWindow(&output);
    // Both groups start on their window button.
    inputWindow.setChecked(true);
    outputWindow.setChecked(true);
    int inputRuns = 0;
    int outputRuns = 0;
    toolkit::connectClick(inputFile, dialogs(), [&] {
        ++inputRuns;
        toolkit::selectRadioButton(outputFile);
    });
    toolkit::connectClick(outputFile, dialogs(), [&] {
        ++outputRuns;
        toolkit::selectRadioButton(inputFile);
    });

    // Selecting outputFile runs its handler (outputRuns 1), which selects inputFile; that handler
    // runs (inputRuns 1) and selects outputFile. outputFile is already selected, so nothing more
    // runs and the chain ends.
    toolkit::selectRadioButton(outputFile);

    QVERIFY(inputFile.isChecked() && outputFile.isChecked());
    QVERIFY(!inputWindow.isChecked() && !outputWindow.isChecked());
    QCOMPARE(inputRuns, 1);
    QCOMPARE(outputRuns, 1);
}

void TestMainWindow::selectConversionFromButtons_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("number");

    // With no buttons set, the start pair of RadioButton1 and RadioButton15 must give 35.
    QTest::newRow("start: WU") << QString() << QString() << 35;
    // Each row checks one source button and one target button. Checking a button clears the others
    // in its group.
    QTest::newRow("LW") << "RadioButton2"
                        << "RadioButton8" << 6;
    QTest::newRow("K8US") << "RadioButton5"
                          << "RadioButton14" << 18;
    QTest::newRow("MU") << "RadioButton6"
                        << "RadioButton15" << 39;
    QTest::newRow("UW") << "RadioButton7"
                        << "RadioButton8" << 32;
    QTest::newRow("UI") << "RadioButton7"
                        << "RadioButton10" << 33;
    QTest::newRow("KM") << "RadioButton4"
                        << "RadioButton13" << 30;
    // Number 0 marks a pair without a conversion, which also shows the information box.
    QTest::newRow("undefined UL") << "RadioButton7"
                                  << "RadioButton9" << 0;
    QTest::newRow("undefined UK") << "RadioButton7"
                                  << "RadioButton11" << 0;
    QTest::newRow("undefined UM") << "RadioButton7"
                                  << "RadioButton13" << 0;
    QTest::newRow("undefined UUS") << "RadioButton7"
                                   << "RadioButton14" << 0;
    QTest::newRow("undefined UU") << "RadioButton7"
                                  << "RadioButton15" << 0;
    QTest::newRow("undefined WW") << "RadioButton1"
                                  << "RadioButton8" << 0;
    QTest::newRow("undefined W to KOI8CS") << "RadioButton1"
                                           << "RadioButton12" << 0;
    QTest::newRow("undefined LK8") << "RadioButton2"
                                   << "RadioButton12" << 0;
    QTest::newRow("undefined MM") << "RadioButton6"
                                  << "RadioButton13" << 0;
}

void TestMainWindow::selectConversionFromButtons()
{
    QFETCH(QString, source);
    QFETCH(QString, target);
    QFETCH(int, number);
    for (const QString& name : {source, target}) {
        // An empty name leaves that group at its start selection.
        if (!name.isEmpty())
            control<QRadioButton>(window(), name.toLatin1().constData())->setChecked(true);
    }
    // -1 is preset so the comparison proves that the command wrote a number, 0 included.
    window().converter().setConversionNumber(-1);

    window().SelectConversionFromButtons();

    QCOMPARE(window().converter().conversionNumber(), number);
    if (number == 0) {
        QCOMPARE(dialogs().boxes().size(), std::size_t{1});
        QCOMPARE(dialogs().boxes().front(), (Box{BoxKind::Information, kUndefined}));
    } else {
        QVERIFY(dialogs().boxes().empty());
    }
}

void TestMainWindow::selectConversionFromButtons_realBoxIsAnswered()
{
    // The window with the real message boxes: the undefined pair shows a modal information box
    // with one OK button, and the command goes on once it is answered.
    toolkit::QtDialogs realDialogs;
    TForm1 form(realDialogs, m_fixture->printer, {});
    realDialogs.setParent(&form);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // With the default source button, this target button makes a pair that has no conversion, as
    // in the "undefined W to KOI8CS" row.
    control<QRadioButton>(form, "RadioButton12")->setChecked(true);

    // A modal box would block the command. The returned record captures what the box showed and
    // whether it was answered.
    const auto seen = brindel::test::answerNextMessageBox();
    form.SelectConversionFromButtons();

    QVERIFY(seen->answered);
    QCOMPARE(seen->icon, QMessageBox::Information);
    QCOMPARE(seen->text, kUndefined);
    QCOMPARE(seen->buttons, QStringList{QStringLiteral("OK")});
    // The number is still set to 0 after the box is answered.
    QCOMPARE(form.converter().conversionNumber(), 0);
}

void TestMainWindow::host_progressIsClamped_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("held");
    // Positions are held in 0..100. A value below is raised to 0, and a value above is lowered to
    // 100.
    QTest::newRow("inside") << 37 << 37;
    QTest::newRow("lower bound") << 0 << 0;
    QTest::newRow("upper bound") << 100 << 100;
    QTest::newRow("below") << -5 << 0;
    QTest::newRow("above") << 130 << 100;
    // Even a value near the top of int ends at 100.
    QTest::newRow("far above") << 2'000'000'000 << 100;
}

void TestMainWindow::host_progressIsClamped()
{
    QFETCH(int, position);
    QFETCH(int, held);
    engine::ConversionHost& host = window();
    // The position is set to 50 first, so every row's result differs from the starting value.
    host.setProgressPosition(50);

    host.setProgressPosition(position);
    QCOMPARE(host.progressPosition(), held);
    QCOMPARE(control<QProgressBar>(window(), "ProgressBar1")->value(), held);

    auto* overall = control<QProgressBar>(window(), "ProgressBar2");
    overall->setValue(50);
    // toolkit::setPosition must clamp the overall bar the same way the host clamps the first one.
    toolkit::setPosition(*overall, position);
    QCOMPARE(overall->value(), held);
}

void TestMainWindow::host_statusTitleMessagesAndEvents()
{
    window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&window()));
    engine::ConversionHost& host = window();

    // The host takes narrow text. Czech letters in the literal below come out unchanged, so the
    // text is read as UTF-8.
    host.setStatusText("Pracuji, cekej...");
    QCOMPARE(window().statusText(), QStringLiteral("Pracuji, cekej..."));
    host.setStatusText("Převedeno");
    QCOMPARE(window().statusText(), QStringLiteral("Převedeno"));
    // A status tip of the menu passing over the status line does not wipe the text.
    QStatusTipEvent tip{QString()};
    // The tip goes to the status bar and to the window, the two places an empty status tip would
    // reach.
    QApplication::sendEvent(control<QStatusBar>(window(), "StatusBar1"), &tip);
    QApplication::sendEvent(&window(), &tip);
    QCOMPARE(window().statusText(), QStringLiteral("Převedeno"));

    // The progress text reaches the title bar and the task bar through the application's
    // display name, which Qt appends to the window's own title.
    host.setApplicationTitle("37% převádění");
    QCOMPARE(toolkit::applicationTitle(), QStringLiteral("37% převádění"));
    QCOMPARE(QGuiApplication::applicationDisplayName(), QStringLiteral("37% převádění"));
    // The window's own title stays as it was; only the display name changed.
    QCOMPARE(window().windowTitle(), QStringLiteral("Brindel v " BRINDEL_VERSION));

    // The leading space is kept exactly as given.
    window().showInformation(" Cilovy soubor nesmi mit stejne jmeno jako zdrojovy!");
    QCOMPARE(dialogs().boxes().back(),
             (Box{BoxKind::Information,
                  QStringLiteral(" Cilovy soubor nesmi mit stejne jmeno jako zdrojovy!")}));

    // Pending events run inside processMessages.
    bool delivered = false;
    // A zero-delay timer only fires when events are processed, so the flag proves processMessages
    // ran them.
    QTimer::singleShot(0, &window(), [&] { delivered = true; });
    host.processMessages();
    QVERIFY(delivered);
}

void TestMainWindow::host_dbaseChoicesFollowTheButtons_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("clearIndex");
    QTest::addColumn<int>("mark");

    // Only the target button and CheckBox2 matter. With the start target, RadioButton15, the mark
    // is kept.
    QTest::newRow("start") << QString() << false << int(engine::DbaseMark::Keep);
    QTest::newRow("W") << "RadioButton8" << false << int(engine::DbaseMark::Windows1250);
    QTest::newRow("L, clear index") << "RadioButton9" << true << int(engine::DbaseMark::Latin2);
    QTest::newRow("I") << "RadioButton10" << false << int(engine::DbaseMark::Keep);
    QTest::newRow("K") << "RadioButton11" << false << int(engine::DbaseMark::Kamenicky);
    // The index choice follows the check box whatever the target button is.
    QTest::newRow("US, clear index") << "RadioButton14" << true << int(engine::DbaseMark::Keep);
}

void TestMainWindow::host_dbaseChoicesFollowTheButtons()
{
    QFETCH(QString, target);
    QFETCH(bool, clearIndex);
    QFETCH(int, mark);
    if (!target.isEmpty())
        control<QRadioButton>(window(), target.toLatin1().constData())->setChecked(true);
    control<QCheckBox>(window(), "CheckBox2")->setChecked(clearIndex);

    const engine::DbaseChoices choices = window().dbaseChoices();
    QCOMPARE(int(choices.mark), mark);
    QCOMPARE(choices.clearIndex, clearIndex);
}

void TestMainWindow::host_closeMainWindowClosesIt()
{
    window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&window()));
    // After closeMainWindow the window is no longer visible.
    window().closeMainWindow();
    QVERIFY(!window().isVisible());
}

// What a rich-text tooltip shows, as plain text.
QString shownToolTip(const QWidget& widget)
{
    QTextDocument document;
    document.setHtml(widget.toolTip());
    return document.toPlainText();
}

void TestMainWindow::statusLine_longTextKeepsTheWindowWidth()
{
    window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&window()));
    // The width and the minimum size hint are taken before the long text arrives.
    const int width = window().width();
    const int minimumWidth = window().minimumSizeHint().width();
    auto* line = control<brindel::app::StatusLine>(window(), "StatusBar1Text");

    const QString source = QStringLiteral("/data/") + QString(237, QLatin1Char('s'));
    const QString target = QStringLiteral("/data/") + QString(237, QLatin1Char('t'));
    const QString text = QStringLiteral("Převedeno %1 -> %2").arg(source, target);
    // "Převedeno " is 10 characters, " -> " is 4, and each path is 6 + 237 = 243, so 10 + 243 + 4
    // + 243 = 500.
    QCOMPARE(text.size(), 500);
    window().setStatusText(text.toStdString());
    // Let the layouts follow the new text, as they would before the next paint.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();

    // The long text neither widens the window nor raises its minimum width.
    QCOMPARE(window().width(), width);
    QCOMPARE(window().minimumSizeHint().width(), minimumWidth);
    QCOMPARE(window().statusText(), text);
    // Elided in the middle: its start and its end show, the middle gives way to an ellipsis.
    const QString shown = line->shownText();
    QVERIFY2(shown.size() < text.size(), qPrintable(shown));
    QVERIFY2(shown.startsWith(QStringLiteral("Převedeno /data/sss")), qPrintable(shown));
    QVERIFY2(shown.endsWith(QStringLiteral("ttt")), qPrintable(shown));
    QVERIFY2(shown.contains(QChar(0x2026)), qPrintable(shown));
    // The shown text fits within the line's contents.
    QVERIFY(line->fontMetrics().horizontalAdvance(shown) <= line->contentsRect().width());
    // The tooltip carries the full, unshortened text.
    QCOMPARE(shownToolTip(*line), text);
    window().hide();
}

void TestMainWindow::statusLine_showsTextAsTyped_data()
{
    QTest::addColumn<QString>("text");
    // These rows contain markup characters. Line and tooltip must show them exactly as typed, not
    // as rich text or as a mnemonic.
    QTest::newRow("a tag") << QStringLiteral("Převedeno /tmp/<b>x</b>.txt -> /tmp/<b>x</b>.txt2");
    QTest::newRow("an entity and a mnemonic")
        << QStringLiteral("Adresář \"/tmp/a&amp;b &Soubor/\" převeden!");
    QTest::newRow("empty") << QString();
}

void TestMainWindow::statusLine_showsTextAsTyped()
{
    QFETCH(QString, text);
    window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&window()));
    auto* line = control<brindel::app::StatusLine>(window(), "StatusBar1Text");
    // "earlier" is set first, so the empty row proves that an empty text replaces the old one.
    window().setStatusText("earlier");
    window().setStatusText(text.toStdString());
    QCOMPARE(window().statusText(), text);
    QCOMPARE(line->shownText(), text);
    QCOMPARE(shownToolTip(*line), text);
    window().hide();
}

void TestMainWindow::guard_showsTheErrorTextAndGoesOn()
{
    // The error names an operation, a path and a reason; the box text must carry the path and the
    // reason.
    const engine::FileError error(engine::FileOperation::Create, "chybí/cíl.txt", "No such file or directory");
    bool after = false;

    // Each runGuarded call catches its own exception, so the third call still runs its function.
    toolkit::runGuarded(dialogs(), [&] { throw error; });
    toolkit::runGuarded(dialogs(), [&] { throw std::runtime_error("disk full"); });
    toolkit::runGuarded(dialogs(), [&] { after = true; });

    QCOMPARE(dialogs().boxes().size(), std::size_t{2});
    const Box& first = dialogs().boxes().front();
    QCOMPARE(first.kind, BoxKind::UnhandledError);
    // The box shows the text of the exception's what().
    QCOMPARE(first.text, QString::fromUtf8(error.what()));
    QVERIFY2(first.text.contains(QStringLiteral("chybí/cíl.txt")), qPrintable(first.text));
    QVERIFY2(first.text.contains(QStringLiteral("No such file or directory")),
             qPrintable(first.text));
    QCOMPARE(dialogs().boxes().back(), (Box{BoxKind::UnhandledError, QStringLiteral("disk full")}));
    QVERIFY(after);
}

void TestMainWindow::guard_endingQuitsTheApplication()
{
    // In the application's running loop a handler fails; the answer decides whether the program
    // ends there (exec() returns 0 before the next event) or goes on to the next event (7).
    for (const bool goOn : {false, true}) {
        // The queued answer is for the unhandled-error box: false ends the program, true goes on.
        dialogs().queueUnhandledError(goOn);
        // Timers die with `scope`, so none is left to end a later test's event loop.
        QObject scope;
        // The failing handler runs inside exec(). If the program goes on, the second timer then
        // ends the loop with 7.
        QTimer::singleShot(0, &scope, [&] {
            toolkit::runGuarded(dialogs(), [] { throw std::runtime_error("read failed"); });
            QTimer::singleShot(0, &scope, [] { QCoreApplication::exit(7); });
        });
        // When the answer is to end, exec() returns 0 before the timer that exits with 7 gets to
        // run.
        QCOMPARE(QCoreApplication::exec(), goOn ? 7 : 0);
    }
    // Each of the two passes showed one box.
    QCOMPARE(dialogs().boxes().size(), std::size_t{2});
    // Both queued answers were used.
    QCOMPARE(dialogs().unusedAnswers(), std::size_t{0});
}

void TestMainWindow::qtDialogs_showRealBoxes_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("icon");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<bool>("goOn");

    const QStringList ok{QStringLiteral("OK")};
    // The unhandled-error box offers these two buttons. The first goes on and the second ends, as
    // the last two rows show.
    const QStringList choice{QStringLiteral("Pokračovat"), QStringLiteral("Ukončit")};
    QTest::newRow("information") << int(BoxKind::Information) << QString()
                                 << int(QMessageBox::Information) << ok << true;
    QTest::newRow("warning") << int(BoxKind::Warning) << QString() << int(QMessageBox::Warning)
                             << ok << true;
    QTest::newRow("error") << int(BoxKind::Error) << QString() << int(QMessageBox::Critical) << ok
                           << true;
    QTest::newRow("unhandled, go on") << int(BoxKind::UnhandledError) << choice.front()
                                      << int(QMessageBox::Critical) << choice << true;
    QTest::newRow("unhandled, end") << int(BoxKind::UnhandledError) << choice.back()
                                    << int(QMessageBox::Critical) << choice << false;
}

void TestMainWindow::qtDialogs_showRealBoxes()
{
    QFETCH(int, kind);
    QFETCH(QString, answer);
    QFETCH(int, icon);
    QFETCH(QStringList, buttons);
    QFETCH(bool, goOn);
    window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&window()));
    toolkit::QtDialogs real(&window());
    const QString text = QStringLiteral("cannot open \"a.txt\": Permission denied");

    // The row's answer picks the button by its text.
    const auto seen = brindel::test::answerNextMessageBox(answer);
    // result stays true for the kinds that return nothing, which matches goOn in their rows.
    bool result = true;
    switch (BoxKind(kind)) {
    case BoxKind::Information:
        real.information(text);
        break;
    case BoxKind::Warning:
        real.warning(text);
        break;
    case BoxKind::Error:
        real.error(text);
        break;
    case BoxKind::UnhandledError:
        result = real.unhandledError(text);
        break;
    }

    QVERIFY(seen->answered);
    QCOMPARE(int(seen->icon), icon);
    QCOMPARE(seen->text, text);
    QCOMPARE(seen->buttons, buttons);
    // Only the unhandled-error box returns the choice; for the other kinds this compares the
    // preset true.
    QCOMPARE(result, goOn);
}

// QTEST_MAIN supplies main and creates the application object that the widgets need.
QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
