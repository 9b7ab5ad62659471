// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/memo_text.h"

#include "engine/file.h"
#include "engine/utf8_sequence.h"

#include <QColor>
#include <QFile>
#include <QPlainTextEdit>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QVariant>

#include <array>
#include <cstddef>
#include <span>
#include <string>

namespace brindel::app {

namespace {

constexpr char16_t kPlaceholderBase = 0xF700;        // U+F700 + byte
constexpr char16_t kCrPlaceholder = 0xF700 + 0x0D;   // a CR that is no line break
constexpr char16_t kFirstBytePlaceholder = 0xF780;   // the byte 0x80
constexpr char16_t kLastBytePlaceholder = 0xF7FF;    // the byte 0xFF
constexpr char16_t kReplacementCharacter = 0xFFFD;

// The memo property that holds the line breaks of the file last loaded into it.
constexpr const char* kLineBreakProperty = "brindelLineBreak";

// True for U+F70D and for U+F780..U+F7FF only. Every other character from U+F700 to U+F77F stays
// an ordinary character, so a typed U+F741 is saved as its three UTF-8 bytes, not as the byte
// 0x41.
[[nodiscard]] constexpr bool isPlaceholder(char32_t c) noexcept
{
    return c == kCrPlaceholder || (c >= kFirstBytePlaceholder && c <= kLastBytePlaceholder);
}

// Characters that valid UTF-8 in a file may hold but that cannot stand in the window as
// themselves: the placeholders (they would come back as single bytes) and the characters the
// window turns into line breaks.
[[nodiscard]] constexpr bool mustEscape(char32_t c) noexcept
{
    return isPlaceholder(c) || c == 0x2029 || c == 0xFDD0 || c == 0xFDD1;
}

// A character above U+FFFF takes two UTF-16 units in a QString, a high and a low surrogate; every
// other character takes one.
void appendCodePoint(QString& text, char32_t c)
{
    if (c > 0xFFFF) {
        text.append(QChar::highSurrogate(c));
        text.append(QChar::lowSurrogate(c));
    } else {
        text.append(QChar(static_cast<char16_t>(c)));
    }
}

// Picks the 1- to 4-byte UTF-8 form by the size of the code point. For example U+00E9 is below
// 0x800, so it gives 0xC0|(0xE9>>6) = 0xC3 and then 0x80|(0xE9&0x3F) = 0xA9.
void appendUtf8(QByteArray& bytes, char32_t c)
{
    const auto byte = [](char32_t value) { return static_cast<char>(value); };
    if (c < 0x80) {
        bytes.append(byte(c));
    } else if (c < 0x800) {
        bytes.append(byte(0xC0 | (c >> 6)));
        bytes.append(byte(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        bytes.append(byte(0xE0 | (c >> 12)));
        bytes.append(byte(0x80 | ((c >> 6) & 0x3F)));
        bytes.append(byte(0x80 | (c & 0x3F)));
    } else {
        bytes.append(byte(0xF0 | (c >> 18)));
        bytes.append(byte(0x80 | ((c >> 12) & 0x3F)));
        bytes.append(byte(0x80 | ((c >> 6) & 0x3F)));
        bytes.append(byte(0x80 | (c & 0x3F)));
    }
}

// Paints the placeholders so that the bytes they stand for stand out, whatever the font draws
// for a private-use character.
class PlaceholderHighlighter : public QSyntaxHighlighter
{
public:
    explicit PlaceholderHighlighter(QTextDocument* document) : QSyntaxHighlighter(document)
    {
        setObjectName(QStringLiteral("placeholderHighlighter"));
        m_format.setBackground(QColor(0xFF, 0xC8, 0x80));
        m_format.setForeground(QColor(0x90, 0x00, 0x00));
    }

protected:
    void highlightBlock(const QString& text) override
    {
        // The loop walks UTF-16 units. A surrogate never lies in the placeholder ranges, so no
        // character above U+FFFF is ever painted.
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (isPlaceholder(text.at(i).unicode()))
                setFormat(static_cast<int>(i), 1, m_format);
        }
    }

private:
    QTextCharFormat m_format;
};

void showPlaceholders(QPlainTextEdit& memo)
{
    // Loading a memo again must not add a second highlighter to the same document. The highlighter
    // becomes a child of the document, which owns it from then on.
    if (memo.document()->findChild<PlaceholderHighlighter*>() == nullptr)
        new PlaceholderHighlighter(memo.document());
}

[[nodiscard]] LineBreak memoLineBreak(const QPlainTextEdit& memo)
{
    const QVariant stored = memo.property(kLineBreakProperty);
    // The property holds the enum as an int. A memo never loaded, or emptied by clearMemo, has no
    // valid property, so it saves with LF.
    return stored.isValid() ? static_cast<LineBreak>(stored.toInt()) : LineBreak::Lf;
}

[[nodiscard]] std::string systemName(const QString& path)
{
    // QFile::encodeName gives the path in the file system's 8-bit encoding, which is the form the
    // engine's file calls take.
    return QFile::encodeName(path).toStdString();
}

} // namespace

LineBreak lineBreakOf(QByteArrayView bytes)
{
    bool anyCr = false;
    bool anyLf = false;
    bool bareLf = false;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r') {
            anyCr = true;
        } else if (bytes[i] == '\n') {
            anyLf = true;
            // An LF at the very start of the bytes, or after any byte but CR, marks the file as LF
            // even when other LFs follow a CR.
            if (i == 0 || bytes[i - 1] != '\r')
                bareLf = true;
        }
    }
    // Examples: "a\r\nb\n" gives Lf because its second LF is bare; "a\r\nb\r\n" gives CrLf; "a\rb"
    // gives Cr; empty bytes give Lf.
    if (anyLf)
        return bareLf ? LineBreak::Lf : LineBreak::CrLf;
    return anyCr ? LineBreak::Cr : LineBreak::Lf;
}

