// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The Convert command in its three modes, and the code-page autodetection of the window.
#include "app/memo_text.h"
#include "app/toolkit/application.h"
#include "app/toolkit/dialogs.h"
#include "engine/char_tables.h"
#include "support/qt_controls.h"
#include "support/qt_main_window.h"
#include "engine/file_faults.h"
#include "support/file_state.h"
#include "support/temp_dir.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>

using brindel::test::Box;
using brindel::test::BoxKind;
using brindel::test::MainWindowFixture;
using brindel::test::TempDir;
using brindel::test::control;
using brindel::test::readBytes;
using brindel::test::writeBytes;
using Bytes = std::vector<unsigned char>;

namespace {

// Drives the main window's Convert button through its window, file and directory modes, and calls
// its code-page autodetection directly. Each test checks the status text, the radio selection, the
// message boxes recorded by the fixture's dialogs, and the bytes left on disk. Expected bytes come
// from encode, which reads only the engine's character tables and the Czech repertoire, so no
// expectation is produced by the converter under test. Every test row gets a fresh window fixture
// and temporary directory from init, and cleanup requires that no top-level window stays visible.
const QString kPangram = QStringLiteral("Příliš žluťoučký kůň úpěl ďábelské ódy. Ľubo, ôsma!");

// The bytes of `text` in the single-byte code page of `table`: ASCII as it is, each repertoire
// letter as the table's byte. Built from the tables alone, independently of the converter.
Bytes encode(const QString& text, const brindel::engine::CharTable& table)
{
    // ASCII passes through; any other character is looked up by its position in kCzechRepertoire,
    // and that index picks the byte, so each table is read in the repertoire's order.
    Bytes bytes;
    for (const QChar c : text) {
        // Every code point below 0x80 is taken to be the same byte in every table.
        if (c.unicode() < 0x80) {
            bytes.push_back(static_cast<unsigned char>(c.unicode()));
            continue;
        }
        const auto& repertoire = brindel::engine::kCzechRepertoire;
        // A linear search over single UTF-16 units: a character outside the Basic Multilingual
        // Plane arrives as two surrogate units and fails here.
        const auto it = std::find(repertoire.begin(), repertoire.end(), char32_t{c.unicode()});
        if (it == repertoire.end()) {
            // qFatal aborts the whole test run, so a fixture with a stray letter fails loudly
            // instead of yielding a wrong expected byte.
            qFatal("letter outside the repertoire in a fixture");
        }
        // Example: a letter at index 4 of the repertoire becomes table[4].
        bytes.push_back(table[static_cast<std::size_t>(it - repertoire.begin())]);
    }
    return bytes;
}

Bytes utf8(const QString& text)
{
    // Unlike encode, this goes through Qt's own UTF-8 encoder; it builds the source file for the
    // undefined-combination test.
    const QByteArray bytes = text.toUtf8();
    return {bytes.begin(), bytes.end()};
}

QByteArray asByteArray(const Bytes& bytes)
{
    // The bytes are taken as they are, with no text decoding, so values of 0x80 and above are
    // kept.
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

Bytes filled(std::size_t size, unsigned char byte = 'x')
{
    // The default 'x' gives plain ASCII filler, for tests where only the size matters.
    return Bytes(size, byte);
}

// The window-mode files this program leaves in the temporary directory.
QStringList leftoverTemporaryFiles()
{
    // Only names matching brindel-*.dat directly inside the system temporary directory count;
    // tests compare the list before and after a run, so files already there do not fail them.
    return QDir(QDir::tempPath()).entryList({QStringLiteral("brindel-*.dat")}, QDir::Files);
}

// Increments of a progress bar from the values it took.
QList<int> increments(const QSignalSpy& spy)
{
    // Zero values are skipped, so a start at zero or the reset after a run adds no step; each
    // nonzero value adds its distance from the previous nonzero one. Example: 25, 50, 100, 0 give
    // 25, 25, 50.
    QList<int> steps;
    int last = 0;
    for (const QList<QVariant>& call : spy) {
        const int value = call.at(0).toInt();
        if (value != 0) {
            steps.push_back(value - last);
            last = value;
        }
    }
    // Sorting makes the comparison independent of the order in which the files are converted.
    std::sort(steps.begin(), steps.end());
    return steps;
}

} // namespace

// A QtTest class: each private slot is a test, each *_data slot supplies rows to the test of the
// same name, and init and cleanup run around every row.
class TestConvertCommand : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void detect_selectsWinnerAndShowsStatistics_data();
    void detect_selectsWinnerAndShowsStatistics();
    void detect_noMarker_warnsAndKeepsSelection();
    void detect_unopenableFile_warnsWithoutStatistics();
    void detect_realWarningBox_showsBothLines();

