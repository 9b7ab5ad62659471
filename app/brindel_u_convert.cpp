// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The Convert command and the code-page autodetection.
#include "app/brindel_u.h"

#include "app/file_names.h"
#include "app/memo_text.h"
#include "app/toolkit/application.h"
#include "app/toolkit/dialogs.h"
#include "detect/detector.h"
#include "engine/file.h"
#include "engine/file_error.h"
#include "engine/in_place.h"
#include "engine/in_place_conversion.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QTemporaryFile>

#include <algorithm>
#include <cstdint>
#include <optional>

namespace toolkit = brindel::app::toolkit;
namespace engine = brindel::engine;

namespace {

const QString kSameNameText = QStringLiteral("Zdrojový a cílový soubor nemohou mít stejné jméno!");
const QString kConvertedText = QStringLiteral("Převedeno");
const QString kSizingText = QStringLiteral("Zjišťuji velikost...");
const QString kNoMarkerText =
    QStringLiteral("Autodetekcí nebyla nalezena správná kódová stránka (CP jako Code Page)!\r"
                   "Vypněte autodetekci a vyberte správnou CP ručně!");

// Holds the Convert command's busy flag for the command's whole run, also when an error ends it.
class BusyFlag
{
public:
    explicit BusyFlag(bool& flag) : m_flag(flag) { m_flag = true; }
    ~BusyFlag() { m_flag = false; }
    BusyFlag(const BusyFlag&) = delete;
    BusyFlag& operator=(const BusyFlag&) = delete;

private:
    bool& m_flag;
};

// A file of the window mode: created empty and exclusively, under a unique name in the system's
// temporary directory, and removed when the command ends, however it ends.
class TemporaryFile
{
public:
    TemporaryFile() : m_file(QDir::tempPath() + QStringLiteral("/brindel-XXXXXX.dat"))
    {
        if (!m_file.open()) {
            throw engine::FileError(engine::FileOperation::Create, brindel::app::engineFileName(m_file.fileTemplate()),
                                    m_file.errorString().toStdString());
        }
        m_file.close();
    }
    [[nodiscard]] QString name() const { return m_file.fileName(); }

private:
    QTemporaryFile m_file;
};

} // namespace

void TForm1::BitBtn1Click()
{
    // Pending messages are processed between blocks, so a click can arrive while a conversion
    // runs; the converter's state exists once, so such a click is ignored.
    if (m_converting) {
        return;
    }
    BusyFlag busy(m_converting);

    const QString savedTitle = toolkit::applicationTitle();
    toolkit::setPosition(*ProgressBar2, 0);

    if (RadioButton16->isChecked()) {
        const std::string source = brindel::app::engineFileName(Edit1->text());
        const std::string target = brindel::app::engineFileName(Edit2->text());
        if (Edit1->text() == Edit2->text() || engine::sameFile(source, target)) {
            m_dialogs.information(kSameNameText);
            return;
        }
    }

    if (RadioButton18->isChecked()) {
        convertDirectoryMode();
    } else if (RadioButton16->isChecked() && RadioButton19->isChecked()) {
        convertFileMode();
    } else if (RadioButton17->isChecked() && RadioButton20->isChecked()) {
        convertWindowMode();
    }
    finishConvertCommand(savedTitle);
}

void TForm1::finishConvertCommand(const QString& savedTitle)
{
    Edit1->clear();
    Edit2->clear();
    toolkit::setPosition(*ProgressBar1, 0);
    toolkit::setPosition(*ProgressBar2, 0);
    toolkit::setApplicationTitle(savedTitle);
}

bool TForm1::convertWindowPair(const std::string& source, const std::string& target)
{
    m_converter.setDbaseChoices(dbaseChoices());
    if (m_converter.convertPair(source, target) == engine::PairOpening::SameFile) {
        showInformation(engine::kSameNameMessage);
        closeMainWindow();
        return false;
    }
    return true;
}

void TForm1::convertCommandLineMode(const std::string& source, const std::string& target,
                                    const std::string& code)
{
    // The run processes messages between blocks like any other conversion, so a click on
    // Convert or a mode switch that arrives meanwhile is ignored.
    if (m_converting)
        return;
    BusyFlag busy(m_converting);
    const int number = engine::SelectConversionFromCommandLine(code);
    m_converter.setConversionNumber(number);
    m_converter.setReplaceOptions({});
    if (number == 0) {
        // An unknown code creates no target and changes no file; the program ends.
        closeMainWindow();
        return;
    }
    // Equal names, or two names of one file: the message is shown and the window closed.
    if (convertWindowPair(source, target))
        closeMainWindow();
}

void TForm1::convertFileMode()
{
    const QString source = Edit1->text();
    if (engine::SizeOfFile(brindel::app::engineFileName(source)) <= 0) {
        return;
    }
    if (CheckBox1->isChecked()) {
        DetectCodePage(source);
    }
    SelectConversionFromButtons();
    if (m_converter.conversionNumber() == 0) {
        return;
    }
    m_converter.setReplaceOptions({});
    if (!convertWindowPair(brindel::app::engineFileName(Edit1->text()),
                           brindel::app::engineFileName(Edit2->text())))
        return;
    setStatusText(QStringLiteral("Převedeno %1 -> %2").arg(Edit1->text(), Edit2->text()).toStdString());
}