QString textFromBytes(QByteArrayView bytes, LineBreak lineBreak)
{
    const std::span<const unsigned char> data(reinterpret_cast<const unsigned char*>(bytes.data()),
                                              static_cast<std::size_t>(bytes.size()));
    QString text;
    text.reserve(bytes.size());
    std::size_t i = 0;
    while (i < data.size()) {
        const unsigned char byte = data[i];
        // In CrLf mode a CR with no LF after it, as in "a\rb\r\n", falls through to U+F70D. In Lf
        // mode every CR does.
        if (byte == '\r') {
            if (lineBreak == LineBreak::Cr) {
                text.append(QLatin1Char('\n'));
            } else if (lineBreak == LineBreak::CrLf && i + 1 < data.size() && data[i + 1] == '\n') {
                text.append(QLatin1Char('\n'));
                ++i; // the LF of this CR LF
            } else {
                text.append(QChar(kCrPlaceholder));
            }
            ++i;
        } else if (byte < 0x80) {
            // Every ASCII byte except CR maps to the same character. LF needs no branch of its own
            // because it is already the window's line break.
            text.append(QLatin1Char(static_cast<char>(byte)));
            ++i;
        } else {
            const engine::Utf8Sequence sequence = engine::readUtf8Sequence(data.subspan(i));
            // Example: a file holding U+F780 as the valid bytes EF 9E 80 gets length 3, but
            // mustEscape refuses it. It therefore shows as U+F7EF U+F79E U+F780 and is saved back
            // as those same three bytes.
            if (sequence.length != 0 && !mustEscape(sequence.codePoint)) {
                appendCodePoint(text, sequence.codePoint);
                i += sequence.length;
            } else {
                // Not valid UTF-8 here (or a character to escape): each byte on its own.
                const std::size_t count = sequence.length != 0 ? sequence.length : 1;
                for (std::size_t k = 0; k < count; ++k)
                    text.append(QChar(static_cast<char16_t>(kPlaceholderBase + data[i + k])));
                // The count is at least 1, so the loop always moves forward, even on bytes that
                // are not valid UTF-8.
                i += count;
            }
        }
    }
    return text;
}

