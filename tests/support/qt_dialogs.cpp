// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/qt_dialogs.h"

#include <QFileDialog>
#include <QTest>

namespace brindel::test {

void ScriptedDialogs::record(BoxKind kind, const QString& text)
{
    // The box is stored before the callback runs, so boxes() already includes it when the test
    // looks.
    m_boxes.push_back(Box{kind, text});
    if (m_onBox)
        m_onBox(m_boxes.back());
}

void ScriptedDialogs::information(const QString& text)
{
    record(BoxKind::Information, text);
}

void ScriptedDialogs::warning(const QString& text)
{
    record(BoxKind::Warning, text);
}

void ScriptedDialogs::error(const QString& text)
{
    record(BoxKind::Error, text);
}

// Answers are used in queue order, and an empty queue means go on. After
// queueUnhandledError(false), the first box returns false and the second returns true.
bool ScriptedDialogs::unhandledError(const QString& text)
{
    record(BoxKind::UnhandledError, text);
    if (m_errorAnswers.empty())
        return true;
    const bool goOn = m_errorAnswers.front();
    m_errorAnswers.pop_front();
    return goOn;
}

std::optional<QString> ScriptedDialogs::runFileDialog(QFileDialog& dialog)
{
    // The dialog's name is recorded even when no answer is queued.
    m_fileDialogs.append(dialog.objectName());
    // No queued answer cancels the dialog.
    if (m_fileAnswers.empty())
        return std::nullopt;
    // Taken apart rather than copied whole: GCC's optimiser otherwise warns that the copied
    // optional may be used uninitialised.
    const bool confirmed = m_fileAnswers.front().has_value();
    const QString name = m_fileAnswers.front().value_or(QString());
    m_fileAnswers.pop_front();
    // A queued nullopt is used up and cancels the dialog.
    if (!confirmed)
        return std::nullopt;
    return name;
}

void ScriptedDialogs::queueFileDialog(std::optional<QString> fileName)
{
    m_fileAnswers.push_back(std::move(fileName));
}

void ScriptedDialogs::queueUnhandledError(bool goOn)
{
    m_errorAnswers.push_back(goOn);
}

const char* toString(BoxKind kind) noexcept
{
    switch (kind) {
    case BoxKind::Information:
        return "information";
    case BoxKind::Warning:
        return "warning";
    case BoxKind::Error:
        return "error";
    case BoxKind::UnhandledError:
        return "unhandled error";
    }
    // Reached only for a value outside the four enumerators.
    return "?";
}

char* toString(const Box& box)
{
    const QString text = QString::fromLatin1(toString(box.kind)) + QStringLiteral(": ") + box.text;
    // QTest::toString allocates the buffer with new[]. QCOMPARE frees it.
    return QTest::toString(text);
}

} // namespace brindel::test
