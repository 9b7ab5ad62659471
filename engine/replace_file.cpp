// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/replace_file.h"

#include "engine/file_error.h"
#include "engine/file_faults.h"
#include "engine/path_name.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace brindel::engine {

namespace {

constexpr int kHiddenNameAttempts = 100;

// A name for a new file beside `target` that no listing shows by default and that no other
// run picks: ".<name>.<pid>-<count>-<clock>.tmp".
std::string hiddenNameFor(const std::string& target)
{
    static std::atomic<unsigned> counter{0};
    const auto clock = std::chrono::steady_clock::now().time_since_epoch().count();
    std::string directory = directoryOf(target);
    if (directory.back() != '/') {
        directory += '/';
    }
    return directory + "." + std::string(fileNameOf(target)) + "." + std::to_string(::getpid()) +
           "-" + std::to_string(counter++) + "-" + std::to_string(clock % 1000000) + ".tmp";
}

// Gives the unnamed file open on `fd` the name `name`; fails with EEXIST when it is taken.
int linkUnnamed(int fd, const std::string& name)
{
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        return 0;
    }
    if (errno != ENOENT) {
        return errno;
    }
    // Without /proc, AT_EMPTY_PATH links the descriptor itself (it needs CAP_DAC_READ_SEARCH).
    return ::linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0 ? 0 : errno;
}

void copyExtendedAttributes(const std::string& from, int fd)
{
    const ssize_t listSize = ::listxattr(from.c_str(), nullptr, 0);
    if (listSize <= 0) {
        return;
    }
    std::vector<char> names(static_cast<std::size_t>(listSize));
    const ssize_t got = ::listxattr(from.c_str(), names.data(), names.size());
    if (got <= 0) {
        return;
    }
    std::vector<char> value;
    for (std::size_t at = 0; at < static_cast<std::size_t>(got);) {
        const char* const name = names.data() + at;
        at += std::char_traits<char>::length(name) + 1;
        const ssize_t size = ::getxattr(from.c_str(), name, nullptr, 0);
        if (size < 0) {
            continue;
        }
        value.resize(static_cast<std::size_t>(size));
        const ssize_t read = ::getxattr(from.c_str(), name, value.data(), value.size());
        if (read < 0) {
            continue;
        }
        // An attribute this process may not set (trusted.*, a security label) stays behind;
        // the ACL (system.posix_acl_access) and user attributes come along.
        (void)::fsetxattr(fd, name, value.data(), static_cast<std::size_t>(read), 0);
    }
}

// The new file takes the owner and group (where the process may set them), the extended
// attributes with the ACL, and last the permission bits (a change of owner clears set-user-ID).
void keepAttributes(const std::string& from, int fd, const std::string& target)
{
    struct stat original
    {
    };
    if (::stat(from.c_str(), &original) != 0) {
        return; // nothing there to keep: a new file gets the usual mode
    }
    struct stat created
    {
    };
    if (::fstat(fd, &created) == 0 &&
        (created.st_uid != original.st_uid || created.st_gid != original.st_gid)) {
        if (::fchown(fd, original.st_uid, original.st_gid) != 0) {
            (void)::fchown(fd, static_cast<uid_t>(-1), original.st_gid);
        }
    }
    copyExtendedAttributes(from, fd);
    if (::fchmod(fd, original.st_mode & 07777) != 0) {
        throw FileError::fromErrno(FileOperation::Create, target);
    }
}

void syncDirectoryOf(const std::string& target) noexcept
{
    const int fd = ::open(directoryOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        (void)::fsync(fd);
        ::close(fd);
    }
}

} // namespace

