// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: its controls and layout, the wiring of its handlers, the engine's host
// and the command-line mode.
#include "app/brindel_u.h"

#include "app/file_names.h"
#include "app/status_line.h"

#include "app/toolkit/application.h"
#include "app/toolkit/dialogs.h"
#include "brindel_version.h"
#include "engine/catalogue.h"
#include "engine/file.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string>
#include <utility>

namespace toolkit = brindel::app::toolkit;
namespace engine = brindel::engine;

namespace {

constexpr int kClientWidth = 925;
constexpr int kClientHeight = 560;
constexpr int kLeftGroupWidth = 450;
constexpr int kSplitterWidth = 8;
constexpr int kMemoGroupHeight = 232;
constexpr int kNamePanelHeight = 27;
constexpr int kTopBarHeight = 30;
constexpr int kStatusBarHeight = 18;

// The layouts are kept tight so that everything fits the 925 x 560 client area.
void compact(QBoxLayout* layout, int margin = 4, int spacing = 2)
{
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(spacing);
}

template <typename Widget> Widget* named(Widget* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QRadioButton* radioButton(QWidget* group, const char* name, const QString& caption)
{
    return named(new QRadioButton(caption, group), name);
}

// A code-page button, captioned with the code page's caption.
QRadioButton* codePageButton(QWidget* group, const QString& name, engine::CodePage page)
{
    auto* button = new QRadioButton(QString::fromUtf8(engine::caption(page)), group);
    button->setObjectName(name);
    return button;
}

QPushButton* windowButton(QWidget* group, const char* name, const QString& caption)
{
    QPushButton* button = named(new QPushButton(caption, group), name);
    button->setFixedSize(75, 25);
    return button;
}

QPlainTextEdit* memo(QGroupBox* group, const char* name)
{
    QPlainTextEdit* edit = named(new QPlainTextEdit(group), name);
    edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* layout = new QVBoxLayout(group);
    compact(layout);
    layout->addWidget(edit);
    return edit;
}

QProgressBar* progressBar(QWidget* panel, const char* name, int width)
{
    QProgressBar* bar = named(new QProgressBar(panel), name);
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setTextVisible(false);
    // Its full width when the window has room for it; narrower windows squeeze it.
    bar->setMaximumWidth(width);
    bar->setMinimumWidth(40);
    bar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return bar;
}

// A panel at the bottom of a group: the label at its left, the name field at its right edge.
QWidget* namePanel(QWidget* group, const char* name, QLabel* label, QLineEdit* edit, int width)
{
    QWidget* panel = named(new QWidget(group), name);
    panel->setFixedHeight(kNamePanelHeight);
    label->setParent(panel);
    edit->setParent(panel);
    edit->setMaximumWidth(width);
    edit->setMinimumWidth(60);
    edit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* layout = new QHBoxLayout(panel);
    compact(layout, 0, 0);
    label->setContentsMargins(0, 0, 4, 0);
    layout->addWidget(label);
    layout->addStretch(1);
    layout->addWidget(edit, 100);
    return panel;
}

void paintRed(QGroupBox* group)
{
    QPalette palette = group->palette();
    palette.setColor(QPalette::Window, Qt::red);
    group->setPalette(palette);
    group->setAutoFillBackground(true);
}

// The green check mark of the Convert button.
QIcon checkMarkIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0, 150, 0), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const std::array points{QPointF(2.5, 8.5), QPointF(6.5, 12.5), QPointF(13.5, 3.5)};
    painter.drawPolyline(points.data(), static_cast<int>(points.size()));
    painter.end();
    return QIcon(pixmap);
}

// Lays out a group's controls one under another, with the spare height below them.
void stackInGroup(QGroupBox* group, std::initializer_list<QWidget*> widgets)
{
    auto* layout = new QVBoxLayout(group);
    compact(layout, 6, 0);
    for (QWidget* widget : widgets)
        layout->addWidget(widget);
    layout->addStretch(1);
}

// The column at the right of a half: the window's buttons above, the mode group below.
void fillSideColumn(QWidget* column, QGroupBox* buttons, QGroupBox* modes)
{
    auto* layout = new QVBoxLayout(column);
    compact(layout, 0);
    layout->addWidget(buttons);
    layout->addWidget(modes, 1);
}