    void windowMode_convertsInputWindowAndLeavesNoTemporaryFile();
    void windowMode_emptyInput_keepsOutputWindow();
    void windowMode_autodetectionPicksSourceFirst();

    void fileMode_convertsAndReportsBothNames();
    void fileMode_sameFile_refusedWithoutChange_data();
    void fileMode_sameFile_refusedWithoutChange();
    void fileMode_missingSource_doesNothing();

    void directoryMode_convertsInPlaceWithBackups();
    void directoryMode_overallShares_data();
    void directoryMode_overallShares();
    void directoryMode_errorMidway_keepsDoneFilesAndReports();
    void faultAtAnyPoint_leavesEveryFileAsItWas_data();
    void faultAtAnyPoint_leavesEveryFileAsItWas();
    void directoryMode_keepsModesAndTheStaleLinkRule();

    void undefinedCombination_changesNoFile_data();
    void undefinedCombination_changesNoFile();

    void clicksDuringConversion_areIgnored();

private:
    // The Convert button as the user presses it: through the window's guard for errors.
    void pressConvert() { QTest::mouseClick(control<QPushButton>(m_fixture->window, "BitBtn1"), Qt::LeftButton); }
    // setChecked changes the button without a click, so the toggled signal fires but no clicked
    // handler does.
    void selectSource(const char* name) { control<QRadioButton>(m_fixture->window, name)->setChecked(true); }
    void selectTarget(const char* name) { control<QRadioButton>(m_fixture->window, name)->setChecked(true); }
    // The file mode (or directory mode) without running the mode switches' dialogs.
    void setMode(const char* input, const char* output)
    {
        control<QRadioButton>(m_fixture->window, input)->setChecked(true);
        control<QRadioButton>(m_fixture->window, output)->setChecked(true);
    }

    // Recreated in init for every row and destroyed first in cleanup, before the working directory
    // is restored and the temporary directory removed.
    std::unique_ptr<MainWindowFixture> m_fixture;
    std::unique_ptr<TempDir> m_dir;
    // The working directory at init; the same-file test moves it into the temporary directory, and
    // cleanup moves it back.
    QString m_workingDirectory;
};

void TestConvertCommand::init()
{
    // Saved before anything else, so cleanup can undo a QDir::setCurrent made by a test.
    m_workingDirectory = QDir::currentPath();
    m_fixture = std::make_unique<MainWindowFixture>();
    m_dir = std::make_unique<TempDir>();
    // A known title lets the conversion tests check that a run leaves the application title as it
    // was.
    brindel::app::toolkit::setApplicationTitle(QStringLiteral("before"));
}

void TestConvertCommand::cleanup()
{
    // The window goes first; the working directory is then restored before the temporary
    // directory, which may be the current one, is removed.
    m_fixture.reset();
    QDir::setCurrent(m_workingDirectory);
    m_dir.reset();
    // Fails the row if any window or dialog was left visible, listing their names in the message.
    QVERIFY2(brindel::test::visibleTopLevelWindows().isEmpty(),
             qPrintable(brindel::test::visibleTopLevelWindows().join(", ")));
}

// Each row holds the raw bytes of the sample file, the radio button that must be checked
// afterwards, and the full status line with the count for each code page.
void TestConvertCommand::detect_selectsWinnerAndShowsStatistics_data()
{
    QTest::addColumn<QByteArray>("sample");
    QTest::addColumn<QString>("winner");
    QTest::addColumn<QString>("statistics");

    // K and L equal: the first in the order K, L, W, I, K8, M, U wins.
    QTest::newRow("tie K/L gives Kamenicky") << QByteArray("\x86\x9c") << "RadioButton4"
        << "Autodetekce: kameník-1 latin 852-1 win 1250-0 iso 8859_2-0 KOI8-0 mac-0 utf8-0";
    // ř in UTF-8 (C5 99) counts once for UTF-8 and once for Mac.
    QTest::newRow("UTF-8 r-caron gives Mac") << QByteArray("\xc5\x99\xc5\x99") << "RadioButton6"
        << "Autodetekce: kameník-0 latin 852-0 win 1250-0 iso 8859_2-0 KOI8-0 mac-2 utf8-2";
    // By this row's expected status, the byte-order-mark bytes give one count for ISO 8859-2 and
    // none for UTF-8.
    QTest::newRow("BOM and ASCII gives ISO") << QByteArray("\xef\xbb\xbfplain") << "RadioButton3"
        << "Autodetekce: kameník-0 latin 852-0 win 1250-0 iso 8859_2-1 KOI8-0 mac-0 utf8-0";
    // The two 9A bytes count twice for Windows-1250; E1 adds nothing, as in the no-marker test
    // below.
    QTest::newRow("Windows-1250 s-caron") << QByteArray("\x9a\x9a\xe1") << "RadioButton1"
        << "Autodetekce: kameník-0 latin 852-0 win 1250-2 iso 8859_2-0 KOI8-0 mac-0 utf8-0";
}

