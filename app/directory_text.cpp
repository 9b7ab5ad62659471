// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/directory_text.h"

namespace brindel::app {

QString directoryText(const QString& fileName)
{
    constexpr QChar kDelimiter = QLatin1Char('/');
    // A bare name lies in the current directory. Taken as it stands, its empty directory would
    // become the root "/", and the directory mode would convert the root's files.
    const QString name = fileName.contains(kDelimiter) ? fileName : QStringLiteral("./") + fileName;
    QString directory = name.left(name.lastIndexOf(kDelimiter) + 1);
    const qsizetype last = directory.size() - 1;
    if (last > 0 && directory.at(last - 1) != kDelimiter)
        directory.chop(1);
    return directory + kDelimiter;
}

QString directoryTextOfDirectory(const QString& directory)
{
    // Any name inside the directory: the rule above takes its directory.
    QString inside = directory;
    while (inside.size() > 1 && inside.endsWith(QLatin1Char('/')))
        inside.chop(1);
    if (!inside.endsWith(QLatin1Char('/')))
        inside += QLatin1Char('/');
    return directoryText(inside + QStringLiteral("entry"));
}

} // namespace brindel::app
