// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace brindel::engine {

// The backup name of a file converted in place: the extension of the last path component
// (from its last dot) replaced by ".bak"; a component without a dot, or whose only dot is its
// first character, gets ".bak" appended. notes -> notes.bak, .profile -> .profile.bak,
// a.b.txt -> a.b.bak.
[[nodiscard]] std::string backupName(std::string_view path);

// Renames `from` to `to` without ever replacing an existing file. Returns false when `to`
// exists already (nothing changed); throws FileError for any other failure.
[[nodiscard]] bool renameNoReplace(const std::string& from, const std::string& to);

// A file's path inside a directory: `directory` and `name` with one '/' between them ("" and
// "a" give "a"; "d/" and "a" give "d/a").
[[nodiscard]] std::string joinPath(std::string_view directory, std::string_view name);

enum class EntryKind
{
    RegularFile,
    Directory,
    Other, // symlink, FIFO, socket, device: never opened
};

struct DirectoryEntry
{
    std::string name;      // the entry's name within the directory
    EntryKind kind;        // from lstat: a symlink is Other, whatever it points to
    std::int64_t size;     // lstat size of a regular file; 0 for every other kind
};

// The entries of a directory in the order the system lists them, "." and ".." left out.
// `directory` may end with a '/'. Throws FileError when the directory cannot be listed.
[[nodiscard]] std::vector<DirectoryEntry> listDirectory(const std::string& directory);

} // namespace brindel::engine