void TestConvertCommand::detect_selectsWinnerAndShowsStatistics()
{
    QFETCH(QByteArray, sample);
    QFETCH(QString, winner);
    QFETCH(QString, statistics);
    const std::string path = m_dir->file("sample.txt");
    writeBytes(path, Bytes(sample.begin(), sample.end()));
    // This starting selection differs from every row's winner, so the check below proves that
    // detection moved it.
    selectSource("RadioButton2");

    // Called directly rather than through the Convert button, so only detection runs.
    m_fixture->window.DetectCodePage(QString::fromStdString(path));

    QCOMPARE(m_fixture->window.statusText(), statistics);
    QVERIFY(control<QRadioButton>(m_fixture->window, qPrintable(winner))->isChecked());
    // A successful detection raises no message box.
    QVERIFY(m_fixture->dialogs.boxes().empty());
}

void TestConvertCommand::detect_noMarker_warnsAndKeepsSelection()
{
    const std::string path = m_dir->file("ascii.txt");
    // Windows-1250 letters that are no marker of any code page, and 7-bit text.
    writeBytes(path, Bytes{'a', 0xE1, 0xE9, 0xED, 0xFD, 0xE8, 0xF8, 0xEC, 0xF9, 0xFA});
    // A starting selection that a failed detection must keep.
    selectSource("RadioButton5");

    m_fixture->window.DetectCodePage(QString::fromStdString(path));

    // The statistics are shown even when every count is zero.
    QCOMPARE(m_fixture->window.statusText(),
             QStringLiteral("Autodetekce: kameník-0 latin 852-0 win 1250-0 iso 8859_2-0 KOI8-0 mac-0 utf8-0"));
    QVERIFY(control<QRadioButton>(m_fixture->window, "RadioButton5")->isChecked());
    const std::vector<Box> expected{
        {BoxKind::Warning,
         QStringLiteral("Autodetekcí nebyla nalezena správná kódová stránka (CP jako Code Page)!\r"
                        "Vypněte autodetekci a vyberte správnou CP ručně!")}};
    // The two lines of the box are joined by a carriage return, as the recording dialogs store it.
    QCOMPARE(m_fixture->dialogs.boxes(), expected);
}

void TestConvertCommand::detect_unopenableFile_warnsWithoutStatistics()
{
    const QString missing = QString::fromStdString(m_dir->file("missing.txt"));
    // A known status text shows that an unopenable file leaves the status line untouched.
    m_fixture->window.setStatusText("earlier");

    m_fixture->window.DetectCodePage(missing);

    QCOMPARE(m_fixture->window.statusText(), QStringLiteral("earlier"));
    // This test never sets a source, so the fresh window's RadioButton1 must still be checked.
    QVERIFY(control<QRadioButton>(m_fixture->window, "RadioButton1")->isChecked());
    // The full path, quoted, is placed into the message through arg.
    const std::vector<Box> expected{
        {BoxKind::Warning, QStringLiteral("Nemohu otevřít soubor \"%1\"!\rAuto detekce kódu neprovedena!")
                               .arg(missing)}};
    QCOMPARE(m_fixture->dialogs.boxes(), expected);
}

void TestConvertCommand::detect_realWarningBox_showsBothLines()
{
    // Qt's real dialogs and a separate TForm1 are used in place of the fixture's recording
    // dialogs, so an actual QMessageBox appears.
    brindel::app::toolkit::QtDialogs realDialogs;
    TForm1 form(realDialogs, m_fixture->printer, {});
    realDialogs.setParent(&form);
    form.show();
    // Waits until the form is shown on screen before the box is raised over it.
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const std::string path = m_dir->file("ascii.txt");
    writeBytes(path, Bytes{'a', 'b'});

    // The responder is set up before the call that raises the box; it answers the box and records
    // its icon and text.
    const auto seen = brindel::test::answerNextMessageBox();
    form.DetectCodePage(QString::fromStdString(path));

    QVERIFY(seen->answered);
    QCOMPARE(seen->icon, QMessageBox::Warning);
    // The message's carriage return is shown as a line break.
    QCOMPARE(seen->text,
             QStringLiteral("Autodetekcí nebyla nalezena správná kódová stránka (CP jako Code Page)!\n"
                            "Vypněte autodetekci a vyberte správnou CP ručně!"));
}

