// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// brindel-convert against real faults: a full disk (a small tmpfs), an unprivileged user
// (setpriv), and a kill in the middle of an in-place conversion. Each skips with a message
// where the machine does not allow it.
#include "support/file_state.h"
#include "support/shell_quote.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using brindel::test::directoryState;
using brindel::test::DirectoryState;
using brindel::test::readBytes;
using brindel::test::TempDir;
using brindel::test::writeBytes;
using Bytes = std::vector<unsigned char>;

using brindel::test::shellQuoted;

struct Result
{
    int status;
    std::string err;
};

// Runs `prefix` brindel-convert `arguments`, standard error into a file beside `dir`.
Result runTool(const TempDir& dir, const std::vector<std::string>& arguments,
               const std::string& prefix = "")
{
    const fs::path err = dir.path().parent_path() / (dir.path().filename().string() + ".err");
    std::string command = prefix + shellQuoted(BRINDEL_CONVERT_BINARY);
    for (const std::string& argument : arguments) {
        command += ' ';
        command += shellQuoted(argument);
    }
    command += " < /dev/null > /dev/null 2> ";
    command += shellQuoted(err.string());
    const int status = std::system(command.c_str());
    const Bytes errBytes = readBytes(err);
    fs::remove(err);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, {errBytes.begin(), errBytes.end()}};
}

// Text of `size` bytes in code page 852 with accented letters throughout, and its conversion
// into UTF-8 (each of the two accented letters becomes two bytes).
Bytes latin2Text(std::size_t size)
{
    Bytes text(size);
    for (std::size_t i = 0; i < size; ++i) {
        text[i] = i % 8 == 7 ? '\n' : i % 2 == 0 ? 0xA7 : 'a'; // ž
    }
    return text;
}

Bytes utf8Of(const Bytes& latin2)
{
    Bytes text;
    for (const unsigned char byte : latin2) {
        if (byte == 0xA7) {
            text.push_back(0xC5);
            text.push_back(0xBE);
        } else {
            text.push_back(byte);
        }
    }
    return text;
}

// A small file system of its own that fills up, mounted for one test.
class SmallDisk
{
public:
    explicit SmallDisk(const std::string& size) : m_point(m_dir.file("disk"))
    {
        fs::create_directory(m_point);
        m_mounted =
            ::geteuid() == 0 && std::system(("mount -t tmpfs -o size=" + size + " brindel-test " +
                                             shellQuoted(m_point) + " 2>/dev/null")
                                                .c_str()) == 0;
    }
    ~SmallDisk()
    {
        if (m_mounted) {
            (void)std::system(("umount " + shellQuoted(m_point)).c_str());
        }
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    [[nodiscard]] bool mounted() const noexcept { return m_mounted; }
    [[nodiscard]] const std::string& path() const noexcept { return m_point; }
    [[nodiscard]] const TempDir& home() const noexcept { return m_dir; }

private:
    TempDir m_dir;
    std::string m_point;
    bool m_mounted = false;
};

// On a disk that fills up, the run stops at the first full write: every file holds its whole
// old content (with its backup) or is converted, and no backup or temporary file is left.
TEST(FileSafety, fullDiskStopsTheRunAndLosesNothing)
{
    SmallDisk disk("1m");
    if (!disk.mounted()) {
        GTEST_SKIP() << "mounting a small tmpfs needs root (mount -t tmpfs)";
    }
    const Bytes original = latin2Text(200 * 1024);
    for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt"}) {
        writeBytes(disk.path() + "/" + name, original);
    }
    const Result result = runTool(disk.home(), {"-c", "LU", "--in-place", disk.path()});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("No space left on device"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("stopped: "), std::string::npos) << result.err;

    const DirectoryState state = directoryState(disk.path());
    std::size_t unconverted = 0;
    for (const char* name : {"a", "b", "c", "d"}) {
        const std::string text = std::string(name) + ".txt";
        const std::string backup = std::string(name) + ".bak";
        ASSERT_TRUE(state.count(text)) << text;
        if (state.count(backup) != 0) {
            EXPECT_EQ(state.at(text), utf8Of(original)) << text;
            EXPECT_EQ(state.at(backup), original) << backup;
        } else {
            EXPECT_EQ(state.at(text), original) << text;
            ++unconverted;
        }
    }
    EXPECT_GT(unconverted, 0u);
    EXPECT_EQ(state.size(), 4 + (4 - unconverted)) << "a temporary file is left";
}

