// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/source_reader.h"

#include <algorithm>

namespace brindel::engine {

bool ReadAhead::stillIs(const std::string& name) const noexcept
{
    // False once the file is closed; otherwise compares what `name` leads to now with the identity
    // recorded before the read.
    return file.isOpen() && identityOf(name, true) == identity;
}

OrFileError<ReadAhead> readAhead(const std::string& path, std::size_t size)
{
    OrFileError<File> file = File::tryOpenRegular(path);
    if (!file) {
        return file.error();
    }
    ReadAhead ahead;
    // Taken before the read, so that a change while it runs counts as a change.
    const std::optional<FileIdentity> identity = identityOf(*file);
    if (!identity) {
        return FileError::fromErrno(FileOperation::Open, path);
    }
    ahead.identity = *identity;
    // Sized for `size` bytes, then cut to the count actually read: a 100-byte file read with size
    // 4096 leaves 100 bytes.
    ahead.bytes.resize(size);
    ahead.bytes.resize(file->readFull(ahead.bytes));
    ahead.file = std::move(*file);
    return ahead;
}

std::size_t SourceReader::readFull(std::span<unsigned char> buffer)
{
    // Serves m_start first. With 100 bytes ahead, m_position at 90 and a 30-byte buffer, 10 bytes
    // come from m_start and 20 from the file.
    const std::size_t fromStart = std::min(buffer.size(), m_start.size() - m_position);
    std::copy_n(m_start.begin() + static_cast<std::ptrdiff_t>(m_position), fromStart,
                buffer.begin());
    m_position += fromStart;
    // The file is read only once m_start is used up, so its position must stay just after m_start
    // until then.
    if (fromStart == buffer.size()) {
        return fromStart;
    }
    return fromStart + m_file.readFull(buffer.subspan(fromStart));
}

void SourceReader::seek(std::int64_t offset)
{
    const auto startSize = static_cast<std::int64_t>(m_start.size());
    // An offset inside m_start, or exactly at its end, is served from memory, and the file waits
    // at the end of m_start for the reads that follow.
    if (offset <= startSize) {
        m_position = static_cast<std::size_t>(offset);
        m_file.seek(startSize);
    } else {
        m_position = m_start.size();
        m_file.seek(offset);
    }
}

void SourceReader::close()
{
    m_file.close();
    // Emptying m_start means a later readFull gets nothing from it.
    m_start.clear();
    m_position = 0;
}

} // namespace brindel::engine
