// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/in_place_conversion.h"

#include "engine/catalogue.h"
#include "engine/file_faults.h"
#include "engine/in_place.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace brindel::engine {

namespace {

enum class BackupKind
{
    Linked,  // the backup is a second name of the file
    Renamed, // the file has only its backup name until the new file takes its own
    Exists,  // the backup name is taken
};

// Errors of link(2) that mean "no hard links here", not "no such thing".
bool linksUnsupported(int error) noexcept
{
    return error == EPERM || error == EOPNOTSUPP || error == EMLINK || error == EXDEV;
}

BackupKind makeBackup(const std::string& path, const std::string& backup)
{
    int error = faultAt(FaultPoint::Link);
    if (error == 0) {
        if (::link(path.c_str(), backup.c_str()) == 0) {
            return BackupKind::Linked;
        }
        error = errno;
    }
    if (error == EEXIST) {
        return BackupKind::Exists;
    }
    if (!linksUnsupported(error)) {
        throw FileError::fromCode(FileOperation::Link, path, error);
    }
    return renameNoReplace(path, backup) ? BackupKind::Renamed : BackupKind::Exists;
}

// Puts the directory back as it was before makeBackup. Never fails: the error that made the
// caller undo is the one reported.
void undoBackup(BackupKind kind, const std::string& path, const std::string& backup) noexcept
{
    if (kind == BackupKind::Linked) {
        ::unlink(backup.c_str());
    } else if (kind == BackupKind::Renamed) {
        try {
            (void)renameNoReplace(backup, path);
        } catch (const FileError&) {
            // The original stays under its backup name; it is not lost.
        }
    }
}

} // namespace

InPlaceOutcome convertFileInPlace(Converter& converter, const std::string& path)
{
    const std::string backup = backupName(path);
    if (backup == path) {
        return InPlaceOutcome::IsBackup;
    }
    if (findConversion(converter.conversionNumber()) == nullptr) {
        return InPlaceOutcome::NoConversion;
    }
    // A backup that is the file itself is what a run killed after step 1 leaves; it holds
    // nothing the file does not.
    if (sameFile(path, backup) && ::unlink(backup.c_str()) != 0) {
        throw FileError::fromErrno(FileOperation::Remove, backup);
    }
    const BackupKind kind = makeBackup(path, backup);
    if (kind == BackupKind::Exists) {
        return InPlaceOutcome::BackupExists;
    }
    try {
        ReplaceOptions options;
        options.sync = converter.replaceOptions().sync;
        options.atomicOnly = true;
        options.keepAttributesOf = backup;
        // While linked, the file is read under its own name, so a message names it.
        (void)converter.convertPair(kind == BackupKind::Linked ? path : backup, path, options);
    } catch (...) {
        undoBackup(kind, path, backup);
        throw;
    }
    return InPlaceOutcome::Converted;
}

bool convertDirectoryInPlace(Converter& converter, const std::string& directory,
                             InPlaceReport& report)
{
    const std::vector<DirectoryEntry> entries = listDirectory(directory);
    const auto converts = [](const DirectoryEntry& entry) {
        return entry.kind == EntryKind::RegularFile && backupName(entry.name) != entry.name;
    };
    std::size_t filesAfter =
        static_cast<std::size_t>(std::count_if(entries.begin(), entries.end(), converts));
    for (const DirectoryEntry& entry : entries) {
        if (entry.kind != EntryKind::RegularFile) {
            continue;
        }
        if (converts(entry)) {
            --filesAfter;
        }
        InPlaceStep step;
        step.path = joinPath(directory, entry.name);
        step.backup = backupName(step.path);
        step.size = entry.size;
        step.filesAfter = filesAfter;
        try {
            // The front end may read the file to choose its conversion; a failure there is the
            // file's failure like any other.
            if (!report.starting(step)) {
                continue;
            }
            report.finished(step, convertFileInPlace(converter, step.path));
        } catch (const FileError& error) {
            if (!report.failed(step, error)) {
                return false;
            }
        }
    }
    return true;
}

OrFileError<PathKind> inPlaceKind(const std::string& path)
{
    struct stat status
    {
    };
    if (::lstat(path.c_str(), &status) != 0) {
        return FileError::fromErrno(FileOperation::Open, path);
    }
    if (S_ISLNK(status.st_mode)) {
        return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode)
                   ? PathKind::Directory
                   : PathKind::SymbolicLink;
    }
    if (S_ISREG(status.st_mode)) {
        return PathKind::RegularFile;
    }
    return S_ISDIR(status.st_mode) ? PathKind::Directory : PathKind::Other;
}

RestoreOutcome restoreFromBackup(Converter& converter, const std::string& path)
{
    const std::string backup = backupName(path);
    if (backup == path) {
        return RestoreOutcome::IsBackup;
    }
    // The names themselves, never what a link leads to.
    const std::optional<FileIdentity> before = identityOf(path, false);
    if (!identityOf(backup, false)) {
        return RestoreOutcome::NoBackup;
    }
    if (!before || !converter.targetMatches(backup, path)) {
        return RestoreOutcome::Edited;
    }
    // A file changed while it was compared is left alone as well.
    if (identityOf(path, false) != before) {
        return RestoreOutcome::Edited;
    }
    if (::rename(backup.c_str(), path.c_str()) != 0) {
        throw FileError::fromErrno(FileOperation::Rename, backup);
    }
    return RestoreOutcome::Restored;
}

} // namespace brindel::engine