// As an unprivileged user: an unreadable file keeps its name and gets no backup; the other
// files of the directory are converted and keep their modes.
TEST(FileSafety, unreadableFileOfAnUnprivilegedUser)
{
    if (::geteuid() != 0 || std::system("command -v setpriv > /dev/null") != 0) {
        GTEST_SKIP() << "needs root and setpriv to run brindel-convert as an unprivileged user";
    }
    TempDir dir;
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    const std::string data = dir.file("data");
    fs::create_directory(data);
    const Bytes original = latin2Text(100);
    for (const auto& [name, mode] :
         {std::pair{"locked.txt", 0000u}, std::pair{"private.txt", 0600u},
          std::pair{"script.sh", 0755u}}) {
        const std::string path = data + "/" + name;
        writeBytes(path, original);
        ASSERT_EQ(
            ::chown(path.c_str(), brindel::test::kUnprivilegedId, brindel::test::kUnprivilegedId),
            0);
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
    }
    ASSERT_EQ(::chown(data.c_str(), brindel::test::kUnprivilegedId, brindel::test::kUnprivilegedId),
              0);
    const Result result = runTool(dir, {"-c", "LU", "--in-place", data},
                                  "setpriv --reuid=65534 --regid=65534 --clear-groups ");
    if (result.status == 126 || result.status == 127) {
        GTEST_SKIP() << "the unprivileged user cannot run the built program: " << result.err;
    }
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("cannot open \"" + data + "/locked.txt\": Permission denied"),
              std::string::npos)
        << result.err;
    EXPECT_FALSE(fs::exists(data + "/locked.bak"));
    ASSERT_EQ(::chmod((data + "/locked.txt").c_str(), 0600), 0);
    EXPECT_EQ(readBytes(data + "/locked.txt"), original);
    for (const auto& [name, mode] : {std::pair{"private", 0600u}, std::pair{"script", 0755u}}) {
        struct stat status
        {
        };
        ASSERT_EQ(::stat((data + "/" + name + (mode == 0600u ? ".txt" : ".sh")).c_str(), &status),
                  0);
        EXPECT_EQ(status.st_mode & 07777, mode) << name;
        EXPECT_EQ(status.st_uid, brindel::test::kUnprivilegedId) << name;
        EXPECT_EQ(readBytes(data + "/" + name + ".bak"), original) << name;
    }
    EXPECT_EQ(readBytes(data + "/private.txt"), utf8Of(original));
}

// A kill in the middle of a large in-place run: every name holds its whole old or whole new
// content, every backup the old one; a second run finishes the work.
TEST(FileSafety, killedRunLeavesEveryFileWhole)
{
    TempDir dir;
    const std::string data = dir.file("data");
    fs::create_directory(data);
    const Bytes original = latin2Text(2 * 1024 * 1024);
    const Bytes converted = utf8Of(original);
    constexpr int kFiles = 24;
    for (int i = 0; i < kFiles; ++i) {
        writeBytes(data + "/f" + std::to_string(i) + ".txt", original);
    }

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::execl(BRINDEL_CONVERT_BINARY, BRINDEL_CONVERT_BINARY, "-c", "LU", "--in-place",
                data.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // Killed once a few backups exist, which is part-way through the run (and, with files
    // being flushed one by one, part-way through a file).
    const auto backups = [&] {
        int count = 0;
        for (const auto& entry : fs::directory_iterator(data)) {
            count += entry.path().extension() == ".bak" ? 1 : 0;
        }
        return count;
    };
    int status = 0;
    bool ended = false;
    while (backups() < 3) {
        if (::waitpid(child, &status, WNOHANG) == child) {
            ended = true;
            break;
        }
        std::this_thread::yield();
    }
    if (!ended) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
    }

    const auto checkWhole = [&](bool allConverted) {
        for (const auto& [name, content] : directoryState(data)) {
            if (name.front() == '.') {
                continue; // a hidden new file caught between its link and its rename
            }
            if (name.ends_with(".bak")) {
                EXPECT_EQ(content, original) << name;
            } else if (allConverted) {
                EXPECT_EQ(content, converted) << name;
            } else {
                EXPECT_TRUE(content == original || content == converted)
                    << name << " holds " << content.size() << " bytes";
            }
        }
    };
    checkWhole(false);

    const Result rerun = runTool(dir, {"-c", "LU", "--in-place", "--no-sync", data});
    EXPECT_NE(rerun.status, 2) << rerun.err;
    checkWhole(true);
    if (ended) {
        GTEST_SKIP() << "the run ended before it could be killed; only its result was checked";
    }
}

} // namespace
