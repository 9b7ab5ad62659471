// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/char_tables.h"
#include "engine/code_page.h"
#include "support/iconv_oracle.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

using namespace brindel::engine;
using brindel::test::iconvConvert;

// Keeps the first two bytes of utf8Of's sequence; the UTF-8 test below checks against iconv that
// each repertoire letter encodes to exactly these two bytes.
std::vector<unsigned char> utf8Bytes(char32_t codePoint)
{
    const auto sequence = utf8Of(codePoint);
    return {sequence[0], sequence[1]};
}

// One hand-typed table and the name iconv knows that code page by.
struct PublishedPage
{
    CodePage page;
    const char* iconvName;
};

class PublishedTable : public testing::TestWithParam<PublishedPage>
{
};

// The tables were typed in by hand; the system's iconv knows the published code pages and
// tells every letter's byte independently.
TEST_P(PublishedTable, everyLetter_matchesIconv)
{
    // The page under test has a table, so the pointer is dereferenced unchecked; U, which has
    // none, is not among the cases.
    const CharTable& table = *charTable(GetParam().page);
    for (std::size_t i = 0; i < kRepertoireSize; ++i) {
        const auto encoded =
            iconvConvert("UTF-8", GetParam().iconvName, utf8Bytes(kCzechRepertoire[i]));
        // ASSERT stops the test at the first letter iconv cannot encode, since the EXPECT below
        // would otherwise dereference an empty optional.
        ASSERT_TRUE(encoded.has_value()) << "iconv cannot encode position " << i + 1;
        EXPECT_EQ(*encoded, std::vector<unsigned char>{table[i]}) << "position " << i + 1;
    }
}

// K, K8 and US are not among these cases; the US table is checked against iconv's transliteration
// below.
INSTANTIATE_TEST_SUITE_P(CharTables, PublishedTable,
                         testing::Values(PublishedPage{CodePage::W, "CP1250"},
                                         PublishedPage{CodePage::L, "CP852"},
                                         PublishedPage{CodePage::I, "ISO-8859-2"},
                                         PublishedPage{CodePage::M, "MAC-CENTRALEUROPE"}),
                         [](const auto& row) { return std::string(letterCode(row.param.page)); });

TEST(CharTables, utf8Sequences_matchIconvForEveryLetter)
{
    for (std::size_t i = 0; i < kRepertoireSize; ++i) {
        const std::u32string text(1, kCzechRepertoire[i]);
        // The four bytes of one char32_t as they lie in memory, handed to iconv as UTF-32LE.
        std::vector<unsigned char> utf32(reinterpret_cast<const unsigned char*>(text.data()),
                                         reinterpret_cast<const unsigned char*>(text.data() + 1));
        const auto encoded = iconvConvert("UTF-32LE", "UTF-8", utf32);
        ASSERT_TRUE(encoded.has_value());
        EXPECT_EQ(*encoded, utf8Bytes(kCzechRepertoire[i])) << "position " << i + 1;
    }
}

TEST(CharTables, sevenBitTable_isTheBaseLetterOfEveryPosition)
{
    // iconv's transliteration drops the accent of each letter: an independent source for US.
    // It transliterates only under a UTF-8 locale.
    ASSERT_NE(std::setlocale(LC_ALL, "C.UTF-8"), nullptr);
    // Each position must transliterate to exactly one ASCII byte, equal to the US table's entry at
    // that position.
    for (std::size_t i = 0; i < kRepertoireSize; ++i) {
        const auto plain = iconvConvert("UTF-8", "ASCII//TRANSLIT", utf8Bytes(kCzechRepertoire[i]));
        ASSERT_TRUE(plain.has_value());
        EXPECT_EQ(*plain, std::vector<unsigned char>{kCharTableUS[i]}) << "position " << i + 1;
    }
}

TEST(CodePages, letterCodes_findTheirPage)
{
    for (CodePage page : kAllCodePages) {
        EXPECT_EQ(findCodePage(letterCode(page)), page) << letterCode(page);
    }
    // U has no single-byte table: charTable gives null for it, and its letters' bytes come from
    // utf8Of instead.
    EXPECT_EQ(charTable(CodePage::U), nullptr);
    // The lookup is exact: lower case, a leading blank and the empty string all find nothing.
    EXPECT_EQ(findCodePage("k8"), std::nullopt);
    EXPECT_EQ(findCodePage(" W"), std::nullopt);
    EXPECT_EQ(findCodePage(""), std::nullopt);
    EXPECT_EQ(caption(CodePage::K), "KAMENÍK 895, 867");
}

} // namespace
