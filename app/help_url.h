// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QUrl>

namespace brindel::app {

// The host built into the program (the build setting BRINDEL_HELP_HOST).
[[nodiscard]] QString builtInHelpHost();

// The help page on `host`: https://<host>/brindel/. A host may carry a port ("localhost:8080").
// Returns an invalid QUrl when `host` is empty or not a plain host name.
[[nodiscard]] QUrl helpPageUrlFor(const QString& host);

// The help page that "Nápověda" opens. The environment variable BRINDEL_HELP_HOST, when set to a
// usable host, replaces the built-in host; it is read once, at the first call.
[[nodiscard]] QUrl helpPageUrl();

} // namespace brindel::app
