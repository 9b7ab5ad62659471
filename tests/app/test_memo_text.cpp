// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The text windows carry a file's bytes losslessly.
#include "app/memo_text.h"
#include "engine/file_error.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

using brindel::app::LineBreak;

namespace {

// Any read failure stops the whole run with qFatal instead of failing one test, because every
// later comparison would be meaningless without the bytes.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return file.readAll();
}

// A short write counts as failure too, so a row's source file always holds exactly the bytes the
// row names, or the run stops.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// Each byte's index equals its value, so the result holds 0x0A at index 10 and 0x0D at index 13.
QByteArray allByteValues()
{
    QByteArray bytes;
    for (int value = 0; value < 256; ++value)
        bytes.append(static_cast<char>(value));
    return bytes;
}

// The placeholder of a byte that is not valid UTF-8.
QChar placeholder(unsigned char byte)
{
    // Byte b maps to U+F700 + b, so 0x80 becomes U+F780 and 0xFF becomes U+F7FF.
    return QChar(static_cast<char16_t>(0xF700 + byte));
}

} // namespace

// QtTest feeds each function ending in _data to the function of the same name, running it once per
// row.
class TestMemoText : public QObject
{
    Q_OBJECT

private slots:
    void loadAndSave_keepEveryByte_data();
    void loadAndSave_keepEveryByte();
    void textFromBytes_showsValidUtf8AndPlaceholders_data();
    void textFromBytes_showsValidUtf8AndPlaceholders();
    void loadMemo_showsWindows1250LettersAsPlaceholders();
    void saveMemo_writesTypedTextAsUtf8WithTheLoadedLineBreaks();
    void memoLines_countsAsTheWindowsDo_data();
    void memoLines_countsAsTheWindowsDo();
    void loadMemo_missingFile_throwsNamingItAndKeepsTheText();
    void saveMemo_uncreatableFile_throwsNamingIt();

private:
    // One temporary directory serves every test in the object, so each test writes its files
    // before reading them and may overwrite another test's files of the same name.
    QTemporaryDir m_dir;
};

void TestMemoText::loadAndSave_keepEveryByte_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("lines");

    const QByteArray czech = QStringLiteral("Příliš žluťoučký kůň").toUtf8();
    // The count of 2 requires that only one of the two break bytes splits the text, with the other
    // kept inside a line.
    QTest::newRow("all 256 byte values") << allByteValues() << 2;
    // An empty file must load as no lines and save back as zero bytes.
    QTest::newRow("empty file") << QByteArray() << 0;
    QTest::newRow("UTF-8, no break after the last line") << czech + "\n" + czech << 2;
    // The trailing break adds no line, so two texts around one empty line count as 3.
    QTest::newRow("CR LF") << czech + "\r\n\r\n" + czech + "\r\n" << 3;
    QTest::newRow("CR only") << czech + "\r" + czech + "\r" << 2;
    // The lone CR LF stays inside the line "b", so the count is 3, not 4.
    QTest::newRow("LF with a stray CR LF") << QByteArray("a\nb\r\nc\n") << 3;
    // The count of 2 means the lone CR does not split "a" from "b".
    QTest::newRow("CR LF with a lone CR") << QByteArray("a\rb\r\nc\r\n") << 2;
    // Only one break is taken from the three bytes, giving 2 lines.
    QTest::newRow("CR CR LF") << QByteArray("a\r\r\nb") << 2;
    QTest::newRow("no-break space, NUL, tab, byte-order mark")
        << QByteArray("\xEF\xBB\xBF" "a\xC2\xA0" "b\x00\tc", 10) << 1;
    QTest::newRow("placeholder characters as valid UTF-8")
        << QByteArray("\xEF\x9E\x80 \xEF\x9F\xBF \xEF\x9C\x8D") << 1;
    // A count of 1 requires that none of these characters splits the line when loaded.
    QTest::newRow("characters the window would break at")
        << QByteArray("a\xE2\x80\xA9" "b\xEF\xB7\x90" "c\xEF\xB7\x91" "d\xE2\x80\xA8" "e") << 1;
    // Five LF bytes and a final line without a break give 6 lines, so no broken sequence may
    // swallow a following LF.
    QTest::newRow("broken sequences")
        << QByteArray("\xC3\n\xE2\x82\n\xC0\xAF\n\xED\xA0\x80\n\xF4\x90\x80\x80\n\xF0\x9F\x98") << 6;
    QTest::newRow("four-byte character") << QByteArray("\xF0\x9F\x98\x80") << 1;
}

