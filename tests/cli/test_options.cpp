// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/options.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace {

using brindel::cli::Action;
using brindel::cli::codePageByName;
using brindel::cli::parseArguments;
using brindel::cli::Request;
using brindel::cli::UsageError;
using brindel::engine::CodePage;
using brindel::engine::DbaseMark;

// Parameterised fixture whose each value pairs a spelling with the code page that codePageByName
// must return for it.
class CodePageByName : public testing::TestWithParam<std::pair<const char*, CodePage>>
{
};

// Looks the spelling up as written and again fully uppercased, so "Windows-1250" and
// "WINDOWS-1250" must both give W.
TEST_P(CodePageByName, findsTheCodePageInAnyLetterCase)
{
    const auto [name, page] = GetParam();
    EXPECT_EQ(codePageByName(name), page);
    std::string upper = name;
    for (char& c : upper) {
        // The char goes through unsigned char because std::toupper is undefined for negative
        // values other than EOF.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    EXPECT_EQ(codePageByName(upper), page);
}

// Each code page gets its letter code and at least two names. US is the only page whose letter
// code has no separate short name, and it is spelled "us" or "ascii".
INSTANTIATE_TEST_SUITE_P(
    Names, CodePageByName,
    testing::Values(std::pair{"w", CodePage::W}, std::pair{"cp1250", CodePage::W},
                    std::pair{"Windows-1250", CodePage::W}, std::pair{"l", CodePage::L},
                    std::pair{"cp852", CodePage::L}, std::pair{"ibm852", CodePage::L},
                    std::pair{"i", CodePage::I}, std::pair{"iso-8859-2", CodePage::I},
                    std::pair{"latin2", CodePage::I}, std::pair{"k", CodePage::K},
                    std::pair{"kamenicky", CodePage::K}, std::pair{"keybcs2", CodePage::K},
                    std::pair{"k8", CodePage::K8}, std::pair{"koi8-cs", CodePage::K8},
                    std::pair{"m", CodePage::M}, std::pair{"mac-ce", CodePage::M},
                    std::pair{"MacCentralEurope", CodePage::M}, std::pair{"u", CodePage::U},
                    std::pair{"utf-8", CodePage::U}, std::pair{"utf8", CodePage::U},
                    std::pair{"us", CodePage::US}, std::pair{"ascii", CodePage::US}));

// Every letter code and name of the engine's code pages, in lower, upper and mixed case.
TEST(CodePageByName, everyNameOfTheRegistryFindsItsCodePage)
{
    // Walks the engine's registry rather than a fixed list, so a name added to a code page is
    // checked without touching this test.
    for (const brindel::engine::CodePageInfo& info : brindel::engine::kCodePages) {
        // The letter code is the first spelling, followed by every name that names() returns for
        // the page.
        std::vector<std::string> spellings{std::string(info.letterCode)};
        for (const std::string_view name : brindel::engine::names(info.page)) {
            spellings.emplace_back(name);
        }
        for (const std::string& spelling : spellings) {
            std::string upper = spelling;
            std::string mixed = spelling;
            for (std::size_t i = 0; i < spelling.size(); ++i) {
                upper[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(upper[i])));
                // Even positions take the uppercase letter and odd positions keep the original, so
                // "koi8-cs" becomes "KoI8-cS" and "cp852" becomes "Cp852".
                mixed[i] = i % 2 == 0 ? upper[i] : spelling[i];
            }
            for (const std::string& name : {spelling, upper, mixed}) {
                EXPECT_EQ(codePageByName(name), info.page) << name;
            }
        }
    }
}

// The lookup neither trims blanks nor matches prefixes or near spellings: " w", "latin-2" and
// "kamenickyy" all fail, as do the empty name and "auto", which is only a source keyword.
TEST(CodePageByName, unknownNamesAreNotFound)
{
    for (const char* name : {"", "x", "auto", " w", "w ", "cp1252", "utf-16", "latin-2",
                             "maccentraleuropean", "kamenickyy"}) {
        // The quotes make a leading or trailing blank visible in a failure message.
        EXPECT_EQ(codePageByName(name), std::nullopt) << '"' << name << '"';
    }
}