void TestConvertCommand::windowMode_convertsInputWindowAndLeavesNoTemporaryFile()
{
    // A snapshot taken before, so only files this conversion leaves behind count.
    const QStringList before = leftoverTemporaryFiles();
    // A Kamenicky text loaded into the input window keeps its bytes; converted to UTF-8 it reads
    // as Czech in the output window.
    auto& window = m_fixture->window;
    window.Memo1->setPlainText(brindel::app::textFromBytes(asByteArray(encode(kPangram, brindel::engine::kCharTableK))));
    selectSource("RadioButton4");
    selectTarget("RadioButton15");

    pressConvert();

    QCOMPARE(window.Memo2->toPlainText(), kPangram);
    QCOMPARE(window.statusText(), QStringLiteral("Převedeno"));
    // Window mode clears both file-name edits and returns the progress bar to zero after the run.
    QVERIFY(window.Edit1->text().isEmpty());
    QVERIFY(window.Edit2->text().isEmpty());
    QCOMPARE(window.ProgressBar1->value(), 0);
    QCOMPARE(brindel::app::toolkit::applicationTitle(), QStringLiteral("before"));
    QCOMPARE(leftoverTemporaryFiles(), before);
    QVERIFY(m_fixture->dialogs.boxes().empty());
}

void TestConvertCommand::windowMode_emptyInput_keepsOutputWindow()
{
    auto& window = m_fixture->window;
    // The output window is filled beforehand, so the test can show that an empty input changes
    // nothing there; CheckBox1 turns autodetection on.
    window.Memo2->setPlainText(QStringLiteral("kept"));
    control<QCheckBox>(window, "CheckBox1")->setChecked(true);

    pressConvert();

    QCOMPARE(window.Memo2->toPlainText(), QStringLiteral("kept"));
    // The status still reports success although nothing was converted.
    QCOMPARE(window.statusText(), QStringLiteral("Převedeno"));
    // The autodetection looked at the empty input first and found nothing.
    QCOMPARE(m_fixture->dialogs.boxes().size(), std::size_t{1});
    QCOMPARE(m_fixture->dialogs.boxes().front().kind, BoxKind::Warning);
}

void TestConvertCommand::windowMode_autodetectionPicksSourceFirst()
{
    auto& window = m_fixture->window;
    window.Memo1->setPlainText(brindel::app::textFromBytes(asByteArray(encode(kPangram, brindel::engine::kCharTableL))));
    // Starting from RadioButton1 forces detection to move the source to RadioButton2 before
    // converting; the correct output proves the order.
    selectSource("RadioButton1");
    control<QCheckBox>(window, "CheckBox1")->setChecked(true);

    pressConvert();

    QVERIFY(control<QRadioButton>(window, "RadioButton2")->isChecked());
    QCOMPARE(window.Memo2->toPlainText(), kPangram);
}

void TestConvertCommand::fileMode_convertsAndReportsBothNames()
{
    auto& window = m_fixture->window;
    const std::string source = m_dir->file("a.txt");
    const std::string target = m_dir->file("a.txt2");
    writeBytes(source, encode(kPangram, brindel::engine::kCharTableK));
    // RadioButton16 and RadioButton19 select file mode, as the fault test's row names show.
    setMode("RadioButton16", "RadioButton19");
    selectSource("RadioButton4");
    selectTarget("RadioButton8");
    window.Edit1->setText(QString::fromStdString(source));
    window.Edit2->setText(QString::fromStdString(target));

    pressConvert();

    // The target must hold the pangram re-encoded with the W table, built by encode rather than by
    // the converter.
    QCOMPARE(readBytes(target), encode(kPangram, brindel::engine::kCharTableW));
    QCOMPARE(window.statusText(),
             QStringLiteral("Převedeno %1 -> %2").arg(QString::fromStdString(source), QString::fromStdString(target)));
    // A successful file-mode run clears both edits.
    QVERIFY(window.Edit1->text().isEmpty());
    QVERIFY(window.Edit2->text().isEmpty());
    QCOMPARE(brindel::app::toolkit::applicationTitle(), QStringLiteral("before"));
}

void TestConvertCommand::fileMode_sameFile_refusedWithoutChange_data()
{
    QTest::addColumn<QString>("sourceName");
    QTest::addColumn<QString>("targetName");
    QTest::newRow("equal texts") << "a.txt" << "a.txt";
    // Two empty names are equal as text and are refused like any other equal pair.
    QTest::newRow("two empty texts") << "" << "";
    // A symlink, a hard link and a ./ prefix each name the same file with different text, so the
    // refusal cannot rest on comparing the strings.
    QTest::newRow("symlink to the source") << "a.txt" << "link.txt";
    QTest::newRow("hard link") << "a.txt" << "hard.txt";
    QTest::newRow("dot segment") << "a.txt" << "./a.txt";
}