void TestMemoText::loadAndSave_keepEveryByte()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, lines);
    const QString source = m_dir.filePath(QStringLiteral("source.txt"));
    const QString target = m_dir.filePath(QStringLiteral("target.txt"));
    writeFile(source, bytes);

    QPlainTextEdit memo;
    brindel::app::loadMemo(memo, source);
    QCOMPARE(brindel::app::memoLines(memo).size(), lines);
    brindel::app::saveMemo(memo, target);

    // Comparing hex with spaces makes a failure show exactly which byte differs.
    QCOMPARE(readFile(target).toHex(' '), bytes.toHex(' '));
    QCOMPARE(readFile(source), bytes); // loading leaves the file alone
}

void TestMemoText::textFromBytes_showsValidUtf8AndPlaceholders_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    QTest::newRow("UTF-8 letters")
        << QStringLiteral("čŘ ů").toUtf8() << QStringLiteral("čŘ ů");
    QTest::newRow("a lone continuation byte") << QByteArray("a\x80z")
                                              << QStringLiteral("a") + placeholder(0x80) + "z";
    QTest::newRow("a cut sequence, then ASCII")
        << QByteArray("\xE2\x82z") << QString(placeholder(0xE2)) + placeholder(0x82) + "z";
    QTest::newRow("an overlong slash") << QByteArray("\xC0\xAF")
                                       << QString(placeholder(0xC0)) + placeholder(0xAF);
    QTest::newRow("an encoded surrogate")
        << QByteArray("\xED\xA0\x80")
        << QString(placeholder(0xED)) + placeholder(0xA0) + placeholder(0x80);
    QTest::newRow("beyond U+10FFFF") << QByteArray("\xF4\x90\x80\x80")
                                     << QString(placeholder(0xF4)) + placeholder(0x90)
                                            + placeholder(0x80) + placeholder(0x80);
    QTest::newRow("a placeholder character in the file")
        << QByteArray("\xEF\x9E\x80")
        << QString(placeholder(0xEF)) + placeholder(0x9E) + placeholder(0x80);
    // In a file whose breaks are LF, a CR before an LF is not a break, so it shows as a
    // placeholder and is written back unchanged.
    QTest::newRow("a CR in an LF file")
        << QByteArray("a\r\nb\n") << QStringLiteral("a") + placeholder(0x0D) + "\nb\n";
    // Breaks of the file's own style become a plain LF in the text, whether CR LF or CR alone.
    QTest::newRow("CR LF file") << QByteArray("a\r\nb\r\n") << QStringLiteral("a\nb\n");
    QTest::newRow("CR file") << QByteArray("a\rb\r") << QStringLiteral("a\nb\n");
}

void TestMemoText::textFromBytes_showsValidUtf8AndPlaceholders()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    // The break style is chosen from the bytes alone, then used in both directions, so the
    // conversion must round-trip exactly.
    const LineBreak lineBreak = brindel::app::lineBreakOf(bytes);
    QCOMPARE(brindel::app::textFromBytes(bytes, lineBreak), text);
    QCOMPARE(brindel::app::bytesFromText(text, lineBreak), bytes);
}

void TestMemoText::loadMemo_showsWindows1250LettersAsPlaceholders()
{
    // "Žluťoučký kůň" in Windows-1250, as a user's old file holds it.
    const QByteArray windows1250("\x8Elu\x9Dou\xE8k\xFD k\xF9\xF2\r\n");
    const QString path = m_dir.filePath(QStringLiteral("cp1250.txt"));
    writeFile(path, windows1250);

    QPlainTextEdit memo;
    brindel::app::loadMemo(memo, path);
    const QString expected = QString(placeholder(0x8E)) + "lu" + placeholder(0x9D) + "ou"
                             + placeholder(0xE8) + "k" + placeholder(0xFD) + " k"
                             + placeholder(0xF9) + placeholder(0xF2) + "\n";
    // Each byte that is not valid UTF-8 shows as its own placeholder, while the CR LF still reads
    // as one break.
    QCOMPARE(brindel::app::memoText(memo), expected);
}