// One half of the window: the text window at the top, the code pages beside the column in the
// middle (they take the spare height), the name panel at the bottom.
void fillHalf(QGroupBox* half, QGroupBox* textWindow, QGroupBox* codePages, QWidget* column,
              QWidget* namePanel)
{
    auto* middle = new QHBoxLayout;
    middle->setSpacing(2);
    middle->addWidget(codePages, 1);
    middle->addWidget(column);
    auto* layout = new QVBoxLayout(half);
    compact(layout, 2);
    layout->addWidget(textWindow);
    layout->addLayout(middle, 1);
    layout->addWidget(namePanel);
}

// The code-page buttons in the order the conversion is read from them: the source buttons
// RadioButton1-7 stand for the code pages a conversion starts from, the target buttons
// RadioButton8-15 for all of them, each in the order of the engine's code pages.
constexpr std::array kSourceButtonMembers{
    &TForm1::RadioButton1, &TForm1::RadioButton2, &TForm1::RadioButton3, &TForm1::RadioButton4,
    &TForm1::RadioButton5, &TForm1::RadioButton6, &TForm1::RadioButton7,
};
constexpr std::array kTargetButtonMembers{
    &TForm1::RadioButton8,  &TForm1::RadioButton9,  &TForm1::RadioButton10, &TForm1::RadioButton11,
    &TForm1::RadioButton12, &TForm1::RadioButton13, &TForm1::RadioButton14, &TForm1::RadioButton15,
};
static_assert(kSourceButtonMembers.size() == engine::kSourceCodePages.size());
static_assert(kTargetButtonMembers.size() == engine::kAllCodePages.size());

// The fixed name of the code-page button `index` (0-based) of a group whose first button is
// RadioButton<first>.
QString codePageButtonName(int first, std::size_t index)
{
    return QStringLiteral("RadioButton%1").arg(first + static_cast<int>(index));
}

} // namespace

TForm1::TForm1(toolkit::Dialogs& dialogs, brindel::app::Printer& printer, QStringList arguments,
               QWidget* parent)
    : QMainWindow(parent), m_dialogs(dialogs), m_printer(printer),
      m_arguments(std::move(arguments)), m_converter(*this)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Brindel v " BRINDEL_VERSION));
    buildLayout();
    connectHandlers();
    connectDropTargets();
    move(296, 113);
    resize(kClientWidth, kClientHeight + MainMenu1->sizeHint().height());
}

TForm1::~TForm1() = default;

QString TForm1::statusText() const
{
    return m_statusLabel->text();
}

