// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/in_place.h"

#include "engine/file_error.h"
#include "engine/file_faults.h"
#include "engine/path_name.h"

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brindel::engine {

std::string backupName(std::string_view path)
{
    const std::size_t componentStart = path.size() - fileNameOf(path).size();
    const std::size_t dot = path.rfind('.');
    std::string name(path);
    // A dot before the last component belongs to a directory name; a dot that opens the
    // component (".profile") starts a hidden name, not an extension.
    if (dot != std::string_view::npos && dot > componentStart) {
        name.resize(dot);
    }
    name += ".bak";
    return name;
}

namespace {

// For file systems whose rename cannot refuse to replace: a hard link fails with EEXIST when the
// new name is taken, and only then is the old name removed.
bool linkAndUnlink(const std::string& from, const std::string& to)
{
    if (::link(from.c_str(), to.c_str()) != 0) {
        if (errno == EEXIST) {
            return false;
        }
        throw FileError::fromErrno(FileOperation::Rename, from);
    }
    if (::unlink(from.c_str()) != 0) {
        const FileError error = FileError::fromErrno(FileOperation::Rename, from);
        // Leave the file under its old name only, as before the call.
        ::unlink(to.c_str());
        throw error;
    }
    return true;
}

} // namespace

bool renameNoReplace(const std::string& from, const std::string& to)
{
    // rename(2) would silently replace an existing file of the new name (a user's own backup).
    int error = faultAt(FaultPoint::RenameNoReplace);
    if (error == 0) {
        if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
            return true;
        }
        error = errno;
    }
    switch (error) {
    case EEXIST:
        return false;
    case EINVAL: // the file system does not support RENAME_NOREPLACE
    case ENOSYS: // nor does the kernel
    case ENOTSUP:
        return linkAndUnlink(from, to);
    default:
        throw FileError::fromCode(FileOperation::Rename, from, error);
    }
}

std::string joinPath(std::string_view directory, std::string_view name)
{
    std::string path(directory);
    if (!path.empty() && path.back() != '/') {
        path += '/';
    }
    path += name;
    return path;
}

std::vector<DirectoryEntry> listDirectory(const std::string& directory)
{
    DIR* const stream = ::opendir(directory.c_str());
    if (stream == nullptr) {
        throw FileError::fromErrno(FileOperation::List, directory);
    }
    std::vector<DirectoryEntry> entries;
    for (;;) {
        errno = 0;
        const dirent* const entry = ::readdir(stream);
        if (entry == nullptr) {
            if (errno != 0) {
                const FileError error = FileError::fromErrno(FileOperation::List, directory);
                ::closedir(stream);
                throw error;
            }
            break;
        }
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") {
            continue;
        }
        // lstat through the directory's descriptor: nothing is opened or followed, so a FIFO
        // cannot block and a symlink is seen as itself.
        struct stat status
        {
        };
        DirectoryEntry item{std::string(name), EntryKind::Other, 0};
        if (::fstatat(::dirfd(stream), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0) {
            if (S_ISREG(status.st_mode)) {
                item.kind = EntryKind::RegularFile;
                item.size = status.st_size;
            } else if (S_ISDIR(status.st_mode)) {
                item.kind = EntryKind::Directory;
            }
        }
        // An entry that vanished since the listing stays Other: it is never converted.
        entries.push_back(std::move(item));
    }
    ::closedir(stream);
    return entries;
}

} // namespace brindel::engine
