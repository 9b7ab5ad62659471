// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/ascii.h"
#include "engine/catalogue.h"
#include "engine/converter.h"
#include "support/recording_host.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace brindel::engine;

// The catalogue as a matrix of numbers (0: no such conversion), source by row, target by
// column, both in the order W L I K K8 M US U. A second, independent spelling of the 39 rows.
// clang-format off
constexpr int kMatrix[8][8] = {
    //  W   L   I   K  K8   M  US   U
    {   0,  4, 10,  3,  0, 20,  9, 35},  // W
    {   6,  0, 14,  1,  0, 28,  7, 36},  // L
    {  11, 15,  0, 13,  0, 29, 16, 37},  // I
    {   5,  2, 12,  0,  0, 30,  8, 34},  // K
    {  17, 22, 24, 26,  0, 31, 18, 38},  // K8
    {  19, 23, 25, 27,  0,  0, 21, 39},  // M
    {   0,  0,  0,  0,  0,  0,  0,  0},  // US
    {  32,  0, 33,  0,  0,  0,  0,  0},  // U
};
// clang-format on

TEST(Catalogue, everyCombination_hasTheNumberOfTheMatrix)
{
    int found = 0;
    for (std::size_t s = 0; s < kAllCodePages.size(); ++s) {
        for (std::size_t t = 0; t < kAllCodePages.size(); ++t) {
            const CodePage source = kAllCodePages[s];
            const CodePage target = kAllCodePages[t];
            const std::string code =
                std::string(letterCode(source)) + std::string(letterCode(target));
            const int expected = kMatrix[s][t];
            EXPECT_EQ(conversionNumber(source, target), expected) << code;
            EXPECT_EQ(conversionNumberForCode(code), expected) << code;
            if (expected != 0) {
                ++found;
                const Conversion* row = findConversion(expected);
                ASSERT_NE(row, nullptr);
                EXPECT_EQ(row->code, code);
                EXPECT_EQ(row->source, source);
                EXPECT_EQ(row->target, target);
                const Routine routine = source == CodePage::U   ? Routine::DecodeUtf8
                                        : target == CodePage::U ? Routine::EncodeUtf8
                                                                : Routine::Remap;
                EXPECT_EQ(row->routine, routine) << code;
            }
        }
    }
    EXPECT_EQ(found, 39);
    for (std::size_t i = 0; i < kCatalogue.size(); ++i) {
        EXPECT_EQ(kCatalogue[i].number, static_cast<int>(i + 1));
    }
}

TEST(Catalogue, numbersOutsideTheCatalogue_findNoRow)
{
    EXPECT_EQ(findConversion(0), nullptr);
    EXPECT_EQ(findConversion(-1), nullptr);
    EXPECT_EQ(findConversion(40), nullptr);
    EXPECT_EQ(findConversion(1)->code, "LK");
    EXPECT_EQ(findConversion(39)->code, "MU");
}

// The code pages as the program names them: letter code, caption, source or target only, and
// the dBase language-driver byte its target sets (0: none), spelled out independently of the
// engine's table.
struct CodePageCase
{
    CodePage page;
    std::string_view letterCode;
    std::string_view caption;
    bool source;
    unsigned char dbaseByte;
};

constexpr std::array<CodePageCase, 8> kExpectedCodePages{{
    {CodePage::W, "W", "WINDOWS 1250", true, 0x57},
    {CodePage::L, "L", "LATIN II 852", true, 0x1F},
    {CodePage::I, "I", "ISO 8859-2", true, 0},
    {CodePage::K, "K", "KAMENÍK 895, 867", true, 0x20},
    {CodePage::K8, "K8", "KOI8CS", true, 0},
    {CodePage::M, "M", "MAC", true, 0},
    {CodePage::US, "US", "US 437, ASCII, 7 BIT.", false, 0},
    {CodePage::U, "U", "UNICODE UTF-8", true, 0},
}};

TEST(CodePages, registryHoldsEveryCodePagesFacts)
{
    ASSERT_EQ(kCodePages.size(), kExpectedCodePages.size());
    std::vector<CodePage> sources;
    for (std::size_t i = 0; i < kExpectedCodePages.size(); ++i) {
        const CodePageCase& expected = kExpectedCodePages[i];
        const CodePageInfo& info = codePageInfo(expected.page);
        EXPECT_EQ(kAllCodePages[i], expected.page);
        EXPECT_EQ(info.letterCode, expected.letterCode);
        EXPECT_EQ(letterCode(expected.page), expected.letterCode);
        EXPECT_EQ(caption(expected.page), expected.caption);
        EXPECT_EQ(info.targetOnly, !expected.source) << expected.letterCode;
        EXPECT_EQ(dbaseMarkByte(info.dbaseMark), expected.dbaseByte) << expected.letterCode;
        EXPECT_FALSE(info.description.empty());
        EXPECT_EQ(findCodePage(expected.letterCode), expected.page);
        EXPECT_EQ(findCodePageByName(upperAscii(expected.letterCode)), expected.page);
        if (expected.source) {
            sources.push_back(expected.page);
        }
    }
    EXPECT_EQ(std::vector<CodePage>(kSourceCodePages.begin(), kSourceCodePages.end()), sources);
    // findCodePage wants the exact letter code; findCodePageByName takes names in any case.
    EXPECT_EQ(findCodePage("k8"), std::nullopt);
    EXPECT_EQ(findCodePageByName("k8"), CodePage::K8);
    EXPECT_EQ(findCodePageByName("Windows-1250"), CodePage::W);
    EXPECT_EQ(findCodePageByName("KEYBCS2"), CodePage::K);
    for (const std::string_view unknown : {"", " w", "w ", "cp1252", "latin-2", "k8us", "utf"}) {
        EXPECT_EQ(findCodePageByName(unknown), std::nullopt) << '"' << unknown << '"';
    }
}

