// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up: the application, the main window Form1, the hidden About box Form2, the message
// loop. With exactly three arguments (source, target, conversion code) Form1 converts the file
// when it becomes active and then closes, which ends the program.
#include "app/brindel_icon.h"
#include "app/brindel_u.h"
#include "app/printer.h"
#include "app/toolkit/dialogs.h"
#include "app/unit2.h"

#include <QApplication>
#include <QStringList>

#include <memory>

namespace {

constexpr int kCommandLineArguments = 3;

// The command-line mode writes nothing to the standard streams, Qt's own notes included.
void discardMessage(QtMsgType, const QMessageLogContext&, const QString&) {}

} // namespace

int main(int argc, char* argv[])
{
    // Installed before the application exists, so that what Qt says while starting is
    // discarded as well; withdrawn below once Qt has taken its own options from the command line.
    QtMessageHandler previousHandler = nullptr;
    const bool silent = argc - 1 == kCommandLineArguments;
    if (silent)
        previousHandler = qInstallMessageHandler(discardMessage);

    QApplication application(argc, argv);
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    if (arguments.size() == kCommandLineArguments && !silent)
        qInstallMessageHandler(discardMessage);
    else if (arguments.size() != kCommandLineArguments && silent)
        qInstallMessageHandler(previousHandler);

    QApplication::setWindowIcon(brindel::app::brindelIcon());

    brindel::app::toolkit::QtDialogs dialogs;
    const std::unique_ptr<brindel::app::Printer> printer = brindel::app::makeDefaultPrinter();

    TForm1 Form1(dialogs, *printer, arguments);
    dialogs.setParent(&Form1);
    TForm2 Form2(&Form1);
    Form1.setAboutBox(&Form2);

    Form1.show();
    QApplication::exec();
    // The program reports nothing through its exit status.
    return 0;
}
