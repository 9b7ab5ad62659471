// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/file_error.h"

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <optional>
#include <span>
#include <string>
#include <sys/types.h>

namespace brindel::engine {

// A byte-stream file, open for reading or for writing, closed by its destructor. Every
// operation that fails throws FileError naming the operation, the file and the system's reason.
class File
{
public:
    File() = default;
    ~File();
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // Opens an existing file for reading only. A directory is refused here ("Is a directory"),
    // not at the first read.
    [[nodiscard]] static File openForReading(const std::string& path);
    // Opens a regular file for reading, never waiting (a FIFO without a writer would block an
    // ordinary open). When the file cannot be opened or is not a regular file, the result holds
    // the error that says why, without throwing.
    [[nodiscard]] static OrFileError<File> tryOpenRegular(const std::string& path);
    // Opens a file for writing, creating it when missing, without truncating it yet: the caller
    // may check what it opened before truncate() (see OpenFilePair's same-file check).
    [[nodiscard]] static File openForWriting(const std::string& path);
    // Takes over an open descriptor; the file closes it.
    [[nodiscard]] static File adopt(int fd, std::string path);
    // Wraps a descriptor the caller owns (standard input or output); it is not closed.
    [[nodiscard]] static File borrow(int fd, std::string name);

    [[nodiscard]] bool isOpen() const noexcept { return m_fd >= 0; }
    [[nodiscard]] const std::string& path() const noexcept { return m_path; }
    [[nodiscard]] int descriptor() const noexcept { return m_fd; }

    // Size in bytes.
    [[nodiscard]] std::int64_t size() const;
    // Reads up to buffer.size() bytes; returns how many came (0 at the end of the file).
    // Interrupted reads are retried.
    [[nodiscard]] std::size_t read(std::span<unsigned char> buffer);
    // Reads until the buffer is full or the file ends; returns how many came.
    [[nodiscard]] std::size_t readFull(std::span<unsigned char> buffer);
    // Writes all bytes (short writes are continued) and returns their count.
    std::size_t write(std::span<const unsigned char> bytes);
    // Moves the read or write position to `offset` bytes from the start.
    void seek(std::int64_t offset);
    // Truncates a regular file to 0 bytes; a pipe, a terminal or a device is left as it is, as
    // open(2) with O_TRUNC would leave it.
    void truncate();
    // Closes the file and reports a failure of the close; a closed file stays closed.
    void close();

private:
    File(int fd, std::string path, bool owned) noexcept;
    int m_fd = -1;
    std::string m_path;
    bool m_owned = true;
};

// True when both names lead to one file (same device and inode). False when either is missing.
[[nodiscard]] bool sameFile(const std::string& a, const std::string& b) noexcept;
// True when two open files are one file (same device and inode).
[[nodiscard]] bool sameFile(const File& a, const File& b) noexcept;

// One version of one file: its device and inode, its size and the time of its last change.
// Equal identities are the same file, unchanged as far as the system tells.
struct FileIdentity
{
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};

    [[nodiscard]] bool operator==(const FileIdentity& other) const noexcept;
};

// The identity of the file `path` names: with `followLinks` the file a symbolic link leads to,
// otherwise the link itself. nullopt when it cannot be looked at.
[[nodiscard]] std::optional<FileIdentity> identityOf(const std::string& path,
                                                     bool followLinks) noexcept;
// The identity of an open file.
[[nodiscard]] std::optional<FileIdentity> identityOf(const File& file) noexcept;

// The size in bytes of a regular file that can be opened for reading; 0 for a missing or
// unreadable file and for anything that is not a regular file (a directory, a FIFO, a socket,
// a device), which is never opened. Never fails.
[[nodiscard]] std::int64_t SizeOfFile(const std::string& name) noexcept;

} // namespace brindel::engine
