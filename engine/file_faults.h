// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>

namespace brindel::engine {

// Places in the file layer where a test can make the system call fail, to show what every
// writer leaves behind after a failure at that point.
enum class FaultPoint
{
    Read,            // File::read
    Write,           // File::write
    Commit,          // the rename (or link) that puts a new file under the target's name
    TemporaryFile,   // the O_TMPFILE open; EOPNOTSUPP forces the named hidden file
    Link,            // the hard link of a backup; EPERM forces the never-replacing rename
    RenameNoReplace, // renameat2 with RENAME_NOREPLACE; EINVAL forces link and unlink
};

// Makes the `nth` call (counted from 1) at `point` from now on fail with errno `error`; the
// calls before and after it run as usual. An `nth` of 0 makes every call fail. One fault per
// point; a new one replaces it.
void injectFault(FaultPoint point, int nth, int error) noexcept;
// Withdraws every fault.
void clearFaults() noexcept;
// Counts a call at `point`; returns the errno it must fail with, or 0 to go on.
[[nodiscard]] int faultAt(FaultPoint point) noexcept;

// The bytes File::read has given since the last resetBytesRead, for tests that show how often
// a file is read.
[[nodiscard]] std::uint64_t bytesRead() noexcept;
void resetBytesRead() noexcept;
// Counts `count` bytes read.
void countBytesRead(std::size_t count) noexcept;

} // namespace brindel::engine