void TestConvertCommand::fileMode_sameFile_refusedWithoutChange()
{
    QFETCH(QString, sourceName);
    QFETCH(QString, targetName);
    const Bytes original = encode(kPangram, brindel::engine::kCharTableK);
    writeBytes(m_dir->file("a.txt"), original);
    // Both links exist in every row, so the directory looks the same whichever names a row uses.
    std::filesystem::create_symlink(m_dir->file("a.txt"), m_dir->file("link.txt"));
    std::filesystem::create_hard_link(m_dir->file("a.txt"), m_dir->file("hard.txt"));
    // Relative names from the rows resolve inside the temporary directory.
    QVERIFY(QDir::setCurrent(QString::fromStdString(m_dir->path().string())));
    auto& window = m_fixture->window;
    setMode("RadioButton16", "RadioButton19");
    selectSource("RadioButton4");
    selectTarget("RadioButton8");
    window.Edit1->setText(sourceName);
    window.Edit2->setText(targetName);
    // A known status text shows that a refused run does not touch the status line.
    window.setStatusText("earlier");

    pressConvert();

    const std::vector<Box> expected{
        {BoxKind::Information, QStringLiteral("Zdrojový a cílový soubor nemohou mít stejné jméno!")}};
    QCOMPARE(m_fixture->dialogs.boxes(), expected);
    // A refusal keeps both edits, the status line and the source bytes; the missing-source case
    // below clears the edits instead.
    QCOMPARE(window.Edit1->text(), sourceName);
    QCOMPARE(window.Edit2->text(), targetName);
    QCOMPARE(window.statusText(), QStringLiteral("earlier"));
    QCOMPARE(readBytes(m_dir->file("a.txt")), original);
}

void TestConvertCommand::fileMode_missingSource_doesNothing()
{
    auto& window = m_fixture->window;
    setMode("RadioButton16", "RadioButton19");
    window.Edit1->setText(QString::fromStdString(m_dir->file("missing.txt")));
    window.Edit2->setText(QString::fromStdString(m_dir->file("out.txt")));
    window.setStatusText("earlier");

    pressConvert();

    // A missing source writes no target and raises no box, yet the edits are still cleared.
    QVERIFY(!std::filesystem::exists(m_dir->file("out.txt")));
    QVERIFY(m_fixture->dialogs.boxes().empty());
    QCOMPARE(window.statusText(), QStringLiteral("earlier"));
    QVERIFY(window.Edit1->text().isEmpty());
    QVERIFY(window.Edit2->text().isEmpty());
}

void TestConvertCommand::directoryMode_convertsInPlaceWithBackups()
{
    const auto& dir = m_dir->path();
    const Bytes kamenicky = encode(kPangram, brindel::engine::kCharTableK);
    const Bytes windows = encode(kPangram, brindel::engine::kCharTableW);
    writeBytes(dir / "notes.txt", kamenicky);
    writeBytes(dir / "plain", kamenicky);
    writeBytes(dir / "old.bak", kamenicky);           // a backup is never converted
    writeBytes(dir / "kept.txt", kamenicky);          // its backup name is taken
    writeBytes(dir / "kept.bak", Bytes{'b', 'a', 'k'});
    std::filesystem::create_directory(dir / "sub.d");  // never entered
    writeBytes(dir / "sub.d" / "inner.txt", kamenicky);
    writeBytes(m_dir->file("outside"), kamenicky);
    std::filesystem::create_symlink(dir / "notes.txt", dir / "link.txt"); // never followed
    QVERIFY(mkfifo((dir / "pipe").c_str(), 0600) == 0); // never opened: it would block

    auto& window = m_fixture->window;
    setMode("RadioButton18", "RadioButton21");
    selectSource("RadioButton4");
    selectTarget("RadioButton8");
    // Directory mode takes the directory path with a trailing slash, here in both edits.
    const QString directoryText = QString::fromStdString(dir.string()) + QLatin1Char('/');
    window.Edit1->setText(directoryText);
    window.Edit2->setText(directoryText);

    pressConvert();

    // Each regular file not ending in .bak is converted in place and its original bytes appear
    // under a .bak name beside it; a file whose .bak name is taken stays as it was.
    QCOMPARE(readBytes(dir / "notes.txt"), windows);
    QCOMPARE(readBytes(dir / "notes.bak"), kamenicky);
    QCOMPARE(readBytes(dir / "plain"), windows);
    QCOMPARE(readBytes(dir / "plain.bak"), kamenicky);
    QCOMPARE(readBytes(dir / "old.bak"), kamenicky);
    QCOMPARE(readBytes(dir / "kept.txt"), kamenicky);
    QCOMPARE(readBytes(dir / "kept.bak"), (Bytes{'b', 'a', 'k'}));
    QCOMPARE(readBytes(dir / "sub.d" / "inner.txt"), kamenicky);
    QVERIFY(std::filesystem::is_symlink(dir / "link.txt"));
    QVERIFY(!std::filesystem::exists(dir / "link.bak"));
    QVERIFY(!std::filesystem::exists(dir / "pipe.bak"));
    QVERIFY(!std::filesystem::exists(dir / "sub.bak"));
    // The status names the directory exactly as it was typed, trailing slash included.
    QCOMPARE(window.statusText(), QStringLiteral("Adresář \"%1\" převeden!").arg(directoryText));
    QVERIFY(window.Edit1->text().isEmpty());
    // ProgressBar2 is returned to zero after the run.
    QCOMPARE(window.ProgressBar2->value(), 0);
    QVERIFY(m_fixture->dialogs.boxes().empty());
}

