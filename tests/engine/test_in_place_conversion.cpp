// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/in_place_conversion.h"

#include "engine/catalogue.h"
#include "engine/file_faults.h"
#include "engine/in_place.h"
#include "support/file_state.h"
#include "support/recording_host.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace brindel::engine;
using brindel::test::directoryState;
using brindel::test::readBytes;
using brindel::test::RecordingHost;
using brindel::test::TempDir;
using brindel::test::writeText;

using Bytes = std::vector<unsigned char>;

// "Příliš žluťoučký kůň" in code page 852 and in Windows-1250.
const std::string k852 = "P\xFD\xA1li\xE7 \xA7lu\x9Cou\x9Fk\xEC k\x85\xE5\n";
// Each test compares the converter's output for `k852` with `k1250`, so `k1250` is what the
// fixture's conversion must produce from `k852`.
const std::string k1250 = "P\xF8\xEDli\x9A \x9Elu\x9Dou\xE8k\xFD k\xF9\xF2\n";

Bytes bytesOf(std::string_view text)
{
    return {text.begin(), text.end()};
}

// Returns the permission bits together with set-user-ID, set-group-ID and sticky, without the file
// type; a failed `stat` is reported but still returns 0 from the zeroed `status`.
mode_t modeOf(const std::string& path)
{
    struct stat status
    {
    };
    EXPECT_EQ(::stat(path.c_str(), &status), 0);
    return status.st_mode & 07777;
}

// Each test gets a fresh directory, host and converter set to the conversion selected by "LW".
class InPlace : public testing::Test
{
protected:
    InPlace() { converter.setConversionNumber(SelectConversionFromCommandLine("LW")); }
    // Clears injected faults so that one left unused by a failing test cannot fire in the next
    // test.
    ~InPlace() override { clearFaults(); }

    TempDir dir;
    // Declared before `converter`, which is built from it, so it is constructed first.
    RecordingHost host;
    Converter converter{host};
};

TEST_F(InPlace, theBackupHoldsTheOriginalAndBothKeepTheMode)
{
    const std::string path = dir.file("a.txt");
    writeText(path, k852);
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    // The converted file and the untouched original in "a.bak" must both keep mode 0640.
    EXPECT_EQ(convertFileInPlace(converter, path), InPlaceOutcome::Converted);
    EXPECT_EQ(readBytes(path), bytesOf(k1250));
    EXPECT_EQ(readBytes(dir.file("a.bak")), bytesOf(k852));
    EXPECT_EQ(modeOf(path), 0640u);
    EXPECT_EQ(modeOf(dir.file("a.bak")), 0640u);
    // Exactly two entries: no temporary file is left.
    EXPECT_EQ(directoryState(dir.path()).size(), 2u);

    // The backup is taken now: nothing changes on a second run.
    EXPECT_EQ(convertFileInPlace(converter, path), InPlaceOutcome::BackupExists);
    EXPECT_EQ(readBytes(path), bytesOf(k1250));
    // Converting the backup itself is refused as IsBackup.
    EXPECT_EQ(convertFileInPlace(converter, dir.file("a.bak")), InPlaceOutcome::IsBackup);
}

// A run killed between the backup's link and the rename leaves the backup as a second name of
// the unconverted file; the next run removes it and converts.
TEST_F(InPlace, aBackupThatIsTheFileItselfIsRemovedAndTheFileConverted)
{
    const std::string path = dir.file("a.txt");
    writeText(path, k852);
    // The hard link makes "a.bak" a second name of the unconverted "a.txt".
    fs::create_hard_link(path, dir.file("a.bak"));
    EXPECT_EQ(convertFileInPlace(converter, path), InPlaceOutcome::Converted);
    EXPECT_EQ(readBytes(path), bytesOf(k1250));
    EXPECT_EQ(readBytes(dir.file("a.bak")), bytesOf(k852));
    // A link count of 1 shows the backup and the file are now separate files.
    EXPECT_EQ(fs::hard_link_count(path), 1u);
}

struct FailureCase
{
    const char* name;
    // A fault is armed with `injectFault(point, 0, errno)` for each entry before the tested fault.
    std::vector<std::pair<FaultPoint, int>> setup; // (point, errno) failing at their first call
    // The point given the tested fault, armed at call `nth` with errno `error`; the thrown
    // `FileError` must carry that `error`.
    FaultPoint failing;
    int nth;
    int error;
};

class InPlaceFailure : public InPlace, public testing::WithParamInterface<FailureCase>
{
};