void TForm1::buildLayout()
{
    // Menu "Pomoc"
    MainMenu1 = named(new QMenuBar(this), "MainMenu1");
    setMenuBar(MainMenu1);
    pomoc = named(MainMenu1->addMenu(QStringLiteral("Pomoc")), "pomoc");
    Napoveda = named(pomoc->addAction(QStringLiteral("Nápověda")), "Napoveda");
    oprogramu = named(pomoc->addAction(QStringLiteral("O programu")), "oprogramu");

    // Status line: one text across its width. A field of its own rather than showMessage(),
    // which the status tips of the menu would wipe out.
    StatusBar1 = named(new QStatusBar(this), "StatusBar1");
    StatusBar1->setFixedHeight(kStatusBarHeight);
    StatusBar1->setSizeGripEnabled(false);
    m_statusLabel = named(new brindel::app::StatusLine(StatusBar1), "StatusBar1Text");
    m_statusLabel->setContentsMargins(2, 0, 2, 0);
    StatusBar1->addWidget(m_statusLabel, 1);
    setStatusBar(StatusBar1);

    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("ClientArea"));
    auto* centralLayout = new QVBoxLayout(central);
    centralLayout->setContentsMargins(0, 0, 0, 0);
    centralLayout->setSpacing(0);
    setCentralWidget(central);

    // Top bar
    Panel1 = named(new QWidget(central), "Panel1");
    Panel1->setFixedHeight(kTopBarHeight);
    Label1 = named(new QLabel(QStringLiteral("Status1:"), Panel1), "Label1");
    ProgressBar1 = progressBar(Panel1, "ProgressBar1", 328);
    BitBtn1 = named(new QPushButton(QStringLiteral("&Převeď"), Panel1), "BitBtn1");
    BitBtn1->setIcon(checkMarkIcon());
    BitBtn1->setFixedSize(88, 30);
    Label4 = named(new QLabel(QStringLiteral("Status2:"), Panel1), "Label4");
    ProgressBar2 = progressBar(Panel1, "ProgressBar2", 352);
    auto* topLayout = new QHBoxLayout(Panel1);
    topLayout->setContentsMargins(4, 0, 4, 0);
    topLayout->addWidget(Label1);
    // The bars take the room first, up to their widths; the rest stays empty at the right.
    topLayout->addWidget(ProgressBar1, 100);
    topLayout->addWidget(BitBtn1);
    topLayout->addWidget(Label4);
    topLayout->addWidget(ProgressBar2, 100);
    topLayout->addStretch(1);
    centralLayout->addWidget(Panel1);

    Splitter1 = named(new QSplitter(Qt::Horizontal, central), "Splitter1");
    Splitter1->setHandleWidth(kSplitterWidth);
    Splitter1->setChildrenCollapsible(false);
    centralLayout->addWidget(Splitter1, 1);

    // Left group "Vstupy"
    GroupBox1 = named(new QGroupBox(QStringLiteral("Vstupy"), Splitter1), "GroupBox1");
    GroupBox3 =
        named(new QGroupBox(QStringLiteral("Vstupní editovací okno"), GroupBox1), "GroupBox3");
    GroupBox3->setFixedHeight(kMemoGroupHeight);
    Memo1 = memo(GroupBox3, "Memo1");

    GroupBox5 = named(new QGroupBox(QStringLiteral("Zdroj je kódován"), GroupBox1), "GroupBox5");
    for (std::size_t i = 0; i < kSourceButtonMembers.size(); ++i) {
        this->*kSourceButtonMembers[i] =
            codePageButton(GroupBox5, codePageButtonName(1, i), engine::kSourceCodePages[i]);
    }
    Panel2 = named(new QFrame(GroupBox5), "Panel2");
    Panel2->setFrameShape(QFrame::HLine);
    Panel2->setFrameShadow(QFrame::Sunken);
    Panel2->setFixedHeight(4);
    CheckBox1 = named(new QCheckBox(QStringLiteral("Autodetekce"), GroupBox5), "CheckBox1");
    stackInGroup(GroupBox5, {RadioButton1, RadioButton2, RadioButton3, RadioButton4, RadioButton5,
                             RadioButton6, RadioButton7, Panel2, CheckBox1});

    Panel3 = named(new QWidget(GroupBox1), "Panel3");
    Panel3->setFixedWidth(198);
    GroupBox6 = named(new QGroupBox(QStringLiteral("Vstup. okno"), Panel3), "GroupBox6");
    GroupBox6->setFixedHeight(120);
    Button1 = windowButton(GroupBox6, "Button1", QStringLiteral("&Načti"));
    Button2 = windowButton(GroupBox6, "Button2", QStringLiteral("&Zapiš"));
    Button3 = windowButton(GroupBox6, "Button3", QStringLiteral("&Smaž"));
    Button4 = windowButton(GroupBox6, "Button4", QStringLiteral("&Tisk"));
    auto* inputButtons = new QGridLayout(GroupBox6);
    inputButtons->addWidget(Button1, 0, 0);
    inputButtons->addWidget(Button2, 1, 0);
    inputButtons->addWidget(Button3, 0, 1);
    inputButtons->addWidget(Button4, 1, 1);
    GroupBox7 = named(new QGroupBox(QStringLiteral("Vstup z"), Panel3), "GroupBox7");
    paintRed(GroupBox7);
    RadioButton16 = radioButton(GroupBox7, "RadioButton16", QStringLiteral("Soubor"));
    RadioButton17 = radioButton(GroupBox7, "RadioButton17", QStringLiteral("Vstup. okno"));
    RadioButton18 = radioButton(GroupBox7, "RadioButton18", QStringLiteral("Adresář"));
    stackInGroup(GroupBox7, {RadioButton16, RadioButton17, RadioButton18});
    fillSideColumn(Panel3, GroupBox6, GroupBox7);

    Label2 = named(new QLabel(QStringLiteral("Zdroj:")), "Label2");
    Edit1 = named(new QLineEdit, "Edit1");
    Panel5 = namePanel(GroupBox1, "Panel5", Label2, Edit1, 396);

    fillHalf(GroupBox1, GroupBox3, GroupBox5, Panel3, Panel5);

    // Right group "Výstupy"
    GroupBox2 = named(new QGroupBox(QStringLiteral("Výstupy"), Splitter1), "GroupBox2");
    GroupBox4 = named(new QGroupBox(QStringLiteral("Výstupní okno"), GroupBox2), "GroupBox4");
    GroupBox4->setFixedHeight(kMemoGroupHeight);
    Memo2 = memo(GroupBox4, "Memo2");

    GroupBox8 = named(new QGroupBox(QStringLiteral("Cíl má být kódován"), GroupBox2), "GroupBox8");
    for (std::size_t i = 0; i < kTargetButtonMembers.size(); ++i) {
        this->*kTargetButtonMembers[i] =
            codePageButton(GroupBox8, codePageButtonName(8, i), engine::kAllCodePages[i]);
    }
    stackInGroup(GroupBox8, {RadioButton8, RadioButton9, RadioButton10, RadioButton11,
                             RadioButton12, RadioButton13, RadioButton14, RadioButton15});

    Panel4 = named(new QWidget(GroupBox2), "Panel4");
    Panel4->setFixedWidth(206);
    GroupBox9 = named(new QGroupBox(QStringLiteral("Výstupní okno"), Panel4), "GroupBox9");
    GroupBox9->setFixedHeight(113);
    Button5 = windowButton(GroupBox9, "Button5", QStringLiteral("Zapiš"));
    Button6 = windowButton(GroupBox9, "Button6", QStringLiteral("Smaž"));
    Button7 = windowButton(GroupBox9, "Button7", QStringLiteral("Tisk"));
    CheckBox2 = named(new QCheckBox(QStringLiteral("zruš index"), GroupBox9), "CheckBox2");
    auto* outputButtons = new QGridLayout(GroupBox9);
    outputButtons->addWidget(Button5, 0, 0);
    outputButtons->addWidget(CheckBox2, 0, 1);
    outputButtons->addWidget(Button6, 1, 0);
    outputButtons->addWidget(Button7, 2, 0);
    GroupBox10 = named(new QGroupBox(QStringLiteral("Výstup do"), Panel4), "GroupBox10");
    paintRed(GroupBox10);
    RadioButton19 = radioButton(GroupBox10, "RadioButton19", QStringLiteral("Soubor"));
    RadioButton20 = radioButton(GroupBox10, "RadioButton20", QStringLiteral("Výstup. okno"));
    RadioButton21 = radioButton(GroupBox10, "RadioButton21", QStringLiteral("Adresář"));
    stackInGroup(GroupBox10, {RadioButton19, RadioButton20, RadioButton21});
    fillSideColumn(Panel4, GroupBox9, GroupBox10);

    Label3 = named(new QLabel(QStringLiteral("Cíl:")), "Label3");
    Edit2 = named(new QLineEdit, "Edit2");
    Panel6 = namePanel(GroupBox2, "Panel6", Label3, Edit2, 427);

    fillHalf(GroupBox2, GroupBox4, GroupBox8, Panel4, Panel6);

    // The left group keeps its width when the window is resized; the right one takes the rest.
    Splitter1->setStretchFactor(0, 0);
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setSizes({kLeftGroupWidth, kClientWidth - kLeftGroupWidth - kSplitterWidth});

    // Initial state: window mode, from Windows 1250 to UTF-8.
    RadioButton1->setChecked(true);
    RadioButton15->setChecked(true);
    RadioButton17->setChecked(true);
    RadioButton20->setChecked(true);
}

