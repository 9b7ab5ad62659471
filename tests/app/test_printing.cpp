// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Printing a text window: the page layout on a recording printer, the messages, and real jobs
// on the system's default printer.
#include "app/brindel_u.h"
#include "app/memo_text.h"
#include "app/printer.h"
#include "support/qt_controls.h"
#include "support/qt_dialogs.h"
#include "support/qt_main_window.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using brindel::test::Box;
using brindel::test::BoxKind;
using brindel::test::control;
using brindel::test::MainWindowFixture;
using brindel::test::PrinterCall;

namespace {

const QString kPrinting = QStringLiteral("Tisknu, čekej...");
// Marks the child process that runs the printing test without any printer.
constexpr const char* kNoPrinterChild = "BRINDEL_TEST_NO_PRINTER_CHILD";

// Builds the expected record of one TextOut call, with the drawn text, 100 in the field before y,
// and 0 after it.
PrinterCall textOut(int y, const QString& text)
{
    return {QStringLiteral("TextOut"), text, 100, y, 0};
}

// Where cups-pdf puts its files: the "Out" directory of its configuration, ~/PDF by default.
QStringList cupsPdfDirectories()
{
    // This is the default when the configuration file is missing or has no Out line; the
    // placeholders are expanded further down.
    QString out = QStringLiteral("${HOME}/PDF");
    QFile config(QStringLiteral("/etc/cups/cups-pdf.conf"));
    if (config.open(QIODevice::ReadOnly)) {
        // Matches a whole "Out <path>" line with optional white space around it. A later match
        // overwrites out, so the last such line in the file wins.
        static const QRegularExpression outLine(QStringLiteral("^\\s*Out\\s+(\\S+)\\s*$"));
        for (const QByteArray& line : config.readAll().split('\n')) {
            const auto match = outLine.match(QString::fromUtf8(line));
            if (match.hasMatch())
                out = match.captured(1);
        }
    }
    // The placeholders are expanded only after the file is read, so a configured path containing
    // ${HOME} or ${USER} is expanded too. If USER is unset, ${USER} becomes empty.
    out.replace(QStringLiteral("${HOME}"), QDir::homePath());
    out.replace(QStringLiteral("${USER}"), qEnvironmentVariable("USER"));
    // The fixed spool directory is returned as well, so both places are searched for new files.
    return {out, QStringLiteral("/var/spool/cups-pdf/ANONYMOUS")};
}

// Collects the absolute paths of the .pdf files in all the directories. A directory that is
// missing or unreadable adds nothing. Returning a set lets the caller subtract an earlier
// snapshot.
QSet<QString> pdfFiles(const QStringList& directories)
{
    QSet<QString> files;
    for (const QString& directory : directories) {
        for (const QFileInfo& info :
             QDir(directory).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files))
            files.insert(info.absoluteFilePath());
    }
    return files;
}