// The same L into W request is written four ways: the combined code in either case, or -f and -t
// with names or letter codes. Each must give conversion number 6.
TEST(ParseArguments, conversionFromCodeOrFromTwoCodePages)
{
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"-c", "lw"},
          {"--code", "LW"},
          {"-f", "cp852", "-t", "W"},
          {"--from", "IBM852", "--to", "windows-1250"}}) {
        const Request request = parseArguments(arguments);
        EXPECT_EQ(request.action, Action::Convert);
        EXPECT_EQ(request.conversionNumber, 6);
        EXPECT_EQ(request.source, CodePage::L);
        EXPECT_EQ(request.target, CodePage::W);
    }
    // "k8us" joins two two-letter codes, K8 and US, so the code is not simply split after its
    // first letter. The trailing argument becomes the only file.
    const Request k8us = parseArguments({"-c", "k8us", "a.txt"});
    EXPECT_EQ(k8us.conversionNumber, 18);
    EXPECT_EQ(k8us.files, std::vector<std::string>{"a.txt"});
}

// "AUTO" is accepted in any case and leaves the source empty. The conversion number stays 0
// because no conversion is chosen until the input has been read. Every argument after -v is a
// file.
TEST(ParseArguments, autoLeavesTheSourceOpen)
{
    const Request request = parseArguments({"-f", "AUTO", "-t", "utf-8", "-v", "a", "b"});
    EXPECT_EQ(request.source, std::nullopt);
    EXPECT_EQ(request.target, CodePage::U);
    EXPECT_EQ(request.conversionNumber, 0);
    EXPECT_TRUE(request.verbose);
    EXPECT_EQ(request.files.size(), 2u);
}

TEST(ParseArguments, actionsAndTheirFiles)
{
    EXPECT_EQ(parseArguments({"--list"}).action, Action::List);
    EXPECT_EQ(parseArguments({"--version"}).action, Action::Version);
    const Request help = parseArguments({"--help"});
    EXPECT_EQ(help.action, Action::Help);
    // The help text comes back in the request, and the test only requires that it mentions
    // --in-place.
    EXPECT_NE(help.helpText.find("--in-place"), std::string::npos);
    EXPECT_EQ(parseArguments({"--detect", "a", "b"}).files.size(), 2u);

    // --in-place accepts a directory and a file together, and the files keep the order they were
    // given in.
    const Request inPlace = parseArguments({"-c", "KW", "--in-place", "dir", "x.txt"});
    EXPECT_EQ(inPlace.action, Action::InPlace);
    EXPECT_EQ(inPlace.files, (std::vector<std::string>{"dir", "x.txt"}));

    // Options that follow a file are still parsed: --dbf-mark and --clear-index come after
    // "in.dbf" here.
    const Request output =
        parseArguments({"-c", "KW", "-o", "out.dbf", "in.dbf", "--dbf-mark", "l", "--clear-index"});
    EXPECT_EQ(output.output, "out.dbf");
    EXPECT_EQ(output.dbase.mark, DbaseMark::Latin2);
    EXPECT_TRUE(output.dbase.clearIndex);
    // Without --dbf-mark the mark is Keep, and without --clear-index the flag is false.
    EXPECT_EQ(parseArguments({"-c", "KW"}).dbase.mark, DbaseMark::Keep);
    EXPECT_FALSE(parseArguments({"-c", "KW"}).dbase.clearIndex);
    // The mark takes letter codes in either case, as "W", "l" and "k" show.
    EXPECT_EQ(parseArguments({"-c", "KW", "--dbf-mark", "W"}).dbase.mark, DbaseMark::Windows1250);
    EXPECT_EQ(parseArguments({"-c", "KW", "--dbf-mark", "k"}).dbase.mark, DbaseMark::Kamenicky);
}

