// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>
#include <optional>

class QFileDialog;
class QWidget;

namespace brindel::app::toolkit {

// Every modal box and file dialog of the program goes through this interface, so tests can
// answer them. Message boxes have a fixed kind and a single OK button.
class Dialogs
{
public:
    virtual ~Dialogs() = default;

    virtual void information(const QString& text) = 0;
    virtual void warning(const QString& text) = 0;
    virtual void error(const QString& text) = 0;
    // The box for an error that ended a command: shows `text` and lets the user go on (true)
    // or end the program (false).
    [[nodiscard]] virtual bool unhandledError(const QString& text) = 0;
    // Runs a file dialog modally; the chosen file name, or nullopt when cancelled.
    [[nodiscard]] virtual std::optional<QString> runFileDialog(QFileDialog& dialog) = 0;
};

// The real boxes and dialogs, modal over `parent`.
class QtDialogs : public Dialogs
{
public:
    explicit QtDialogs(QWidget* parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget* parent) { m_parent = parent; }

    void information(const QString& text) override;
    void warning(const QString& text) override;
    void error(const QString& text) override;
    [[nodiscard]] bool unhandledError(const QString& text) override;
    [[nodiscard]] std::optional<QString> runFileDialog(QFileDialog& dialog) override;

private:
    QWidget* m_parent;
};

// A file dialog that is made the first time it is used, and then kept for the window's life.
// Making a QFileDialog starts Qt's file-system model on a directory, and destroying one writes
// Qt's dialog settings: a run that never opens a dialog does neither. A new dialog opens in the
// working directory, whatever an earlier run left in those settings.
class LazyFileDialog
{
public:
    // `setUp` gives the new dialog its mode and options; the dialog becomes a child of
    // `parent`, named `objectName`.
    LazyFileDialog(QWidget* parent, QString objectName, std::function<void(QFileDialog&)> setUp);

    // The dialog, made now if it does not exist yet.
    QFileDialog& operator*();
    QFileDialog* operator->() { return &**this; }
    [[nodiscard]] bool isMade() const noexcept { return m_dialog != nullptr; }

private:
    QWidget* m_parent;
    QString m_objectName;
    std::function<void(QFileDialog&)> m_setUp;
    QFileDialog* m_dialog = nullptr; // owned by m_parent
};

} // namespace brindel::app::toolkit