// Whatever fails, the file keeps its name and content, and neither a backup nor a temporary
// file is left.
TEST_P(InPlaceFailure, leavesTheDirectoryAsItWas)
{
    const FailureCase& c = GetParam();
    writeText(dir.file("a.txt"), k852);
    // An unrelated backup checks that a failed run leaves other ".bak" files alone.
    writeText(dir.file("other.bak"), "unrelated");
    // Taken before any fault is armed.
    const auto before = directoryState(dir.path());
    for (const auto& [point, error] : c.setup) {
        injectFault(point, 0, error);
    }
    injectFault(c.failing, c.nth, c.error);
    try {
        (void)convertFileInPlace(converter, dir.file("a.txt"));
        FAIL() << "no FileError";
    } catch (const FileError& error) {
        EXPECT_EQ(error.code(), c.error);
    }
    // Faults are cleared before the checks so nothing after the conversion meets them.
    clearFaults();
    EXPECT_EQ(directoryState(dir.path()), before);
    // A thrown conversion must not leave the converter's pair open.
    EXPECT_FALSE(converter.isPairOpen());
}

// Rows cover the plain path (read, write, final rename), the hidden named file used when an
// unnamed temporary file is refused, and the two backup fallbacks, where the read fails after the
// backup was already made by rename or by link and unlink.
INSTANTIATE_TEST_SUITE_P(
    Points, InPlaceFailure,
    testing::Values(
        FailureCase{"firstRead", {}, FaultPoint::Read, 1, EIO},
        FailureCase{"firstWrite", {}, FaultPoint::Write, 1, ENOSPC},
        FailureCase{"finalRename", {}, FaultPoint::Commit, 1, EIO},
        FailureCase{"writeIntoHiddenFile",
                    {{FaultPoint::TemporaryFile, EOPNOTSUPP}},
                    FaultPoint::Write,
                    1,
                    EDQUOT},
        FailureCase{"renameOfHiddenFile",
                    {{FaultPoint::TemporaryFile, EOPNOTSUPP}},
                    FaultPoint::Commit,
                    1,
                    EIO},
        FailureCase{
            "readAfterBackupByRename", {{FaultPoint::Link, EPERM}}, FaultPoint::Read, 1, EIO},
        FailureCase{"readAfterLinkAndUnlink",
                    {{FaultPoint::Link, EPERM}, {FaultPoint::RenameNoReplace, EINVAL}},
                    FaultPoint::Read,
                    1,
                    EIO}),
    [](const auto& row) { return std::string(row.param.name); });

// Without hard links the backup is made by a rename that never replaces; where even that is
// missing, by a link-and-unlink: the result is the same.
TEST_F(InPlace, fallbacksForFileSystemsWithoutHardLinks)
{
    writeText(dir.file("a.txt"), k852);
    writeText(dir.file("b.txt"), k852);
    writeText(dir.file("b.bak"), "taken");
    injectFault(FaultPoint::Link, 0, EPERM);
    // With links refused, an existing "b.bak" still gives BackupExists and leaves "b.txt"
    // unconverted.
    EXPECT_EQ(convertFileInPlace(converter, dir.file("b.txt")), InPlaceOutcome::BackupExists);
    injectFault(FaultPoint::RenameNoReplace, 0, EINVAL);
    // With both link and no-replace rename refused, the backup is still made and the file
    // converted.
    EXPECT_EQ(convertFileInPlace(converter, dir.file("a.txt")), InPlaceOutcome::Converted);
    EXPECT_EQ(readBytes(dir.file("a.txt")), bytesOf(k1250));
    EXPECT_EQ(readBytes(dir.file("a.bak")), bytesOf(k852));
    EXPECT_EQ(readBytes(dir.file("b.txt")), bytesOf(k852));
    EXPECT_EQ(readBytes(dir.file("b.bak")), bytesOf("taken"));
    // Four entries: no temporary file or extra backup is left.
    EXPECT_EQ(directoryState(dir.path()).size(), 4u);
}

TEST_F(InPlace, anUnreadableFileKeepsItsNameAndGetsNoBackup)
{
    // The other user needs to pass through the temporary directory to reach "sub".
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0); // reachable for the other user
    const std::string sub = dir.file("sub");
    fs::create_directory(sub);
    writeText(sub + "/locked.txt", k852);
    ASSERT_EQ(::chown(sub.c_str(), brindel::test::kUnprivilegedId, brindel::test::kUnprivilegedId),
              0);
    ASSERT_EQ(::chown((sub + "/locked.txt").c_str(), brindel::test::kUnprivilegedId,
                      brindel::test::kUnprivilegedId),
              0);
    // Mode 0 keeps even the owner, which is the unprivileged user, from opening the file.
    ASSERT_EQ(::chmod((sub + "/locked.txt").c_str(), 0), 0);
    // Returns 1 if no error is thrown, 2 if the error has the wrong code, path or operation, and 0
    // otherwise; an empty result means the user could not be switched.
    const auto status = brindel::test::runAsUnprivileged([&] {
        try {
            (void)convertFileInPlace(converter, sub + "/locked.txt");
            return 1;
        } catch (const FileError& error) {
            return error.code() == EACCES && error.path() == sub + "/locked.txt" &&
                           error.operation() == FileOperation::Open
                       ? 0
                       : 2;
        }
    });
    if (!status) {
        GTEST_SKIP() << "needs root to run the conversion as an unprivileged user";
    }
    EXPECT_EQ(*status, 0);
    // Makes the file readable again before its content is compared.
    ASSERT_EQ(::chmod((sub + "/locked.txt").c_str(), 0600), 0);
    // Only the original file with its original bytes remains: no backup and no temporary file.
    EXPECT_EQ(directoryState(sub), (brindel::test::DirectoryState{{"locked.txt", bytesOf(k852)}}));
}