// The file dialogs, made on first use, with the toolkit's defaults: no title, no filter, no
// default extension, no initial directory, no question before an existing file is overwritten.
void TForm1::setUpOpenDialog(QFileDialog& dialog)
{
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
}

void TForm1::setUpSaveDialog(QFileDialog& dialog)
{
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
}

void TForm1::connectHandlers()
{
    // Every handler runs inside the guard for unhandled errors.
    const auto guarded = [this](void (TForm1::*handler)()) {
        return [this, handler] {
            toolkit::runGuarded(m_dialogs, [this, handler] { (this->*handler)(); });
        };
    };
    // A mode switch's handler runs when its button becomes selected, by the user's click or by
    // a command (toolkit::selectRadioButton), so both behave the same.
    const auto whenSelected = [this](QRadioButton* button, void (TForm1::*handler)()) {
        toolkit::connectClick(*button, m_dialogs, [this, handler] { (this->*handler)(); });
    };

    connect(BitBtn1, &QPushButton::clicked, this, guarded(&TForm1::BitBtn1Click));
    connect(Button1, &QPushButton::clicked, this, guarded(&TForm1::Button1Click));
    connect(Button2, &QPushButton::clicked, this, guarded(&TForm1::Button2Click));
    connect(Button3, &QPushButton::clicked, this, guarded(&TForm1::Button3Click));
    connect(Button4, &QPushButton::clicked, this, guarded(&TForm1::Button4Click));
    connect(Button5, &QPushButton::clicked, this, guarded(&TForm1::Button5Click));
    connect(Button6, &QPushButton::clicked, this, guarded(&TForm1::Button6Click));
    connect(Button7, &QPushButton::clicked, this, guarded(&TForm1::Button7Click));
    whenSelected(RadioButton16, &TForm1::RadioButton16Click);
    whenSelected(RadioButton17, &TForm1::RadioButton17Click);
    whenSelected(RadioButton18, &TForm1::RadioButton18Click);
    whenSelected(RadioButton19, &TForm1::RadioButton19Click);
    whenSelected(RadioButton20, &TForm1::RadioButton20Click);
    whenSelected(RadioButton21, &TForm1::RadioButton21Click);
    connect(Napoveda, &QAction::triggered, this, guarded(&TForm1::NapovedaClick));
    connect(oprogramu, &QAction::triggered, this, guarded(&TForm1::oprogramuClick));
    // Form1 becoming the active window runs FormActivate: see event().
}

