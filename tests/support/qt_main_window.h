// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/brindel_u.h"
#include "support/qt_dialogs.h"
#include "support/qt_printer.h"

#include <QStringList>

namespace brindel::test {

// A fresh main window with scripted dialogs and a recording printer, for one test.
struct MainWindowFixture
{
    explicit MainWindowFixture(QStringList arguments = {})
        : window(dialogs, printer, std::move(arguments))
    {
    }

    ScriptedDialogs dialogs;
    RecordingPrinter printer;
    TForm1 window;
};

} // namespace brindel::test
