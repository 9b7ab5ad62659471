// SPDX-FileCopyrightText: 2026 The Brindel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "detect/detector.h"
#include "detect/statistical.h"
#include "engine/char_tables.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

namespace {

using brindel::detect::fits;
using brindel::detect::Guess;
using brindel::detect::guessCodePage;
using brindel::detect::isClear;
using brindel::detect::readSame;
using brindel::detect::SampleKind;
using brindel::engine::CodePage;
using Bytes = std::vector<unsigned char>;

Bytes bytesOf(std::string_view text)
{
    return {text.begin(), text.end()};
}

// Writes UTF-8 text of ASCII and the 40 letters in a code page, by the engine's CharTables.
Bytes encode(std::string_view utf8, CodePage page)
{
    // UTF-8 is returned unchanged because the source literals are already UTF-8 bytes.
    if (page == CodePage::U) {
        return bytesOf(utf8);
    }
    // The table holds one byte per repertoire position, in the same order as kCzechRepertoire, so
    // a letter's index in the repertoire is also its index in the table.
    const auto& table = *brindel::engine::charTable(page);
    Bytes out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // Bytes below 0x80 are the same in every page, so they are copied through unchanged.
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        // Assumes each non-ASCII character is a two-byte sequence: five bits come from the lead
        // byte and six from the next byte, so ř (C5 99) gives (0x05 << 6) | 0x19 = 0x159.
        const char32_t cp = ((lead & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu);
        const auto& repertoire = brindel::engine::kCzechRepertoire;
        const auto position = std::find(repertoire.begin(), repertoire.end(), cp);
        // A character outside the repertoire fails the test here but does not stop the loop.
        EXPECT_NE(position, repertoire.end()) << "not a letter of the repertoire in " << utf8;
        out.push_back(table[static_cast<std::size_t>(position - repertoire.begin())]);
        i += 2;
    }
    return out;
}

struct Sentence
{
    const char* name;
    const char* text;
};

// Czech and Slovak prose, capitals only, a sentence with a single accented letter, and a mostly
// 7-bit listing, so the guess is checked on both dense and sparse letter text.
constexpr Sentence kSentences[] = {
    {"czechPangram", "Příliš žluťoučký kůň úpěl ďábelské ódy."},
    {"czechMessage", "Soubor nelze otevřít, protože k němu nemáte přístupová práva."},
    {"slovakPangram",
     "Kŕdeľ šťastných ďatľov učí pri ústí Váhu mĺkveho koňa obhrýzať kôru a žrať čerstvé mäso."},
    {"slovakMessage", "Ľutujeme, ale súbor sa nepodarilo uložiť, lebo disk je plný."},
    {"allCapitals", "POZOR: PŘÍLIŠ ŽLUŤOUČKÝ KŮŇ ÚPĚL ĎÁBELSKÉ ÓDY U ŘEKY"},
    // Two capitals at the start of a word amid 7-bit text; in Windows-1250 Kamenický's Ú and Č
    // are a dash and the euro sign.
    {"calendarListing", "      Srpen 2002\nNe Po Út St Čt Pá So\n             1  2  3\n"
                        " 4  5  6  7  8  9 10\n11 12 13 14 15 16 17\n"},
    {"oneAccentedLetter", "Nepodarilo se otevrit soubor, zkontrolujte prosim jeho cestu a zkuste "
                          "to znovu později, az bude sit opet dostupna. Dekujeme."},
};

// The sentence test encodes every sentence in each of these pages, UTF-8 included.
constexpr CodePage kPages[] = {CodePage::W, CodePage::L,  CodePage::I, CodePage::K,
                               CodePage::K8, CodePage::M, CodePage::U};

TEST(GuessCodePage, readsEverySentenceInEveryCodePage)
{
    for (const Sentence& sentence : kSentences) {
        for (const CodePage page : kPages) {
            const Bytes sample = encode(sentence.text, page);
            const Guess guess = guessCodePage(sample);
            // The trace names the sentence and page, so a failure deep in the nested loops can be
            // located.
            SCOPED_TRACE(std::string(sentence.name) + " in " +
                         std::string(brindel::engine::letterCode(page)));
            ASSERT_EQ(guess.kind, SampleKind::Text);
            EXPECT_TRUE(fits(guess, page)) << "best " << brindel::engine::letterCode(*guess.best);
            EXPECT_TRUE(isClear(guess)) << "margin " << guess.margin;
            // A runner-up must exist and must not fit as well; otherwise the winner would be
            // ambiguous.
            ASSERT_TRUE(guess.runnerUp);
            EXPECT_FALSE(fits(guess, *guess.runnerUp));
        }
    }
}

TEST(GuessCodePage, windowsAndIsoWithoutTheirOwnLettersBothFit)
{
    // No š ť ž Š Ť Ž ľ Ľ: W and I give the same bytes.
    const Bytes tie = encode("Přečtěte si pečlivě návod, dříve než začnete.", CodePage::W);
    // This sentence yields the same bytes in W and I, which the next assertion confirms before the
    // guess is checked.
    const Bytes same = encode("Vítejte v průvodci instalací, který vás provede celým procesem.",
                              CodePage::W);
    ASSERT_EQ(same, encode("Vítejte v průvodci instalací, který vás provede celým procesem.",
                           CodePage::I));
    const Guess guess = guessCodePage(same);
    EXPECT_TRUE(fits(guess, CodePage::W));
    EXPECT_TRUE(fits(guess, CodePage::I));
    EXPECT_TRUE(isClear(guess)) << guess.margin;
    // Two pages that both fit also read these bytes identically, so either choice gives the same
    // text.
    EXPECT_TRUE(readSame(same, CodePage::W, CodePage::I));

    // With ž the two differ, and only the right one fits.
    const Guess iso = guessCodePage(encode("Přečtěte si pečlivě návod, dříve než začnete.",
                                           CodePage::I));
    EXPECT_TRUE(fits(iso, CodePage::I));
    EXPECT_FALSE(fits(iso, CodePage::W));
    EXPECT_FALSE(readSame(tie, CodePage::W, CodePage::I));
}

TEST(GuessCodePage, namesWhatIsNotEightBitText)
{
    struct Case
    {
        const char* name;
        Bytes sample;
        SampleKind kind;
    };
    // A fixed seed makes the noise sample, and therefore its Binary verdict, reproducible on every
    // run.
    std::mt19937 random(10);
    Bytes noise(4096);
    // The engine's output is 32-bit; the cast keeps only its low byte.
    std::generate(noise.begin(), noise.end(), [&] { return static_cast<unsigned char>(random()); });
    const Case cases[] = {
        {"empty", {}, SampleKind::Empty},
        {"ascii", bytesOf("Prilis zlutoucky kun\r\n"), SampleKind::Ascii},
        {"utf16le", bytesOf(std::string("\xFF\xFEP\0r\0", 6)), SampleKind::Utf16},
        {"utf16be", bytesOf(std::string("\xFE\xFF\0P\0r", 6)), SampleKind::Utf16},
        {"nul", bytesOf(std::string("text\0with a nul \xE1", 18)), SampleKind::Binary},
        {"random", noise, SampleKind::Binary},
        {"oneRepeatedLetterByte", Bytes(65536, 0xE1), SampleKind::Unknown},
        {"oneRepeatedHighByte", Bytes(1000, 0xFF), SampleKind::Unknown},
        {"oneRepeatedControl", Bytes(1000, 0x01), SampleKind::Binary},
    };
    for (const Case& c : cases) {
        const Guess guess = guessCodePage(c.sample);
        EXPECT_EQ(guess.kind, c.kind) << c.name;
        // No case here may produce a clear guess or name a best page.
        EXPECT_FALSE(isClear(guess)) << c.name;
        EXPECT_FALSE(guess.best) << c.name;
    }
}

TEST(GuessCodePage, recognisesUtf8ByItsMarkAndItsSequences)
{
    const Bytes marked = bytesOf("\xEF\xBB\xBFplain text");
    const Guess mark = guessCodePage(marked);
    EXPECT_EQ(mark.kind, SampleKind::Text);
    EXPECT_EQ(mark.best, CodePage::U);
    // The byte order mark alone is enough for a clear UTF-8 verdict, even though the rest of the
    // text is ASCII.
    EXPECT_TRUE(mark.byteOrderMark);
    EXPECT_TRUE(isClear(mark));

    const Guess valid = guessCodePage(bytesOf("Příliš žluťoučký kůň"));
    EXPECT_TRUE(valid.validUtf8);
    EXPECT_EQ(valid.best, CodePage::U);

    // A sequence cut by the end of the sample still counts as valid.
    const Guess cut = guessCodePage(bytesOf("Příliš žluťoučký kůň \xC5"));
    EXPECT_TRUE(cut.validUtf8);
    EXPECT_EQ(cut.best, CodePage::U);

    // A lone continuation byte and an overlong sequence are not UTF-8.
    for (const char* invalid : {"Příliš \xA1 kůň", "Příliš \xC0\xAF kůň"}) {
        EXPECT_FALSE(guessCodePage(bytesOf(invalid)).validUtf8) << invalid;
    }
}

TEST(GuessCodePage, looksOnlyAtTheFirst64Kilobytes)
{
    // Exactly kGuessSampleSize ASCII bytes come first, so the letters start one byte past what the
    // guess reads, and the sample must come out as plain Ascii.
    Bytes sample(brindel::detect::kGuessSampleSize, 'a');
    const Bytes letters = encode("Příliš žluťoučký kůň úpěl ďábelské ódy.", CodePage::L);
    sample.insert(sample.end(), letters.begin(), letters.end());
    EXPECT_EQ(guessCodePage(sample).kind, SampleKind::Ascii);
}

TEST(GuessCodePage, theWindowsMarkerRuleIsUnchanged)
{
    // The statistical guess is a second detector: the marker counts of the window's
    // Autodetekce stay what they were, even where the guess differs.
    const Bytes macText = encode("Příliš žluťoučký kůň úpěl ďábelské ódy.", CodePage::M);
    // countMarkers is the marker detector; for this M text it picks another page while the
    // statistical guess picks M, and the test keeps both results as they are.
    const brindel::detect::Detection markers = brindel::detect::countMarkers(macText);
    EXPECT_NE(markers.winner, CodePage::M);
    EXPECT_EQ(guessCodePage(macText).best, CodePage::M);
}

TEST(ReadGuessSample, readsUpTo64KilobytesOfARegularFile)
{
    brindel::test::TempDir dir;
    // The file is larger than kGuessSampleSize, so a full read would be truncated to that size.
    brindel::test::writeText(dir.file("big.txt"), std::string(100000, 'x'));
    const auto sample = brindel::detect::readGuessSample(dir.file("big.txt"));
    ASSERT_TRUE(sample);
    EXPECT_EQ(sample->size(), brindel::detect::kGuessSampleSize);
    // A missing file and a directory both yield an empty result instead of a sample.
    EXPECT_FALSE(brindel::detect::readGuessSample(dir.file("missing.txt")));
    EXPECT_FALSE(brindel::detect::readGuessSample(dir.path().string()));
}

} // namespace