// --dbf-mark takes the letter code of every code page whose target sets a dBase mark, and no
// other.
TEST(ParseArguments, dbaseMarkFollowsTheCodePages)
{
    for (const brindel::engine::CodePageInfo& info : brindel::engine::kCodePages) {
        const std::vector<std::string> arguments{"-c", "KW", "--dbf-mark",
                                                 std::string(info.letterCode), "a.dbf"};
        // A code page whose dbaseMark is Keep has no mark to write, so naming it after --dbf-mark
        // must be a usage error.
        if (info.dbaseMark == DbaseMark::Keep) {
            EXPECT_THROW((void)parseArguments(arguments), UsageError) << info.letterCode;
        } else {
            EXPECT_EQ(parseArguments(arguments).dbase.mark, info.dbaseMark) << info.letterCode;
        }
    }
}

// The help's table of code pages and the texts built from the code pages, exactly as the
// program has always shown them.
TEST(ParseArguments, helpAndMessagesNameTheCodePages)
{
    const std::string help = parseArguments({"--help"}).helpText;
    // The search covers the whole aligned table plus the start of the paragraph after it. Any
    // change to padding, order or wording, or an extra row, makes this find fail.
    EXPECT_NE(help.find("Code pages (any letter case):\n"
                        "  W   cp1250, windows-1250        Windows-1250\n"
                        "  L   cp852, ibm852               code page 852 (Latin II)\n"
                        "  I   iso-8859-2, latin2          ISO 8859-2\n"
                        "  K   kamenicky, keybcs2          Kamenický (KEYBCS2)\n"
                        "  K8  koi8-cs                     KOI8-CS\n"
                        "  M   mac-ce, maccentraleurope    Mac Central European\n"
                        "  U   utf-8, utf8                 UTF-8\n"
                        "  US  ascii                       7-bit ASCII without diacritics (target "
                        "only)\n"
                        "Only the 40 Czech"),
              std::string::npos)
        << help;
    EXPECT_NE(help.find("--dbf-mark W|L|K"), std::string::npos) << help;
    // Byte 29 is the byte that the dBase mark sets, and each letter is shown with its hex value.
    EXPECT_NE(help.find("byte 29 to W (0x57), L (0x1F) or K (0x20)"), std::string::npos) << help;

    // Returns the UsageError text, or "no UsageError" when parsing succeeds, so an EXPECT_EQ
    // failure shows which of the two happened. Exceptions of other types are not caught and fail
    // the test.
    const auto messageOf = [](const std::vector<std::string>& arguments) {
        try {
            (void)parseArguments(arguments);
        } catch (const UsageError& error) {
            return std::string(error.what());
        }
        return std::string("no UsageError");
    };
    EXPECT_EQ(messageOf({"-f", "x", "-t", "W"}),
              "unknown code page \"x\" for -f; use a letter code (W L I K K8 M U, US as a "
              "target) or a name such as cp1250, cp852, iso-8859-2, kamenicky, koi8-cs, mac-ce, "
              "utf-8 (see --help)");
    EXPECT_EQ(messageOf({"-c", "LW", "--dbf-mark", "I", "a"}),
              "unknown dBase mark \"I\" for --dbf-mark; use W (0x57), L (0x1F) or K (0x20)");
}

// One row of the usage error table: the name labels the test and its printout, and message only
// has to appear somewhere in what() for the row to pass.
struct UsageCase
{
    const char* name;
    std::vector<std::string> arguments;
    std::string message; // a part of the message
};

// googletest finds this overload through argument-dependent lookup, so a failing row prints only
// its name and not the whole argument vector.
void PrintTo(const UsageCase& c, std::ostream* os)
{
    *os << c.name;
}

class UsageErrors : public testing::TestWithParam<UsageCase>
{
};