// Records one line per callback from the step's file name, and its `filesAfter`, its outcome as an
// integer or its errno.
class RecordingReport final : public InPlaceReport
{
public:
    bool starting(const InPlaceStep& step) override
    {
        lines.push_back("start " + fs::path(step.path).filename().string() + " " +
                        std::to_string(step.filesAfter));
        // Returning true lets each started file be converted.
        return true;
    }
    void finished(const InPlaceStep& step, InPlaceOutcome outcome) override
    {
        lines.push_back("done " + fs::path(step.path).filename().string() + " " +
                        std::to_string(static_cast<int>(outcome)));
    }
    bool failed(const InPlaceStep& step, const FileError& error) override
    {
        lines.push_back("failed " + fs::path(step.path).filename().string() + " " +
                        std::to_string(error.code()));
        // The run goes on after a failure unless the error ends a run.
        return !error.endsARun();
    }
    std::vector<std::string> lines;
};

// Every regular file is reported, backups included; subdirectories and links are not; a
// failure that ends a run stops it with the files after it untouched.
TEST_F(InPlace, directoryRunReportsEachFileAndStopsWhereTheReportSays)
{
    writeText(dir.file("a.txt"), k852);
    writeText(dir.file("keep.bak"), k852);
    fs::create_directory(dir.file("sub"));
    fs::create_symlink("a.txt", dir.file("link"));
    RecordingReport report;
    // True is returned when the run gets through every file.
    EXPECT_TRUE(convertDirectoryInPlace(converter, dir.path().string(), report));
    std::sort(report.lines.begin(), report.lines.end());
    // Four lines: start and done for "a.txt" and for the backup "keep.bak"; the subdirectory and
    // the link get none.
    EXPECT_EQ(report.lines.size(), 4u);
    EXPECT_EQ(readBytes(dir.file("a.txt")), bytesOf(k1250));

    TempDir full;
    for (const char* name : {"1.txt", "2.txt", "3.txt"}) {
        writeText(full.file(name), k852);
    }
    const auto before = directoryState(full.path());
    // ENOSPC ends a run, so the first file written fails and stops the run.
    injectFault(FaultPoint::Write, 1, ENOSPC);
    RecordingReport stopped;
    EXPECT_FALSE(convertDirectoryInPlace(converter, full.path().string(), stopped));
    // Only start and failed for the first file: no done, and the other two files are never
    // started.
    ASSERT_EQ(stopped.lines.size(), 2u);
    EXPECT_EQ(stopped.lines[1].substr(0, 6), "failed");
    // With three files, the first step has `filesAfter` 2.
    EXPECT_EQ(stopped.lines[0].back(), '2'); // two files after the first
    EXPECT_EQ(directoryState(full.path()), before);
}

// A backup is put back only when the file still equals the conversion of that backup.
TEST_F(InPlace, restorePutsTheBackupBackOnlyWhereTheFileIsItsConversion)
{
    writeText(dir.file("a.txt"), k852);
    writeText(dir.file("b.txt"), k852);
    writeText(dir.file("c.txt"), k852);
    for (const char* name : {"a.txt", "b.txt"}) {
        ASSERT_EQ(convertFileInPlace(converter, dir.file(name)), InPlaceOutcome::Converted);
    }
    // "b.txt" now differs from the conversion of "b.bak".
    writeText(dir.file("b.txt"), k1250 + "edited");

    // Restored: "a.txt" gets the original back and "a.bak" is gone.
    EXPECT_EQ(restoreFromBackup(converter, dir.file("a.txt")), RestoreOutcome::Restored);
    // Edited: the changed file and its backup are both left as they are.
    EXPECT_EQ(restoreFromBackup(converter, dir.file("b.txt")), RestoreOutcome::Edited);
    // No "c.bak" exists, so NoBackup.
    EXPECT_EQ(restoreFromBackup(converter, dir.file("c.txt")), RestoreOutcome::NoBackup);
    EXPECT_EQ(restoreFromBackup(converter, dir.file("b.bak")), RestoreOutcome::IsBackup);

    EXPECT_EQ(directoryState(dir.path()),
              (brindel::test::DirectoryState{{"a.txt", bytesOf(k852)},
                                             {"b.txt", bytesOf(k1250 + "edited")},
                                             {"b.bak", bytesOf(k852)},
                                             {"c.txt", bytesOf(k852)}}));
    // A file that only begins like the conversion is not it either.
    writeText(dir.file("b.txt"), k1250.substr(0, 5));
    // A prefix of the conversion is not an exact match, so it still counts as edited.
    EXPECT_EQ(restoreFromBackup(converter, dir.file("b.txt")), RestoreOutcome::Edited);
}

} // namespace