// The page count pdfinfo reads from a finished PDF file; -1 while it cannot read one.
int pdfPages(const QString& path)
{
    QProcess pdfinfo;
    pdfinfo.start(QStringLiteral("pdfinfo"), {path});
    // A failed start (for example, pdfinfo not installed), a timeout after 30 seconds and a
    // nonzero exit all give -1. The polling caller reads -1 as "not ready yet".
    if (!pdfinfo.waitForFinished(30000) || pdfinfo.exitCode() != 0)
        return -1;
    // MultilineOption makes ^ match at the start of every output line, so the Pages line is found
    // wherever pdfinfo prints it.
    static const QRegularExpression pages(QStringLiteral("^Pages:\\s+(\\d+)"),
                                          QRegularExpression::MultilineOption);
    const auto match = pages.match(QString::fromUtf8(pdfinfo.readAllStandardOutput()));
    // Output that has no Pages line also gives -1.
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// The share of dark pixels of the first page, rendered in grey at 30 dpi; -1 when it cannot be
// rendered.
double darkShare(const QString& pdf, const QString& workDirectory)
{
    // With -singlefile, pdftoppm writes stem plus ".pgm" for a grey render, with no page number
    // added to the name.
    const QString stem = workDirectory + QStringLiteral("/page");
    QProcess render;
    render.start(QStringLiteral("pdftoppm"), {QStringLiteral("-gray"), QStringLiteral("-r"),
                                              QStringLiteral("30"), QStringLiteral("-singlefile"),
                                              pdf, stem});
    // Failure is handled the same way as in pdfPages: no start, a timeout or a nonzero exit gives
    // -1.
    if (!render.waitForFinished(30000) || render.exitCode() != 0)
        return -1;
    QFile image(stem + QStringLiteral(".pgm"));
    if (!image.open(QIODevice::ReadOnly))
        return -1;
    // A binary PGM: "P5", width, height, maximum, each followed by white space, then the pixels.
    const QByteArray data = image.readAll();
    qsizetype position = 0;
    // Each pass skips the white space before one header token and then the token itself. For
    // "P5\n40 50\n255\n", the four passes leave position on the newline after 255.
    for (int field = 0; field < 4; ++field) {
        const auto isSpace = [&data](qsizetype at) {
            return QChar::isSpace(static_cast<unsigned char>(data[at]));
        };
        while (position < data.size() && isSpace(position))
            ++position;
        while (position < data.size() && !isSpace(position))
            ++position;
    }
    // The + 1 skips the single white-space byte that ends the header. With a maximum below 256,
    // each pixel is one byte, so every remaining byte is counted as a pixel.
    const QByteArray pixels = data.mid(position + 1);
    // A file that ends right after its header gives -1, which avoids dividing by zero below.
    if (pixels.isEmpty())
        return -1;
    qsizetype dark = 0;
    // Pixels darker than mid-grey 128 count as dark. For example, 12 dark pixels out of 1200 give
    // 0.01.
    for (const char pixel : pixels)
        dark += static_cast<unsigned char>(pixel) < 128 ? 1 : 0;
    return static_cast<double>(dark) / static_cast<double>(pixels.size());
}

} // namespace

class TestPrinting : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void printMemo_drawsEveryLineBelowTheLast_data();
    void printMemo_drawsEveryLineBelowTheLast();
    void printButtons_printTheirOwnWindow_data();
    void printButtons_printTheirOwnWindow();
    void printMemo_emptyMemo_refusesWithoutAJob();
    void printMemo_failingPrinter_showsTheReason_data();
    void printMemo_failingPrinter_showsTheReason();

    void defaultPrinter_noPrinterInstalled_saysSo();
    void defaultPrinter_printsOnePageThroughCups();
};

void TestPrinting::cleanup()
{
    // Runs after every test function: no top-level window may stay visible, so any test that shows
    // a window must hide it again.
    QCOMPARE(brindel::test::visibleTopLevelWindows(), QStringList());
}

void TestPrinting::printMemo_drawsEveryLineBelowTheLast_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("textHeight");
    QTest::addColumn<QList<PrinterCall>>("textOuts");

    // h = round(1.2 * |height|); line k has its top at (k + 1) * h.
    QTest::newRow("empty middle line, h 48")
        << "první\n\ntřetí" << 40
        << QList<PrinterCall>{textOut(96, "první"), textOut(144, ""), textOut(192, "třetí")};
    // |−37| = 37 gives 44.4, which rounds to h = 44, so the two lines start at 88 and 132. The
    // sign of the reported height plays no part.
    QTest::newRow("negative height, 44.4 rounds down")
        << "a\nb" << -37 << QList<PrinterCall>{textOut(88, "a"), textOut(132, "b")};
    // 33 gives 39.6, which rounds to h = 40, so the tops are at 80 and 120.
    QTest::newRow("39.6 rounds up") << "a\nb" << 33
                                    << QList<PrinterCall>{textOut(80, "a"), textOut(120, "b")};
    // 10 gives h = 12, so the only line sits at 24. The trailing break does not add a second,
    // empty TextOut.
    QTest::newRow("a break after the last line starts no line")
        << "jen jeden\n" << 10 << QList<PrinterCall>{textOut(24, "jen jeden")};
    // Text made of one break alone still counts as one empty line, drawn at 24.
    QTest::newRow("only a break: one empty line") << "\n" << 10
                                                  << QList<PrinterCall>{textOut(24, "")};
    // The 300-character line goes out in a single TextOut, neither wrapped nor cut, and the
    // no-break space passes through as it is. 50 gives h = 60, so the top is at 120.
    QTest::newRow("long line, no-break space, unchanged")
        << QString(300, QLatin1Char('x')) + "\u00A0y" << 50
        << QList<PrinterCall>{textOut(120, QString(300, QLatin1Char('x')) + "\u00A0y")};
}