// The byte the registry names for a target's dBase mark (and the command line's help shows) is
// the byte the converter writes into a dBase header.
TEST(CodePages, dbaseMarkByte_isTheByteTheConverterWrites)
{
    brindel::test::TempDir dir;
    brindel::test::RecordingHost host;
    Converter converter(host);
    // A 32-byte header (its length in bytes 8 and 9) and a record.
    std::vector<unsigned char> source(48, 0x41);
    source[8] = 32;
    source[9] = 0;
    brindel::test::writeBytes(dir.file("in.dbf"), source);
    for (const CodePageInfo& info : kCodePages) {
        if (info.dbaseMark == DbaseMark::Keep) {
            continue;
        }
        converter.setDbaseChoices(DbaseChoices{info.dbaseMark, false});
        converter.setConversionNumber(conversionNumberForCode("LW"));
        ASSERT_EQ(converter.convertPair(dir.file("in.dbf"), dir.file("out.dbf")),
                  brindel::engine::PairOpening::Opened);
        EXPECT_EQ(brindel::test::readBytes(dir.file("out.dbf")).at(29),
                  dbaseMarkByte(info.dbaseMark))
            << info.letterCode;
    }
}

// Only a-z and A-Z change case; every other byte value, the bytes of UTF-8 letters and the
// locale's own letters included, stays.
TEST(Ascii, caseChangesOnlyTheAsciiLetters)
{
    for (int value = 0; value < 256; ++value) {
        const char c = static_cast<char>(value);
        const bool lower = value >= 'a' && value <= 'z';
        const bool upper = value >= 'A' && value <= 'Z';
        EXPECT_EQ(upperAscii(c), lower ? static_cast<char>(value - 32) : c) << value;
        EXPECT_EQ(lowerAscii(c), upper ? static_cast<char>(value + 32) : c) << value;
    }
    EXPECT_EQ(upperAscii("k8us \xC4\xB1"), "K8US \xC4\xB1");
    EXPECT_EQ(lowerAscii("ISO-8859-2 \xC3\x8D"), "iso-8859-2 \xC3\x8D");
    EXPECT_TRUE(equalIgnoringAsciiCase("MacCentralEurope", "maccentraleurope"));
    EXPECT_TRUE(equalIgnoringAsciiCase("", ""));
    EXPECT_FALSE(equalIgnoringAsciiCase("utf8", "utf-8"));
    EXPECT_FALSE(equalIgnoringAsciiCase("auto", "autoo"));
    EXPECT_FALSE(equalIgnoringAsciiCase("\xC3\xA1", "\xC3\x81")); // á and Á stay apart
}

struct CommandLineCase
{
    const char* name;
    std::string argument;
    int expected;
};

class CommandLineCode : public testing::TestWithParam<CommandLineCase>
{
};

TEST_P(CommandLineCode, argument_selectsNumber)
{
    EXPECT_EQ(SelectConversionFromCommandLine(GetParam().argument), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Catalogue, CommandLineCode,
    testing::Values(CommandLineCase{"upper", "LW", 6}, CommandLineCase{"lower", "lw", 6},
                    CommandLineCase{"mixed", "lW", 6}, CommandLineCase{"fourLetters", "k8us", 18},
                    CommandLineCase{"utf8Target", "mu", 39},
                    CommandLineCase{"leadingBlank", " LW", 0},
                    CommandLineCase{"trailingBlank", "LW ", 0}, CommandLineCase{"empty", "", 0},
                    CommandLineCase{"UL", "UL", 0}, CommandLineCase{"UK", "UK", 0},
                    CommandLineCase{"UM", "UM", 0}, CommandLineCase{"UUS", "UUS", 0},
                    CommandLineCase{"WW", "WW", 0}, CommandLineCase{"LK8", "LK8", 0},
                    CommandLineCase{"tooLong", "K8USX", 0},
                    CommandLineCase{"embeddedNul", std::string("LW\0", 3), 0},
                    // Only ASCII letters are upper-cased: a dotless ı must not become I.
                    CommandLineCase{"nonAsciiLetter", "\xC4\xB1W", 0}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