void TestMemoText::saveMemo_writesTypedTextAsUtf8WithTheLoadedLineBreaks()
{
    const QString path = m_dir.filePath(QStringLiteral("typed.txt"));
    QPlainTextEdit memo;
    // The window was never loaded, so typed text is saved as UTF-8 with LF breaks.
    memo.setPlainText(QStringLiteral("Kůň\nčte\u00A0noviny"));
    brindel::app::saveMemo(memo, path);
    QCOMPARE(readFile(path), QStringLiteral("Kůň\nčte\u00A0noviny").toUtf8());

    // A window that holds a CR LF file goes on writing CR LF, also for the lines typed into it.
    writeFile(path, "první\r\n");
    brindel::app::loadMemo(memo, path);
    // The appended paragraph starts a new line, so the text becomes "první\n\ndruhá" and each of
    // its two LFs is written as CR LF.
    memo.appendPlainText(QStringLiteral("druhá"));
    brindel::app::saveMemo(memo, path);
    QCOMPARE(readFile(path), QStringLiteral("první\r\n\r\ndruhá").toUtf8());

    // Cleared, it forgets them.
    brindel::app::clearMemo(memo);
    QVERIFY(memo.document()->isEmpty());
    memo.setPlainText(QStringLiteral("a\nb"));
    brindel::app::saveMemo(memo, path);
    QCOMPARE(readFile(path), QByteArray("a\nb"));
}

void TestMemoText::memoLines_countsAsTheWindowsDo_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("empty") << QString() << QStringList();
    QTest::newRow("one line") << "a" << QStringList{"a"};
    QTest::newRow("two lines") << "a\nb" << QStringList{"a", "b"};
    // A break after the last line adds no empty line, unlike a text made only of a break.
    QTest::newRow("break after the last line") << "a\nb\n" << QStringList{"a", "b"};
    // A lone break yields one empty line, not none, which keeps it apart from the empty text.
    QTest::newRow("only a break") << "\n" << QStringList{""};
    QTest::newRow("empty middle line") << "a\n\nb" << QStringList{"a", "", "b"};
    QTest::newRow("no-break space kept") << "a\u00A0b" << QStringList{"a\u00A0b"};
}

void TestMemoText::memoLines_countsAsTheWindowsDo()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QPlainTextEdit memo;
    memo.setPlainText(text);
    QCOMPARE(brindel::app::memoLines(memo), lines);
}

void TestMemoText::loadMemo_missingFile_throwsNamingItAndKeepsTheText()
{
    QPlainTextEdit memo;
    memo.setPlainText(QStringLiteral("zůstane"));
    // The name carries non-ASCII letters, so the path in the error is also checked to survive the
    // conversion to and from std::string.
    const QString missing = m_dir.filePath(QStringLiteral("chybí.txt"));
    try {
        brindel::app::loadMemo(memo, missing);
        QFAIL("no error for a missing file");
    } catch (const brindel::engine::FileError& error) {
        QCOMPARE(QString::fromStdString(error.path()), missing);
        QCOMPARE(error.operation(), brindel::engine::FileOperation::Open);
        QVERIFY(!error.reason().empty());
    }
    // A failed load must leave the window's earlier text untouched.
    QCOMPARE(memo.toPlainText(), QStringLiteral("zůstane"));
}

void TestMemoText::saveMemo_uncreatableFile_throwsNamingIt()
{
    QPlainTextEdit memo;
    memo.setPlainText(QStringLiteral("text"));
    // The parent directory does not exist, so the file cannot be created.
    const QString path = m_dir.filePath(QStringLiteral("no-such-dir/out.txt"));
    QVERIFY_THROWS_EXCEPTION(brindel::engine::FileError, brindel::app::saveMemo(memo, path));
    try {
        // The second call repeats the failure so its message can be checked to contain the full
        // path.
        brindel::app::saveMemo(memo, path);
    } catch (const brindel::engine::FileError& error) {
        QVERIFY2(QString::fromUtf8(error.what()).contains(path), error.what());
    }
}

// The tests build QPlainTextEdit widgets, which need the application object that this main
// creates.
QTEST_MAIN(TestMemoText)
#include "test_memo_text.moc"
