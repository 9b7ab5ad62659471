// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/replace_file.h"

#include "engine/file_error.h"
#include "engine/file_faults.h"
#include "support/file_state.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using brindel::engine::clearFaults;
using brindel::engine::FaultPoint;
using brindel::engine::FileError;
using brindel::engine::injectFault;
using brindel::engine::ReplacementFile;
using brindel::engine::ReplaceOptions;
using brindel::test::directoryState;
using brindel::test::readBytes;
using brindel::test::TempDir;
using brindel::test::writeText;

using Bytes = std::vector<unsigned char>;

Bytes bytesOf(std::string_view text)
{
    return {text.begin(), text.end()};
}

void writeAll(ReplacementFile& replacement, std::string_view text)
{
    // Writes through the replacement's file, not the target name.
    replacement.file().write(bytesOf(text));
}

// Uses `lstat`, so a link is described and not followed; a failure is reported with the path and
// leaves the status zeroed.
struct stat statusOf(const std::string& path)
{
    struct stat status
    {
    };
    EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
    return status;
}

// Runs every test both with an unnamed temporary file and with a hidden named file.
class ReplaceFile : public testing::TestWithParam<bool>
{
protected:
    // With the parameter set, O_TMPFILE is refused as by a file system without it, so the
    // hidden named file is used.
    void SetUp() override
    {
        if (GetParam()) {
            injectFault(FaultPoint::TemporaryFile, 0, EOPNOTSUPP);
        }
    }
    // Clears the fault armed by `SetUp` and any fault a test left unused.
    void TearDown() override { clearFaults(); }

    TempDir dir;
};

TEST_P(ReplaceFile, theNameHoldsTheOldContentUntilCommit)
{
    const std::string target = dir.file("a.txt");
    writeText(target, "old");
    ReplacementFile replacement = ReplacementFile::create(target, {});
    // A plain file in a writable directory is replaced atomically.
    EXPECT_TRUE(replacement.isAtomic());
    writeAll(replacement, "new content");
    // The writes go to the temporary file; the target keeps "old" until the commit.
    EXPECT_EQ(readBytes(target), bytesOf("old"));
    replacement.commit();
    EXPECT_EQ(readBytes(target), bytesOf("new content"));
    // One entry after the commit: the temporary file is gone.
    EXPECT_EQ(directoryState(dir.path()).size(), 1u) << "a temporary file is left";

    // A new target appears only at the commit.
    const std::string fresh = dir.file("fresh.txt");
    ReplacementFile created = ReplacementFile::create(fresh, {});
    writeAll(created, "x");
    EXPECT_FALSE(fs::exists(fresh));
    created.commit();
    EXPECT_EQ(readBytes(fresh), bytesOf("x"));
    EXPECT_EQ(directoryState(dir.path()).size(), 2u);
}

// A failed write, a failed final rename and a replacement dropped unfinished all leave the
// directory exactly as it was.
TEST_P(ReplaceFile, aFailureLeavesTheDirectoryAsItWas)
{
    writeText(dir.file("a.txt"), "old");
    const auto before = directoryState(dir.path());
    // Covers both an existing target and one that does not exist yet.
    for (const std::string name : {"a.txt", "new.txt"}) {
        {
            ReplacementFile replacement = ReplacementFile::create(dir.file(name), {});
            writeAll(replacement, "part");
            // Armed after "part" is written, so the write of "rest" fails.
            injectFault(FaultPoint::Write, 1, ENOSPC);
            try {
                writeAll(replacement, "rest");
                FAIL() << "no FileError";
            } catch (const FileError& error) {
                EXPECT_EQ(error.code(), ENOSPC);
                EXPECT_EQ(error.path(), dir.file(name));
                // ENOSPC is an error that ends a run.
                EXPECT_TRUE(error.endsARun());
            }
        }
        // The dropped replacement leaves nothing behind, and an existing target keeps its old
        // content.
        EXPECT_EQ(directoryState(dir.path()), before) << name;

        ReplacementFile replacement = ReplacementFile::create(dir.file(name), {});
        writeAll(replacement, "whole");
        // Everything is written, and only the final step of the commit fails.
        injectFault(FaultPoint::Commit, 1, EIO);
        EXPECT_THROW(replacement.commit(), FileError);
        EXPECT_EQ(directoryState(dir.path()), before) << name;
    }
}

