// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

class QPlainTextEdit;

namespace brindel::app {

// The text windows hold bytes losslessly: valid UTF-8 shows as text, and every byte that is
// not valid UTF-8 is kept as a reserved placeholder character that turns back into the same
// byte when the text is saved.
//
// The placeholders are private-use characters: U+F780..U+F7FF stand for the bytes 0x80..0xFF
// (U+F700 + byte), and U+F70D for a CR byte that is not part of the file's line breaks. A file
// that holds one of these characters, or U+2029, U+FDD0 or U+FDD1 (which the window would turn
// into a line break), as valid UTF-8 shows it as the placeholders of its bytes, so it is saved
// back unchanged too. A placeholder character typed or pasted into a window is saved as its
// byte.
//
// Line breaks: a file whose every LF follows a CR keeps CR LF, a file with CR but no LF keeps
// CR, any other keeps LF. Within that choice every line break shows as a window line and is
// saved as it was; a CR that is not part of such a break shows as U+F70D. Nothing is added or
// dropped: a file without a line break after its last line is saved without one, and no
// byte-order mark is added (a UTF-8 one in the file is kept as the character U+FEFF).
enum class LineBreak
{
    Lf,
    CrLf,
    Cr,
};

// The line breaks a file's bytes use, as described above.
[[nodiscard]] LineBreak lineBreakOf(QByteArrayView bytes);

// Bytes to window text and back, with the given line breaks. For any bytes,
// bytesFromText(textFromBytes(b, lineBreakOf(b)), lineBreakOf(b)) == b.
[[nodiscard]] QString textFromBytes(QByteArrayView bytes, LineBreak lineBreak);
[[nodiscard]] QByteArray bytesFromText(const QString& text, LineBreak lineBreak);
// The same with LF line breaks: every CR byte shows as U+F70D. Also a lossless pair.
[[nodiscard]] QString textFromBytes(QByteArrayView bytes);
[[nodiscard]] QByteArray bytesFromText(const QString& text);

// The memo's whole text, every character as it holds it (a no-break space stays one), lines
// separated by "\n".
[[nodiscard]] QString memoText(const QPlainTextEdit& memo);

// The memo's lines as the windows count them: an empty memo has none, and a line break after
// the last line does not start another ("a\nb" and "a\nb\n" both have two lines).
[[nodiscard]] QStringList memoLines(const QPlainTextEdit& memo);

// Replaces the memo's text with the file's content and remembers the file's line breaks for
// saveMemo; throws engine::FileError naming the file. Placeholders show highlighted.
void loadMemo(QPlainTextEdit& memo, const QString& path);
// Saves the memo's text into the file (created or overwritten) with the line breaks of the file
// last loaded into it (LF when none was); throws engine::FileError.
void saveMemo(const QPlainTextEdit& memo, const QString& path);
// Empties the memo and forgets the line breaks of the file last loaded into it.
void clearMemo(QPlainTextEdit& memo);

} // namespace brindel::app
