// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/run.h"

#include <sstream>
#include <string>
#include <vector>

namespace brindel::test {

// What an in-process run of brindel-convert gave: its exit status and both streams.
struct CliResult
{
    int status;
    std::string out;
    std::string err;
};

// Runs brindel-convert in process with `input` as its standard input.
inline CliResult runCli(const std::vector<std::string>& arguments, const std::string& input = "")
{
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    const int status = brindel::cli::run(arguments, in, out, err);
    return {status, out.str(), err.str()};
}

} // namespace brindel::test
