// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace brindel::app {

// The directory text of the directory mode for a file the user picked inside the directory:
// its directory followed by one "/". The directory is the name up to its last "/", which is
// dropped unless it is the first character or follows another "/": "/data/a.txt" gives
// "/data/", "/a.txt" gives "//" (the root and a second delimiter). A name without any "/" lies
// in the current directory and gives "./".
[[nodiscard]] QString directoryText(const QString& fileName);

// The directory text of a directory itself, as picking a file inside it gives: "/data/sub" and
// "/data/sub/" give "/data/sub/", the root "/" gives "//".
[[nodiscard]] QString directoryTextOfDirectory(const QString& directory);

} // namespace brindel::app