void TestConvertCommand::directoryMode_overallShares_data()
{
    QTest::addColumn<QList<int>>("sizes");
    QTest::addColumn<QList<int>>("steps");
    // Each file's share of the bar is its byte size over the total: 100, 100 and 200 out of 400
    // give 25, 25 and 50.
    QTest::newRow("100, 100, 200") << QList<int>{100, 100, 200} << QList<int>{25, 25, 50};
    // 37.5 and 62.5 round to the even neighbours.
    QTest::newRow("3, 5") << QList<int>{3, 5} << QList<int>{38, 62};
    // Three equal files get 33 each, so the bar ends at 99, not 100.
    QTest::newRow("1, 1, 1") << QList<int>{1, 1, 1} << QList<int>{33, 33, 33};
}

void TestConvertCommand::directoryMode_overallShares()
{
    QFETCH(QList<int>, sizes);
    QFETCH(QList<int>, steps);
    for (qsizetype i = 0; i < sizes.size(); ++i) {
        writeBytes(m_dir->path() / ("f" + std::to_string(i) + ".txt"),
                   filled(static_cast<std::size_t>(sizes[i])));
    }
    auto& window = m_fixture->window;
    setMode("RadioButton18", "RadioButton21");
    // Only the target is set; the files are ASCII filler, and only their sizes drive the progress.
    selectTarget("RadioButton9");
    window.Edit1->setText(QString::fromStdString(m_dir->path().string()) + QLatin1Char('/'));
    // The spy records every value ProgressBar2 takes during the run, including the final reset to
    // zero that increments drops.
    QSignalSpy progress(window.ProgressBar2, &QProgressBar::valueChanged);

    pressConvert();

    QCOMPARE(increments(progress), steps);
    QVERIFY(m_fixture->dialogs.boxes().empty());
}

void TestConvertCommand::directoryMode_errorMidway_keepsDoneFilesAndReports()
{
    const auto& dir = m_dir->path();
    const Bytes kamenicky = encode(kPangram, brindel::engine::kCharTableK);
    writeBytes(dir / "a.txt", kamenicky);
    writeBytes(dir / "b.txt", kamenicky);
    auto& window = m_fixture->window;
    setMode("RadioButton18", "RadioButton21");
    selectSource("RadioButton4");
    selectTarget("RadioButton8");
    window.Edit1->setText(QString::fromStdString(dir.string()) + QLatin1Char('/'));
    // After the first file, the other one vanishes before its turn: its rename fails.
    std::string vanished;
    // The handler runs inside the conversion at the first nonzero progress value; the file that
    // already has a .bak is the converted one, so the other is removed.
    connect(window.ProgressBar2, &QProgressBar::valueChanged, this, [&](int value) {
        if (value > 0 && vanished.empty()) {
            vanished = std::filesystem::exists(dir / "a.bak") ? "b.txt" : "a.txt";
            std::filesystem::remove(dir / vanished);
        }
    });

    pressConvert();

    // The converted file is the one that was not removed.
    const std::string done = vanished == "a.txt" ? "b" : "a";
    QCOMPARE(readBytes(dir / (done + ".txt")), encode(kPangram, brindel::engine::kCharTableW));
    QCOMPARE(readBytes(dir / (done + ".bak")), kamenicky);
    QCOMPARE(m_fixture->dialogs.boxes().size(), std::size_t{1});
    const Box& box = m_fixture->dialogs.boxes().front();
    // The failed rename reaches the window's error box, and its text names the removed file.
    QCOMPARE(box.kind, BoxKind::UnhandledError);
    QVERIFY2(box.text.contains(QString::fromStdString(vanished)), qPrintable(box.text));
}

