// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/file_error.h"

#include <cerrno>
#include <system_error>

namespace brindel::engine {

FileError::FileError(std::string operation, std::string path, std::string reason)
    : std::runtime_error("cannot " + operation + " \"" + path + "\": " + reason),
      m_operation(std::move(operation)), m_path(std::move(path)), m_reason(std::move(reason))
{
}

FileError FileError::fromErrno(std::string operation, std::string path)
{
    const int error = errno;
    // The system category's message is strerror's text, without strerror's shared buffer.
    return FileError(std::move(operation), std::move(path),
                     std::system_category().message(error));
}

} // namespace brindel::engine