ReplacementFile ReplacementFile::create(const std::string& target, const ReplaceOptions& options)
{
    ReplacementFile replacement;
    replacement.m_target = target;
    replacement.m_sync = options.sync;

    struct stat existing
    {
    };
    const bool exists = ::lstat(target.c_str(), &existing) == 0;
    const bool plain = exists && S_ISREG(existing.st_mode) && existing.st_nlink == 1;
    const auto writeThrough = [&] {
        replacement.m_kind = Kind::Through;
        replacement.m_file = File::openForWriting(target);
        return std::move(replacement);
    };
    if ((exists && !plain && !options.atomicOnly) || (!exists && errno != ENOENT)) {
        return writeThrough();
    }

    const std::string directory = directoryOf(target);
    int fd = -1;
    int error = faultAt(FaultPoint::TemporaryFile);
    if (error == 0) {
        fd = ::open(directory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        error = fd < 0 ? errno : 0;
    }
    if (fd >= 0) {
        replacement.m_kind = Kind::Unnamed;
    } else if (error == EOPNOTSUPP || error == EISDIR || error == EINVAL) {
        // No O_TMPFILE here: a hidden file under a name nobody else has.
        for (int attempt = 0; attempt < kHiddenNameAttempts; ++attempt) {
            std::string name = hiddenNameFor(target);
            fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
            if (fd >= 0) {
                replacement.m_kind = Kind::Hidden;
                replacement.m_hiddenName = std::move(name);
                break;
            }
            error = errno;
            if (error != EEXIST) {
                break;
            }
        }
    }
    if (fd < 0) {
        // A directory where nothing new can be made, with a target that may be written: the
        // target is written in place, as it always was.
        if (exists && !options.atomicOnly && (error == EACCES || error == EPERM)) {
            return writeThrough();
        }
        throw FileError::fromCode(FileOperation::Create, target, error);
    }
    replacement.m_file = File::adopt(fd, target);
    const std::string& attributesOf =
        options.keepAttributesOf.empty() ? target : options.keepAttributesOf;
    if (exists || !options.keepAttributesOf.empty()) {
        keepAttributes(attributesOf, fd, target); // on failure the destructor removes the file
    }
    return replacement;
}

ReplacementFile::~ReplacementFile()
{
    discard();
}

ReplacementFile::ReplacementFile(ReplacementFile&& other) noexcept
    : m_file(std::move(other.m_file)), m_kind(other.m_kind), m_target(std::move(other.m_target)),
      m_hiddenName(std::exchange(other.m_hiddenName, {})), m_sync(other.m_sync)
{
}

ReplacementFile& ReplacementFile::operator=(ReplacementFile&& other) noexcept
{
    if (this != &other) {
        discard();
        m_file = std::move(other.m_file);
        m_kind = other.m_kind;
        m_target = std::move(other.m_target);
        m_hiddenName = std::exchange(other.m_hiddenName, {});
        m_sync = other.m_sync;
    }
    return *this;
}

void ReplacementFile::discard() noexcept
{
    m_file = File(); // closes; an unnamed file vanishes with its last descriptor
    if (!m_hiddenName.empty()) {
        ::unlink(m_hiddenName.c_str());
        m_hiddenName.clear();
    }
}

void ReplacementFile::commit()
{
    try {
        // A pipe or a terminal written through has nothing to flush (EINVAL).
        if (m_sync && ::fsync(m_file.descriptor()) != 0 && errno != EINVAL) {
            throw FileError::fromErrno(FileOperation::Sync, m_target);
        }
        switch (m_kind) {
        case Kind::Through:
        case Kind::Hidden:
            m_file.close();
            break;
        case Kind::Unnamed: {
            // A target that does not exist gets the new file's name at once; an existing one
            // is replaced by a rename from a hidden name, as rename is what replaces in one step.
            struct stat existing
            {
            };
            if (::lstat(m_target.c_str(), &existing) != 0 && errno == ENOENT) {
                int error = faultAt(FaultPoint::Commit);
                if (error == 0) {
                    error = linkUnnamed(m_file.descriptor(), m_target);
                }
                if (error == 0) {
                    try {
                        m_file.close();
                    } catch (const FileError&) {
                        ::unlink(m_target.c_str());
                        throw;
                    }
                    break;
                }
                if (error != EEXIST) {
                    throw FileError::fromCode(FileOperation::Rename, m_target, error);
                }
            }
            int error = EEXIST;
            for (int attempt = 0; attempt < kHiddenNameAttempts && error == EEXIST; ++attempt) {
                m_hiddenName = hiddenNameFor(m_target);
                error = linkUnnamed(m_file.descriptor(), m_hiddenName);
            }
            if (error != 0) {
                m_hiddenName.clear();
                throw FileError::fromCode(FileOperation::Create, m_target, error);
            }
            m_file.close();
            break;
        }
        }
        if (!m_hiddenName.empty()) {
            int error = faultAt(FaultPoint::Commit);
            if (error == 0 && ::rename(m_hiddenName.c_str(), m_target.c_str()) != 0) {
                error = errno;
            }
            if (error != 0) {
                throw FileError::fromCode(FileOperation::Rename, m_target, error);
            }
            m_hiddenName.clear();
        }
        if (m_sync) {
            syncDirectoryOf(m_target);
        }
    } catch (...) {
        discard();
        throw;
    }
}

} // namespace brindel::engine
