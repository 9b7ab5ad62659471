// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <stdexcept>

class QRadioButton;

namespace brindel::test {

// Thrown, after the test has been marked failed, when a control is missing.
class MissingControl : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Reports a missing control as the test's failure, naming it and the type asked for.
[[noreturn]] void failMissingControl(const QObject& window, const char* name, const char* type);

// The window's control of type T with this object name (its fixed name, "Edit1"); never null.
// A missing control fails the test with a message naming it.
template <typename T> [[nodiscard]] T* control(const QObject& window, const char* name)
{
    T* found = window.findChild<T*>(QLatin1String(name));
    if (found == nullptr)
        failMissingControl(window, name, T::staticMetaObject.className());
    return found;
}

// Clicks a radio button with the mouse on its indicator, where a user's click lands (the
// centre of a stretched button lies outside it and would not select it).
void clickIndicator(QRadioButton& button);

// What a real message box showed, and whether it was answered.
struct MessageBoxSeen
{
    bool answered = false;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString text;
    QStringList buttons; // button texts, mnemonics ("&") removed
};

// Answers the next real modal QMessageBox: from a zero-delay timer set up now (before the
// blocking call) it waits for the box to be the active modal widget and clicks the button whose
// text (without "&") is `buttonText`, or the box's only button when `buttonText` is empty.
[[nodiscard]] std::shared_ptr<MessageBoxSeen> answerNextMessageBox(const QString& buttonText = {});

// The visible top-level windows' object names or titles: cleanup() checks none is left.
[[nodiscard]] QStringList visibleTopLevelWindows();

} // namespace brindel::test
