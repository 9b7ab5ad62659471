// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/catalogue.h"

#include <gtest/gtest.h>

#include <string>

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
