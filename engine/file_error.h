// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace brindel::engine {

// The file operation that failed.
enum class FileOperation
{
    Open,
    Create,
    Read,
    Write,
    Seek,
    Size,
    Truncate,
    Sync,
    Close,
    Rename,
    Link,
    Remove,
    List,
};

// The verb of an operation as messages say it ("open", "create", "read", ...).
[[nodiscard]] std::string_view operationVerb(FileOperation operation) noexcept;

// The one error type for file input/output. It carries the operation that failed, the file's
// name as the caller gave it, the system's reason (strerror of errno) and the errno value (0
// when the failure did not come from the system). what() reads, for example:
//   cannot create "out/a.txt": No such file or directory
class FileError : public std::runtime_error
{
public:
    FileError(FileOperation operation, std::string path, std::string reason, int code = 0);

    // Builds the error from the current errno.
    [[nodiscard]] static FileError fromErrno(FileOperation operation, std::string path);
    // Builds the error from an errno value.
    [[nodiscard]] static FileError fromCode(FileOperation operation, std::string path, int code);

    [[nodiscard]] FileOperation operation() const noexcept { return m_operation; }
    [[nodiscard]] const std::string& path() const noexcept { return m_path; }
    [[nodiscard]] const std::string& reason() const noexcept { return m_reason; }
    [[nodiscard]] int code() const noexcept { return m_code; }
    // True for a full disk, an exceeded quota and an input/output error: a failure that the
    // next file of a run would meet as well.
    [[nodiscard]] bool endsARun() const noexcept;

private:
    FileOperation m_operation;
    std::string m_path;
    std::string m_reason;
    int m_code;
};

// A value, or the FileError that says why there is none. Reads like an optional: test it, then
// take the value with * or ->; error() is the reason when it is empty.
template <typename T> class OrFileError
{
public:
    OrFileError(T value) : m_content(std::move(value)) {}         // NOLINT: implicit on purpose
    OrFileError(FileError error) : m_content(std::move(error)) {} // NOLINT: implicit on purpose

    [[nodiscard]] bool hasValue() const noexcept { return m_content.index() == 0; }
    explicit operator bool() const noexcept { return hasValue(); }
    [[nodiscard]] T& operator*() { return std::get<0>(m_content); }
    [[nodiscard]] const T& operator*() const { return std::get<0>(m_content); }
    [[nodiscard]] T* operator->() { return &std::get<0>(m_content); }
    [[nodiscard]] const T* operator->() const { return &std::get<0>(m_content); }
    [[nodiscard]] const FileError& error() const { return std::get<1>(m_content); }

private:
    std::variant<T, FileError> m_content;
};

} // namespace brindel::engine