void TestPrinting::printMemo_drawsEveryLineBelowTheLast()
{
    QFETCH(QString, text);
    QFETCH(int, textHeight);
    QFETCH(QList<PrinterCall>, textOuts);
    MainWindowFixture fixture;
    // The recording printer answers the TextHeight call with this value, and that answer sets the
    // line step.
    fixture.printer.setTextHeight(textHeight);
    auto* memo = control<QPlainTextEdit>(fixture.window, "Memo1");
    memo->setPlainText(text);

    // PrintMemo is called directly rather than through a click, so the window never has to be
    // shown.
    fixture.window.PrintMemo(memo);

    // Every job opens with these three calls in this order: begin the document, select Courier New
    // at 10, then measure "I" to get the line height.
    QList<PrinterCall> expected{
        {QStringLiteral("BeginDoc"), {}, 0, 0, 0},
        {QStringLiteral("setFont"), QStringLiteral("Courier New"), 0, 0, 10},
        {QStringLiteral("TextHeight"), QStringLiteral("I"), 0, 0, 0},
    };
    expected += textOuts;
    expected.append({QStringLiteral("EndDoc"), {}, 0, 0, 0});
    // The recorded calls are copied into a QList so they can be compared with expected.
    QCOMPARE(QList<PrinterCall>(fixture.printer.calls().begin(), fixture.printer.calls().end()),
             expected);
    // A successful print shows only the printing information box and no error.
    QCOMPARE(fixture.dialogs.boxes(), (std::vector<Box>{{BoxKind::Information, kPrinting}}));
    QCOMPARE(brindel::app::memoText(*memo), text); // the window is only read
}

void TestPrinting::printButtons_printTheirOwnWindow_data()
{
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<QString>("printed");
    QTest::newRow("&Tisk prints the input window") << QByteArray("Button4") << "vstup";
    QTest::newRow("Tisk prints the output window") << QByteArray("Button7") << "výstup";
}

void TestPrinting::printButtons_printTheirOwnWindow()
{
    QFETCH(QByteArray, button);
    QFETCH(QString, printed);
    MainWindowFixture fixture;
    control<QPlainTextEdit>(fixture.window, "Memo1")->setPlainText(QStringLiteral("vstup"));
    control<QPlainTextEdit>(fixture.window, "Memo2")->setPlainText(QStringLiteral("výstup"));
    // The window is shown and exposed before the click so the button receives a real mouse event.
    fixture.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fixture.window));

    QTest::mouseClick(control<QPushButton>(fixture.window, button.constData()), Qt::LeftButton);

    // Each window holds one line, so exactly one TextOut is drawn, and its text tells which window
    // was printed.
    const auto textOuts = fixture.printer.textOuts();
    QCOMPARE(textOuts.size(), std::size_t{1});
    QCOMPARE(textOuts.front().text, printed);
    QCOMPARE(fixture.dialogs.boxes(), (std::vector<Box>{{BoxKind::Information, kPrinting}}));
    // The window is hidden again so cleanup finds no visible top-level window.
    fixture.window.hide();
}

