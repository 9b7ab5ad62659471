// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/brindel_icon.h"

namespace brindel::app {

QIcon brindelIcon()
{
    QIcon icon;
    for (const int size : {16, 32, 48, 256})
        icon.addFile(QStringLiteral(":/brindel/brindel-%1.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace brindel::app
