// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/streams.h"

#include "engine/file_error.h"

#include <istream>
#include <ostream>
#include <sys/stat.h>

namespace brindel::cli {

namespace {

constexpr const char* kStandardOutput = "standard output";

} // namespace

std::size_t FileReader::readFull(std::span<unsigned char> buffer)
{
    return m_file.readFull(buffer);
}

std::int64_t FileReader::knownSize() const
{
    return m_file.size();
}

void FileWriter::write(std::span<const unsigned char> bytes)
{
    if (!bytes.empty()) {
        m_file.write(bytes);
    }
}

bool FileWriter::isFile(const engine::File& input) const
{
    struct stat output
    {
    };
    struct stat source
    {
    };
    // Answers false when either fstat fails or the output is not a regular file, such as a pipe or
    // terminal. Otherwise both descriptors must share device and inode, which is how run refuses
    // to convert a file into itself.
    return ::fstat(m_file.descriptor(), &output) == 0 && S_ISREG(output.st_mode) &&
           ::fstat(input.descriptor(), &source) == 0 && output.st_dev == source.st_dev &&
           output.st_ino == source.st_ino;
}

std::size_t IstreamReader::readFull(std::span<unsigned char> buffer)
{
    m_in.read(reinterpret_cast<char*>(buffer.data()), static_cast<std::streamsize>(buffer.size()));
    // At the end of the stream, read stops short and sets eof and fail; only bad() counts as an
    // error.
    if (m_in.bad()) {
        throw engine::FileError(engine::FileOperation::Read, "standard input", "stream failure");
    }
    // gcount is the number of bytes actually read, so a short batch or 0 marks the end of input.
    return static_cast<std::size_t>(m_in.gcount());
}

void OstreamWriter::write(std::span<const unsigned char> bytes)
{
    m_out.write(reinterpret_cast<const char*>(bytes.data()),
                static_cast<std::streamsize>(bytes.size()));
    if (!m_out) {
        // The Write operation tells convertToStandardOutput that standard output is gone, so it
        // converts no further files.
        throw engine::FileError(engine::FileOperation::Write, kStandardOutput, "stream failure");
    }
}

void OstreamWriter::flush()
{
    if (!m_out.flush()) {
        throw engine::FileError(engine::FileOperation::Write, kStandardOutput, "stream failure");
    }
}

} // namespace brindel::cli
