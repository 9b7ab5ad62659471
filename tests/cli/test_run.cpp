// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/run.h"
#include "brindel_version.h"

#include "engine/catalogue.h"
#include "engine/char_tables.h"
#include "engine/file_faults.h"
#include "support/cli_runner.h"
#include "support/file_state.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <sstream>

namespace {

using brindel::test::TempDir;
using brindel::test::writeText;

using Result = brindel::test::CliResult;
using brindel::test::runCli;

// "Příliš žluťoučký kůň úpěl ďábelské ódy" in code page 852, Windows-1250 and UTF-8.
const std::string kPangram852 =
    "P\xFD\xA1li\xE7 \xA7lu\x9Cou\x9Fk\xEC k\x85\xE5 \xA3p\xD8l \xD4\xA0"
    "belsk\x82 \xA2"
    "dy\r\n";
// All three spellings end in CR LF, which every conversion must pass through unchanged.
const std::string kPangram1250 =
    "P\xF8\xEDli\x9A \x9Elu\x9Dou\xE8k\xFD k\xF9\xF2 \xFAp\xECl \xEF\xE1"
    "belsk\xE9 \xF3"
    "dy\r\n";
// This plain literal holds UTF-8 bytes only when the file is compiled with a UTF-8 execution
// character set.
const std::string kPangramUtf8 = "Příliš žluťoučký kůň úpěl ďábelské ódy\r\n";

// --version and -h answer on standard output with status 0. BRINDEL_VERSION is pasted next to
// string literals, so it must expand to a string literal.
TEST(Run, versionAndHelpGoToStandardOutput)
{
    const Result version = runCli({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "brindel-convert " BRINDEL_VERSION "\n");
    EXPECT_EQ(version.err, "");

    const Result help = runCli({"-h"});
    EXPECT_EQ(help.status, 0);
    // The help must name every option, the name koi8-cs and the section on exit status.
    for (const char* option : {"-f", "-t", "-c", "-o", "--in-place", "--detect", "--dbf-mark",
                               "--clear-index", "--list", "--version", "koi8-cs", "Exit status"}) {
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    }
}

// The listing starts with a fixed header, then has one row per catalogue entry in catalogue order,
// and nothing follows the last row.
TEST(Run, listShowsTheCatalogueAsATable)
{
    const Result list = runCli({"--list"});
    EXPECT_EQ(list.status, 0);
    std::istringstream lines(list.out);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, " No  Code  Source                Target");
    for (const brindel::engine::Conversion& conversion : brindel::engine::kCatalogue) {
        ASSERT_TRUE(std::getline(lines, line));
        std::istringstream fields(line);
        int number = 0;
        std::string code;
        // Only the number and the code are read from each row, split at blanks. The spacing of the
        // rest is checked by the two sample rows below.
        fields >> number >> code;
        EXPECT_EQ(number, conversion.number);
        EXPECT_EQ(code, conversion.code);
    }
    EXPECT_FALSE(std::getline(lines, line));
    // Numbers are right-aligned in three columns and codes are padded to the Source column, so
    // conversion 6 starts with two blanks and 34 with one.
    EXPECT_NE(list.out.find("  6  LW    code page 852         Windows-1250\n"), std::string::npos);
    EXPECT_NE(list.out.find(" 34  KU    Kamenický (KEYBCS2)   UTF-8\n"), std::string::npos);
}

// The five spellings include the "--from=l" form with an equals sign. arguments[1] labels a
// failure, for example "lw" or "--to=CP1250".
TEST(Run, everySpellingOfAConversionConvertsStandardInput)
{
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{"-c", "LW"},
                                                      {"-c", "lw"},
                                                      {"-f", "cp852", "-t", "windows-1250"},
                                                      {"-f", "IBM852", "-t", "W"},
                                                      {"--from=l", "--to=CP1250"}}) {
        const Result result = runCli(arguments, kPangram852);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out, kPangram1250) << arguments[1];
    }
    // A name and a letter code can be mixed. WU is the reverse of the UTF-8 line. LUS drops the
    // diacritics and keeps CR LF, and empty input gives empty output.
    EXPECT_EQ(runCli({"-f", "utf-8", "-t", "cp1250"}, kPangramUtf8).out, kPangram1250);
    EXPECT_EQ(runCli({"-c", "WU"}, kPangram1250).out, kPangramUtf8);
    EXPECT_EQ(runCli({"-c", "LUS"}, kPangram852).out, "Prilis zlutoucky kun upel dabelske ody\r\n");
    EXPECT_EQ(runCli({"-c", "LW"}, "").out, "");
}

