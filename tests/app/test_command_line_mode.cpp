// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The three-argument mode: the built program run as a process on the offscreen platform, and
// the paths that stop at a modal box driven in-process with scripted dialogs.
#include "app/brindel_u.h"
#include "app/toolkit/application.h"
#include "engine/converter.h"
#include "support/qt_controls.h"
#include "support/qt_main_window.h"
#include "engine/file_faults.h"
#include "support/file_state.h"
#include "support/temp_dir.h"

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QPushButton>
#include <QRadioButton>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProgressBar>
#include <QTest>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sys/stat.h>

using brindel::test::Box;
using brindel::test::BoxKind;
using brindel::test::MainWindowFixture;
using brindel::test::TempDir;

namespace {

// The 15 Czech letters in both cases and the five Slovak ones in both cases, in code page 852
// and in Windows-1250 (both made by iconv), with ASCII around them.
const QByteArray kLatin2 = QByteArray::fromHex(
    "50fda16c69e720a76c759c6f759f6bec206b85e520a370d86c20d4a062656c736b8220a264792e20"
    "50fcd64c49e620a64c559b4f55ac4bed204bded520e950b74c20d2b542454c534b9020e044592e20"
    "969293ea84209591e2e88e0a");
// The expected result of converting kLatin2 with the code "LW"; the tests compare whole files
// against it byte for byte.
const QByteArray kWindows1250 = QByteArray::fromHex(
    "50f8ed6c699a209e6c759d6f75e86bfd206bf9f220fa70ec6c20efe162656c736be920f364792e20"
    "50d8cd4c498a208e4c558d4f55c84bdd204bd9d220da50cc4c20cfc142454c534bc920d344592e20"
    "bee5f4e0e420bcc5d4c0c40a");

// A dBase header of 65 bytes: the length at offset 8, the production-index flag (28) set, a
// language-driver mark (29), and bytes of 0x80 and above that a conversion would change.
QByteArray dbaseHeader()
{
    QByteArray header(65, '\0');
    header[0] = 0x03;
    // Offsets 8 and 9 hold the length low byte first: 0x41 and 0x00 give 65, the size of this
    // array, so the whole array is the header.
    header[8] = 0x41;
    header[9] = 0x00;
    header[28] = 0x01;
    header[29] = 0x64;
    header.replace(32, 6, QByteArray::fromHex("a7a085e5d8fd"));
    header[64] = 0x0d;
    return header;
}

QString pathIn(const TempDir& dir, const char* name)
{
    // An empty name is used below for the directory itself.
    return QString::fromStdString(dir.file(name));
}

// A failing QVERIFY or QCOMPARE here returns only from this helper; the calling test goes on and
// fails later at its own comparison.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // Returns a marker instead of failing, so the comparison that follows shows the path in its
    // message.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<cannot read ") + path.toUtf8() + ">";
    return file.readAll();
}

// Starts the program; with `home` given, in that working directory and with its settings
// folder (XDG_CONFIG_HOME) there too.
QProcess* startProgram(const QStringList& arguments, QObject* parent,
                       const TempDir* home = nullptr)
{
    // Owned by the test object, so a process left behind is deleted with it.
    auto* process = new QProcess(parent);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the program run without a display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    if (home != nullptr) {
        // The settings folder is created in advance and the working directory set to `home`, so
        // anything the program writes, settings or stray files alike, shows up under `home`.
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), pathIn(*home, "config"));
        QDir(pathIn(*home, "")).mkdir(QStringLiteral("config"));
        process->setWorkingDirectory(pathIn(*home, ""));
    }
    process->setProcessEnvironment(environment);
    // The program's path comes from the build as the BRINDEL_APP_BINARY macro.
    process->start(QStringLiteral(BRINDEL_APP_BINARY), arguments);
    return process;
}

// Every entry under `path`, hidden ones included, relative to it.
QStringList entriesUnder(const QString& path)
{
    QStringList entries;
    // Hidden entries and subdirectories are included, so a leftover hidden file or a settings file
    // inside config is seen as well.
    QDirIterator it(path, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        entries.append(QDir(path).relativeFilePath(it.next()));
    // Sorted, so the comparison does not depend on the order the directory gives.
    entries.sort();
    return entries;
}

} // namespace

