// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/toolkit/application.h"

#include "app/toolkit/dialogs.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QProgressBar>
#include <QRadioButton>
#include <QWindow>

#include <algorithm>
#include <exception>

namespace brindel::app::toolkit {

namespace {

// Qt's display name falls back to the executable's name when none is set; the title we hand
// out is only ever what the program itself wrote.
QString& storedTitle()
{
    static QString title;
    return title;
}

} // namespace

QString applicationTitle()
{
    return storedTitle();
}

void setApplicationTitle(const QString& title)
{
    // A conversion sets the title after every block, mostly to the text it already shows;
    // passing an unchanged title to every window would cost more than converting the block.
    if (title == storedTitle())
        return;
    storedTitle() = title;
    // Qt appends the display name to every window title ("Brindel v 6.1 — 37% převádění"), which
    // is what the title bar and the task bar show. Qt passes a window's title to the window system
    // only when the window's title is set, so it is set again, unchanged.
    QGuiApplication::setApplicationDisplayName(title);
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (window->isVisible())
            window->setTitle(window->title());
    }
}

void processMessages()
{
    QCoreApplication::processEvents();
}

void selectRadioButton(QRadioButton& button)
{
    // connectClick ties the click handlers to the button becoming checked, so this runs the
    // handler exactly when the button was not selected before, after the group's other buttons
    // have been cleared. A handler that selects its partner, which selects it back, ends at the
    // button that is already selected.
    button.setChecked(true);
}

void connectClick(QRadioButton& button, Dialogs& dialogs, std::function<void()> handler)
{
    QObject::connect(&button, &QRadioButton::toggled, &button,
                     [&dialogs, handler = std::move(handler)](bool checked) {
                         if (checked)
                             runGuarded(dialogs, handler);
                     });
}

void setPosition(QProgressBar& bar, int position)
{
    // QProgressBar ignores a value outside its range; the design holds it as the nearer bound.
    bar.setValue(std::clamp(position, bar.minimum(), bar.maximum()));
}

void runGuarded(Dialogs& dialogs, const std::function<void()>& handler)
{
    QString text;
    try {
        handler();
        return;
    } catch (const std::exception& error) {
        text = QString::fromUtf8(error.what());
    } catch (...) {
        text = QStringLiteral("Neznámá chyba");
    }
    if (!dialogs.unhandledError(text))
        QCoreApplication::exit(0);
}

} // namespace brindel::app::toolkit