// Builds 200 rounds of all 256 byte values, 51200 bytes in all.
TEST(Run, everyByteValuePassesOrIsRemapped)
{
    // Every byte value, NUL and line ends included, repeated past one block.
    std::string input;
    for (int round = 0; round < 200; ++round) {
        for (int b = 0; b < 256; ++b) {
            input += static_cast<char>(b);
        }
    }
    // The expected output maps each byte found in the K table to the byte at the same index of the
    // W table and keeps every other byte. std::find takes the first match, so a byte listed twice
    // maps through its first index.
    std::string expected = input;
    const auto& from = brindel::engine::kCharTableK;
    const auto& to = brindel::engine::kCharTableW;
    for (char& c : expected) {
        const auto* at = std::find(from.begin(), from.end(), static_cast<unsigned char>(c));
        if (at != from.end()) {
            c = static_cast<char>(to[static_cast<std::size_t>(at - from.begin())]);
        }
    }
    const Result result = runCli({"-c", "KW"}, input);
    EXPECT_EQ(result.status, 0);
    // The size is asserted first, and the comparison uses EXPECT_TRUE rather than EXPECT_EQ so
    // that a failure does not print two 51200-byte strings.
    ASSERT_EQ(result.out.size(), input.size());
    EXPECT_TRUE(result.out == expected);
}

// Each run is rejected before any file is touched: status 2, empty standard output, and a standard
// error line that starts with the program's prefix and points to --help.
TEST(Run, usageErrorsExitWithTwoAndWriteNothing)
{
    TempDir dir;
    writeText(dir.file("in.txt"), kPangram852);
    const std::string out = dir.file("out.txt");
    // Besides bad codes and pages, the rows reject --in-place or --restore together with -o,
    // --restore with an auto source, --sync together with --no-sync, and an unknown option.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"-c", "XY", "-o", out, dir.file("in.txt")},
          {"-f", "u", "-t", "l", "-o", out, dir.file("in.txt")},
          {"-f", "latin9", "-t", "w", "-o", out, dir.file("in.txt")},
          {"-c", "LW", "--in-place", "-o", out, dir.file("in.txt")},
          {"-c", "LW", "--restore", "-o", out, dir.file("in.txt")},
          {"-f", "auto", "-t", "W", "--restore", dir.file("in.txt")},
          {"-c", "LW", "--in-place", "--sync", "--no-sync", dir.file("in.txt")},
          {"-c", "LW", "--no-such-option"}}) {
        const Result result = runCli(arguments, kPangram852);
        EXPECT_EQ(result.status, 2) << arguments[1];
        EXPECT_EQ(result.out, "");
        // rfind with position 0 can only match at the start, so this tests that the error text
        // begins with the prefix.
        EXPECT_EQ(result.err.rfind("brindel-convert: error: ", 0), 0u) << result.err;
        EXPECT_NE(result.err.find("--help"), std::string::npos);
    }
    // Checked after every row: no run created the output file or changed the size of the input.
    EXPECT_FALSE(std::filesystem::exists(out));
    EXPECT_EQ(brindel::test::readBytes(dir.file("in.txt")).size(), kPangram852.size());

    // With no file given, the input is standard input. The message lists what U converts into.
    const Result undefined = runCli({"-c", "UL"});
    EXPECT_NE(undefined.err.find("U converts into W, I"), std::string::npos) << undefined.err;
}

// Without -v only the guess is reported on standard error, and the converted text goes to standard
// output.
TEST(Run, autoReportsTheGuessOnStandardError)
{
    const Result quiet = runCli({"-f", "auto", "-t", "W"}, kPangram852);
    EXPECT_EQ(quiet.status, 0);
    EXPECT_EQ(quiet.out, kPangram1250);
    EXPECT_EQ(quiet.err, "brindel-convert: standard input: detected L (code page 852)\n");

    // -v puts the marker statistics line before the guess.
    const Result verbose = runCli({"-f", "auto", "-t", "W", "-v"}, kPangramUtf8);
    EXPECT_EQ(verbose.out, kPangram1250);
    EXPECT_EQ(verbose.err, "brindel-convert: standard input: Autodetekce: kameník-2 latin 852-0 "
                           "win 1250-1 iso 8859_2-1 KOI8-0 mac-3 utf8-16\n"
                           "brindel-convert: standard input: detected U (UTF-8)\n");

    // The guess reads well past the marker rule's 3000 bytes.
    const Result late = runCli({"-f", "auto", "-t", "W"}, std::string(3000, 'a') + kPangram852);
    EXPECT_EQ(late.status, 0) << late.err;
    EXPECT_EQ(late.out, std::string(3000, 'a') + kPangram1250);

    // 7-bit text has nothing to convert: it passes unchanged.
    const Result plain = runCli({"-f", "auto", "-t", "W"}, "plain text\n");
    EXPECT_EQ(plain.status, 0);
    EXPECT_EQ(plain.out, "plain text\n");
    EXPECT_EQ(plain.err, "brindel-convert: standard input: 7-bit ASCII; nothing to convert; copied "
                         "unchanged\n");

    // A guess with no conversion into the target.
    const Result unreachable = runCli({"-f", "auto", "-t", "L"}, kPangramUtf8);
    EXPECT_EQ(unreachable.status, 1);
    EXPECT_EQ(unreachable.out, "");
    EXPECT_NE(unreachable.err.find("U converts into W, I"), std::string::npos);
}