bool TForm1::event(QEvent* event)
{
    const bool handled = QMainWindow::event(event);
    if (event->type() == QEvent::WindowActivate) {
        toolkit::runGuarded(m_dialogs, [this] { FormActivate(); });
    } else if (event->type() == QEvent::Show && !m_shown) {
        // A window system without a window manager (a bare X server) never activates the
        // window, and the command-line mode must still run there: the first showing counts
        // as an activation too. FormActivate enters the mode at most once.
        m_shown = true;
        QTimer::singleShot(0, this,
                           [this] { toolkit::runGuarded(m_dialogs, [this] { FormActivate(); }); });
    }
    return handled;
}

std::array<TForm1::CodePageButton, 7> TForm1::sourceButtons() const
{
    std::array<CodePageButton, 7> buttons{};
    for (std::size_t i = 0; i < buttons.size(); ++i)
        buttons[i] = {this->*kSourceButtonMembers[i], engine::kSourceCodePages[i]};
    return buttons;
}

std::array<TForm1::CodePageButton, 8> TForm1::targetButtons() const
{
    std::array<CodePageButton, 8> buttons{};
    for (std::size_t i = 0; i < buttons.size(); ++i)
        buttons[i] = {this->*kTargetButtonMembers[i], engine::kAllCodePages[i]};
    return buttons;
}

void TForm1::SelectConversionFromButtons()
{
    // Each checked source button replaces the code built so far, each checked target button
    // appends its letters; a group without a checked button adds nothing.
    std::string code;
    for (const auto& [button, page] : sourceButtons()) {
        if (button->isChecked())
            code = engine::letterCode(page);
    }
    for (const auto& [button, page] : targetButtons()) {
        if (button->isChecked())
            code += engine::letterCode(page);
    }
    const int number = engine::conversionNumberForCode(code);
    m_converter.setConversionNumber(number);
    if (number == 0)
        m_dialogs.information(QStringLiteral("Tato kombinace není definována!"));
}

void TForm1::FormActivate()
{
    if (m_commandLineModeEntered || m_arguments.size() != 3)
        return;
    const std::string source = brindel::app::engineFileName(m_arguments.at(0));
    const std::string target = brindel::app::engineFileName(m_arguments.at(1));
    // A missing, empty or unreadable source leaves the window for interactive use; a later
    // activation tests again.
    if (engine::SizeOfFile(source) <= 0)
        return;
    m_commandLineModeEntered = true;
    convertCommandLineMode(source, target, brindel::app::engineFileName(m_arguments.at(2)));
}

void TForm1::setStatusText(std::string_view text)
{
    m_statusLabel->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void TForm1::setProgressPosition(int position)
{
    // Called after every block; the bar is touched only when its shown value changes.
    if (std::clamp(position, ProgressBar1->minimum(), ProgressBar1->maximum()) !=
        ProgressBar1->value())
        toolkit::setPosition(*ProgressBar1, position);
}

int TForm1::progressPosition() const
{
    return ProgressBar1->value();
}

void TForm1::setApplicationTitle(std::string_view title)
{
    toolkit::setApplicationTitle(
        QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size())));
}

void TForm1::processMessages()
{
    toolkit::processMessages();
}

engine::DbaseChoices TForm1::dbaseChoices() const
{
    engine::DbaseChoices choices;
    for (const auto& [button, page] : targetButtons()) {
        if (button->isChecked())
            choices.mark = engine::codePageInfo(page).dbaseMark;
    }
    choices.clearIndex = CheckBox2->isChecked();
    return choices;
}

void TForm1::showInformation(std::string_view text)
{
    m_dialogs.information(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void TForm1::closeMainWindow()
{
    close();
}
