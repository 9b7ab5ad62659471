// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/toolkit/dialogs.h"
#include "engine/conversion_host.h"
#include "engine/code_page.h"
#include "engine/converter.h"

#include <QMainWindow>
#include <QStringList>

#include <array>
#include <utility>

class QAction;
class QCheckBox;
class QFileDialog;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSplitter;
class QStatusBar;

namespace brindel::app {
class Printer;
class StatusLine;
namespace toolkit {
class Dialogs;
}
} // namespace brindel::app

class TForm2;

// The main window. Its controls carry the program's fixed names, as members and as object
// names, so tests find them with findChild. It is also the engine's host: the conversion
// reports its status, progress and title through it.
class TForm1 : public QMainWindow, public brindel::engine::ConversionHost
{
    Q_OBJECT

public:
    // `arguments` are the command-line arguments without the program name.
    TForm1(brindel::app::toolkit::Dialogs& dialogs, brindel::app::Printer& printer,
           QStringList arguments, QWidget* parent = nullptr);
    ~TForm1() override;

    // The About box that "O programu" shows.
    void setAboutBox(TForm2* aboutBox) { m_aboutBox = aboutBox; }

    [[nodiscard]] brindel::engine::Converter& converter() { return m_converter; }

    // The text the status line shows.
    [[nodiscard]] QString statusText() const;

    // Top bar
    QWidget* Panel1 = nullptr;
    QLabel* Label1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QLabel* Label4 = nullptr;
    QProgressBar* ProgressBar2 = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QSplitter* Splitter1 = nullptr;

    // Left group "Vstupy"
    QGroupBox* GroupBox1 = nullptr;
    QGroupBox* GroupBox3 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QWidget* Panel5 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QWidget* Panel3 = nullptr;
    QGroupBox* GroupBox6 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button4 = nullptr;
    QGroupBox* GroupBox7 = nullptr;
    QRadioButton* RadioButton16 = nullptr;
    QRadioButton* RadioButton17 = nullptr;
    QRadioButton* RadioButton18 = nullptr;
    QGroupBox* GroupBox5 = nullptr;
    QRadioButton* RadioButton1 = nullptr;
    QRadioButton* RadioButton2 = nullptr;
    QRadioButton* RadioButton3 = nullptr;
    QRadioButton* RadioButton4 = nullptr;
    QRadioButton* RadioButton5 = nullptr;
    QRadioButton* RadioButton6 = nullptr;
    QRadioButton* RadioButton7 = nullptr;
    QFrame* Panel2 = nullptr;
    QCheckBox* CheckBox1 = nullptr;

    // Right group "Výstupy"
    QGroupBox* GroupBox2 = nullptr;
    QGroupBox* GroupBox4 = nullptr;
    QPlainTextEdit* Memo2 = nullptr;
    QWidget* Panel6 = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QWidget* Panel4 = nullptr;
    QGroupBox* GroupBox9 = nullptr;
    QPushButton* Button5 = nullptr;
    QPushButton* Button6 = nullptr;
    QPushButton* Button7 = nullptr;
    QCheckBox* CheckBox2 = nullptr;
    QGroupBox* GroupBox10 = nullptr;
    QRadioButton* RadioButton19 = nullptr;
    QRadioButton* RadioButton20 = nullptr;
    QRadioButton* RadioButton21 = nullptr;
    QGroupBox* GroupBox8 = nullptr;
    QRadioButton* RadioButton8 = nullptr;
    QRadioButton* RadioButton9 = nullptr;
    QRadioButton* RadioButton10 = nullptr;
    QRadioButton* RadioButton11 = nullptr;
    QRadioButton* RadioButton12 = nullptr;
    QRadioButton* RadioButton13 = nullptr;
    QRadioButton* RadioButton14 = nullptr;
    QRadioButton* RadioButton15 = nullptr;