void TestConvertCommand::faultAtAnyPoint_leavesEveryFileAsItWas_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("output");
    QTest::addColumn<int>("point");
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("message");
    // File mode and directory mode each get one row for every fault point.
    const std::pair<const char*, const char*> modes[] = {{"RadioButton16", "RadioButton19"},
                                                         {"RadioButton18", "RadioButton21"}};
    for (const auto& [input, output] : modes) {
        const QString mode = QString::fromLatin1(input) == QLatin1String("RadioButton16")
                                 ? QStringLiteral("file mode")
                                 : QStringLiteral("directory mode");
        QTest::addRow("%s, read", qPrintable(mode))
            << input << output << int(brindel::engine::FaultPoint::Read) << EIO
            << QStringLiteral("cannot read");
        QTest::addRow("%s, write", qPrintable(mode))
            << input << output << int(brindel::engine::FaultPoint::Write) << ENOSPC
            << QStringLiteral("cannot write");
        QTest::addRow("%s, final rename", qPrintable(mode))
            << input << output << int(brindel::engine::FaultPoint::Commit) << EIO
            << QStringLiteral("cannot rename");
    }
}

// The failure reaches the error box, and every name holds what it held: no backup, no
// temporary file, no half-written target.
void TestConvertCommand::faultAtAnyPoint_leavesEveryFileAsItWas()
{
    QFETCH(QString, input);
    QFETCH(QString, output);
    QFETCH(int, point);
    QFETCH(int, error);
    QFETCH(QString, message);
    const auto& dir = m_dir->path();
    const Bytes kamenicky = encode(kPangram, brindel::engine::kCharTableK);
    writeBytes(dir / "a.txt", kamenicky);
    writeBytes(dir / "b.txt", kamenicky);
    // An existing target lets the file-mode rows show that a failure leaves its old content.
    writeBytes(dir / "target.txt", Bytes{'o', 'l', 'd'});
    // A snapshot from directoryState taken before the run and compared with one taken after it.
    const auto before = brindel::test::directoryState(dir);
    auto& window = m_fixture->window;
    setMode(qPrintable(input), qPrintable(output));
    selectSource("RadioButton4");
    selectTarget("RadioButton8");
    if (input == QLatin1String("RadioButton18")) {
        window.Edit1->setText(QString::fromStdString(dir.string()) + QLatin1Char('/'));
    } else {
        window.Edit1->setText(QString::fromStdString(m_dir->file("a.txt")));
        window.Edit2->setText(QString::fromStdString(m_dir->file("target.txt")));
    }
    // Arms the engine to fail at the row's point with the row's errno value.
    brindel::engine::injectFault(static_cast<brindel::engine::FaultPoint>(point), 1, error);

    pressConvert();
    // Cleared right after the press, so an armed fault cannot carry into later tests.
    brindel::engine::clearFaults();

    QCOMPARE(m_fixture->dialogs.boxes().size(), std::size_t{1});
    const Box& box = m_fixture->dialogs.boxes().front();
    QCOMPARE(box.kind, BoxKind::UnhandledError);
    QVERIFY2(box.text.contains(message), qPrintable(box.text));
    QVERIFY(brindel::test::directoryState(dir) == before);
    // isPairOpen must be false after the failure.
    QVERIFY(!window.converter().isPairOpen());
}

// The directory mode keeps each file's mode, and converts a file whose backup is a second
// name of itself (left by a run that was killed).
void TestConvertCommand::directoryMode_keepsModesAndTheStaleLinkRule()
{
    const auto& dir = m_dir->path();
    const Bytes kamenicky = encode(kPangram, brindel::engine::kCharTableK);
    writeBytes(dir / "private.txt", kamenicky);
    writeBytes(dir / "script.sh", kamenicky);
    QCOMPARE(::chmod((dir / "private.txt").c_str(), 0600), 0);
    QCOMPARE(::chmod((dir / "script.sh").c_str(), 0755), 0);
    // script.bak is made a hard link to script.sh: the second name of itself that the comment
    // above describes.
    std::filesystem::create_hard_link(dir / "script.sh", dir / "script.bak");
    auto& window = m_fixture->window;
    setMode("RadioButton18", "RadioButton21");
    selectSource("RadioButton4");
    selectTarget("RadioButton8");
    window.Edit1->setText(QString::fromStdString(dir.string()) + QLatin1Char('/'));

    pressConvert();

    QVERIFY(m_fixture->dialogs.boxes().empty());
    const Bytes windows = encode(kPangram, brindel::engine::kCharTableW);
    // Each base name is paired with its mode, and the suffix is chosen from the mode.
    for (const auto& [name, mode] : {std::pair{"private", 0600u}, std::pair{"script", 0755u}}) {
        const std::string file = (dir / name).string() + (mode == 0600u ? ".txt" : ".sh");
        struct stat status{};
        QCOMPARE(::stat(file.c_str(), &status), 0);
        // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the
        // file-type bits.
        QCOMPARE(status.st_mode & 07777, mode);
        QCOMPARE(readBytes(file), windows);
        // The .bak holds the original after the run, so the file was converted although the backup
        // name already existed.
        QCOMPARE(readBytes((dir / name).string() + ".bak"), kamenicky);
    }
    // Exactly four names remain, the two converted files and their two backups, so nothing else
    // was left in the directory.
    QCOMPARE(brindel::test::directoryState(dir).size(), std::size_t{4});
}

