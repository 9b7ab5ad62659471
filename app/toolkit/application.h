// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>

class QProgressBar;
class QRadioButton;

namespace brindel::app::toolkit {

class Dialogs;

// The application title: the text the task bar shows for the program (the conversion writes
// "37% převádění" into it). Empty until something sets it. Setting the title it already has
// does nothing.
[[nodiscard]] QString applicationTitle();
void setApplicationTitle(const QString& title);

// Lets the window handle the events that are waiting.
void processMessages();

// Selects a radio button as the user's click does: the other buttons of its group are cleared
// and, only when it was not selected before, its click handler runs. Selecting a button that is
// already selected does nothing.
void selectRadioButton(QRadioButton& button);

// Connects a radio button's click handler the way the selection rule above needs it: the handler
// runs, inside runGuarded, whenever the button becomes selected, by the user's click or by
// selectRadioButton; clicking the button that is already selected runs nothing.
void connectClick(QRadioButton& button, Dialogs& dialogs, std::function<void()> handler);

// Sets a progress bar's position, holding a value outside its range as the nearer bound.
void setPosition(QProgressBar& bar, int position);

// Runs one event handler inside the guard for unhandled errors: an exception that escapes it is
// shown by Dialogs::unhandledError with its text; when the user chooses to end the program there,
// the application quits.
void runGuarded(Dialogs& dialogs, const std::function<void()>& handler);

} // namespace brindel::app::toolkit