// Files are converted one after another onto standard output. The unreadable one is reported and
// skipped, the rest are still converted, and the status becomes 1.
TEST(Run, filesGoToStandardOutputAndAFailureSkipsOnlyItsFile)
{
    TempDir dir;
    writeText(dir.file("a.txt"), kPangram852);
    writeText(dir.file("b.txt"), "b\xA0\n");
    const Result result =
        runCli({"-c", "LW", dir.file("a.txt"), dir.file("missing.txt"), dir.file("b.txt")});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, kPangram1250 + "b\xE1\n");
    // The error quotes the path and then gives the system's reason text.
    EXPECT_EQ(result.err, "brindel-convert: error: cannot open \"" + dir.file("missing.txt") +
                              "\": No such file or directory\n");
}

TEST(Run, detectPrintsOneLinePerFile)
{
    TempDir dir;
    writeText(dir.file("852.txt"), kPangram852);
    writeText(dir.file("plain.txt"), "nothing to see");
    const Result result =
        runCli({"--detect", dir.file("852.txt"), dir.path().string(), dir.file("plain.txt")});
    EXPECT_EQ(result.status, 1);
    // The name, the letter code, the code page's name, the margin, the runner-up, equal readings.
    const std::string line852 = dir.file("852.txt") + "\tL\tcp852\t";
    EXPECT_EQ(result.out.substr(0, line852.size()), line852) << result.out;
    // The line for 852.txt ends with runner-up K and "-" for equal readings. The 7-bit file has no
    // letter code, the name "ascii", and "-" in the last three fields.
    EXPECT_NE(result.out.find(std::string("\tK\t-\n") + dir.file("plain.txt") + "\t-\tascii\t-\t-\t-\n"),
              std::string::npos)
        << result.out;
    const std::string directory = dir.path().string();
    EXPECT_NE(result.err.find("\"" + directory + "\": Is a directory"), std::string::npos)
        << result.err;
}

using brindel::engine::FaultPoint;
using brindel::test::directoryState;

// One injected fault: the point where it fires, the errno it sets, and the text the error line
// must contain.
struct FaultCase
{
    const char* name;
    FaultPoint point;
    int error;
    const char* message; // what the error line says
};

const FaultCase kFaults[] = {
    {"read", FaultPoint::Read, EIO, "cannot read"},
    {"write", FaultPoint::Write, ENOSPC, "cannot write"},
    {"finalRename", FaultPoint::Commit, EIO, "cannot rename"},
};

// Withdraws the injected faults however a test ends.
struct FaultGuard
{
    // Clears the faults in its destructor, so one left armed by a failed assertion cannot leak
    // into later tests.
    ~FaultGuard() { brindel::engine::clearFaults(); }
};

// -o, --in-place FILE and --in-place DIR, failing at each point: every name keeps its old
// content, nothing is left beside it, and the error names the file.
TEST(Run, aFailureAtAnyPointLeavesEveryFileAsItWas)
{
    // Declared before the loop so that its destructor runs even when an assertion leaves the test
    // early.
    const FaultGuard guard;
    for (const FaultCase& fault : kFaults) {
        TempDir dir;
        writeText(dir.file("in.txt"), kPangram852);
        writeText(dir.file("old.txt"), "old target");
        std::filesystem::create_directory(dir.file("sub"));
        writeText(dir.file("sub/a.txt"), kPangram852);
        writeText(dir.file("sub/b.txt"), kPangram852);
        const auto before = directoryState(dir.path());
        const auto subBefore = directoryState(dir.file("sub"));
        // Covers -o over an existing file, -o with --sync into a new name, --in-place on one file,
        // and --in-place on a directory. arguments[2] labels each run.
        const std::vector<std::vector<std::string>> runs = {
            {"-c", "LW", "-o", dir.file("old.txt"), dir.file("in.txt")},
            {"-c", "LW", "--sync", "-o", dir.file("new.txt"), dir.file("in.txt")},
            {"-c", "LW", "--in-place", dir.file("in.txt")},
            {"-c", "LW", "--in-place", dir.file("sub")},
        };
        for (const auto& arguments : runs) {
            // The fault is armed again before each run.
            brindel::engine::injectFault(fault.point, 1, fault.error);
            const Result result = runCli(arguments);
            const std::string what = std::string(fault.name) + " " + arguments[2];
            EXPECT_EQ(result.status, 1) << what;
            EXPECT_NE(result.err.find(fault.message), std::string::npos) << what << result.err;
            // Comparing whole snapshots proves that old content is kept and that no temporary or
            // backup file is left beside it.
            EXPECT_EQ(directoryState(dir.path()), before) << what;
            EXPECT_EQ(directoryState(dir.file("sub")), subBefore) << what;
        }
    }
}