void TestConvertCommand::undefinedCombination_changesNoFile_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("output");
    QTest::newRow("file mode") << "RadioButton16" << "RadioButton19";
    // RadioButton17 and RadioButton20 select window mode.
    QTest::newRow("window mode") << "RadioButton17" << "RadioButton20";
    QTest::newRow("directory mode") << "RadioButton18" << "RadioButton21";
}

void TestConvertCommand::undefinedCombination_changesNoFile()
{
    QFETCH(QString, input);
    QFETCH(QString, output);
    const Bytes original = utf8(kPangram);
    writeBytes(m_dir->file("a.txt"), original);
    writeBytes(m_dir->file("a.txt2"), Bytes{'o', 'l', 'd'});
    auto& window = m_fixture->window;
    setMode(qPrintable(input), qPrintable(output));
    selectSource("RadioButton7");  // UTF-8 into Kamenicky does not exist
    selectTarget("RadioButton11");
    if (input == QLatin1String("RadioButton18")) {
        window.Edit1->setText(QString::fromStdString(m_dir->path().string()) + QLatin1Char('/'));
    } else {
        window.Edit1->setText(QString::fromStdString(m_dir->file("a.txt")));
        window.Edit2->setText(QString::fromStdString(m_dir->file("a.txt2")));
    }
    // The memos and the status line are filled in every row, so each mode can be checked for
    // leaving them alone.
    window.Memo1->setPlainText(kPangram);
    window.Memo2->setPlainText(QStringLiteral("kept"));
    window.setStatusText("earlier");

    pressConvert();

    const std::vector<Box> expected{
        {BoxKind::Information, QStringLiteral("Tato kombinace není definována!")}};
    // Only the information box appears; no error box follows it.
    QCOMPARE(m_fixture->dialogs.boxes(), expected);
    QCOMPARE(readBytes(m_dir->file("a.txt")), original);
    QCOMPARE(readBytes(m_dir->file("a.txt2")), (Bytes{'o', 'l', 'd'}));
    QVERIFY(!std::filesystem::exists(m_dir->file("a.bak")));
    QCOMPARE(window.Memo2->toPlainText(), QStringLiteral("kept"));
    QCOMPARE(window.statusText(), QStringLiteral("earlier"));
    // Even the refused combination clears Edit1, while both files, the output memo and the status
    // stay as they were.
    QVERIFY(window.Edit1->text().isEmpty());
}

void TestConvertCommand::clicksDuringConversion_areIgnored()
{
    // Three blocks: the window processes its messages between them, when these clicks arrive.
    const std::string source = m_dir->file("big.txt");
    const std::string target = m_dir->file("big.out");
    writeBytes(source, filled(3 * 31440, 0x9A)); // Windows-1250 s-caron
    auto& window = m_fixture->window;
    setMode("RadioButton16", "RadioButton19");
    selectTarget("RadioButton9");
    window.Edit1->setText(QString::fromStdString(source));
    window.Edit2->setText(QString::fromStdString(target));
    const auto fileDialogsBefore = m_fixture->dialogs.fileDialogs().size();
    int clicks = 0;
    // A value strictly between 0 and 100 means the run is under way; the handler then presses
    // Convert again and clicks RadioButton17, and both actions must be ignored.
    connect(window.ProgressBar1, &QProgressBar::valueChanged, this, [&](int value) {
        if (value > 0 && value < 100) {
            ++clicks;
            pressConvert();
            brindel::test::clickIndicator(*control<QRadioButton>(window, "RadioButton17"));
        }
    });

    pressConvert();

    // At least one update arrived mid-run, so the ignored clicks really happened.
    QVERIFY(clicks > 0);
    QCOMPARE(readBytes(target), filled(3 * 31440, 0xE7)); // the same letter in 852
    // The mode stays on file mode and no file dialog opened, so the clicks during the run changed
    // nothing.
    QVERIFY(control<QRadioButton>(window, "RadioButton16")->isChecked());
    QVERIFY(control<QRadioButton>(window, "RadioButton19")->isChecked());
    QCOMPARE(m_fixture->dialogs.fileDialogs().size(), fileDialogsBefore);
    // The single conversion finishes and reports both names as usual.
    QCOMPARE(window.statusText(),
             QStringLiteral("Převedeno %1 -> %2").arg(QString::fromStdString(source), QString::fromStdString(target)));
}

// Generates main, which creates the application object the widgets need and runs every private
// slot.
QTEST_MAIN(TestConvertCommand)
#include "test_convert_command.moc"
