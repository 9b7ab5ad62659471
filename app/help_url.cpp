// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/help_url.h"

#include <QByteArray>
#include <QtGlobal>

#ifndef BRINDEL_HELP_HOST
#error "BRINDEL_HELP_HOST must name the host of the help page"
#endif

namespace brindel::app {

QString builtInHelpHost()
{
    return QStringLiteral(BRINDEL_HELP_HOST);
}

QUrl helpPageUrlFor(const QString& host)
{
    const QString trimmed = host.trimmed();
    if (trimmed.isEmpty())
        return {};
    QUrl url(QStringLiteral("https://") + trimmed + QStringLiteral("/brindel/"), QUrl::StrictMode);
    // Anything beyond a host and a port (a path, a query, user information) would turn the
    // address into another page.
    if (!url.isValid() || url.host().isEmpty() || url.path() != QLatin1String("/brindel/")
        || url.hasQuery() || url.hasFragment() || !url.userInfo().isEmpty())
        return {};
    return url;
}

QUrl helpPageUrl()
{
    static const QUrl url = [] {
        const QUrl fromEnvironment = helpPageUrlFor(qEnvironmentVariable("BRINDEL_HELP_HOST"));
        return fromEnvironment.isValid() ? fromEnvironment : helpPageUrlFor(builtInHelpHost());
    }();
    return url;
}

} // namespace brindel::app
