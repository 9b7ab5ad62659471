// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up: the application, the main window Form1, the hidden About box Form2, the message
// loop. With exactly three arguments (source, target, conversion code) Form1 converts the file
// when it becomes active and then closes, which ends the program.
#include "app/brindel_icon.h"
#include "app/brindel_u.h"
#include "app/file_names.h"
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
    // The arguments as the user passed them, taken before Qt removes its own options: three
    // of them start the command-line mode, whatever they look like. Each keeps its bytes (a
    // name that is not valid UTF-8 reaches the file system unchanged).
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(brindel::app::displayFileName(argv[i]));

    // Installed before the application exists, so that what Qt says while starting is
    // discarded as well.
    if (arguments.size() == kCommandLineArguments)
        qInstallMessageHandler(discardMessage);

    QApplication application(argc, argv);

    QApplication::setWindowIcon(brindel::app::brindelIcon());
    // Desktops match the window to the installed brindel.desktop by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("brindel"));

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
