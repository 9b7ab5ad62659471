// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/file.h"

#include <string>

namespace brindel::engine {

// How a file that the user names is written.
struct ReplaceOptions
{
    // Flush the new file to disk before it takes the target's name (and the directory after).
    bool sync = false;
    // Never write through the target: fail rather than write into the file under its name.
    // The in-place conversion needs this, as the target is also its source.
    bool atomicOnly = false;
    // The file whose permission bits, owner, group, ACL and extended attributes the new file
    // takes; empty for the target itself (when it exists).
    std::string keepAttributesOf;
};

// The new content of a file that the user names. The content goes into a new file in the
// target's own directory: an unnamed O_TMPFILE file where the file system has them, else a
// hidden file created under a unique name. commit() puts it under the target's name in one
// rename, so at every moment the name holds either the old or the whole new content. A
// replacement that is never committed (a failure, an exception) removes its new file.
//
// A target that exists and is not a plain regular file with one link (a symbolic link, a file
// with other hard links, a device, a FIFO) is written through, as is a target in a directory
// where no new file can be created; then the file is truncated only at truncate().
class ReplacementFile
{
public:
    // Creates the new file for `target`. Throws FileError (operation Create, naming the
    // target) when neither a new file nor the target itself can be opened.
    [[nodiscard]] static ReplacementFile create(const std::string& target,
                                                const ReplaceOptions& options);

    ReplacementFile() = default;
    ~ReplacementFile();
    ReplacementFile(ReplacementFile&& other) noexcept;
    ReplacementFile& operator=(ReplacementFile&& other) noexcept;
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // Where the content goes; its path() is the target's name, for messages.
    [[nodiscard]] File& file() noexcept { return m_file; }
    [[nodiscard]] const File& file() const noexcept { return m_file; }
    [[nodiscard]] bool isOpen() const noexcept { return m_file.isOpen(); }
    // True when the target is replaced by a new file; false when it is written through.
    [[nodiscard]] bool isAtomic() const noexcept { return m_kind != Kind::Through; }

    // Flushes when asked, closes, and puts the new file under the target's name. Throws
    // FileError after removing the new file; the target keeps its old content.
    void commit();
    // Removes the new file (a file written through stays as it is). Never fails.
    void discard() noexcept;

private:
    enum class Kind
    {
        Unnamed, // O_TMPFILE: no name until commit
        Hidden,  // a hidden file beside the target
        Through, // the target itself
    };

    File m_file;
    Kind m_kind = Kind::Through;
    std::string m_target;
    std::string m_hiddenName; // Kind::Hidden
    bool m_sync = false;
};

} // namespace brindel::engine
