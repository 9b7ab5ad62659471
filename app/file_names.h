// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <string>

namespace brindel::app {

// A file name from a name field or an argument, in the encoding the file system uses, for the
// engine's file operations.
[[nodiscard]] inline std::string engineFileName(const QString& name)
{
    return QFile::encodeName(name).toStdString();
}

// A file name from the engine, for a name field or a message.
[[nodiscard]] inline QString displayFileName(const std::string& name)
{
    return QFile::decodeName(QByteArray::fromStdString(name));
}

} // namespace brindel::app
