// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QUrl>

namespace brindel::app {

// The host built into the program (the build setting BRINDEL_HELP_HOST); empty when the build
// names none.
[[nodiscard]] QString builtInHelpHost();

// The help page installed with the program (the build's documentation folder), an absolute path.
[[nodiscard]] QString installedHelpPage();

// The help page on `host`: https://<host>/brindel/. A host may carry a port ("localhost:8080").
// Returns an invalid QUrl when `host` is empty or not a plain host name.
[[nodiscard]] QUrl helpPageUrlFor(const QString& host);

// The page "Nápověda" opens for the host setting `host`: the online page when the setting names
// a host, the installed page `installedPage` (a file: URL) when it is empty, blank or no usable
// host.
[[nodiscard]] QUrl helpPageUrlFor(const QString& host, const QString& installedPage);

// The page "Nápověda" opens. The host setting is the environment variable BRINDEL_HELP_HOST when
// it is set (set empty, it turns a built-in host off), the built-in host otherwise; it is read
// once, at the first call.
[[nodiscard]] QUrl helpPageUrl();

} // namespace brindel::app
