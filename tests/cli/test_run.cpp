// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/run.h"

#include "engine/catalogue.h"
#include "engine/char_tables.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace {

using brindel::test::TempDir;
using brindel::test::writeText;

struct Result
{
    int status;
    std::string out;
    std::string err;
};

Result runCli(const std::vector<std::string>& arguments, const std::string& input = "")
{
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    const int status = brindel::cli::run(arguments, in, out, err);
    return {status, out.str(), err.str()};
}

// "Příliš žluťoučký kůň úpěl ďábelské ódy" in code page 852, Windows-1250 and UTF-8.
const std::string kPangram852 =
    "P\xFD\xA1li\xE7 \xA7lu\x9Cou\x9Fk\xEC k\x85\xE5 \xA3p\xD8l \xD4\xA0"
    "belsk\x82 \xA2"
    "dy\r\n";
const std::string kPangram1250 =
    "P\xF8\xEDli\x9A \x9Elu\x9Dou\xE8k\xFD k\xF9\xF2 \xFAp\xECl \xEF\xE1"
    "belsk\xE9 \xF3"
    "dy\r\n";
const std::string kPangramUtf8 = "Příliš žluťoučký kůň úpěl ďábelské ódy\r\n";

TEST(Run, versionAndHelpGoToStandardOutput)
{
    const Result version = runCli({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "brindel-convert 6.1\n");
    EXPECT_EQ(version.err, "");

    const Result help = runCli({"-h"});
    EXPECT_EQ(help.status, 0);
    for (const char* option : {"-f", "-t", "-c", "-o", "--in-place", "--detect", "--dbf-mark",
                               "--clear-index", "--list", "--version", "koi8-cs", "Exit status"}) {
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    }
}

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
        fields >> number >> code;
        EXPECT_EQ(number, conversion.number);
        EXPECT_EQ(code, conversion.code);
    }
    EXPECT_FALSE(std::getline(lines, line));
    EXPECT_NE(list.out.find("  6  LW    code page 852         Windows-1250\n"), std::string::npos);
    EXPECT_NE(list.out.find(" 34  KU    Kamenický (KEYBCS2)   UTF-8\n"), std::string::npos);
}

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
    EXPECT_EQ(runCli({"-f", "utf-8", "-t", "cp1250"}, kPangramUtf8).out, kPangram1250);
    EXPECT_EQ(runCli({"-c", "WU"}, kPangram1250).out, kPangramUtf8);
    EXPECT_EQ(runCli({"-c", "LUS"}, kPangram852).out, "Prilis zlutoucky kun upel dabelske ody\r\n");
    EXPECT_EQ(runCli({"-c", "LW"}, "").out, "");
}

TEST(Run, everyByteValuePassesOrIsRemapped)
{
    // Every byte value, NUL and line ends included, repeated past one block.
    std::string input;
    for (int round = 0; round < 200; ++round) {
        for (int b = 0; b < 256; ++b) {
            input += static_cast<char>(b);
        }
    }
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
    ASSERT_EQ(result.out.size(), input.size());
    EXPECT_TRUE(result.out == expected);
}

TEST(Run, usageErrorsExitWithTwoAndWriteNothing)
{
    TempDir dir;
    writeText(dir.file("in.txt"), kPangram852);
    const std::string out = dir.file("out.txt");
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"-c", "XY", "-o", out, dir.file("in.txt")},
          {"-f", "u", "-t", "l", "-o", out, dir.file("in.txt")},
          {"-f", "latin9", "-t", "w", "-o", out, dir.file("in.txt")},
          {"-c", "LW", "--in-place", "-o", out, dir.file("in.txt")},
          {"-c", "LW", "--no-such-option"}}) {
        const Result result = runCli(arguments, kPangram852);
        EXPECT_EQ(result.status, 2) << arguments[1];
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err.rfind("brindel-convert: error: ", 0), 0u) << result.err;
        EXPECT_NE(result.err.find("--help"), std::string::npos);
    }
    EXPECT_FALSE(std::filesystem::exists(out));
    EXPECT_EQ(brindel::test::readBytes(dir.file("in.txt")).size(), kPangram852.size());

    const Result undefined = runCli({"-c", "UL"});
    EXPECT_NE(undefined.err.find("U converts into W, I"), std::string::npos) << undefined.err;
}

TEST(Run, autoReportsTheGuessOnStandardError)
{
    const Result quiet = runCli({"-f", "auto", "-t", "W"}, kPangram852);
    EXPECT_EQ(quiet.status, 0);
    EXPECT_EQ(quiet.out, kPangram1250);
    EXPECT_EQ(quiet.err, "brindel-convert: standard input: detected L (code page 852)\n");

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

TEST(Run, filesGoToStandardOutputAndAFailureSkipsOnlyItsFile)
{
    TempDir dir;
    writeText(dir.file("a.txt"), kPangram852);
    writeText(dir.file("b.txt"), "b\xA0\n");
    const Result result =
        runCli({"-c", "LW", dir.file("a.txt"), dir.file("missing.txt"), dir.file("b.txt")});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, kPangram1250 + "b\xE1\n");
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
    EXPECT_NE(result.out.find("\tK\t-\n" + dir.file("plain.txt") + "\t-\tascii\t-\t-\t-\n"),
              std::string::npos)
        << result.out;
    EXPECT_NE(result.err.find("\"" + dir.path().string() + "\": Is a directory"), std::string::npos)
        << result.err;
}

} // namespace