void TestPrinting::printMemo_emptyMemo_refusesWithoutAJob()
{
    MainWindowFixture fixture;
    // A fresh fixture's Memo2 is empty. Printing it must not begin a job at all; it only shows an
    // error that reports a line count of 0.
    fixture.window.PrintMemo(control<QPlainTextEdit>(fixture.window, "Memo2"));
    QVERIFY(fixture.printer.calls().empty());
    QCOMPARE(fixture.dialogs.boxes(),
             (std::vector<Box>{{BoxKind::Error, QStringLiteral("Nejsou žádná data! Počet řádků: 0")}}));
}

void TestPrinting::printMemo_failingPrinter_showsTheReason_data()
{
    // The zero-based index of the recorded call at which the printer throws.
    QTest::addColumn<int>("failingCall");
    QTest::addColumn<QStringList>("operations");
    // Index 0 is BeginDoc, 4 is the second TextOut and 5 is EndDoc. The failing call itself is
    // recorded, and nothing after it is called, so a failed TextOut is not followed by EndDoc.
    QTest::newRow("the job cannot start") << 0 << QStringList{"BeginDoc"};
    QTest::newRow("drawing the second line fails")
        << 4 << QStringList{"BeginDoc", "setFont", "TextHeight", "TextOut", "TextOut"};
    QTest::newRow("ending the job fails")
        << 5 << QStringList{"BeginDoc", "setFont", "TextHeight", "TextOut", "TextOut", "EndDoc"};
}

void TestPrinting::printMemo_failingPrinter_showsTheReason()
{
    QFETCH(int, failingCall);
    QFETCH(QStringList, operations);
    MainWindowFixture fixture;
    // The recording printer throws with this message at that call, and the window shows the
    // message after a fixed prefix.
    fixture.printer.throwAt(static_cast<std::size_t>(failingCall), "tiskárna hoří");
    auto* memo = control<QPlainTextEdit>(fixture.window, "Memo1");
    memo->setPlainText(QStringLiteral("a\nb"));

    fixture.window.PrintMemo(memo);

    QCOMPARE(fixture.printer.operations(), operations);
    // Even when the failure comes after the job has begun, the error box is the only box recorded.
    QCOMPARE(fixture.dialogs.boxes(),
             (std::vector<Box>{{BoxKind::Error, QStringLiteral("Tisk dává chybu: tiskárna hoří")}}));
}

void TestPrinting::defaultPrinter_noPrinterInstalled_saysSo()
{
    // The variable is empty in the parent run and set to 1 in the child, so this one function
    // plays both roles.
    if (qEnvironmentVariableIsEmpty(kNoPrinterChild)) {
        // The printers are the system's; a child process of this test is pointed at a CUPS
        // server that does not exist, so it sees none, whatever this machine has.
        QTemporaryDir home;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kNoPrinterChild), QStringLiteral("1"));
        // The server path names a socket in an empty temporary directory, so no server answers
        // there.
        environment.insert(QStringLiteral("CUPS_SERVER"), home.filePath(QStringLiteral("none.sock")));
        environment.insert(QStringLiteral("HOME"), home.path()); // no ~/.cups/lpoptions default
        QProcess child;
        child.setProcessEnvironment(environment);
        // Output channels are merged so the child's whole log can go into a failure message.
        child.setProcessChannelMode(QProcess::MergedChannels);
        // Runs this same test binary again, restricted to this test function by its name.
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("defaultPrinter_noPrinterInstalled_saysSo")});
        QVERIFY(child.waitForFinished(120000));
        const QByteArray output = child.readAll();
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
                 output.constData());
        // A zero exit code alone would also fit a skipped function, so the PASS line is required
        // to prove the child's checks actually ran.
        QVERIFY2(output.contains("PASS   : TestPrinting::defaultPrinter_noPrinterInstalled_saysSo"),
                 output.constData());
        // The parent stops here; the checks below run only in the child.
        return;
    }

    // The child first confirms that it really sees no default printer; otherwise the expected
    // message would not apply.
    QVERIFY(QPrinterInfo::defaultPrinter().isNull());
    brindel::test::ScriptedDialogs dialogs;
    // This test uses the real default printer instead of the recording one, so the missing printer
    // is what the window reports.
    const std::unique_ptr<brindel::app::Printer> printer = brindel::app::makeDefaultPrinter();
    TForm1 window(dialogs, *printer, {});
    auto* memo = control<QPlainTextEdit>(window, "Memo1");
    memo->setPlainText(QStringLiteral("řádek"));
    window.PrintMemo(memo);
    // With no printer installed, the failure reaches the window as its usual print error box.
    QCOMPARE(dialogs.boxes(),
             (std::vector<Box>{{BoxKind::Error, QStringLiteral("Tisk dává chybu: není "
                                                               "nainstalována žádná tiskárna")}}));
}

