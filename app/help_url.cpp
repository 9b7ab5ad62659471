// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/help_url.h"

#include <QByteArray>
#include <QtGlobal>

#ifndef BRINDEL_HELP_HOST
#error "BRINDEL_HELP_HOST must name the host of the help page, or be empty"
#endif
#ifndef BRINDEL_HELP_PAGE
#error "BRINDEL_HELP_PAGE must name the installed help page"
#endif

namespace brindel::app {

QString builtInHelpHost()
{
    // The macro is expanded inside QStringLiteral, so the build must define it as a string
    // literal.
    return QStringLiteral(BRINDEL_HELP_HOST);
}

QString installedHelpPage()
{
    return QStringLiteral(BRINDEL_HELP_PAGE);
}

QUrl helpPageUrlFor(const QString& host)
{
    const QString trimmed = host.trimmed();
    if (trimmed.isEmpty())
        return {};
    // StrictMode rejects malformed text instead of correcting it. The fixed path lets the check
    // below notice anything the host text added: "example.org/x" gives the path "/x/brindel/" and
    // is refused.
    QUrl url(QStringLiteral("https://") + trimmed + QStringLiteral("/brindel/"), QUrl::StrictMode);
    // Anything beyond a host and a port (a path, a query, user information) would turn the
    // address into another page.
    if (!url.isValid() || url.host().isEmpty() || url.path() != QLatin1String("/brindel/")
        || url.hasQuery() || url.hasFragment() || !url.userInfo().isEmpty())
        return {};
    return url;
}

QUrl helpPageUrlFor(const QString& host, const QString& installedPage)
{
    const QUrl online = helpPageUrlFor(host);
    // Every host that yields no valid URL falls back to the installed page.
    return online.isValid() ? online : QUrl::fromLocalFile(installedPage);
}

QUrl helpPageUrl()
{
    // The function-local static is initialised once, even when several threads call at once, so
    // later changes to the environment are not seen.
    static const QUrl url = [] {
        // A variable that is set but empty yields an empty host, and so the installed page.
        const QString host = qEnvironmentVariableIsSet("BRINDEL_HELP_HOST")
                                 ? qEnvironmentVariable("BRINDEL_HELP_HOST")
                                 : builtInHelpHost();
        return helpPageUrlFor(host, installedHelpPage());
    }();
    return url;
}

} // namespace brindel::app
