// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/file.h"
#include "engine/file_error.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace brindel::engine {

// The start of a regular file, read once for a look at it (the code-page detection) and then
// handed to the conversion, which goes on reading where it ended: the file is not read twice.
// The file stays open, positioned after `bytes`.
struct ReadAhead
{
    File file;
    std::vector<unsigned char> bytes;

    // The file as it was when read, taken before the read.
    FileIdentity identity;

    // True when `name` still leads to the file that was read, unchanged (FileIdentity). A file
    // replaced or written since is read anew.
    [[nodiscard]] bool stillIs(const std::string& name) const noexcept;
};

// Opens the regular file `path` without waiting (File::tryOpenRegular) and reads up to `size`
// bytes of its start. The error when it cannot be opened; a failing read throws FileError.
[[nodiscard]] OrFileError<ReadAhead> readAhead(const std::string& path, std::size_t size);

// The source of a conversion: an open file read from its start, the bytes read ahead (if any)
// first and the file itself after them.
class SourceReader
{
public:
    SourceReader() = default;
    explicit SourceReader(File file) noexcept : m_file(std::move(file)) {}
    explicit SourceReader(ReadAhead ahead) noexcept
        : m_file(std::move(ahead.file)), m_start(std::move(ahead.bytes))
    {
    }

    [[nodiscard]] File& file() noexcept { return m_file; }
    [[nodiscard]] const File& file() const noexcept { return m_file; }
    [[nodiscard]] bool isOpen() const noexcept { return m_file.isOpen(); }
    // Fills `buffer` as far as the source goes, as File::readFull does.
    [[nodiscard]] std::size_t readFull(std::span<unsigned char> buffer);
    // Moves the read position to `offset` bytes from the start of the file.
    void seek(std::int64_t offset);
    void close();

private:
    File m_file;
    std::vector<unsigned char> m_start; // the file's first bytes, read ahead
    std::size_t m_position = 0;         // the next byte of m_start to give
};

} // namespace brindel::engine
