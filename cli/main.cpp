// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/run.h"

#include <iostream>
#include <unistd.h>

int main(int argc, char** argv)
{
    // The arguments without the program name, as parseArguments expects.
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    brindel::cli::FileReader in(brindel::engine::File::borrow(STDIN_FILENO, "standard input"));
    brindel::cli::FileWriter out(brindel::engine::File::borrow(STDOUT_FILENO, "standard output"));
    // Standard input and output go in as borrowed files. The last argument tells run whether
    // standard error is a terminal.
    return brindel::cli::run(arguments, in, out, std::cerr, ::isatty(STDERR_FILENO) == 1);
}
