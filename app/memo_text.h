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
[[nodiscard]] QString textFromBytes(QByteArrayView bytes);
[[nodiscard]] QByteArray bytesFromText(const QString& text);

// The memo's lines as the windows count them: an empty memo has none.
[[nodiscard]] QStringList memoLines(const QPlainTextEdit& memo);

// Replaces the memo's text with the file's content; throws engine::FileError naming the file.
void loadMemo(QPlainTextEdit& memo, const QString& path);
// Saves the memo's text into the file (created or overwritten); throws engine::FileError.
void saveMemo(const QPlainTextEdit& memo, const QString& path);

} // namespace brindel::app
