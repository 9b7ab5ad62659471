// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/file.h"

#include "engine/file_error.h"
#include "engine/file_faults.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace brindel::engine {

File::File(int fd, std::string path, bool owned) noexcept
    : m_fd(fd), m_path(std::move(path)), m_owned(owned)
{
}

File::~File()
{
    if (m_fd >= 0 && m_owned) {
        ::close(m_fd); // a failure here has nobody left to report to; close() reports it
    }
}

File::File(File&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_path(std::move(other.m_path)),
      m_owned(other.m_owned)
{
}

File& File::operator=(File&& other) noexcept
{
    if (this != &other) {
        if (m_fd >= 0 && m_owned) {
            ::close(m_fd);
        }
        m_fd = std::exchange(other.m_fd, -1);
        m_path = std::move(other.m_path);
        m_owned = other.m_owned;
    }
    return *this;
}

File File::openForReading(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        throw FileError::fromErrno(FileOperation::Open, path);
    }
    File file(fd, path, true);
    // Linux opens a directory for reading; refuse it here rather than fail at the first read,
    // after the target has already been created.
    struct stat status{};
    if (::fstat(fd, &status) != 0) {
        throw FileError::fromErrno(FileOperation::Open, path);
    }
    if (S_ISDIR(status.st_mode)) {
        throw FileError::fromCode(FileOperation::Open, path, EISDIR);
    }
    return file;
}

OrFileError<File> File::tryOpenRegular(const std::string& path)
{
    // O_NONBLOCK changes nothing for a regular file; for a FIFO it keeps the open from waiting.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        return FileError::fromErrno(FileOperation::Open, path);
    }
    File file(fd, path, true);
    struct stat status{};
    if (::fstat(fd, &status) != 0) {
        return FileError::fromErrno(FileOperation::Open, path);
    }
    if (S_ISDIR(status.st_mode)) {
        return FileError::fromCode(FileOperation::Open, path, EISDIR);
    }
    if (!S_ISREG(status.st_mode)) {
        return FileError(FileOperation::Open, path, "not a regular file");
    }
    return file;
}

File File::openForWriting(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        throw FileError::fromErrno(FileOperation::Create, path);
    }
    return File(fd, path, true);
}

File File::adopt(int fd, std::string path)
{
    return File(fd, std::move(path), true);
}

File File::borrow(int fd, std::string name)
{
    return File(fd, std::move(name), false);
}

std::int64_t File::size() const
{
    struct stat status{};
    if (::fstat(m_fd, &status) != 0) {
        throw FileError::fromErrno(FileOperation::Size, m_path);
    }
    // A pipe or a device has no size to measure against.
    return S_ISREG(status.st_mode) ? static_cast<std::int64_t>(status.st_size) : 0;
}

std::size_t File::read(std::span<unsigned char> buffer)
{
    if (const int error = faultAt(FaultPoint::Read)) {
        throw FileError::fromCode(FileOperation::Read, m_path, error);
    }
    for (;;) {
        const ssize_t count = ::read(m_fd, buffer.data(), buffer.size());
        if (count >= 0) {
            countBytesRead(static_cast<std::size_t>(count));
            return static_cast<std::size_t>(count);
        }
        if (errno != EINTR) {
            throw FileError::fromErrno(FileOperation::Read, m_path);
        }
    }
}

std::size_t File::readFull(std::span<unsigned char> buffer)
{
    std::size_t filled = 0;
    while (filled < buffer.size()) {
        const std::size_t count = read(buffer.subspan(filled));
        if (count == 0) {
            break;
        }
        filled += count;
    }
    return filled;
}

std::size_t File::write(std::span<const unsigned char> bytes)
{
    if (const int error = faultAt(FaultPoint::Write)) {
        throw FileError::fromCode(FileOperation::Write, m_path, error);
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t count = ::write(m_fd, bytes.data() + done, bytes.size() - done);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw FileError::fromErrno(FileOperation::Write, m_path);
        }
        if (count == 0) {
            // write(2) gives 0 for a non-empty request only when nothing more fits.
            throw FileError::fromCode(FileOperation::Write, m_path, ENOSPC);
        }
        done += static_cast<std::size_t>(count);
    }
    return done;
}

void File::seek(std::int64_t offset)
{
    if (::lseek(m_fd, static_cast<off_t>(offset), SEEK_SET) < 0) {
        throw FileError::fromErrno(FileOperation::Seek, m_path);
    }
}

void File::truncate()
{
    struct stat status{};
    if (::fstat(m_fd, &status) != 0) {
        throw FileError::fromErrno(FileOperation::Truncate, m_path);
    }
    // Pipes and devices are left alone, as O_TRUNC leaves them. An empty file needs nothing:
    // truncating it anyway would make ext4 flush the whole new content to disk when the file is
    // closed (its guard for files replaced by truncate-and-rewrite), which costs a large file
    // more time than its conversion.
    if (!S_ISREG(status.st_mode) || status.st_size == 0) {
        return;
    }
    if (::ftruncate(m_fd, 0) != 0) {
        throw FileError::fromErrno(FileOperation::Truncate, m_path);
    }
}

void File::close()
{
    if (m_fd < 0) {
        return;
    }
    const int fd = std::exchange(m_fd, -1);
    if (m_owned && ::close(fd) != 0) {
        throw FileError::fromErrno(FileOperation::Close, m_path);
    }
}

bool sameFile(const std::string& a, const std::string& b) noexcept
{
    struct stat first{};
    struct stat second{};
    if (::stat(a.c_str(), &first) != 0 || ::stat(b.c_str(), &second) != 0) {
        return false;
    }
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

bool sameFile(const File& a, const File& b) noexcept
{
    struct stat first{};
    struct stat second{};
    if (::fstat(a.descriptor(), &first) != 0 || ::fstat(b.descriptor(), &second) != 0) {
        return false;
    }
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

namespace {

FileIdentity identityOfStatus(const struct stat& status) noexcept
{
    return FileIdentity{status.st_dev, status.st_ino, status.st_size, status.st_mtim};
}

} // namespace

bool FileIdentity::operator==(const FileIdentity& other) const noexcept
{
    return device == other.device && inode == other.inode && size == other.size &&
           modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
}

std::optional<FileIdentity> identityOf(const std::string& path, bool followLinks) noexcept
{
    struct stat status{};
    const int result = followLinks ? ::stat(path.c_str(), &status) : ::lstat(path.c_str(), &status);
    if (result != 0) {
        return std::nullopt;
    }
    return identityOfStatus(status);
}

std::optional<FileIdentity> identityOf(const File& file) noexcept
{
    struct stat status{};
    if (!file.isOpen() || ::fstat(file.descriptor(), &status) != 0) {
        return std::nullopt;
    }
    return identityOfStatus(status);
}

std::int64_t SizeOfFile(const std::string& name) noexcept
{
    // stat first: only a regular file is opened (opening a device can act on it, and a FIFO
    // would block), and it is opened only to learn whether it can be read.
    struct stat status{};
    if (::stat(name.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return 0;
    }
    const OrFileError<File> file = File::tryOpenRegular(name);
    if (!file) {
        return 0;
    }
    struct stat opened{};
    return ::fstat(file->descriptor(), &opened) == 0 ? static_cast<std::int64_t>(opened.st_size)
                                                     : 0;
}

} // namespace brindel::engine
