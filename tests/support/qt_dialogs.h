// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/toolkit/dialogs.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace brindel::test {

enum class BoxKind
{
    Information,
    Warning,
    Error,
    UnhandledError,
};

// One message box the window showed.
struct Box
{
    BoxKind kind;
    QString text;

    friend bool operator==(const Box&, const Box&) = default;
};

// Dialogs for the window tests: records every box with its kind and text, and answers file
// dialogs and unhandled-error boxes from queues. With nothing queued, a file dialog is
// cancelled and an unhandled-error box goes on.
class ScriptedDialogs : public app::toolkit::Dialogs
{
public:
    void information(const QString& text) override;
    void warning(const QString& text) override;
    void error(const QString& text) override;
    [[nodiscard]] bool unhandledError(const QString& text) override;
    [[nodiscard]] std::optional<QString> runFileDialog(QFileDialog& dialog) override;

    // The next file dialog returns `fileName` (nullopt: the user cancels).
    void queueFileDialog(std::optional<QString> fileName);
    // The next unhandled-error box goes on (true) or ends the program (false).
    void queueUnhandledError(bool goOn);
    // Runs while a box is "shown", before the call returns: a test can look at the window then.
    void setOnBox(std::function<void(const Box&)> onBox) { m_onBox = std::move(onBox); }

    [[nodiscard]] const std::vector<Box>& boxes() const noexcept { return m_boxes; }
    // The object names of the file dialogs run, in order ("OpenDialog1", "SaveDialog1").
    [[nodiscard]] const QStringList& fileDialogs() const noexcept { return m_fileDialogs; }
    // File dialog answers and error-box answers queued but not used.
    [[nodiscard]] std::size_t unusedAnswers() const noexcept
    {
        return m_fileAnswers.size() + m_errorAnswers.size();
    }

private:
    void record(BoxKind kind, const QString& text);

    std::vector<Box> m_boxes;
    QStringList m_fileDialogs;
    std::deque<std::optional<QString>> m_fileAnswers;
    std::deque<bool> m_errorAnswers;
    std::function<void(const Box&)> m_onBox;
};

[[nodiscard]] const char* toString(BoxKind kind) noexcept;
// For QCOMPARE: "information: Tato kombinace není definována!" (caller frees with delete[]).
[[nodiscard]] char* toString(const Box& box);

} // namespace brindel::test
