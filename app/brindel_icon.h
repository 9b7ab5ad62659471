// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>

namespace brindel::app {

// The program's icon (a white "Č" over an orange arrow on blue), in 16, 32, 48 and 256 pixels:
// the window icon of the main window and the picture of the About box.
[[nodiscard]] QIcon brindelIcon();

} // namespace brindel::app