class TestCommandLineMode : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void program_convertsAndEnds_data();
    void program_convertsAndEnds();
    void program_unknownCode_createsNoTargetAndEnds_data();
    void program_unknownCode_createsNoTargetAndEnds();
    void program_otherwiseStaysOpenAndTouchesNoFile();

    void activation_convertsShowingTheRun();
    void activation_titleChangesOnlyWithItsValue();
    void equalNames_showMessageAndEndWithoutTouchingFiles_data();
    void equalNames_showMessageAndEndWithoutTouchingFiles();
    void missingTargetDirectory_errorBoxWindowStaysNoRetry();
    void missingSource_laterActivationTestsAgain();
    void unreadableSource_countsAsEmpty();
    void clicksDuringTheRun_areIgnored();
    void failingRun_keepsTheExistingTarget();
    void program_nonUtf8TargetName_isWrittenUnderItsBytes();
};

void TestCommandLineMode::cleanup()
{
    // The application title is process-wide and the conversion sets it, so it is reset before the
    // next test.
    brindel::app::toolkit::setApplicationTitle(QString());
    const QStringList left = brindel::test::visibleTopLevelWindows();
    QVERIFY2(left.isEmpty(), qPrintable(left.join(QStringLiteral(", "))));
}

void TestCommandLineMode::program_convertsAndEnds_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("targetName");
    QTest::addColumn<QByteArray>("header");

    // The code is accepted in any letter case.
    QTest::newRow("LW") << "LW"
                        << "out.txt" << QByteArray();
    QTest::newRow("lower-case lw") << "lw"
                                   << "out.txt" << QByteArray();
    QTest::newRow("mixed-case Lw") << "Lw"
                                   << "out.txt" << QByteArray();
    // The header is copied as it is: bytes 28 and 29 too, since the window starts with the
    // UTF-8 target and "zruš index" clear.
    QTest::newRow("dBase target keeps its header") << "LW"
                                                   << "OUT.DBF" << dbaseHeader();
    QTest::newRow("lower-case .dbf") << "LW"
                                     << "out.dbf" << dbaseHeader();
}