QByteArray bytesFromText(const QString& text, LineBreak lineBreak)
{
    const char* newline = lineBreak == LineBreak::CrLf ? "\r\n"
                          : lineBreak == LineBreak::Cr ? "\r"
                                                       : "\n";
    QByteArray bytes;
    // The reserve is only a first guess. The array grows past it when characters need up to four
    // bytes each.
    bytes.reserve(text.size() + text.size() / 2);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text.at(i).unicode();
        char32_t c = unit;
        // A valid surrogate pair is joined into one code point before encoding, and the extra ++i
        // skips its low unit.
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size()
            && text.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(unit, text.at(i + 1).unicode());
            ++i;
        } else if (QChar::isSurrogate(unit)) {
            c = kReplacementCharacter; // half a pair has no UTF-8 form
        }
        // Each "\n" becomes the memo's line-break sequence. Each placeholder becomes the single
        // byte it stands for: U+F7FF gives 0xFF and U+F70D gives 0x0D.
        if (c == '\n')
            bytes.append(newline);
        else if (isPlaceholder(c))
            bytes.append(static_cast<char>(c - kPlaceholderBase));
        else
            appendUtf8(bytes, c);
    }
    return bytes;
}

QString textFromBytes(QByteArrayView bytes)
{
    return textFromBytes(bytes, LineBreak::Lf);
}

QByteArray bytesFromText(const QString& text)
{
    return bytesFromText(text, LineBreak::Lf);
}

QString memoText(const QPlainTextEdit& memo)
{
    // toPlainText() would turn no-break spaces into spaces; the raw text keeps every character
    // and separates the lines with U+2029, which the file text never holds as such.
    QString text = memo.document()->toRawText();
    // In the raw text U+2029 separates the blocks. Replacing it gives the "\n" that bytesFromText
    // turns into the file's line break.
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

QStringList memoLines(const QPlainTextEdit& memo)
{
    const QString text = memoText(memo);
    if (text.isEmpty())
        return {};
    QStringList lines = text.split(QLatin1Char('\n'));
    // Example: "a\nb\n" splits into "a", "b" and "", and the trailing empty item is dropped. A
    // lone "\n" keeps one empty line.
    if (text.endsWith(QLatin1Char('\n')))
        lines.removeLast();
    return lines;
}

void loadMemo(QPlainTextEdit& memo, const QString& path)
{
    engine::File file = engine::File::openForReading(systemName(path));
    QByteArray bytes;
    std::array<unsigned char, 65536> buffer{};
    // Reads 64 KiB chunks until read returns 0. The memo is touched only after the whole file is
    // read, so a failing open or read leaves its text and line-break property as they were.
    for (std::size_t count = file.read(buffer); count != 0; count = file.read(buffer))
        bytes.append(reinterpret_cast<const char*>(buffer.data()), static_cast<qsizetype>(count));
    file.close();

    const LineBreak lineBreak = lineBreakOf(bytes);
    showPlaceholders(memo);
    memo.setPlainText(textFromBytes(bytes, lineBreak));
    // Stored after the text is set; saveMemo reads it back through memoLineBreak.
    memo.setProperty(kLineBreakProperty, static_cast<int>(lineBreak));
}

void saveMemo(const QPlainTextEdit& memo, const QString& path)
{
    // The bytes are built before the file is opened. Truncating first means a shorter text leaves
    // none of the old file's tail behind.
    const QByteArray bytes = bytesFromText(memoText(memo), memoLineBreak(memo));
    engine::File file = engine::File::openForWriting(systemName(path));
    file.truncate();
    file.write(std::span(reinterpret_cast<const unsigned char*>(bytes.constData()),
                         static_cast<std::size_t>(bytes.size())));
    file.close();
}

void clearMemo(QPlainTextEdit& memo)
{
    memo.clear();
    // An empty QVariant makes memoLineBreak fall back to LF for the next save.
    memo.setProperty(kLineBreakProperty, QVariant());
}

} // namespace brindel::app
