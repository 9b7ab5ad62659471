// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Renders the main window into a PNG file, for the README:
//   QT_QPA_PLATFORM=offscreen brindel-screenshot docs/main-window.png
// The window is in its start-up state, with a line of Czech text in the input window.
#include "app/brindel_u.h"
#include "app/printer.h"
#include "app/toolkit/dialogs.h"

#include <QApplication>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTextStream>

#include <memory>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2) {
        QTextStream(stderr) << "usage: brindel-screenshot OUTPUT.png\n";
        return 2;
    }

    brindel::app::toolkit::QtDialogs dialogs;
    const std::unique_ptr<brindel::app::Printer> printer = brindel::app::makeDefaultPrinter();
    TForm1 window(dialogs, *printer, {});
    window.Memo1->setPlainText(QStringLiteral("Příliš žluťoučký kůň úpěl ďábelské ódy."));
    window.show();
    QCoreApplication::processEvents();

    if (!window.grab().save(arguments.at(1), "PNG")) {
        QTextStream(stderr) << "brindel-screenshot: cannot write " << arguments.at(1) << '\n';
        return 1;
    }
    return 0;
}