// A full disk stops --in-place at once and says how far it came; an error that the next file
// would not meet (here a file whose backup exists) does not.
TEST(Run, inPlaceStopsAtAFullDiskAndCountsTheFiles)
{
    const FaultGuard guard;
    TempDir dir;
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
        writeText(dir.file(name), kPangram852);
    }
    writeText(dir.file("single.txt"), kPangram852);
    // With four files to convert, exactly one ends up converted before the full disk stops the
    // run. The last argument "x" is counted as not visited.
    brindel::engine::injectFault(FaultPoint::Write, 2, ENOSPC);
    const Result full = runCli({"-c", "LW", "--in-place", dir.path().string(), dir.file("x")});
    EXPECT_EQ(full.status, 1);
    EXPECT_NE(full.err.find("No space left on device; \""), std::string::npos) << full.err;
    EXPECT_NE(full.err.find("stopped: 1 file converted, "), std::string::npos) << full.err;
    EXPECT_NE(full.err.find("left unchanged, 1 more argument not visited\n"), std::string::npos)
        << full.err;
    const auto after = directoryState(dir.path());
    // After the stop, the four files and one backup remain, and exactly one file holds the
    // converted text.
    EXPECT_EQ(after.size(), 5u); // four files and the one backup
    const std::vector<unsigned char> converted(kPangram1250.begin(), kPangram1250.end());
    EXPECT_EQ(std::count_if(after.begin(), after.end(),
                            [&](const auto& entry) { return entry.second == converted; }),
              1);

    // The second run meets the file whose backup exists, reports it, and carries on. The other
    // three are converted with backups, giving eight entries.
    const Result again = runCli({"-c", "LW", "--in-place", dir.path().string()});
    EXPECT_EQ(again.status, 1);
    EXPECT_NE(again.err.find(" exists already; "), std::string::npos) << again.err;
    EXPECT_EQ(again.err.find("stopped"), std::string::npos) << again.err;
    EXPECT_EQ(directoryState(dir.path()).size(), 8u);
}

TEST(Run, restoreUndoesInPlaceAndLeavesEditedFilesAlone)
{
    TempDir dir;
    writeText(dir.file("a.txt"), kPangram852);
    writeText(dir.file("b.txt"), kPangram852);
    writeText(dir.file("plain.txt"), "no backup");
    // The in-place run leaves a .bak beside each converted file. b.txt is then edited and
    // plain.bak removed, so only a.txt can still be restored.
    ASSERT_EQ(runCli({"-c", "LW", "--in-place", dir.path().string()}).status, 0);
    writeText(dir.file("b.txt"), "edited since");
    writeText(dir.file("plain.txt"), "no backup");
    std::filesystem::remove(dir.file("plain.bak"));

    // a.txt is restored and its backup removed. b.txt no longer matches the conversion of b.bak,
    // so both are kept and the status is 1. plain.txt has no backup and is left as it is.
    const Result restored = runCli({"-c", "LW", "--restore", "-v", dir.path().string()});
    EXPECT_EQ(restored.status, 1);
    EXPECT_NE(restored.err.find(std::string("restored \"") + dir.file("a.txt") + "\""), std::string::npos)
        << restored.err;
    EXPECT_NE(restored.err.find(std::string("\"") + dir.file("b.txt") + "\" is not the conversion of"),
              std::string::npos)
        << restored.err;
    EXPECT_EQ(directoryState(dir.path()),
              (brindel::test::DirectoryState{
                  {"a.txt", {kPangram852.begin(), kPangram852.end()}},
                  {"b.txt", {'e', 'd', 'i', 't', 'e', 'd', ' ', 's', 'i', 'n', 'c', 'e'}},
                  {"b.bak", {kPangram852.begin(), kPangram852.end()}},
                  {"plain.txt", {'n', 'o', ' ', 'b', 'a', 'c', 'k', 'u', 'p'}}}));

    // Named directly rather than through its directory, a file without a backup is reported as an
    // error.
    const Result named = runCli({"-c", "LW", "--restore", dir.file("plain.txt")});
    EXPECT_EQ(named.status, 1);
    EXPECT_NE(named.err.find("no backup"), std::string::npos) << named.err;
}

} // namespace
