// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/file_error.h"

#include <cerrno>
#include <system_error>

namespace brindel::engine {

// Gives the verb that FileError's message puts after "cannot", so FileOperation::Read yields a
// message starting "cannot read".
std::string_view operationVerb(FileOperation operation) noexcept
{
    switch (operation) {
    case FileOperation::Open:
        return "open";
    case FileOperation::Create:
        return "create";
    case FileOperation::Read:
        return "read";
    case FileOperation::Write:
        return "write";
    case FileOperation::Seek:
        return "seek";
    case FileOperation::Size:
        return "size";
    case FileOperation::Truncate:
        return "truncate";
    case FileOperation::Sync:
        return "sync";
    case FileOperation::Close:
        return "close";
    case FileOperation::Rename:
        return "rename";
    case FileOperation::Link:
        return "link";
    case FileOperation::Remove:
        return "remove";
    case FileOperation::List:
        return "list";
    }
    // Reached only for a value outside the listed enumerators, such as one cast from an integer,
    // so the message still reads as a sentence.
    return "use";
}

// Joins verb, quoted path and reason: Open on "a.txt" with reason "No such file or directory"
// gives cannot open "a.txt": No such file or directory. The parts also stay stored separately,
// with the code.
FileError::FileError(FileOperation operation, std::string path, std::string reason, int code)
    : std::runtime_error("cannot " + std::string(operationVerb(operation)) + " \"" + path +
                         "\": " + reason),
      m_operation(operation), m_path(std::move(path)), m_reason(std::move(reason)), m_code(code)
{
}

FileError FileError::fromErrno(FileOperation operation, std::string path)
{
    // Reads errno here, so call this before anything else that could change it.
    return fromCode(operation, std::move(path), errno);
}

FileError FileError::fromCode(FileOperation operation, std::string path, int code)
{
    // The system category's message is strerror's text, without strerror's shared buffer.
    return FileError(operation, std::move(path), std::system_category().message(code), code);
}

bool FileError::endsARun() const noexcept
{
    // Only out-of-space, over-quota and I/O errors count; any other code gives false.
    return m_code == ENOSPC || m_code == EDQUOT || m_code == EIO;
}

} // namespace brindel::engine
