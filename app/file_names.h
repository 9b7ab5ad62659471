// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <string>

namespace brindel::app {

// File names are bytes. The window holds them as text in its name fields, so the bridge between
// the two keeps every byte: a name in valid UTF-8 becomes its text, and each byte that is not
// part of valid UTF-8 is held as the lone surrogate U+DC80 + (byte - 0x80), which no valid
// text contains. The name comes back byte for byte, and the rest of it stays readable.

// A file name from a name field or an argument, as bytes for the engine's file operations.
[[nodiscard]] std::string engineFileName(const QString& name);

// A file name from the engine or the command line, for a name field or a message.
[[nodiscard]] QString displayFileName(const std::string& name);

} // namespace brindel::app