void TForm1::convertWindowMode()
{
    const TemporaryFile input;
    const TemporaryFile output;
    Edit1->setText(input.name());
    Edit2->setText(output.name());

    brindel::app::saveMemo(*Memo1, input.name());
    if (CheckBox1->isChecked()) {
        DetectCodePage(input.name());
    }
    if (engine::SizeOfFile(brindel::app::engineFileName(input.name())) > 0) {
        SelectConversionFromButtons();
        if (m_converter.conversionNumber() == 0) {
            return;
        }
        m_converter.setReplaceOptions({});
        if (convertWindowPair(brindel::app::engineFileName(input.name()),
                              brindel::app::engineFileName(output.name())))
            brindel::app::loadMemo(*Memo2, output.name());
    }
    setStatusText(kConvertedText.toStdString());
}

namespace {

// The directory mode's view of the in-place run: the names of each file in the two fields, the
// overall share of each file in ProgressBar2. A failure ends the command with its error.
class DirectoryModeReport final : public engine::InPlaceReport
{
public:
    DirectoryModeReport(TForm1& window, std::int64_t totalBytes)
        : m_window(window), m_totalBytes(totalBytes)
    {
    }

    bool starting(const engine::InPlaceStep& step) override
    {
        m_window.Edit2->setText(brindel::app::displayFileName(step.path));
        m_window.Edit1->setText(brindel::app::displayFileName(step.backup));
        return true;
    }

    void finished(const engine::InPlaceStep& step, engine::InPlaceOutcome /*outcome*/) override
    {
        // Every file counts, converted or left unchanged.
        if (m_totalBytes > 0) {
            m_overallPercent += engine::progressPercent(step.size, m_totalBytes);
        }
        toolkit::setPosition(*m_window.ProgressBar2,
                             static_cast<int>(std::min<std::int64_t>(m_overallPercent, 100)));
        m_window.processMessages();
        toolkit::setPosition(*m_window.ProgressBar1, 0);
    }

    bool failed(const engine::InPlaceStep& /*step*/, const engine::FileError& error) override
    {
        m_error = error;
        return false;
    }

    // The failure that stopped the run, if any.
    [[nodiscard]] const std::optional<engine::FileError>& error() const { return m_error; }

private:
    TForm1& m_window;
    std::int64_t m_totalBytes;
    std::int64_t m_overallPercent = 0;
    std::optional<engine::FileError> m_error;
};

} // namespace

void TForm1::convertDirectoryMode()
{
    // An empty name field means no directory was chosen; it must not fall back on whatever
    // directory the program happens to run in.
    if (Edit1->text().isEmpty()) {
        return;
    }
    SelectConversionFromButtons();
    if (m_converter.conversionNumber() == 0) {
        return;
    }
    m_converter.ShowStatus(kSizingText.toStdString());

    // The directory text ends with a separator, so an entry's path is the text and its name.
    const QString directoryText = Edit1->text();
    QString directory = directoryText;
    if (!directory.endsWith(QLatin1Char('/'))) {
        directory += QLatin1Char('/');
    }
    const std::string directoryName = brindel::app::engineFileName(directory);

    std::int64_t directoryTotalBytes = 0;
    for (const engine::DirectoryEntry& entry : engine::listDirectory(directoryName)) {
        directoryTotalBytes += entry.size;
    }

    // Each file is flushed to disk before it takes its name: a power loss never leaves an empty
    // file where the user's file was.
    engine::ReplaceOptions options;
    options.sync = true;
    m_converter.setReplaceOptions(options);
    m_converter.setDbaseChoices(dbaseChoices());
    DirectoryModeReport report(*this, directoryTotalBytes);
    if (!engine::convertDirectoryInPlace(m_converter, directoryName, report) && report.error()) {
        throw *report.error();
    }
    setStatusText(QStringLiteral("Adresář \"%1\" převeden!").arg(directoryText).toStdString());
}

void TForm1::DetectCodePage(const QString& fileName)
{
    const auto sample = brindel::detect::readSample(brindel::app::engineFileName(fileName));
    if (!sample) {
        m_dialogs.warning(QStringLiteral("Nemohu otevřít soubor \"%1\"!\rAuto detekce kódu neprovedena!")
                              .arg(fileName));
        return;
    }
    const brindel::detect::Detection detection = brindel::detect::countMarkers(*sample);
    m_converter.ShowStatus(brindel::detect::statisticsText(detection));
    if (!detection.winner) {
        m_dialogs.warning(kNoMarkerText);
        return;
    }
    for (const auto& [button, page] : sourceButtons()) {
        if (page == *detection.winner)
            toolkit::selectRadioButton(*button);
    }
}