    // Menu and dialogs
    QMenuBar* MainMenu1 = nullptr;
    QMenu* pomoc = nullptr;
    QAction* Napoveda = nullptr;
    QAction* oprogramu = nullptr;
    // Made on first use (see LazyFileDialog); *OpenDialog1 is the QFileDialog.
    brindel::app::toolkit::LazyFileDialog OpenDialog1{this, QStringLiteral("OpenDialog1"),
                                                      &TForm1::setUpOpenDialog};
    brindel::app::toolkit::LazyFileDialog SaveDialog1{this, QStringLiteral("SaveDialog1"),
                                                      &TForm1::setUpSaveDialog};

    // Event handlers
    void FormActivate();
    void BitBtn1Click();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void Button7Click();
    void RadioButton16Click();
    void RadioButton17Click();
    void RadioButton18Click();
    void RadioButton19Click();
    void RadioButton20Click();
    void RadioButton21Click();
    void NapovedaClick();
    void oprogramuClick();

    // Operations of the commands
    // Sets the converter's ConversionNumber from the code-page buttons; shows
    // "Tato kombinace není definována!" when the pair has no conversion.
    void SelectConversionFromButtons();
    // Guesses the source code page of a file and selects its source button.
    void DetectCodePage(const QString& fileName);
    // Prints the memo's lines on one page of the default printer.
    void PrintMemo(QPlainTextEdit* memo);

    // brindel::engine::ConversionHost
    void setStatusText(std::string_view text) override;
    void setProgressPosition(int position) override;
    [[nodiscard]] int progressPosition() const override;
    void setApplicationTitle(std::string_view title) override;
    void processMessages() override;

    // What the engine's conversions read from the window, and the window's answers to them.
    // The dBase header choices from the target buttons and "zruš index".
    [[nodiscard]] brindel::engine::DbaseChoices dbaseChoices() const;
    // A modal information box with one OK button.
    void showInformation(std::string_view text);
    // Closes the main window, which ends the program.
    void closeMainWindow();

protected:
    bool event(QEvent* event) override;

private:
    void buildLayout();
    static void setUpOpenDialog(QFileDialog& dialog);
    static void setUpSaveDialog(QFileDialog& dialog);
    void connectHandlers();
    // Files dropped on the input window and on the source name field.
    void connectDropTargets();

    // What "&Načti", "Soubor" and "Adresář" do with the name their dialog gave; a dropped
    // file or directory goes the same way.
    void loadInputWindow(const QString& fileName);
    void takeSourceFile(const QString& fileName);
    void takeSourceDirectory(const QString& directoryText);
    // A file or directory dropped on "Zdroj:", as the mode that accepted it takes it.
    void takeDroppedSource(const QString& path);

    // A code-page radio button and the code page it stands for.
    using CodePageButton = std::pair<QRadioButton*, brindel::engine::CodePage>;
    // The source buttons RadioButton1-7 and the target buttons RadioButton8-15, in the order the
    // conversion is read from them.
    [[nodiscard]] std::array<CodePageButton, 7> sourceButtons() const;
    [[nodiscard]] std::array<CodePageButton, 8> targetButtons() const;

    // The three-argument mode's conversion, once FormActivate has entered it.
    void convertCommandLineMode(const std::string& source, const std::string& target,
                                const std::string& code);
    // Runs one pair through the converter with the window's dBase choices; shows the message
    // and closes the window when the engine finds source and target to be one file. False
    // when the pair was not converted.
    bool convertWindowPair(const std::string& source, const std::string& target);
    // The Convert command's three modes.
    void convertFileMode();
    void convertWindowMode();
    void convertDirectoryMode();
    // The Convert command's last step: empty name fields, bars at 0, the saved title back.
    void finishConvertCommand(const QString& savedTitle);

    brindel::app::toolkit::Dialogs& m_dialogs;
    brindel::app::Printer& m_printer;
    QStringList m_arguments;
    TForm2* m_aboutBox = nullptr;
    // The one text field of StatusBar1.
    brindel::app::StatusLine* m_statusLabel = nullptr;
    bool m_shown = false;
    brindel::engine::Converter m_converter;
    bool m_commandLineModeEntered = false;
    // True while the Convert command runs: clicks on Convert and on the mode switches that
    // arrive while it processes messages are ignored.
    bool m_converting = false;
};
