// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/in_place.h"

#include "engine/file_error.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using brindel::engine::backupName;
using brindel::engine::DirectoryEntry;
using brindel::engine::EntryKind;
using brindel::engine::FileError;
using brindel::engine::listDirectory;
using brindel::engine::renameNoReplace;
using brindel::test::readBytes;
using brindel::test::TempDir;
using brindel::test::writeText;

// Each parameter is an input path and the backup name `backupName` must return for it; only the
// last path component's extension is replaced.
class BackupName : public testing::TestWithParam<std::pair<std::string, std::string>>
{
};

// From the rows: a name without a dot gets ".bak"; a leading dot (".profile") is not an extension;
// only the text after the last dot is replaced ("a.b.txt" becomes "a.b.bak"); a name already
// ending in ".bak" maps to itself; dots in directory names are ignored; an upper-case extension is
// replaced too.
TEST_P(BackupName, replacesTheExtensionOfTheLastComponent)
{
    EXPECT_EQ(backupName(GetParam().first), GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(
    Names, BackupName,
    testing::Values(std::pair{"notes", "notes.bak"}, std::pair{".profile", ".profile.bak"},
                    std::pair{"a.b.txt", "a.b.bak"}, std::pair{"notes.txt", "notes.bak"},
                    std::pair{"notes.bak", "notes.bak"}, std::pair{"README.", "README.bak"},
                    std::pair{"dir/x.y/notes", "dir/x.y/notes.bak"},
                    std::pair{"dir/x.y/.profile", "dir/x.y/.profile.bak"},
                    std::pair{"/data/dopis.TXT", "/data/dopis.bak"},
                    std::pair{"data/..hidden.txt", "data/..hidden.bak"}));

// On success `renameNoReplace` returns true, the old name is gone and the content arrives byte for
// byte.
TEST(RenameNoReplace, movesTheFileWhenTheNewNameIsFree)
{
    TempDir dir;
    writeText(dir.file("notes.txt"), "original");
    EXPECT_TRUE(renameNoReplace(dir.file("notes.txt"), dir.file("notes.bak")));
    EXPECT_FALSE(fs::exists(dir.file("notes.txt")));
    EXPECT_EQ(readBytes(dir.file("notes.bak")),
              (std::vector<unsigned char>{'o', 'r', 'i', 'g', 'i', 'n', 'a', 'l'}));
}

TEST(RenameNoReplace, neverReplacesAnExistingFile)
{
    TempDir dir;
    writeText(dir.file("notes.txt"), "new");
    writeText(dir.file("notes.bak"), "old backup");
    // An existing target is reported by returning false, not by throwing; the sizes show both
    // files untouched: 3 bytes for "new", 10 for "old backup".
    EXPECT_FALSE(renameNoReplace(dir.file("notes.txt"), dir.file("notes.bak")));
    EXPECT_EQ(readBytes(dir.file("notes.txt")).size(), 3u);
    EXPECT_EQ(readBytes(dir.file("notes.bak")).size(), 10u);
}

// Any other failure, here a missing source, throws a `FileError` with the Rename operation and the
// source path, not the target.
TEST(RenameNoReplace, otherFailuresThrowNamingTheFile)
{
    TempDir dir;
    try {
        (void)renameNoReplace(dir.file("missing.txt"), dir.file("missing.bak"));
        // Reached only if the call returned instead of throwing.
        FAIL() << "no FileError";
    } catch (const FileError& error) {
        EXPECT_EQ(error.operation(), brindel::engine::FileOperation::Rename);
        EXPECT_EQ(error.path(), dir.file("missing.txt"));
        EXPECT_FALSE(error.reason().empty());
    }
    // The failed rename must not create the target name.
    EXPECT_FALSE(fs::exists(dir.file("missing.bak")));
}

// The link's size is 0 and its kind Other although its target is a 5-byte regular file, so links
// are classified as themselves and not followed.
TEST(ListDirectory, classifiesEntriesWithoutOpeningThem)
{
    TempDir dir;
    writeText(dir.file("a.txt"), "12345");
    writeText(dir.file("empty.txt"), "");
    fs::create_directory(dir.file("sub.d"));
    fs::create_symlink(dir.file("a.txt"), dir.file("link.txt"));
    ASSERT_EQ(::mkfifo(dir.file("pipe").c_str(), 0600), 0);

    // A socket, bound and left behind.
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = dir.file("sock");
    // `address` is zero-filled, so keeping the path shorter than `sun_path` leaves at least one
    // zero byte to end it.
    ASSERT_LT(socketPath.size(), sizeof(address.sun_path));
    std::copy(socketPath.begin(), socketPath.end(), address.sun_path);
    // Binding creates the socket file in the directory; closing the socket leaves that file behind
    // to be listed.
    ASSERT_EQ(::bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
    ::close(sock);

    // The trailing slash checks that a path ending in a separator is accepted.
    std::vector<DirectoryEntry> entries = listDirectory(dir.path().string() + "/");
    // Sorted by name so the check does not depend on the order `listDirectory` returns.
    std::sort(entries.begin(), entries.end(),
              [](const DirectoryEntry& a, const DirectoryEntry& b) { return a.name < b.name; });
    // Six entries: the special entries "." and ".." are not listed.
    ASSERT_EQ(entries.size(), 6u);
    const std::vector<std::tuple<std::string, EntryKind, std::int64_t>> expected{
        {"a.txt", EntryKind::RegularFile, 5}, {"empty.txt", EntryKind::RegularFile, 0},
        {"link.txt", EntryKind::Other, 0},    {"pipe", EntryKind::Other, 0},
        {"sock", EntryKind::Other, 0},        {"sub.d", EntryKind::Directory, 0}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(entries[i].name, std::get<0>(expected[i]));
        EXPECT_EQ(entries[i].kind, std::get<1>(expected[i])) << entries[i].name;
        EXPECT_EQ(entries[i].size, std::get<2>(expected[i])) << entries[i].name;
    }
}

TEST(ListDirectory, emptyDirectoryHasNoEntries)
{
    TempDir dir;
    EXPECT_TRUE(listDirectory(dir.path().string()).empty());
}

// Both a missing path and a path naming a regular file throw.
TEST(ListDirectory, missingDirectoryThrows)
{
    TempDir dir;
    EXPECT_THROW((void)listDirectory(dir.file("missing")), FileError);
    writeText(dir.file("plain"), "x");
    EXPECT_THROW((void)listDirectory(dir.file("plain")), FileError);
}

} // namespace