void TestPrinting::defaultPrinter_printsOnePageThroughCups()
{
    const QPrinterInfo defaultPrinter = QPrinterInfo::defaultPrinter();
    if (defaultPrinter.isNull())
        QSKIP("no default printer: start CUPS with the PDF queue (scripts/setup-printer.sh) to "
              "print a real job");
    // The queue is accepted when its make and model mention PDF in any letter case, or when it is
    // named exactly PDF. Any other default printer is skipped so the job cannot go to paper.
    if (!defaultPrinter.makeAndModel().contains(QStringLiteral("PDF"), Qt::CaseInsensitive)
        && defaultPrinter.printerName() != QStringLiteral("PDF"))
        QSKIP("the default printer is not the cups-pdf queue; a real job would go to paper");
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        QSKIP("pdfinfo (poppler-utils) is missing");

    const QStringList directories = cupsPdfDirectories();
    // The snapshot is taken before printing, so the new file can be found as the set difference
    // afterwards.
    const QSet<QString> before = pdfFiles(directories);

    brindel::test::ScriptedDialogs dialogs;
    const std::unique_ptr<brindel::app::Printer> printer = brindel::app::makeDefaultPrinter();
    TForm1 window(dialogs, *printer, {});
    auto* memo = control<QPlainTextEdit>(window, "Memo1");
    // More lines than a page holds: the rest leave no mark, and no second page starts.
    QStringList lines;
    for (int line = 1; line <= 200; ++line)
        lines.append(QStringLiteral("%1. Příliš žluťoučký kůň úpěl ďábelské ódy").arg(line));
    // The lines are joined with bare line feeds, and the window splits them back into 200 lines.
    memo->setPlainText(lines.join(QLatin1Char('\n')));
    window.PrintMemo(memo);
    QCOMPARE(dialogs.boxes(), (std::vector<Box>{{BoxKind::Information, kPrinting}}));

    QString pdf;
    // Polls for up to 90 seconds. It succeeds only once exactly one new PDF exists and pdfinfo can
    // read it, so a file still being written is not taken; two new files keep it failing.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            const QSet<QString> added = pdfFiles(directories) - before;
            if (added.size() != 1 || pdfPages(*added.begin()) < 0)
                return false; // not there yet, or still being written
            pdf = *added.begin();
            return true;
        }(),
        90000);
    // A single page shows that the lines beyond the first page were dropped rather than carried
    // onto a second page.
    QCOMPARE(pdfPages(pdf), 1);
    // The blank-page check is optional: without pdftoppm, only the page count is checked.
    if (!QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty()) {
        QTemporaryDir work;
        const double dark = darkShare(pdf, work.path());
        // More than 0.1% dark pixels at 30 dpi counts as printed text. A failed render gives -1,
        // which fails this check too.
        QVERIFY2(dark > 0.001, qPrintable(QStringLiteral("the page is blank (%1)").arg(dark)));
    }
    // Removes the printed file so new jobs do not pile up in the output directory.
    QFile::remove(pdf);
}

QTEST_MAIN(TestPrinting)
#include "test_printing.moc"
