// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/converter.h"
#include "engine/file_error.h"

#include <cstdint>
#include <string>

namespace brindel::engine {

// What became of one file of an in-place conversion.
enum class InPlaceOutcome
{
    Converted,    // the original is under the backup name, the conversion under the file's own
    BackupExists, // a file of the backup name exists: left unchanged
    IsBackup,     // the file has a backup name itself (".bak"): not converted
    NoConversion, // no conversion selected: left unchanged
};

// Converts the regular file `path` in place with the converter's selected conversion:
//  1. the backup name (backupName) becomes a second name of the original: a hard link, which
//     fails when the name exists; where the file system has no hard links, a rename that never
//     replaces;
//  2. the original is converted into a new file in the same directory, which takes the
//     original's permission bits, owner, group, ACL and extended attributes;
//  3. the new file is renamed over `path`.
// At every moment `path` holds the whole old or the whole new content. A backup that is the
// same file as `path` (left by a run killed between steps 1 and 3) is removed first and the
// file is converted. When step 2 or 3 fails, the new file and the backup made by this call are
// removed, so the directory is as it was, and the FileError goes on.
[[nodiscard]] InPlaceOutcome convertFileInPlace(Converter& converter, const std::string& path);

// One file of a directory converted in place.
struct InPlaceStep
{
    std::string path;       // the directory's text and the entry's name
    std::string backup;     // backupName(path)
    std::int64_t size;      // the size the listing gave
    std::size_t filesAfter; // regular files of the listing after this one, backups left out
};

// What a front end makes of a directory's files: the window shows them in its fields and
// bars, brindel-convert words the outcomes on its error stream.
class InPlaceReport
{
public:
    virtual ~InPlaceReport() = default;
    // Before each regular file; false leaves the file as it is (finished is not called). A
    // FileError thrown here counts as the file's failure (see failed).
    [[nodiscard]] virtual bool starting(const InPlaceStep& step) = 0;
    // After a file that did not fail.
    virtual void finished(const InPlaceStep& step, InPlaceOutcome outcome) = 0;
    // After a file whose conversion failed (it is as it was); true goes on with the next file.
    [[nodiscard]] virtual bool failed(const InPlaceStep& step, const FileError& error) = 0;
};

// Converts every regular file of `directory` in place, in the order the system lists them.
// Subdirectories are not entered; symbolic links, FIFOs, sockets and devices are never opened.
// Throws FileError when the directory cannot be listed. Returns false when `report` stopped the
// run at a failure.
bool convertDirectoryInPlace(Converter& converter, const std::string& directory,
                             InPlaceReport& report);

// What became of one file that --restore looked at.
enum class RestoreOutcome
{
    Restored, // NAME was the conversion of NAME.bak, and NAME.bak is back under NAME
    NoBackup, // no NAME.bak
    Edited,   // NAME is not the conversion of NAME.bak (changed since): left alone
    IsBackup, // NAME has a backup name itself
};

// What a name given to the in-place conversion is: a symbolic link to a directory counts as the
// directory; a link to anything else is a SymbolicLink, never followed.
enum class PathKind
{
    RegularFile,
    Directory,
    SymbolicLink,
    Other,
};

// The kind of `path`, or the error (operation Open) when it cannot be looked at.
[[nodiscard]] OrFileError<PathKind> inPlaceKind(const std::string& path);

// Undoes an in-place conversion of `path` with the converter's selected conversion: when the
// file is exactly what converting its backup gives, the backup is renamed back over it. A
// failure throws FileError and leaves both files as they were.
[[nodiscard]] RestoreOutcome restoreFromBackup(Converter& converter, const std::string& path);

} // namespace brindel::engine