void TestCommandLineMode::program_convertsAndEnds()
{
    QFETCH(QString, code);
    QFETCH(QString, targetName);
    QFETCH(QByteArray, header);
    TempDir dir;
    const QString source = pathIn(dir, "source.dat");
    // The name is passed on as its UTF-8 bytes.
    const QString target = pathIn(dir, targetName.toUtf8().constData());
    writeFile(source, header + kLatin2);

    // Run in `home`, with its settings folder there: the run touches nothing but its source and
    // its target, and writes no settings.
    TempDir home;
    QProcess* process = startProgram({source, target, code}, this, &home);
    // waitForFinished gives false on timeout, which means the program stayed open instead of
    // ending after the conversion.
    QVERIFY2(process->waitForFinished(60'000), "the program did not end by itself");

    QCOMPARE(process->exitStatus(), QProcess::NormalExit);
    QCOMPARE(process->exitCode(), 0);
    // The mode prints nothing on either stream.
    QCOMPARE(process->readAllStandardOutput(), QByteArray());
    QCOMPARE(process->readAllStandardError(), QByteArray());
    // The header keeps its bytes and only the text after it is converted.
    QCOMPARE(readFile(target), header + kWindows1250);
    QCOMPARE(readFile(source), header + kLatin2);
    // Only the empty settings folder exists: no settings file and nothing in the working
    // directory.
    QCOMPARE(entriesUnder(pathIn(home, "")), QStringList{QStringLiteral("config")});
}

void TestCommandLineMode::program_unknownCode_createsNoTargetAndEnds_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("targetExists");

    // Codes the mode does not accept: an unknown pair, a pair into KOI8-CS, a code with a leading
    // blank (not trimmed), and an empty code.
    QTest::newRow("no such pair") << "XY" << false;
    QTest::newRow("into KOI8-CS") << "WK8" << false;
    QTest::newRow("leading blank") << " LW" << false;
    QTest::newRow("empty") << "" << false;
    // An existing target is left as it was, not truncated.
    QTest::newRow("existing target kept") << "UL" << true;
}

void TestCommandLineMode::program_unknownCode_createsNoTargetAndEnds()
{
    QFETCH(QString, code);
    QFETCH(bool, targetExists);
    TempDir dir;
    const QString source = pathIn(dir, "source.txt");
    const QString target = pathIn(dir, "target.DBF");
    writeFile(source, dbaseHeader() + kLatin2);
    if (targetExists)
        writeFile(target, "earlier content");

    QProcess* process = startProgram({source, target, code}, this);
    QVERIFY2(process->waitForFinished(60'000), "the program did not end by itself");

    QCOMPARE(process->exitStatus(), QProcess::NormalExit);
    QCOMPARE(process->exitCode(), 0);
    QCOMPARE(process->readAllStandardOutput(), QByteArray());
    QCOMPARE(process->readAllStandardError(), QByteArray());
    // A target that did not exist is not created; one that existed is neither removed nor
    // truncated.
    QCOMPARE(QFileInfo::exists(target), targetExists);
    if (targetExists)
        QCOMPARE(readFile(target), QByteArray("earlier content"));
    QCOMPARE(readFile(source), dbaseHeader() + kLatin2);
}

void TestCommandLineMode::program_otherwiseStaysOpenAndTouchesNoFile()
{
    // Each of these starts the interactive window, which stays until it is closed. They run side
    // by side, and the window must still be there after a while.
    TempDir dir;
    const QString source = pathIn(dir, "source.txt");
    const QString empty = pathIn(dir, "empty.txt");
    writeFile(source, kLatin2);
    writeFile(empty, QByteArray());
    struct Case
    {
        const char* name;
        QStringList arguments;
        QString target;
    };
    const std::vector<Case> cases{
        {"missing source",
         {pathIn(dir, "missing.txt"), pathIn(dir, "t1.txt"), "LW"},
         pathIn(dir, "t1.txt")},
        {"empty source", {empty, pathIn(dir, "t2.txt"), "LW"}, pathIn(dir, "t2.txt")},
        {"source is a directory",
         {pathIn(dir, ""), pathIn(dir, "t3.txt"), "LW"},
         pathIn(dir, "t3.txt")},
        {"two arguments", {source, pathIn(dir, "t4.txt")}, pathIn(dir, "t4.txt")},
        {"four arguments", {source, pathIn(dir, "t5.txt"), "LW", "x"}, pathIn(dir, "t5.txt")},
    };
    std::vector<QProcess*> processes;
    // All processes are started before the wait, so the three seconds cover every case at once.
    for (const Case& c : cases)
        processes.push_back(startProgram(c.arguments, this));

    for (std::size_t i = 0; i < cases.size(); ++i)
        QVERIFY2(processes[i]->waitForStarted(10'000), cases[i].name);
    // Waiting for nothing to happen: after three seconds the windows are still there.
    QTest::qWait(3000);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        QVERIFY2(processes[i]->state() == QProcess::Running, cases[i].name);
        // None of these cases creates its target.
        QVERIFY2(!QFileInfo::exists(cases[i].target), cases[i].name);
    }
    for (QProcess* process : processes) {
        // The windows never close by themselves, so each process is killed and then waited for so
        // it is reaped.
        process->kill();
        process->waitForFinished(10'000);
    }
    QCOMPARE(readFile(source), kLatin2);
    QCOMPARE(readFile(empty), QByteArray());
}

void TestCommandLineMode::activation_convertsShowingTheRun()
{
    TempDir dir;
    const QString source = pathIn(dir, "source.txt");
    const QString target = pathIn(dir, "target.txt");
    writeFile(source, kLatin2);
    // The fixture's window gets these three strings as its command-line arguments.
    MainWindowFixture fixture({source, target, QStringLiteral("LW")});
    TForm1& window = fixture.window;

    // Showing the window triggers its activation, which starts the conversion.
    window.show();

    // The window's own activation runs the mode: it converts and closes the window.
    QTRY_VERIFY(!window.isVisible());
    QCOMPARE(readFile(target), kWindows1250);
    QVERIFY(fixture.dialogs.boxes().empty());
    // After the run, the status text is still the one shown during it.
    QCOMPARE(window.statusText(), QString::fromUtf8(brindel::engine::kWorkingStatus.data()));
    QCOMPARE(brindel::test::control<QProgressBar>(window, "ProgressBar1")->value(), 100);
    // The last title set is the final percentage.
    QCOMPARE(brindel::app::toolkit::applicationTitle(), QStringLiteral("100% převádění"));
    QCOMPARE(window.converter().conversionNumber(), 6);
    // The conversion pair is closed after the run.
    QVERIFY(!window.converter().isPairOpen());
}

void TestCommandLineMode::activation_titleChangesOnlyWithItsValue()
{
    // 300 blocks: the percentage moves by a third after each, so most blocks show the value
    // the block before showed. The title is set once for each new value, in the same order.
    constexpr std::int64_t kBlocks = 300;
    constexpr auto kBlock = static_cast<std::int64_t>(brindel::engine::kBlockSize);
    TempDir dir;
    const QString source = pathIn(dir, "source.txt");
    const QString target = pathIn(dir, "target.txt");
    // The source is exactly kBlocks blocks long, so each block read advances the progress once.
    writeFile(source, QByteArray(kBlocks * kBlock, 'a'));
    QStringList expected;
    // Built with the same progressPercent the window uses, with consecutive equal titles collapsed
    // into one; the last entry is the value for block 300.
    for (std::int64_t block = 1; block <= kBlocks; ++block) {
        const QString title =
            QString::number(brindel::engine::progressPercent(block * kBlock, kBlocks * kBlock)) +
            QStringLiteral("% převádění");
        if (expected.isEmpty() || expected.last() != title)
            expected.append(title);
    }
    QStringList titles;
    const QObject recording; // ends the connection with this test
    // The lambda writes to `titles` by reference, so the connection must not outlive this
    // function; the context object ends it when the test returns.
    QObject::connect(qApp, &QGuiApplication::applicationDisplayNameChanged, &recording,
                     [&titles] { titles.append(brindel::app::toolkit::applicationTitle()); });
    MainWindowFixture fixture({source, target, QStringLiteral("LW")});

    fixture.window.show();

    QTRY_VERIFY(!fixture.window.isVisible());
    // Single ASCII bytes convert to single bytes, so the target is as long as the source.
    QCOMPARE(QFileInfo(target).size(), kBlocks * kBlock);
    // The sequence must match exactly: no title repeated and none skipped.
    QCOMPARE(titles, expected);
}

void TestCommandLineMode::equalNames_showMessageAndEndWithoutTouchingFiles_data()
{
    QTest::addColumn<bool>("throughLink");
    QTest::newRow("equal names") << false;
    QTest::newRow("one file under two names") << true;
}

void TestCommandLineMode::equalNames_showMessageAndEndWithoutTouchingFiles()
{
    QFETCH(bool, throughLink);
    TempDir dir;
    const QString source = pathIn(dir, "source.txt");
    writeFile(source, kLatin2);
    QString target = source;
    if (throughLink) {
        target = pathIn(dir, "link.txt");
        // The link points to the source, so two different names lead to one file.
        std::filesystem::create_symlink(dir.file("source.txt"), dir.file("link.txt"));
    }
    MainWindowFixture fixture({source, target, QStringLiteral("LW")});
    TForm1& window = fixture.window;
    bool visibleDuringMessage = false;
    // Called when a box is shown; it records whether the window was still up while the message was
    // on screen.
    fixture.dialogs.setOnBox([&](const Box&) { visibleDuringMessage = window.isVisible(); });

    window.show();

    QTRY_VERIFY(!window.isVisible());
    // The message text is a string_view with no terminator guarantee, so its size is passed
    // explicitly.
    const Box message{BoxKind::Information,
                      QString::fromUtf8(brindel::engine::kSameNameMessage.data(),
                                        qsizetype(brindel::engine::kSameNameMessage.size()))};
    QCOMPARE(fixture.dialogs.boxes(), std::vector<Box>{message});
    QVERIFY(visibleDuringMessage);
    // Neither name was written to; through the link, both lead to the unchanged source.
    QCOMPARE(readFile(source), kLatin2);
    QCOMPARE(readFile(target), kLatin2);
}

void TestCommandLineMode::missingTargetDirectory_errorBoxWindowStaysNoRetry()
{
    TempDir dir;
    const QString source = pathIn(dir, "source.txt");
    // The target's directory does not exist, so no file can be created there.
    const QString target = pathIn(dir, "no-such-directory/target.txt");
    writeFile(source, kLatin2);
    MainWindowFixture fixture({source, target, QStringLiteral("LW")});
    TForm1& window = fixture.window;

    window.show();

    QTRY_COMPARE(fixture.dialogs.boxes().size(), std::size_t{1});
    const Box& box = fixture.dialogs.boxes().front();
    // The error box names the target and the system's text for the error.
    QCOMPARE(box.kind, BoxKind::UnhandledError);
    QVERIFY2(box.text.contains(target), qPrintable(box.text));
    QVERIFY2(box.text.contains(QStringLiteral("No such file or directory")), qPrintable(box.text));
    QVERIFY(window.isVisible());

    // Later activations do not try again.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&window, &activate);
    window.FormActivate();
    QCoreApplication::processEvents();
    // Still one box: the failed run was not tried again.
    QCOMPARE(fixture.dialogs.boxes().size(), std::size_t{1});
    QVERIFY(window.isVisible());
    QVERIFY(!QFileInfo::exists(target));
    QCOMPARE(readFile(source), kLatin2);
    // Closed here so cleanup finds no window left.
    window.close();
}

void TestCommandLineMode::missingSource_laterActivationTestsAgain()
{
    TempDir dir;
    const QString source = pathIn(dir, "source.txt");
    const QString target = pathIn(dir, "target.txt");
    MainWindowFixture fixture({source, target, QStringLiteral("lw")});
    TForm1& window = fixture.window;

    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // With no source, an activation does nothing: no box, no target, and the window stays.
    window.FormActivate();
    QCoreApplication::processEvents();
    QVERIFY(window.isVisible());
    QVERIFY(fixture.dialogs.boxes().empty());
    QVERIFY(!QFileInfo::exists(target));

    // The source appears; the next activation of the window converts it.
    writeFile(source, kLatin2);
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&window, &activate);
    QTRY_VERIFY(!window.isVisible());
    QCOMPARE(readFile(target), kWindows1250);
    QVERIFY(fixture.dialogs.boxes().empty());
}

void TestCommandLineMode::unreadableSource_countsAsEmpty()
{
    TempDir dir;
    const QString source = pathIn(dir, "source.txt");
    const QString target = pathIn(dir, "target.txt");
    writeFile(source, kLatin2);
    // The other user reaches the source but may not read it.
    QCOMPARE(::chmod(dir.path().c_str(), 0777), 0);
    QCOMPARE(::chmod(source.toUtf8().constData(), 0600), 0);
    // Runs the lambda as another user and gives its result, or no value when that is not possible.
    const auto status = brindel::test::runAsUnprivileged([&] {
        // As the unprivileged user the source cannot be read: the window stays, silent.
        MainWindowFixture fixture({source, target, QStringLiteral("LW")});
        fixture.window.FormActivate();
        const bool stayed = !QFileInfo::exists(target) && fixture.dialogs.boxes().empty();
        // The lambda's return value becomes the status checked below.
        return stayed ? 0 : 1;
    });
    if (!status)
        QSKIP("needs root to run the window as an unprivileged user");
    QCOMPARE(*status, 0);
}

void TestCommandLineMode::clicksDuringTheRun_areIgnored()
{
    TempDir dir;
    const QString source = pathIn(dir, "source.txt");
    const QString target = pathIn(dir, "target.txt");
    QByteArray big;
    // 2000 copies make the run long enough for progress values strictly between 0 and 100 to be
    // shown.
    for (int i = 0; i < 2000; ++i)
        big += kLatin2;
    writeFile(source, big);
    MainWindowFixture fixture({source, target, QStringLiteral("LW")});
    TForm1& window = fixture.window;
    auto* directoryMode = brindel::test::control<QRadioButton>(window, "RadioButton18");
    QVERIFY(!directoryMode->isChecked());
    int clicks = 0;
    // Each progress step inside the run clicks the main button and the directory-mode option, all
    // while the conversion is still going.
    connect(window.ProgressBar1, &QProgressBar::valueChanged, this, [&](int value) {
        if (value > 0 && value < 100) {
            ++clicks;
            QTest::mouseClick(window.BitBtn1, Qt::LeftButton);
            brindel::test::clickIndicator(*directoryMode);
        }
    });

    window.show();

    QTRY_VERIFY(!window.isVisible());
    // At least one click happened during the run.
    QVERIFY(clicks > 0);
    QByteArray expected;
    for (int i = 0; i < 2000; ++i)
        expected += kWindows1250;
    // The clicks neither stopped nor changed the conversion.
    QCOMPARE(readFile(target), expected);
    // The option was not switched by the click during the run.
    QVERIFY(!directoryMode->isChecked());
    QVERIFY(fixture.dialogs.boxes().empty());
}

void TestCommandLineMode::failingRun_keepsTheExistingTarget()
{
    TempDir dir;
    const QString source = pathIn(dir, "source.txt");
    const QString target = pathIn(dir, "target.txt");
    writeFile(source, kLatin2);
    writeFile(target, "old target");
    MainWindowFixture fixture({source, target, QStringLiteral("LW")});
    // Armed after the fixture is built and before the window is shown, so the fault hits the
    // conversion's writes; ENOSPC is the error reported.
    brindel::engine::injectFault(brindel::engine::FaultPoint::Write, 1, ENOSPC);

    fixture.window.show();

    QTRY_COMPARE(fixture.dialogs.boxes().size(), std::size_t{1});
    // Cleared as soon as the box appears, so later file work in the test is not affected even if a
    // check fails.
    brindel::engine::clearFaults();
    QVERIFY2(fixture.dialogs.boxes().front().text.contains(QStringLiteral("No space left")),
             qPrintable(fixture.dialogs.boxes().front().text));
    // The target keeps its old content: the failed run never replaced it.
    QCOMPARE(readFile(target), QByteArray("old target"));
    // Only the source and the target are left, hidden files included, so no new file from the
    // failed run remains in the directory.
    QCOMPARE(QDir(QString::fromStdString(dir.path().string())).entryList(QDir::Files | QDir::Hidden).size(), 2);
    // The failed run closed its pair as well.
    QVERIFY(!fixture.window.converter().isPairOpen());
    fixture.window.close();
}

void TestCommandLineMode::program_nonUtf8TargetName_isWrittenUnderItsBytes()
{
    TempDir dir;
    writeFile(pathIn(dir, "source.txt"), kLatin2);
    // The shell passes the byte 0xFF itself; QProcess would pass text.
    const std::string command = "cd '" + dir.path().string() + "' && QT_QPA_PLATFORM=offscreen '" +
                                BRINDEL_APP_BINARY + "' source.txt \"$(printf 't\\377.txt')\" LW";
    // std::system gives 0 when the shell, and so the program, exited with 0.
    QCOMPARE(std::system(command.c_str()), 0);
    const std::string written = dir.file("t\xff.txt");
    QVERIFY2(std::filesystem::exists(written), "no file under the name's own bytes");
    // EF BF BD is the UTF-8 form of U+FFFD; no such name means the byte was not replaced on its
    // way through text.
    QVERIFY(!std::filesystem::exists(dir.file("t\xef\xbf\xbd.txt")));
    QCOMPARE(readFile(QString::fromStdString(dir.file("source.txt"))), kLatin2);
    const auto bytes = brindel::test::readBytes(written);
    // The bytes are wrapped in a QByteArray so they can be compared with the expected conversion.
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())),
             kWindows1250);
}

// Creates the QApplication and runs every private slot as a test, with cleanup after each.
QTEST_MAIN(TestCommandLineMode)
#include "test_command_line_mode.moc"