// FAIL() returns as soon as parsing succeeds. Only UsageError is caught, so any other exception
// reports the row as failed.
TEST_P(UsageErrors, explainWhatIsWrong)
{
    try {
        (void)parseArguments(GetParam().arguments);
        FAIL() << "no UsageError";
    } catch (const UsageError& error) {
        EXPECT_NE(std::string(error.what()).find(GetParam().message), std::string::npos)
            << error.what();
    }
}

// The last argument turns each row's name into the test's suffix, so names must stay unique and
// use only letters and digits. The rows cover a code with a trailing blank, W into W, US as a
// source, "auto" as a target, a repeated -f, and -c given without its value.
INSTANTIATE_TEST_SUITE_P(
    Cases, UsageErrors,
    testing::Values(
        UsageCase{"noConversion", {}, "no conversion given"},
        UsageCase{"unknownCode", {"-c", "XY"}, "unknown conversion code \"XY\""},
        UsageCase{"codeWithBlank", {"-c", "LW "}, "unknown conversion code \"LW \""},
        UsageCase{"undefinedCode",
                  {"-c", "ul"},
                  "no conversion from U (UTF-8) into L (code page 852); U converts into W, I"},
        UsageCase{"undefinedPair", {"-f", "utf8", "-t", "kamenicky"}, "U converts into W, I"},
        UsageCase{"sameCodePage", {"-f", "w", "-t", "cp1250"}, "W converts into L, I, K, M, US, U"},
        UsageCase{"intoKoi8", {"-c", "LK8"}, "no conversion from L (code page 852) into K8"},
        UsageCase{"asciiSource", {"-f", "ascii", "-t", "W"}, "US is a target only"},
        UsageCase{"autoIntoKoi8", {"-f", "auto", "-t", "koi8-cs"}, "no conversion leads into K8"},
        UsageCase{
            "unknownSource", {"-f", "cp1252", "-t", "W"}, "unknown code page \"cp1252\" for -f"},
        UsageCase{"unknownTarget", {"-f", "L", "-t", ""}, "unknown code page \"\" for -t"},
        UsageCase{"autoAsTarget", {"-f", "L", "-t", "auto"}, "unknown code page \"auto\" for -t"},
        UsageCase{"missingTarget", {"-f", "L", "a.txt"}, "missing -t"},
        UsageCase{"missingSource", {"-t", "L"}, "missing -f"},
        UsageCase{"codeAndPages", {"-c", "LW", "-t", "W"}, "either -c CODE or -f SRC -t TGT"},
        UsageCase{"outputWithoutFile", {"-c", "LW", "-o", "out"}, "-o needs exactly one"},
        UsageCase{
            "outputWithTwoFiles", {"-c", "LW", "-o", "out", "a", "b"}, "-o needs exactly one"},
        UsageCase{"inPlaceWithoutFile", {"-c", "LW", "--in-place"}, "--in-place needs"},
        UsageCase{"inPlaceWithOutput", {"-c", "LW", "--in-place", "-o", "x", "a"}, "leave out -o"},
        UsageCase{"detectWithoutFile", {"--detect"}, "--detect needs"},
        UsageCase{"detectWithCode", {"--detect", "-c", "LW", "a"}, "converts nothing"},
        UsageCase{"listWithFile", {"--list", "a"}, "--list takes no FILE"},
        UsageCase{"listAndDetect", {"--list", "--detect"}, "exclude one another"},
        UsageCase{"badDbaseMark", {"-c", "LW", "--dbf-mark", "U", "a"}, "--dbf-mark"},
        UsageCase{"unknownOption", {"-c", "LW", "--bogus"}, "--bogus"},
        UsageCase{"optionWithoutValue", {"-c"}, "-c"},
        UsageCase{"twoSources", {"-f", "L", "-f", "K", "-t", "W"}, "-f"}),
    [](const testing::TestParamInfo<UsageCase>& row) { return row.param.name; });

} // namespace