TEST_P(ReplaceFile, keepsPermissionBitsOwnerAndExtendedAttributes)
{
    // 02750 checks that set-group-ID is carried over as well as the permission bits.
    for (const mode_t mode : {0600u, 0755u, 0640u, 02750u}) {
        const std::string target = dir.file("f" + std::to_string(mode));
        writeText(target, "old");
        // chown first: a change of owner clears set-group-ID.
        const bool owned = ::geteuid() == 0 && ::chown(target.c_str(), 65534, 65534) == 0;
        ASSERT_EQ(::chmod(target.c_str(), mode), 0);
        // Where the file system refuses user attributes, the attribute checks are skipped.
        const bool attribute = ::setxattr(target.c_str(), "user.origin", "852", 3, 0) == 0;

        ReplacementFile replacement = ReplacementFile::create(target, {});
        writeAll(replacement, "new");
        replacement.commit();

        const struct stat status = statusOf(target);
        // The new file must have the target's bits, including set-group-ID.
        EXPECT_EQ(status.st_mode & 07777, mode) << std::oct << mode;
        if (owned) {
            EXPECT_EQ(status.st_uid, 65534u);
            EXPECT_EQ(status.st_gid, 65534u);
        }
        if (attribute) {
            char value[8] = {};
            // The value is 3 bytes long; `value` is zeroed and larger, so it stays terminated for
            // the string compare.
            EXPECT_EQ(::getxattr(target.c_str(), "user.origin", value, sizeof value), 3);
            EXPECT_EQ(std::string(value), "852");
        }
        EXPECT_EQ(readBytes(target), bytesOf("new"));
    }
}

// Names the two runs after the kind of temporary file used.
INSTANTIATE_TEST_SUITE_P(Kinds, ReplaceFile, testing::Bool(), [](const auto& row) {
    return std::string(row.param ? "hiddenFile" : "unnamedFile");
});

// A symbolic link keeps pointing at its file, and a file with a second name keeps both names
// on one content: both are written through.
TEST(ReplaceFileThrough, linksAreWrittenThrough)
{
    TempDir dir;
    writeText(dir.file("real.txt"), "old");
    fs::create_symlink("real.txt", dir.file("link.txt"));
    writeText(dir.file("twin.txt"), "old");
    fs::create_hard_link(dir.file("twin.txt"), dir.file("twin2.txt"));

    for (const char* name : {"link.txt", "twin.txt"}) {
        ReplacementFile replacement = ReplacementFile::create(dir.file(name), {});
        // A symbolic link and a file with two names are not replaced atomically; the replacement
        // writes into the existing file.
        EXPECT_FALSE(replacement.isAtomic()) << name;
        // The existing content is not cleared by `create`, so the test empties the file before
        // writing.
        replacement.file().truncate();
        writeAll(replacement, "new");
        replacement.commit();
    }
    // The link is still a link and its target holds the new content.
    EXPECT_TRUE(fs::is_symlink(dir.file("link.txt")));
    EXPECT_EQ(readBytes(dir.file("real.txt")), bytesOf("new"));
    EXPECT_EQ(readBytes(dir.file("twin2.txt")), bytesOf("new"));
    // Both names still share one file.
    EXPECT_EQ(fs::hard_link_count(dir.file("twin.txt")), 2u);
}

// In a directory where nothing can be created, a writable target is written in place as it
// always was, and a missing one fails as "cannot create".
TEST(ReplaceFileThrough, directoryWithoutWritePermission)
{
    TempDir dir;
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0); // reachable for the other user
    const std::string locked = dir.file("locked");
    fs::create_directory(locked);
    writeText(locked + "/a.txt", "old");
    // Owned by root with mode 0755, "locked" lets the unprivileged user read and enter it but
    // create nothing.
    ASSERT_EQ(::chown(locked.c_str(), 0, 0), 0);
    ASSERT_EQ(::chmod(locked.c_str(), 0755), 0);
    // Mode 0666 leaves the existing file writable for the other user.
    ASSERT_EQ(::chmod((locked + "/a.txt").c_str(), 0666), 0);
    // Returns 2 if an atomic replacement is offered, 3 if writing in place fails, 4 if the missing
    // file can be created, 5 if that fails with another errno, and 0 otherwise.
    const auto status = brindel::test::runAsUnprivileged([&] {
        try {
            ReplacementFile through = ReplacementFile::create(locked + "/a.txt", {});
            if (through.isAtomic()) {
                return 2;
            }
            through.file().truncate();
            through.file().write(bytesOf("new"));
            through.commit();
        } catch (const FileError&) {
            return 3;
        }
        try {
            (void)ReplacementFile::create(locked + "/b.txt", {});
            return 4;
        } catch (const FileError& error) {
            return error.code() == EACCES ? 0 : 5;
        }
    });
    if (!status) {
        GTEST_SKIP() << "needs root to run a part as an unprivileged user";
    }
    EXPECT_EQ(*status, 0);
    EXPECT_EQ(readBytes(locked + "/a.txt"), bytesOf("new"));
    // The failed create left no file.
    EXPECT_FALSE(fs::exists(locked + "/b.txt"));
}

} // namespace
