// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/streams.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace brindel::cli {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFileFailure = 1; // a file could not be read, written or converted
inline constexpr int kExitUsage = 2;       // the command line cannot be carried out

// The whole of brindel-convert: parses `arguments` (without the program name), converts, and
// returns the exit status. Converted data, --help, --list, --detect and --version go to `out`;
// diagnostics go to `err` as "brindel-convert: error: ...". A progress bar is drawn on `err`
// only when `errIsTerminal` and the input is larger than a few MB. Never throws.
[[nodiscard]] int run(const std::vector<std::string>& arguments, ByteReader& in, ByteWriter& out,
                      std::ostream& err, bool errIsTerminal);

// The same over standard streams of the caller's choosing (string streams in tests).
[[nodiscard]] int run(const std::vector<std::string>& arguments, std::istream& in,
                      std::ostream& out, std::ostream& err);

} // namespace brindel::cli
