// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <stdexcept>
#include <string>

namespace brindel::engine {

// The one error type for file input/output. It carries the operation that failed ("open",
// "create", "read", "write", "seek", "close", "rename", "list", ...), the file's name as the
// caller gave it and the system's reason (strerror of errno). what() reads, for example:
//   cannot create "out/a.txt": No such file or directory
class FileError : public std::runtime_error
{
public:
    FileError(std::string operation, std::string path, std::string reason);

    // Builds the error from the current errno.
    [[nodiscard]] static FileError fromErrno(std::string operation, std::string path);

    [[nodiscard]] const std::string& operation() const noexcept { return m_operation; }
    [[nodiscard]] const std::string& path() const noexcept { return m_path; }
    [[nodiscard]] const std::string& reason() const noexcept { return m_reason; }

private:
    std::string m_operation;
    std::string m_path;
    std::string m_reason;
};

} // namespace brindel::engine
